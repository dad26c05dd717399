/*
 * Checks the matrix stacks, their change serials, the products built from them and the projection
 * of points between world and window. A setter changes the top of a stack and its serial;
 * foldMatrixChanges turns such changes into pending bits, and applied() then shows the GL loads
 * they cause. The tests therefore fold or drain earlier changes before they look at new ones. The
 * viewport is kept on a stack of its own that is pushed and popped along with the projection.
 * Projection results are compared with GLU's, after converting the matrix layout and the direction
 * of window y.
 */
#include "math/mMathFn.h"
#include "math/mRandom.h"
#include "renderTest.h"

#include <GL/glu.h>

#include <cmath>

namespace {

using RenderMatrixTest = RenderTest;

// The rotation part stays that of a default MatrixF, which these tests use as the identity, so
// products of such matrices simply add their positions.
MatrixF translation(F32 x, F32 y, F32 z)
{
   MatrixF m;
   m.setPosition(Point3F(x, y, z));
   return m;
}

TEST_F(RenderMatrixTest, StacksStartAtDepthOneWithTheIdentity)
{
   for (U32 i : {0u, 1u, 2u, 3u})
   {
      EXPECT_EQ(getMatrixDepth(i), 1);
      EXPECT_EQ(getMatrixSerial(i), 1u);
      EXPECT_EQ(*getMatrixPtr(i), MatrixF());
   }
   EXPECT_EQ(getViewportRect(), RectF(0, 0, 1, 1));
}

TEST_F(RenderMatrixTest, TheWorldStackHoldsSixtyFour)
{
   const MatrixF moved = translation(1, 2, 3);
   setMatrix(MatrixWorld, &moved);
   const U32 serial = getMatrixSerial(MatrixWorld);
   // The stack starts at depth 1, so 63 pushes fill it to 64 with copies of the moved matrix.
   for (int i = 0; i < 63; ++i)
      pushMatrix(MatrixWorld);
   EXPECT_EQ(getMatrixDepth(MatrixWorld), 64);
   EXPECT_EQ(getMatrixSerial(MatrixWorld), serial);  // a push is no change
   EXPECT_EQ(*getMatrixPtr(MatrixWorld), moved);

   scaleMatrix(MatrixWorld, 2, 2, 2);
   const MatrixF top = *getMatrixPtr(MatrixWorld);
   pushMatrix(MatrixWorld);
   // A push on the full stack is dropped: depth, serial and top all stay, and the one step in the
   // serial comes from the scale above. Because the push was dropped, the next pop already removes
   // the scaled matrix.
   EXPECT_EQ(getMatrixDepth(MatrixWorld), 64);
   EXPECT_EQ(getMatrixSerial(MatrixWorld), serial + 1);
   EXPECT_EQ(*getMatrixPtr(MatrixWorld), top);

   popMatrix(MatrixWorld);
   EXPECT_EQ(getMatrixDepth(MatrixWorld), 63);
   EXPECT_EQ(*getMatrixPtr(MatrixWorld), moved);
   EXPECT_EQ(getMatrixSerial(MatrixWorld), serial + 2);  // a pop is a change
}

TEST_F(RenderMatrixTest, TheViewportTravelsWithTheProjection)
{
   setViewportRect(RectF(10, 20, 300, 200));
   pushMatrix(MatrixProjection);
   setViewportRect(RectF(0, 0, 50, 50));
   popMatrix(MatrixProjection);
   EXPECT_EQ(getViewportRect(), RectF(10, 20, 300, 200));
   F32 x, y, w, h;
   getViewportRect(&x, &y, &w, &h);
   EXPECT_EQ(RectF(x, y, w, h), RectF(10, 20, 300, 200));

   // A projection stack at depth 1 still lets a deeper viewport stack pop.
   pushMatrix(MatrixProjection);
   setViewportRect(RectF(0, 0, 50, 50));
   // Sets the projection stack back to its base by hand while the viewport stack stays one level
   // deeper, a state that push and pop alone, working on both together, do not produce here.
   MatrixStack& projection = gRenderDevice.stacks[MatrixProjection];
   projection.depth = 1;
   projection.top = projection.base;
   // Folding and then zeroing the bits discards the changes made so far, so the bit checked at the
   // end can come from the pop alone.
   foldMatrixChanges();
   pendingApplyFlags = 0;
   popMatrix(MatrixProjection);
   EXPECT_EQ(getMatrixDepth(MatrixProjection), 1);
   EXPECT_EQ(getViewportRect(), RectF(10, 20, 300, 200));
   foldMatrixChanges();
   // A viewport change is reported through the projection's bit, even though the projection itself
   // had nothing to pop.
   EXPECT_EQ(pendingApplyFlags, U32(PendingProjection));
}

TEST_F(RenderMatrixTest, ProductSerialsFollowTheirStacks)
{
   const U32 modelview = getMatrixSerial(MatrixModelview);
   const U32 full = getMatrixSerial(MatrixFull);
   // Loading the identity over an identity still counts as a change; serials follow the calls and
   // do not compare contents.
   loadIdentityMatrix(MatrixView);
   EXPECT_NE(getMatrixSerial(MatrixModelview), modelview);
   const U32 afterView = getMatrixSerial(MatrixModelview);
   translateMatrix(MatrixWorld, 1, 0, 0);
   EXPECT_NE(getMatrixSerial(MatrixModelview), afterView);

   const U32 beforeProjection = getMatrixSerial(MatrixModelview);
   const U32 fullBefore = getMatrixSerial(MatrixFull);
   EXPECT_NE(fullBefore, full);
   loadOrthoProjection(0, 800, 600, 0, -1, 1);
   // The projection is no factor of the modelview product, so that serial must hold still while
   // the serial of the full product moves.
   EXPECT_EQ(getMatrixSerial(MatrixModelview), beforeProjection);
   EXPECT_NE(getMatrixSerial(MatrixFull), fullBefore);
}

TEST_F(RenderMatrixTest, ProductsMultiplyTheTops)
{
   const MatrixF view = translation(0, 0, -5);
   const MatrixF world = translation(1, 2, 3);
   setMatrix(MatrixView, &view);
   setMatrix(MatrixWorld, &world);
   loadFrustumProjection(-1, 1, -1, 1, 1, 100);
   const MatrixF projection = *getMatrixPtr(MatrixProjection);
   // The world matrix stands on the right and is applied to a point first, then the view, then the
   // projection.
   EXPECT_EQ(*getMatrixPtr(MatrixModelview), view * world);
   MatrixF out;
   getMatrix(MatrixFull, &out);
   EXPECT_EQ(out, projection * (view * world));

   rotateMatrix(MatrixWorld, 90, 0, 0, 1);
   const Point3F turned = getMatrixPtr(MatrixWorld)->mulV(Point3F(1, 0, 0));
   EXPECT_NEAR(turned.x, 0, 1e-6);
   // Turning the x axis by 90 degrees about z puts it on the y axis; fabs leaves the direction of
   // the turn open.
   EXPECT_NEAR(std::fabs(turned.y), 1, 1e-6);
}

TEST_F(RenderMatrixTest, NumbersWithoutAStackDoNothing)
{
   const MatrixF moved = translation(1, 1, 1);
   // The list mixes numbers just past the four stacks with far larger ones up to the U32 maximum.
   // Setters ignore them, and the getters answer null, -1 or 0.
   for (U32 i : {4u, 7u, 10u, 11u, 14u, 100u, 0xffffffffu})
   {
      SCOPED_TRACE(i);
      pushMatrix(i);
      popMatrix(i);
      loadIdentityMatrix(i);
      setMatrix(i, &moved);
      multMatrix(i, &moved);
      translateMatrix(i, 1, 2, 3);
      EXPECT_EQ(getMatrixPtr(i), nullptr);
      EXPECT_EQ(getMatrixDepth(i), -1);
      EXPECT_EQ(getMatrixSerial(i), 0u);
      MatrixF out = moved;
      getMatrix(i, &out);
      // A failed getMatrix leaves the caller's matrix as it was, so callers must not expect an
      // identity from it.
      EXPECT_EQ(out, moved);
   }
   // Null matrices change nothing.
   setMatrix(MatrixWorld, nullptr);
   multMatrix(MatrixWorld, nullptr);
   getMatrix(MatrixWorld, nullptr);
   for (U32 i : {0u, 1u, 2u, 3u})
   {
      EXPECT_EQ(getMatrixSerial(i), 1u);
      EXPECT_EQ(getMatrixDepth(i), 1);
   }
}

TEST_F(RenderMatrixTest, TheShaderLoadsWhatChanged)
{
   MatrixF loaded[3];
   int loads = 0;
   // A lambda that captures nothing converts to a plain function pointer, so it reaches the test's
   // locals through these statics. They are set again on each run, since the locals they point to
   // die with the test.
   static MatrixF* sLoaded;
   static int* sLoads;
   sLoaded = loaded;
   sLoads = &loads;
   rec.fake.LoadTransposeMatrixf = [](const GLfloat* m) {
      // The remainder keeps writes inside the three entries however many loads take place.
      memcpy(sLoaded[(*sLoads)++ % 3].m, m, sizeof(MatrixF::m));
   };
   applied();
   // The first applied() also loads matrices; restarting the count makes the next load land in
   // loaded[0].
   loads = 0;

   setViewportRect(RectF(100, 50, 400, 300));
   loadOrthoProjection(0, 800, 600, 0, -1, 1);
   translateMatrix(MatrixWorld, 5, 6, 7);
   std::vector<std::string> calls = applied();
   // One load is for the projection and one for the modelview; the texture matrix did not change
   // and is not sent.
   ASSERT_EQ(loads, 2);
   EXPECT_EQ(calls[0], gl("glMatrixMode", GL_PROJECTION));
   EXPECT_EQ(loaded[0], *getMatrixPtr(MatrixProjection));  // loaded transposed from row-major
   // GL measures y from the bottom of the window, here 600 high: 600 - 50 - 300 = 250.
   EXPECT_TRUE(contains(calls, gl("glViewport", 100, 250, 400, 300)));
   EXPECT_TRUE(contains(calls, gl("glMatrixMode", GL_MODELVIEW)));
   // The view is still the identity, so the product equals the world matrix.
   EXPECT_EQ(loaded[1], translation(5, 6, 7));

   scaleMatrix(MatrixTexture, 2, 2, 1);
   calls = applied();
   // A lone texture matrix change costs the mode switch and the load, and the following apply
   // finds nothing left.
   EXPECT_EQ(calls.size(), 2u);
   EXPECT_EQ(calls[0], gl("glMatrixMode", GL_TEXTURE));
   EXPECT_TRUE(applied().empty());
}

/// GLU's matrices are column-major doubles.
void toGLU(const MatrixF& m, GLdouble out[16])
{
   // The element at row r, column c goes to c * 4 + r, so the x translation m(0, 3) lands in
   // out[12].
   for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
         out[c * 4 + r] = m(r, c);
}

TEST_F(RenderMatrixTest, ProjectionAgreesWithGLU)
{
   // The fixed seed repeats the same 200 cases on each run, so a failure can be reproduced.
   MRandomLCG random(1234);
   auto uniform = [&random](F32 lo, F32 hi) { return lo + (hi - lo) * random.randF(); };
   // The points lie some 20 units in front of the camera.
   const MatrixF view = translation(0, 0, -20) * MatrixF(Point3F(0.3f, 0.2f, 0.1f));
   MatrixF projection;
   makeFrustumMatrix(&projection, -0.8f, 0.8f, -0.6f, 0.6f, 1.0f, 200.0f);
   const RectF viewport(0, 0, 800, 600);
   const GLint glViewport[4] = {0, 0, 800, 600};

   for (int i = 0; i < 200; ++i)
   {
      const MatrixF world(Point3F(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3)),
                          Point3F(uniform(-5, 5), uniform(-5, 5), uniform(-5, 5)));
      GLdouble modelview[16], proj[16];
      toGLU(view * world, modelview);
      toGLU(projection, proj);
      const Point3F p(uniform(-2, 2), uniform(-2, 2), uniform(-2, 2));

      Point3F ours;
      GLdouble wx, wy, wz;
      ASSERT_TRUE(projectPoint(p, &world, &view, &projection, viewport, &ours));
      ASSERT_EQ(gluProject(p.x, p.y, p.z, modelview, proj, glViewport, &wx, &wy, &wz), GL_TRUE);
      // Our window y runs downward from the top.
      EXPECT_NEAR(ours.x, wx, 1e-4);
      // GLU counts window y up from the bottom of the 600 high viewport, hence the subtraction
      // here and in the unproject call below.
      EXPECT_NEAR(ours.y, 600 - wy, 1e-4);
      EXPECT_NEAR(ours.z, wz, 1e-4);

      // Depth is not linear in distance: with near 1 and far 200, 0.1 to 0.9 spans about 1.1 to
      // 9.6 units from the camera. Nearer to 1 a tiny depth error would move the point far beyond
      // the tolerance.
      const F32 sx = uniform(0, 800), sy = uniform(0, 600), depth = uniform(0.1f, 0.9f);
      Point3F back;
      GLdouble ox, oy, oz;
      ASSERT_TRUE(unprojectPoint(sx, sy, depth, &world, &view, &projection, viewport, &back));
      ASSERT_EQ(gluUnProject(sx, 600 - sy, depth, modelview, proj, glViewport, &ox, &oy, &oz),
                GL_TRUE);
      EXPECT_NEAR(back.x, ox, 1e-4);
      EXPECT_NEAR(back.y, oy, 1e-4);
      EXPECT_NEAR(back.z, oz, 1e-4);
   }
}

TEST_F(RenderMatrixTest, ProjectionFailsWithoutAnAnswer)
{
   MatrixF projection;
   makeFrustumMatrix(&projection, -1, 1, -1, 1, 1, 100);
   const MatrixF identity;
   const RectF viewport(0, 0, 800, 600);
   const Point3F untouched(7, 7, 7);
   Point3F out = untouched;

   // A point on the camera plane has w = 0.
   EXPECT_FALSE(projectPoint(Point3F(3, 2, 0), &identity, &identity, &projection, viewport, &out));
   EXPECT_FALSE(projectPoint(Point3F(), nullptr, &identity, &projection, viewport, &out));
   EXPECT_FALSE(projectPoint(Point3F(), &identity, &identity, &projection, viewport, nullptr));

   MatrixF singular;
   // A y scale of 0 flattens the space, so the product has no inverse and a window point has no
   // single origin.
   singular.scale(Point3F(1, 0, 1));
   EXPECT_FALSE(unprojectPoint(1, 1, 0.5f, &singular, &identity, &identity, viewport, &out));
   EXPECT_FALSE(unprojectPoint(1, 1, 0.5f, &identity, nullptr, &identity, viewport, &out));
   // The failing calls that were given out have left it alone, so a caller may keep a previous
   // result there.
   EXPECT_EQ(out, untouched);
}

}  // namespace
