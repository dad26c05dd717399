#pragma once
// GuiMLTextEditCtrl: a markup text edited in place.  Typing, tab, return,
// backspace and delete, the clipboard and caret moves change the text; the
// markup stays live, so the text is laid out again after every change and
// typed tags take effect.  Links are never pressed here.  Escape runs
// escapeCommand when one is set.  Inside a scroll control it is never lower
// than its parent, so clicks below the text still land in it, and it keeps
// the caret scrolled into view.

#include "gui/markup/guiMLTextCtrl.h"

class GuiMLTextEditCtrl : public GuiMLTextCtrl
{
   typedef GuiMLTextCtrl Parent;

public:
   GuiMLTextEditCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiMLTextEditCtrl);

   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onKeyDown(const GuiEvent& event) override;

private:
   void handleDeleteKeys(const GuiEvent& event);
   void handleMoveKeys(const GuiEvent& event);
   /// Replaces the selection, if any, with text at the cursor.
   void typeText(const char* text, U32 length);

   StringTableEntry mEscapeCommand;
};
