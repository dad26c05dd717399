#pragma once
// Pick-list rows for fields that name a datablock: a pop-up of the names of
// the datablocks of the field's class (and its subclasses).  A pick assigns
// the field by name and inspects the object again.
//
//   GuiInspectorDatablockField          every datablock of the class
//   GuiInspectorContextDatablockField   context datablocks, set through setContext
//   GuiInspectorGuiParticleDataField    emitters of "FEParticleGroup" first, then
//                                       those of the datablock group
//
// Each list is sorted in descending order of the names ignoring case.
// Datablocks without a name are left out (a pick assigns by name).

#include "editor/guiInspectorField.h"

#include <string>
#include <vector>

class SimSet;

class GuiInspectorDatablockField : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorDatablockField);

   GuiControl* createEditControl() override;
   /// The class whose datablocks are listed, by name ignoring case; warns
   /// and keeps the old one when there is no such class.
   void setClassName(const char* className);

protected:
   /// The pop-up's command.
   virtual std::string pickCommand(S32 popUpId);
   /// The names to list, in the pop-up's order.
   virtual std::vector<const char*> listNames();
   /// Named members of the set whose class chain holds desiredClass (and,
   /// when given, the class `kind`), sorted Z to a ignoring case.
   std::vector<const char*> namesInSet(SimSet* set, const char* kind = nullptr) const;

   AbstractClassRep* mDesiredClass = nullptr;
};

class GuiInspectorContextDatablockField : public GuiInspectorDatablockField
{
   typedef GuiInspectorDatablockField Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorContextDatablockField);

protected:
   std::string pickCommand(S32 popUpId) override;
   std::vector<const char*> listNames() override;
};

class GuiInspectorGuiParticleDataField : public GuiInspectorDatablockField
{
   typedef GuiInspectorDatablockField Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorGuiParticleDataField);

protected:
   std::vector<const char*> listNames() override;
};
