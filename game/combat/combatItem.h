#pragma once
// Combat items: things a fighter throws during a fight (a lure that draws
// characters to it, a distraction).
//
// CombatItemData is the datablock: how the item brakes and sticks, what it
// collides with, the numbers the party's lure logic reads (closeDistance)
// and an optional particle effect.  Script answers "canLureCharacterType"
// on it for the character types it can lure.
//
// CombatItem is the flying object: a shape with a sphere body in the
// physics world (server copy only; the client copy follows the server
// copy's body, both living in one process).  It is launched on a ballistic
// arc (launchTo) or tossed ahead of its thrower (tossForward), passes
// through its thrower and through world geometry while rising, brakes to a
// stop on the ground within stopTime, and raises the datablock's
// "onCombatItemStop" once when it comes to rest (or falls below -1000).

#include "core/iTickable.h"
#include "game/shapeBase.h"
#include "physics/vode.h"

class NewParticleEmitter;
class NewParticleEmitterDataBlock;

class CombatItemData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   bool onAdd() override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(CombatItemData);

   F32 stopTime = 0.5f;
   bool sticky = false;
   bool distractItem = true;
   bool collideWithProps = false;
   bool collideWithActors = true;
   S32 distractedAttackCount = 1;
   F32 closeDistance = 1.5f;
   DataBlockRef<NewParticleEmitterDataBlock> particleEmitter;
   Point3F particleOffset{0.0f, 0.0f, 0.0f};
   /// The emitter's id as received, resolved in onAdd.
   S32 particleEmitterId = 0;
};

class CombatItem : public ShapeBase, public virtual ITickable
{
   typedef ShapeBase Parent;

public:
   /// The item bit among the physics categories.
   static constexpr U32 ItemCategory = 0x200000;
   static constexpr U32 CategoryBits = ItemCategory | StaticShapeObjectType | PlayerObjectType;
   /// The eight world bits, game objects, shapes and cameras.
   static constexpr U32 CollideBits = 0xff | GameBaseObjectType | ShapeBaseObjectType | CameraObjectType;
   static constexpr U32 WorldBits = 0xff;
   static constexpr U32 PropBits = StaticShapeObjectType | PlayerObjectType;
   /// Below this height the item counts as at rest.
   static constexpr F32 LostHeight = -1000.0f;
   /// The smallest flight sphere's diameter.
   static constexpr F32 MinDiameter = 1.5f;

   CombatItem();
   ~CombatItem() override;

   bool onNewDataBlock(GameBaseData* block) override;
   bool onAdd() override;
   void onRemove() override;
   void onStaticModified(const char* slotName) override;

   void createPhysics() override;
   void destroyPhysics() override;
   void updatePhysicsTransform() override;
   void updatePhysicsSize() override;
   bool onPhysicsContact(dContact* contact, dxGeom* other, bool isFirst) override;

   // The server copy moves every frame as a tickable (the server's
   // process list only ticks); a client copy follows its process list.
   void interpolateTick(F32) override {}
   using ShapeBase::processTick;
   void processTick() override {}
   void advanceTime(F32 seconds) override;

   /// A ballistic arc from the item's position to the target (half a unit
   /// short of it unless sticky).
   void launchTo(const Point3F& target, SceneObject* thrower);
   /// Three units a second along the direction and five up.
   void tossForward(const Point3F& direction, SceneObject* thrower);
   /// The datablock's "canLureCharacterType" answer.
   bool canLure(const char* characterType);
   void triggerParticleEffect();
   /// Freezes the item where it is: no forces, no gravity, no collisions
   /// (script's disableCollision).  Not SceneObject::disableCollision, the
   /// counter a query raises to leave an object out: an item left out of
   /// a ray cast must not stop falling.
   void freeze();

   CombatItemData* getItemData() const { return mItemData; }
   dBodyID getBody() const { return mBody.body(); }
   dGeomID getSphere() const { return mBody.geom(); }
   F32 getSize() const { return mSize; }
   NewParticleEmitter* getEmitter() const;
   bool isSliding() const { return mSliding; }
   Point2F getBrake() const { return mBrake; }
   bool isStopNotified() const { return mStopNotified; }
   Point3F getBodyVelocity() const;
   F32 getSphereRadius() const;
   F32 getBodyMass() const;

   DECLARE_CONOBJECT(CombatItem);

private:
   void buildBody();
   /// Mass and sphere for the current scale.
   void sizeBody();
   /// The body that moves this copy (the server copy's for a client copy).
   const vode::BodyGeom* sourceBody() const;
   /// Stops the body; the notice follows.
   void stopBody();
   /// "onCombatItemStop", once.
   void notifyStop();
   bool groundRule(const Point3F& velocity);

   CombatItemData* mItemData = nullptr;
   /// The body and its sphere (server copy only).
   vode::BodyGeom mBody;
   SimObjectPtr<SceneObject> mThrower;
   SimObjectPtr<NewParticleEmitter> mEmitter;
   F32 mSize = -1.0f;
   bool mSliding = false;
   Point2F mBrake{0.0f, 0.0f};
   bool mStopNotified = false;
   /// The item came to rest; the notice goes out with the next frame.
   bool mStopPending = false;
};
