#pragma once
// NewParticleEmitterNode: a mission-placed holder of a particle emitter.
// Its client copy owns one emitter and feeds it every frame at the node's
// transform (no interpolation from the last position) with the node's up
// axis times `velocity`, the frame time scaled by the datablock's
// `timeMultiple`; its server copy plays `FMODSoundEvent` at its position
// while active (the event is not sent).  Both copies live in one process,
// so the server copy keeps a pointer to its client copy and the script
// methods called on it act on the client's emitter.
//
// Update after GameBase's: the transform (16 floats, row by row), the scale
// (3 floats), a flag and the emitter datablock's id (32 bits), a flag and
// under ActiveMask the active byte, and the debug flag.

#include "audio/soundSystem.h"
#include "game/gameBase.h"

class NewParticleEmitter;
class NewParticleEmitterDataBlock;

class NewParticleEmitterNodeData : public GameBaseData
{
   typedef GameBaseData Parent;

public:
   bool onAdd() override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(NewParticleEmitterNodeData);

   F32 timeMultiple = 1.0f;
   bool activeOnStartup = true;
};

class NewParticleEmitterNode : public GameBase
{
   typedef GameBase Parent;

public:
   enum NodeMasks : U32
   {
      ActiveMask = NextFreeMask,
   };

   NewParticleEmitterNode();
   ~NewParticleEmitterNode() override;

   bool onAdd() override;
   void onRemove() override;
   void onGroupAdd() override;
   void setHidden(bool hidden) override;
   bool onNewDataBlock(GameBaseData* block) override;
   void processTick(const Move* move) override;
   void advanceTime(F32 seconds) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   void setActive(bool active);
   bool isActive() const { return mActive; }
   /// Stops this copy's playing sound event.
   void stopSound();
   /// The copy whose emitter the script methods act on: this one when it
   /// is a client copy, else the server copy's client copy (may be none).
   NewParticleEmitterNode* getClientCopy();
   /// Replaces the emitter by one of the datablock (client copies).
   void rebuildEmitter(NewParticleEmitterDataBlock* dataBlock);
   void setDebug(bool debug);

   NewParticleEmitter* getEmitter() const { return mEmitter; }
   NewParticleEmitterDataBlock* getEmitterDataBlock() const { return mEmitterDataBlock; }
   bool isSoundPlaying() const { return mSoundPlaying; }

   static void initPersistFields();
   DECLARE_CONOBJECT(NewParticleEmitterNode);

private:
   NewParticleEmitterNodeData* mNodeData = nullptr;
   DataBlockRef<NewParticleEmitterDataBlock> mEmitterDataBlock;
   F32 mVelocity = 1.0f;
   bool mActive = true;
   StringTableEntry mSoundEvent = nullptr;
   S32 mEmitterDataBlockId = 0;
   FMOD::Event mSound = {};
   bool mSoundPlaying = false;
   NewParticleEmitter* mEmitter = nullptr;
   bool mDebug = false;
   /// On the server copy: its client copy, cleared when that goes.
   SimObjectPtr<NewParticleEmitterNode> mClientCopy;
};
