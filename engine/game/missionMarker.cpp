// Mission markers, way points and spawn spheres: in the scene only while the
// world is edited, their updates, and the way point's team type.
#include "game/missionMarker.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/sphereMesh.h"
#include "platform/platform.h"
#include "sim/netConnection.h"

// Keeps markers in the scene only during editing and sends their state from the server's copy to
// the clients'. MissionMarker handles scene membership and placement, with mAddedToScene shared by
// the add, remove and editor hooks. WayPoint and SpawnSphere call the parent first and then append
// their own flagged sections. Changes set mask bits, packUpdate writes a section for each set bit,
// and unpackUpdate must read the sections in that same order.
IMPLEMENT_CO_DATABLOCK(MissionMarkerData);
IMPLEMENT_CO_NETOBJECT(MissionMarker);
IMPLEMENT_CO_NETOBJECT(WayPoint);
IMPLEMENT_CO_NETOBJECT(SpawnSphere);

namespace {

/// The shared sphere mesh of the markers, made when the program starts.
SphereMesh sMarkerSphere(8);

// Read from the script variable at each call, so a marker added later sees the current value.
bool isEditingMission() { return Con::getBoolVariable("$editingMission"); }

} // namespace

// --- MissionMarker --------------------------------------------------------------------

MissionMarker::MissionMarker()
{
   mTypeMask |= StaticObjectType | StaticShapeObjectType;
   mNetFlags |= Ghostable | ScopeAlways;
}

bool MissionMarker::onNewDataBlock(GameBaseData* block)
{
   // The cast also fails for a null block, and it is tested first, so a block of another type
   // never reaches the parent.
   if (!dynamic_cast<MissionMarkerData*>(block) || !Parent::onNewDataBlock(block))
      return false;
   scriptOnNewDataBlock();
   return true;
}

bool MissionMarker::onAdd()
{
   // A marker without a datablock is refused even when the parent accepted it.
   if (!Parent::onAdd() || !mDataBlock)
      return false;
   // Markers offer no click contexts.
   mContexts.unregisterInstance();
   if (isEditingMission())
   {
      addToScene();
      // Records that addToScene ran, so that onRemove and the editor hooks pair each add with one
      // removal.
      mAddedToScene = true;
   }
   return true;
}

void MissionMarker::onRemove()
{
   // A marker that was never shown has nothing to take out. Leaving the scene comes before the
   // parent's teardown.
   if (mAddedToScene)
   {
      removeFromScene();
      mAddedToScene = false;
   }
   Parent::onRemove();
}

void MissionMarker::onEditorEnable()
{
   // A marker added while $editingMission was set is in the scene already when the editor wakes,
   // and must not be added twice.
   if (mAddedToScene)
      return;
   addToScene();
   mAddedToScene = true;
}

void MissionMarker::onEditorDisable()
{
   if (!mAddedToScene)
      return;
   removeFromScene();
   mAddedToScene = false;
}

void MissionMarker::setTransform(const MatrixF& transform)
{
   Parent::setTransform(transform);
   setMaskBits(PositionMask);
}

void MissionMarker::inspectPostApply()
{
   // Calls GameBase directly and so passes over any ShapeBase step. The placement is marked here
   // because an edit may have changed it.
   GameBase::inspectPostApply();
   setMaskBits(PositionMask);
}

U32 MissionMarker::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   if (stream->writeFlag(mask & PositionMask))
      writePlacement(stream);
   return retMask;
}

void MissionMarker::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   // After a failed parent read the stream position means nothing, so the marker's own flag is not
   // read.
   if (!stream->isValid() || NetConnection::hasLastError())
      return;
   if (stream->readFlag())
      readAndApplyPlacement(stream);
}

// --- WayPoint ---------------------------------------------------------------------------

ConsoleType(TypeWayPointTeam, WayPointTeam, "WayPointTeam");

ConsoleGetType(TypeWayPointTeam)
{
   char* buffer = Con::getReturnBuffer(32);
   // Only the number becomes text. The mWayPoint pointer is a run-time link and is not part of the
   // field's value.
   strFormat(buffer, 32, "%d", static_cast<WayPointTeam*>(dptr)->mTeamId);
   return buffer;
}

ConsoleSetType(TypeWayPointTeam)
{
   WayPointTeam* team = static_cast<WayPointTeam*>(dptr);
   if (argc < 1)
      return;
   team->mTeamId = strToInt(argv[0]);
   // mWayPoint is null until the server copy's onAdd, so a team loaded from a mission file only
   // stores the number here. onAdd then marks TeamMask itself.
   if (team->mWayPoint && team->mWayPoint->isServerObject())
      team->mWayPoint->setMaskBits(WayPoint::TeamMask);
}

WayPoint::WayPoint() : mName(StringTable->insert("")) {}

void WayPoint::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("name", TypeCaseString, Offset(mName, WayPoint));
   addField("team", TypeWayPointTeam, Offset(mTeam, WayPoint));
   endGroup("Misc");
}

bool WayPoint::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Client copies join the set that gathers way points. The server copy instead links its team
   // value back to itself, so later writes to the field can mark TeamMask.
   if (isGhost())
   {
      if (SimSet* set = Sim::getWayPointSet())
         set->addObject(this);
   }
   else
   {
      mTeam.mWayPoint = this;
      setMaskBits(NameMask | TeamMask);
   }
   return true;
}

void WayPoint::inspectPostApply()
{
   // Skips MissionMarker's version, which is why PositionMask is marked again here.
   GameBase::inspectPostApply();
   setMaskBits(PositionMask);
   // Turns a null name into the string table's empty entry, so the field holds a valid string
   // after an edit.
   if (!mName || !mName[0])
      mName = StringTable->insert("");
   setMaskBits(NameMask | TeamMask);
}

void WayPoint::setHidden(bool hidden)
{
   // Only the server copy marks the change, since updates run from server to client. The mask bit
   // just requests a send; packUpdate reads mHidden when it runs.
   if (isServerObject())
      setMaskBits(HiddenFlagMask);
   mHidden = hidden;
}

U32 WayPoint::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   if (stream->writeFlag(mask & NameMask))
      stream->writeString(mName ? mName : "");
   if (stream->writeFlag(mask & TeamMask))
      stream->writeInt(mTeam.mTeamId, 32);
   // Two bits: the first says whether the state is sent, the second is the state. Unhiding a way
   // point therefore sends 1 then 0, while no change sends a single 0.
   if (stream->writeFlag(mask & HiddenFlagMask))
      stream->writeFlag(mHidden);
   return retMask;
}

void WayPoint::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->isValid() || NetConnection::hasLastError())
      return;
   if (stream->readFlag())
   {
      // Room for the longest name of 255 characters and its terminator.
      char buffer[256];
      stream->readString(buffer);
      // A name cut short by a stream error is not stored, and the old one stays.
      if (stream->isValid())
         mName = StringTable->insert(buffer, true);
   }
   if (stream->readFlag())
      mTeam.mTeamId = stream->readInt(32);
   // The outer read consumes the "sent" bit and the inner one the value, so mHidden is untouched
   // when nothing was sent.
   if (stream->readFlag())
      mHidden = stream->readFlag();
}

// --- SpawnSphere -------------------------------------------------------------------------

void SpawnSphere::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Dimensions");
   addField("radius", TypeF32, Offset(mRadius, SpawnSphere));
   endGroup("Dimensions");
   addGroup("Weight");
   addField("sphereWeight", TypeF32, Offset(mSphereWeight, SpawnSphere));
   addField("indoorWeight", TypeF32, Offset(mIndoorWeight, SpawnSphere));
   addField("outdoorWeight", TypeF32, Offset(mOutdoorWeight, SpawnSphere));
   endGroup("Weight");
}

bool SpawnSphere::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Marks the radius and weights on the server, so they go out even when they still have their
   // defaults.
   if (isServerObject())
      setMaskBits(RadiusMask);
   return true;
}

void SpawnSphere::inspectPostApply()
{
   GameBase::inspectPostApply();
   // The two masks belong to different enum types; the cast makes this a plain integer OR.
   // RadiusMask has the same bit value as WayPoint::NameMask, which cannot clash because neither
   // class derives from the other.
   setMaskBits(U32(PositionMask) | RadiusMask);
}

U32 SpawnSphere::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   // One bit covers the radius and the three weights, so a change to one of them resends all four.
   if (stream->writeFlag(mask & RadiusMask))
   {
      stream->write(mRadius);
      stream->write(mSphereWeight);
      stream->write(mIndoorWeight);
      stream->write(mOutdoorWeight);
   }
   return retMask;
}

void SpawnSphere::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->isValid() || NetConnection::hasLastError())
      return;
   if (stream->readFlag())
   {
      stream->read(&mRadius);
      stream->read(&mSphereWeight);
      stream->read(&mIndoorWeight);
      stream->read(&mOutdoorWeight);
   }
}
