#pragma once
// GuiControl: the base of every element of the GUI.
//
// A control is a SimGroup whose members are its child controls (nothing else
// joins), with a rectangle in the canvas's virtual space of 1280 x 800
// units, y downward, its position relative to its parent's top-left corner.
// The root of every live tree is the one GuiCanvas.
//
// Awake: a control is awake exactly while it is in a tree whose root canvas
// is awake.  Adding it to an awake control wakes its subtree (children
// before parents); removing it puts the subtree to sleep (children before
// parents).  While awake it holds one use reference on its profile, which
// keeps the profile's font and bitmap loaded.
//
// Script callbacks are raised on the control's namespace chain: its object
// name, then its `class` field, then its `superclass` field, then the class
// hierarchy (GuiButtonCtrl, GuiControl, SimGroup, ...).
//
// Sizing: when a parent's extent changes, each child re-lays itself out by
// its horizontal and vertical sizing rule (parentResized).  An extent is
// never stored below the minimum extent.
//
// Keys go to the first responder: every control records the first
// responder of its subtree, the canvas the global one.  Pad events go to the
// canvas's navigation focus, which moves along each control's four adjacent
// controls.  References to other controls that must not dangle (first
// responder, focus control, adjacent controls, profiles) are registered
// references: they read as none once their object is deleted.
//
// Main thread only.

#include "console/simSet.h"
#include "gui/core/guiTypes.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platform/types.h"

class GuiCanvas;
class GuiCursor;
class GuiEditCtrl;
class LangTable;
struct InputEvent;

/// What the canvas hands a control with each event.  The canvas keeps one
/// and updates it field by field, so fields an event does not set keep the
/// values of earlier events.
struct GuiEvent
{
   U16 ascii = 0;              ///< the typed character; 0 for mouse and pad events
   U16 modifier = 0;           ///< modifier bits of the input record
   U8 keyCode = 0;             ///< low byte of the input record's object code
   Point2F mousePoint{0, 0};   ///< the cursor in canvas units
   U8 mouseClickCount = 0;     ///< 1 single click, 2 double click, ...
   U16 navigationCode = 0;     ///< logical pad code, 0x400 up .. 0x405 cancel
};

class GuiControl : public SimGroup
{
   typedef SimGroup Parent;

public:
   enum HorizSizing : S32
   {
      horizResizeRight = 0,  ///< keeps its distance from the parent's left edge
      horizResizeWidth = 1,
      horizResizeLeft = 2,
      horizResizeCenter = 3,
      horizResizeRelative = 4,
      horizResizeFixedAspect = 5,
   };
   enum VertSizing : S32
   {
      vertResizeBottom = 0,  ///< keeps its distance from the parent's top edge
      vertResizeHeight = 1,
      vertResizeTop = 2,
      vertResizeCenter = 3,
      vertResizeRelative = 4,
      vertResizeFixedAspect = 5,
   };
   enum Direction : S32
   {
      DirUp = 0,
      DirRight = 1,
      DirDown = 2,
      DirLeft = 3,
      DirCount = 4,
   };
   /// Focus flag bit set while the control holds the canvas's navigation focus.
   static constexpr U32 HasNavigationFocus = 1;
   /// Pad navigation forwards through hidden or inactive neighbours at most this deep.
   static constexpr U16 MaxNavigationNesting = 128;

   GuiControl();
   ~GuiControl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiControl);

   // --- SimObject and SimGroup ------------------------------------------------------

   bool onAdd() override;
   void onRemove() override;
   void inspectPreApply() override;
   void inspectPostApply() override;
   SimGroup* getDefaultGroup() const override;
   /// Nothing when this control or a control ancestor may not be saved.
   void write(Stream& stream, U32 tabStop, U32 flags) override;
   /// Only controls join, and a child only once; joining an awake control wakes.
   void addObject(SimObject* object) override;
   /// Leaving an awake control puts the subtree to sleep first.
   void removeObject(SimObject* object) override;

   // --- state -------------------------------------------------------------------------

   virtual void setVisible(bool visible, bool recurse = false);
   virtual void setOpacity(F32 opacity, bool recurse = true);
   virtual void setActive(bool active);
   virtual void onActivate() {}
   virtual void getScrollLineSizes(U32* rowHeight, U32* columnWidth);
   /// The cursor this control wants under the mouse (none: the canvas's
   /// default) and whether a cursor shows at all; both arrive preset.
   virtual void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent) {}
   virtual void setCursor(GuiCursor* cursor) {}

   // --- geometry ----------------------------------------------------------------------

   virtual void resize(const Point2F& newPosition, const Point2F& newExtent);
   virtual void setPosition(const Point2F& position);
   virtual void setExtent(const Point2F& extent);
   virtual void setBounds(const RectF& bounds);
   virtual void setLeft(F32 x);
   virtual void setTop(F32 y);
   virtual void setWidth(F32 width);
   virtual void setHeight(F32 height);
   virtual void childResized(GuiControl* child) {}
   virtual void parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent);
   /// The "relative" sizing on one axis: both edges scaled by new / old
   /// parent size (nothing when the old size is 0).
   static void scaleEdgesRelative(F32& position, F32& extent, F32 oldParent, F32 newParent);

   // --- drawing and life ------------------------------------------------------------

   /// offset: the control's top-left in canvas units; updateRect: the clip.
   virtual void onRender(Point2F offset, const RectF& updateRect);
   /// Draws the tooltip box near the cursor (canvas units); false when none was drawn.
   virtual bool renderTooltip(Point2F cursorPos, const char* tipText = nullptr);
   virtual void renderChildControls(Point2F offset, const RectF& updateRect);
   /// Reports the control's rectangle to the canvas as needing a redraw.
   virtual void setUpdate();
   virtual bool onWake();
   virtual void onSleep();
   virtual void onPreRender() {}
   virtual void onChildRemoved(GuiControl* child) {}
   virtual void onChildAdded(GuiControl* child) {}
   virtual const char* getScriptValue() { return nullptr; }
   virtual void setScriptValue(const char* value) {}

   // --- hit testing and the mouse ------------------------------------------------------

   /// p in the parent's coordinates.
   virtual bool pointInControl(const Point2F& parentCoordPoint);
   /// The modal control under the point (this control's coordinates), else this
   /// control; initialLayer >= 0 skips children of a higher layer.
   virtual GuiControl* findHitControl(const Point2F& point, S32 initialLayer = -1);
   /// Sees every raw input event the canvas gets while this is the first
   /// responder; true consumes it.
   virtual bool onInputEvent(const InputEvent& event);
   virtual void onMouseUp(const GuiEvent& event);
   virtual void onMouseDown(const GuiEvent& event);
   virtual void onMouseMove(const GuiEvent& event);
   virtual void onMouseDragged(const GuiEvent& event) {}
   virtual void onMouseEnter(const GuiEvent& event) {}
   virtual void onMouseLeave(const GuiEvent& event) {}
   virtual bool onMouseWheelUp(const GuiEvent& event);
   virtual bool onMouseWheelDown(const GuiEvent& event);
   virtual void onRightMouseDown(const GuiEvent& event);
   virtual void onRightMouseUp(const GuiEvent& event) {}
   virtual void onRightMouseDragged(const GuiEvent& event) {}
   virtual void onMiddleMouseDown(const GuiEvent& event) {}
   virtual void onMiddleMouseUp(const GuiEvent& event) {}
   virtual void onMiddleMouseDragged(const GuiEvent& event) {}
   /// The GUI editor's hooks: true when the control handled the event itself.
   virtual bool onMouseDownEditor(const GuiEvent& event, Point2F offset) { return false; }
   virtual bool onMouseUpEditor(const GuiEvent& event, Point2F offset) { return false; }
   virtual bool onRightMouseDownEditor(const GuiEvent& event, Point2F offset) { return false; }
   virtual bool onMouseDraggedEditor(const GuiEvent& event, Point2F offset) { return false; }

   // --- keyboard focus ------------------------------------------------------------------
   //
   // The Tab searches keep their state in process-wide pointers: one search
   // ends before the next begins (they never nest).

   virtual GuiControl* findFirstTabable();
   virtual GuiControl* findLastTabable(bool firstCall = true);
   virtual GuiControl* findPrevTabable(GuiControl* curResponder, bool firstCall = true);
   virtual GuiControl* findNextTabable(GuiControl* curResponder, bool firstCall = true);
   /// True for this control and every descendant.
   virtual bool controlIsChild(GuiControl* child);
   /// Records a key-focus control (with canKeyFocus) here and in every ancestor.
   virtual void setFirstResponder(GuiControl* firstResponder);
   virtual void makeFirstResponder(bool value);
   /// Makes this control the first responder of its ancestors (awake,
   /// visible, with a parent control and a profile with canKeyFocus).
   virtual void setFirstResponder();
   virtual void onLoseFirstResponder();
   virtual void buildAcceleratorMap();
   virtual void acceleratorKeyPress(U32 index);
   virtual void acceleratorKeyRelease(U32 index) {}
   virtual bool onKeyDown(const GuiEvent& event);
   virtual bool onKeyUp(const GuiEvent& event);
   virtual bool onKeyRepeat(const GuiEvent& event);

   // --- actions and dialogs ----------------------------------------------------------------

   /// Runs `Command` (with $ThisControl set) or the script's "onAction"; only when active.
   virtual void onAction();
   virtual void onMessage(GuiControl* sender, S32 message) {}
   virtual void onDialogPush();
   virtual void onDialogPop();
   /// The game's initiative-timer controls show a fill fraction.
   virtual void setInitiativePCT(F32 fraction) {}

   // --- pad navigation ------------------------------------------------------------------

   virtual bool onNavigationEvent(const GuiEvent& event);
   virtual void onGotFocus(bool flag);
   virtual void onLostFocus();

   // --- tree and coordinates ---------------------------------------------------------------

   /// The owning group when it is a control.
   GuiControl* getParent() const;
   /// The top of the chain of control parents when it is a canvas, else none.
   GuiCanvas* getRoot() const;
   /// Adds this control's and every control ancestor's position.
   Point2F localToGlobalCoord(const Point2F& point) const;
   Point2F globalToLocalCoord(const Point2F& point) const;
   /// The top-left corner in canvas coordinates.
   Point2F getGlobalPosition() const;
   bool isVisibleInTree() const;
   /// Asks the root canvas to redraw a rectangle given in this control's coordinates.
   void setUpdateRegion(const Point2F& position, const Point2F& extent);
   /// Wakes the control's sleeping subtree; a control whose onWake fails is deleted.
   void awaken();
   /// Puts the subtree to sleep, children first.
   void sleepTree();
   void messageSiblings(S32 message);

   // --- profile, variable, language -------------------------------------------------------

   /// As the Profile field, without the name lookup and its fallback.
   void setControlProfile(GuiControlProfile* profile);
   GuiControlProfile* getControlProfile() const { return mProfile; }
   const char* getVariable();
   void setVariable(const char* value);
   void setIntVariable(S32 value);
   void setFloatVariable(F32 value);
   S32 getIntVariable();
   F32 getFloatVariable();
   /// The text of the id in the control's language table, or nullptr.
   const char* getLangString(U32 id);
   /// Looks the id's string up as getLangString does and keeps it, interned,
   /// as `tooltipID`; false (and `tooltipID` unchanged) when there is none.
   bool lookUpTooltipID(U32 id);
   LangTable* getLangTable();
   /// Profile text in the extent, justified by the profile, centred vertically.
   void renderJustifiedText(Point2F offset, Point2F extent, const char* text,
                            const ColorI* color = nullptr);

   // --- focus and mouse capture ------------------------------------------------------------

   void mouseLock();
   void mouseLock(GuiControl* lockingControl);
   void mouseUnlock();
   bool isMouseLocked();
   bool isFirstResponder();
   GuiControl* getFirstResponder() const { return mFirstResponder; }
   /// Accepts only a control that can have focus; anything else clears it with a warning.
   void setFocusControl(GuiControl* control);
   GuiControl* getFocusControl() const { return mFocusControl; }
   GuiControl* findFocusHolder();
   GuiControl* findDefaultFocusControl(bool includeHidden);
   GuiControl* findFirstFocusable(bool includeHidden);
   void setAdjacentControl(S32 direction, GuiControl* control);
   GuiControl* getAdjacentControl(S32 direction) const { return mAdjacent[direction]; }
   /// Looks the four element names up again.
   void resolveAdjacentControls();
   bool hasNavigationFocus() const { return (mFocusFlags & HasNavigationFocus) != 0; }

   /// The virtual clock when a control last handled a pad event; pad-driven
   /// widgets ignore a second event in the same millisecond.
   static U32 getLastNavigationTime();

   /// Design-time mode: set while a GUI editor is awake, which it names
   /// (the last editor to wake or sleep wins).  Only the editor writes them.
   static bool designTimeActive;
   static GuiEditCtrl* designTimeEditor;

   // --- plain state -----------------------------------------------------------------------

   const Point2F& getPosition() const { return mBounds.point; }
   const Point2F& getExtent() const { return mBounds.extent; }
   const RectF& getBounds() const { return mBounds; }
   const Point2F& getMinExtent() const { return mMinExtent; }
   bool isVisible() const { return mVisible; }
   bool isActive() const { return mActive; }
   bool isAwake() const { return mAwake; }
   bool getCanSave() const { return mCanSave; }
   void setCanSave(bool canSave) { mCanSave = canSave; }
   S32 getLayer() const { return mLayer; }
   void setLayer(S32 layer) { mLayer = layer; }
   F32 getOpacity() const { return mOpacity; }
   S32 getHoverTime() const { return mTipHoverTime; }
   bool getRightMousePassThru() const { return mRightMousePassThru; }
   bool getCanHaveFocus() const { return mCanHaveFocus; }
   bool getHasDefaultFocus() const { return mHasDefaultFocus; }
   StringTableEntry getCommand() const { return mConsoleCommand; }
   StringTableEntry getAltCommand() const { return mAltConsoleCommand; }
   StringTableEntry getAccelerator() const { return mAcceleratorKey; }
   StringTableEntry getTooltip() const { return mTooltip; }
   /// Stores a position without re-layout or redraw.
   void setPositionDirect(const Point2F& position) { mBounds.point = position; }

protected:
   /// Whether the Tab order may stop here: awake, visible and the profile's `tab`.
   bool isTabable() const;
   /// Clears the first responder of each ancestor that points at this control.
   void clearFirstResponderUp();
   /// Calls the script method (with text arguments) when the control's
   /// namespace has it; false when the call deleted the control.
   template <class... Args>
   bool raiseCallback(const char* method, const Args&... args)
   {
      return callScript(method, args...);
   }
   /// Evaluates script text (`Command` and its kin) with $ThisControl set to
   /// this control, when there is any; false when it deleted the control.
   bool runCommand(const char* text);

   StringTableEntry mClassName;
   StringTableEntry mSuperClassName;
   GuiProfilePtr mProfile;
   GuiProfilePtr mTooltipProfile;
   S32 mTipHoverTime = 1000;
   bool mVisible = true;
   bool mActive = false;
   bool mAwake = false;
   bool mCanSave = true;
   bool mRightMousePassThru = false;
   bool mSleptForInspection = false;
   S32 mLayer = 0;
   RectF mBounds{0, 0, 64, 64};
   Point2F mMinExtent{8, 2};
   StringTableEntry mLangTableName;
   SimObjectPtr<LangTable> mLangTable;
   SimObjectPtr<GuiControl> mFirstResponder;
   StringTableEntry mAdjacentNames[DirCount];
   SimObjectPtr<GuiControl> mAdjacent[DirCount];
   S32 mHorizSizing = horizResizeRight;
   S32 mVertSizing = vertResizeBottom;
   StringTableEntry mConsoleVariable;
   StringTableEntry mConsoleCommand;
   StringTableEntry mAltConsoleCommand;
   StringTableEntry mAcceleratorKey;
   StringTableEntry mTooltip;
   StringTableEntry mTooltipID;
   F32 mOpacity = 1.0f;
   SimObjectPtr<GuiControl> mFocusControl;
   U32 mFocusFlags = 0;
   bool mHasDefaultFocus = false;
   bool mCanHaveFocus = false;

private:
   /// Moves the navigation focus to target, or forwards the event through it.
   bool navigateTo(GuiControl* target, const GuiEvent& event);
   static bool setProfileProtected(void* object, const char* data);
};
