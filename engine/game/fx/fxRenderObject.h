#pragma once
// fxRenderObject: a revolving sign.  One textured square of QuadSize units
// stands upright (in the object's x-z plane) and turns about the object's z
// axis at QuadRotateSpeed degrees a second of simulation time.  The turn is
// gathered at each drawing from the simulation clock, so the first drawing
// turns by the whole time since the clock started (modulo 360) and the sign
// holds still while the clock does.  Without a texture nothing is drawn.
// ObjColor is stored and sent only.
//
// The server object sends its fields in the first update and after an edit
// in the object editor (inspectPostApply), nowhere else:
//   flag (bit 0x1): affine transform, Texture, QuadSize and QuadRotateSpeed
//   (raw floats), ObjColor r g b a (bytes)

#include "dgl/textureManager.h"
#include "math/mColor.h"
#include "sim/sceneObject.h"

class fxRenderObject : public SceneObject
{
   typedef SceneObject Parent;

public:
   enum RenderObjectMasks : U32
   {
      FieldsMask = 0x1,
   };

   fxRenderObject();

   bool onAdd() override;
   void onRemove() override;
   void inspectPostApply() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   /// Degrees turned so far.
   F32 getAngle() const { return mAngle; }
   U32 getTextureHandle() const { return mTexture.getHandle(); }

   static void initPersistFields();
   DECLARE_CONOBJECT(fxRenderObject);

private:
   void setQuadBox();

   F32 mQuadSize = 5.0f;
   F32 mQuadRotateSpeed = 90.0f;
   StringTableEntry mTextureName;
   ColorI mObjColor = ColorI(255, 0, 0, 255);
   TextureRef mTexture;
   F32 mAngle = 0.0f;
   /// Simulation milliseconds at the last drawing.
   U32 mLastRenderTime = 0;
};
