// Static shapes: the datablock, add and remove with their callbacks, the
// transform and lighting updates, the powered flag.
#include "game/staticShape.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "sim/netConnection.h"

// Adds a scene object on top of the ShapeBase layer whose datablock can widen its type mask. The
// datablock is checked when it is set, and onAdd relies on that check when it casts. Changes on
// the server set mask bits, which packUpdate turns into flagged blocks; unpackUpdate reads the
// blocks back in the same order on the client. The last class differs only in its network flags
// and type bit.
IMPLEMENT_CO_DATABLOCK(StaticShapeData);
IMPLEMENT_CO_NETOBJECT(StaticShape);
IMPLEMENT_CO_DATABLOCK(ScopeAlwaysShapeData);
IMPLEMENT_CO_NETOBJECT(ScopeAlwaysShape);

// --- StaticShapeData ----------------------------------------------------------------

StaticShapeData::StaticShapeData()
{
   shadowEnable = true;
   shadowCanMove = false;
   shadowCanAnimate = true;
}

void StaticShapeData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("noIndividualDamage", TypeBool, Offset(noIndividualDamage, StaticShapeData));
   addField("dynamicType", TypeS32, Offset(dynamicType, StaticShapeData));
}

void StaticShapeData::packData(BitStream* stream)
{
   Parent::packData(stream);
   // unpackData must read in this same order, since the stream carries no field names.
   stream->writeFlag(noIndividualDamage);
   stream->write(dynamicType);
}

void StaticShapeData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   noIndividualDamage = stream->readFlag();
   stream->read(&dynamicType);
}

// --- StaticShape ------------------------------------------------------------------------

StaticShape::StaticShape() { mTypeMask |= StaticShapeObjectType | StaticObjectType; }

void StaticShape::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addLightingFields();
}

bool StaticShape::onNewDataBlock(GameBaseData* block)
{
   // The class is tested before the parent runs, so a datablock of another class is refused before
   // anything is stored.
   if (!dynamic_cast<StaticShapeData*>(block) || !Parent::onNewDataBlock(block))
      return false;
   scriptOnNewDataBlock();
   return true;
}

bool StaticShape::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Keeps the low 24 bits: a dynamicType of 0x11000002 adds just 0x2. Done before addToScene, so
   // the object enters the scene with its full type mask.
   mTypeMask |= U32(static_cast<StaticShapeData*>(mShapeData)->dynamicType) & 0xFFFFFFu;
   addToScene();
   scriptOnAdd();
   return true;
}

void StaticShape::onRemove()
{
   // The reverse of onAdd: script is told while the object is still in the scene.
   scriptOnRemove();
   removeFromScene();
   Parent::onRemove();
}

void StaticShape::setTransform(const MatrixF& transform)
{
   Parent::setTransform(transform);
   setMaskBits(PositionMask);
}

void StaticShape::inspectPostApply()
{
   Parent::inspectPostApply();
   if (isServerObject())
      setMaskBits(0xFFFFFFFFu);
}

void StaticShape::setPoweredState(bool powered)
{
   if (isServerObject())
      mPowered = powered;
}

U32 StaticShape::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   // writeFlag returns the flag it wrote, so the block follows exactly when the reader will see a
   // set flag.
   if (stream->writeFlag(mask & PositionMask))
      writePlacement(stream);
   // Sent without a condition, as no mask bit stands for it; setPoweredState marks nothing itself.
   stream->writeFlag(mPowered);
   if (stream->writeFlag(mask & LightingMask))
      writeLightingOptions(stream);
   return retMask;
}

void StaticShape::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   // After a failure in the parent's part the stream position means nothing, so reading stops
   // here.
   if (!stream->isValid() || NetConnection::hasLastError())
      return;
   if (stream->readFlag())
      readAndApplyPlacement(stream);
   mPowered = stream->readFlag();
   if (stream->readFlag())
      readLightingOptions(stream);
}

ConsoleMethod(StaticShape, setPoweredState, void, 3, 3, "(bool isPowered)")
{
   object->setPoweredState(strToBool(argv[2]));
}

ConsoleMethod(StaticShape, getPoweredState, bool, 2, 2, "()")
{
   // Gives false on a client copy, whatever flag it was sent.
   return object->isServerObject() && object->isPowered();
}

// --- ScopeAlwaysShape ----------------------------------------------------------------------

ScopeAlwaysShape::ScopeAlwaysShape()
{
   mNetFlags |= Ghostable | ScopeAlways;
   // This bit lies above the 24 that dynamicType can reach, so no datablock can set it by that
   // field.
   mTypeMask |= ScopeAlwaysShapeObjectType;
}
