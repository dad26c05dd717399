// TSMaterialList: the material block of shape files, texture loading and the
// default toon shaders.
#include "ts/tsMaterialList.h"

#include "console/console.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "render/toonShader.h"
#include "ts/tsShape.h"
#include "ts/ts_local.h"

#include <cstring>

// Shared by all lists. While non-null it replaces the folder passed to addShader and loadTexture,
// so it affects both texture parameters and material textures.
StringTableEntry TSMaterialList::shapeTexturePath = nullptr;

namespace {

/// Where the default toon shaders take their shading ramp from.
constexpr const char* ToonCellTexture = "dovik/data/textures/toon.png";
/// "folder/value" of a "texture" parameter is cut to this size.
constexpr U32 TexturePathSize = 256;

/// Reads a run of count values; false when the stream ends first.
template <class T>
bool readRun(Stream& stream, std::vector<T>& run, U32 count)
{
   // The stream holds no length for a run, so the caller must know count beforehand. On failure
   // the run keeps its new size, and callers must discard it.
   run.resize(count);
   return count == 0 || stream.read(U32(count * sizeof(T)), run.data());
}

template <class T>
void writeRun(Stream& stream, const std::vector<T>& run)
{
   // An empty run writes nothing, which matches readRun accepting a count of 0 without touching
   // the stream.
   if (!run.empty())
      stream.write(U32(run.size() * sizeof(T)), run.data());
}

void setBool(Shader* shader, const char* name, bool value)
{
   ShaderParameter parameter;
   parameter.type = ShaderParameter::Bool;
   parameter.boolValue = value;
   shader->setParameter(hashNameNoCase(name), parameter);
}

void setTexturePath(Shader* shader, const char* name, const char* path)
{
   ShaderParameter parameter;
   parameter.type = ShaderParameter::TexturePath;
   parameter.text = path;
   shader->setParameter(hashNameNoCase(name), parameter);
}

/// The text at offset of a pool, or null when the offset lies outside it or
/// the text does not end inside it.
const char* poolText(const std::vector<char>& pool, U32 offset)
{
   // In a 4-byte pool holding "ab", a zero and "c", offset 0 yields "ab", offset 3 yields null
   // because no zero follows, and offset 4 lies outside.
   if (offset >= pool.size() || !std::memchr(&pool[offset], 0, pool.size() - offset))
      return nullptr;
   return &pool[offset];
}

} // namespace

TSMaterialList::TSMaterialList() = default;

// The list owns its shaders and deletes them in free, so a copy needs clones; sharing the pointers
// would delete each shader twice. Null entries are copied as null to keep the positions that
// shaderIndices refers to.
TSMaterialList::TSMaterialList(const TSMaterialList& other)
    : MaterialList(other), flags(other.flags), reflectanceMaps(other.reflectanceMaps),
      bumpMaps(other.bumpMaps), detailMaps(other.detailMaps), shaderIndices(other.shaderIndices),
      detailScales(other.detailScales), reflectionAmounts(other.reflectionAmounts),
      mShaderTexts(other.mShaderTexts), mDefaultShader(other.mDefaultShader)
{
   shaders.reserve(other.shaders.size());
   for (Shader* shader : other.shaders)
      shaders.push_back(shader ? shader->clone() : nullptr);
}

TSMaterialList::~TSMaterialList()
{
   free();
}

// Deletes the owned shaders and empties the per-material arrays together with the base list.
// Pointers obtained from getShader are invalid afterwards. Besides the destructor, read calls this
// before it starts and after a failure, so a failed read leaves no half-filled list.
void TSMaterialList::free()
{
   flags.clear();
   reflectanceMaps.clear();
   bumpMaps.clear();
   detailMaps.clear();
   shaderIndices.clear();
   detailScales.clear();
   reflectionAmounts.clear();
   for (Shader* shader : shaders)
      delete shader;
   shaders.clear();
   mShaderTexts.clear();
   mDefaultShader.clear();
   MaterialList::free();
}

void TSMaterialList::setFlags(U32 index, U32 value)
{
   if (index < flags.size())
      flags[index] = value;
}

// Appends one entry to each per-material array, so that all of them stay as long as the base list
// and one index fits them all. The shader index starts at -1, which makes load create a default
// shader.
U32 TSMaterialList::pushMaterial(const char* name, U32 materialFlags, S32 reflectanceMap,
                                 S32 bumpMap, S32 detailMap, F32 detailScale,
                                 F32 reflectionAmount)
{
   const U32 index = addMaterial(name);
   flags.push_back(materialFlags);
   // A reflectance map of -1 means the material itself: the third material, index 2, stores 2.
   // Bump and detail maps keep -1 as it is.
   reflectanceMaps.push_back(reflectanceMap == -1 ? S32(index) : reflectanceMap);
   bumpMaps.push_back(bumpMap);
   detailMaps.push_back(detailMap);
   shaderIndices.push_back(-1);
   detailScales.push_back(detailScale);
   reflectionAmounts.push_back(reflectionAmount);
   mDefaultShader.push_back(0);
   return index;
}

// Returns null for a bad material index, for a material with no shader yet, and for a shader whose
// type makeShader did not support. The list keeps ownership of the result.
Shader* TSMaterialList::getShader(U32 index) const
{
   if (index >= shaderIndices.size())
      return nullptr;
   const S32 shader = shaderIndices[index];
   return shader >= 0 && U32(shader) < shaders.size() ? shaders[shader] : nullptr;
}

// --- reading -------------------------------------------------------------------

bool TSMaterialList::read(Stream& stream, const char* folder)
{
   free();
   // The version comes from shared state, so TSShape::readVersion must be set before this call.
   const S32 version = TSShape::readVersion;
   if (!readNames(stream, false))
      return false;
   const U32 count = size();

   // Once a run fails, ok stays false and the remaining runs are skipped. The defaults in the else
   // branches are still filled in, which does no harm because the list is freed below.
   bool ok = true;
   if (version >= 2)
      ok = readRun(stream, flags, count);
   else
      flags.assign(count, SWrap | TWrap);

   if (version >= 5)
      ok = ok && readRun(stream, reflectanceMaps, count) && readRun(stream, bumpMaps, count) &&
           readRun(stream, detailMaps, count);
   else
   {
      reflectanceMaps.resize(count);
      for (U32 i = 0; i < count; ++i)
         reflectanceMaps[i] = S32(i);
      bumpMaps.assign(count, -1);
      detailMaps.assign(count, -1);
   }

   // The order of the runs is the stream order, not the order of version numbers: shader indices
   // sit between the maps and the detail scales, just as write puts them.
   if (version >= 28)
      ok = ok && readRun(stream, shaderIndices, count);
   else
      shaderIndices.assign(count, -1);

   if (version >= 12)
      ok = ok && readRun(stream, detailScales, count);
   else
      detailScales.assign(count, 1.0f);

   if (version >= 21)
      ok = ok && readRun(stream, reflectionAmounts, count);
   else
      reflectionAmounts.assign(count, 1.0f);
   mDefaultShader.assign(count, 0);
   // This must come before the loop below, which indexes flags for every material; after a failed
   // run the arrays may be shorter than count or hold unread values.
   if (!ok)
   {
      free();
      return false;
   }

   for (U32 i = 0; i < count; ++i)
   {
      if (version <= 15 && (flags[i] & Translucent))
         flags[i] |= NeverEnvMap;
      // A placeholder's name names its image-file list, not a texture; so
      // did any ".ifl" name before placeholders were flagged.
      const char* name = getMaterialName(i);
      const char* dot = std::strrchr(name, '.');
      // With its name emptied, the material is not counted as a failure by load when it has no
      // texture.
      if ((flags[i] & IflMaterial) || (version <= 5 && dot && !strCompareNoCase(dot, ".ifl")))
         setMaterialName(i, "");
   }

   if (version >= 28 && !readShaderBlock(stream, folder))
   {
      free();
      return false;
   }
   return stream.getStatus() == Stream::StreamOk;
}

// Reads a text pool, the shader count, one type offset per shader, then for each shader a
// parameter count and its offset triples (name, type, value). Everything is first gathered as
// text, so a bad offset or a short stream returns false before a shader exists.
bool TSMaterialList::readShaderBlock(Stream& stream, const char* folder)
{
   U32 poolSize = 0;
   if (!stream.read(&poolSize) || poolSize > stream.getBytesLeft())
      return false;
   std::vector<char> pool(poolSize);
   if (poolSize && !stream.read(poolSize, pool.data()))
      return false;

   // Every shader takes at least its type and its parameter count, every
   // parameter three offsets: counts beyond what is left are refused before
   // anything is made.
   U32 shaderCount = 0;
   // With 40 bytes left, at most 5 shaders are accepted, which also bounds the size of the vectors
   // made below.
   if (!stream.read(&shaderCount) || shaderCount > stream.getBytesLeft() / 8)
      return false;
   std::vector<U32> typeOffsets;
   if (!readRun(stream, typeOffsets, shaderCount))
      return false;
   std::vector<ShaderText> texts(shaderCount);
   for (U32 i = 0; i < shaderCount; ++i)
   {
      const char* type = poolText(pool, typeOffsets[i]);
      if (!type)
         return false;
      texts[i].type = type;
   }
   for (ShaderText& text : texts)
   {
      U32 parameterCount = 0;
      // Three 4-byte offsets make 12 bytes, so 30 bytes left allow at most 2 parameters.
      if (!stream.read(&parameterCount) || parameterCount > stream.getBytesLeft() / 12)
         return false;
      text.parameters.resize(parameterCount);
      for (ParameterText& parameter : text.parameters)
      {
         U32 offsets[3];
         if (!stream.read(sizeof(offsets), offsets))
            return false;
         const char* name = poolText(pool, offsets[0]);
         const char* type = poolText(pool, offsets[1]);
         const char* value = poolText(pool, offsets[2]);
         if (!name || !type || !value)
            return false;
         // The texts are copied here because the pool is gone once this function returns, while
         // mShaderTexts keeps them for writing.
         parameter = {name, type, value};
      }
   }

   // Only a whole block makes shaders.
   for (const ShaderText& text : texts)
      addShader(text, folder);
   return true;
}

// Adds to mShaderTexts and shaders together so that one index serves both. An unsupported type
// still takes a slot, with a null shader: later shaders keep the indices stored in shaderIndices,
// and write can put the original text back.
S32 TSMaterialList::addShader(const ShaderText& text, const char* folder)
{
   Shader* shader = makeShader(text.type.c_str());
   if (shader)
   {
      const char* textureFolder = shapeTexturePath ? shapeTexturePath : folder;
      for (const ParameterText& parameter : text.parameters)
         setParameter(shader, parameter, textureFolder);
   }
   mShaderTexts.push_back(text);
   shaders.push_back(shader);
   return S32(shaders.size() - 1);
}

// Type names match without regard to case. The caller takes ownership of the new shader; an
// unknown type is logged and gives null.
Shader* TSMaterialList::makeShader(const char* type)
{
   if (!strCompareNoCase(type, "toon"))
      return new ToonShader;
   if (!strCompareNoCase(type, "crap_toon"))
   {
      ToonShader* shader = new ToonShader;
      setBool(shader, "crapShader", true);
      return shader;
   }
   Con::errorf("Unsupported shader type: %s", type);
   return nullptr;
}

// The type text decides which field of the parameter is filled and how the value text is
// converted. An unknown type is logged and that parameter skipped, while the others of the shader
// are still applied.
void TSMaterialList::setParameter(Shader* shader, const ParameterText& text, const char* folder)
{
   const char* type = text.type.c_str();
   const char* value = text.value.c_str();
   ShaderParameter parameter;
   // Declared outside the branches so that the joined path still exists when the parameter is
   // handed to the shader at the end.
   char path[TexturePathSize];
   if (!strCompareNoCase(type, "bool"))
   {
      parameter.type = ShaderParameter::Bool;
      parameter.boolValue = strToBool(value);
   }
   else if (!strCompareNoCase(type, "int"))
   {
      parameter.type = ShaderParameter::Int;
      parameter.intValue = strToInt(value);
   }
   else if (!strCompareNoCase(type, "float"))
   {
      parameter.type = ShaderParameter::Float;
      parameter.floatValue = strToFloat(value);
   }
   else if (!strCompareNoCase(type, "float3"))
   {
      parameter.type = ShaderParameter::Float3;
      strScan(value, "%g %g %g", &parameter.floats[0], &parameter.floats[1], &parameter.floats[2]);
   }
   else if (!strCompareNoCase(type, "texture"))
   {
      parameter.type = ShaderParameter::TexturePath;
      TSLocal::joinFolder(path, sizeof(path), folder, value);
      parameter.text = path;
   }
   else if (!strCompareNoCase(type, "string"))
   {
      parameter.type = ShaderParameter::Text;
      parameter.text = value;
   }
   else
   {
      Con::errorf("Unsupported shader param type: %s", type);
      return;
   }
   shader->setParameter(hashNameNoCase(text.name.c_str()), parameter);
}

// --- writing -------------------------------------------------------------------

bool TSMaterialList::write(Stream& stream, S32 version,
                           const std::vector<const char*>* placeholderNames) const
{
   // This byte, the count and the names form the block that readNames takes in. The runs after it
   // follow the same version limits as read, so the version passed here must be the one in
   // TSShape::readVersion when the data is read back.
   stream.write(U8(1));
   const U32 count = size();
   stream.write(count);
   for (U32 i = 0; i < count; ++i)
   {
      const char* name = getMaterialName(i);
      if (placeholderNames && i < placeholderNames->size() && (*placeholderNames)[i])
         name = (*placeholderNames)[i];
      // A material without a name of its own is written as a bare folder,
      // which reads back as no name (the empty name is refused).
      stream.writeString(name[0] ? name : "/", 255);
   }
   if (version >= 2)
      writeRun(stream, flags);
   if (version >= 5)
   {
      writeRun(stream, reflectanceMaps);
      writeRun(stream, bumpMaps);
      writeRun(stream, detailMaps);
   }
   // Shaders made by load have no entry in mShaderTexts, so their indices would point past the
   // written block. With one shader read and one default added, the default has index 1 while the
   // block holds only shader 0. Writing -1 lets the next load make it again.
   if (version >= 28)
      for (U32 i = 0; i < count; ++i)
         stream.write(mDefaultShader[i] ? S32(-1) : shaderIndices[i]);
   if (version >= 12)
      writeRun(stream, detailScales);
   if (version >= 21)
      writeRun(stream, reflectionAmounts);
   if (version >= 28)
      writeShaderBlock(stream);
   // Results of the single writes are not checked; the stream status at the end decides.
   return stream.getStatus() == Stream::StreamOk;
}

// Works in two passes. The first builds the pool and collects offsets in stream order, all shader
// types and then three per parameter; the second writes them through next. Both passes must visit
// shaders and parameters in the same order, or offsets end up with the wrong texts.
void TSMaterialList::writeShaderBlock(Stream& stream) const
{
   // One pool entry per text; equal texts are not merged.
   std::vector<char> pool;
   auto add = [&pool](const std::string& text) {
      const U32 offset = U32(pool.size());
      // The extra 1 takes in the closing zero that poolText looks for: "toon" fills offsets 0 to 4
      // and the next text starts at 5.
      pool.insert(pool.end(), text.c_str(), text.c_str() + text.size() + 1);
      return offset;
   };
   std::vector<U32> offsets;
   for (const ShaderText& shader : mShaderTexts)
      offsets.push_back(add(shader.type));
   for (const ShaderText& shader : mShaderTexts)
      for (const ParameterText& parameter : shader.parameters)
      {
         offsets.push_back(add(parameter.name));
         offsets.push_back(add(parameter.type));
         offsets.push_back(add(parameter.value));
      }

   stream.write(U32(pool.size()));
   if (!pool.empty())
      stream.write(U32(pool.size()), pool.data());
   stream.write(U32(mShaderTexts.size()));
   const U32* next = offsets.data();
   for (size_t i = 0; i < mShaderTexts.size(); ++i)
      stream.write(*next++);
   for (const ShaderText& shader : mShaderTexts)
   {
      stream.write(U32(shader.parameters.size()));
      for (size_t i = 0; i < shader.parameters.size() * 3; ++i)
         stream.write(*next++);
   }
}

// --- textures and default shaders ----------------------------------------------------

void TSMaterialList::loadTexture(U32 index, const char* folder)
{
   // The texture type is set on the list for each material just before loading, so it replaces
   // whatever type was set earlier.
   setTextureType(getFlags(index) & NoMipMap ? BitmapTexture : MeshTexture);
   if (shapeTexturePath)
      folder = shapeTexturePath;
   MaterialList::loadMaterial(index, folder && folder[0] ? folder : nullptr);
}

void TSMaterialList::setMaterialTexture(U32 index, const TextureRef& texture, const char* path)
{
   if (index >= size())
      return;
   getMaterial(index) = texture;
   // Only a default shader follows the new texture. Shaders read from the stream keep the textures
   // their own parameters named.
   if (index < mDefaultShader.size() && mDefaultShader[index])
      if (Shader* shader = getShader(index))
         setTexturePath(shader, "baseTexture", path);
}

// Runs in two passes, textures first, because the default shaders take their base texture from the
// loaded material's name. A failed texture returns before any default shader is made, though
// textures loaded up to then stay in place.
bool TSMaterialList::load(U32 textureType, const char* folder, bool clamp)
{
   setTextureType(textureType);
   setClamp(clamp ? 1 : 0);
   for (U32 i = 0; i < size(); ++i)
   {
      loadTexture(i, folder);
      // A material without a name may lack a texture; only a named one that failed to load stops
      // the list.
      if (getMaterialName(i)[0] && !getMaterial(i))
         return false;
   }

   for (U32 i = 0; i < size(); ++i)
   {
      // Materials with a shader from the stream are left alone, as are those given a default by an
      // earlier load.
      if (shaderIndices[i] != -1)
         continue;
      ToonShader* shader = new ToonShader;
      setTexturePath(shader, "baseTexture", getMaterial(i).getName());
      setTexturePath(shader, "cellTexture", ToonCellTexture);
      setBool(shader, "useVertexColors", true);
      setBool(shader, "useAlphaTest", (flags[i] & AlphaTest) != 0);
      setBool(shader, "useBlending", (flags[i] & Translucent) != 0);
      // Taken before the push, so the size is the new shader's index: with two shaders present it
      // is 2.
      shaderIndices[i] = S32(shaders.size());
      shaders.push_back(shader);
      // This mark tells write to store -1 and setMaterialTexture to update the base texture.
      mDefaultShader[i] = 1;
   }
   return true;
}
