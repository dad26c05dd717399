// The letterbox control's geometry: resize and parent resize by mode.
#include "gui/guiTestFixture.h"

#include "game/presentation/guiLetterboxCtrl.h"

namespace {

class LetterboxTest : public GuiTest
{
protected:
   // The box starts at the size of its frame. Deleting the frame removes the box as well, so a
   // loop can call this again with the same names.
   GuiLetterboxCtrl* make(const std::string& fields)
   {
      run("new GuiControl(Frame) { position = \"0 0\"; extent = \"1000 500\"; };");
      run("new GuiLetterboxCtrl(Box) { position = \"0 0\"; extent = \"1000 500\"; " + fields +
          " }; Frame.add(Box);");
      return find<GuiLetterboxCtrl>("Box");
   }
   static RectF rect(const GuiControl* c) { return RectF(c->getPosition(), c->getExtent()); }
};

} // namespace

TEST_F(LetterboxTest, EitherFitsTheParentAndCentres)
{
   GuiLetterboxCtrl* box =
       make("mode = \"either\"; aspect = 2; HorizSizing = \"width\"; VertSizing = \"height\";");
   GuiControl* frame = find<GuiControl>("Frame");
   frame->resize(Point2F(0, 0), Point2F(1280, 800));
   // 1280 / 2 = 640 fits into the height of 800, and the 160 left over are split into 80 above and
   // 80 below. In the second size 2000 / 2 = 1000 is too high, so the height leads: 800 * 2 =
   // 1600, with 200 on each side.
   EXPECT_EQ(rect(box), RectF(0, 80, 1280, 640));
   frame->resize(Point2F(0, 0), Point2F(2000, 800));
   EXPECT_EQ(rect(box), RectF(200, 0, 1600, 800));
}

TEST_F(LetterboxTest, ResizeKeepsTheRatioByMode)
{
   struct Case
   {
      const char* mode;
      RectF expected;
   } cases[] = {
      {"width", RectF(5, 5, 400, 200)},
      {"height", RectF(5, 5, 200, 100)},
      // Wider than the ratio: centred across.
      {"either", RectF(105, 5, 200, 100)},
   };
   for (const Case& c : cases)
   {
      GuiLetterboxCtrl* box = make(std::string("mode = \"") + c.mode + "\"; aspect = 2;");
      box->resize(Point2F(5, 5), Point2F(400, 100));
      EXPECT_EQ(rect(box), c.expected) << c.mode;
      run("Frame.delete();");
   }
}

TEST_F(LetterboxTest, WithoutAnExtentOrARatioTheRequestStands)
{
   run("new GuiLetterboxCtrl(Empty) { mode = \"width\"; aspect = 2; extent = \"0 0\"; };");
   GuiLetterboxCtrl* empty = find<GuiLetterboxCtrl>("Empty");
   empty->resize(Point2F(1, 2), Point2F(400, 100));
   // The control had no extent when the request came, so the ratio of 2 is not applied and 400 x
   // 100 stands.
   EXPECT_EQ(rect(empty), RectF(1, 2, 400, 100));
   // Now that it has an extent the ratio applies.
   empty->resize(Point2F(1, 2), Point2F(400, 100));
   EXPECT_EQ(rect(empty), RectF(1, 2, 400, 200));

   // Neither value can be used as a divisor or factor, so the mode has no effect.
   for (const char* aspect : {"0", "nan"})
   {
      GuiLetterboxCtrl* box = make(std::string("mode = \"either\"; aspect = ") + "\"" + aspect +
                                   "\"; HorizSizing = \"width\"; VertSizing = \"height\";");
      box->resize(Point2F(0, 0), Point2F(300, 100));
      EXPECT_EQ(rect(box), RectF(0, 0, 300, 100)) << aspect;
      // A frame without height makes zero a likely divisor; the box may take any size as long as
      // it is finite.
      find<GuiControl>("Frame")->resize(Point2F(0, 0), Point2F(400, 0));
      EXPECT_TRUE(std::isfinite(box->getExtent().x) && std::isfinite(box->getExtent().y)) << aspect;
      run("Frame.delete();");
   }
}
