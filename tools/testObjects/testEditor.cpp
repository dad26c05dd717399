// The in-game tools from golden scripts, which run no canvas (scriptrun
// registers these): waking and sleeping the world editor (the game wakes an
// EditManager control), and the shape viewer's state read back and its
// view's handlers called with made-up events.
#include "console/console.h"
#include "editor/editManager.h"
#include "editor/showTSCtrl.h"
#include "editor/showViewer_local.h"
#include "gui/core/guiControl.h"
#include "platform/platform.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cstdio>
#include <cstring>
#include <string>

// Drives the world editor and the shape viewer from script and reads the viewer back as text.
// Viewer state lives outside these functions, so what one call changes is there for the next to
// read. Readers that need a shape take it from showViewer().currentShow and answer "none" while
// that is null; text results are copied into the console's return buffer. The drivers call the
// handlers directly, with events built from the script's arguments.
ConsoleFunction(testSetEditorAwake, void, 2, 2, "testSetEditorAwake(bool awake)")
{
   EditManager::setWorldEditing(strToBool(argv[1]));
}

namespace {

std::string pointText(const Point3F& p)
{
   char text[96];
   // Coordinates too large for the buffer are cut at 95 characters, still terminated.
   std::snprintf(text, sizeof(text), "%.3f %.3f %.3f", F64(p.x), F64(p.y), F64(p.z));
   return text;
}

const char* returnText(const std::string& text)
{
   // The caller's string dies when the script function returns, so its text must be copied out.
   // The extra byte is for the terminator: 5 characters ask for 6 bytes.
   char* out = Con::getReturnBuffer(U32(text.size()) + 1);
   std::memcpy(out, text.c_str(), text.size() + 1);
   return out;
}

} // namespace

ConsoleFunction(testShowState, const char*, 1, 1, "testShowState()")
{
   const ShowTSShape* shape = showViewer().currentShow;
   if (!shape)
      return "none";
   const TSShapeInstance* instance = shape->getShapeInstance();
   // Two threads, the first playing sequence 3 and the second stopped on 0, give "threads 2 play 1
   // 0 seq 3 0"; with no threads both lists stay empty but their labels remain.
   std::string out = "threads " + std::to_string(shape->getThreadCount()) + " play";
   for (S32 i = 0; i < shape->getThreadCount(); ++i)
      out += shape->mPlay[i] ? " 1" : " 0";
   out += " seq";
   for (S32 i = 0; i < shape->getThreadCount(); ++i)
      out += " " + std::to_string(instance->getSequence(shape->getThread(i)));
   out += " root " + std::to_string(shape->mAnimateRoot) + " stick " + std::to_string(shape->mStick);
   out += " sequences";
   const TSShape& ts = *instance->getShape();
   // A sequence without names has no nameIndices[0] to read; "?" stands in so that later entries
   // keep their place in the list.
   for (const TSShape::Sequence& s : ts.sequences)
      out += std::string(" ") + (s.nameCount ? ts.getName(s.nameIndices[0]) : "?");
   return returnText(out);
}

ConsoleFunction(testShowThreadPos, const char*, 2, 2, "testShowThreadPos(thread)")
{
   const ShowTSShape* shape = showViewer().currentShow;
   const S32 thread = strToInt(argv[1]);
   // The null test must come first, since the range check is itself a call on the shape.
   if (!shape || !shape->isValidThread(thread))
      return "none";
   char text[64];
   std::snprintf(text, sizeof(text), "%.3f",
                 F64(shape->getShapeInstance()->getPos(shape->getThread(thread))));
   return returnText(text);
}

ConsoleFunction(testShowCamera, const char*, 1, 1, "testShowCamera()")
{
   const ShowViewer& viewer = showViewer();
   char text[64];
   std::snprintf(text, sizeof(text), " dist %.3f min %.3f", F64(viewer.orbitDist),
                 F64(viewer.minOrbitDist));
   return returnText("focus " + pointText(viewer.orbitFocus) + text + " pos " +
                     pointText(viewer.cameraPos) + " rot " + pointText(viewer.cameraRot));
}

ConsoleFunction(testShowDetail, const char*, 1, 1, "testShowDetail()")
{
   ShowTSShape* shape = showViewer().currentShow;
   if (!shape)
      return "none";
   // Choosing here makes the numbers below current without a drawn frame. It also means this
   // reader, unlike the others, changes the shape.
   shape->chooseDetail();
   char text[64];
   std::snprintf(text, sizeof(text), "level %d intra %.2f",
                 shape->getShapeInstance()->getCurrentDetail(),
                 F64(shape->getShapeInstance()->getCurrentIntraDetail()));
   return returnText(text);
}

ConsoleFunction(testShowPanelFrame, void, 1, 1, "testShowPanelFrame()")
{
   ShowTSShape::updatePanel();
}

ConsoleFunction(testShowUpdateCamera, void, 2, 2, "testShowUpdateCamera(a)")
{
   ShowTSCtrl::updateCamera(strToFloat(argv[1]));
}

/// kind: move, drag, wheelUp, wheelDown, right, middle; at a canvas point
/// with modifier bits.
ConsoleFunction(testShowMouse, void, 6, 6, "testShowMouse(view, kind, x, y, modifier)")
{
   ShowTSCtrl* view = nullptr;
   // A missing object or one of another class ends the call silently.
   if (!Sim::findObject(argv[1], view))
      return;
   GuiEvent event;
   event.mousePoint.set(strToFloat(argv[3]), strToFloat(argv[4]));
   // Only the low 16 bits survive: 65537 arrives as 1.
   event.modifier = U16(strToInt(argv[5]));
   const std::string kind = argv[2];
   // Matching is case-sensitive, and an unknown kind calls no handler.
   if (kind == "move")
      view->onMouseMove(event);
   else if (kind == "drag")
      view->onMouseDragged(event);
   else if (kind == "wheelUp")
      view->onMouseWheelUp(event);
   else if (kind == "wheelDown")
      view->onMouseWheelDown(event);
   else if (kind == "right")
      view->onRightMouseDragged(event);
   else if (kind == "middle")
      view->onMiddleMouseDragged(event);
}

ConsoleFunction(testShowSequenceScript, const char*, 3, 3, "testShowSequenceScript(shape, list)")
{
   return returnText(ShowTSShape::sequenceScript(argv[1], argv[2]));
}

/// Wakes a control tree with no canvas, as a canvas's content would wake
/// (the panel acts only on awake controls).
ConsoleFunction(testWakeControl, void, 2, 2, "testWakeControl(control)")
{
   GuiControl* control = nullptr;
   if (Sim::findObject(argv[1], control))
      control->awaken();
}
