#pragma once
// Placed camera decorations, created by class name from missions and
// scripts, held on the server and ghosted (scope-always) to every client:
//
// BillboardedQuad: a textured quad of half size scale x by scale z that
// faces the camera (fully, about z only with clampZ, or not at all with
// clampAll; drawHorizontal lays it flat), drawn additively in white or in
// `color` (overrideColor), black within 3 units of the camera and at full
// colour from 6.
//
// AnimatedBillboardedQuad: the quad showing one cell of a sprite sheet of
// horizontalCount x verticalCount cells, stepping along a row and then to
// the next every switchTime seconds and holding the last cell.  While the
// last cell is held every further step runs callbackCommand, on the server
// object only (a client copy would run text a peer sent, and in one process
// it would run twice).  A switchTime at or below 0 (or NaN) holds the
// current cell; counts of 0 count as 1 (counts are unsigned).
//
// BillboardedObject: a shape placed as a scene object, drawn whole, or only
// its translucent parts when `translucent` is set.  A shape that does not
// load leaves the client copy without an instance: it draws nothing.
//
// Updates (after SceneObject's, which writes nothing):
//   BillboardedQuad, flag (bit 0x8 or 0x2): affine transform, scale x y z
//     (raw floats), textureName, clampZ, clampAll, color r g b a (bytes),
//     overrideColor, offset (raw float), disableDepthTest, drawHorizontal
//   AnimatedBillboardedQuad then, flag (bit 0x10): horizontalCount,
//     verticalCount (32 bits), switchTime (raw float), callbackCommand;
//     flag (bit 0x10): column and row (32 bits)
//   BillboardedObject, flag (bit 0x8): affine transform, scale, shapeName,
//     clampX, clampY, clampZ, translucent

#include "core/iTickable.h"
#include "dgl/textureManager.h"
#include "math/mColor.h"
#include "sim/sceneObject.h"

#include <memory>

class TSShape;
class TSShapeInstance;

class BillboardedQuad : public SceneObject
{
   typedef SceneObject Parent;

public:
   enum QuadMasks : U32
   {
      FieldsMask = 0x8,
      NextFreeMask = 0x10,
   };

   BillboardedQuad();

   bool onAdd() override;
   void onRemove() override;
   void onStaticModified(const char* slotName) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   /// The texture coordinates of the four corners, (-x,-z) (x,-z) (x,z) (-x,z).
   virtual void getTexCoords(F32 coords[4][2]) const;

   /// Names a new texture and marks the fields for sending.
   void setTextureName(const char* name);
   /// The loaded texture's handle (0 for none).
   U32 getTextureHandle() const { return mTexture.getHandle(); }

   static void initPersistFields();
   DECLARE_CONOBJECT(BillboardedQuad);

protected:
   /// On a client copy: points the texture at textureName.
   void loadTexture();

   StringTableEntry mTextureName;
   bool mClampZ = false;
   bool mClampAll = false;
   ColorI mColor = ColorI(0, 0, 0, 255);
   bool mOverrideColor = false;
   F32 mOffset = 0.0f;
   bool mDisableDepthTest = false;
   bool mDrawHorizontal = false;
   TextureRef mTexture;
};

class AnimatedBillboardedQuad : public BillboardedQuad, public virtual ITickable
{
   typedef BillboardedQuad Parent;

public:
   enum AnimationMasks : U32
   {
      AnimationMask = Parent::NextFreeMask,
   };
   /// Steps one advance may take; past it the rest of the time is dropped,
   /// so a tiny switchTime cannot stall a frame.
   static constexpr U32 MaxStepsPerAdvance = 4096;

   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   void getTexCoords(F32 coords[4][2]) const override;

   void interpolateTick(F32) override {}
   void processTick() override {}
   void advanceTime(F32 timeDelta) override;

   /// Back to the first cell (the time gathered is kept).
   void restart();

   U32 getColumn() const { return mColumn; }
   U32 getRow() const { return mRow; }
   F32 getAccumulated() const { return mAccumulated; }

   static void initPersistFields();
   DECLARE_CONOBJECT(AnimatedBillboardedQuad);

private:
   // Counts are taken as unsigned; no columns or rows count as one.
   U32 columns() const { return mHorizontalCount == 0 ? 1u : U32(mHorizontalCount); }
   U32 rows() const { return mVerticalCount == 0 ? 1u : U32(mVerticalCount); }

   S32 mHorizontalCount = 1;
   S32 mVerticalCount = 1;
   F32 mSwitchTime = 1.0f;
   StringTableEntry mCallbackCommand = nullptr;
   U32 mColumn = 0;
   U32 mRow = 0;
   F32 mAccumulated = 0.0f;
};

class BillboardedObject : public SceneObject
{
   typedef SceneObject Parent;

public:
   enum ObjectMasks : U32
   {
      FieldsMask = 0x8,
   };

   BillboardedObject();
   ~BillboardedObject() override;

   bool onAdd() override;
   void onRemove() override;
   void onStaticModified(const char* slotName) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   /// Names a new shape and marks the fields for sending.
   void setShapeName(const char* name);
   TSShapeInstance* getShapeInstance() const { return mShapeInstance.get(); }

   static void initPersistFields();
   DECLARE_CONOBJECT(BillboardedObject);

private:
   /// On a client copy: the instance of shapeName, or none.
   void loadShape();

   StringTableEntry mShapeName;
   bool mClampX = false;
   bool mClampY = false;
   bool mClampZ = false;
   bool mTranslucent = false;
   TSShape* mShape = nullptr;
   std::unique_ptr<TSShapeInstance> mShapeInstance;
};
