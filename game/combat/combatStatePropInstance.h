#pragma once
// CombatStatePropInstance: a cover prop, the destructible state prop that
// fighters stand behind.  It counts hit points down through damaged states
// and ends in its "destroyed" state.
//
// Damaged states: "intermediateStates" holds up to four texts "NAME
// THRESHOLD", read once (the first time a state is chosen or stepped) up to
// the first unset element.  With hit points h, the state shown is the one
// with the smallest threshold t where h <= t < "hitPoints"; no such t leaves
// the state as it is; without damaged states the prop shows "start"; at 0
// or less it is destroyed: "destroyed", a decal under it, its covered
// marker loses both protections (then "onCoverDestroyed" and the prop's
// "testPropDestroyed"), and optionally its physics body goes.  Hit points
// live on the server copy.
//
// Attacks compute damage first (setPendingDamage) and land it later
// (applyPendingDamage); a destroyed prop takes none.
//
// Selection: script marks a prop selected; the client copy then draws a
// glowing ring at its foot and outlines it, reading the flag from its
// server copy.  The update carries the flag as one bit after the state
// prop's own update, every time.

#include "dgl/textureManager.h"
#include "game/fx/statePropInstance.h"

class CombatStatePropInstance : public StatePropInstance
{
   typedef StatePropInstance Parent;

public:
   static constexpr U32 MaxIntermediateStates = 4;
   /// Longest state name read from an intermediate state's text.
   static constexpr U32 MaxStateNameLength = 255;
   enum CombatPropMasks : U32
   {
      SelectedMask = 0x400,
   };
   static constexpr const char* RingTextureName = "dovik/data/ui/hud/feetringglow.png";

   CombatStatePropInstance();

   bool onAdd() override;
   void onStaticModified(const char* slotName) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   // --- damage ----------------------------------------------------------------------------

   /// Damage an attack computed and has not landed yet (negative counts as 0).
   void setPendingDamage(S32 damage);
   /// Lands the pending damage; a destroyed prop is left alone.
   void applyPendingDamage();
   /// Shows the state that the hit points call for (destroys at 0 or less).
   void updateDamagedState();
   /// Hit points to just below the next damaged state's threshold.
   void selectNextDamagedState();
   /// Full hit points again, then the state they call for.
   void resetState();
   /// Down to 0 hit points, once.
   void setDestroyed();
   void markAsSelected(bool selected);

   S32 getHitPoints() const { return mCurrentHitPoints; }
   S32 getPendingDamage() const { return mPendingDamage; }
   bool isSelected() const { return mSelected; }
   U32 getStateCount() const { return mStateCount; }
   S32 getThreshold(U32 i) const { return mThresholds[i]; }
   const TextureRef& getRingTexture() const { return mRingTexture; }

   static void initPersistFields();
   /// Tells the game view's picks which objects are cover props.
   static void consoleInit();
   DECLARE_CONOBJECT(CombatStatePropInstance);

private:
   void parseIntermediateStates();
   void destroy();
   void layDestructionDecal();
   void drawRing();

   // Script fields.
   StringTableEntry mCoveredMarkerName = nullptr;
   StringTableEntry mDestructionDecalName = nullptr;
   S32 mHitPoints = 1;
   StringTableEntry mIntermediateStates[MaxIntermediateStates] = {};
   bool mRemoveCollisionOnDestroyed = false;

   bool mSelected = false;
   S32 mCurrentHitPoints = 1;
   S32 mPendingDamage = 0;
   /// Damaged states read so far; 0 until they are read.
   U32 mStateCount = 0;
   S32 mThresholds[MaxIntermediateStates] = {};
   /// The selection ring (client copy only).
   TextureRef mRingTexture;
};
