// GuiAnimatedBitmapCtrl: frame offsets, textures, the frame clock and the
// drawing.
#include "game/presentation/guiAnimatedBitmapCtrl.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/core/guiTypes.h"
#include "math/mRandom.h"
#include "platform/platformTime.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Plays a looping animation by deriving a frame number from the virtual clock each time the
// control is drawn. Waking fills the offset table, loads the textures and restarts the clock;
// sleeping releases the textures. Drawing takes the index from chooseFrame and uses it to pick
// either a rectangle of the sheet in slot 0 or one of the numbered textures. Script edits to the
// grid, the bitmap or the file mode arrive in onStaticModified, which refreshes the offsets and
// textures that those indices rely on.
IMPLEMENT_CONOBJECT(GuiAnimatedBitmapCtrl);

namespace {

// The labels are blend factor names, but the values are what the layouts
// stored: repeated values included, and none of them 0 or 1.
const EnumTable::Enums alphaEnums[] = {
   {6, "GL_SRC_COLOR"},          {3, "GL_ONE_MINUS_SRC_COLOR"},
   {2, "GL_SRC_ALPHA"},          {3, "GL_ONE_MINUS_SRC_ALPHA"},
   {8, "GL_DST_ALPHA"},          {5, "GL_ONE_MINUS_DST_ALPHA"},
   {8, "GL_DST_COLOR"},          {9, "GL_ONE_MINUS_DST_COLOR"},
};
// The 8 must equal the number of rows above.
const EnumTable alphaTable(8, alphaEnums);

bool startsWith(const char* text, const char* prefix)
{
   return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

GuiAnimatedBitmapCtrl::GuiAnimatedBitmapCtrl()
{
   // The name points at an empty string, not null, so loadTextures can test its first character
   // without a null check.
   mBitmapName = StringTable->insert("");
   for (Point2F& offset : mOffsets)
      offset.set(0, 0);
}

GuiAnimatedBitmapCtrl::~GuiAnimatedBitmapCtrl() { releaseTextures(); }

void GuiAnimatedBitmapCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Animation");
   addField("xFrames", TypeS32, Offset(mXFrames, GuiAnimatedBitmapCtrl));
   addField("yFrames", TypeS32, Offset(mYFrames, GuiAnimatedBitmapCtrl));
   addField("multipleFiles", TypeBool, Offset(mMultipleFiles, GuiAnimatedBitmapCtrl));
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiAnimatedBitmapCtrl));
   addField("flip", TypeEnum, Offset(mFlip, GuiAnimatedBitmapCtrl), 1, &GuiEnums::flipTable);
   addField("frameRate", TypeS32, Offset(mFrameRate, GuiAnimatedBitmapCtrl));
   addField("spin", TypeF32, Offset(mSpin, GuiAnimatedBitmapCtrl));
   addField("alpha", TypeEnum, Offset(mAlpha, GuiAnimatedBitmapCtrl), 1, &alphaTable);
   addField("randomize", TypeBool, Offset(mRandomize, GuiAnimatedBitmapCtrl));
   endGroup("Animation");
}

// Fields are recognised by the start of their names. The offsets are recomputed before any reload,
// and both take their number of frames from frameCount.
void GuiAnimatedBitmapCtrl::onStaticModified(const char* slotName)
{
   if (startsWith(slotName, "xFra") || startsWith(slotName, "yFra"))
   {
      if (mXFrames == 0)
         mXFrames = 1;
      if (mYFrames == 0)
         mYFrames = 1;
      computeOffsets();
      // The grid decides how many numbered files there are, while a sheet is one texture whatever
      // its grid, so only the former needs a reload.
      if (mMultipleFiles)
         loadTextures();
   }
   else if (startsWith(slotName, "bitmap"))
      loadTextures();
   else if (startsWith(slotName, "multi"))
   {
      computeOffsets();
      loadTextures();
   }
}

U32 GuiAnimatedBitmapCtrl::frameCount() const
{
   // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits, and chooseFrame
   // divides by this count.
   const S64 count = S64(std::max(mXFrames, 1)) * S64(std::max(mYFrames, 1));
   return U32(std::min<S64>(count, MaxFrames));
}

void GuiAnimatedBitmapCtrl::computeOffsets()
{
   const S32 columns = std::max(mXFrames, 1), rows = std::max(mYFrames, 1);
   for (U32 frame = 0; frame < frameCount(); ++frame)
   {
      // Frames run along a row first: in a 4 x 2 grid, frame 5 is row 1, column 1, giving the
      // offset (0.25, 0.5).
      const S32 row = S32(frame) / columns, column = S32(frame) % columns;
      mOffsets[frame].set(F32(column) / F32(columns), F32(row) / F32(rows));
   }
}

void GuiAnimatedBitmapCtrl::releaseTextures()
{
   for (TextureRef& texture : mTextures)
      texture.release();
}

void GuiAnimatedBitmapCtrl::loadTextures()
{
   // Interning again makes sure that the pointer kept here belongs to the string table; for a name
   // already interned it changes nothing.
   mBitmapName = StringTable->insert(mBitmapName);
   if (!mBitmapName[0])
      releaseTextures();
   else if (!mMultipleFiles)
      mTextures[0].load(mBitmapName, BitmapTexture, 1);
   else
      for (U32 frame = 0; frame < frameCount(); ++frame)
      {
         // For the bitmap name "run", slot 3 loads "run3". snprintf returns the length the full
         // name needs, so a result of 256 or more means it did not fit.
         char name[256];
         // A name cut short would load another file.
         if (std::snprintf(name, sizeof(name), "%s%u", mBitmapName, frame) < S32(sizeof(name)))
            mTextures[frame].load(name, BitmapTexture, 1);
         else
            mTextures[frame].release();
      }
   setUpdate();
}

bool GuiAnimatedBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   computeOffsets();
   loadTextures();
   // Frames are counted from here, so each wake starts the animation at frame 0.
   mStartTime = getVirtualMilliseconds();
   return true;
}

void GuiAnimatedBitmapCtrl::onSleep()
{
   releaseTextures();
   Parent::onSleep();
}

U32 GuiAnimatedBitmapCtrl::chooseFrame()
{
   const U32 count = frameCount();
   if (mFrameRate <= 0)
      return 0;
   const U32 now = getVirtualMilliseconds();
   // Unsigned subtraction stays right when the millisecond clock wraps round.
   const U32 elapsed = now - mStartTime;
   if (mRandomize)
   {
      // At 24 frames a second the integer division gives 41 ms between picks. The start time moves
      // with each pick, so here it marks the last pick and not the wake.
      if (elapsed >= U32(1000 / mFrameRate))
      {
         mStartTime = now;
         // The cast to unsigned keeps the remainder from being negative. The same frame may be
         // drawn twice running.
         mRandomFrame = U32(globalRandom.randI()) % count;
      }
      return mRandomFrame;
   }
   // Single precision, as the layouts were timed with; numbered files run
   // ten times as fast.
   const F32 msPerFrame = (1.0f / F32(mFrameRate)) * (mMultipleFiles ? 100.0f : 1000.0f);
   // At rate 24 a sheet frame lasts about 41.7 ms, so 500 ms is frame 12, taken modulo the count;
   // with numbered files it lasts about 4.2 ms.
   const F32 frame = std::max(0.0f, F32(elapsed) * (1.0f / msPerFrame));
   return std::isfinite(frame) ? U32(U64(frame) % count) : 0;
}

RectF GuiAnimatedBitmapCtrl::sheetSource(U32 frame) const
{
   const S32 width = S32(mTextures[0].getWidth()), height = S32(mTextures[0].getHeight());
   // The rectangle starts one texel inside its cell and is one texel smaller: in a 256 texel wide
   // sheet of 4 columns, frame 1 starts at x = 65 and is 63 wide.
   const Point2F& uv = mOffsets[std::min(frame, MaxFrames - 1)];
   return RectF(F32(std::max(0, S32(uv.x * F32(width) + 1))),
                F32(std::max(0, S32(uv.y * F32(height) + 1))),
                F32(width / std::max(mXFrames, 1) - 1), F32(height / std::max(mYFrames, 1) - 1));
}

const TextureObject* GuiAnimatedBitmapCtrl::frameTexture(U32 frame) const
{
   return frame < MaxFrames ? mTextures[frame].getObject() : nullptr;
}

void GuiAnimatedBitmapCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const RectF destination(offset, mBounds.extent);
   // Slot 0 decides whether anything is drawn, in numbered mode too. A later numbered file without
   // a texture leaves its own frame blank.
   if (mTextures[0])
   {
      resetDrawColor();
      const U32 frame = chooseFrame();
      if (!mMultipleFiles)
         drawBitmapStretchSubRegion(mTextures[0].getObject(), destination, sheetSource(frame),
                                    U32(mFlip), mSpin, MaskNone, mAlpha);
      else if (const TextureObject* texture = frameTexture(frame))
         drawBitmapStretch(texture, destination, U32(mFlip), mSpin, false, mAlpha);
   }
   // Without a texture the outline is drawn even when the profile has no border, which keeps an
   // empty control visible.
   if (mProfile && (mProfile->mBorder != 0 || !mTextures[0]))
      drawRect(destination, mProfile->mBorderColor);
   renderChildControls(offset, updateRect);
}
