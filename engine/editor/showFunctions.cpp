// The shape viewer's twenty script functions, the shape loading they start
// and the generated script that loads extra sequences.
#include "console/console.h"
#include "console/escapeSequences.h"
#include "console/simSet.h"
#include "editor/showTSShape.h"
#include "editor/showViewer_local.h"
#include "platform/platform.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Entries are numbered from 0, so a generated script holds at most the fields sequence0 to
// sequence13; later words in the list are dropped.
constexpr S32 MaxSequenceEntries = 14;
constexpr size_t MaxListLength = 1023;

/// The text inside a script string literal that reads back as `text`.
std::string quoted(const std::string& text)
{
   // Reserves four output characters for each input character plus the terminator, so a
   // 10-character path gets 41 bytes. The resize below then cuts the string at the terminator that
   // the expansion wrote.
   std::string out(text.size() * 4 + 1, '\0');
   expandEscapeSequences(out.data(), text.c_str());
   out.resize(std::strlen(out.c_str()));
   return out;
}

ShowTSShape* currentShape() { return showViewer().currentShow; }

void loadShape(const char* path)
{
   // An empty path leaves the shape on view as it is.
   if (!path[0])
      return;
   ShowViewer& viewer = showViewer();
   // Column 1 of the camera matrix is the viewing direction, so the new shape lands
   // NewShapeDistance in front of the eye. The point is worked out before the old shape goes.
   const Point3F target = viewer.cameraMatrix.getPosition() +
                          viewer.cameraMatrix.getColumn3(1) * ShowTSShape::NewShapeDistance;
   if (viewer.loadedShape)
   {
      // Both pointers are cleared together, because currentShow may refer to the object being
      // deleted and the panel code reads it.
      viewer.loadedShape->deleteObject();
      viewer.loadedShape = viewer.currentShow = nullptr;
   }
   ShowTSShape* shape = new ShowTSShape(path);
   viewer.loadedShape = shape;
   // Without a shape instance there is nothing to show. The object is not registered yet, so it is
   // freed with plain delete and not with deleteObject.
   if (!shape->getShapeInstance())
   {
      delete shape;
      viewer.loadedShape = nullptr;
   }
   else
   {
      // The position is set before registration, so the object is already in place when it enters
      // the simulation.
      shape->setPosition(target);
      if (shape->registerObject())
         Sim::getRootGroup()->addObject(shape);
      else
      {
         delete shape;
         viewer.loadedShape = nullptr;
      }
   }
   // Runs after a failed load too: with no current shape the thread and sequence lists are
   // emptied, while the detail slider is left alone.
   ShowTSShape::updateThreadControl();
   ShowTSShape::setDetailSlider();
}

void loadSequences(const char* list)
{
   ShowTSShape* shape = currentShape();
   if (!shape || !list[0])
      return;
   // The threads go before the sequences they play. Taking index 0 until the count reaches zero
   // needs no index that shifts during the loop.
   while (shape->getThreadCount() > 0)
      shape->deleteThread(0);
   shape->clearSequences();
   const std::string script = ShowTSShape::sequenceScript(shape->getShapeName(), list);
   Con::evaluate(script.c_str(), false, nullptr);
}

/// Sets `play` of every thread, or of the one named by args[1].
void setPlaying(S32 argc, const char** argv, bool play)
{
   ShowTSShape* shape = currentShape();
   if (!shape)
      return;
   if (argc < 2)
   {
      // With no script argument argc is 1, the function name alone, and the flag goes to the whole
      // vector.
      std::fill(shape->mPlay.begin(), shape->mPlay.end(), play);
      return;
   }
   const S32 thread = strToInt(argv[1]);
   if (shape->isValidThread(thread))
      shape->mPlay[thread] = play;
}

} // namespace

// Splits the list at spaces and gives each word a numbered field. The list "run.dsq walk.dsq" adds
// sequence0="run.dsq name0"; and sequence1="walk.dsq name1"; after the baseShape field. An empty
// or blank list leaves baseShape alone in the block.
std::string ShowTSShape::sequenceScript(const char* shapeName, const char* list)
{
   std::string words(list, std::min(std::strlen(list), MaxListLength));
   std::string script = "new TSShapeConstructor() { baseShape=\"" + quoted(shapeName) + "\";";
   size_t at = 0;
   for (S32 i = 0; i < MaxSequenceEntries; ++i)
   {
      at = words.find_first_not_of(' ', at);
      if (at == std::string::npos)
         break;
      // For the last word find returns npos, which min turns into the end of the text.
      const size_t end = std::min(words.find(' ', at), words.size());
      const std::string index = std::to_string(i);
      script += "sequence" + index + "=\"" + quoted(words.substr(at, end - at)) + " name" + index +
                "\";";
      at = end;
   }
   return script + " };";
}

ConsoleFunction(showShapeLoad, void, 2, 3, "")
{
   loadShape(argv[1]);
}

ConsoleFunction(showSequenceLoad, void, 2, 2, "")
{
   loadSequences(argv[1]);
}

ConsoleFunction(showSelectSequence, void, 1, 1, "")
{
   ShowTSShape::selectSequence();
}

ConsoleFunction(showSetDetailSlider, void, 1, 1, "")
{
   ShowTSShape::setDetailSlider();
}

ConsoleFunction(showUpdateThreadControl, void, 1, 1, "")
{
   ShowTSShape::updateThreadControl();
}

ConsoleFunction(showPlay, void, 1, 2, "")
{
   setPlaying(argc, argv, true);
}

ConsoleFunction(showStop, void, 1, 2, "")
{
   setPlaying(argc, argv, false);
}

ConsoleFunction(showSetScale, void, 3, 3, "")
{
   ShowTSShape* shape = currentShape();
   if (!shape)
      return;
   const S32 thread = strToInt(argv[1]);
   if (shape->isValidThread(thread))
      shape->mThreadScale[thread] = strToFloat(argv[2]);
   // Refreshes the panel because its text shows the scale of the selected thread.
   ShowTSShape::updateThreadControl();
}

ConsoleFunction(showSetPos, void, 3, 3, "")
{
   ShowTSShape* shape = currentShape();
   if (!shape)
      return;
   const S32 thread = strToInt(argv[1]);
   if (shape->isValidThread(thread))
      shape->getShapeInstance()->setPos(shape->getThread(thread), strToFloat(argv[2]));
}

ConsoleFunction(showNewThread, void, 1, 1, "")
{
   ShowTSShape* shape = currentShape();
   if (!shape)
      return;
   shape->newThread();
   // The thread count now differs from the row count, which makes the refresh rebuild the thread
   // list.
   ShowTSShape::updateThreadControl();
}

ConsoleFunction(showDeleteThread, void, 2, 2, "")
{
   ShowTSShape* shape = currentShape();
   if (!shape)
      return;
   const S32 thread = strToInt(argv[1]);
   if (thread >= 0)
      shape->deleteThread(thread);
   ShowTSShape::updateThreadControl();
}

ConsoleFunction(showToggleRoot, void, 1, 1, "")
{
   if (ShowTSShape* shape = currentShape())
      shape->mAnimateRoot = !shape->mAnimateRoot;
}

ConsoleFunction(showToggleStick, void, 1, 1, "")
{
   if (ShowTSShape* shape = currentShape())
      shape->mStick = !shape->mStick;
}

ConsoleFunction(showSetCamera, void, 2, 2, "")
{
   ShowViewer& viewer = showViewer();
   const char flag = argv[1][0];
   ShowTSShape* shape = currentShape();
   // Only the first character counts, so "true", "T" and "1" select the shape. Other values, or
   // having no shape, put the focus at the world origin.
   if ((flag == 't' || flag == 'T' || flag == '1') && shape)
   {
      viewer.minOrbitDist = 0.1f * shape->getRadius();
      viewer.orbitFocus = shape->getFocusPoint();
      const Point3F toFocus = shape->getFocusPoint() - viewer.cameraPos;
      // Takes the depth of the focus along the viewing direction, not the straight distance: a
      // focus 3 ahead and 4 to the side gives 3, not 5. The lower bound keeps the eye from
      // reaching the focus.
      viewer.orbitDist =
         std::max(viewer.minOrbitDist, std::fabs(mDot(toFocus, viewer.cameraMatrix.getColumn3(1))));
   }
   else
      viewer.orbitFocus.set(0, 0, 0);
}

ConsoleFunction(showTurnLeft, void, 2, 2, "")
{
   // This is a rate, not a step: updateCamera applies it on each call and does not reset it, so
   // the shape keeps turning until a script passes 0.
   showViewer().turnLeft = strToFloat(argv[1]);
}

ConsoleFunction(showTurnRight, void, 2, 2, "")
{
   showViewer().turnRight = strToFloat(argv[1]);
}

ConsoleFunction(showSetLightDirection, void, 1, 1, "")
{
   ShowViewer& viewer = showViewer();
   const Point3F forward = viewer.cameraMatrix.getColumn3(1);
   // The light direction is stored as the reverse of the viewing direction.
   viewer.lightDirection[0] = -forward.x;
   viewer.lightDirection[1] = -forward.y;
   viewer.lightDirection[2] = -forward.z;
}

ConsoleFunction(showResetCamera, void, 0, 0, "")
{
   ShowViewer& viewer = showViewer();
   if (ShowTSShape* shape = currentShape())
   {
      viewer.orbitFocus = shape->getFocusPoint();
      // Moves in to the closest distance allowed, which is 1 after focusOnNewShape or a tenth of
      // the radius after showSetCamera. The eye itself moves at the next updateCamera.
      viewer.orbitDist = viewer.minOrbitDist;
   }
}

ConsoleFunction(showDeleteShape, void, 0, 0, "")
{
   ShowViewer& viewer = showViewer();
   if (viewer.loadedShape)
   {
      viewer.loadedShape->deleteObject();
      viewer.currentShow = viewer.loadedShape = nullptr;
   }
}

ConsoleFunction(showToggleRenderSkeleton, void, 0, 0, "")
{
   showViewer().renderSkeleton = !showViewer().renderSkeleton;
}
