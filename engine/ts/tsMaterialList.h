#pragma once
// TSMaterialList: a shape's materials.  Per material, on top of the name and
// texture of MaterialList: rendering flags, the indices of the materials used
// as its reflectance, bump and detail maps, its detail scale and reflection
// amount, and the index of the toon shader that draws it.
//
// Shaders are not one per material: the shape file's shader block and load
// append to `shaders`, and several materials may share an entry; an entry
// may be null (a type the program does not know).  A shader index of -1, or
// one not below the number of shaders, means the material has no shader;
// load gives every material whose index is -1 a default toon shader.
//
// The block in a shape file (all numbers little-endian, a run is one value
// per material; v is the shape file's version, TSShape::readVersion):
//
//    names            MaterialList's counted or text form; an empty name fails
//    flags            n U32                       v >= 2, else every flag is 3
//    maps             n S32 reflectance, bump, detail indices        v >= 5
//    shader indices   n S32                                          v >= 28
//    detail scales    n F32                                          v >= 12
//    reflection       n F32                                          v >= 21
//    shader block     see below                                      v >= 28
//
// The shader block: a U32 pool size and the pool (texts, each ended by a
// zero byte); a U32 shader count; each shader's type as a pool offset;
// then per shader a U32 parameter count and per parameter three offsets
// (name, type name, value).  Every offset lies inside the pool and its text
// ends there, or the block is refused.  The list keeps the texts of every
// shader it read, so that write gives back the block it read.
//
// The list is a counted resource (MaterialList's ResourceObj): the shape
// holds one reference, and shape instances hold theirs.

#include "dgl/materialList.h"

#include <string>
#include <vector>

class Shader;

class TSMaterialList : public MaterialList
{
public:
   enum Flags : U32
   {
      SWrap = 0x1,
      TWrap = 0x2,
      Translucent = 0x4,
      Additive = 0x8,         ///< with Translucent
      Subtractive = 0x10,     ///< with Translucent
      NeverEnvMap = 0x40,     ///< every translucent material of a version-15 or older list
      NoMipMap = 0x80,
      AlphaTest = 0x200,
      IflMaterial = 0x08000000, ///< the name names an image-file list, not a texture
      IflFrame = 0x10000000,    ///< added for one frame of an image-file list
      DetailMapOnly = 0x20000000,
      BumpMapOnly = 0x40000000,
      ReflectanceMapOnly = 0x80000000,
   };

   /// The folder every texture and "texture" shader parameter comes from
   /// instead of the shape's own (interned), or null: TSShape::setTexturePath.
   static StringTableEntry shapeTexturePath;

   TSMaterialList();
   /// Names copied, textures shared, every shader copied by its own copy
   /// operation, so the copy's toon colours change apart from this list's.
   TSMaterialList(const TSMaterialList& other);
   ~TSMaterialList() override;
   TSMaterialList& operator=(const TSMaterialList&) = delete;

   /// Replaces the list with the block at the stream's position; folder is
   /// the shape's, for "texture" parameters.  False, without a message (the
   /// shape reader reports the file), when the block is damaged; unknown
   /// shader and parameter types are reported and skipped.
   bool read(Stream& stream, const char* folder);
   /// The block of the given version (what that version holds).  Shaders
   /// that load made are written as -1; a placeholder of an image-file list
   /// is written under placeholderNames[i] when given (its name is dropped
   /// on reading), and any other material without a name as "/", which
   /// reads back as no name.
   bool write(Stream& stream, S32 version = 29,
              const std::vector<const char*>* placeholderNames = nullptr) const;

   /// Loads every texture, then gives each material without a shader a
   /// default toon shader.  False, before any shader is made, when a named
   /// material found no texture.
   bool load(U32 textureType, const char* folder, bool clamp);
   /// One material's texture: without mip maps (type 0) for NoMipMap, else
   /// a mesh texture, from shapeTexturePath when set, else from folder.
   void loadTexture(U32 index, const char* folder);
   void loadMaterial(U32 index, const char* folder) override { loadTexture(index, folder); }
   /// Empties the list and deletes its shaders.
   void free() override;

   /// 0 for an index beyond the list.
   U32 getFlags(U32 index) const { return index < flags.size() ? flags[index] : 0; }
   void setFlags(U32 index, U32 value);
   /// Appends a material with an empty texture and no shader; a
   /// reflectanceMap of -1 makes it its own.  Gives its index.
   U32 pushMaterial(const char* name, U32 materialFlags, S32 reflectanceMap, S32 bumpMap,
                    S32 detailMap, F32 detailScale, F32 reflectionAmount);
   /// The shader that draws a material, or null.
   Shader* getShader(U32 index) const;
   /// Gives a material another texture, loaded from path; a material drawn by
   /// the default toon shader made for it draws the new texture too.
   void setMaterialTexture(U32 index, const TextureRef& texture, const char* path);

   /// A shader entry of the file's shader block, as text.
   struct ParameterText
   {
      std::string name, type, value;
   };
   struct ShaderText
   {
      std::string type;
      std::vector<ParameterText> parameters;
   };
   /// Appends the shader the text describes (null for an unknown type,
   /// reported) with its parameters ("texture" values inside folder, or
   /// shapeTexturePath when set); write gives the text back.  Gives its index.
   S32 addShader(const ShaderText& text, const char* folder);
   /// The texts of the shaders read or added, in the order of `shaders`.
   const std::vector<ShaderText>& getShaderTexts() const { return mShaderTexts; }

   std::vector<U32> flags;
   std::vector<S32> reflectanceMaps;
   std::vector<S32> bumpMaps;
   std::vector<S32> detailMaps;
   std::vector<S32> shaderIndices;
   /// Owned; an entry may be null.
   std::vector<Shader*> shaders;
   std::vector<F32> detailScales;
   std::vector<F32> reflectionAmounts;

private:
   bool readShaderBlock(Stream& stream, const char* folder);
   void writeShaderBlock(Stream& stream) const;
   /// The shader a type text makes (null for an unknown type, reported).
   static Shader* makeShader(const char* type);
   /// Sets one parameter as its type name says; unknown types are reported.
   static void setParameter(Shader* shader, const ParameterText& text, const char* folder);

   /// The shaders read from the file, in the order of `shaders`.
   std::vector<ShaderText> mShaderTexts;
   /// Per material: whether load gave it its shader.
   std::vector<U8> mDefaultShader;
};
