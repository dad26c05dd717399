// GuiEditCtrl: the selection, the editing operations, the clipboard files
// and the script methods.
#include "editor/guiEditCtrl.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/resourceFacade.h"
#include "gui/core/guiEditorHook.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Keeps the editor's selection as safe references and carries out the edits that script or the
// mouse code asks for. Operations that replace the selection raise onClearSelected first, then
// append controls, and stop once a callback reports the editor gone. New and pasted controls go
// into the add set, with the root standing in when it is null. Waking publishes the editor through
// static design-time fields, which the hook functions read so that other GUI code can reach it.
// The console methods turn script text into controls and forward to the class.
IMPLEMENT_CONOBJECT(GuiEditCtrl);

namespace {

// Both are needed: the flag gives the mode, while the other two hook functions work through the
// pointer.
bool editorActive() { return GuiControl::designTimeActive && GuiControl::designTimeEditor; }

GuiControl* editorAddSet()
{
   return GuiControl::designTimeEditor ? GuiControl::designTimeEditor->getCurrentAddSet()
                                       : nullptr;
}

void editorSelect(GuiControl* control)
{
   if (GuiControl::designTimeEditor)
      GuiControl::designTimeEditor->setSelection(control);
}

// Has static storage because consoleInit hands out its address.
const GuiEditorHook sEditorHook = {editorActive, editorAddSet, editorSelect};

} // namespace

void GuiEditCtrl::consoleInit() { setGuiEditorHook(&sEditorHook); }

GuiEditCtrl::GuiEditCtrl() { mActive = true; }

// The static fields are set before setEditMode, whose onClearSelected callback may run script that
// already needs the editor through the hook. A failed parent wake leaves them untouched.
bool GuiEditCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   designTimeActive = true;
   designTimeEditor = this;
   setEditMode(true);
   return true;
}

void GuiEditCtrl::onSleep()
{
   // Design-time mode ends before the parent's sleep work, so whatever that work runs finds no
   // editor through the hook.
   designTimeActive = false;
   designTimeEditor = nullptr;
   Parent::onSleep();
}

void GuiEditCtrl::onPreRender()
{
   // Knobs and rectangles follow the edited controls every frame.
   setUpdate();
}

// --- the selection ----------------------------------------------------------------------------

std::vector<GuiControl*> GuiEditCtrl::getSelection()
{
   // Deleted controls leave the list here, before anything reads it.
   mSelection.erase(std::remove_if(mSelection.begin(), mSelection.end(),
                                   [](const SimObjectPtr<GuiControl>& c) { return c.isNull(); }),
                    mSelection.end());
   // These raw pointers hold only until script next runs; a caller that resizes or raises
   // callbacks between uses must copy them into safe references.
   std::vector<GuiControl*> out;
   out.reserve(mSelection.size());
   for (const SimObjectPtr<GuiControl>& c : mSelection)
      out.push_back(c);
   return out;
}

bool GuiEditCtrl::isSelected(GuiControl* control)
{
   const std::vector<GuiControl*> selection = getSelection();
   return std::find(selection.begin(), selection.end(), control) != selection.end();
}

bool GuiEditCtrl::report(const char* callback, GuiControl* control)
{
   // Script receives the id as text; the ten digits of a 32-bit id and the terminator fit in 16
   // bytes.
   char id[16];
   std::snprintf(id, sizeof(id), "%u", control->getId());
   return callScript(callback, id);
}

bool GuiEditCtrl::clearWithReport()
{
   // Script is told first, so getSelected still lists the old controls during onClearSelected. On
   // false the editor is gone and mSelection must not be touched.
   if (!callScript("onClearSelected"))
      return false;
   mSelection.clear();
   return true;
}

bool GuiEditCtrl::appendWithReport(GuiControl* control)
{
   // True means only that the editor lives, not that something was added, so loops over children
   // carry on past a locked one.
   if (!control || control->isLocked())
      return true;
   // Appended before the report, so onAddSelected already finds the control in the selection.
   mSelection.push_back(control);
   return report("onAddSelected", control);
}

bool GuiEditCtrl::reportSingle()
{
   // With none or several selected no callback runs and the result is true.
   const std::vector<GuiControl*> selection = getSelection();
   return selection.size() != 1 || report("onSelect", selection[0]);
}

void GuiEditCtrl::setRoot(GuiControl* root)
{
   mRootControl = root;
   mCurrentAddSet = root;
   // Comes last because the callback may delete the editor; no member is used after it, so the
   // result can be dropped.
   clearWithReport();
}

// A null control just clears the selection. For a control other than the root the add set stays as
// it was, unlike in select.
void GuiEditCtrl::setSelection(GuiControl* control)
{
   // onClearSelected may delete the very control about to be selected; the reference then reads
   // null.
   SimObjectPtr<GuiControl> target(control);
   if (!clearWithReport() || !target)
      return;
   if (target == mRootControl)
   {
      mCurrentAddSet = mRootControl;
      return;
   }
   appendWithReport(target);
}

// Unlike setSelection, null leaves the selection alone, the add set moves to the control's parent,
// and no onAddSelected is raised.
void GuiEditCtrl::select(GuiControl* control)
{
   if (!control)
      return;
   SimObjectPtr<GuiControl> target(control);
   if (control == mRootControl)
   {
      mCurrentAddSet = mRootControl;
      clearWithReport();
      return;
   }
   if (!clearWithReport() || !target)
      return;
   mCurrentAddSet = target->getParent();
   if (!target->isLocked())
      mSelection.push_back(target.getObject());
}

void GuiEditCtrl::addNewControl(GuiControl* control)
{
   if (!mCurrentAddSet)
      mCurrentAddSet = mRootControl;
   if (!mCurrentAddSet || !control)
      return;
   SimObjectPtr<GuiControl> target(control);
   // The control joins its container before any callback, so it stays there even when
   // onClearSelected ends the operation early.
   mCurrentAddSet->addObject(control);
   if (!clearWithReport() || !target)
      return;
   appendWithReport(target);
}

void GuiEditCtrl::setCurrentAddSet(GuiControl* control)
{
   // Choosing the present add set again keeps the selection; a real change empties it, because a
   // selection belongs to one container.
   if (control == mCurrentAddSet)
      return;
   SimObjectPtr<GuiControl> target(control);
   if (!clearWithReport())
      return;
   // Becomes null if the callback deleted the control; later operations such as addNewControl then
   // take the root.
   mCurrentAddSet = target.getObject();
}

// Raises no callback and does not test the lock, unlike appendWithReport.
void GuiEditCtrl::addSelection(GuiControl* control) { mSelection.push_back(control); }

void GuiEditCtrl::removeSelection(GuiControl* control)
{
   auto it = std::find_if(mSelection.begin(), mSelection.end(),
                          [control](const SimObjectPtr<GuiControl>& c) { return c == control; });
   if (it != mSelection.end())
      mSelection.erase(it);
}

void GuiEditCtrl::moveSelection(const Point2F& delta)
{
   // Resizing tells parents and may run their script: walk safe references.
   const std::vector<GuiControl*> raw = getSelection();
   const std::vector<SimObjectPtr<GuiControl>> selection(raw.begin(), raw.end());
   SimObjectPtr<GuiEditCtrl> self(this);
   for (const SimObjectPtr<GuiControl>& control : selection)
      if (control)
         control->resize(control->getPosition() + delta, control->getExtent());
   // A resize may have deleted the editor, so its selection is read again only if it survives.
   if (self)
      reportSingle();
}

void GuiEditCtrl::selectAll()
{
   // The second test of the add set is needed because onClearSelected may delete it.
   if (!mCurrentAddSet || !clearWithReport() || !mCurrentAddSet)
      return;
   // Only direct children are taken, and they are copied first because onAddSelected may change
   // the set being walked.
   std::vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* child : *mCurrentAddSet.getObject())
      if (GuiControl* control = dynamic_cast<GuiControl*>(child))
         children.emplace_back(control);
   for (const SimObjectPtr<GuiControl>& child : children)
      if (child && !appendWithReport(child))
         return;
}

void GuiEditCtrl::setEditMode(bool active)
{
   mActive = active;
   if (!clearWithReport())
      return;
   // Switching on while awake drops the add set; the next mouse press or insertion puts the root
   // in its place.
   if (active && mAwake)
      mCurrentAddSet = nullptr;
}

// Modes 0 to 2 align left, centre and right, 3 and 4 top and bottom. Fewer than two controls or an
// unknown mode does nothing.
void GuiEditCtrl::justify(S32 mode)
{
   const std::vector<GuiControl*> raw = getSelection();
   if (raw.size() < 2 || mode < 0 || mode > 6)
      return;
   std::vector<SimObjectPtr<GuiControl>> selection(raw.begin(), raw.end());

   // Raw pointers will do for measuring the common box, since no control is resized until it is
   // complete.
   F32 minX = raw[0]->getPosition().x, minY = raw[0]->getPosition().y;
   F32 maxR = minX + raw[0]->getExtent().x, maxB = minY + raw[0]->getExtent().y;
   F32 sumW = 0, sumH = 0;
   for (GuiControl* c : raw)
   {
      const Point2F& p = c->getPosition();
      const Point2F& e = c->getExtent();
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxR = std::max(maxR, p.x + e.x);
      maxB = std::max(maxB, p.y + e.y);
      sumW += e.x;
      sumH += e.y;
   }
   const F32 boxW = F32(S32(maxR - minX)), boxH = F32(S32(maxB - minY));

   auto place = [](GuiControl* c, F32 x, F32 y) { c->resize(Point2F(x, y), c->getExtent()); };
   if (mode <= 4)
   {
      for (const SimObjectPtr<GuiControl>& c : selection)
      {
         if (!c)
            continue;
         const Point2F p = c->getPosition(), e = c->getExtent();
         switch (mode)
         {
         case 0: place(c, minX, p.y); break;
         // With a box from 10 to 110, a control 20 wide goes to (100 - 20) * 0.5 + 10 = 50.
         case 1: place(c, (boxW - e.x) * 0.5f + minX, p.y); break;
         // One unit beyond the far edge, as the editor always has.
         case 2: place(c, maxR - e.x + 1, p.y); break;
         case 3: place(c, p.x, minY); break;
         default: place(c, p.x, maxB - e.y + 1); break;
         }
      }
      return;
   }

   // Spacing: in order along the axis, equal values keeping selection order.
   const bool vertical = mode == 5;
   // No resize has run yet on this path, so the references are still live and the comparison can
   // use them untested.
   std::stable_sort(selection.begin(), selection.end(),
                    [vertical](const SimObjectPtr<GuiControl>& a, const SimObjectPtr<GuiControl>& b) {
                       return vertical ? a->getPosition().y < b->getPosition().y
                                       : a->getPosition().x < b->getPosition().x;
                    });
   // Widths 20, 30 and 10 in a box of 100 starting at 10 leave 40, so the gap is 20 and the
   // controls land at 10, 50 and 100. Overlapping controls can give a negative gap. The fraction
   // is cut off, which may leave the last control slightly short of the far edge.
   const S32 gap = S32(((vertical ? boxH - sumH : boxW - sumW)) / F32(selection.size() - 1));
   F32 cur = F32(S32(vertical ? minY : minX));
   for (const SimObjectPtr<GuiControl>& c : selection)
   {
      if (!c)
         continue;
      const F32 size = vertical ? c->getExtent().y : c->getExtent().x;
      if (vertical)
         place(c, c->getPosition().x, cur);
      else
         place(c, cur, c->getPosition().y);
      cur = F32(S32(cur + F32(gap) + size));
   }
}

void GuiEditCtrl::bringToFront()
{
   const std::vector<GuiControl*> selection = getSelection();
   // Only a single selected control is reordered; none or several leave the order alone.
   if (selection.size() == 1 && mCurrentAddSet)
      mCurrentAddSet->reOrder(selection[0]);
}

void GuiEditCtrl::pushToBack()
{
   const std::vector<GuiControl*> selection = getSelection();
   // The empty test protects the call to first.
   if (selection.size() == 1 && mCurrentAddSet && !mCurrentAddSet->empty())
      mCurrentAddSet->reOrder(selection[0], mCurrentAddSet->first());
}

void GuiEditCtrl::deleteSelection()
{
   const std::vector<GuiControl*> raw = getSelection();
   const std::vector<SimObjectPtr<GuiControl>> selection(raw.begin(), raw.end());
   // Emptied before the deletions, so script they run does not find dying controls selected.
   mSelection.clear();
   SimObjectPtr<GuiEditCtrl> self(this);
   // Deleting one control may take another selected one with it, hence the null and isRemoved
   // tests on each.
   for (const SimObjectPtr<GuiControl>& control : selection)
      if (control && !control->isRemoved())
         control->deleteObject();
   // Drops anything that became selected while the deletions ran.
   if (self)
      mSelection.clear();
}

const char* GuiEditCtrl::getSelectedText()
{
   // The whole list, however long it grows.
   std::string text;
   for (GuiControl* control : getSelection())
   {
      char id[16];
      std::snprintf(id, sizeof(id), "%u ", control->getId());
      text += id;
   }
   // The result must outlive the local string, so it is copied with its terminator. Ids 1201 and
   // 1207 give "1201 1207 ".
   char* out = Con::getReturnBuffer(U32(text.size() + 1));
   std::memcpy(out, text.c_str(), text.size() + 1);
   return out;
}

// --- the clipboard ------------------------------------------------------------------------------

void GuiEditCtrl::saveSelection(const char* fileName)
{
   const std::vector<GuiControl*> selection = getSelection();
   // Leaving before the file is opened keeps the previous clipboard file when nothing is selected.
   if (selection.empty())
      return;
   FileStream stream;
   if (!ResourceFacade::openFileForWrite(stream, fileName))
      return;
   SimSet* clipboard = new SimSet;
   if (!clipboard->registerObject())
   {
      delete clipboard;
      return;
   }
   Sim::getRootGroup()->addObject(clipboard);
   // loadSelection finds the pasted set by this name, so it must be set before the write.
   clipboard->assignName("guiClipboard");
   for (GuiControl* control : selection)
      clipboard->addObject(control);
   clipboard->write(stream, 0, 0);
   clipboard->deleteObject();
   stream.close();
}

void GuiEditCtrl::loadSelection(const char* fileName)
{
   if (!mCurrentAddSet)
      mCurrentAddSet = mRootControl;
   // The file is run as script and may delete the editor, so no member is read before this test
   // passes.
   if (!Sim::survives(this, [&] { Con::executef("exec", fileName); }))
      return;
   SimSet* found = nullptr;
   if (!Sim::findObject("guiClipboard", found) || !found)
      return;
   SimObjectPtr<SimSet> clipboard(found);
   if (clipboard->empty() || !mCurrentAddSet)
   {
      clipboard->deleteObject();
      return;
   }
   // Copied first, since moving members to the add set and the callbacks may change the clipboard
   // set during the walk.
   std::vector<SimObjectPtr<GuiControl>> members;
   for (SimObject* member : *found)
      if (GuiControl* control = dynamic_cast<GuiControl*>(member))
         members.emplace_back(control);
   if (!clearWithReport())
      return;
   for (const SimObjectPtr<GuiControl>& member : members)
   {
      if (!member || !mCurrentAddSet)
         continue;
      mCurrentAddSet->addObject(member);
      // Joining the add set may run script that deletes the control.
      if (!member)
         continue;
      // Pushed directly, so a pasted control is selected even when it is locked.
      mSelection.push_back(member.getObject());
      if (!report("onAddSelected", member))
         return;
   }
   if (clipboard)
      clipboard->deleteObject();
}

// --- script methods ---------------------------------------------------------------------------

namespace {

GuiControl* controlByName(const char* name)
{
   GuiControl* control = nullptr;
   Sim::findObject(name, control);
   return control;
}

// Used by addSelection and removeSelection, whose argument must therefore be a numeric id.
GuiControl* controlById(const char* text)
{
   GuiControl* control = nullptr;
   Sim::findObject(SimObjectId(strToInt(text)), control);
   return control;
}

} // namespace

// The argument counts include the method name and the object, so the first script argument is
// argv[2]. An unknown control is ignored.
ConsoleMethod(GuiEditCtrl, setRoot, void, 3, 3, "")
{
   if (GuiControl* control = controlByName(argv[2]))
      object->setRoot(control);
}

ConsoleMethod(GuiEditCtrl, addNewCtrl, void, 3, 3, "")
{
   if (GuiControl* control = controlByName(argv[2]))
      object->addNewControl(control);
}

ConsoleMethod(GuiEditCtrl, addSelection, void, 3, 3, "")
{
   if (GuiControl* control = controlById(argv[2]))
      object->addSelection(control);
}

ConsoleMethod(GuiEditCtrl, removeSelection, void, 3, 3, "")
{
   if (GuiControl* control = controlById(argv[2]))
      object->removeSelection(control);
}

ConsoleMethod(GuiEditCtrl, clearSelection, void, 2, 2, "")
{
   // Empties the list without raising onClearSelected.
   object->clearSelection();
}

ConsoleMethod(GuiEditCtrl, select, void, 3, 3, "")
{
   if (GuiControl* control = controlByName(argv[2]))
      object->select(control);
}

ConsoleMethod(GuiEditCtrl, setCurrentAddSet, void, 3, 3, "")
{
   GuiControl* control = controlByName(argv[2]);
   if (!control)
   {
      Con::printf("%s(): Invalid control: %s", "setCurrentAddSet", argv[2]);
      return;
   }
   object->setCurrentAddSet(control);
}

ConsoleMethod(GuiEditCtrl, toggle, void, 2, 2, "")
{
   // Both directions clear the selection through setEditMode.
   object->setEditMode(!object->isActive());
}

ConsoleMethod(GuiEditCtrl, justify, void, 3, 3, "")
{
   object->justify(strToInt(argv[2]));
}

ConsoleMethod(GuiEditCtrl, bringToFront, void, 2, 2, "")
{
   object->bringToFront();
}

ConsoleMethod(GuiEditCtrl, pushToBack, void, 2, 2, "")
{
   object->pushToBack();
}

ConsoleMethod(GuiEditCtrl, deleteSelection, void, 2, 2, "")
{
   object->deleteSelection();
}

ConsoleMethod(GuiEditCtrl, moveSelection, void, 4, 4, "")
{
   // Offsets are read as integers, so script moves by whole units.
   object->moveSelection(Point2F(F32(strToInt(argv[2])), F32(strToInt(argv[3]))));
}

ConsoleMethod(GuiEditCtrl, saveSelection, void, 3, 3, "")
{
   object->saveSelection(argv[2]);
}

ConsoleMethod(GuiEditCtrl, loadSelection, void, 3, 3, "")
{
   object->loadSelection(argv[2]);
}

ConsoleMethod(GuiEditCtrl, selectAll, void, 2, 2, "")
{
   object->selectAll();
}

ConsoleMethod(GuiEditCtrl, getSelected, const char*, 2, 2, "")
{
   return object->getSelectedText();
}
