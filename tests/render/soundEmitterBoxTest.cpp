// The sound emitter's editor box, drawn through the render device: a black
// unit cube carried by the emitter's transform and scale, with culling off,
// and the device's state and world matrix as they were afterwards.
#include "renderTest.h"

#include "core/stringTable.h"
#include "game/fmodEmitter.h"

#include <cstring>

namespace {

MatrixF sModelview;
GLenum sMode;
const U8* sBox = nullptr;

TEST_F(RenderTest, SoundEmitterDrawsItsEditorBox)
{
   rec.fake.MatrixMode = [](GLenum mode) { sMode = mode; };
   rec.fake.LoadTransposeMatrixf = [](const GLfloat* m) {
      if (sMode == GL_MODELVIEW)
         memcpy(sModelview.m, m, 64);
   };
   rec.fake.VertexPointer = [](GLint, GLenum, GLsizei, const void* data) {
      sBox = static_cast<const U8*>(data);
   };

   FMODEmitter emitter;
   emitter.setDataField(StringTable->insert("position"), nullptr, "1 2 3");
   emitter.setDataField(StringTable->insert("scale"), nullptr, "2 3 4");
   const S32 cull = setCullMode(1);
   setCullMode(cull);
   const S32 depth = getMatrixDepth(MatrixWorld);
   MatrixF world;
   getMatrix(MatrixWorld, &world);

   emitter.renderObject(nullptr, nullptr);
   EXPECT_EQ(rec.calls.back(), gl("glDrawArrays", GL_QUADS, 0, 24));
   EXPECT_TRUE(contains(rec.calls, gl("glDisable", GL_CULL_FACE)));
   const F32 expected[16] = {2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 4, 3, 0, 0, 0, 1};
   for (int i = 0; i < 16; ++i)
      EXPECT_EQ(sModelview[i], expected[i]) << i;
   ASSERT_TRUE(sBox);
   for (int v = 0; v < 24; ++v)
   {
      Point3F corner;
      memcpy(&corner, sBox + v * 28, 12);
      EXPECT_EQ(std::abs(corner.x), 0.5f);
      EXPECT_EQ(std::abs(corner.y), 0.5f);
      EXPECT_EQ(std::abs(corner.z), 0.5f);
      EXPECT_EQ(memcmp(sBox + v * 28 + 12, "\x00\x00\x00\xff", 4), 0) << "opaque black";
   }

   EXPECT_EQ(getMatrixDepth(MatrixWorld), depth);
   MatrixF after;
   getMatrix(MatrixWorld, &after);
   EXPECT_EQ(memcmp(after.m, world.m, 64), 0);
   EXPECT_EQ(setCullMode(cull), cull) << "the render state popped";
}

}  // namespace
