#pragma once
// GuiTickCtrl: a control that also takes part in the engine's fixed 32 ms
// ticks, from the frame after it is made until it is deleted (or until
// script turns its ticking off).  This class does nothing in the three tick
// operations; animated controls override them.

#include "core/iTickable.h"
#include "gui/core/guiControl.h"

class GuiTickCtrl : public GuiControl, public virtual ITickable
{
   typedef GuiControl Parent;

public:
   GuiTickCtrl() = default;

   DECLARE_CONOBJECT(GuiTickCtrl);

   void interpolateTick(F32) override {}
   void processTick() override {}
   void advanceTime(F32) override {}
};
