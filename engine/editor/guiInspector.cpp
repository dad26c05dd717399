// GuiInspector: inspecting an object, its sections and their script methods.
#include "editor/guiInspector.h"

#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "editor/guiInspectorDynamicField.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"

// Builds and refreshes the stack of sections that shows one object. Script's inspect call leads to
// inspectObject, which either refreshes the sections in place or clears them and adds new ones
// through addGroup. Nearly every step can run script that deletes the inspector or its target, so
// both are watched through registered references and tested again before each further use. Keep
// those tests when adding a step.
IMPLEMENT_CONOBJECT(GuiInspector);

void setInspectorControlField(SimObject* control, const char* fieldName, const char* value)
{
   StringTableEntry name = StringTable->insert(fieldName);
   AbstractClassRep* rep = control->getClassRep();
   // Asking the class first keeps the value from being stored under a name that the class does not
   // declare.
   if (rep && rep->findField(name))
      control->setDataField(name, nullptr, value);
}

GuiInspector::GuiInspector() { mPadding = 1.0f; }

GuiInspector::~GuiInspector() { clearGroups(); }

void GuiInspector::onRemove()
{
   clearGroups();
   mTarget = nullptr;
   Parent::onRemove();
}

void GuiInspector::parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent)
{
   auto* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   if (!scroll)
   {
      Parent::parentResized(oldParentExtent, newParentExtent);
      return;
   }
   // The scroll control's own width: it tells its children of its content
   // area, which its borders and bar already narrow.
   setWidth(scroll->getExtent().x - F32(scroll->getBarThickness() + 4));
}

// mTarget stays set, but with no sections left the next inspectObject rebuilds them even for the
// same object.
void GuiInspector::clearGroups() { deleteListedObjects(mGroups); }

bool GuiInspector::hasGroup(const char* name) const
{
   for (const auto& group : mGroups)
      if (group && !strCompareNoCase(group->getCaption(), name))
         return true;
   return false;
}

// Takes ownership of a new, unregistered section. One that fails to register is deleted plainly; a
// registered one must go through deleteObject.
GuiInspectorGroup* GuiInspector::addGroup(GuiInspectorGroup* group)
{
   SimObjectPtr<GuiInspector> self = this;
   if (!group->registerObject())
   {
      delete group;
      return nullptr;
   }
   // Its script "onAdd" may have deleted it, or this editor.
   SimObjectPtr<GuiInspectorGroup> made = group;
   if (!made)
      return nullptr;
   // With the inspector gone nobody would list or stack the section, so it is removed here without
   // touching any member.
   if (!self)
   {
      group->deleteObject();
      return nullptr;
   }
   mGroups.push_back(group);
   addObject(group);
   return group;
}

void GuiInspector::inspectObject(SimObject* object)
{
   SimObjectPtr<GuiCanvas> canvas = getRoot();
   if (!canvas || !object)
      return;
   // Rebuilding may take the focus away, so the responder is remembered and restored at the end if
   // it still exists.
   SimObjectPtr<GuiControl> responder = canvas->getFirstResponder();
   // Registering a section or a row raises its script "onAdd", and the
   // object's hooks may reach script: either may delete this editor or the
   // object.
   SimObjectPtr<GuiInspector> self = this;
   SimObjectPtr<SimObject> watch = object;
   const auto gone = [&] { return !self || !watch; };

   // The sections of the object shown are refreshed; once cleared (an
   // unknown object asked for keeps the target) they are built again.
   if (object == mTarget.getObject() && !mGroups.empty())
   {
      object->inspectPreApply();
      if (watch)
         object->inspectPostApply();
      // Refreshing can reach script that changes mGroups, so the loop walks a copy whose entries
      // turn null when their section is deleted.
      std::vector<SimObjectPtr<GuiInspectorGroup>> groups = mGroups;
      for (auto& group : groups)
         if (GuiInspectorGroup* live = group)
            if (!gone())
               live->refreshFields();
   }
   else
   {
      clearGroups();
      if (gone())
         return;
      mTarget = object;
      addGroup(new GuiInspectorGroup(object, StringTable->insert("General"), this));
      if (gone())
         return;
      if (AbstractClassRep* rep = object->getClassRep())
         for (const AbstractClassRep::Field& field : rep->getFieldList())
            if (!gone() && field.type == AbstractClassRep::StartGroupFieldType &&
                !hasGroup(field.pGroupname))
               addGroup(new GuiInspectorGroup(object, field.pGroupname, this));
      if (gone())
         return;
      addGroup(new GuiInspectorDynamicGroup(object, StringTable->insert("Dynamic Fields"), this));
      // The object is not needed from here on, so only the inspector is tested.
      if (!self)
         return;

      for (size_t i = 0; i < mGroups.size(); ++i)
      {
         GuiInspectorGroup* group = mGroups[i];
         if (!group || strCompareNoCase(group->getCaption(), "General") ||
             (group->getStack() && group->getStack()->size() > 0))
            continue;
         // Unlisted before it is deleted, so script run by the deletion finds no dying entry in
         // the list.
         mGroups.erase(mGroups.begin() + std::ptrdiff_t(i));
         group->deleteObject();
         if (self)
            updateStack(getExtent(), getExtent());
         // Leaving at once matters: the deletion may have ended the inspector, and the loop
         // condition would read its list.
         break;
      }
   }

   if (GuiControl* stillThere = responder)
      if (self && canvas)
         canvas->setFirstResponder(stillThere);
}

// --- script methods ---------------------------------------------------------------------

ConsoleMethod(GuiInspector, inspect, void, 3, 3, "")
{
   if (SimObject* target = Sim::findObject(argv[2]))
   {
      object->inspectObject(target);
      return;
   }
   // Only a positive number that finds no object earns a warning; 0 is a quiet way to empty the
   // inspector.
   if (strToInt(argv[2]) > 0)
      Con::warnf("%s::inspect(): invalid object: %s", argv[0], argv[2]);
   object->clearGroups();
}

ConsoleMethod(GuiInspector, uninspect, void, 2, 2, "")
{
   object->clearGroups();
   object->clearTarget();
}

ConsoleMethod(GuiInspector, getInspectObject, const char*, 2, 2, "")
{
   // The reference empties itself when the object is deleted, so script then gets "" and not a
   // stale id.
   SimObject* target = object->getInspectObject();
   return target ? SimObject::getIdString(target) : "";
}

ConsoleMethod(GuiInspector, setName, void, 3, 3, "")
{
   if (SimObject* target = object->getInspectObject())
      target->assignName(StringTable->insert(argv[2], true));
}
