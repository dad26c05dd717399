#pragma once
// What the game glue reads of a running game, faked in one process: the
// client's connection to a local server whose control object is a shape
// standing at a place the test chooses, its camera.

#include "console/console.h"
#include "game/shapeBase.h"
#include "sim/gameConnection.h"
#include "sim/netInterface.h"
#include "sim/netStringTable.h"

#include <gtest/gtest.h>

struct GlueConnection
{
   GameConnection* client = nullptr;
   ShapeBase* camera = nullptr;

   /// The camera at the position, turned about z by the angle (radians).
   void open(const Point3F& position, F32 yaw)
   {
      // The game's start-up makes these; a test program may not have.
      static NetInterface netInterface;
      if (!gNetStringTable)
         NetStringTable::create();
      Con::setVariable("Pref::Server::Password", "");
      Con::evaluate("new GameConnection(GlueClient); GlueClient.connectLocal();"
                    "datablock ShapeBaseData(GlueCameraData) { category = \"test\"; };"
                    "new ShapeBase(GlueCamera) { dataBlock = GlueCameraData; };"
                    "GlueClient.setControlObject(GlueCamera);");
      client = GameConnection::getConnectionToServer();
      camera = dynamic_cast<ShapeBase*>(Sim::findObject("GlueCamera"));
      ASSERT_NE(client, nullptr);
      ASSERT_NE(camera, nullptr);
      ASSERT_EQ(client->getControlObject(), camera);
      camera->setTransform(MatrixF(Point3F(0, 0, yaw), position));
   }
   void close()
   {
      Con::evaluate("if (isObject(LocalClientConnection)) LocalClientConnection.delete();"
                    "if (isObject(GlueClient)) GlueClient.delete();"
                    "if (isObject(GlueCamera)) GlueCamera.delete();");
   }
};
