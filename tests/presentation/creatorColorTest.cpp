// The creator view's colour texts: "R G B" read into hue, saturation and
// value, and colours written back as "R G B 255", with the edge values that
// wrap, round and clamp.
#include "game/presentation/guiCrapTSCtrl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string irgb(const CrapColor& color, const F32* factor = nullptr)
{
   char out[256];
   GuiCrapTSCtrl::formatIRGB(color, factor, out, sizeof(out));
   return out;
}

} // namespace

TEST(CreatorColors, TextsReadAsHueSaturationValue)
{
   const struct
   {
      const char* text;
      F32 h, s, v;
   } cases[] = {
      {"255 0 0", 0.0f, 1.0f, 1.0f},
      {"0 255 0", 1.0f / 3.0f, 1.0f, 1.0f},
      {"0 0 255", 2.0f / 3.0f, 1.0f, 1.0f},
      {"128 128 128", 0.0f, 0.0f, 0.50196f},
      // Only the low 8 bits count: 300 is 44.
      {"300 0 0", 0.0f, 1.0f, 44.0f / 255.0f},
      // Missing numbers read 0; nothing at all is black.
      {"255", 0.0f, 1.0f, 1.0f},
      {"", 0.0f, 0.0f, 0.0f},
      {"-1 0 0", 0.0f, 1.0f, 1.0f},
   };
   for (const auto& c : cases)
   {
      const CrapColor color = GuiCrapTSCtrl::colorFromIRGB(c.text);
      EXPECT_NEAR(color.h, c.h, 1e-5f) << c.text;
      EXPECT_NEAR(color.s, c.s, 1e-5f) << c.text;
      EXPECT_NEAR(color.v, c.v, 1e-5f) << c.text;
      EXPECT_EQ(color.a, 1.0f) << c.text;
   }
}

TEST(CreatorColors, ColoursWriteAsTextsWithinABytesRange)
{
   const F32 half = 0.5f, twice = 2.0f, negative = -3.0f;
   const struct
   {
      CrapColor color;
      const F32* factor;
      const char* text;
   } cases[] = {
      {{0.0f, 1.0f, 1.0f, 1.0f}, nullptr, "255 0 0 255"},
      // A full turn is the same hue as none.
      {{1.0f, 1.0f, 1.0f, 1.0f}, nullptr, "255 0 0 255"},
      {{0.0f, 1.0f, 1.0f, 1.0f}, &half, "128 0 0 255"},
      {{0.0f, 1.0f, 1.0f, 1.0f}, &twice, "255 0 0 255"},
      {{0.0f, 1.0f, 1.0f, 1.0f}, &negative, "0 0 0 255"},
      {{0.5f, 0.0f, 0.5f, 1.0f}, nullptr, "127 127 127 255"},
      {{1.0f / 3.0f, 1.0f, 1.0f, 1.0f}, nullptr, "0 255 0 255"},
      // The catalogue's "no colour": black.
      {CrapColor(), nullptr, "0 0 0 255"},
   };
   for (const auto& c : cases)
      EXPECT_EQ(irgb(c.color, c.factor), c.text) << c.color.h << " " << c.color.s << " " << c.color.v;
}
