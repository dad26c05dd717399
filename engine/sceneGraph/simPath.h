#pragma once
// Markers and paths: the invisible positions level designers place in a
// mission.
//
// BaseMarker shows itself only while the mission editor is open: it joins
// the scene and is ghosted (scope-always) between onEditorEnable and
// onEditorDisable, and draws a small wireframe tetrahedron in its colour.  A
// Marker is one knot of a path; a Path is a group of markers that the server
// turns into a timed path of the server path manager (sceneGraph/
// pathManager.h) when the mission has loaded (pathOnMissionLoadDone) and
// again whenever one of its markers is edited, added or removed, under the
// same id.
//
// A marker's seqNum is the member count of its group when it joins, whatever
// the mission file said; paths order their markers by seqNum with an
// unstable sort, so markers of equal seqNum keep no order.

#include "console/simSet.h"
#include "math/mColor.h"
#include "sim/sceneObject.h"

class BaseMarker : public SceneObject
{
   typedef SceneObject Parent;

public:
   enum : U32
   {
      /// The update bit of an edit (the whole update is sent whatever the mask).
      EditedMask = 0x8,
      /// Its physics category.
      MarkerCategoryBit = 0x40000,
   };

   BaseMarker();

   bool onAdd() override;
   void onRemove() override;
   void onStaticModified(const char* slotName) override;
   void inspectPostApply() override;
   /// Markers exist on clients and in the scene only while the editor is open.
   void onEditorEnable() override;
   void onEditorDisable() override;
   /// The affine transform and the colour's four bytes; the scale is not sent.
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   /// A wireframe tetrahedron around the point, in the current matrices.
   virtual void renderShape(const Point3F& centre);

   const ColorF& getColor() const { return mColor; }

   static void initPersistFields();
   DECLARE_CONOBJECT(BaseMarker);

protected:
   /// Each face (three corner indices) as a closed line strip of the
   /// corners a quarter size about the centre, in the colour with alpha 1.
   void renderFaceOutlines(const Point3F* corners, const U32 (*faces)[3], U32 faceCount,
                           const Point3F& centre);

   ColorF mColor = ColorF(1.0f, 0.0f, 0.0f, 1.0f);
};

class Marker : public BaseMarker
{
   typedef BaseMarker Parent;

public:
   enum KnotType : S32
   {
      KnotNormal = 0,
      KnotPositionOnly = 1,
      KnotKink = 2,
   };
   enum SmoothingType : S32
   {
      SmoothingLinear = 0,
      SmoothingSpline = 1,
   };

   Marker();

   void onGroupAdd() override;
   /// Rebuilds the path the marker belongs to.
   void inspectPostApply() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(Marker);

   S32 mSeqNum = 0;
   S32 mSmoothingType = SmoothingSpline;
   /// Stored and edited; the path builder does not use it.
   S32 mKnotType = KnotNormal;
   S32 mMSToNext = 1000;
   bool mMeleeAttackProtected = false;
   bool mRangedAttackProtected = false;
   S32 mDelayTimeMS = 0;
   /// The wait varies by up to this much either way.
   S32 mDelayTimeVarianceMS = 0;
   StringTableEntry mAnimationName;
};

class Path : public SimGroup
{
   typedef SimGroup Parent;

public:
   /// Rebuilds the path when a marker joins a path that has been built.
   void addObject(SimObject* object) override;
   void removeObject(SimObject* object) override;

   /// Turns the markers into a server path: under the path's id while that
   /// id is still in the server path manager's table, else under a new one.
   void buildServerPath();
   /// Orders the members with compareMarkers.
   void sortMarkers();

   S32 getPathId() const { return mPathId; }
   bool isLooping() const { return mIsLooping; }

   static void initPersistFields();
   DECLARE_CONOBJECT(Path);

private:
   /// -1 until the path is first built.
   S32 mPathId = -1;
   /// The manager's clear count when mPathId was handed out: an id from
   /// before a clear may meanwhile belong to another path.
   U32 mPathGeneration = 0;
   bool mIsLooping = true;
};

/// Non-markers first (equal to each other), then markers by ascending
/// seqNum: negative, zero or positive.
S32 compareMarkers(const SimObject* a, const SimObject* b);
