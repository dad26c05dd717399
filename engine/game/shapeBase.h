#pragma once
// ShapeBase: the game object a client controls, or whose view its camera
// takes.  In this form it has no shape or datablock yet: its eye is the
// object's transform, its field of view is its own (90 degrees until set,
// kept as given), and the checksum of its packet data is the CRC-32 of what
// writePacketData writes, so that a subclass with state lets the server
// see when the client's copy differs.  As a connection's scope object it
// puts itself in scope, and what its scene graph sees from its eye, or
// outside a scene graph whatever the server's container holds.

#include "game/gameBase.h"

class ShapeBase : public GameBase
{
   typedef GameBase Parent;

public:
   enum : U32
   {
      /// Bytes the packet data of one object may take in the checksum.
      PacketDataChecksumBytes = 1500,
   };

   /// The object transform (the eye node's, once shapes have one).
   virtual void getEyeTransform(MatrixF* transform);

   U32 getPacketDataChecksum(GameConnection* connection) override;
   void getCameraTransform(F32* position, MatrixF* transform) override;
   F32 getCameraFov() override { return mCameraFov; }
   void setCameraFov(F32 fov) override { mCameraFov = fov; }
   /// Within the default camera range of 5 to 90 degrees.
   bool isValidCameraFov(F32 fov) override { return fov >= 5.0f && fov <= 90.0f; }

   F32 getUpdatePriority(CameraScopeQuery* focus, U32 updateMask, S32 updateSkips) override;
   void onCameraScopeQuery(NetConnection* connection, CameraScopeQuery* query) override;

   DECLARE_CONOBJECT(ShapeBase);

protected:
   F32 mCameraFov = 90.0f;
};
