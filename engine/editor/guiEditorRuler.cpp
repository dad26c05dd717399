// The GUI editor's ruler and its list of control classes.
#include "editor/guiEditorRuler.h"

#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiInputCtrl.h"
#include "gui/core/guiCanvas.h"
#include "render/draw2D.h"

// Draws a scale whose zero follows a scroll control's content, and fills a pop-up with the names
// of control classes. The ruler keeps only the scroll control's name and resolves it on each
// paint, so it holds no pointer that could go stale between frames. The pop-up does its work once,
// after its parent has accepted it.
IMPLEMENT_CONOBJECT(GuiEditorRuler);
IMPLEMENT_CONOBJECT(GuiControlListPopUp);

GuiEditorRuler::GuiEditorRuler() { mRefCtrl = StringTable->insert(""); }

void GuiEditorRuler::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("refCtrl", TypeString, Offset(mRefCtrl, GuiEditorRuler));
}

void GuiEditorRuler::onPreRender() { setUpdate(); }

void GuiEditorRuler::onRender(Point2F offset, const RectF& updateRect)
{
   drawRectFill(updateRect, ColorI(255, 255, 255, 255));

   // The scroll control may come and go: it is looked up every frame.
   Point2F content(0, 0);
   GuiScrollCtrl* scroll = nullptr;
   // If any of these tests fails, content stays at (0, 0) and the scale counts from the ruler's
   // own edge.
   if (mRefCtrl && mRefCtrl[0] && Sim::findObject(mRefCtrl, scroll) && scroll)
      content = scroll->getChildRect().point;

   const ColorI black(0, 0, 0, 255);
   const bool horizontal = mBounds.extent.x > mBounds.extent.y;
   const F32 length = horizontal ? mBounds.extent.x : mBounds.extent.y;
   const F32 start = horizontal ? content.x : content.y;
   for (S32 i = 0; F32(i) < length; ++i)
   {
      // With start at -30, pixel 0 reads 30 (tick from 6 to 10), pixel 10 reads 40 (from 4) and
      // pixel 70 reads 100 (from 1). Negative values work too, since -20 % 10 is 0.
      const S32 value = S32(F32(i) - start);
      if (value % 10 != 0)
         continue;
      const S32 from = value % 100 == 0 ? 1 : (value % 20 == 0 ? 4 : 6);
      if (horizontal)
      {
         const S32 x = S32(offset.x + F32(i));
         drawLine(x, S32(offset.y + F32(from)), x, S32(offset.y + 10), black);
      }
      else
      {
         const S32 y = S32(offset.y + F32(i));
         drawLine(S32(offset.x + F32(from)), y, S32(offset.x + 10), y, black);
      }
   }
}

bool GuiControlListPopUp::onAdd()
{
   if (!Parent::onAdd())
      return false;
   clear();
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      ConsoleObject* instance = rep->create();
      if (!instance)
         continue;
      if (dynamic_cast<GuiControl*>(instance) && !dynamic_cast<GuiCanvas*>(instance) &&
          !dynamic_cast<GuiInputCtrl*>(instance))
         addEntry(rep->getClassName(), 0, 0);
      // The instance was never registered, so a plain delete ends it.
      delete instance;
   }
   sort();
   return true;
}
