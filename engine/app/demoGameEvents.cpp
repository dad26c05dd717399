// DemoGame's event handlers: the time event that drives one frame of the
// world, input, packets, quit, text to run as script, and the stream-socket
// events of the TCP objects.
#include "app/demoGame.h"

#include "app/gameGlue.h"
#include "console/console.h"
#include "console/sim.h"
#include "console/simEvents.h"
#include "console/simSet.h"
#include "game/processList.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"
#include "platform/platformSystem.h"
#include "platform/platformTime.h"
#include "platformSDL/actionMap.h"
#include "render/toonColor.h"
#include "sim/netConnection.h"
#include "sim/netInterface.h"
#include "sim/tcpObject.h"

namespace {

/// A stall (a debugger stop, a slow load) advances the world by at most this.
constexpr U32 MaxElapsedTime = 1024;

/// Smoothed frame times, reported a few times a second as $fps::real and
/// $fps::virtual.
struct FrameRateState
{
   bool initialised = false;
   F32 nextReportTime = 0.0f;
   F32 lastRealTime = 0.0f;
   F32 lastVirtualTime = 0.0f;
   F32 smoothedReal = 0.0f;
   F32 smoothedVirtual = 0.0f;
   F32 frameCount = 0.0f;
   F32 firstRealTime = 0.0f;
   F32 firstVirtualTime = 0.0f;
};
FrameRateState gFrameRate;

void reportFrameRate()
{
   FrameRateState& f = gFrameRate;
   F32 realNow = F32(getRealMilliseconds()) / 1000.0f;
   F32 virtualNow = F32(getVirtualMilliseconds()) / 1000.0f;
   if (!f.initialised)
   {
      f = FrameRateState();
      f.initialised = true;
      f.firstRealTime = realNow;
      f.firstVirtualTime = virtualNow;
      f.nextReportTime = realNow + 0.25f;
   }
   f.frameCount += 1.0f;
   if (f.frameCount > 1.0f)
   {
      f.smoothedReal = f.smoothedReal * 0.93f + (realNow - f.lastRealTime) * 0.07f;
      f.smoothedVirtual = f.smoothedVirtual * 0.93f + (virtualNow - f.lastVirtualTime) * 0.07f;
   }
   f.lastRealTime = realNow;
   f.lastVirtualTime = virtualNow;
   if (realNow - f.nextReportTime > 0.5f)
   {
      char text[32];
      strFormat(text, sizeof(text), "%4.1f", 1.0f / f.smoothedReal);
      Con::setVariable("fps::real", text);
      strFormat(text, sizeof(text), "%4.1f", 1.0f / f.smoothedVirtual);
      Con::setVariable("fps::virtual", text);
      f.nextReportTime = realNow + 0.25f;
   }
}

} // namespace

U32 computeSimulationStep(U32 elapsed)
{
   if (elapsed > MaxElapsedTime)
      elapsed = MaxElapsedTime;
   if (gMainLoop.timeAdvance != 0)
      return U32(gMainLoop.timeAdvance);
   F64 scaled = F64(elapsed) * F64(gMainLoop.timeScale);
   U32 step;
   if (!(scaled > 0.0))  // negative or not a number
      step = 0;
   else if (scaled >= 4294967296.0)
      step = 0xFFFFFFFFu;
   else
      step = U32(scaled);
   return step == 0 ? 1 : step;
}

bool isPreRenderOnlyFrame(U32 frameCounter)
{
   return gMainLoop.frameSkip != 0 && frameCounter % U32(gMainLoop.frameSkip) != 0;
}

void DemoGame::handleTimeEvent(const GameEvent* event)
{
   U32 elapsed = reinterpret_cast<const TimeEvent*>(event)->elapsedTime;
   if (elapsed > MaxElapsedTime)
      elapsed = MaxElapsedTime;
   U32 step = computeSimulationStep(elapsed);

   // The virtual clock follows real time; the world, and the toon colour
   // fades with it, move by the step.
   advanceVirtualTime(elapsed);
   advanceToonColorTimelines(F32(step) / 1000.0f);

   runServerPass(step);
   NetConnection::checkSendToClients();
   if (!ProcessList::smPaused || ProcessList::smKeepSimEventsRunning)
      Sim::advanceTime(step);
   runClientPass(step, elapsed);
   NetConnection::checkSendToServer();

   if (GuiCanvas* canvas = getCanvas(); canvas && isActive())
   {
      const bool preRenderOnly = isPreRenderOnlyFrame(gMainLoop.frameCounter);
      ++gMainLoop.renderCount;
      canvas->renderFrame(preRenderOnly, true);
      ++gMainLoop.frameCounter;
   }

   if (GNet)
      GNet->processPendingConnections();
   reportFrameRate();
   Con::setFloatVariable("Sim::Time", F32(getVirtualMilliseconds()) / 1000.0f);
}

namespace {

/// The canvas's turn in the input order; nothing is consumed there before
/// the canvas exists.
bool offerInputToCanvas(const InputEvent& event)
{
   GuiCanvas* canvas = getCanvas();
   return canvas && canvas->processInputEvent(event);
}

} // namespace

void DemoGame::handleInputEvent(const GameEvent* event)
{
   mLastInputTime = getVirtualMilliseconds();
   if (!isInputActive())
      return;
   ActionMap::dispatchInput(*reinterpret_cast<const InputEvent*>(event), offerInputToCanvas);
}

void DemoGame::handleMouseMoveEvent(const GameEvent* event)
{
   if (GuiCanvas* canvas = getCanvas())
      canvas->processMouseMoveEvent(*reinterpret_cast<const MouseMoveEvent*>(event));
}

void DemoGame::handlePacketEvent(const GameEvent* event)
{
   if (GNet)
      GNet->processPacketReceiveEvent(reinterpret_cast<const PacketReceiveEvent*>(event));
}

void DemoGame::handleQuitEvent(const GameEvent*) { setRunning(false); }

void DemoGame::handleConsoleEvent(const GameEvent* event)
{
   // The text runs within the simulation's event processing.  A record from
   // a journal need not be terminated: the text ends with the record.
   auto* console = reinterpret_cast<const ConsoleEvent*>(event);
   U32 length = event->size - U32(offsetof(ConsoleEvent, data));
   char* text = static_cast<char*>(memAlloc(length + 1));
   memCopy(text, console->data, length);
   text[length] = 0;
   const char* argv[] = {"eval", text};
   Sim::postEvent(Sim::getRootGroup(), new SimConsoleEvent(2, argv, false),
                  Sim::getCurrentTime());
   memFree(text);
}

void DemoGame::handleScriptEvent(const GameEvent* event)
{
   char text[sizeof(ScriptEvent::text)];
   memCopy(text, reinterpret_cast<const ScriptEvent*>(event)->text, sizeof(text));
   text[sizeof(text) - 1] = 0;
   Con::evaluate(text, false, nullptr);
}

void DemoGame::handleTCPReceiveEvent(const GameEvent* event)
{
   if (!isValidEventSize(*event))
      return;
   auto* receive = reinterpret_cast<const TCPReceiveEvent*>(event);
   U32 size = event->size - U32(offsetof(TCPReceiveEvent, data));
   TCPObject::dispatchReceive(S32(receive->tag), receive->data, size);
}

void DemoGame::handleTCPAcceptEvent(const GameEvent* event)
{
   if (!isValidEventSize(*event))
      return;
   auto* accept = reinterpret_cast<const TCPAcceptEvent*>(event);
   TCPObject::dispatchAccept(S32(accept->portTag), S32(accept->connectionTag), &accept->address);
}

void DemoGame::handleTCPNotifyEvent(const GameEvent* event)
{
   if (!isValidEventSize(*event))
      return;
   auto* notify = reinterpret_cast<const TCPNotifyEvent*>(event);
   TCPObject::dispatchNotify(S32(notify->tag), notify->state);
}
