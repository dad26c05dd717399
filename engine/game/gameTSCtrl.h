#pragma once
// GameTSCtrl: the game view, the 3-D view that shows the world through the
// control camera of the client's connection to the server (with the camera
// effects laid over it).  It draws nothing without that connection or while
// one of its flash or black-out levels is full.  The camera query and the
// world drawing belong to the frame glue above this layer, which installs
// them at start-up.

#include "game/guiTSControl.h"

class GameTSCtrl : public GuiTSCtrl
{
   typedef GuiTSCtrl Parent;

public:
   typedef bool (*CameraQueryFiller)(CameraQuery* query);
   typedef void (*WorldDrawer)();
   static void setCameraQueryFiller(CameraQueryFiller filler);
   static void setWorldDrawer(WorldDrawer drawer);

   void onRender(Point2F offset, const RectF& updateRect) override;
   bool processCameraQuery(CameraQuery* query) override;
   void renderWorld(const RectF& updateRect) override;

   DECLARE_CONOBJECT(GameTSCtrl);
};
