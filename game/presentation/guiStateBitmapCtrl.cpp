// GuiStateBitmapCtrl: the state textures, their drawing and the inspector's
// clamps.
#include "game/presentation/guiStateBitmapCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstdio>

// Loads a small set of numbered textures from one base name and draws the one the current state
// selects. Script writes to the bitmap field, waking and inspector edits all go through setBitmap,
// which releases every slot before it loads again. Sleeping drops the textures but keeps the name,
// from which the next wake restores them.
IMPLEMENT_CONOBJECT(GuiStateBitmapCtrl);

GuiStateBitmapCtrl::GuiStateBitmapCtrl() { mBitmapName = StringTable->insert(""); }

GuiStateBitmapCtrl::~GuiStateBitmapCtrl() { releaseTextures(); }

void GuiStateBitmapCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addProtectedField("bitmap", TypeFilename, Offset(mBitmapName, GuiStateBitmapCtrl),
                     &setBitmapField, &defaultProtectedGetFn);
   addField("numStates", TypeS32, Offset(mNumStates, GuiStateBitmapCtrl));
   addField("state", TypeS32, Offset(mState, GuiStateBitmapCtrl));
   endGroup("Misc");
}

bool GuiStateBitmapCtrl::setBitmapField(void* object, const char* data)
{
   static_cast<GuiStateBitmapCtrl*>(object)->setBitmap(data);
   // setBitmap has already stored the interned name, so false keeps the console from writing the
   // raw string over the field.
   return false;
}

void GuiStateBitmapCtrl::releaseTextures()
{
   for (TextureRef& texture : mTextures)
      texture.release();
}

void GuiStateBitmapCtrl::setBitmap(const char* name)
{
   mBitmapName = StringTable->insert(name);
   releaseTextures();
   // With an empty name or no states, every slot stays released. A numStates changed by script
   // loads nothing by itself; it counts at the next call of this method.
   if (mBitmapName[0] && mNumStates > 0)
   {
      const S32 count = std::min(mNumStates, MaxStates);
      for (S32 i = 0; i < count; ++i)
      {
         char textureName[1024];
         // snprintf returns the length the full name needs, so a name that would be cut short is
         // skipped rather than loaded as a different file. With a one-digit index, a base name of
         // up to 1022 characters fits.
         if (std::snprintf(textureName, sizeof(textureName), "%s%d", mBitmapName, i) <
             S32(sizeof(textureName)))
            mTextures[i].load(textureName, BitmapTexture, 1);
      }
   }
   setUpdate();
}

const TextureObject* GuiStateBitmapCtrl::stateTexture(S32 state) const
{
   return state >= 0 && state < MaxStates ? mTextures[state].getObject() : nullptr;
}

bool GuiStateBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   setBitmap(mBitmapName);
   return true;
}

void GuiStateBitmapCtrl::onSleep()
{
   releaseTextures();
   Parent::onSleep();
}

// With three states, a state of 4 becomes 1, while -1 stays -1 and selects no texture.
void GuiStateBitmapCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   if (mNumStates > MaxStates)
   {
      Con::errorf("Can't have that many texture states!");
      mNumStates = MaxStates;
   }
   setBitmap(mBitmapName);
   // The remainder keeps the sign of the state, as C's does.
   if (mNumStates > 0)
      mState %= mNumStates;
}

void GuiStateBitmapCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const TextureObject* texture = stateTexture(mState);
   if (texture)
   {
      resetDrawColor();
      drawBitmapStretch(texture, RectF(offset, mBounds.extent));
   }
   // A missing texture forces the outline even when the profile has no border, so the control can
   // still be seen. It is drawn after the picture, and the children go over both.
   if (mProfile && (mProfile->mBorder != 0 || !texture))
      drawRect(RectF(offset, mBounds.extent), mProfile->mBorderColor);
   renderChildControls(offset, updateRect);
}

ConsoleMethod(GuiStateBitmapCtrl, setBitmap, void, 3, 3, "") { object->setBitmap(argv[2]); }
