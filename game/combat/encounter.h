#pragma once
// Encounter: one fight of the story.  It names the script object that runs
// the fight, whether the fight can still be started and whether it comes
// back once won, and the fight's three music events.
//
// Whether the fight was won is story progress: the dynamic field
// "Encounter_<name>" of the registered game state, "0" or "1".  An encounter
// added while that field begins with "1" and that does not respawn switches
// itself off.  Without a game state (or without a name) nothing is read or
// written and `active` stays as the mission set it.

#include "console/simObject.h"

class Encounter : public SimObject
{
   typedef SimObject Parent;

public:
   bool onAdd() override;
   void onStaticModified(const char* slotName) override;
   void onDeleteNotify(SimObject* object) override;

   /// Points `script` at the object (or none), watching it so that a
   /// deleted script object leaves none behind.
   void setScript(SimObject* object);

   static void initPersistFields();
   DECLARE_CONOBJECT(Encounter);

   SimObject* script = nullptr;
   bool active = false;
   bool respawn = false;
   StringTableEntry encounterMusic;
   StringTableEntry encounterSuccessMusic;
   StringTableEntry encounterFailMusic;

   Encounter();

private:
   /// The object `script` was last watched for, to stop watching it.
   SimObject* mWatchedScript = nullptr;
};
