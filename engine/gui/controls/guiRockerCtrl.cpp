// GuiRockerCtrl: fields, the arrows under the mouse and the pad, focus,
// proportional resizing and drawing.
#include "gui/controls/guiRockerCtrl.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

#include <initializer_list>

IMPLEMENT_CONOBJECT(GuiRockerCtrl);

namespace {

/// Strictly inside: a point on an edge belongs to neither arrow.
bool strictlyInside(const Point2F& corner, const Point2F& extent, const Point2F& p)
{
   // An arrow with a zero extent can never be hit, as no point lies strictly between equal edges.
   return p.x > corner.x && p.x < corner.x + extent.x && p.y > corner.y && p.y < corner.y + extent.y;
}

bool isSet(StringTableEntry text) { return text && text[0]; }

// An old size of zero cannot be divided by, so the layout is then left as it is.
F32 scaleFactor(F32 newSize, F32 oldSize) { return oldSize > 0 ? newSize / oldSize : 1.0f; }

const ColorI OpaqueWhite(255, 255, 255, 255);

} // namespace

GuiRockerCtrl::GuiRockerCtrl()
{
   // The string members start as table entries, not null, so their first character can be read
   // before any field is set.
   mBitmapName = mArrowName = mArrowHighlightName = mArrowDepressedName = StringTable->insert("");
   mText = StringTable->insert("RockerSwitch", true);
   mTextID = mLeftCommand = mRightCommand = StringTable->insert("");
}

void GuiRockerCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   // Image fields go through setters because a new name must also load its texture; a plain field
   // would change only the name.
   addProtectedField("bitmap", TypeFilename, Offset(mBitmapName, GuiRockerCtrl), &setBitmapField,
                     &defaultProtectedGetFn);
   addField("text", TypeString, Offset(mText, GuiRockerCtrl));
   addField("textID", TypeString, Offset(mTextID, GuiRockerCtrl));
   addField("flip", TypeEnum, Offset(mFlip, GuiRockerCtrl), 1, &GuiEnums::flipTable);
   addField("effect", TypeEnum, Offset(mEffect, GuiRockerCtrl), 1, &GuiEnums::effectTable);
   addField("blend", TypeEnum, Offset(mBlend, GuiRockerCtrl), 1, &GuiEnums::blendTable);
   addField("srcFactor", TypeEnum, Offset(mSrcFactor, GuiRockerCtrl), 1,
            &GuiEnums::blendFactorTable);
   addField("dstFactor", TypeEnum, Offset(mDstFactor, GuiRockerCtrl), 1,
            &GuiEnums::blendFactorTable);
   endGroup("Misc");
   addGroup("SwitchLayout");
   addProtectedField("arrowbitmap", TypeFilename, Offset(mArrowName, GuiRockerCtrl),
                     &setArrowField, &defaultProtectedGetFn);
   addProtectedField("arrowHighlight", TypeFilename, Offset(mArrowHighlightName, GuiRockerCtrl),
                     &setArrowHighlightField, &defaultProtectedGetFn);
   addProtectedField("arrowDepressed", TypeFilename, Offset(mArrowDepressedName, GuiRockerCtrl),
                     &setArrowDepressedField, &defaultProtectedGetFn);
   addField("arrowLeftPad", TypePoint2F, Offset(mLeftPad, GuiRockerCtrl));
   addField("arrowLeftCommand", TypeString, Offset(mLeftCommand, GuiRockerCtrl));
   addField("arrowRightPad", TypePoint2F, Offset(mRightPad, GuiRockerCtrl));
   addField("arrowRightCommand", TypeString, Offset(mRightCommand, GuiRockerCtrl));
   addField("arrowextent", TypePoint2F, Offset(mArrowExtent, GuiRockerCtrl));
   addField("textoffset", TypePoint2F, Offset(mTextOffset, GuiRockerCtrl));
   addField("hideArrowsWhenUnFocussed", TypeBool, Offset(mHideArrowsWhenUnfocused, GuiRockerCtrl));
   endGroup("SwitchLayout");
}

// --- images and label ------------------------------------------------------------------------------

void GuiRockerCtrl::setImage(TextureRef& texture, StringTableEntry& name, const char* value)
{
   // A null value counts as an empty name, which releases the texture instead of loading one.
   name = StringTable->insert(value ? value : "");
   if (name[0])
      texture.load(name);
   else
      texture.release();
   setUpdate();
}

bool GuiRockerCtrl::setBitmapField(void* object, const char* data)
{
   // The untyped pointer is taken as a SimObject first and then cast down, so that any offset
   // between base and derived class is applied. The other three setters do the same.
   auto* self = static_cast<GuiRockerCtrl*>(static_cast<SimObject*>(object));
   self->setImage(self->mBodyTexture, self->mBitmapName, data);
   // Returning false tells the console that the value is already stored, so it does not write the
   // raw text over the name.
   return false;
}

bool GuiRockerCtrl::setArrowField(void* object, const char* data)
{
   auto* self = static_cast<GuiRockerCtrl*>(static_cast<SimObject*>(object));
   self->setImage(self->mArrowTexture, self->mArrowName, data);
   return false;
}

bool GuiRockerCtrl::setArrowHighlightField(void* object, const char* data)
{
   auto* self = static_cast<GuiRockerCtrl*>(static_cast<SimObject*>(object));
   self->setImage(self->mArrowHighlightTexture, self->mArrowHighlightName, data);
   return false;
}

bool GuiRockerCtrl::setArrowDepressedField(void* object, const char* data)
{
   auto* self = static_cast<GuiRockerCtrl*>(static_cast<SimObject*>(object));
   self->setImage(self->mArrowDepressedTexture, self->mArrowDepressedName, data);
   return false;
}

// The second argument makes the table respect case, so labels that differ only in capitals stay
// separate.
void GuiRockerCtrl::setText(const char* text) { mText = StringTable->insert(text, true); }

void GuiRockerCtrl::setTextID(const char* variableName)
{
   // The argument names a script variable that holds the index of the language string. If it is
   // unset, or holds -1, both the label and the stored name stay.
   const S32 index = Con::getIntVariable(variableName, -1);
   if (index == -1)
      return;
   // The name is kept rather than the index, so that onWake can read the variable afresh.
   mTextID = StringTable->insert(variableName);
   setTextID(index);
}

void GuiRockerCtrl::setTextID(S32 index)
{
   // An index with no language string leaves the current label in place.
   if (const char* text = getLangString(U32(index)))
      setText(text);
}

bool GuiRockerCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The label is looked up again on each wake because the variable or the language string may
   // have changed since.
   if (mTextID && mTextID[0])
      setTextID(mTextID);
   return true;
}

void GuiRockerCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Only a control with no size in either direction takes the body image's size; one with a width
   // or a height keeps what it has.
   if (mBounds.extent.x == 0 && mBounds.extent.y == 0 && mBodyTexture)
      mBounds.extent.set(F32(mBodyTexture.getWidth()), F32(mBodyTexture.getHeight()));
}

void GuiRockerCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   // This must be a copy taken before the parent call, which changes mBounds.
   const Point2F old = mBounds.extent;
   Parent::resize(newPosition, newExtent);
   // The factors use the extent the parent settled on, which need not be newExtent. Going from
   // 200x50 to 300x50 gives 1.5 and 1, so a left pad of (10, 5) becomes (15, 5).
   const F32 sx = scaleFactor(mBounds.extent.x, old.x), sy = scaleFactor(mBounds.extent.y, old.y);
   for (Point2F* p : {&mLeftPad, &mRightPad, &mArrowExtent, &mTextOffset})
      p->set(p->x * sx, p->y * sy);
}

// No tooltip is drawn for this control, as the parent's version is not called.
bool GuiRockerCtrl::renderTooltip(Point2F, const char*) { return false; }

// --- the arrows ------------------------------------------------------------------------------------

S32 GuiRockerCtrl::hitArrow(const Point2F& point) const
{
   // The point is in local coordinates, and each pad is the top left corner of its arrow. Left is
   // tested first, so it wins where the two overlap.
   if (strictlyInside(mLeftPad, mArrowExtent, point))
      return HitLeft;
   if (strictlyInside(mRightPad, mArrowExtent, point))
      return HitRight;
   return HitNone;
}

void GuiRockerCtrl::onMouseEnter(const GuiEvent& event)
{
   // Taking focus on entry gives the mouse the same highlighted label and visible arrows as the
   // pad.
   if (GuiCanvas* root = getRoot())
      root->setFocus(this, false);
   Parent::onMouseEnter(event);
}

// Leaving changes nothing: the parent is not called, and focus and arrow states stay as they are.
void GuiRockerCtrl::onMouseLeave(const GuiEvent&) {}

void GuiRockerCtrl::onMouseMove(const GuiEvent& event)
{
   // The hover bit set here matters beyond drawing, because pressArrowAt accepts a press only on
   // an arrow that has it.
   switch (hitArrow(globalToLocalCoord(event.mousePoint)))
   {
   case HitLeft:
      mLeftState |= ArrowHover;
      break;
   case HitRight:
      mRightState |= ArrowHover;
      break;
   default:
      // The complement is computed as an int, hence the cast back to the width of the state.
      mLeftState &= U8(~ArrowHover);
      mRightState &= U8(~ArrowHover);
   }
}

void GuiRockerCtrl::pressArrowAt(const Point2F& local)
{
   const S32 hit = hitArrow(local);
   if (hit == HitLeft && (mLeftState & ArrowHover))
      mLeftState |= ArrowPressed;
   else if (hit == HitRight && (mRightState & ArrowHover))
      mRightState |= ArrowPressed;
}

void GuiRockerCtrl::onMouseDown(const GuiEvent& event)
{
   pressArrowAt(globalToLocalCoord(event.mousePoint));
}

void GuiRockerCtrl::onMouseDragged(const GuiEvent& event)
{
   const Point2F local = globalToLocalCoord(event.mousePoint);
   // Dragging off an arrow drops the press but not the hover bit, so dragging back onto it presses
   // it again.
   pressArrowAt(local);
   if (hitArrow(local) == HitNone)
   {
      mLeftState &= U8(~ArrowPressed);
      mRightState &= U8(~ArrowPressed);
   }
}

void GuiRockerCtrl::onMouseUp(const GuiEvent& event)
{
   // The command may delete the control.
   const S32 hit = hitArrow(globalToLocalCoord(event.mousePoint));
   // The command runs only if the button is released over an arrow that is pressed; releasing
   // elsewhere runs nothing.
   if (hit == HitLeft)
   {
      // The pressed bit has to stay set during onAction, which uses it to choose the command. It
      // is cleared afterwards, and only if the control still exists.
      if ((mLeftState & ArrowPressed) && Sim::survives(this, [&] { onAction(); }))
         mLeftState &= U8(~ArrowPressed);
   }
   else if (hit == HitRight && (mRightState & ArrowPressed))
   {
      if (Sim::survives(this, [&] { onAction(); }))
         mRightState &= U8(~ArrowPressed);
   }
}

void GuiRockerCtrl::onAction()
{
   if (!mActive)
      return;
   StringTableEntry command;
   // With both arrows pressed the left one wins, so callers that mean the right one must clear the
   // left first.
   if (mLeftState & ArrowPressed)
      command = mLeftCommand;
   else if (mRightState & ArrowPressed)
      command = mRightCommand;
   else
      return;
   // Script gets the onAction callback only when the pressed arrow has no command of its own.
   if (!command || !command[0])
   {
      raiseCallback("onAction");
      return;
   }
   runCommand(command);
}

// --- the pad and focus --------------------------------------------------------------------------------

bool GuiRockerCtrl::onNavigationEvent(const GuiEvent& event)
{
   // Turns false when a command deletes the control; no member may be touched after that.
   bool alive = true;
   const bool pressed = (event.modifier & InputModPadPressed) != 0;
   const bool released = (event.modifier & InputModPadReleased) != 0;
   constexpr U8 HoverPressed = ArrowHover | ArrowPressed;
   // Both parameters refer to members of this control, so self may be written after onAction only
   // if the control survived. An event flagged as neither pressed nor released changes no state.
   auto padArrow = [&](U8& self, U8& other) {
      if (pressed)
      {
         other &= U8(~HoverPressed);
         self |= HoverPressed;
      }
      else if (released)
      {
         // The other arrow is cleared before onAction, which would otherwise choose left on a
         // right release if both were pressed.
         other &= U8(~HoverPressed);
         alive = Sim::survives(this, [&] { onAction(); });
         if (alive)
            self &= U8(~HoverPressed);
      }
   };
   switch (event.navigationCode)
   {
   case LOGICAL_RIGHT:
      padArrow(mRightState, mLeftState);
      break;
   case LOGICAL_LEFT:
      padArrow(mLeftState, mRightState);
      break;
   // The modifier must equal the release flag exactly here, while the arrows only test for its bit
   // among others.
   case LOGICAL_CLICK:
      // The select button runs Command whether or not the rocker is active.
      if (event.modifier == InputModPadReleased)
         alive = runCommand(mConsoleCommand);
      break;
   default:
      break;
   }
   // The event is reported as handled, because calling the parent would use a deleted object.
   if (!alive)
      return true;
   return Parent::onNavigationEvent(event);
}

void GuiRockerCtrl::onGotFocus(bool quiet)
{
   // Quiet suppresses only the sound; the focus flag and the callback follow either way.
   if (!quiet && mActive && mProfile && isSet(mProfile->mSoundButtonOver))
      SoundSystem::playEvent(mProfile->mSoundButtonOver);
   // The state is updated before the callback, so script sees the control focused, and no member
   // is used after script has run.
   mFocused = true;
   resetArrowStates();
   raiseCallback("onGotFocus");
}

void GuiRockerCtrl::onLostFocus()
{
   mFocused = false;
   resetArrowStates();
   raiseCallback("onLostFocus");
}

// --- drawing ---------------------------------------------------------------------------------------------

void GuiRockerCtrl::drawArrow(Point2F offset, const Point2F& pad, U8 state, U32 flip)
{
   const TextureRef* image = &mArrowTexture;
   // Pressed takes precedence over hover. A pressed arrow without a depressed image falls back to
   // the normal one, even if a highlight image exists.
   if ((state & ArrowPressed) && mArrowDepressedTexture)
      image = &mArrowDepressedTexture;
   else if (!(state & ArrowPressed) && (state & ArrowHover) && mArrowHighlightTexture)
      image = &mArrowHighlightTexture;
   // Every state's image is drawn from the normal arrow's size.
   const RectF source(0, 0, F32(mArrowTexture.getWidth()), F32(mArrowTexture.getHeight()));
   ColorI color = OpaqueWhite;
   // Hidden arrows are still submitted for drawing, with an alpha of 0. Hiding does not affect
   // hitArrow, so they can still be hit.
   if (mHideArrowsWhenUnfocused && !mFocused)
      color.alpha = 0;
   drawBitmapBlendChoose(image->getObject(), RectF(offset + pad, mArrowExtent), source, flip, 0.0f,
                         U32(mEffect), U32(mBlend), U32(mSrcFactor), U32(mDstFactor), &color);
}

void GuiRockerCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // Without a body image only a white outline and the children are drawn; arrows and label are
   // left out.
   if (!mBodyTexture)
   {
      drawRectOutlinePoints(offset, offset + mBounds.extent, OpaqueWhite);
      renderChildControls(offset, updateRect);
      return;
   }
   const RectF source(0, 0, F32(mBodyTexture.getWidth()), F32(mBodyTexture.getHeight()));
   drawBitmapBlendChoose(mBodyTexture.getObject(), RectF(offset, mBounds.extent), source,
                         U32(mFlip), 0.0f, U32(mEffect), U32(mBlend), U32(mSrcFactor),
                         U32(mDstFactor), &OpaqueWhite);
   // One image serves both arrows, mirrored for the right one. Without it, an outline a quarter of
   // the control's width and height marks the top left corner: 50x20 for a control of 200x80.
   if (mArrowTexture)
   {
      drawArrow(offset, mLeftPad, mLeftState, FlipNone);
      drawArrow(offset, mRightPad, mRightState, FlipX);
   }
   else
      drawRectOutlinePoints(offset, offset + mBounds.extent / 4.0f, OpaqueWhite);

   if (mProfile && mProfile->mFont)
   {
      const ColorI color = mFocused ? mProfile->mFontColorHL : mProfile->mFontColor;
      const F32 w = F32(S32(mProfile->getStringWidth(mText)));
      const F32 h = mProfile->mFont->getHeight();
      // The label is centred and then shifted: a control 200 wide with a label of 60 and an offset
      // of 5 starts it at 100 - 30 + 5 = 75.
      const Point2F at(offset.x + mBounds.extent.x / 2 - w / 2 + mTextOffset.x,
                       offset.y + mBounds.extent.y / 2 - h / 2 + mTextOffset.y);
      // The box is exactly the label's own size, so its place is decided by the point above.
      renderJustifiedText(at, Point2F(w, h), mText, &color);
   }
   // Children come last so that they lie over the body, arrows and label.
   renderChildControls(offset, updateRect);
}
