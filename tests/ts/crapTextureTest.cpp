// The creator catalogue's texture variants: a base texture "NAME_COUNT_N"
// becomes a random variant below COUNT; other names stay.
#include "game/crapHandler.h"

#include "math/mRandom.h"
#include "render/shader.h"
#include "shapeTestUtil.h"
#include "ts/tsShapeInstance.h"

TEST(CrapTextures, VariantsFollowTheCountInTheName)
{
   const char* const names[] = {"coat_4_2", "coat_x_2", "coat_0_1", "coat__1", "a_b_c_d_9_1", "plain"};
   std::string text = "version 29\n";
   // Each material's own toon shader draws its texture.
   for (const char* name : names)
      text += "material " + std::string(name) + "\n";
   text += "object o subtree 0\nmesh box 1 1 1 material coat_4_2\ndetail d 1\n";
   std::unique_ptr<TSShape> shape = makeShape(text);
   ASSERT_TRUE(shape);
   // Every variant exists beside the shape.
   TextureFolder textures({"coat_4_0.png", "coat_4_1.png", "coat_4_2.png", "coat_4_3.png", "coat_x_2.png",
                           "coat_0_1.png", "coat__1.png", "a_b_c_d_9_0.png", "a_b_c_d_9_1.png", "a_b_c_d_9_2.png",
                           "a_b_c_d_9_3.png", "a_b_c_d_9_4.png", "a_b_c_d_9_5.png", "a_b_c_d_9_6.png",
                           "a_b_c_d_9_7.png", "a_b_c_d_9_8.png", "plain.png"});
   TSShape::setTexturePath(textures.path.c_str());
   TSShapeInstance instance(shape.get(), true);
   CrapHandler crap;
   crap.setShapeInstance(&instance);
   // The first draw goes to coat_4_2, the second to a_b_c_d_9_1.
   MRandomLCG expected(7);
   const S32 first = S32(U32(expected.randI()) % 4);
   const S32 second = S32(U32(expected.randI()) % 9);
   globalRandom.setSeed(7);
   crap.randomizeToonTextures();
   TSShape::setTexturePath(nullptr);

   Shader* shaders[8];
   ASSERT_EQ(instance.getMaterialShaders(shaders, 8, hashNameNoCase("ToonShader")), 6);
   const std::string wanted[] = {"coat_4_" + std::to_string(first), "coat_x_2", "coat_0_1", "coat__1",
                                 "a_b_c_d_9_" + std::to_string(second), "plain"};
   for (S32 i = 0; i < 6; ++i)
   {
      ShaderParameter parameter;
      parameter.type = ShaderParameter::TexturePath;
      ASSERT_TRUE(shaders[i]->getParameter(parameter, hashNameNoCase("baseTexture"))) << i;
      ASSERT_NE(parameter.text, nullptr) << i;
      // The name may carry the folder it was found in.
      const std::string name = parameter.text;
      EXPECT_EQ(name.substr(name.size() - std::min(name.size(), wanted[i].size())), wanted[i]) << i;
   }
}
