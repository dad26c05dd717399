// The shape viewer's tool panel: named controls found at every use, the
// thread and sequence lists, sequence selection, the detail slider and the
// per-frame exchange of values between the panel and the viewed shape.
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/stringTable.h"
#include "editor/showTSShape.h"
#include "editor/showViewer_local.h"
#include "gui/containers/guiTextListCtrl.h"
#include "gui/controls/guiSliderCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "platform/platform.h"
#include "render/draw2D.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

/// A script variable read as a bool, with a default for the empty text.
bool boolVariable(const char* name, bool fallback)
{
   const char* value = Con::getVariable(name);
   // Only the empty text takes the default; a variable set to "0" is read as false.
   return value[0] ? strToBool(value) : fallback;
}

F32 floatVariable(const char* name, F32 fallback)
{
   const char* value = Con::getVariable(name);
   return value[0] ? strToFloat(value) : fallback;
}

/// Sets a persistent field through the control's class field table; a
/// field the class does not have is skipped.
void setPersistentField(SimObject* object, const char* field, const char* value)
{
   const StringTableEntry name = StringTable->insert(field);
   if (object->getClassRep()->findField(name))
      object->setDataField(name, nullptr, value);
}

void setText(const char* controlName, const char* text)
{
   // A control that is not found is skipped, so the viewer also works with a panel that lacks it.
   if (GuiTextCtrl* control = findPanelControl<GuiTextCtrl>(controlName))
      control->setText(text);
}

void setSliderValue(GuiSliderCtrl* slider, F32 value)
{
   char text[32];
   // %g keeps six significant digits, so 0.123456789 reaches the slider as 0.123457.
   std::snprintf(text, sizeof(text), "%g", F64(value));
   slider->setScriptValue(text);
}

const char* sequenceName(const TSShape& shape, S32 sequence)
{
   const TSShape::Sequence& s = shape.sequences[sequence];
   // A sequence without a usable name index gets an empty text, so it still takes a row and row
   // numbers stay equal to sequence numbers.
   return s.nameCount > 0 && s.nameIndices[0] >= 0 ? shape.getName(s.nameIndices[0]) : "";
}

/// The lighting sliders' read-back: a moved master slider sets its three
/// channels, else the channels are read one by one.
void readLighting(const char* masterName, const char* const channelNames[3], F32& level,
                  ColorF& color)
{
   GuiSliderCtrl* master = findPanelControl<GuiSliderCtrl>(masterName);
   F32* channels[3] = {&color.red, &color.green, &color.blue};
   // `level` holds the master's value from the last change, so a difference means that the master
   // has moved. With level 0.5 and the master dragged to 0.8, the three channels and their sliders
   // become 0.8; on the next call the two are equal and the channel sliders can be moved on their
   // own again.
   if (master && master->getValue() != level)
   {
      level = master->getValue();
      for (S32 i = 0; i < 3; ++i)
      {
         *channels[i] = level;
         if (GuiSliderCtrl* slider = findPanelControl<GuiSliderCtrl>(channelNames[i]))
            setSliderValue(slider, level);
      }
      // Leaves before the channel sliders are read, so the channels keep the exact level and not a
      // value that went through text.
      return;
   }
   for (S32 i = 0; i < 3; ++i)
      if (GuiSliderCtrl* slider = findPanelControl<GuiSliderCtrl>(channelNames[i]))
         *channels[i] = slider->getValue();
}

} // namespace

// Brings both lists into line with the current shape while changing only what differs, since
// selecting a row can run scripts. Threads come first, because the selected thread decides which
// sequence row is selected. It does nothing unless both lists exist.
void ShowTSShape::updateThreadControl()
{
   GuiTextListCtrl* threads = findPanelControl<GuiTextListCtrl>("threadList");
   GuiTextListCtrl* sequences = findPanelControl<GuiTextListCtrl>("sequenceList");
   if (!threads || !sequences)
      return;
   ShowTSShape* shape = showViewer().currentShow;
   if (!shape || !shape->mShapeInstance)
   {
      // No shape to describe, so rows left from an earlier one are removed.
      threads->clear();
      sequences->clear();
      return;
   }
   // Selecting a row raises the lists' script callbacks: whatever they
   // delete is looked up again.
   const SimObjectId threadsId = threads->getId(), sequencesId = sequences->getId();
   const SimObjectId shapeId = shape->getId();
   // The ids are looked up anew and only the pointers are compared, so an object that a script has
   // deleted is never dereferenced here.
   auto stillThere = [&] {
      return Sim::findObject(threadsId) == threads && Sim::findObject(sequencesId) == sequences &&
             Sim::findObject(shapeId) == shape;
   };

   threads->setCellSize(Point2F(threads->getExtent().x, 16));
   // The rows hold nothing but the thread numbers, so an equal count means that the list is
   // already right and its selection can stay.
   if (S32(threads->getRowCount()) != shape->getThreadCount())
   {
      threads->clear();
      for (S32 i = 0; i < shape->getThreadCount(); ++i)
      {
         char text[16];
         std::snprintf(text, sizeof(text), "%i", i);
         threads->addEntry(i, text);
      }
   }
   // Keeps the selection in step with the rows: an empty list has none, and a filled list without
   // one gets row 0.
   if (threads->getRowCount() == 0 && threads->getSelectedCell().y >= 0)
      threads->setSelectedCell(Point2I(-1, -1));
   else if (threads->getRowCount() > 0 && threads->getSelectedCell().y < 0)
   {
      threads->setSelectedCell(Point2I(0, 0));
      if (!stillThere())
         return;
   }
   const S32 selected = threads->getSelectedCell().y;

   sequences->setCellSize(Point2F(sequences->getExtent().x, 16));
   const TSShape& ts = *shape->mShapeInstance->getShape();
   const S32 sequenceCount = S32(ts.sequences.size());
   S32 row = 0;
   // Finds the leading rows that already match. If the list shows run, walk, jump and the shape
   // has run, idle, this stops at row 1, the loops below remove rows 2 and 1, and idle is added as
   // row 1.
   while (row < S32(sequences->getRowCount()) && row < sequenceCount &&
          sequences->getEntry(row).text == sequenceName(ts, row))
      ++row;
   // Removing from the end leaves the indexes of the matching rows unchanged.
   while (S32(sequences->getRowCount()) > row)
      sequences->removeEntryByIndex(S32(sequences->getRowCount()) - 1);
   for (; row < sequenceCount; ++row)
      sequences->addEntry(row, sequenceName(ts, row));

   if (selected < 0 && sequences->getSelectedCell().y >= 0)
      sequences->setSelectedCell(Point2I(-1, -1));
   else if (selected >= 0 && shape->isValidThread(selected))
   {
      const S32 playing = shape->mShapeInstance->getSequence(shape->getThread(selected));
      // Selects only on a difference. A script that answers the selection by calling
      // showSelectSequence comes back into this method, and this test ends the round once the row
      // matches.
      if (sequences->getSelectedCell().y != playing)
      {
         sequences->setSelectedCell(Point2I(0, playing));
         if (!stillThere())
            return;
      }
   }

   // The thread is checked again because the scripts run above may have deleted threads while the
   // shape itself survived.
   if (selected >= 0 && shape->isValidThread(selected))
   {
      char text[32];
      std::snprintf(text, sizeof(text), "time = %2.2f", F64(shape->mThreadScale[selected]));
      setText("showScaleValue", text);
   }
}

// Applies the selected sequence row to the selected thread, either at once or through a
// transition, then refreshes the panel.
void ShowTSShape::selectSequence()
{
   ShowTSShape* shape = showViewer().currentShow;
   GuiTextListCtrl* threads = findPanelControl<GuiTextListCtrl>("threadList");
   GuiTextListCtrl* sequences = findPanelControl<GuiTextListCtrl>("sequenceList");
   if (!shape || !shape->mShapeInstance || !threads || !sequences)
      return;
   const S32 t = threads->getSelectedCell().y;
   const S32 q = sequences->getSelectedCell().y;
   TSShapeInstance& instance = *shape->mShapeInstance;
   // A list without a selection reports row -1, which fails these tests, so only the refresh at
   // the end takes place.
   if (shape->isValidThread(t) && q >= 0 && q < S32(instance.getShape()->sequences.size()))
   {
      TSThread* thread = shape->getThread(t);
      const bool blend = instance.getShape()->sequences[q].flags & TSShape::Blend;
      // Blend sequences are set directly even when transitions are switched on.
      if (boolVariable("$showTransition", false) && !blend)
      {
         // A synchronised transition, which is the default, aims at the position the thread has
         // now. Only with $showTransitionSynched off and the slider present does the slider choose
         // the target.
         F32 target = instance.getPos(thread);
         GuiSliderCtrl* position = findPanelControl<GuiSliderCtrl>("transitionPosition");
         if (!boolVariable("$showTransitionSynched", true) && position)
            target = position->getValue();
         instance.transitionToSequence(thread, q, target,
                                       floatVariable("$showTransitionDuration", 0.2f),
                                       boolVariable("$showTransitionTargetPlay", true));
      }
      else
         instance.setSequence(thread, q, instance.getPos(thread));

      GuiSliderCtrl* slider = findPanelControl<GuiSliderCtrl>("threadPosition");
      // The slider is written only while it is part of a control tree with a root.
      if (slider && slider->getRoot())
         setSliderValue(slider, instance.getPos(thread));
   }
   // Also runs when nothing was applied, which puts the sequence list back on the sequence that
   // the thread really plays.
   updateThreadControl();
}

void ShowTSShape::setDetailSlider()
{
   ShowTSShape* shape = showViewer().currentShow;
   GuiSliderCtrl* slider = findPanelControl<GuiSliderCtrl>("showDetailSlider");
   if (!shape || !shape->mShapeInstance || !slider)
      return;
   const S32 count = shape->mShapeInstance->getShape()->details.size();
   char text[64];
   // The range stops just short of the count so that the truncated slider value is a valid level.
   // Four details give "0 3.99", whose highest level is 3.
   std::snprintf(text, sizeof(text), "0 %g", F64(count) - 0.01);
   setPersistentField(slider, "range", text);
   std::snprintf(text, sizeof(text), "%i", count);
   setPersistentField(slider, "ticks", text);
   std::snprintf(text, sizeof(text), "%i", shape->mShapeInstance->getCurrentDetail());
   setPersistentField(slider, "value", text);
}

// Couples the detail slider with the instance in the direction that $showAutoDetail selects. It
// uses mShapeInstance without a test, so it must be called only on a shape that has one.
void ShowTSShape::chooseDetail()
{
   GuiSliderCtrl* slider = findPanelControl<GuiSliderCtrl>("showDetailSlider");
   if (boolVariable("$showAutoDetail", false))
   {
      const S32 level = mShapeInstance->selectCurrentDetail();
      // Codes level and intra-detail as one number that rises as the intra-detail falls: level 2
      // with intra-detail 0.75 is shown as 2.25.
      if (slider && slider->isAwake())
         setSliderValue(slider, F32(level) + 1.0f - mShapeInstance->getCurrentIntraDetail());
   }
   else if (slider)
   {
      const F32 v = slider->getValue();
      const F32 level = std::trunc(v);
      // The inverse of the coding above: 2.25 gives level 2 and intra-detail 2 - 2.25 + 1 = 0.75.
      mShapeInstance->setCurrentDetail(S32(level), level - v + 1.0f);
   }
}

void ShowTSShape::writeDetailInfo()
{
   GuiTextCtrl* first = findPanelControl<GuiTextCtrl>("showDetailInfoText1");
   GuiTextCtrl* second = findPanelControl<GuiTextCtrl>("showDetailInfoText2");
   if (!first || !second)
      return;
   const TSShape& shape = *mShapeInstance->getShape();
   const S32 level = mShapeInstance->getCurrentDetail();
   S32 size = 0, polys = 0;
   // A level outside the table is still printed, with 0 for its size and polygon count, instead of
   // being used as an index.
   if (level >= 0 && level < shape.details.size())
   {
      size = S32(shape.details[level].size);
      polys = shape.details[level].polyCount;
   }
   // Measured from the camera to the object's position, not to the focus point used for orbiting.
   // The projected radius is then scaled by the viewport to give the size in the text.
   const F32 distance = (getTransform().getPosition() - showViewer().cameraPos).len();
   const F32 pixels = projectRadius(distance, shape.radius) * getViewportScale();
   char text[128];
   std::snprintf(text, sizeof(text), "detail level: %i, detail size: %i", level, size);
   first->setText(text);
   std::snprintf(text, sizeof(text), "size: %g, polys: %i, dist: %g", F64(pixels), polys,
                 F64(distance));
   second->setText(text);
}

// Exchanges values in a fixed order: the selected thread's position, the transition mark, a single
// push of the viewer's lighting values, and then the read-back of the lighting sliders.
void ShowTSShape::updatePanel()
{
   ShowViewer& viewer = showViewer();
   bool inTransition = false;
   ShowTSShape* shape = viewer.currentShow;
   GuiTextListCtrl* threads = findPanelControl<GuiTextListCtrl>("threadList");
   GuiSliderCtrl* position = findPanelControl<GuiSliderCtrl>("threadPosition");
   if (shape && shape->mShapeInstance && threads && position && position->isAwake() &&
       shape->isValidThread(threads->getSelectedCell().y))
   {
      const S32 s = threads->getSelectedCell().y;
      TSShapeInstance& instance = *shape->mShapeInstance;
      TSThread* thread = shape->getThread(s);
      const F32 p = position->getValue();
      // The slider runs over a fraction of the sequence: with a duration of 2 seconds, 0.25 gives
      // 500 ms. Both figures use the value the slider had before it is moved below.
      const S32 ms = S32(instance.getDuration(thread) * p * 1000.0f);
      // A playing thread drives the slider. A stopped thread follows it, which lets the user scrub
      // through the sequence by dragging.
      if (shape->mPlay[s])
         setSliderValue(position, instance.getPos(thread));
      else
         instance.setPos(thread, p);
      char text[64];
      std::snprintf(text, sizeof(text), "%%: %g,  ms: %d", F64(p), ms);
      setText("showFrameNumber", text);
      // The slider's script may have removed the shape.
      if (viewer.currentShow == shape && shape->isValidThread(s))
         inTransition = instance.isInTransition(thread);
   }
   setText("transitionSignal", inTransition ? "T" : " ");

   static const char* const ambientNames[3] = {"ambR", "ambG", "ambB"};
   static const char* const diffuseNames[3] = {"diffR", "diffG", "diffB"};
   // On the first pass the sliders still hold their own values. Pushing the viewer's values before
   // the reads below keeps those reads from replacing the starting light settings.
   if (!viewer.panelInitialised)
   {
      const struct
      {
         const char* name;
         F32 value;
      } pushed[] = {
         {"emapAlpha", viewer.envMapAlpha},
         {"ambGlobal", viewer.ambientLevel},
         {"ambR", viewer.ambientColor.red},
         {"ambG", viewer.ambientColor.green},
         {"ambB", viewer.ambientColor.blue},
         {"dirGlobal", viewer.directionalLevel},
         {"diffR", viewer.diffuseColor.red},
         {"diffG", viewer.diffuseColor.green},
         {"diffB", viewer.diffuseColor.blue},
      };
      for (const auto& entry : pushed)
         if (GuiSliderCtrl* slider = findPanelControl<GuiSliderCtrl>(entry.name))
         {
            char text[32];
            std::snprintf(text, sizeof(text), "%g", F64(entry.value));
            setPersistentField(slider, "value", text);
         }
      viewer.panelInitialised = true;
   }

   if (GuiSliderCtrl* envMap = findPanelControl<GuiSliderCtrl>("emapAlpha"))
      viewer.envMapAlpha = envMap->getValue();
   readLighting("ambGlobal", ambientNames, viewer.ambientLevel, viewer.ambientColor);
   readLighting("dirGlobal", diffuseNames, viewer.directionalLevel, viewer.diffuseColor);
}
