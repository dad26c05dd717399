// ShapeBase: eye, camera, packet-data checksum and scoping.
#include "game/shapeBase.h"

#include "core/bitStream.h"
#include "core/crc.h"
#include "math/mMathFn.h"
#include "sceneGraph/sceneGraph.h"
#include "sim/sceneObjectContainer.h"

#include <cmath>

IMPLEMENT_CO_NETOBJECT(ShapeBase);

void ShapeBase::getEyeTransform(MatrixF* transform) { *transform = getTransform(); }

U32 ShapeBase::getPacketDataChecksum(GameConnection* connection)
{
   U8 buffer[PacketDataChecksumBytes] = {};
   BitStream stream(buffer, sizeof(buffer));
   writePacketData(connection, &stream);
   return calculateCRC(buffer, S32(stream.getPosition()), 0xFFFFFFFFu);
}

void ShapeBase::getCameraTransform(F32*, MatrixF* transform)
{
   // Without a shape the camera sits at the eye.
   *transform = getRenderTransform();
}

F32 ShapeBase::getUpdatePriority(CameraScopeQuery* focus, U32 updateMask, S32 updateSkips)
{
   // What the client looks through goes first.
   if (focus->cameraObject == this)
      return 10.0f;
   return Parent::getUpdatePriority(focus, updateMask, updateSkips);
}

void ShapeBase::onCameraScopeQuery(NetConnection* connection, CameraScopeQuery* query)
{
   query->cameraObject = this;
   F32 fov;
   GameConnection* game = dynamic_cast<GameConnection*>(connection);
   if (game && game->getControlCameraFov(&fov))
   {
      query->fieldOfView = fov * 0.5f * F32(M_PI_D / 180.0);
      query->viewAngleSin = std::sin(query->fieldOfView);
      query->viewAngleCos = std::cos(query->fieldOfView);
   }
   MatrixF eye;
   getEyeTransform(&eye);
   query->cameraPosition = eye.getPosition();
   query->viewDirection = eye.getColumn3(1);
   query->visibleDistance = 1000.0f;

   connection->objectInScope(this);
   if (SceneGraph* graph = getSceneManager())
   {
      graph->scopeScene(query->cameraPosition, query->visibleDistance, connection);
      connection->doneScopingScene();
      return;
   }
   // Outside a scene graph everything the server's container holds that
   // could be seen is in scope.
   for (SceneObject* object = gServerContainer.getFirstObject(); object;
        object = gServerContainer.getNextObject(object))
      if (object->getType() && object->getCollisionCount() == 0 && object->isGhostable() &&
          !object->isScopeAlways())
         connection->objectInScope(object);
}
