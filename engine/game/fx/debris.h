#pragma once
// Debris: small client-only pieces thrown from a point (shell casings,
// fireballs, script pieces).  A piece is never ghosted: only its datablock
// travels.  It falls under gravity (times `gravModifier`, capped by
// `terminalVelocity`), spins, and stops dead where a physics ray from its
// render position to its next position first meets a surface; each contact
// spends a bounce, and when none is left the datablock says whether the
// piece ends, lies flat or freezes.  It deletes itself on the tick after its
// lifetime ran out.
//
// The lifetime is drawn from `lifetime` + `lifetimeVariance` x (4u - 3), so
// pieces live between lifetime - 3 x variance and lifetime + variance (a
// negative draw dies on the first frame, unmoved).  `elasticity` and
// `friction` are kept and sent but do not change the motion.  The piece's
// emitters are made and registered with it, and released when it goes; it
// neither moves nor feeds them.
//
// Datablock stream after the GameBaseData part: elasticity, friction,
// numBounces, bounceVariance, minSpinSpeed, maxSpinSpeed, four flag bytes
// (render2D, explodeOnMaxBounce, staticOnMaxBounce, snapOnMaxBounce),
// lifetime, lifetimeVariance, the spin range again, velocity,
// velocityVariance, two bytes (fade, useRadiusMass), baseRadius,
// gravModifier, terminalVelocity, a byte (ignoreWater), the texture and
// shape names (255 characters at most), and per emitter a flag and its id
// - 3 in 12 bits.

#include "dgl/textureManager.h"
#include "game/gameBase.h"

#include <memory>

class NewParticleEmitter;
class NewParticleEmitterDataBlock;
class TSShape;
class TSShapeInstance;

class DebrisData : public GameBaseData
{
   typedef GameBaseData Parent;

public:
   static constexpr U32 EmitterCount = 2;

   DebrisData();
   ~DebrisData() override;

   bool onAdd() override;
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(DebrisData);

   // "Display"
   StringTableEntry texture = nullptr;
   StringTableEntry shapeFile = nullptr;
   bool render2D = false;
   // "Datablocks"
   DataBlockRef<NewParticleEmitterDataBlock> emitters[EmitterCount];
   // "Physical Properties"
   F32 elasticity = 0.3f;
   F32 friction = 0.2f;
   S32 numBounces = 0;
   S32 bounceVariance = 0;
   F32 minSpinSpeed = 0.0f;
   F32 maxSpinSpeed = 0.0f;
   F32 gravModifier = 1.0f;
   F32 terminalVelocity = 0.0f;
   F32 velocity = 0.0f;
   F32 velocityVariance = 0.0f;
   F32 lifetime = 3.0f;
   F32 lifetimeVariance = 0.0f;
   bool useRadiusMass = false;
   F32 baseRadius = 1.0f;
   // "Behavior"
   bool explodeOnMaxBounce = false;
   bool staticOnMaxBounce = false;
   bool snapOnMaxBounce = false;
   bool fade = true;
   bool ignoreWater = true;

   /// A counted reference to the loaded shape (clients), or null.
   TSShape* shape = nullptr;
   TextureRef textureRef;
   /// Emitter ids read from the server, resolved by onAdd.
   S32 emitterIds[EmitterCount] = {};
};

class Debris : public GameBase
{
   typedef GameBase Parent;

public:
   static constexpr U32 DebrisObjectType = 0x400000;
   /// Physics categories a piece stops on.
   static constexpr U32 ContactMask = 0x7CFF;

   Debris();
   ~Debris() override;

   bool onAdd() override;
   void onRemove() override;
   bool onNewDataBlock(GameBaseData* block) override;
   void processTick(const Move* move) override;
   void advanceTime(F32 seconds) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   void setVelocity(const Point3F& velocity) override { mVelocity = velocity; }

   /// Places the piece (rotation kept) and sets its velocity.
   void init(const Point3F& position, const Point3F& velocity);

   Point3F getVelocity() const override { return mVelocity; }
   F32 getLifetimeLeft() const { return mLifetime; }
   S32 getBouncesLeft() const { return mBounces; }
   bool isStatic() const { return mStatic; }
   const Point3F& getSpin() const { return mSpin; }
   F32 getElasticity() const { return mElasticity; }
   F32 getFriction() const { return mFriction; }
   NewParticleEmitter* getEmitter(U32 slot) const
   {
      return slot < DebrisData::EmitterCount ? mEmitters[slot] : nullptr;
   }

   static void initPersistFields();
   DECLARE_CONOBJECT(Debris);

private:
   DebrisData* mDebrisData = nullptr;
   Point3F mVelocity = Point3F(0.0f, 0.0f, 4.0f);
   /// Seconds of life left.
   F32 mLifetime = 0.0f;
   S32 mBounces = 0;
   /// Degrees per second about x, y (always 0) and z.
   Point3F mSpin = Point3F(0.0f, 0.0f, 0.0f);
   F32 mElasticity = 0.0f;
   F32 mFriction = 0.0f;
   F32 mRadius = 0.2f;
   bool mStatic = false;
   std::unique_ptr<TSShapeInstance> mShapeInstance;
   /// The detail chosen when the piece was last queued for drawing.
   S32 mDetail = -1;
   NewParticleEmitter* mEmitters[DebrisData::EmitterCount] = {};
};
