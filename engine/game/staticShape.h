#pragma once
// StaticShape: a ShapeBase placed in a mission that does not move by itself
// (scenery with threads and the rest of the shape layer); its transform and
// scale change only when script or an editor sets them.  It adds a powered
// flag, the per-object lighting options, a datablock type with a free type
// mask (the low 24 bits of `dynamicType` join the object's type bits), and
// updates of its transform and lighting options:
//
//   PositionMask  flag, the transform (affine form), the scale as three floats
//   (always)      the powered flag
//   LightingMask  flag, the lighting switches and the custom ambient colour
//                 (four bytes), then up to 7 light-group ids (count in 3
//                 bits, 12 bits each)
//
// A ScopeAlwaysShape is a StaticShape every client connection has in scope,
// so it is ghosted to every client wherever the camera is.

#include "game/shapeBase.h"

class StaticShapeData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   StaticShapeData();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(StaticShapeData);

   bool noIndividualDamage = false;
   /// Extra type bits of the datablock's shapes (the low 24 bits are used).
   S32 dynamicType = 0;
};

class StaticShape : public ShapeBase
{
   typedef ShapeBase Parent;

public:
   enum StaticShapeMasks : U32
   {
      PositionMask = Parent::NextFreeMask,
      LightingMask = Parent::NextFreeMask << 1,
      NextFreeMask = Parent::NextFreeMask << 2,
   };
   StaticShape();

   bool onAdd() override;
   void onRemove() override;
   /// Takes only a StaticShapeData; raises "onNewDataBlock" on the server.
   bool onNewDataBlock(GameBaseData* block) override;
   void interpolateTick(F32 delta) override {}
   /// Marks PositionMask.
   void setTransform(const MatrixF& transform) override;
   /// The server sends everything again after an edit.
   void inspectPostApply() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   /// Server objects only; a client copy keeps what it was sent.
   void setPoweredState(bool powered);
   bool isPowered() const { return mPowered; }

   static void initPersistFields();
   DECLARE_CONOBJECT(StaticShape);

protected:
   bool mPowered = false;
};

class ScopeAlwaysShapeData : public StaticShapeData
{
   typedef StaticShapeData Parent;

public:
   DECLARE_CONOBJECT(ScopeAlwaysShapeData);
};

class ScopeAlwaysShape : public StaticShape
{
   typedef StaticShape Parent;

public:
   static constexpr U32 ScopeAlwaysShapeObjectType = 0x10000000;

   ScopeAlwaysShape();
   DECLARE_CONOBJECT(ScopeAlwaysShape);
};
