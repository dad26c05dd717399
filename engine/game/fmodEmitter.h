#pragma once
// FMODEmitter: a spot in the world that plays a sound event.  Mission
// designers place it and name the event; the game's trigger scripts call its
// onTrigger method when the player's character comes near (play the event at
// the emitter) or leaves (stop the event by its path).  The emitter keeps no
// handle of what it started.  In the mission editor it shows as a small box.
//
// Ghosts exist (the class is ghostable) but carry no state, and a ghost
// ignores triggers: the server's emitter plays.

#include "sim/sceneObject.h"

class FMODEmitter : public SceneObject
{
   typedef SceneObject Parent;

public:
   FMODEmitter();

   bool onAdd() override;
   void onRemove() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   /// The editor's box: a unit cube, black, carried by the transform and scale.
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;

   /// "onTrigger": object entered (1) or left (anything else) the trigger.
   void onTrigger(SimObject* object, S32 entered);

   StringTableEntry getEventPath() const { return mEventPath; }

   static void initPersistFields();
   DECLARE_CONOBJECT(FMODEmitter);

private:
   StringTableEntry mEventPath;  ///< "FMOD_Event"
};
