#include "game/gameTSCtrl.h"

#include "render/draw2D.h"
#include "sim/gameConnection.h"

IMPLEMENT_CONOBJECT(GameTSCtrl);

namespace {
GameTSCtrl::CameraQueryFiller sCameraQueryFiller = nullptr;
GameTSCtrl::WorldDrawer sWorldDrawer = nullptr;
} // namespace

void GameTSCtrl::setCameraQueryFiller(CameraQueryFiller filler) { sCameraQueryFiller = filler; }

void GameTSCtrl::setWorldDrawer(WorldDrawer drawer) { sWorldDrawer = drawer; }

void GameTSCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   GameConnection* connection = GameConnection::getConnectionToServer();
   if (!connection || connection->getDamageFlash() >= 1.0f || connection->getWhiteOut() >= 1.0f ||
       connection->getBlackOut() >= 1.0f)
      return;
   Parent::onRender(offset, updateRect);
}

bool GameTSCtrl::processCameraQuery(CameraQuery* query)
{
   return sCameraQueryFiller && sCameraQueryFiller(query);
}

void GameTSCtrl::renderWorld(const RectF& updateRect)
{
   if (sWorldDrawer)
      sWorldDrawer();
   setClipRect(updateRect);
}
