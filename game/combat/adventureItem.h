#pragma once
// Adventure items and the boss health display.
//
// AdventureItemData is the datablock of a thing the party finds and carries
// outside combat: a shape datablock that also names the GameState field
// counting the item.
//
// BossHealth eases a boss fight's health display every frame: scripts set
// desiredHealth (a fraction), the pop control shows the missing part at
// once and the slide control follows at half the bar a second.  Both
// controls are held as watched references, so a deleted control is simply
// no longer fed.

#include "console/simObject.h"
#include "core/iTickable.h"
#include "game/shapeBase.h"
#include "gui/core/guiControl.h"


class AdventureItemData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(AdventureItemData);

   StringTableEntry gameStateFieldName = nullptr;
};

class BossHealth : public SimObject, public virtual ITickable
{
   typedef SimObject Parent;

public:
   /// Half the bar a second.
   static constexpr F32 SlideRate = 0.5f;

   void interpolateTick(F32) override {}
   void processTick() override {}
   void advanceTime(F32 timeDelta) override;
   void onDelete() override;

   /// False (and the control kept) unless the object is a GuiControl.
   bool assignPopControl(SimObject* object);
   bool assignSlideControl(SimObject* object);

   static void initPersistFields();
   DECLARE_CONOBJECT(BossHealth);

   SimObjectPtr<GuiControl> slideControl;
   SimObjectPtr<GuiControl> popControl;
   F32 currentHealth = 1.0f;
   F32 desiredHealth = 1.0f;
};
