#pragma once
// CombatButtonData: the datablock of one combat menu button.  A queued
// request carries its id (buttonDataId) and the director's debug overlay
// lists the attack under its name; script reads the two fields.  Its
// datablock stream is SimDataBlock's.  Script functions written on the
// button's name act as its methods.

#include "console/simDatablock.h"

class CombatButtonData : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   bool onAdd() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(CombatButtonData);

   S32 buttonTextID = 0;
   StringTableEntry menuName = nullptr;
};
