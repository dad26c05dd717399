/*
 * Checks frame counting, stencil bit allocation, window clears, frame buffer reads and texture
 * coordinate planes against the list of GL calls that the fixture's rec collects. A test drives
 * the device functions, then compares rec.calls with strings built by gl, so both the order and
 * the arguments of the calls count. Clearing rec between steps limits a comparison to the calls
 * made since then. Where GL has to return data, a function placed in rec.fake supplies it.
 */
#include "renderTest.h"

namespace {

using RenderFrameTest = RenderTest;

TEST_F(RenderFrameTest, FramesCountAndFlushAtTheEnd)
{
   EXPECT_EQ(getFrameCounter(), 0u);
   beginFrame();
   beginFrame();
   EXPECT_EQ(getFrameCounter(), 2u);
   // Counting is pure bookkeeping: a second beginFrame without an endFrame between them still
   // counts, and GL hears nothing until endFrame flushes.
   EXPECT_TRUE(rec.calls.empty());
   endFrame();
   EXPECT_EQ(rec.calls, std::vector<std::string>{gl("glFlush")});
}

TEST_F(RenderFrameTest, StencilBitsComeFromTheFrameBuffer)
{
   // Bits 0-5 are given; three more do not fit in 8, so the stencil buffer
   // is cleared and they start again at bit 0.
   EXPECT_EQ(allocStencilBits(3), 0u);
   EXPECT_EQ(allocStencilBits(3), 3u);
   ASSERT_EQ(rec.calls.size(), 1u);  // only the query of the stencil bits
   EXPECT_TRUE(rec.calls[0].starts_with("glGetIntegerv(" + std::to_string(GL_STENCIL_BITS) + ","));
   rec.clear();
   EXPECT_EQ(allocStencilBits(3), 0u);
   EXPECT_EQ(rec.calls, (std::vector<std::string>{gl("glStencilMask", 0xff), gl("glClearStencil", 0),
                                                  gl("glClear", GL_STENCIL_BUFFER_BIT)}));
   // The restart handed out bits 0-2, so the next request begins at bit 3.
   EXPECT_EQ(allocStencilBits(2), 3u);
   resetStencilBits();
   EXPECT_EQ(allocStencilBits(8), 0u);
   EXPECT_EQ(rec.count("glGetIntegerv"), 0u);  // asked once only
}

TEST_F(RenderFrameTest, ClearsCoverTheWholeWindow)
{
   // The scissor test is switched off before the clear because glClear obeys it and would
   // otherwise touch just the scissor box. That happens even for flags of 0, where no glClear
   // follows.
   struct Case
   {
      U32 flags;
      std::vector<std::string> calls;
   } cases[] = {
      {ClearColorBuffer,
       {gl("glDisable", GL_SCISSOR_TEST), gl("glClearColor", 0.25f, 0.5f, 0.75f, 1.0f),
        gl("glClear", GL_COLOR_BUFFER_BIT)}},
      {ClearDepthBuffer | ClearStencilBuffer,
       {gl("glDisable", GL_SCISSOR_TEST), gl("glClearStencil", 0),
        gl("glClear", GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)}},
      {0, {gl("glDisable", GL_SCISSOR_TEST)}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.flags);
      rec.clear();
      clearBuffers(c.flags, 0.25f, 0.5f, 0.75f, 1.0f);
      EXPECT_EQ(rec.calls, c.calls);
   }
}

TEST_F(RenderFrameTest, AClearLeavesAnEnabledScissorToTheNextDraw)
{
   setScissorEnable(1);
   setScissorRect(RectF(10, 10, 20, 20));
   // Draining the pending state first means the next applied() shows what the clear left to do.
   applied();
   clearBuffers(ClearColorBuffer, 0, 0, 0, 1);
   EXPECT_TRUE(contains(applied(), gl("glEnable", GL_SCISSOR_TEST)));

   // With the scissor off in the record too, the clear's glDisable agrees with it and the next
   // draw has nothing to restore.
   setScissorEnable(0);
   applied();
   clearBuffers(ClearColorBuffer, 0, 0, 0, 1);
   EXPECT_TRUE(applied().empty());
}

TEST_F(RenderFrameTest, FrameBufferReadsComeTopRowFirstAndOpaque)
{
   // OpenGL hands rows bottom first; pixel value = row * 16 + column, alpha 0x11.
   rec.fake.ReadPixels = [](GLint, GLint, GLsizei w, GLsizei h, GLenum, GLenum, void* out) {
      U8* p = static_cast<U8*>(out);
      for (GLsizei row = 0; row < h; ++row)
         for (GLsizei col = 0; col < w; ++col, p += 4)
         {
            p[0] = U8(row * 16 + col);
            p[1] = p[2] = 0;
            p[3] = 0x11;
         }
   };
   U8 pixels[2 * 3 * 4];
   EXPECT_EQ(readFrameBuffer(5, 6, 2, 3, pixels), 24u);
   EXPECT_EQ(rec.calls[0], gl("glReadBuffer", GL_BACK));
   EXPECT_EQ(rec.calls[1], gl("glReadPixels", 5, 6, 2, 3, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV,
                              static_cast<void*>(pixels)));
   // GL row 2 lands in output row 0, so the first pixel is 2 * 16 + 0 = 0x20, and GL row 0 ends up
   // last.
   const U8 red[3][2] = {{0x20, 0x21}, {0x10, 0x11}, {0x00, 0x01}};
   const U8 alpha[3] = {0xff, 0x11, 0xff};  // the middle row stays as read
   for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 2; ++col)
      {
         EXPECT_EQ(pixels[(row * 2 + col) * 4], red[row][col]) << row << "," << col;
         EXPECT_EQ(pixels[(row * 2 + col) * 4 + 3], alpha[row]) << row << "," << col;
      }

   rec.clear();
   // A null target and a size that is zero or negative return 0 bytes before GL is called.
   EXPECT_EQ(readFrameBuffer(0, 0, 2, 2, nullptr), 0u);
   EXPECT_EQ(readFrameBuffer(0, 0, -2, 2, pixels), 0u);
   EXPECT_EQ(readFrameBuffer(0, 0, 2, 0, pixels), 0u);
   EXPECT_TRUE(rec.calls.empty());
}

TEST_F(RenderFrameTest, TexGenPlanesEvaluate)
{
   setTexGenPlaneS(1, 2, 3, 4);
   setTexGenPlaneT(0, 0.5f, 0, -1);
   // S is 1*1 + 2*2 + 3*3 + 4 = 18; T is 0.5*2 - 1 = 0. The fourth coefficient is added as a
   // constant.
   const Point2F st = evalTexGenPlanes(1, 2, 3);
   EXPECT_EQ(st, Point2F(1 + 4 + 9 + 4, 1 - 1));
}

}  // namespace
