#pragma once
// GuiEditCtrl: the editing surface of the in-game GUI editor.  It lies over
// a tree of controls being edited (the root), with its top-left on the
// root's top-left, so a point local to the editor is a point local to the
// root.  It keeps a selection within one container, the add set (new and
// pasted controls join it), and changes bounds only through resize.
//
// The selection, the root and the add set are safe references: a control
// deleted by anyone leaves the selection at once and is never drawn, moved
// or reported afterwards.  Every selection change is reported to script by
// callbacks on the editor (onSelect, onAddSelected, onRemoveSelected,
// onClearSelected, onDelete); callbacks may delete anything, the editor
// included, so each handler checks the editor still lives after one.
//
// Edit mode is the control's Active flag: inactive, every handler falls back
// to GuiControl's and only the children are drawn.  While an editor is awake
// the GUI is in design-time mode (GuiControl::designTimeActive), and
// containers with mouse behaviour of their own forward presses to it
// through the GUI editor hook (gui/core/guiEditorHook.h).
//
// Clipboard files are script holding one SimSet named "guiClipboard" whose
// members are the copied controls; loading one runs it with "exec".

#include "gui/core/guiControl.h"

#include <vector>

class GuiEditCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum MouseMode : S32
   {
      ModeSelect = 0,
      ModeMove = 1,
      ModeSize = 2,
      ModeDragSelect = 3,
   };
   enum SizingEdge : S32
   {
      EdgeLeft = 1,
      EdgeRight = 2,
      EdgeTop = 4,
      EdgeBottom = 8,
   };
   /// Modifier bits of either Shift key, and of either Ctrl key.
   static constexpr U16 ShiftMask = 3;
   static constexpr U16 CtrlMask = 12;

   GuiEditCtrl();

   DECLARE_CONOBJECT(GuiEditCtrl);
   /// Installs the editor behind the GUI's editor hook.
   static void consoleInit();

   // --- GuiControl --------------------------------------------------------------------------

   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   // --- editing (guiEditCtrl.cpp) ----------------------------------------------------------

   void setRoot(GuiControl* root);
   /// The control becomes the whole selection (the root: nothing selected).
   void setSelection(GuiControl* control);
   void select(GuiControl* control);
   void addNewControl(GuiControl* control);
   void setCurrentAddSet(GuiControl* control);
   void addSelection(GuiControl* control);
   void removeSelection(GuiControl* control);
   void clearSelection() { mSelection.clear(); }
   void moveSelection(const Point2F& delta);
   void selectAll();
   void setEditMode(bool active);
   /// Lines the selection up (0-4) or spaces it evenly (5 vertical, 6 horizontal).
   void justify(S32 mode);
   void bringToFront();
   void pushToBack();
   void deleteSelection();
   void saveSelection(const char* fileName);
   void loadSelection(const char* fileName);
   /// The ids of the selected controls, each followed by a blank.
   const char* getSelectedText();
   /// Looks the six cursors up again when one is missing; true when all are found.
   bool findCursors();

   /// The live selected controls in selection order.
   std::vector<GuiControl*> getSelection();
   GuiControl* getCurrentAddSet() const { return mCurrentAddSet; }
   GuiControl* getRootControl() const { return mRootControl; }
   MouseMode getMouseMode() const { return mMouseMode; }

   // --- knobs (guiEditCtrlMouse.cpp) -----------------------------------------------------------

   /// The sizing edges of the knob at a point of a rectangle (both local): 5, 4, 6, 9, 8, 10, 1, 2 or 0.
   static S32 hitTestKnobs(const Point2F& point, const RectF& rect);

private:
   /// Raises a callback with a control's id; false when it deleted the editor.
   bool report(const char* callback, GuiControl* control);
   /// onClearSelected, then the selection emptied; false when the editor went.
   bool clearWithReport();
   /// Appends a control unless it is locked, with onAddSelected; false when the editor went.
   bool appendWithReport(GuiControl* control);
   /// onSelect for a single selected control; false when the editor went.
   bool reportSingle();
   bool isSelected(GuiControl* control);
   GuiControl* hitControl(const Point2F& localPoint);
   /// The single selected control's rectangle in local coordinates.
   RectF localRect(GuiControl* control) const;
   void drawKnobs(const RectF& rect, const ColorI& outline, const ColorI& fill);
   static void drawKnob(const Point2F& point, const ColorI& outline, const ColorI& fill);

   struct DragBegin
   {
      SimObjectPtr<GuiControl> control;
      Point2F position;
   };

   std::vector<SimObjectPtr<GuiControl>> mSelection;
   SimObjectPtr<GuiControl> mCurrentAddSet;
   SimObjectPtr<GuiControl> mRootControl;
   Point2F mLastMousePos{0, 0};
   Point2F mSelectionAnchor{0, 0};
   Point2F mDragBeginPoint{-1, -1};
   std::vector<DragBegin> mDragBeginPositions;
   SimObjectPtr<GuiCursor> mDefaultCursor, mLeftRightCursor, mUpDownCursor, mNWSECursor,
      mNESWCursor, mMoveCursor;
   MouseMode mMouseMode = ModeSelect;
   S32 mSizingEdges = 0;
};
