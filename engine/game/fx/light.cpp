// Light: the fields and their setters, the lighting record of a client
// copy, the update, the debug sphere, toggleLightRender and dumpMtx.
#include "game/fx/light.h"
#include "game/fx/light_local.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneGraph.h"
#include "sceneGraph/sceneState.h"

#include <cmath>

// Stores what a light is set to, carries it from the server object to its client copies and keeps
// each copy's lighting record in step. An edit or setter call marks update bits on the server
// object; packUpdate writes the marked fields, and unpackUpdate passes them to the same setters on
// the copy, which then write the record. The record is handed to the light manager by address, so
// registerRecord has to take it out before the light dies. Drawing is separate from lighting: it
// shows a sphere of the light's range when asked for.
IMPLEMENT_CO_NETOBJECT(Light);

bool Light::sRenderAll = false;
// A seed of its own: a generator made without one takes the next seed of the shared chain, and
// static construction order across files would then decide which seed globalRandom gets.
MRandomLCG Light::sRandom(29377);

namespace {

// With its terminator, the longest name fills the 256 byte buffer in unpackUpdate exactly.
constexpr U32 MaxTextureNameLength = 255;

const EnumTable::Enums sTypeEnums[] = {
   {Lighting::Light::Point, "Point"},
   {Lighting::Light::Vector, "Vector"},
   {Lighting::Light::Ambient, "Ambient"},
   {Lighting::Light::Spot, "Spot"},
};
// The count has to match the rows of the table above.
const EnumTable sTypeTable(4, sTypeEnums);

// The combined rows are unions of the single ones: 0x1C00 | 0x6000 = 0x7C00, and with 0xFF that
// makes 0x7CFF.
const EnumTable::Enums sMaskEnums[] = {
   {0xFF, "Environment"},
   {0x1C00, "Actors"},
   {0x6000, "Props"},
   {0x7C00, "Actors,Props"},
   {0x7CFF, "Environment,Actors,Props"},
};
const EnumTable sMaskTable(5, sMaskEnums);

} // namespace

const EnumTable& Light::getTypeTable() { return sTypeTable; }
const EnumTable& Light::getMaskTable() { return sMaskTable; }

// Converts to 16.16 fixed point, truncating toward zero: 45.0 becomes 2949120. Values out of range
// stick at the largest or smallest S32, because casting them directly would be undefined.
S32 toFixed1616(F32 value)
{
   const F64 scaled = F64(value) * 65536.0;
   // Only NaN differs from itself; it is sent as 0.
   if (!(scaled == scaled))
      return 0;
   if (scaled >= 2147483647.0)
      return 2147483647;
   // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
   // an int constant.
   if (scaled <= -2147483648.0)
      return S32(-2147483647 - 1);
   return S32(scaled);
}

// The division is done in F64 so that all 32 bits take part before the result is rounded to F32.
F32 fromFixed1616(S32 value) { return F32(F64(value) / 65536.0); }

Light::Light()
{
   // ScopeAlways keeps the light ghosted to clients wherever they are.
   mNetFlags |= Ghostable | ScopeAlways;
   mTypeMask |= EnvironmentObjectType;
   mPhysicsCategoryBits |= LightCategoryBit;
   mPhysicsEnabled = false;
   mSpotTexture = StringTable->insert("");
   // Written directly, since the setters below touch the record only on a client copy. onAdd does
   // not copy the spot angle, so 180 stands in the record until setSpotAngle runs on the copy.
   mRecord.mask = 0xFFFFFFFF;
   mRecord.spotAngle = 180.0f;
   // Through the setters, so a server object starts with every bit marked.
   Light::setType(Lighting::Light::Point);
   Light::setMask(0x7CFF);
   Light::setColor(ColorF(1.0f, 1.0f, 1.0f, 1.0f));
   Light::setShadowCaster(false);
   Light::setSpotAngle(45.0f);
   Light::setRender(false);
   Light::setScale(Point3F(20.0f, 20.0f, 20.0f));
   Light::setTransform(MatrixF());
   // Light's own tick methods are empty; this serves the subclasses that override advanceTime.
   setProcessTicks(true);
}

// Covers a light destroyed while its record is still registered; after onRemove this call normally
// finds nothing to do.
Light::~Light() { registerRecord(false); }

void Light::addLightFields(bool typeAndSpotAngle)
{
   if (typeAndSpotAngle)
      addField("type", TypeEnum, Offset(mType, Light), 1, &sTypeTable);
   addField("mask", TypeEnum, Offset(mMask, Light), 1, &sMaskTable);
   addField("color", TypeColorF, Offset(mColor, Light));
   addField("shadowCaster", TypeBool, Offset(mShadowCaster, Light));
   if (typeAndSpotAngle)
      addField("spotAngle", TypeF32, Offset(mSpotAngle, Light));
   addField("spotTexture", TypeFilename, Offset(mSpotTexture, Light));
   addField("render", TypeBool, Offset(mRender, Light));
}

void Light::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addLightFields(true);
}

// Repeated calls with the same value do nothing, so onRemove, setHidden and the destructor can
// each call it without keeping count. Without a client scene graph, mRegistered keeps its value.
void Light::registerRecord(bool registered)
{
   if (registered == mRegistered || !gClientSceneGraph)
      return;
   if (registered)
      gClientSceneGraph->getLightManager().addLight(&mRecord);
   else
      gClientSceneGraph->getLightManager().removeLight(&mRecord);
   mRegistered = registered;
}

// --- setters ---------------------------------------------------------------------------

void Light::setType(U32 type)
{
   mType = S32(type);
   if (!isGhost())
      setMaskBits(TypeBit);
   else
      mRecord.type = type;
}

void Light::setMask(U32 mask)
{
   mMask = S32(mask);
   if (!isGhost())
      setMaskBits(MaskBit);
   else
      mRecord.mask = mask;
}

// Both the field and the record receive the clamped colour, so later readers need no clamp of
// their own.
void Light::setColor(const ColorF& color)
{
   mColor = clampLightColor(color);
   if (!isGhost())
      setMaskBits(ColorBit);
   else
      mRecord.color = mColor;
}

// The sign is dropped and the size limited to 90: -30 becomes 30 and 120 becomes 90. NaN fails the
// comparison and also gives 90.
void Light::setSpotAngle(F32 angle)
{
   const F32 size = std::fabs(angle);
   mSpotAngle = size < 90.0f ? size : 90.0f;
   if (!isGhost())
      setMaskBits(SpotAngleBit);
   else
      mRecord.spotAngle = mSpotAngle;
}

void Light::setShadowCaster(bool caster)
{
   mShadowCaster = caster;
   if (!isGhost())
      setMaskBits(ShadowCasterBit);
   else
      mRecord.shadowCaster = caster;
}

// The string table keeps its own copy, so name may be a temporary buffer such as the one in
// unpackUpdate. Null is stored as the empty name, which loads no texture.
void Light::setSpotTexture(const char* name)
{
   mSpotTexture = StringTable->insert(name ? name : "");
   if (!isGhost())
      setMaskBits(SpotTextureBit);
   else if (mSpotTexture[0])
      mRecord.spotTexture.load(mSpotTexture, MeshTexture, 1);
}

// The record has no part in this: prepRenderImage reads mRender itself.
void Light::setRender(bool render)
{
   mRender = render;
   if (!isGhost())
      setMaskBits(RenderBit);
}

// The record takes the position and the three axis columns separately, so a client copy must come
// through here whenever it moves.
void Light::setTransform(const MatrixF& transform)
{
   Parent::setTransform(transform);
   if (!isGhost())
   {
      setMaskBits(TransformBit);
      return;
   }
   mRecord.position = transform.getPosition();
   for (S32 axis = 0; axis < 3; ++axis)
      mRecord.basis[axis] = transform.getColumn3(axis);
}

// A light's range is a sphere, so x alone counts: (-20, 5, 7) is stored as (20, 20, 20). That is
// why the update carries only one number for the scale.
void Light::setScale(const Point3F& scale)
{
   const F32 radius = std::fabs(scale.x);
   Parent::setScale(Point3F(radius, radius, radius));
   if (!isGhost())
      setMaskBits(ScaleBit);
   else
      mRecord.radius = radius;
}

void Light::setHidden(bool hidden)
{
   // Compared with mHidden before the parent is given the new value, so only a real change touches
   // the manager. Before the object is added, registration is left to onAdd.
   if (isGhost() && hidden != mHidden && isProperlyAdded())
      registerRecord(!hidden);
   Parent::setHidden(hidden);
}

// Runs after a script edit has already written the member, and passes the stored value back
// through its setter to gain the clamp and the update bit. The setters are virtual, so a
// subclass's own setColor is the one called. Names match without regard to case.
void Light::onStaticModified(const char* slotName)
{
   if (!slotName)
      return;
   auto is = [slotName](const char* name) { return strCompareNoCase(slotName, name) == 0; };
   if (is("type"))
      setType(U32(mType));
   else if (is("mask"))
      setMask(U32(mMask));
   else if (is("color"))
      setColor(mColor);
   else if (is("spotAngle"))
      setSpotAngle(mSpotAngle);
   else if (is("position") || is("rotation"))
      setTransform(getTransform());
   else if (is("scale"))
      setScale(getScale());
   else if (is("shadowCaster"))
      setShadowCaster(mShadowCaster);
   else if (is("spotTexture"))
      setSpotTexture(mSpotTexture);
   else if (is("render"))
      setRender(mRender);
}

// --- life ------------------------------------------------------------------------------

bool Light::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The box encloses the radius 1 sphere that renderObject draws and scales.
   mObjBox = Box3F(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
   resetWorldBox();
   if (isGhost())
   {
      // The record is brought up to date from the fields before the manager gets to see it.
      mRecord.type = U32(mType);
      mRecord.mask = U32(mMask);
      mRecord.position = getTransform().getPosition();
      for (S32 axis = 0; axis < 3; ++axis)
         mRecord.basis[axis] = getTransform().getColumn3(axis);
      mRecord.color = mColor;
      mRecord.radius = getScale().x;
      mRecord.shadowCaster = mShadowCaster;
      // Agrees with the registration that follows, so the comparison in setHidden starts from a
      // matching state.
      mHidden = false;
      registerRecord(true);
   }
   addToScene();
   return true;
}

// The record leaves the manager before the parent's removal runs.
void Light::onRemove()
{
   removeFromScene();
   registerRecord(false);
   Parent::onRemove();
}

// --- update ----------------------------------------------------------------------------

U32 Light::packUpdate(NetConnection*, U32 mask, BitStream* stream)
{
   // The receiver has no other way to know which fields follow, so the mask goes first. The order
   // of the blocks below must stay the same as in unpackUpdate.
   stream->writeInt(S32(mask), 32);
   if (mask & HiddenBit)
      stream->writeFlag(mHidden);
   if (mask & TypeBit)
      stream->writeInt(mType, 8);
   if (mask & MaskBit)
      stream->writeInt(mMask, 32);
   if (mask & ColorBit)
   {
      // Alpha is not sent; the receiver sets it to 1. Truncation loses a little: 0.5 gives 127.5,
      // is sent as 127 and arrives as about 0.498.
      for (F32 channel : {mColor.red, mColor.green, mColor.blue})
      {
         const F32 scaled = channel * 255.0f;
         stream->writeInt(S32(scaled > 0.0f ? scaled : 0.0f), 8);
      }
   }
   if (mask & SpotAngleBit)
      stream->writeSignedInt(toFixed1616(mSpotAngle), 32);
   if (mask & TransformBit)
      stream->writeAffineTransform(getTransform());
   if (mask & ScaleBit)
      stream->writeSignedInt(toFixed1616(getScale().x), 32);
   if (mask & ShadowCasterBit)
      stream->writeFlag(mShadowCaster);
   if (mask & SpotTextureBit)
      stream->writeString(mSpotTexture ? mSpotTexture : "", MaxTextureNameLength);
   if (mask & RenderBit)
      stream->writeFlag(mRender);
   // No bits are handed back, so nothing is left over for a later update.
   return 0;
}

// Each value is read even if a subclass's setter ignores it, as setType does on storm and particle
// lights; skipping a read would shift everything after it.
void Light::unpackUpdate(NetConnection*, BitStream* stream)
{
   const U32 mask = U32(stream->readInt(32));
   if (mask & HiddenBit)
      setHidden(stream->readFlag());
   if (mask & TypeBit)
      setType(U32(stream->readInt(8)));
   if (mask & MaskBit)
      setMask(U32(stream->readInt(32)));
   if (mask & ColorBit)
   {
      const F32 red = F32(stream->readInt(8)) / 255.0f;
      const F32 green = F32(stream->readInt(8)) / 255.0f;
      const F32 blue = F32(stream->readInt(8)) / 255.0f;
      setColor(ColorF(red, green, blue, 1.0f));
   }
   if (mask & SpotAngleBit)
      setSpotAngle(fromFixed1616(stream->readSignedInt(32)));
   if (mask & TransformBit)
   {
      MatrixF transform;
      stream->readAffineTransform(&transform);
      // A transform from a stream that ran out is dropped, and the light stays where it was.
      if (stream->isValid())
         setTransform(transform);
   }
   if (mask & ScaleBit)
   {
      const F32 radius = fromFixed1616(stream->readSignedInt(32));
      setScale(Point3F(radius, radius, radius));
   }
   if (mask & ShadowCasterBit)
      setShadowCaster(stream->readFlag());
   if (mask & SpotTextureBit)
   {
      char name[256];
      stream->readString(name);
      if (stream->isValid())
         setSpotTexture(name);
   }
   if (mask & RenderBit)
      setRender(stream->readFlag());
}

// --- debug drawing -----------------------------------------------------------------------

bool Light::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   // This is the only place that queues the light for drawing; both flags merely gate the debug
   // sphere, not the lighting.
   if (sRenderAll || mRender)
      state->queueOpaqueImage(this, stateKey);
   return false;
}

void Light::renderObject(SceneState*, SceneRenderImage*)
{
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &getTransform());
   // Scaling a radius 1 sphere makes the drawn radius equal the light's range.
   scaleMatrix(MatrixWorld, getScale().x, getScale().y, getScale().z);
   drawDebugSphere(Point3F(0.0f, 0.0f, 0.0f), 1.0f, 0.5f, 0.5f, 0.5f, 1.0f);
   popMatrix(MatrixWorld);
}

// Elements are stored by rows, with the translation at 3, 7 and 11, so each printed line steps by
// 4 to show one column.
void Light::dumpMatrix() const
{
   auto print = [](const MatrixF& m) {
      Con::printf("x: [ %.3f, %.3f, %.3f ]", m[0], m[4], m[8]);
      Con::printf("y: [ %.3f, %.3f, %.3f ]", m[1], m[5], m[9]);
      Con::printf("z: [ %.3f, %.3f, %.3f ]", m[2], m[6], m[10]);
      Con::printf("t: [ %.3f, %.3f, %.3f ]", m[3], m[7], m[11]);
   };
   const MatrixF& m = getTransform();
   Con::printf("orig:");
   print(m);
   // The 3 x 3 inverse through the determinant; translation -(R^-1 t).
   const F32 a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9],
             i = m[10];
   const F32 det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
   // A matrix without an inverse gives a factor of 0 and so prints zeros instead of dividing by
   // zero. For a uniform scale of 2, det is 8, inv 0.125 and r[0] = 4 * 0.125 = 0.5.
   const F32 inv = det != 0.0f ? 1.0f / det : 0.0f;
   MatrixF r;
   r[0] = (e * i - f * h) * inv;
   r[1] = (c * h - b * i) * inv;
   r[2] = (b * f - c * e) * inv;
   r[4] = (f * g - d * i) * inv;
   r[5] = (a * i - c * g) * inv;
   r[6] = (c * d - a * f) * inv;
   r[8] = (d * h - e * g) * inv;
   r[9] = (b * g - a * h) * inv;
   r[10] = (a * e - b * d) * inv;
   const Point3F t = m.getPosition();
   // Uses the inverted rows just computed, so it must follow them. With no rotation and t = (3, 0,
   // 0), r[3] is -3.
   r[3] = -(r[0] * t.x + r[1] * t.y + r[2] * t.z);
   r[7] = -(r[4] * t.x + r[5] * t.y + r[6] * t.z);
   r[11] = -(r[8] * t.x + r[9] * t.y + r[10] * t.z);
   Con::printf("invortho:");
   print(r);
}

ConsoleFunction(toggleLightRender, void, 0, 0, "()")
{
   // The flag is static, so one call switches the spheres of all lights at once.
   Light::sRenderAll = !Light::sRenderAll;
}

ConsoleMethod(Light, setHidden, void, 3, 3, "(bool hidden)")
{
   // argv[0] is the method name and argv[1] the object, so the first script argument is argv[2].
   object->setHidden(strToBool(argv[2]));
}

ConsoleMethod(Light, dumpMtx, void, 2, 2, "()") { object->dumpMatrix(); }
