// The 2-D drawing layer: text in bitmap fonts, with rotation, drop shadow,
// outline and strike-through.
//
// A text is drawn in passes, each the whole run at its own offset and in one
// colour: shadows, then outlines, then the text itself.  A run is one quad
// list; its quads go to the device only when the glyph page changes.
#include "render/draw2D.h"

#include "core/frameAllocator.h"
#include "core/unicode.h"
#include "dgl/gFont.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D_local.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Lays out a run of UTF-16 units glyph by glyph and sends it as textured quads. The UTF-8 entry
// points convert their text and hand it to drawTextUTF16N, which works out rotation, colours and
// offsets and calls drawGlyphRun once per pass, back to front. All passes share one PassTransform,
// of which only the origin changes between them. The last pass, the text itself, supplies the
// advance that is returned and that sets the length of the strike line.
constexpr S32 BlendAlpha = 1;
constexpr S32 CombineOff = 2;
constexpr S32 CombineModulate = 4;

/// The six directions of the outline passes.
const Point2F sOutlineDirections[6] = {{0.866f, 0.5f},   {0.0f, 1.0f},  {-0.866f, 0.5f},
                                       {-0.866f, -0.5f}, {0.0f, -1.0f}, {0.866f, -0.5f}};

// The defaults give no rotation. The origin is added after turning, so shadow and outline offsets
// placed in it keep their screen direction however the text is rotated.
struct PassTransform
{
   Point2F origin;
   F32 s = 0.0f, c = 1.0f;  ///< sine and cosine of the rotation

   Point2F apply(F32 x, F32 y) const { return rotateOffset(Point2F(x, y), s, c) + origin; }
};

// Scales a decoration's alpha by the text's, so both fade together: alpha 101 under text of alpha
// 51 (a scale of 0.2) becomes 20.
ColorI withAlpha(const ColorI& color, F32 alphaScale)
{
   return ColorI(color.red, color.green, color.blue, U8(F32(color.alpha) * alphaScale));
}

/// Draws one pass of the run; gives the pen's final x.
F32 drawGlyphRun(GFont* font, const UTF16* text, U32 n, const PassTransform& transform,
                 const ColorI& color)
{
   // n is only an upper limit; a zero unit ends the run sooner.
   U32 count = 0;
   while (count < n && text[count])
      ++count;

   const F32 tab = 3.0f * font->getCharInfo(' ').xIncrement;
   const F32 scale = font->getTextureScale();
   const F32 baseline = font->getBaseline();
   const F32 z = gDraw2D.depth;
   const U32 sheets = font->getSheetCount();
   // -1 means that no page has been chosen yet.
   S32 current = -1;
   F32 invWidth = 1.0f, invHeight = 1.0f;
   F32 penX = 0.0f;

   // An upper bound: tabs, missing glyphs and empty images send no quad.
   beginPrimitive(PrimQuads, VertexPCT, 4 * count);
   for (U32 i = 0; i < count; ++i)
   {
      const UTF16 c = text[i];
      if (c == '\t')
      {
         penX += tab;
         continue;
      }
      if (!font->isValidChar(c))
         continue;
      const GlyphInfo& glyph = font->getCharInfo(c);
      // A glyph without a usable page still moves the pen, so the text after it keeps its place.
      if (glyph.sheetIndex < 0 || U32(glyph.sheetIndex) >= sheets)
      {
         penX += glyph.xOrigin + glyph.xIncrement;
         continue;
      }
      // An empty image only advances, and never costs a page change.
      if (glyph.width == 0.0f || glyph.height == 0.0f)
      {
         penX += glyph.xIncrement;
         continue;
      }
      if (glyph.sheetIndex != current)
      {
         // The quads gathered so far belong to the old page, so that page is bound just before
         // they are flushed. Glyphs on pages 0, 0, 1 give one flush here and a last draw after the
         // loop; pages 0, 1, 0 cost three draws.
         if (current >= 0)
         {
            setTexture(font->getTextureSheet(U32(current)).getHandle(), 0);
            flushPrimitive();
         }
         current = glyph.sheetIndex;
         const TextureObject* page = font->getTextureSheet(U32(current)).getObject();
         invWidth = 1.0f / F32(std::max(page->texWidth, 1));
         invHeight = 1.0f / F32(std::max(page->texHeight, 1));
      }

      // y grows downward and yOrigin is the glyph's height above the baseline, so the run's origin
      // is the top of the line: baseline 12, yOrigin 10 and height 13 give y 2 to 15.
      const F32 x0 = penX + glyph.xOrigin, x1 = x0 + glyph.width;
      const F32 y0 = baseline - glyph.yOrigin, y1 = y0 + glyph.height;
      // Only the glyph's size is multiplied by the texture scale, its position being in texels
      // already: width 8 at scale 2 spans 16 texels.
      const F32 u0 = glyph.texX * invWidth, u1 = (glyph.texX + scale * glyph.width) * invWidth;
      const F32 v0 = glyph.texY * invHeight, v1 = (glyph.texY + scale * glyph.height) * invHeight;
      const Point2F corners[4] = {transform.apply(x0, y1), transform.apply(x1, y1),
                                  transform.apply(x1, y0), transform.apply(x0, y0)};
      const F32 u[4] = {u0, u1, u1, u0};
      const F32 v[4] = {v1, v1, v0, v0};
      for (int k = 0; k < 4; ++k)
      {
         vertex3f(corners[k].x, corners[k].y, z);
         color4ub(color.red, color.green, color.blue, color.alpha);
         texCoord2f(u[k], v[k]);
      }
      penX += glyph.xIncrement;
   }
   // Binds the page of the quads still waiting. If no glyph was drawn, the texture binding is left
   // alone.
   if (current >= 0)
      setTexture(font->getTextureSheet(U32(current)).getHandle(), 0);
   endPrimitive();
   return penX;
}

} // namespace

U32 drawTextUTF16N(GFont* font, const Point2F& point, const UTF16* text, U32 n,
                   const ColorI* color, const TextStyle* style)
{
   if (!font || !text || n == 0)
      return point.x > 0.0f ? U32(point.x) : 0;

   PassTransform transform;
   // Sine and cosine are worked out once and serve every pass.
   if (style && style->rotation != 0.0f)
   {
      const F32 a = style->rotation * F32(M_PI / 180.0);
      transform.s = std::sin(a);
      transform.c = std::cos(a);
   }
   setBlendMode(BlendAlpha);
   setTextureCombineMode(CombineModulate);
   const ColorI& textColor = color ? *color : gDraw2D.color;
   // Used only to fade the decorations; the text's own colour goes through unscaled.
   const F32 textAlpha = F32(textColor.alpha) / 255.0f;
   const F32 g = Video::getResolutionScale();

   auto pass = [&](const Point2F& at, const ColorI& passColor) {
      transform.origin = at;
      return drawGlyphRun(font, text, n, transform, passColor);
   };

   if (style)
   {
      const Point2F offset = style->shadowOffset;
      const bool shadow = offset.x > 0.0f || offset.y > 0.0f;
      // Each shadow offset is at least one pixel: negative offsets are not drawn as such.
      const Point2F shadowAt(std::max(1.0f, g * offset.x), std::max(1.0f, g * offset.y));
      const ColorI shadowColor = withAlpha(style->shadowColor, textAlpha);
      if (style->outlineWidth <= 0.0f)
      {
         if (shadow)
            pass(point + shadowAt, shadowColor);
      }
      else
      {
         const F32 w = std::max(1.0f, g * style->outlineWidth);
         // An outlined text casts the shadow of its outline, hence six shadow passes. They come
         // before the outline passes so that no shadow covers an outline.
         if (shadow)
            for (const Point2F& direction : sOutlineDirections)
               pass(point + direction * w + shadowAt, shadowColor);
         const ColorI outlineColor = withAlpha(style->outlineColor, textAlpha);
         // The directions have unit length, so each pass lies w away from the text: w 3 puts the
         // first at about (2.6, 1.5).
         for (const Point2F& direction : sOutlineDirections)
            pass(point + direction * w, outlineColor);
      }
   }
   const F32 advance = pass(point, textColor);

   if (style && style->strikeWidth > 0.0f)
   {
      // The strike's vertices carry no texture coordinates, so texturing goes off first, and it
      // stays off after the call.
      setTextureCombineMode(CombineOff);
      setLineWidth(style->strikeWidth);
      // The line overhangs the text at both ends by half the width of a W, in whole units: width
      // 13 gives 6.
      const F32 q = F32(S32(font->getCharInfo('W').width) / 2);
      const F32 y = point.y + F32(font->getSize()) / 2.0f;
      const ColorI strike = style->strikeColor.alpha == 255
                               ? ColorI(style->strikeColor.red, style->strikeColor.green,
                                        style->strikeColor.blue, 255)
                               : ColorI(255, 0, 0, 255);
      beginPrimitive(PrimLines, VertexPC, 2);
      vertex3f(point.x - q, y, 0.0f);
      color4ub(strike.red, strike.green, strike.blue, strike.alpha);
      vertex3f(point.x + advance + q, y, 0.0f);
      color4ub(strike.red, strike.green, strike.blue, strike.alpha);
      endPrimitive();
   }
   // The fraction is dropped, and a negative advance becomes 0 because converting it to an
   // unsigned type would be undefined.
   return advance > 0.0f ? U32(advance) : 0;
}

U32 drawTextUTF16(GFont* font, const Point2F& point, const UTF16* text, const ColorI* color,
                  const TextStyle* style)
{
   // Null text gets length 0 and ends at the guard in drawTextUTF16N, before any state is set.
   return drawTextUTF16N(font, point, text, text ? utf16Length(text) : 0, color, style);
}

namespace {
TextDrawObserver sTextDrawObserver = nullptr;
} // namespace

void setTextDrawObserver(TextDrawObserver observer) { sTextDrawObserver = observer; }

U32 drawTextN(GFont* font, const Point2F& point, const UTF8* text, U32 n, const ColorI* color,
              const TextStyle* style)
{
   // Called ahead of the font check, so a run with a null font is reported too. As drawText passes
   // through here, it needs no call of its own; the UTF-16 entry points are not reported.
   if (sTextDrawObserver && text)
      sTextDrawObserver(point, text, n, color ? *color : gDraw2D.color);
   if (!text)
      return drawTextUTF16N(font, point, nullptr, 0, color, style);
   const U32 length = U32(std::strlen(text));
   // The converted units live in this marker's memory, so it has to stay in scope until the draw
   // call below has returned.
   FrameAllocatorMarker marker;
   // UTF-8 never yields more UTF-16 units than it has bytes: a two-byte character gives one unit
   // and a four-byte one gives two. Two bytes per input byte, plus two for the terminator, are
   // therefore enough.
   UTF16* units = static_cast<UTF16*>(marker.alloc(2 * length + 2));
   if (!units)
      return 0;
   convertUTF8toUTF16(text, units, length);
   return drawTextUTF16N(font, point, units, n, color, style);
}

U32 drawText(GFont* font, const Point2F& point, const UTF8* text, const ColorI* color,
             const TextStyle* style)
{
   // The byte count can exceed the number of converted units; drawGlyphRun then stops at the
   // terminating zero.
   return drawTextN(font, point, text, text ? U32(std::strlen(text)) : 0, color, style);
}
