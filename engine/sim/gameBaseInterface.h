#pragma once
// What a game connection asks of the objects it controls and of the object
// its camera follows.  Those are game objects (GameBase, and ShapeBase for
// control and camera objects), which live in the game-object layer above
// this one; GameBase implements this face with the base answers and
// ShapeBase refines them.  A connection holds such an object by a
// self-clearing SceneObject reference and reaches this face through it.
//
// The packet data pair is an object's full state as the connection sends
// it when the client's copy disagrees with the server's; the checksum is
// how the client tells the server what its copy holds.

#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "platform/types.h"

class BitStream;
class GameConnection;
class SceneObject;

class GameBaseInterface
{
public:
   virtual ~GameBaseInterface() = default;

   /// The object this face belongs to.
   virtual SceneObject* getSceneObject() = 0;

   /// Puts the object between its last two ticks (0: at the last tick).
   virtual void interpolateTick(F32 delta) = 0;
   /// The object's full state for its controlling client, and back.
   virtual void writePacketData(GameConnection* connection, BitStream* stream) = 0;
   virtual void readPacketData(GameConnection* connection, BitStream* stream) = 0;
   /// A checksum of what writePacketData would write.
   virtual U32 getPacketDataChecksum(GameConnection* connection) = 0;
   /// The connection whose control object (or camera) this is, or null.
   virtual void setControllingClient(GameConnection* connection) = 0;
   virtual GameConnection* getControllingClient() = 0;

   /// The object that controls this one.
   virtual GameBaseInterface* getControllingObject() = 0;
   /// The object this one is mounted on: a chain the connection walks to
   /// find the object whose view it takes.
   virtual GameBaseInterface* getObjectMount() = 0;
   /// Called with none on the controlling object of a connection's new
   /// camera or control object.
   virtual void clearControlledObject() = 0;
   /// Whether the camera takes this object's eye rather than its camera
   /// position (a datablock setting).
   virtual bool useEyePoint() = 0;

   /// The camera transform at a distance fraction from 0 (the eye) to 1.
   virtual void getCameraTransform(F32* position, MatrixF* transform) = 0;
   /// Field of view in degrees.
   virtual F32 getCameraFov() = 0;
   /// Stores a field of view, clamped to the object's own range.
   virtual void setCameraFov(F32 fov) = 0;
   virtual bool isValidCameraFov(F32 fov) = 0;
};
