// Scene "2d": the 2-D drawing layer on generated content, in window pixels
// with y downward (orthographic 0..800 x 0..600, no clip rectangle), on black.
//
//   (20, 20, 100, 60)     drawRectFill in red
//   (140, 20, 100, 100)   a 2 x 2 texture (rows red, green / blue, white,
//                         nearest filtering) stretched with flip 3: white,
//                         blue / green, red
//   (260, 20, 100, 100)   the same texture not flipped but turned 90 degrees
//                         counter-clockwise: green, white / red, blue
//   (20, 140, 200, 100)   the nine-piece frame of the skin "ui/ninePiece"
//   (20, 300)             "Hello" in white in the fallback font with a blue
//                         drop shadow at (2, 2)
//
// The skin and the font come from a profile, as a control's do, so they are
// read from the game's folders: the sample's, which the build makes with
// mkskin and mkfont ("$fontPath" is "fonts").  Without them the scene draws
// nothing and reports what is missing.

#include "console/console.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/core/guiDefaultControlRender.h"
#include "gui/core/guiTypes.h"
#include "platform/platformFile.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "renderScenes.h"

namespace {

const char* const kFrameSkin = "ui/ninePiece";

/// The 2 x 2 texture of the quads, rows red, green / blue, white.
TextureRef makeQuadrantTexture()
{
   GBitmap* bitmap = new GBitmap(2, 2, false, GBitmap::RGBA);
   bitmap->setPixelColor(0, 0, ColorI(255, 0, 0, 255));
   bitmap->setPixelColor(1, 0, ColorI(0, 255, 0, 255));
   bitmap->setPixelColor(0, 1, ColorI(0, 0, 255, 255));
   bitmap->setPixelColor(1, 1, ColorI(255, 255, 255, 255));
   TextureRef texture;
   texture.set("twoDSceneQuadrants", bitmap, BitmapTexture, TextureObject::ClampFlag);
   texture.setNearestFilter(true);
   return texture;
}

/// Whether the generated content the scene needs is in the game's folders.
bool findContent()
{
   char fallback[1024];
   GFont::getDescriptorPath(fallback, sizeof(fallback), "fonts", GFont::FallbackFace, 0,
                            GFont::FallbackSize);
   const char* needed[] = {fallback, "ui/ninePiece.png"};
   for (const char* path : needed)
      if (!isFile(path))
      {
         Con::errorf("scene 2d: %s is not in the game folder %s (run in the build's sample "
                     "folder)",
                     path, getMainDirectory());
         return false;
      }
   return true;
}

} // namespace

bool drawTwoDScene()
{
   if (!findContent())
      return false;
   Con::setVariable("$fontPath", "fonts");

   GuiControlProfile* profile = new GuiControlProfile;
   profile->mFontType = StringTable->insert(GFont::FallbackFace);
   profile->mFontSize = S32(GFont::FallbackSize);
   profile->mBitmapName = StringTable->insert(kFrameSkin);
   profile->mBorder = -2;
   if (!profile->registerObject("TwoDSceneProfile"))
   {
      delete profile;
      return false;
   }
   GFont* font = profile->incRefCount();
   const bool loaded = font && profile->mBitmapArrayRects.size() >= 9;

   beginWindowPixelFrame();
   setScissorEnable(0);
   resetDrawColor();
   setDrawDepth(0.0f);

   if (loaded)
   {
      drawRectFill(RectF(20, 20, 100, 60), ColorI(255, 0, 0, 255));

      TextureRef quadrants = makeQuadrantTexture();
      drawBitmapStretch(quadrants.getObject(), RectF(140, 20, 100, 100), FlipXY);
      drawBitmapStretch(quadrants.getObject(), RectF(260, 20, 100, 100), FlipNone, 90.0f);

      drawNinePieceBorder(RectF(20, 140, 200, 100), 1, profile);

      TextStyle style;
      style.shadowOffset.set(2, 2);
      style.shadowColor = ColorI(0, 0, 255, 255);
      style.outlineWidth = 0.0f;
      const ColorI white(255, 255, 255, 255);
      drawText(font, Point2F(20, 300), "Hello", &white, &style);
      finishGL();
   }
   else
      Con::errorf("scene 2d: the profile did not load its font and skin");

   profile->decRefCount();
   profile->deleteObject();
   return loaded;
}
