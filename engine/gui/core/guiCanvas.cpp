// GuiCanvas: the one canvas, its content and dialog layers, the accelerator
// table, the first responder, the navigation focus and the cursor state.
#include "gui/core/guiCanvas.h"

#include "console/console.h"
#include "console/sim.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformTime.h"
#include "platformSDL/platformInput.h"
#include "platformSDL/platformVideo.h"

IMPLEMENT_CONOBJECT(GuiCanvas);

namespace {

GuiCanvas* sCanvas = nullptr;
void (*sMovementLockHook)(bool locked) = nullptr;

/// A fraction 0..1 as a colour byte, the fraction cut to a whole number.
U8 toColorByte(F32 fraction)
{
   const F32 value = fraction * 255.0f;
   return value >= 255.0f ? 255 : value > 0.0f ? U8(value) : 0;
}

/// A window coordinate as the pointer's 16-bit one (a missing number gives 0).
S32 toPointerCoord(F32 value)
{
   if (!(value == value))
      return 0;
   return value >= 32767.0f ? 32767 : value <= -32768.0f ? -32768 : S32(value);
}

} // namespace

GuiCanvas* getCanvas() { return sCanvas; }

void setPlayerMovementLockHook(void (*hook)(bool locked)) { sMovementLockHook = hook; }

GuiCanvas* installCanvas()
{
   if (sCanvas)
      return nullptr;
   GuiCanvas* canvas = new GuiCanvas;
   if (!canvas->registerObject("Canvas"))
   {
      delete canvas;
      return nullptr;
   }
   sCanvas = canvas;
   Sim::getGuiGroup()->addObject(canvas);
   return canvas;
}

bool createCanvas(const char* windowTitle)
{
   if (sCanvas)
   {
      if (reportAssert(PlatformAssert::Fatal_ISV, "engine/gui/core/guiCanvas", 349,
                       "CreateCanvas: canvas has already been instantiated"))
         debugBreak();
      // There is one canvas: a second request makes none.
      return false;
   }
   initVideo(Point2I(800, 600), windowTitle);
   return Video::getDevice() && installCanvas();
}

GuiCanvas::GuiCanvas()
{
   // The root of the live tree is awake from the start.
   mAwake = true;
   mBounds = Video::GuiCanvasRect;
   mOldUpdateRects[0] = mOldUpdateRects[1] = mCurUpdateRect = mBounds;
   mHoverControlStart = getRealMilliseconds();
   mHoverPosition = mCursorPt;
}

GuiCanvas::~GuiCanvas()
{
   if (sCanvas == this)
      sCanvas = nullptr;
}

void GuiCanvas::onRemove()
{
   mAcceleratorMap.clear();
   Parent::onRemove();
}

// --- content and dialogs -------------------------------------------------------------------

void GuiCanvas::parkControl(GuiControl* control)
{
   // Joining "GuiGroup" takes it off the canvas, which puts it to sleep.
   Sim::getGuiGroup()->addObject(control);
}

void GuiCanvas::rebuildAcceleratorsFromLast(bool untilModal)
{
   mAcceleratorMap.clear();
   for (U32 i = size(); i-- > 0;)
   {
      if (i >= size())
         continue;
      GuiControl* child = static_cast<GuiControl*>(at(i));
      child->buildAcceleratorMap();
      GuiControlProfile* profile = child->getControlProfile();
      if (!untilModal || (profile && profile->mModal))
         break;
   }
}

void GuiCanvas::setContent(GuiControl* control)
{
   if (!control)
      return;
   SimObjectPtr<GuiControl> content(control);
   for (U32 i = 0; i < size();)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      if (child != control && child->getLayer() == 0)
         parkControl(child);
      else
         ++i;
   }
   if (!content)
      return;

   if (GuiControl* tabable = control->findFirstTabable())
      setFirstResponder(tabable);
   if (empty() || at(0) != control)
   {
      addObject(control);
      // A content that failed to wake is gone.
      if (!content)
         return;
      if (size() > 1)
         reOrder(control, at(0));
   }
   setDefaultFocusForGui(control, false);
   resetUpdateRegions();
   rebuildAcceleratorsFromLast(true);
   refreshMouseControl();
   fitTopLevelControls();
}

GuiControl* GuiCanvas::getContentControl()
{
   return empty() ? nullptr : static_cast<GuiControl*>(at(0));
}

void GuiCanvas::pushDialog(GuiControl* dialog, S32 layer)
{
   if (!dialog)
      return;
   // Waking the dialog and its push run script, which may delete it.
   dialog->setLayer(layer);
   if (!Sim::survives(dialog, [&] { addObject(dialog); }) || dialog->getGroup() != this)
      return;
   // Sorted by layer; a new dialog goes above those of its own layer.
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      if (child != dialog && child->getLayer() > layer)
      {
         reOrder(dialog, child);
         break;
      }
   }
   if (!Sim::survives(dialog, [&] { dialog->onDialogPush(); }))
      return;
   if (GuiControl* tabable = dialog->findFirstTabable())
      setFirstResponder(tabable);
   setDefaultFocusForGui(dialog, false);
   resetUpdateRegions();
   rebuildAcceleratorsFromLast(false);
   refreshMouseControl();
}

void GuiCanvas::popDialog(GuiControl* dialog)
{
   if (empty() || (dialog && dialog->getGroup() != this))
      return;
   if (!dialog)
      dialog = static_cast<GuiControl*>(last());

   if (Sim::survives(dialog, [&] { dialog->onDialogPop(); }) && dialog->getGroup() == this)
      parkControl(dialog);

   if (empty())
      setFirstResponder(nullptr);
   else
   {
      GuiControl* top = static_cast<GuiControl*>(last());
      if (GuiControl* responder = top->getFirstResponder())
         responder->setFirstResponder();
      setFocus(top->findFocusHolder(), false);
      if (!mNavigationFocus)
         setDefaultFocusForGui(top, false);
   }
   resetUpdateRegions();
   rebuildAcceleratorsFromLast(false);
   refreshMouseControl();
}

void GuiCanvas::popLayer(S32 layer)
{
   for (U32 i = size(); i-- > 0;)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      if (child->getLayer() == layer)
      {
         popDialog(child);
         return;
      }
   }
}

// --- accelerators ----------------------------------------------------------------------------

void GuiCanvas::addAcceleratorKey(GuiControl* control, U32 index, U32 keyCode, U32 modifiers)
{
   if (!control || !keyCode)
      return;
   mAcceleratorMap.push_back(AccKeyMap{control, index, keyCode, modifiers});
}

void GuiCanvas::removeAcceleratorKeys(GuiControl* control)
{
   for (U32 i = mAcceleratorMap.size(); i-- > 0;)
      if (mAcceleratorMap[i].ctrl == control)
         mAcceleratorMap.erase(i);
}

S32 GuiCanvas::findAccelerator(U32 keyCode, U32 matchModifiers) const
{
   for (U32 i = 0; i < mAcceleratorMap.size(); ++i)
      if (mAcceleratorMap[i].keyCode == keyCode && mAcceleratorMap[i].modifier == matchModifiers)
         return S32(i);
   return -1;
}

// --- first responder and navigation focus ------------------------------------------------------

void GuiCanvas::setFirstResponder(GuiControl* firstResponder)
{
   GuiControl* old = mFirstResponder;
   Parent::setFirstResponder(firstResponder);
   if (old && old != mFirstResponder)
      old->onLoseFirstResponder();
}

void GuiCanvas::setFocus(GuiControl* control, bool flag)
{
   // The old focus's script may delete the new one.
   SimObjectPtr<GuiControl> target(control);
   if (GuiControl* old = mNavigationFocus)
   {
      mNavigationFocus = nullptr;
      old->onLostFocus();
   }
   control = target;
   if (control && controlIsChild(control) && !empty())
   {
      GuiControl* top = static_cast<GuiControl*>(last());
      top->setFocusControl(control);
      if (GuiControl* holder = top->findFocusHolder())
      {
         mNavigationFocus = holder;
         holder->onGotFocus(flag);
      }
   }
   if (!mNavigationFocus)
      Con::printf("Canvas Focus is now Null");
}

void GuiCanvas::setDefaultFocusForGui(GuiControl* gui, bool includeHidden)
{
   if (!gui)
      return;
   GuiControl* focus = gui->findDefaultFocusControl(includeHidden);
   if (!focus)
      focus = gui->findFirstFocusable(includeHidden);
   setFocus(focus, true);
}

void GuiCanvas::enableLogicalInterface(bool enable)
{
   if (enable)
      mFlags |= LogicalInterfaceEnabled;
   else
      mFlags &= ~LogicalInterfaceEnabled;
}

// --- cursor state ----------------------------------------------------------------------------

void GuiCanvas::setCursor(GuiCursor* cursor) { mDefaultCursor = cursor; }

void GuiCanvas::setCursorON(bool on) { mCursorEnabled = on; }

void GuiCanvas::showCursorAndEnableMovement(bool show)
{
   if (sMovementLockHook)
      sMovementLockHook(!show);
   mShowCursor = show;
}

void GuiCanvas::setCursorPos(const Point2F& windowPoint)
{
   mCursorPt = windowPoint;
   warpMouse(toPointerCoord(windowPoint.x), toPointerCoord(windowPoint.y));
   mLastEvent.mousePoint = Video::screenToGlobalCoord(windowPoint);
}

void GuiCanvas::setCursorColor(F32 r, F32 g, F32 b, F32 a)
{
   if (GuiCursor* cursor = mDefaultCursor)
      cursor->mColor.set(toColorByte(r), toColorByte(g), toColorByte(b), toColorByte(a));
}

void GuiCanvas::setCursorAlpha(F32 a)
{
   if (GuiCursor* cursor = mDefaultCursor)
      cursor->mColor.alpha = toColorByte(a);
}

void GuiCanvas::setCursorBlend(S32 operation, S32 sourceFactor, S32 destinationFactor)
{
   if (GuiCursor* cursor = mDefaultCursor)
   {
      cursor->mBlend = operation;
      cursor->mSrcFactor = sourceFactor;
      cursor->mDstFactor = destinationFactor;
   }
}
