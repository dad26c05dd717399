/*
 * Provides the markers a mission designer places and the groups that turn them into paths for the
 * server. A marker enters the scene and becomes visible to clients when the editor is on, and
 * leaves again when it goes off. Path::buildServerPath sorts the group, gathers position,
 * rotation, times and animation of each marker and hands them to gServerPathManager under the
 * path's id. Once a path has an id, adding or removing a marker rebuilds it; applying an inspector
 * edit to a marker builds it in any case. The first build normally comes from
 * pathOnMissionLoadDone, and after clearServerPaths the next build takes a new id.
 */
#include "sceneGraph/simPath.h"

#include "console/console.h"
#include "console/simChanges.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "math/mRandom.h"
#include "render/renderDevice.h"
#include "sceneGraph/pathManager.h"
#include "sceneGraph/sceneState.h"

#include <algorithm>
#include <vector>

IMPLEMENT_CO_NETOBJECT(BaseMarker);
IMPLEMENT_CO_NETOBJECT(Marker);
IMPLEMENT_CONOBJECT(Path);

namespace {

const EnumTable::Enums sKnotTypes[] = {
   {Marker::KnotNormal, "Normal"},
   {Marker::KnotPositionOnly, "Position Only"},
   {Marker::KnotKink, "Kink"},
};
// The count must match the rows of the array above; the same holds for the smoothing table.
const EnumTable sKnotTypeTable(3, sKnotTypes);

const EnumTable::Enums sSmoothingTypes[] = {
   {Marker::SmoothingSpline, "Spline"},
   {Marker::SmoothingLinear, "Linear"},
};
const EnumTable sSmoothingTypeTable(2, sSmoothingTypes);

/// The editor sets it while it is awake.
bool isEditingMission() { return Con::getBoolVariable("$editingMission"); }

} // namespace

// --- BaseMarker ------------------------------------------------------------------

BaseMarker::BaseMarker()
{
   mTypeMask = MarkerObjectType;
   // Sent to clients only while the editor shows it.
   mNetFlags &= ~Ghostable;
   addCategoryBits(MarkerCategoryBit);
}

void BaseMarker::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Display");
   addField("Colour", TypeColorF, Offset(mColor, BaseMarker));
   endGroup("Display");
}

bool BaseMarker::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A cube of side 0.5, which just holds the outline: renderFaceOutlines scales corners between
   // -1 and 1 by 0.25. The world box is derived from it, so it is reset afterwards.
   mObjBox = Box3F(-0.25f, -0.25f, -0.25f, 0.25f, 0.25f, 0.25f);
   resetWorldBox();
   if (isEditingMission())
      onEditorEnable();

   // Scripts may define methods on the marker's own name.
   StringTableEntry name = getName();
   if (name && name[0] && getClassRep() && Con::linkNamespaces(getClassName(), name))
      mNameSpace = Con::lookupNamespace(name);
   return true;
}

void BaseMarker::onRemove()
{
   // Also when the editor went to sleep without telling the marker: an
   // object deleted while in the scene would stay in the container's bins.
   if (isEditingMission() || getContainer())
      onEditorDisable();
   Parent::onRemove();
}

// Makes the marker ghostable, always in scope and part of the scene; onEditorDisable undoes all
// three.
void BaseMarker::onEditorEnable()
{
   mNetFlags |= Ghostable;
   setScopeAlways();
   addToScene();
}

void BaseMarker::onEditorDisable()
{
   removeFromScene();
   mNetFlags &= ~Ghostable;
   clearScopeAlways();
}

void BaseMarker::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   setMaskBits(EditedMask);
}

void BaseMarker::inspectPostApply()
{
   Parent::inspectPostApply();
   setMaskBits(EditedMask);
}

// Ignores the mask and writes the full state each time, so returning 0 leaves nothing pending.
// unpackUpdate must read the same fields in the same order.
U32 BaseMarker::packUpdate(NetConnection*, U32, BitStream* stream)
{
   stream->writeAffineTransform(mObjToWorld);
   stream->writeColorF(mColor);
   return 0;
}

void BaseMarker::unpackUpdate(NetConnection*, BitStream* stream)
{
   MatrixF transform;
   stream->readAffineTransform(&transform);
   // Goes through setTransform instead of writing the matrix member, so that whatever depends on
   // the transform follows it.
   setTransform(transform);
   stream->readColorF(&mColor);
}

// Queues one image per state and key, however often the traversal asks. It returns false in every
// case, which ends the root loop in traverseZones, as a marker has no zones to lead on to.
bool BaseMarker::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   if (!takeRenderState(state, stateKey))
      return false;
   if (state->isObjectRendered(this))
   {
      SceneRenderImage* image = new SceneRenderImage;
      image->obj = this;
      image->sortType = SortTypeDefault;
      state->insertRenderImage(image);
   }
   return false;
}

// Both matrices are saved first, because the object projection and the object's own transform must
// not reach the next image. The scale is multiplied last and so acts on the vertices first, in
// object space.
void BaseMarker::renderObject(SceneState* state, SceneRenderImage*)
{
   pushMatrix(MatrixProjection);
   state->setupObjectProjection(this);
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &mObjToWorld);
   scaleMatrix(MatrixWorld, mObjScale.x, mObjScale.y, mObjScale.z);
   renderShape(Point3F(0.0f, 0.0f, 0.0f));
   popMatrix(MatrixWorld);
   popMatrix(MatrixProjection);
}

// Four triangles over four corners, with the tip at (0, 1, 0), so the marker shows its facing
// along its Y axis.
void BaseMarker::renderShape(const Point3F& centre)
{
   static const Point3F corners[4] = {
      Point3F(-1.0f, -1.0f, 0.0f),
      Point3F(0.0f, 1.0f, 0.0f),
      Point3F(1.0f, -1.0f, 0.0f),
      Point3F(0.0f, -0.75f, 0.5f),
   };
   static const U32 faces[4][3] = {{0, 3, 1}, {3, 1, 2}, {0, 3, 2}, {0, 2, 1}};
   renderFaceOutlines(corners, faces, 4, centre);
}

void BaseMarker::renderFaceOutlines(const Point3F* corners, const U32 (*faces)[3], U32 faceCount,
                                    const Point3F& centre)
{
   beginPrimitive(PrimLineStrip, VertexPC, 4);
   for (U32 f = 0; f < faceCount; ++f)
   {
      for (U32 i = 0; i < 4; ++i)
      {
         // The index i % 3 runs 0, 1, 2, 0: the fourth vertex repeats the first and closes the
         // triangle. The flush after each face keeps the strip from running on into the next one.
         Point3F corner = corners[faces[f][i % 3]] * 0.25f + centre;
         vertex3f(corner.x, corner.y, corner.z);
         color4f(mColor.red, mColor.green, mColor.blue, 1.0f);
      }
      flushPrimitive();
   }
   endPrimitive();
}

// --- Marker ----------------------------------------------------------------------

Marker::Marker() : mAnimationName(StringTable->insert("")) {}

void Marker::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("seqNum", TypeS32, Offset(mSeqNum, Marker));
   addField("type", TypeEnum, Offset(mKnotType, Marker), 1, &sKnotTypeTable);
   addField("msToNext", TypeS32, Offset(mMSToNext, Marker));
   addField("smoothingType", TypeEnum, Offset(mSmoothingType, Marker), 1, &sSmoothingTypeTable);
   endGroup("Misc");
   addGroup("DOVIK");
   addField("MeleeAttackProtected", TypeBool, Offset(mMeleeAttackProtected, Marker));
   addField("RangedAttackProtected", TypeBool, Offset(mRangedAttackProtected, Marker));
   addField("DelayTimeMS", TypeS32, Offset(mDelayTimeMS, Marker));
   addField("DelayTimeVarianceMS", TypeS32, Offset(mDelayTimeVarianceMS, Marker));
   addField("AnimationName", TypeString, Offset(mAnimationName, Marker));
   endGroup("DOVIK");
}

// Numbers the marker by its place at the end of the group, whatever number it had: the third
// member gets 3.
void Marker::onGroupAdd()
{
   // The count already includes this marker.
   mSeqNum = S32(getGroup()->size());
}

void Marker::inspectPostApply()
{
   Parent::inspectPostApply();
   // A marker in an ordinary group belongs to no path, and nothing is rebuilt.
   if (Path* path = dynamic_cast<Path*>(getGroup()))
      path->buildServerPath();
}

// --- Path ------------------------------------------------------------------------

void Path::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("isLooping", TypeBool, Offset(mIsLooping, Path));
}

void Path::addObject(SimObject* object)
{
   Parent::addObject(object);
   // An id of -1 means the path has not been built yet, so loading a mission's markers one by one
   // does not trigger a build for each.
   if (mPathId != -1 && dynamic_cast<Marker*>(object))
      buildServerPath();
}

void Path::removeObject(SimObject* object)
{
   // Asked before the parent's call, so the object is not touched once it has left the group.
   bool isMarker = dynamic_cast<Marker*>(object) != nullptr;
   Parent::removeObject(object);
   if (mPathId != -1 && isMarker)
      buildServerPath();
}

// Orders members that are not markers before all markers and the markers by mSeqNum. The result is
// -1, 0 or 1: for 5 against 2 it is 1 - 0 = 1.
S32 compareMarkers(const SimObject* a, const SimObject* b)
{
   const Marker* markerA = dynamic_cast<const Marker*>(a);
   const Marker* markerB = dynamic_cast<const Marker*>(b);
   if (!markerA)
      return markerB ? -1 : 0;
   if (!markerB)
      return 1;
   // Compared, not subtracted: the difference of two extreme numbers would
   // overflow and leave the sort without a consistent order.
   return (markerA->mSeqNum > markerB->mSeqNum) - (markerA->mSeqNum < markerB->mSeqNum);
}

// Reorders the group's own list, so whoever iterates the path afterwards sees the new order.
// Markers with equal numbers may end up in either order, as std::sort is not stable.
void Path::sortMarkers()
{
   Sim::noteSetChange();
   std::sort(mObjectList.begin(), mObjectList.end(),
             [](SimObject* a, SimObject* b) { return compareMarkers(a, b) < 0; });
}

void Path::buildServerPath()
{
   PathManager* manager = gServerPathManager;
   if (!manager)
      return;
   // The id is kept from build to build unless the manager was cleared since or no longer knows
   // it. The clear count is needed besides isValidPath, because after a clear the same number may
   // be valid again for another path.
   if (mPathId == -1 || mPathGeneration != manager->getClearCount() ||
       !manager->isValidPath(mPathId))
   {
      mPathId = manager->allocatePath();
      mPathGeneration = manager->getClearCount();
   }
   sortMarkers();

   // Parallel arrays: entry i of each belongs to the same marker. Members that are not markers are
   // skipped before any push, so the lengths stay equal.
   std::vector<Point3F> positions;
   std::vector<QuatF> rotations;
   std::vector<U32> travelTimes;
   std::vector<U32> smoothing;
   std::vector<U32> waitTimes;
   std::vector<StringTableEntry> animations;
   for (SimObject* object : mObjectList)
   {
      Marker* marker = dynamic_cast<Marker*>(object);
      if (!marker)
         continue;
      const MatrixF& transform = marker->getTransform();
      positions.push_back(transform.getPosition());
      rotations.push_back(QuatF(transform));
      travelTimes.push_back(U32(marker->mMSToNext));
      smoothing.push_back(U32(marker->mSmoothingType));
      // The variance spreads the wait evenly over delay - variance to
      // delay + variance; a negative wait is none.
      U32 draw = U32(globalRandom.randI());
      // 2 * variance + 1 is odd and so never 0, which keeps the remainder defined even with no
      // variance.
      U32 variance = U32(marker->mDelayTimeVarianceMS);
      // Worked in 64 bits so the sum cannot overflow. A delay of 1000 with variance 200 takes the
      // remainder by 401, 0 to 400, and gives 800 to 1200. The draw happens here, so a wait stays
      // fixed until the next build, which draws anew for every marker.
      S64 wait = S64(marker->mDelayTimeMS) + S64(draw % (2u * variance + 1u)) -
                 S64(marker->mDelayTimeVarianceMS);
      // A delay of 100 with variance 300 can come to -200, which becomes 0.
      waitTimes.push_back(U32(std::clamp<S64>(wait, 0, S64(U32_MAX))));
      animations.push_back(marker->mAnimationName);
   }
   // A path without markers is passed on as well, with empty arrays.
   manager->updatePath(mPathId, positions, rotations, travelTimes, smoothing, waitTimes,
                       animations, mIsLooping);
}

// --- script interface -------------------------------------------------------------

ConsoleMethod(Path, getPathId, S32, 2, 2, "path.getPathId()")
{
   return object->getPathId();
}

ConsoleFunction(pathOnMissionLoadDone, void, 1, 1, "pathOnMissionLoadDone()")
{
   SimGroup* missionGroup;
   if (!Sim::findObject("MissionGroup", missionGroup))
      return;
   // Breadth first: a group's member groups follow every group already found.
   std::vector<SimGroup*> groups{missionGroup};
   // By index, since push_back may move the vector's storage. Paths are groups too and are
   // collected along with the rest.
   for (size_t i = 0; i < groups.size(); ++i)
      for (SimObject* member : *groups[i])
         if (SimGroup* group = dynamic_cast<SimGroup*>(member))
            groups.push_back(group);
   // Building sorts a path's member list, so it waits until the walk over those lists is finished.
   for (SimGroup* group : groups)
      if (Path* path = dynamic_cast<Path*>(group))
         path->buildServerPath();
}

// The Path objects keep their old ids; buildServerPath sees the changed clear count and allocates
// again.
ConsoleFunction(clearServerPaths, void, 1, 1, "clearServerPaths()")
{
   if (gServerPathManager)
      gServerPathManager->clear();
}
