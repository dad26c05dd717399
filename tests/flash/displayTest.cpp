// What one display sends to the render handler, and the sounds a movie
// hands to the sound handler.
#include "flashFixture.h"

#include "flash/flash_local.h"

#include <cmath>
#include <cstdio>

using namespace gameswf;
using namespace flashtest;

namespace {

using DisplayTest = FlashTest;

// displayCalls empties the recorder first, so the list holds exactly one display and front and
// back are its opening and closing calls. The square has two triangles of three corners each,
// hence the count 6. The frame is in movie units, 20 to a pixel, so 4000 is 200 pixels.
TEST_F(DisplayTest, RedSquareIsOneColouredTriangleList)
{
   load("shapes");
   const std::vector<std::string> calls = displayCalls();
   ASSERT_GE(calls.size(), 2u);
   EXPECT_EQ(calls.front(),
             "begin_display background 255 255 255 255 viewport 0 0 0 0 frame 0 4000 0 4000");
   EXPECT_EQ(calls.back(), "end_display");
   EXPECT_EQ(matching(calls, "fill_style_"), (std::vector<std::string>{"fill_style_color 0 255 0 0 255"}));
   EXPECT_EQ(matching(calls, "draw_"), (std::vector<std::string>{"draw_triangle_list_floats 6"}));

   // Half of 255 is 127.5 and the expected alpha is 127, so the fraction is cut off, not rounded.
   // The viewport numbers must arrive unchanged; before this call they were all 0.
   movie->set_background_alpha(0.5f);
   movie->set_display_viewport(1, 2, 300, 400);
   EXPECT_EQ(displayCalls().front(),
             "begin_display background 255 255 255 127 viewport 1 2 300 400 frame 0 4000 0 4000");
}

TEST_F(DisplayTest, BitmapFillGetsTheInverseMatrixAndItsWrap)
{
   load("shapes");
   // Bitmaps are made while the movie loads, not when it is shown, so these calls are read before
   // displayCalls clears the recorder.
   EXPECT_EQ(matching(render.m_calls, "create_bitmap_info"),
             (std::vector<std::string>{"create_bitmap_info 1 kind 1 8x8",
                                       "create_bitmap_info 2 kind 1 8x8"}));
   EXPECT_EQ(def->get_bitmap_info_count(), 2);
   // load leaves the movie on frame 0 with the red square; the bitmap fills are on frame 1, and
   // STOP keeps it there.
   movie->goto_frame(1, false, movie_interface::STOP);
   const std::vector<std::string> fills = matching(displayCalls(), "fill_style_bitmap");
   ASSERT_EQ(fills.size(), 2u);
   // The PNG fill: 2 pixels a texel at (10, 20) pixels; movie units to texels.
   F32 m[6];
   char wrap[16];
   S32 bitmap = 0;
   // sscanf returns how many fields it converted: the bitmap number, six matrix numbers and the
   // wrap word make 8. The width in %15s leaves room for the closing null in wrap.
   ASSERT_EQ(std::sscanf(fills[0].c_str(), "fill_style_bitmap 0 bitmap %d matrix %f %f %f %f %f %f %15s",
                         &bitmap, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], wrap),
             8);
   EXPECT_EQ(bitmap, 1);
   // The matrix is the inverse of the placement, in the order scale, skew, x offset, skew, scale,
   // y offset. A texel covers 2 pixels or 40 units, so the scale is 1/40. The origin at (10, 20)
   // pixels is (200, 400) units, which gives the offsets -200/40 = -5 and -400/40 = -10.
   EXPECT_FLOAT_EQ(m[0], 1.0f / 40);
   EXPECT_FLOAT_EQ(m[1], 0);
   EXPECT_FLOAT_EQ(m[2], -5);
   EXPECT_FLOAT_EQ(m[3], 0);
   EXPECT_FLOAT_EQ(m[4], 1.0f / 40);
   EXPECT_FLOAT_EQ(m[5], -10);
   EXPECT_STREQ(wrap, "clamp");
   // The JPEG fill repeats, one texel a pixel.
   ASSERT_EQ(std::sscanf(fills[1].c_str(), "fill_style_bitmap 0 bitmap %d matrix %f %f %f %f %f %f %15s",
                         &bitmap, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], wrap),
             8);
   EXPECT_EQ(bitmap, 2);
   EXPECT_FLOAT_EQ(m[0], 1.0f / 20);
   EXPECT_STREQ(wrap, "repeat");
}

// The mask shape is submitted between begin_submit_mask and end_submit_mask, the objects it covers
// follow, and disable_mask must come before the first object beyond the clip depth. Any other
// order would clip the wrong objects.
TEST_F(DisplayTest, ClipDepthMasksTheObjectsUpToItsDepth)
{
   load("shapes");
   movie->goto_frame(2, false, movie_interface::STOP);
   std::vector<std::string> shape;
   // Only the mask calls and each object's matrix and colour transform are kept, so fills and
   // draws don't matter here. rfind with position 0 looks at the start of the text alone, which
   // makes it a prefix test.
   for (const std::string& c : displayCalls())
      if (c.rfind("begin_submit", 0) == 0 || c.rfind("end_submit", 0) == 0 ||
          c.rfind("disable_mask", 0) == 0 || c.rfind("set_matrix", 0) == 0 ||
          c.rfind("set_cxform", 0) == 0)
         shape.push_back(c);
   // The x offset tells the objects apart: 400 is the mask, 0 and 800 are masked, and 1600 comes
   // after the mask is off. A colour transform is a multiplier and an addend for each channel, so
   // the object at 0 has its second and third channels halved.
   EXPECT_EQ(shape, (std::vector<std::string>{
                       "begin_submit_mask",
                       "set_matrix 1 0 400 0 1 400",
                       "set_cxform 1 0 1 0 1 0 1 0",
                       "end_submit_mask",
                       "set_matrix 1 0 0 0 1 0",
                       "set_cxform 1 0 0.5 0 0.5 0 1 0",
                       "set_matrix 1 0 800 0 1 800",
                       "set_cxform 1 0 1 0 1 0 1 0",
                       "disable_mask",
                       "set_matrix 1 0 1600 0 1 1600",
                       "set_cxform 1 0 1 0 1 0 1 0",
                    }));
}

// The objects lie 20 units apart in x, so each matrix names its object. The second mask starts
// with no disable_mask before it, a single disable_mask ends the masking, and the first mask is
// not submitted again for the objects at 100 and 120.
TEST_F(DisplayTest, AMaskInsideAMaskedRangeReplacesTheOuterOne)
{
   load("masks");
   std::vector<std::string> calls;
   // Searching for "mask" anywhere in the text catches the begin, end and disable calls with one
   // test.
   for (const std::string& c : displayCalls())
      if (c.find("mask") != std::string::npos || c.rfind("set_matrix", 0) == 0)
         calls.push_back(c);
   EXPECT_EQ(calls, (std::vector<std::string>{
                       "begin_submit_mask", "set_matrix 1 0 20 0 1 0", "end_submit_mask",
                       "set_matrix 1 0 40 0 1 0",
                       "begin_submit_mask", "set_matrix 1 0 60 0 1 0", "end_submit_mask",
                       "set_matrix 1 0 80 0 1 0",
                       "disable_mask",
                       "set_matrix 1 0 100 0 1 0", "set_matrix 1 0 120 0 1 0",
                    }));
   // The capture joins command and argument with a space, so this is the command "dummy" with the
   // argument "stacked", sent once.
   EXPECT_EQ(capture().fscommands, (std::vector<std::string>{"dummy stacked"}));
}

TEST_F(DisplayTest, CurvesAndLinesBecomeTrianglesAndLineStrips)
{
   load("shapes");
   movie->goto_frame(3, false, movie_interface::STOP);
   const std::vector<std::string> calls = displayCalls();
   EXPECT_EQ(matching(calls, "line_style_width"), (std::vector<std::string>{"line_style_width 40"}));
   const std::vector<std::string> strips = matching(calls, "draw_line_strip");
   ASSERT_EQ(strips.size(), 1u);
   S32 points = 0;
   // points starts at 0, so a line that does not parse fails the lower bound below instead of
   // passing by chance.
   std::sscanf(strips[0].c_str(), "draw_line_strip %d", &points);
   // Eight arcs, each at most 64 segments, at least a few at this size.
   EXPECT_GT(points, 8 * 4);
   // A strip of n segments has n + 1 points, so eight joined arcs of at most 64 segments give no
   // more than 513.
   EXPECT_LE(points, 8 * 64 + 1);
   const std::vector<std::string> lists = matching(calls, "draw_triangle_list_floats");
   ASSERT_EQ(lists.size(), 1u);
   S32 corners = 0;
   std::sscanf(lists[0].c_str(), "draw_triangle_list_floats %d", &corners);
   // A triangle list spends three corners on each triangle, so a remainder would mean a broken
   // triangle. The next check asks for more than 90 corners, that is more than 30 triangles, which
   // a curve flattened too coarsely would not reach.
   EXPECT_EQ(corners % 3, 0);
   EXPECT_GT(corners, 3 * 30);
}

TEST_F(DisplayTest, AlphaBitmapsAndTheFirstPlaceAndRemoveTags)
{
   load("bitmaps");
   // These bitmaps are recorded as kind 2, where the opaque ones of the shapes movie are kind 1.
   // The calls date from loading, so they must be read before the first display.
   EXPECT_EQ(matching(render.m_calls, "create_bitmap_info"),
             (std::vector<std::string>{"create_bitmap_info 1 kind 2 4x4",
                                       "create_bitmap_info 2 kind 2 8x8"}));
   std::vector<std::string> calls = displayCalls();
   EXPECT_EQ(matching(calls, "set_matrix"), (std::vector<std::string>{"set_matrix 1 0 100 0 1 100"}));
   EXPECT_EQ(matching(calls, "fill_style_bitmap").size(), 2u);
   // One step reaches the frame that removes the object. A placed object sends a matrix, so an
   // empty list afterwards shows that nothing is left on the stage.
   play(1);
   EXPECT_TRUE(matching(displayCalls(), "set_matrix").empty()) << "removed";
   EXPECT_TRUE(capture().errors.empty());
}

TEST_F(DisplayTest, WrongReferencesAreSkippedWithOneLineEach)
{
   load("badrefs");
   // Both lines are already there after load, before the movie is advanced or shown. The count is
   // checked again after three frames and a display to show that neither is repeated.
   EXPECT_EQ(capture().errors,
             (std::vector<std::string>{"error: sprite 5 nested more than 16 deep, skipped",
                                       "error: place of character 99, which is no shape or "
                                       "sprite, skipped"}));
   play(3);
   const std::vector<std::string> calls = displayCalls();
   // Sixteen nested sprites each show the shape's solid half; the bitmap half has no bitmap.
   EXPECT_EQ(matching(calls, "draw_triangle_list_floats").size(), 16u);
   EXPECT_TRUE(matching(calls, "fill_style_bitmap").empty());
   EXPECT_EQ(capture().errors.size(), 2u) << "the nesting is not tried again every frame";
}

TEST_F(DisplayTest, DamagedShapeRecordsSkipTheShapeWithOneLine)
{
   load("damagedshape");
   EXPECT_TRUE(capture().errors.empty()) << "records are read when first shown";
   // The first display reads the records, finds the damage and logs it. The second must draw
   // nothing either and add no line, so the failure has to be remembered with the shape.
   EXPECT_TRUE(matching(displayCalls(), "draw_").empty());
   EXPECT_TRUE(matching(displayCalls(), "draw_").empty());
   ASSERT_EQ(capture().errors.size(), 1u);
   // Only the start of the line is compared, so the detail after the shape number may change
   // freely.
   EXPECT_EQ(capture().errors[0].rfind("error: damaged shape 1", 0), 0u);
}

using SoundTest = FlashTest;

TEST_F(SoundTest, ToneIsFormatSevenPlayedWithItsLoopsAndDeletedWithItsMovie)
{
   load("sound");
   // The byte counts follow from two bytes a sample: 11025 mono samples take 22050 bytes, and 1102
   // stereo samples take 1102 * 2 * 2 = 4408. The last sound has 4 bytes for 16 samples, so it is
   // not handed over in that form.
   EXPECT_EQ(sound.m_calls,
             (std::vector<std::string>{
                "create_sound 0 bytes 22050 samples 11025 format 7 rate 22050 mono",
                "create_sound 1 bytes 4408 samples 1102 format 7 rate 11025 stereo",
                "create_sound 2 bytes 4 samples 16 format 2 rate 44100 mono",
             }));
   // The skipped sound gets no create_sound call, so it takes up no handler number above.
   EXPECT_EQ(matching(capture().log, "skipping sound 6 of format 3"),
             (std::vector<std::string>{"skipping sound 6 of format 3"}));
   sound.m_calls.clear();
   play(2);
   EXPECT_EQ(sound.m_calls, (std::vector<std::string>{"play_sound 0 loops 3", "stop_sound 0"}));
   sound.m_calls.clear();
   // The order shows who owns the sounds: dropping the instance deletes none, dropping the
   // definition deletes all three. The pointers are set to null so that TearDown does not drop
   // them a second time.
   movie->drop_ref();
   movie = nullptr;
   EXPECT_TRUE(sound.m_calls.empty()) << "the definition still holds the sounds";
   def->drop_ref();
   def = nullptr;
   EXPECT_EQ(sound.m_calls.size(), 3u);
   EXPECT_EQ(matching(sound.m_calls, "delete_sound").size(), 3u);
}

} // namespace

namespace {

/// A shape of one solid fill whose one path runs through the points.
gameswf::shape_def* polygonShape(const std::vector<std::pair<S32, S32>>& points)
{
   using namespace gameswf;
   // There must be at least one point, because the path starts at points[0]. The shape is marked
   // as parsed since its edges are put in by hand, and its id 9 is the number the error line
   // shows.
   shape_def* shape = new shape_def;
   shape->m_id = 9;
   shape->m_fills.push_back(fill_style());
   shape->m_parsed = true;
   shape_path path;
   path.m_fill1 = 0;
   path.m_x = points[0].first;
   path.m_y = points[0].second;
   // The loop runs one past the last index and wraps round, which closes the outline: three points
   // give edges to points 1, 2 and 0.
   for (size_t i = 1; i <= points.size(); ++i)
   {
      const auto& p = points[i % points.size()];
      // The control point and the end point are the same, which makes the edge straight.
      shape->m_edges.push_back({p.first, p.second, p.first, p.second, false});
   }
   path.m_edge_count = U32(shape->m_edges.size());
   shape->m_paths.push_back(path);
   return shape;
}

TEST_F(FlashTest, ShapesThatCrossThemselvesTooOftenAreNotFilled)
{
   // 2000 points on a circle joined 997 apart: every edge crosses most others.
   std::vector<std::pair<S32, S32>> star, circle;
   // 997 and 2000 have no common factor, so the walk visits each of the 2000 points once before it
   // closes. A step is just under half a turn, so each edge passes close to the centre.
   for (S32 i = 0; i < 2000; ++i)
   {
      const double a = 2 * M_PI * ((i * 997) % 2000) / 2000;
      star.emplace_back(S32(4000 * std::cos(a)), S32(4000 * std::sin(a)));
   }
   // This outline has ten times the edges but no crossings, so a limit on the edge count alone
   // would fail here. An edge is about 12 units long, enough to keep neighbouring points apart
   // after the cut to whole numbers.
   for (S32 i = 0; i < 20000; ++i)
   {
      const double b = 2 * M_PI * i / 20000;
      circle.emplace_back(S32(40000 * std::cos(b)), S32(40000 * std::sin(b)));
   }
   gameswf::smart_ptr<gameswf::shape_def> tangled = polygonShape(star);
   tangled->tessellate();
   EXPECT_TRUE(tangled->m_meshes.empty());
   EXPECT_EQ(capture().errors,
             (std::vector<std::string>{"error: shape 9: fill 0 crosses itself too often to fill; "
                                       "skipped"}));
   gameswf::smart_ptr<gameswf::shape_def> smooth = polygonShape(circle);
   smooth->tessellate();
   EXPECT_EQ(smooth->m_meshes.size(), 1u) << "many short edges in a smooth outline are filled";
   // The one error is still that of the tangled shape; the smooth one added none.
   EXPECT_EQ(capture().errors.size(), 1u);
}

} // namespace
