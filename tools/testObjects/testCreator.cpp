// The character creator's view, the following control and the GUI particle
// effect from golden scripts, which run no canvas: the view's state read
// back, one frame of it stepped without drawing, its mouse handlers called
// with made-up events, and the effect's emitter.
#include "console/console.h"
#include "game/fx/particle.h"
#include "game/fx/particleEmitter.h"
#include "game/presentation/guiCrapTSCtrl.h"
#include "game/presentation/guiParticleEffect.h"
#include "game/presentation/guiPlayerFollowingCtrl.h"
#include "platform/platform.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

GuiCrapTSCtrl* creatorView(const char* name)
{
   GuiCrapTSCtrl* view = nullptr;
   Sim::findObject(name, view);
   return view;
}

std::string colorText(const ColorF& c)
{
   char text[96];
   std::snprintf(text, sizeof(text), "%.3f %.3f %.3f %.3f", F64(c.red), F64(c.green), F64(c.blue), F64(c.alpha));
   return text;
}

} // namespace

/// "zoom Z yaw R camera X Y Z fidget T seq NAME at P visible V" and, with
/// "lights", the two light colours and light 1's y axis.
ConsoleFunction(testCrapView, const char*, 2, 3, "testCrapView(view, [lights])")
{
   GuiCrapTSCtrl* view = creatorView(argv[1]);
   if (!view)
      return "none";
   const Point3F& c = view->getCameraPosition();
   TSThread* thread = view->getAnimThread();
   char text[512];
   std::snprintf(text, sizeof(text), "zoom %.4f yaw %.4f camera %.3f %.3f %.3f fidget %d seq %s at %.3f visible %d",
                 F64(view->getCameraZoom()), F64(view->getCurrentRotationZ()), F64(c.x), F64(c.y), F64(c.z),
                 view->getFidgetTimer(), thread ? view->getThreadSequenceName() : "-",
                 thread ? F64(view->getModel()->getPos(thread)) : 0.0, view->isModelVisible() ? 1 : 0);
   std::string out = text;
   if (argc > 2 && strToBool(argv[2]))
   {
      const Point3F y = view->getLight(0).basis[1];
      char axis[96];
      std::snprintf(axis, sizeof(axis), " axis %.3f %.3f %.3f", F64(y.x), F64(y.y), F64(y.z));
      out += " light1 " + colorText(view->getLight(0).color) + " light2 " + colorText(view->getLight(1).color) + axis;
   }
   char* result = Con::getReturnBuffer(U32(out.size()) + 1);
   std::memcpy(result, out.c_str(), out.size() + 1);
   return result;
}

/// One frame as the canvas would run it, dt ms after the last: the camera
/// query, then the frame's work without drawing.
ConsoleFunction(testCrapFrame, void, 3, 3, "testCrapFrame(view, dtMs)")
{
   if (GuiCrapTSCtrl* view = creatorView(argv[1]))
   {
      CameraQuery query;
      view->processCameraQuery(&query);
      view->stepFrame(U32(strToInt(argv[2])));
   }
}

/// kind: down, drag, up, move, enter, leave; at a canvas point.
ConsoleFunction(testCrapMouse, void, 5, 5, "testCrapMouse(view, kind, x, y)")
{
   GuiCrapTSCtrl* view = creatorView(argv[1]);
   if (!view)
      return;
   GuiEvent event;
   event.mousePoint.set(strToFloat(argv[3]), strToFloat(argv[4]));
   const std::string kind = argv[2];
   if (kind == "down")
      view->onMouseDown(event);
   else if (kind == "drag")
      view->onMouseDragged(event);
   else if (kind == "up")
      view->onMouseUp(event);
   else if (kind == "move")
      view->onMouseMove(event);
   else if (kind == "enter")
      view->onMouseEnter(event);
   else if (kind == "leave")
      view->onMouseLeave(event);
}

/// The pivot node's index, -1 without one.
ConsoleFunction(testCrapPivotNode, S32, 2, 2, "testCrapPivotNode(view)")
{
   GuiCrapTSCtrl* view = creatorView(argv[1]);
   return view ? view->getHairPivotNode() : -1;
}

/// The id of the effect's running emitter, 0 without one.
ConsoleFunction(testGuiEffectEmitter, S32, 2, 2, "testGuiEffectEmitter(effect)")
{
   GuiParticleEffect* effect = nullptr;
   if (!Sim::findObject(argv[1], effect) || !effect->getEmitter())
      return 0;
   return S32(effect->getEmitter()->getId());
}

/// Advances the effect as a frame of ms would.
ConsoleFunction(testGuiEffectAdvance, void, 3, 3, "testGuiEffectAdvance(effect, ms)")
{
   GuiParticleEffect* effect = nullptr;
   if (Sim::findObject(argv[1], effect))
      effect->advanceTime(strToFloat(argv[2]) / 1000.0f);
}

/// "zoom Z rotation R fov F": the speeds per frame and the field of view.
ConsoleFunction(testCrapSpeeds, const char*, 2, 2, "testCrapSpeeds(view)")
{
   GuiCrapTSCtrl* view = creatorView(argv[1]);
   if (!view)
      return "none";
   char* out = Con::getReturnBuffer(96);
   std::snprintf(out, 96, "zoom %g rotation %g fov %.4f", F64(view->getZoomSpeed()), F64(view->getRotationSpeed()),
                 F64(view->getFov()));
   return out;
}

/// "count oldest" of the effect's live particles (ages in ms), "none"
/// without an emitter.
ConsoleFunction(testGuiEffectParticles, const char*, 2, 2, "testGuiEffectParticles(effect)")
{
   GuiParticleEffect* effect = nullptr;
   NewParticleEmitter* emitter = Sim::findObject(argv[1], effect) ? effect->getEmitter() : nullptr;
   if (!emitter)
      return "none";
   U32 count = 0, oldest = 0;
   for (NewParticle* head : {emitter->getBatchedParticles(), emitter->getParticles(), emitter->getLocalParticles()})
      for (NewParticle* particle = head; particle; particle = particle->next)
      {
         ++count;
         oldest = std::max(oldest, U32(particle->age));
      }
   char* out = Con::getReturnBuffer(64);
   std::snprintf(out, 64, "%u %u", count, oldest);
   return out;
}

/// "depth D view V": the following control's drawing depth (3 places) and
/// the name of the 3-D view it holds ("none").
ConsoleFunction(testFollowing, const char*, 2, 2, "testFollowing(control)")
{
   GuiPlayerFollowingCtrl* control = nullptr;
   if (!Sim::findObject(argv[1], control))
      return "";
   GuiTSCtrl* view = control->getView();
   char* out = Con::getReturnBuffer(128);
   std::snprintf(out, 128, "depth %.3f view %s", F64(control->getDrawDepth()),
                 view ? (view->getName() ? view->getName() : "?") : "none");
   return out;
}
