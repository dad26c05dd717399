#pragma once
// The text-entry tests' canvas: a fixed-advance face "Mono" at 16 (every
// printable ASCII glyph 7 wide with advance 8, line height 16; line height
// 12 at size 12), each glyph
// at its own place on the page so drawn text can be read back from the
// texture coordinates, and helpers that type keys straight into a control.

#include "guiCanvasFixture.h"

#include "gui/controls/guiTextEditCtrl.h"

#include <cmath>
#include <set>
#include <string>

class TextEditTest : public CanvasTest
{
protected:
   static constexpr int PageWidth = 1024;
   static constexpr int Advance = 8;

   void SetUp() override
   {
      CanvasTest::SetUp();
      std::vector<FixtureGlyph> glyphs;
      for (unsigned c = 32; c < 127; ++c)
         glyphs.push_back({c, int(c - 31) * Advance, 0, 7, 12, 0, 2, Advance, 0});
      cachePage("mono.png", PageWidth, 16);
      // A 12 size of the same glyphs for controls that need a lower line.
      mountFonts({{"Mono 16.fnt", fontDescriptor("Mono", 16, 0, 16, 12, {"mono.png"}, glyphs)},
                  {"Mono 12.fnt", fontDescriptor("Mono", 12, 0, 12, 10, {"mono.png"}, glyphs)}});
      run("new GuiControlProfile(EditProfile) { fontType = \"Mono\"; fontSize = 16;"
          " canKeyFocus = true; tab = true; cursorColor = \"1 2 3 255\"; };");
   }

   /// A field at (100, 100), 200 x 24, on the canvas's content; fields
   /// given as script text.
   GuiTextEditCtrl* make(const std::string& fields = "", const std::string& cls = "GuiTextEditCtrl")
   {
      run("new GuiControl(Screen) { Extent = \"1280 800\"; new " + cls +
          "(Edit) { Profile = EditProfile; Position = \"100 100\"; Extent = \"200 24\"; " +
          fields + " }; };");
      run("Canvas.setContent(Screen);");
      GuiTextEditCtrl* edit = find<GuiTextEditCtrl>("Edit");
      if (edit)
         edit->setFirstResponder();
      return edit;
   }

   static GuiEvent keyEvent(U8 code, U16 modifier = 0, U16 ascii = 0)
   {
      GuiEvent e;
      e.keyCode = code;
      e.modifier = modifier;
      e.ascii = ascii;
      return e;
   }
   static U8 letter(char c) { return U8(KEY_A + (c - 'a')); }

   static bool press(GuiControl* control, U8 code, U16 modifier = 0)
   {
      return control->onKeyDown(keyEvent(code, modifier));
   }
   /// Types each character (no key code, so no key row but typing takes it).
   static void type(GuiControl* control, const std::string& text)
   {
      for (char c : text)
         control->onKeyDown(keyEvent(0, 0, U16(U8(c))));
   }
   static std::string textOf(GuiTextEditCtrl* edit)
   {
      char buffer[GuiTextEditCtrl::TextBufferSize];
      edit->getText(buffer);
      return buffer;
   }

   /// One frame of the canvas (pre-render and drawing), the clock moved on first.
   void frame(U32 milliseconds = 16)
   {
      advanceVirtualTime(milliseconds);
      canvas->renderFrame(false, false);
   }

   /// Upright lines of the length (from the first cell to the last) in the
   /// last capture; their vertices lie on the end cells' outer edges, one
   /// unit further apart.
   static int uprightLines(float length)
   {
      int lines = 0;
      for (const CapturedPrimitive& p : drawn())
         for (size_t i = 0; p.mode == GL_LINES && i + 1 < p.vertices.size(); i += 2)
            if (p.vertices[i].x == p.vertices[i + 1].x &&
                std::fabs(p.vertices[i + 1].y - p.vertices[i].y) == length + 1.0f)
               ++lines;
      return lines;
   }

   /// The characters drawn in the last capture, left to right by glyph.
   static std::string drawnText()
   {
      std::vector<std::pair<float, char>> glyphs;
      std::set<std::pair<int, int>> seen;
      for (const CapturedPrimitive& p : drawn())
         for (const CapturedVertex& v : p.vertices)
         {
            if (p.mode != GL_QUADS)
               continue;
            const int texel = int(v.u * PageWidth + 0.5f);
            if (texel == 0 || texel % Advance != 0)
               continue;  // a right edge
            const char c = char(texel / Advance + 31);
            if (seen.insert({int(v.x), c}).second)
               glyphs.push_back({v.x, c});
         }
      std::sort(glyphs.begin(), glyphs.end());
      std::string out;
      for (const auto& g : glyphs)
         out += g.second;
      return out;
   }
};
