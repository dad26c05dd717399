#pragma once
// GuiCanvas: the root of the live control tree and the only control that
// talks to the platform.
//
// There is one, made by the script function createCanvas and named
// "Canvas".  Its children are the top-level controls: child 0 is the content
// (the current screen), the others are dialogs kept sorted by layer, a new
// dialog above those of its own layer.  Controls taken off the canvas are
// not deleted but parked, asleep, in "GuiGroup".
//
// Input: the frame loop offers the canvas every input event the global
// action map leaves (processInputEvent) and every mouse move
// (processMouseMoveEvent).  The first responder's onInputEvent sees each raw
// event first; keys then go to the first responder, to Tab moves and to the
// accelerator table; the mouse goes to the mouse-locked control, else to the
// modal control under the cursor (the canvas itself when there is none),
// with enter and leave notices and click counting on the virtual clock; the
// logical pad goes to the navigation focus.  Key repeats are always
// consumed; wheel events never are, so wheel bindings still see them.
//
// Drawing: renderFrame fits every top-level control to the virtual space of
// 1280 x 800 units, runs the pre-render pass, clears the window, maps the
// virtual space into the GUI viewport (the window shrunk by the safe frame
// and fitted to the GUI aspect ratio), draws the content, the last dialog of
// layer 0 and every dialog of another layer, then the tooltip and last the
// cursor.  The whole GUI is drawn every frame: the update regions that
// controls report are kept but reset to the whole canvas at every frame.
//
// The cursor point is in window pixels; events carry it in canvas units.
// Main thread only.

#include "gui/core/guiControl.h"
#include "math/mColor.h"
#include "platform/tVector.h"

struct MouseMoveEvent;

class GuiCanvas : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiCanvas();
   ~GuiCanvas() override;

   DECLARE_CONOBJECT(GuiCanvas);

   void onRemove() override;
   /// The root stays awake while an editor changes its fields.
   void inspectPreApply() override {}
   void inspectPostApply() override { resolveAdjacentControls(); }
   /// The default cursor.
   void setCursor(GuiCursor* cursor) override;
   using GuiControl::setFirstResponder;
   /// Records the control as GuiControl does and tells the old responder it lost.
   void setFirstResponder(GuiControl* firstResponder) override;

   // --- content and dialogs (guiCanvas.cpp) ------------------------------------------

   /// Makes the control child 0; every other layer-0 child is parked.
   virtual void setContent(GuiControl* control);
   virtual GuiControl* getContentControl();
   virtual void pushDialog(GuiControl* dialog, S32 layer = 0);
   virtual void popLayer(S32 layer = 0);
   /// none: the last child.
   virtual void popDialog(GuiControl* dialog = nullptr);
   /// Appends an accelerator entry; nothing for no control or key code 0.
   virtual void addAcceleratorKey(GuiControl* control, U32 index, U32 keyCode, U32 modifiers);
   /// Forgets every accelerator entry of the control (it is going away).
   void removeAcceleratorKeys(GuiControl* control);

   // --- cursor state (guiCanvas.cpp) -------------------------------------------------

   virtual bool isCursorON() { return mCursorEnabled; }
   virtual void setCursorON(bool on);
   virtual void setCursorPos(const Point2F& windowPoint);
   virtual Point2F getCursorPos() { return mCursorPt; }
   virtual void showCursorAndEnableMovement(bool show);
   virtual void setFilterHiddenCursorEvents(bool filter) { mFilterHiddenCursorEvents = filter; }
   virtual void setCursorColor(F32 r, F32 g, F32 b, F32 a);
   virtual void setCursorAlpha(F32 a);
   virtual void setCursorBlend(S32 operation, S32 sourceFactor, S32 destinationFactor);
   virtual bool isCursorShown() { return mShowCursor; }
   GuiCursor* getDefaultCursor() const { return mDefaultCursor; }
   void setClearColor(const ColorF& color) { mClearColor = color; }

   // --- input (guiCanvasInput.cpp) -----------------------------------------------------

   /// Routes one input record; true when consumed.
   virtual bool processInputEvent(const InputEvent& event);
   virtual void processMouseMoveEvent(const MouseMoveEvent& event);
   virtual void findMouseControl(const GuiEvent& event);
   virtual void refreshMouseControl();
   virtual void mouseLock(GuiControl* lockingControl);
   virtual void mouseUnlock(GuiControl* lockingControl);
   virtual GuiControl* getMouseControl() { return mMouseControl; }
   virtual GuiControl* getMouseLockedControl() { return mMouseCapturedControl; }
   virtual bool mouseButtonDown() { return mMouseButtonDown; }
   virtual bool mouseRightButtonDown() { return mMouseRightButtonDown; }
   /// Enter and leave notices for the locked control as the cursor crosses it.
   virtual void checkLockMouseMove(const GuiEvent& event);
   virtual void rootMouseUp(const GuiEvent& event);
   virtual void rootMouseDown(const GuiEvent& event);
   virtual void rootMouseMove(const GuiEvent& event);
   virtual void rootMouseDragged(const GuiEvent& event);
   virtual void rootRightMouseDown(const GuiEvent& event);
   virtual void rootRightMouseUp(const GuiEvent& event);
   virtual void rootRightMouseDragged(const GuiEvent& event);
   virtual void rootMiddleMouseDown(const GuiEvent& event);
   virtual void rootMiddleMouseUp(const GuiEvent& event);
   virtual void rootMiddleMouseDragged(const GuiEvent& event);
   virtual void rootMouseWheelUp(const GuiEvent& event);
   virtual void rootMouseWheelDown(const GuiEvent& event);
   /// Moves the first responder along the Tab order of the top-most child.
   virtual bool tabNext();
   virtual bool tabPrev();

   /// The pad's target (the logical interface).
   void setFocus(GuiControl* control, bool flag);
   void setDefaultFocusForGui(GuiControl* gui, bool includeHidden);
   GuiControl* getFocus() const { return mNavigationFocus; }
   void enableLogicalInterface(bool enable);
   bool isLogicalInterfaceEnabled() const { return (mFlags & LogicalInterfaceEnabled) != 0; }
   const GuiEvent& getLastEvent() const { return mLastEvent; }

   // --- drawing (guiCanvasRender.cpp) ---------------------------------------------------

   /// One frame; preRenderOnly stops after the pre-render pass.
   virtual void renderFrame(bool preRenderOnly, bool bufferSwap = true);
   /// Resets the update regions and, while the game is active, draws a frame.
   virtual void repaint();
   virtual void addUpdateRegion(const Point2F& position, const Point2F& extent);
   virtual void resetUpdateRegions();
   /// The bounding rectangle of the three update rectangles; they then age by one.
   virtual void buildUpdateUnion(RectF* updateUnion);
   virtual void swapBuffers();

private:
   enum CanvasFlags : U32
   {
      LogicalInterfaceEnabled = 1,
   };

   struct AccKeyMap
   {
      GuiControl* ctrl;  ///< dropped from the table when the control is removed
      U32 index;
      U32 keyCode;
      U32 modifier;
   };

   /// The accelerator entry for the key and modifiers (pairs completed), or -1.
   S32 findAccelerator(U32 keyCode, U32 matchModifiers) const;
   /// Click counting on a button press: 0 left, 1 right, 2 middle.
   void countClick(U32 button);
   /// Cursor moved to a new point: dispatch a drag or a move by the held buttons.
   void dispatchMouseMotion();
   /// Who gets a mouse event: the locked control, else the control under the cursor.
   GuiControl* mouseTarget(const GuiEvent& event);
   /// The same for a move or drag, after the locked control's enter and leave notices.
   GuiControl* motionTarget(const GuiEvent& event);
   /// Parks a child in "GuiGroup".
   void parkControl(GuiControl* control);
   void rebuildAcceleratorsFromLast(bool untilModal);
   void fitTopLevelControls();
   void preRenderTree(GuiControl* control);
   void renderTopLevel(GuiControl* control);
   void renderTooltipOf(GuiControl* control);
   void renderCursor(GuiCursor* cursor, S32 width, S32 height);

   RectF mOldUpdateRects[2];
   RectF mCurUpdateRect;
   ColorF mClearColor{0, 0, 0, 1};
   bool mCursorEnabled = true;
   bool mShowCursor = true;
   bool mFilterHiddenCursorEvents = true;
   bool mRenderedCursorLastFrame = false;
   Point2F mCursorPt{0, 0};
   Point2F mLastCursorPt{0, 0};
   SimObjectPtr<GuiCursor> mDefaultCursor;
   SimObjectPtr<GuiCursor> mLastCursor;
   SimObjectPtr<GuiControl> mMouseCapturedControl;
   SimObjectPtr<GuiControl> mMouseControl;
   bool mMouseButtonDown = false;
   bool mMouseRightButtonDown = false;
   bool mMouseMiddleButtonDown = false;
   GuiEvent mLastEvent;
   U8 mLastMouseClickCount = 0;
   U32 mLastMouseDownTime = 0;
   bool mLeftMouseLast = false;
   bool mMiddleMouseLast = false;
   Vector<AccKeyMap> mAcceleratorMap;
   U32 mHoverControlStart = 0;
   SimObjectPtr<GuiControl> mHoverControl;
   Point2F mHoverPosition{0, 0};
   bool mTooltipShown = false;
   U32 mHoverLeftControlTime = 0;
   SimObjectPtr<GuiControl> mNavigationFocus;
   U32 mFlags = 0;
};

/// The one canvas; none before createCanvas.
GuiCanvas* getCanvas();
/// Opens the game's window and makes the one canvas.  A second call raises
/// an assertion and makes nothing.
bool createCanvas(const char* windowTitle);
/// Makes the one canvas, named "Canvas", in "GuiGroup", for a window that is
/// open already (tests draw without one); none when a canvas exists.
GuiCanvas* installCanvas();
/// Showing the cursor locks the movement of the player the game controls,
/// hiding it frees it; the game's layer installs how (none: nothing moves).
void setPlayerMovementLockHook(void (*hook)(bool locked));
