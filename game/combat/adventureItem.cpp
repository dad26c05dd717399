// Adventure item datablocks and the boss health display.
#include "game/combat/adventureItem.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/stringTable.h"

#include <algorithm>

// Registers a shape datablock that sends one extra text to clients, and a per-frame object that
// moves currentHealth toward desiredHealth and feeds both to gui controls. packData and unpackData
// must keep the same order: the parent's data first, then the text. The console methods look an
// object up and pass it to the assign methods, which check its type before advanceTime uses it.
IMPLEMENT_CO_DATABLOCK(AdventureItemData);
IMPLEMENT_CONOBJECT(BossHealth);

// --- AdventureItemData ------------------------------------------------------------------

void AdventureItemData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("gameStateFieldName", TypeString, Offset(gameStateFieldName, AdventureItemData));
}

void AdventureItemData::packData(BitStream* stream)
{
   Parent::packData(stream);
   // An unset field is sent as empty text, so unpackData still finds a string to read.
   stream->writeString(gameStateFieldName ? gameStateFieldName : "");
}

void AdventureItemData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   char name[256];
   stream->readString(name);
   // The buffer ends with this call, so the field has to point at the string table's copy.
   gameStateFieldName = StringTable->insert(name);
}

// --- BossHealth -------------------------------------------------------------------------

void BossHealth::initPersistFields()
{
   addField("desiredHealth", TypeF32, Offset(desiredHealth, BossHealth));
   inheritFields(&Parent::initPersistFields);
}

void BossHealth::advanceTime(F32 timeDelta)
{
   // Each step stops at desiredHealth, so a long frame cannot overshoot. From 1.0 toward 0.2, a
   // timeDelta of 0.5 takes off 0.25 and leaves 0.75.
   if (desiredHealth < currentHealth)
      currentHealth = std::max(currentHealth - SlideRate * timeDelta, desiredHealth);
   else if (desiredHealth > currentHealth)
      currentHealth = std::min(currentHealth + SlideRate * timeDelta, desiredHealth);
   // A control's own code may delete the other one; each is read afresh.
   if (GuiControl* slide = slideControl)
      slide->setInitiativePCT(1.0f - currentHealth);
   // A desiredHealth of 0.2 sends 0.8 here at once, while the slide control is still catching up.
   if (GuiControl* pop = popControl)
      pop->setInitiativePCT(1.0f - desiredHealth);
}

void BossHealth::onDelete() { deleteObject(); }

bool BossHealth::assignPopControl(SimObject* object)
{
   // The cast of a null pointer is null, so an object that was not found ends as false too.
   auto* control = dynamic_cast<GuiControl*>(object);
   if (control)
      popControl = control;
   return control != nullptr;
}

bool BossHealth::assignSlideControl(SimObject* object)
{
   auto* control = dynamic_cast<GuiControl*>(object);
   if (control)
      slideControl = control;
   return control != nullptr;
}

ConsoleMethod(BossHealth, assignPopControl, void, 3, 3, "(control)")
{
   if (!object->assignPopControl(Sim::findObject(argv[2])))
      Con::errorf("Failed to connect pop control %s to boss health!", argv[2]);
}

ConsoleMethod(BossHealth, assignSlideControl, void, 3, 3, "(control)")
{
   if (!object->assignSlideControl(Sim::findObject(argv[2])))
      Con::errorf("Failed to connect slide control %s to boss health!", argv[2]);
}
