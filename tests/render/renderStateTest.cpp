/*
 * Checks the render state record: the ranges its setters accept, the groups they mark, the stack
 * of records and what reaches GL at the next draw. A setter stores its value and marks a group,
 * foldRenderState turns the marks into bits of pendingApplyFlags, and applying sends just the
 * groups whose bits are set. Since marks pile up until they are folded, the tests empty them
 * before the step they examine. Suspending and resetting are checked through the same bits and the
 * recorded calls.
 */
#include "renderTest.h"

#include <limits>

namespace {

/// The groups the setters marked since the last call, as pending bits.
U32 foldedGroups()
{
   // Zeroed before folding to drop bits from earlier work, and again afterwards so that a later
   // apply does not act on bits already counted here. Calling it for its side effect alone empties
   // the marks.
   pendingApplyFlags = 0;
   foldRenderState();
   const U32 bits = pendingApplyFlags;
   pendingApplyFlags = 0;
   return bits;
}

using RenderStateTest = RenderTest;

TEST_F(RenderStateTest, RangedSettersStoreOnlyNewValuesInRange)
{
   struct Case
   {
      const char* name;
      S32 (*set)(S32);
      S32 (*get)();
      S32 initial;
      // The accepted values run from 0 to max, both included.
      S32 max;
      U32 group;
   } cases[] = {
      {"colorWrite", setColorWrite, getColorWrite, 1, 1, PendingColor},
      {"alphaWrite", setAlphaWrite, getAlphaWrite, 1, 1, PendingColor},
      {"alphaTest", setAlphaTest, getAlphaTest, 0, 2, PendingColor},
      {"depthWrite", setDepthWrite, getDepthWrite, 1, 1, PendingDepth},
      {"depthFunc", setDepthFunc, getDepthFunc, 4, 8, PendingDepth},
      {"polygonOffset", setPolygonOffsetMode, getPolygonOffsetMode, 0, 2, PendingDepth},
      {"stencilMode", setStencilMode, getStencilMode, 0, 2, PendingStencil},
      {"scissorEnable", setScissorEnable, getScissorEnable, 0, 1, PendingScissor},
      {"fillMode", setFillMode, getFillMode, 2, 2, PendingRaster},
      {"cullMode", setCullMode, getCullMode, 0, 2, PendingRaster},
      {"lineFlag", setLineFlag, getLineFlag, 0, 1, PendingLine},
      {"blendMode", setBlendMode, getBlendMode, 1, 4, PendingBlend},
      {"textureCombineMode", setTextureCombineMode, getTextureCombineMode, 2, 5, PendingTexture},
   };
   // Setting up the device leaves groups marked; without this the first case would see them as its
   // own.
   foldedGroups();
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(c.get(), c.initial);
      for (S32 refused : {c.max + 1, -1, S32_MIN})
      {
         // A refused value returns the value still in force, the same result as setting that value
         // again, so callers cannot learn of a refusal from it.
         EXPECT_EQ(c.set(refused), c.initial);
         EXPECT_EQ(c.get(), c.initial);
      }
      EXPECT_EQ(c.set(c.initial), c.initial);  // its own value
      EXPECT_EQ(foldedGroups(), 0u);

      // Picks a legal value that differs from the initial one: colorWrite goes from 1 to 0,
      // alphaTest from 0 to 2.
      const S32 other = c.initial == c.max ? 0 : c.max;
      EXPECT_EQ(c.set(other), c.initial);
      EXPECT_EQ(c.get(), other);
      EXPECT_EQ(foldedGroups(), c.group);
      // Restores the default and empties the marks again, so that the cases do not depend on their
      // order.
      c.set(c.initial);
      foldedGroups();
   }
}

TEST_F(RenderStateTest, WidthsRefuseZeroNegativeAndNaN)
{
   struct Case
   {
      const char* name;
      F32 (*set)(F32);
      F32 (*get)();
   } cases[] = {{"lineWidth", setLineWidth, getLineWidth}, {"pointSize", setPointSize, getPointSize}};
   foldedGroups();
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      // NaN makes every ordered comparison false, so a check for values of zero or less would let
      // it through; the setter has to ask for a value above zero.
      for (F32 refused : {0.0f, -2.0f, std::numeric_limits<F32>::quiet_NaN()})
         EXPECT_EQ(c.set(refused), 1.0f);
      EXPECT_EQ(c.set(1.0f), 1.0f);
      EXPECT_EQ(foldedGroups(), 0u);
      EXPECT_EQ(c.set(2.5f), 1.0f);
      EXPECT_EQ(c.get(), 2.5f);
      EXPECT_EQ(foldedGroups(), U32(PendingLine));
   }
}

TEST_F(RenderStateTest, SomeSettersAlwaysMarkTheirGroup)
{
   foldedGroups();
   // These setters do not compare: storing the value already held still marks the group and costs
   // a new apply.
   EXPECT_EQ(setStencilBit(0), 0);
   EXPECT_EQ(foldedGroups(), U32(PendingStencil));
   EXPECT_EQ(setScissorRect(RectF()), RectF());
   EXPECT_EQ(foldedGroups(), U32(PendingScissor));
   EXPECT_EQ(setTextureEnvColor(ColorF(1, 1, 1, 1)), ColorF(1, 1, 1, 1));
   EXPECT_EQ(foldedGroups(), U32(PendingTexture));
   EXPECT_EQ(setUserPointer(nullptr), nullptr);
   EXPECT_EQ(foldedGroups(), U32(PendingTexture));

   // ... and give back what they replaced.
   EXPECT_EQ(setStencilBit(3), 0);
   EXPECT_EQ(setStencilBit(5), 3);
   EXPECT_EQ(setScissorRect(RectF(1, 2, 3, 4)), RectF());
   EXPECT_EQ(getScissorRect(), RectF(1, 2, 3, 4));
   EXPECT_EQ(setTextureEnvColor(ColorF(0, 0.5f, 1, 1)), ColorF(1, 1, 1, 1));
   EXPECT_EQ(getTextureEnvColor(), ColorF(0, 0.5f, 1, 1));
   int marker;
   EXPECT_EQ(setUserPointer(&marker), nullptr);
   EXPECT_EQ(getUserPointer(), &marker);
}

TEST_F(RenderStateTest, TexturesHaveTwoStages)
{
   foldedGroups();
   // Stages are 0 and 1. Another stage stores nothing, marks nothing and returns 0, which is also
   // the answer for an empty stage.
   EXPECT_EQ(setTexture(7, 2), 0u);
   EXPECT_EQ(getTexture(2), 0u);
   EXPECT_EQ(foldedGroups(), 0u);

   EXPECT_EQ(setTexture(7, 0), 0u);
   EXPECT_EQ(setTexture(9, 1), 0u);
   EXPECT_EQ(foldedGroups(), U32(PendingTexture));
   // The texture setter does compare, so the same handle on the same stage leaves the group
   // unmarked.
   EXPECT_EQ(setTexture(7, 0), 7u);
   EXPECT_EQ(foldedGroups(), 0u);
   EXPECT_EQ(getTexture(0), 7u);
   EXPECT_EQ(getTexture(1), 9u);
}

TEST_F(RenderStateTest, TheStackHoldsEightRecords)
{
   // Each level's record remembers its depth in the depth mode.
   setDepthFunc(1);
   // The loop pushes eight times from depth 1. Seven pushes reach depth 8, each followed by a new
   // depth mode, and the one at level 9 finds the stack full.
   for (S32 level = 2; level <= 9; ++level)
   {
      pushRenderState();
      if (level <= 8)
         setDepthFunc(level);
   }
   EXPECT_EQ(getDepthFunc(), 8);  // the ninth push was ignored
   // Seven pops lead back to the first record; had the last push counted, the first pop would
   // still show 8.
   for (S32 level = 7; level >= 1; --level)
   {
      popRenderState();
      EXPECT_EQ(getDepthFunc(), level);
   }

   // At depth 1 a pop changes nothing and marks nothing.
   foldedGroups();
   popRenderState();
   EXPECT_EQ(getDepthFunc(), 1);
   EXPECT_EQ(foldedGroups(), 0u);
}

TEST_F(RenderStateTest, APopReappliesEveryGroup)
{
   setViewportRect(RectF(0, 0, 800, 600));
   setScissorEnable(1);
   setScissorRect(RectF(10, 20, 30, 40));
   applied();
   pushRenderState();
   EXPECT_EQ(foldedGroups(), 0u);  // a push marks nothing
   popRenderState();
   // The eight bits stand for color, depth, stencil, scissor, raster, line, blend and texture. A
   // pop marks them all without comparing the two records.
   EXPECT_EQ(foldedGroups(), 0xffu);

   // The next draw applies them all, though the record equals the one below.
   pushRenderState();
   popRenderState();
   const std::vector<std::string> calls = applied();
   for (const char* name : {"glColorMask", "glDepthMask", "glStencilOp", "glPolygonMode",
                            "glLineWidth", "glBlendFunc"})
      EXPECT_TRUE(hasCallOf(calls, name)) << name;
   // The scissor box is set again; the test, already on, is not switched.
   EXPECT_TRUE(contains(calls, gl("glScissor", 10, 540, 30, 40)));
   EXPECT_FALSE(contains(calls, gl("glEnable", GL_SCISSOR_TEST)));
}

TEST_F(RenderStateTest, RedundantStateCostsNoCalls)
{
   applied();
   setBlendMode(getBlendMode());
   setDepthFunc(getDepthFunc());
   setCullMode(getCullMode());
   // The call passes the texture back to its own stage, so like the three setters above it must
   // not cause work.
   setTexture(getTexture(0), 0);
   EXPECT_TRUE(applied().empty());

   setBlendMode(5);  // out of range: nothing changes
   EXPECT_EQ(getBlendMode(), 1);
   EXPECT_TRUE(applied().empty());
}

TEST_F(RenderStateTest, SuspendedTrackingNeitherFoldsNorBinds)
{
   // With no shader bound, a bind made by prepareDraw would show.
   unbindShader();
   rec.clear();
   // The argument is a set of bits: 3 suspends both the state and the matrices, 2 the matrices
   // alone.
   suspendStateTracking(3);
   setBlendMode(2);
   loadIdentityMatrix(MatrixWorld);
   prepareDraw(PrepareAll);
   EXPECT_EQ(getBoundShader(), nullptr);
   EXPECT_TRUE(rec.calls.empty());
   resumeStateTracking(3);
   // Sends the changes held back so far, so the second half starts with nothing pending.
   applied();

   // With only the matrices suspended, state still goes out and matrix
   // changes wait for the resume.
   suspendStateTracking(2);
   setBlendMode(0);
   loadIdentityMatrix(MatrixWorld);
   std::vector<std::string> calls = applied();
   EXPECT_EQ(calls, std::vector<std::string>{gl("glDisable", GL_BLEND)});
   resumeStateTracking(2);
   calls = applied();
   // The matrix change was kept during the suspension and now costs the mode switch and the load.
   ASSERT_EQ(calls.size(), 2u);
   EXPECT_EQ(calls[0], gl("glMatrixMode", GL_MODELVIEW));
}

TEST_F(RenderStateTest, ResetForgetsArraysAndBufferBindings)
{
   applied();
   resetRenderDevice(PrepareState);
   // A state reset marks all eight groups and forgets arrays and bindings, so the next draw
   // assumes nothing about GL.
   EXPECT_EQ(foldedGroups(), 0xffu);
   EXPECT_EQ(gRenderDevice.clientArrays, 0u);
   EXPECT_EQ(gRenderDevice.boundArrayBuffer, U32(RenderDevice::NoBufferObject));
   EXPECT_EQ(gRenderDevice.boundElementBuffer, U32(RenderDevice::NoBufferObject));

   // Folding and zeroing empties the matrix marks, so the bits below come from the second reset.
   foldMatrixChanges();
   pendingApplyFlags = 0;
   resetRenderDevice(PrepareMatrices);
   foldMatrixChanges();
   EXPECT_EQ(pendingApplyFlags, U32(PendingProjection | PendingModelview | PendingTextureMatrix));
   // Resetting the matrices leaves the state groups unmarked; the two parts of a reset are
   // independent.
   EXPECT_EQ(foldedGroups(), 0u);
}

}  // namespace
