// The background images of the pan and grid controls.
#include "gui/containers/guiContainers_local.h"

#include "core/stringTable.h"
#include "render/draw2D.h"

namespace {

// Loads and draws the background images that container controls share. A name is interned and its
// texture loaded or released up front; drawing then takes that texture, possibly null, and picks a
// plain fill or one of three layouts by mode. The table links the mode numbers to the names used
// for them in fields.
const EnumTable::Enums sBackgroundTileModes[] = {
   {BackgroundStretch, "Stretch"},
   {BackgroundBorder, "Border"},
   {BackgroundTile, "Tile"},
};

/// The whole texture into a rectangle turned by degrees about its centre.
void drawTurned(const TextureObject* texture, const RectF& rect, F32 degrees, const ColorI& color)
{
   drawBitmapStretch(texture, rect, FlipNone, degrees, false, -1, &color);
}

} // namespace

// The 3 is the number of rows in the table above and has to change along with them.
const EnumTable gBackgroundTileModeTable(3, sBackgroundTileModes);

void setContainerTexture(TextureRef& texture, StringTableEntry& field, const char* name)
{
   // A null name is handled like an empty one. The load below uses the interned field, not the
   // caller's text.
   field = StringTable->insert(name ? name : "");
   if (field[0])
      texture.load(field, BitmapTexture, TextureObject::ClampFlag);
   else
      texture.release();
}

void drawContainerBackground(const TextureObject* texture, const ColorI& color, S32 mode,
                             const RectF& bounds, const Point2F& border, const Point2F& tileSize)
{
   if (color.alpha == 0)
      return;
   // Without a texture the mode is ignored; with one, an unknown mode draws nothing.
   if (!texture)
   {
      drawRectFill(bounds, color);
      return;
   }

   const F32 x = bounds.point.x;
   const F32 y = bounds.point.y;
   const F32 w = bounds.extent.x;
   const F32 h = bounds.extent.y;
   switch (mode)
   {
   case BackgroundStretch:
      drawTurned(texture, bounds, 0.0f, color);
      break;

   case BackgroundBorder:
      if (border.y > 0.0f)
      {
         drawTurned(texture, RectF(x, y, w, border.y), 0.0f, color);
         drawTurned(texture, RectF(x, y + h - border.y, w, border.y), 180.0f, color);
      }
      if (border.x > 0.0f)
      {
         // A band w long and border x thick, centred on each side band,
         // turned upright.
         const F32 centreY = y + h / 2.0f;
         // For bounds 100 by 100 at the origin and a border of 10, the left band starts as (-45,
         // 45, 100, 10). Its centre is (5, 50), the middle of the left edge strip, so a quarter
         // turn makes it cover x 0 to 10 and y 0 to 100.
         const RectF band(-w / 2.0f, centreY - border.x / 2.0f, w, border.x);
         drawTurned(texture, RectF(band.point.x + x + border.x / 2.0f, band.point.y, w, border.x),
                    90.0f, color);
         drawTurned(texture,
                    RectF(band.point.x + x + w - border.x / 2.0f, band.point.y, w, border.x),
                    270.0f, color);
      }
      // The middle gets the flat colour, not the texture.
      drawRectFill(RectF(x + border.x, y + border.y, w - 2.0f * border.x, h - 2.0f * border.y),
                   color);
      break;

   case BackgroundTile:
   {
      // A tile of no size (or not a number) covers nothing.
      if (!(tileSize.x > 0.0f) || !(tileSize.y > 0.0f))
         break;
      // The extra 1 makes sure a partly covered edge gets a tile: width 100 with tiles of 40 gives
      // 3.5, so tiles start at 0, 40, 80 and 120. Nothing here cuts them to the bounds.
      const F32 columns = w / tileSize.x + 1.0f;
      const F32 rows = h / tileSize.y + 1.0f;
      for (S32 i = 0; F32(i) < rows; ++i)
         for (S32 j = 0; F32(j) < columns; ++j)
            drawTurned(texture,
                       RectF(x + F32(j) * tileSize.x, y + F32(i) * tileSize.y, tileSize.x,
                             tileSize.y),
                       0.0f, color);
      break;
   }

   default:
      break;
   }
}
