#pragma once
// Mission markers: shapes that mark spots of a mission for scripts and the
// mission editor.  A marker is in the scene (drawn, found by container
// searches) only while the world is being edited: added when the editor
// wakes or when it is added while `$editingMission` is set, removed when the
// editor sleeps.  Markers are ghosted to every client and keep no click
// contexts.
//
// WayPoint adds a label and a team number; its client copies gather in
// "WayPointSet".  SpawnSphere adds a radius and three weights for the
// scripts that choose spawn points.
//
// Updates, each after the ShapeBase part:
//   PositionMask      flag, transform (affine), scale (3 floats)
//   WayPoint:  NameMask flag, name (string of at most 255);
//              TeamMask flag, team (32 bits);
//              HiddenFlagMask flag, the hidden flag
//   SpawnSphere: RadiusMask flag, radius, sphereWeight, indoorWeight,
//              outdoorWeight (floats)

#include "game/shapeBase.h"

class WayPoint;

class MissionMarkerData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   DECLARE_CONOBJECT(MissionMarkerData);
};

class MissionMarker : public ShapeBase
{
   typedef ShapeBase Parent;

public:
   enum MissionMarkerMasks : U32
   {
      PositionMask = Parent::NextFreeMask,
      NextFreeMask = Parent::NextFreeMask << 1,
   };

   MissionMarker();

   bool onAdd() override;
   void onRemove() override;
   void inspectPostApply() override;
   void onEditorEnable() override;
   void onEditorDisable() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   /// Marks PositionMask.
   void setTransform(const MatrixF& transform) override;
   /// Takes only a MissionMarkerData; raises "onNewDataBlock" on the server.
   bool onNewDataBlock(GameBaseData* block) override;

   bool isAddedToScene() const { return mAddedToScene; }

   DECLARE_CONOBJECT(MissionMarker);

protected:
   bool mAddedToScene = false;
};

/// A waypoint's team: the number, and the waypoint that owns the value (set
/// when the server copy is added), which a change marks for sending.
struct WayPointTeam
{
   S32 mTeamId = 0;
   WayPoint* mWayPoint = nullptr;
};

class WayPoint : public MissionMarker
{
   typedef MissionMarker Parent;

public:
   enum WayPointMasks : U32
   {
      NameMask = Parent::NextFreeMask,
      TeamMask = Parent::NextFreeMask << 1,
      HiddenFlagMask = Parent::NextFreeMask << 2,
      NextFreeMask = Parent::NextFreeMask << 3,
   };

   WayPoint();

   bool onAdd() override;
   void inspectPostApply() override;
   /// Stores the flag (nothing of the scene object's handling); a server
   /// copy marks HiddenFlagMask.
   void setHidden(bool hidden) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   StringTableEntry getWayPointName() const { return mName; }
   S32 getTeam() const { return mTeam.mTeamId; }

   static void initPersistFields();
   DECLARE_CONOBJECT(WayPoint);

private:
   StringTableEntry mName;
   WayPointTeam mTeam;
};

class SpawnSphere : public MissionMarker
{
   typedef MissionMarker Parent;

public:
   enum SpawnSphereMasks : U32
   {
      RadiusMask = Parent::NextFreeMask,
      NextFreeMask = Parent::NextFreeMask << 1,
   };

   bool onAdd() override;
   void inspectPostApply() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   F32 getRadius() const { return mRadius; }
   F32 getSphereWeight() const { return mSphereWeight; }
   F32 getIndoorWeight() const { return mIndoorWeight; }
   F32 getOutdoorWeight() const { return mOutdoorWeight; }

   static void initPersistFields();
   DECLARE_CONOBJECT(SpawnSphere);

private:
   F32 mRadius = 100.0f;
   F32 mSphereWeight = 100.0f;
   F32 mIndoorWeight = 100.0f;
   F32 mOutdoorWeight = 100.0f;
};
