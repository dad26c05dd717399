// The material block of shape files in each version, the toon-shader block,
// texture loading and the default toon shaders, copies.
#include "console/consoleCapture.h"
#include "core/fileStream.h"
#include "core/memStream.h"
#include "dgl/gBitmap.h"
#include "render/toonShader.h"
#include "shapeTestUtil.h"
#include "ts/tsMaterialList.h"
#include "ts/tsShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Writes material lists to memory in the form shape files hold and reads them back, checking what
// each version keeps, how shaders are shared, made and copied, and how textures are found. written
// and readBlock are the two halves of the round trip; readBlock also sets the version that reading
// goes by. Reading creates the shaders the block describes, while load fetches the textures and
// then adds a default shader to materials that have none. Both the version and the texture path
// are static state of TSShape, so they outlast the call that sets them.
typedef TSMaterialList::ShaderText ShaderText;

std::vector<U8> written(const TSMaterialList& list, S32 version,
                        const std::vector<const char*>* placeholders = nullptr)
{
   // 64 KiB is room to spare for these lists; the buffer is cut to the stream position below, so
   // tests can compare the bytes of two lists directly.
   std::vector<U8> bytes(1 << 16);
   MemStream stream(U32(bytes.size()), bytes.data(), false, true);
   EXPECT_TRUE(list.write(stream, version, placeholders));
   bytes.resize(stream.getPosition());
   return bytes;
}

/// Reads a block as a shape file of the version would hold it.
bool readBlock(TSMaterialList& list, std::vector<U8> bytes, S32 version,
               const char* folder = nullptr)
{
   // The block's reader takes its version from this static member, so it must be set before read.
   // It keeps the value after the call.
   TSShape::readVersion = version;
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   return list.read(stream, folder);
}

bool boolParameter(Shader* shader, const char* name)
{
   ShaderParameter p;
   // The type tells getParameter which kind of value is wanted, so it has to be filled in before
   // the call. Parameters are looked up by a hash that ignores case.
   p.type = ShaderParameter::Bool;
   EXPECT_TRUE(shader->getParameter(p, hashNameNoCase(name))) << name;
   return p.boolValue;
}

} // namespace

TEST(TSMaterialList, OlderBlocksFillWhatTheyLack)
{
   TSMaterialList list;
   // After the name and flags come the reflectance, bump and detail map indices, then the detail
   // scale and the reflection amount. Glass has bump map 2, and stone uses material 0 as its
   // reflectance map.
   list.pushMaterial("glass", TSMaterialList::Translucent, -1, 2, -1, 0.5f, 0.25f);
   list.pushMaterial("stone", 0, 0, -1, -1, 2.0f, 0.75f);
   list.pushMaterial("water.IFL", 0, -1, -1, -1, 1.0f, 1.0f);
   struct Case
   {
      S32 version;
      // Expected for glass after the round trip. A value the version does not store comes back as
      // 1, as the reflection does in version 20 and both do in version 10.
      F32 detailScale, reflection;
      // Version 1 keeps no flags and reads as wrapping both ways; versions 4 and 10 gain
      // NeverEnvMap.
      U32 glassFlags;
      const char* ifl;
      S32 bump;
   } cases[] = {
      {29, 0.5f, 0.25f, TSMaterialList::Translucent, "water.IFL", 2},
      {27, 0.5f, 0.25f, TSMaterialList::Translucent, "water.IFL", 2},
      {20, 0.5f, 1.0f, TSMaterialList::Translucent, "water.IFL", 2},
      {10, 1.0f, 1.0f, TSMaterialList::Translucent | TSMaterialList::NeverEnvMap, "water.IFL", 2},
      {4, 1.0f, 1.0f, TSMaterialList::Translucent | TSMaterialList::NeverEnvMap, "", -1},
      {1, 1.0f, 1.0f, TSMaterialList::SWrap | TSMaterialList::TWrap, "", -1},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.version);
      TSMaterialList back;
      ASSERT_TRUE(readBlock(back, written(list, c.version), c.version));
      ASSERT_EQ(back.size(), 3u);
      EXPECT_EQ(back.detailScales[0], c.detailScale);
      EXPECT_EQ(back.reflectionAmounts[0], c.reflection);
      EXPECT_EQ(back.flags[0], c.glassFlags);
      EXPECT_STREQ(back.getMaterialName(2), c.ifl);
      EXPECT_EQ(back.bumpMaps[0], c.bump);
      // Without maps every material is its own reflectance map.
      EXPECT_EQ(back.reflectanceMaps[1], c.version >= 5 ? 0 : 1);
      // The list has no shaders, so each of the three materials gets -1, whether or not the
      // version has a shader block.
      EXPECT_EQ(back.shaderIndices, std::vector<S32>(3, -1));
      EXPECT_TRUE(back.shaders.empty());
   }
}

TEST(TSMaterialList, ShaderBlocksShareShadersAndLoadAddsDefaults)
{
   TextureFolder folder({"a.png", "b.png", "c.png"});
   TSMaterialList list;
   for (const char* name : {"a", "b", "c"})
      list.pushMaterial(name, 0, -1, -1, -1, 1.0f, 1.0f);
   // The flags of c decide what its default shader will be like: the alpha test and blending
   // parameters checked below.
   list.flags[2] = TSMaterialList::Translucent | TSMaterialList::AlphaTest;
   list.addShader(ShaderText{"TOON", {{"redColor", "float3", "0.5 0.25 1"}}}, nullptr);
   list.addShader(ShaderText{"crap_toon", {{"useBlending", "bool", "TRUE"},
                                           {"lineWidth", "float", "2.5"},
                                           {"envTexture", "texture", "env"}}},
                  nullptr);
   // Materials a and b share shader 1, c has none, and shader 0 belongs to no material but must
   // survive the round trip all the same.
   list.shaderIndices = {1, 1, -1};

   TSMaterialList back;
   ASSERT_TRUE(readBlock(back, written(list, 29), 29, folder.path.c_str()));
   ASSERT_EQ(back.shaders.size(), 2u);
   EXPECT_NE(back.shaders[1], nullptr);
   // The same pointer for both materials: one shader object is shared, not one made for each.
   EXPECT_EQ(back.getShader(0), back.shaders[1]);
   EXPECT_EQ(back.getShader(1), back.shaders[1]);
   EXPECT_EQ(back.getShader(2), nullptr);
   // The type "crap_toon" gives a toon shader with this parameter switched on; it is not among the
   // parameters in the text.
   EXPECT_TRUE(boolParameter(back.shaders[1], "crapShader"));
   EXPECT_TRUE(boolParameter(back.shaders[1], "useBlending"));
   ShaderParameter red;
   red.type = ShaderParameter::Float3;
   ASSERT_TRUE(back.shaders[0]->getParameter(red, hashNameNoCase("redColor")));
   EXPECT_EQ(red.floats[0], 0.5f);
   EXPECT_EQ(red.floats[1], 0.25f);
   EXPECT_EQ(red.floats[2], 1.0f);

   ASSERT_TRUE(back.load(MeshTexture, folder.path.c_str(), true));
   // Only c was without a shader, so load appends one, at index 2, and leaves the indices of a and
   // b alone.
   ASSERT_EQ(back.shaders.size(), 3u);
   EXPECT_EQ(back.shaderIndices, (std::vector<S32>{1, 1, 2}));
   // The default shader of material c.
   Shader* made = back.shaders[2];
   EXPECT_TRUE(boolParameter(made, "useVertexColors"));
   EXPECT_TRUE(boolParameter(made, "useAlphaTest"));
   EXPECT_TRUE(boolParameter(made, "useBlending"));
   ShaderParameter base;
   base.type = ShaderParameter::TexturePath;
   ASSERT_TRUE(made->getParameter(base, hashNameNoCase("baseTexture")));
   // The default shader's base texture is the texture loaded for c, under its full name.
   EXPECT_STREQ(base.text, back.getMaterial(2).getName());
   EXPECT_TRUE(back.getMaterial(0));

   // Written back: the shaders as read, and -1 where load made the shader.
   TSMaterialList again;
   ASSERT_TRUE(readBlock(again, written(back, 29), 29));
   EXPECT_EQ(again.shaderIndices, (std::vector<S32>{1, 1, -1}));
   // Shaders are written from their texts, and the one made by load has no text, so two remain.
   ASSERT_EQ(again.getShaderTexts().size(), 2u);
   EXPECT_EQ(again.getShaderTexts()[1].parameters.size(), 3u);
   // The value is the text as given, without the folder that was used when the shader was made.
   // That keeps the written bytes equal to those of the first list.
   EXPECT_EQ(again.getShaderTexts()[1].parameters[2].value, "env");
   EXPECT_EQ(again.getShaderTexts()[0].type, "TOON");
   EXPECT_EQ(written(again, 29), written(list, 29));
}

TEST(TSMaterialList, UnknownShaderAndParameterTypesAreReportedAndSkipped)
{
   TSMaterialList list;
   list.pushMaterial("a", 0, -1, -1, -1, 1.0f, 1.0f);
   {
      // Takes the reports of building the list, so that the second capture holds just those of
      // reading it.
      ConsoleCapture quiet;
      list.addShader(ShaderText{"glow", {{"redColor", "float3", "1 1 1"}}}, nullptr);
      list.addShader(ShaderText{"toon", {{"redColor", "colour", "1 1 1"},
                                         {"useBlending", "bool", "1"}}},
                     nullptr);
   }
   ConsoleCapture capture;
   TSMaterialList back;
   ASSERT_TRUE(readBlock(back, written(list, 29), 29));
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Unsupported shader type: glow",
                                                        "Unsupported shader param type: colour"}));
   ASSERT_EQ(back.shaders.size(), 2u);
   // The unknown shader keeps an empty place, so shader indices in the block still point at the
   // right ones.
   EXPECT_EQ(back.shaders[0], nullptr);
   // The parameter with the unknown type is dropped, while the one after it is still applied.
   EXPECT_TRUE(boolParameter(back.shaders[1], "useBlending"));
}

TEST(TSMaterialList, TexturesLoadFromTheirFolderOrTheOverride)
{
   TextureFolder shapeFolder({"wood.png", "flat.png"});
   TextureFolder overrideFolder({"wood.png", "flat.png", "ramp.png"});
   TSMaterialList list;
   list.pushMaterial("wood", 0, -1, -1, -1, 1.0f, 1.0f);
   list.pushMaterial("flat", TSMaterialList::NoMipMap, -1, -1, -1, 1.0f, 1.0f);
   list.pushMaterial("", 0, -1, -1, -1, 1.0f, 1.0f);
   ASSERT_TRUE(list.load(MeshTexture, shapeFolder.path.c_str(), true));
   EXPECT_EQ(list.getMaterial(0).getObject()->type, U32(MeshTexture));
   // NoMipMap turns the requested mesh texture into a bitmap texture.
   EXPECT_EQ(list.getMaterial(1).getObject()->type, U32(BitmapTexture));
   // A material without a name has no texture, and that does not make load fail.
   EXPECT_FALSE(list.getMaterial(2));
   EXPECT_EQ(std::string(list.getMaterial(0).getName()).find(shapeFolder.path), 0u);

   TSShape::setTexturePath(overrideFolder.path.c_str());
   TSMaterialList other;
   other.pushMaterial("wood", 0, -1, -1, -1, 1.0f, 1.0f);
   other.addShader(ShaderText{"toon", {{"baseTexture", "texture", "ramp"}}}, nullptr);
   other.shaderIndices[0] = 0;
   TSMaterialList back;
   // The outcomes are kept in variables because a failing ASSERT leaves the test at once. The
   // override path is static and has to be reset first, or it would stay in force for the tests
   // that follow.
   const bool read = readBlock(back, written(other, 29), 29, shapeFolder.path.c_str());
   const bool loaded = read && back.load(MeshTexture, shapeFolder.path.c_str(), true);
   TSShape::setTexturePath(nullptr);
   ASSERT_TRUE(loaded);
   // Both folders hold wood.png, so the prefix shows that the override wins over the shape's own
   // folder.
   EXPECT_EQ(std::string(back.getMaterial(0).getName()).find(overrideFolder.path), 0u);
   ShaderParameter base;
   base.type = ShaderParameter::TexturePath;
   ASSERT_TRUE(back.shaders[0]->getParameter(base, hashNameNoCase("baseTexture")));
   // Texture parameters of shaders get the override folder too, with no file extension added.
   EXPECT_EQ(std::string(base.text), overrideFolder.path + "/ramp");

   // A named material without a texture fails before any shader is made.
   TSMaterialList missing;
   missing.pushMaterial("nowhere", 0, -1, -1, -1, 1.0f, 1.0f);
   EXPECT_FALSE(missing.load(MeshTexture, shapeFolder.path.c_str(), true));
   EXPECT_TRUE(missing.shaders.empty());
}

TEST(TSMaterialList, PlaceholderNamesAreWrittenFromTheirLists)
{
   TSMaterialList list;
   list.pushMaterial("", TSMaterialList::IflMaterial, -1, -1, -1, 1.0f, 1.0f);
   list.pushMaterial("", 0, -1, -1, -1, 1.0f, 1.0f);
   // One name for the one material flagged IflMaterial; the second material has no flag and takes
   // none.
   const std::vector<const char*> names = {"water.ifl"};
   const std::vector<U8> bytes = written(list, 29, &names);
   // The names begin at byte 5, after a version byte and a 4-byte count. Each has a length byte
   // before it: 9 and "water.ifl", then 1 and "/", which stands for no name.
   EXPECT_EQ(std::string(bytes.begin() + 5, bytes.begin() + 5 + 1 + 9 + 1 + 1),
             std::string("\x09water.ifl\x01/"));
   TSMaterialList back;
   ASSERT_TRUE(readBlock(back, bytes, 29));
   // The name was written, but a material flagged IflMaterial reads back without it. In the
   // version test water.IFL has no such flag and keeps its name.
   EXPECT_STREQ(back.getMaterialName(0), "");
   EXPECT_STREQ(back.getMaterialName(1), "");
   // Without the list's name it is written as no name too.
   ASSERT_TRUE(readBlock(back, written(list, 29), 29));
   EXPECT_STREQ(back.getMaterialName(0), "");
}

TEST(TSMaterialList, DamagedBlocksAreRefused)
{
   TSMaterialList list;
   list.pushMaterial("a", 0, -1, -1, -1, 1.0f, 1.0f);
   list.addShader(ShaderText{"toon", {{"lineWidth", "float", "2"}}}, nullptr);
   // One intact block is the base for the damaged ones, each of which differs from it in a single
   // place.
   const std::vector<U8> good = written(list, 29);
   // After the name (1 + 4 + 2 bytes) and five runs of one word: the pool.
   const size_t pool = 7 + 5 * 4 + 4 + 4;
   // Copies the good block and overwrites one 32-bit word, so the cases do not affect each other.
   auto patch = [&good](size_t at, U32 value) {
      std::vector<U8> bytes = good;
      std::memcpy(&bytes[at], &value, 4);
      return bytes;
   };
   U32 poolSize;
   std::memcpy(&poolSize, &good[pool], 4);
   // Behind the pool's size and its text follow 32-bit words: the shader count, then at +4 the
   // type's offset in the pool, at +8 the parameter count and at +12 the parameter name's offset.
   const size_t afterPool = pool + 4 + poolSize;
   std::vector<U8> unterminated = good;
   // The pool's last byte is the zero that ends its last text; without it that text would run on
   // past the pool.
   unterminated[afterPool - 1] = 'x';
   struct Case
   {
      const char* what;
      // An offset equal to poolSize is the smallest one outside the pool, so that case tests the
      // exact limit. The material count sits at byte 1, after the version byte.
      std::vector<U8> bytes;
   } cases[] = {
      {"a pool larger than the block", patch(pool, 100000)},
      {"a type outside the pool", patch(afterPool + 4, poolSize)},
      {"a parameter name outside the pool", patch(afterPool + 12, 0xFFFFFFFF)},
      {"a pool whose last text has no end", unterminated},
      {"a million shaders", patch(afterPool, 1000000)},
      {"a million parameters", patch(afterPool + 8, 1000000)},
      {"a cut block", std::vector<U8>(good.begin(), good.end() - 1)},
      {"a count of materials beyond the block", patch(1, 1000)},
   };
   for (const Case& c : cases)
   {
      ConsoleCapture capture;
      TSMaterialList back;
      EXPECT_FALSE(readBlock(back, c.bytes, 29)) << c.what;
      // A refused block must leave nothing half read behind, neither materials nor shaders, and
      // print nothing.
      EXPECT_EQ(back.size(), 0u) << c.what;
      EXPECT_TRUE(back.shaders.empty()) << c.what;
      EXPECT_TRUE(capture.texts().empty()) << c.what;
   }
}

TEST(TSMaterialList, CopiesHaveTheirOwnShaders)
{
   TSMaterialList list;
   list.pushMaterial("a", 0, -1, -1, -1, 1.0f, 1.0f);
   list.addShader(ShaderText{"toon", {}}, nullptr);
   list.shaderIndices[0] = 0;
   TSMaterialList copy(list);
   ASSERT_EQ(copy.shaders.size(), 1u);
   // Sharing the pointers would let a change to one list show in the other, which the parameter
   // set below would reveal.
   EXPECT_NE(copy.shaders[0], list.shaders[0]);
   ShaderParameter red;
   red.type = ShaderParameter::Float3;
   red.floats[0] = 0.25f;
   copy.shaders[0]->setParameter(hashNameNoCase("redColor"), red);
   ShaderParameter original;
   original.type = ShaderParameter::Float3;
   ASSERT_TRUE(list.shaders[0]->getParameter(original, hashNameNoCase("redColor")));
   // Holds as long as the default red of a toon shader is not 0.25 itself.
   EXPECT_NE(original.floats[0], 0.25f);
   // Setting a parameter on the live shader does not touch the text it came from, so both lists
   // still write the same bytes.
   EXPECT_EQ(written(copy, 29), written(list, 29));
}
