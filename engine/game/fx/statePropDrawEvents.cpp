// Billboard-quad and motion-trail events: what the client copy shows after
// the trigger (the drawing itself belongs to the instance's render pass).
#include "game/fx/statePropEvent.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "game/fx/particleStream_local.h"
#include "game/fx/statePropInstance.h"
#include "game/fx/statePropStream_local.h"
#include "ts/tsShapeInstance.h"

IMPLEMENT_CO_DATABLOCK(StatePropBillboardQuadEvent);
IMPLEMENT_CO_DATABLOCK(StatePropMotionTrailEvent);

namespace {

// The channels are written as stored, in red, green, blue, alpha order, with no conversion to or
// from floats. readColorI must keep that order.
void writeColorI(BitStream* stream, const ColorI& color)
{
   stream->write(color.red);
   stream->write(color.green);
   stream->write(color.blue);
   stream->write(color.alpha);
}

void readColorI(BitStream* stream, ColorI* color)
{
   stream->read(&color->red);
   stream->read(&color->green);
   stream->read(&color->blue);
   stream->read(&color->alpha);
}

/// Loads a named texture once; a failure is reported and tried again next time.
void loadEventTexture(TextureRef& texture, StringTableEntry name, const char* message)
{
   // A texture that is already loaded ends the call here, so callers can ask at each firing
   // without loading again. An event with no texture name is accepted without a message.
   if (!name || !name[0] || texture)
      return;
   // The message is used as a format string and must contain one %s for the texture name.
   if (!texture.load(name, BitmapTexture, 0))
      Con::errorf(message, name);
}

} // namespace

// --- billboard quad --------------------------------------------------------------------

StatePropBillboardQuadEvent::StatePropBillboardQuadEvent()
{
   // The constructor fixes the kind tag, and packData here does not send it. The names start on an
   // interned entry, not null, and both share it.
   kind = BillboardQuadKind;
   nodeName = StringTable->insert("");
   textureName = nodeName;
}

void StatePropBillboardQuadEvent::initPersistFields()
{
   addGroup("billboard");
   addField("nodeName", TypeString, Offset(nodeName, StatePropBillboardQuadEvent));
   addField("textureName", TypeFilename, Offset(textureName, StatePropBillboardQuadEvent));
   addField("clampZ", TypeBool, Offset(clampZ, StatePropBillboardQuadEvent));
   addField("clampAll", TypeBool, Offset(clampAll, StatePropBillboardQuadEvent));
   addField("color", TypeColorI, Offset(color, StatePropBillboardQuadEvent));
   addField("overrideColor", TypeBool, Offset(overrideColor, StatePropBillboardQuadEvent));
   addField("scaleX", TypeF32, Offset(scaleX, StatePropBillboardQuadEvent));
   addField("scaleY", TypeF32, Offset(scaleY, StatePropBillboardQuadEvent));
   addField("offset", TypeF32, Offset(offset, StatePropBillboardQuadEvent));
   addField("offsetFromNode", TypePoint3F, Offset(offsetFromNode, StatePropBillboardQuadEvent));
   addField("zRotation", TypeF32, Offset(zRotation, StatePropBillboardQuadEvent));
   addField("disableDepthTest", TypeBool, Offset(disableDepthTest, StatePropBillboardQuadEvent));
   addField("disableColorFalloff", TypeBool, Offset(disableColorFalloff, StatePropBillboardQuadEvent));
   endGroup("billboard");
   inheritFields(&Parent::initPersistFields);
}

void StatePropBillboardQuadEvent::packData(BitStream* stream)
{
   // The parent's part of the stream comes first, then these fields in the order unpackData reads
   // them. Flags, raw floats and the compressed point have different sizes, so a new field must be
   // added at the same place in both methods.
   Parent::packData(stream);
   writeStatePropText(stream, nodeName);
   writeStatePropText(stream, textureName);
   stream->writeFlag(clampZ);
   stream->writeFlag(clampAll);
   writeColorI(stream, color);
   stream->writeFlag(overrideColor);
   stream->write(scaleX);
   stream->write(scaleY);
   stream->write(offset);
   stream->writeCompressedPoint(offsetFromNode, 0.01f);
   stream->write(zRotation);
   stream->writeFlag(disableDepthTest);
   stream->writeFlag(disableColorFalloff);
}

void StatePropBillboardQuadEvent::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   nodeName = readStatePropText(stream);
   textureName = readStatePropText(stream);
   clampZ = stream->readFlag();
   clampAll = stream->readFlag();
   readColorI(stream, &color);
   overrideColor = stream->readFlag();
   stream->read(&scaleX);
   stream->read(&scaleY);
   stream->read(&offset);
   // The 0.01 has to equal the value given to writeCompressedPoint, or the offset would be scaled
   // wrongly.
   stream->readCompressedPoint(&offsetFromNode, 0.01f);
   stream->read(&zRotation);
   disableDepthTest = stream->readFlag();
   disableColorFalloff = stream->readFlag();
}

void StatePropBillboardQuadEvent::loadTexture()
{
   // The texture is held by the event and not by an instance, so instances sharing this event also
   // share one loaded texture.
   loadEventTexture(mTexture, textureName, "Missing state prop billboard texture: %s");
}

void StatePropBillboardQuadEvent::fire(EventSlot&, StatePropInstance* instance)
{
   // Only the client copy draws, so a server instance loads nothing. The slot is unused because
   // this event keeps no state per firing.
   if (instance->isGhost())
      loadTexture();
}

// --- motion trail ----------------------------------------------------------------------

StatePropMotionTrailEvent::StatePropMotionTrailEvent()
{
   kind = MotionTrailKind;
   // Set for this event and not for the billboard, because a trail has work to do between firing
   // and detaching: update moves it along with the instance.
   mFrameWork = true;
   nodeName0 = StringTable->insert("");
   nodeName1 = nodeName0;
   textureName = nodeName0;
}

void StatePropMotionTrailEvent::initPersistFields()
{
   addGroup("MotionTrail");
   addField("nodeName0", TypeString, Offset(nodeName0, StatePropMotionTrailEvent));
   addField("nodeName1", TypeString, Offset(nodeName1, StatePropMotionTrailEvent));
   addField("textureName", TypeFilename, Offset(textureName, StatePropMotionTrailEvent));
   addField("color", TypeColorI, Offset(color, StatePropMotionTrailEvent));
   addField("lifetime", TypeF32, Offset(lifetime, StatePropMotionTrailEvent));
   endGroup("MotionTrail");
   inheritFields(&Parent::initPersistFields);
}

void StatePropMotionTrailEvent::packData(BitStream* stream)
{
   Parent::packData(stream);
   writeStatePropText(stream, nodeName0);
   writeStatePropText(stream, nodeName1);
   writeStatePropText(stream, textureName);
   // The colour is sent as integer channels and turned into floats when the trail is created in
   // fire.
   writeColorI(stream, color);
   stream->write(lifetime);
}

void StatePropMotionTrailEvent::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   nodeName0 = readStatePropText(stream);
   nodeName1 = readStatePropText(stream);
   textureName = readStatePropText(stream);
   readColorI(stream, &color);
   stream->read(&lifetime);
}

void StatePropMotionTrailEvent::fire(EventSlot&, StatePropInstance* instance)
{
   TSShapeInstance* shapeInstance = instance->getShapeInstance();
   // A trail needs both a client copy and a shape instance to attach to. Without either, firing
   // does nothing and mTrailHandle keeps its value.
   if (!instance->isGhost() || !shapeInstance)
      return;
   // This must come before the trail is added, since the texture is passed to addMotionTrail
   // below. If loading fails, the error is reported and the trail is still added.
   loadEventTexture(mTexture, textureName, "Missing state prop motion trail texture: %s");
   // The handle is the event's: with two instances of one prop the second
   // firing removes the first one's handle from its own shape instance.
   if (mTrailHandle != -1)
      shapeInstance->removeMotionTrail(mTrailHandle);
   // The nodes are looked up by name at each firing through the instance, so the indices belong to
   // the shape that this instance uses.
   const S32 node0 = instance->findShapeNode(nodeName0);
   const S32 node1 = instance->findShapeNode(nodeName1);
   // Scales each channel from 0..255 to 0..1: 255 becomes 1.0 and 51 becomes 0.2. Dividing by
   // 255.0f keeps the fraction that an integer division would lose.
   const ColorF trailColor(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f,
                           color.alpha / 255.0f);
   // The handle is kept so that a later firing or detach can name this trail for removal.
   mTrailHandle = shapeInstance->addMotionTrail(node0, node1, trailColor, mTexture, lifetime);
}

void StatePropMotionTrailEvent::update(F32 dt, EventSlot&, StatePropInstance* instance)
{
   TSShapeInstance* shapeInstance = instance->getShapeInstance();
   if (!instance->isGhost() || !shapeInstance)
      return;
   // The render transform and scale are passed along with the elapsed time, so the trail follows
   // the instance where it is drawn.
   shapeInstance->updateMotionTrails(dt, instance->getRenderTransform(), instance->getScale());
}

void StatePropMotionTrailEvent::detach(EventSlot&, StatePropInstance* instance)
{
   TSShapeInstance* shapeInstance = instance->getShapeInstance();
   // Handle -1 means there is no trail to remove, which covers a detach that was not preceded by a
   // successful firing.
   if (!instance->isGhost() || !shapeInstance || mTrailHandle == -1)
      return;
   shapeInstance->removeMotionTrail(mTrailHandle);
   // Resetting the handle keeps the next firing, or a second detach, from removing the same trail
   // again.
   mTrailHandle = -1;
}
