// ShapeBaseData: the shape datablock's fields, preload, datablock stream,
// and its script methods checkDeployPos and getDeployTransform.
#include "game/shapeBase.h"

#include "collision/earlyOutPolyList.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/scriptVectors.h"
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "math/mMathFn.h"
#include "math/mQuat.h"
#include "platform/platform.h"
#include "sim/gameConnection.h"
#include "sim/sceneObjectContainer.h"
#include "ts/tsShape.h"

#include <cmath>

// Loads a shape's settings from script, resolves its model file to node indices, and carries the
// settings to clients. On a client the values come from unpackData, and preload needs the shape
// name to be in place before it can load anything. packData and unpackData must keep the same
// order of flags and values, and both lean on the same default block for values left out. The two
// script methods work on transforms in text form: one builds a transform from a surface point, the
// other tests whether the shape fits at one.
IMPLEMENT_CO_DATABLOCK(ShapeBaseData);

namespace {

/// The values packData leaves out.
const ShapeBaseData& defaults()
{
   // Built on the first call by the constructor alone, so it holds the compiled defaults and no
   // script values. Sender and receiver must agree on these, because an omitted float is refilled
   // from this block.
   static const ShapeBaseData block;
   return block;
}

/// The floats sent only when they differ from the defaults, in stream order.
F32 ShapeBaseData::* const OptionalFloats[] = {
   &ShapeBaseData::mass,         &ShapeBaseData::cameraMaxDist, &ShapeBaseData::cameraMinDist,
   &ShapeBaseData::cameraDefaultFov, &ShapeBaseData::cameraMinFov, &ShapeBaseData::cameraMaxFov,
};

} // namespace

// Members are initialised in declaration order, so shapeName has to be declared before the two
// strings that copy its pointer.
ShapeBaseData::ShapeBaseData()
    : shapeName(StringTable->insert("")), characterType(shapeName), iconBitmap(shapeName)
{
   // -1 means that there is no such node, the same value preload stores when a lookup fails.
   for (S32& node : mountPointNode)
      node = -1;
}

ShapeBaseData::~ShapeBaseData()
{
   // Gives back the one reference preload took; it is null if no shape was ever loaded.
   if (mShape)
      mShape->release();
}

void ShapeBaseData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Shadows");
   addField("shadowEnable", TypeBool, Offset(shadowEnable, ShapeBaseData));
   addField("shadowCanMove", TypeBool, Offset(shadowCanMove, ShapeBaseData));
   addField("shadowCanAnimate", TypeBool, Offset(shadowCanAnimate, ShapeBaseData));
   endGroup("Shadows");
   addGroup("Render");
   // Script knows this field as shapeFile, although the member is shapeName.
   addField("shapeFile", TypeFilename, Offset(shapeName, ShapeBaseData));
   endGroup("Render");
   addGroup("Physics");
   addField("mass", TypeF32, Offset(mass, ShapeBaseData));
   endGroup("Physics");
   addGroup("Combat");
   addField("startingXP", TypeS32, Offset(startingXP, ShapeBaseData));
   addField("level", TypeS32, Offset(level, ShapeBaseData));
   addField("characterType", TypeString, Offset(characterType, ShapeBaseData));
   addField("initiativeRate", TypeF32, Offset(initiativeRate, ShapeBaseData));
   addField("readyInitiativeLevel", TypeF32, Offset(readyInitiativeLevel, ShapeBaseData));
   endGroup("Combat");
   addGroup("Camera");
   addField("cameraMaxDist", TypeF32, Offset(cameraMaxDist, ShapeBaseData));
   addField("cameraMinDist", TypeF32, Offset(cameraMinDist, ShapeBaseData));
   addField("cameraDefaultFov", TypeF32, Offset(cameraDefaultFov, ShapeBaseData));
   addField("cameraMinFov", TypeF32, Offset(cameraMinFov, ShapeBaseData));
   addField("cameraMaxFov", TypeF32, Offset(cameraMaxFov, ShapeBaseData));
   addField("firstPersonOnly", TypeBool, Offset(firstPersonOnly, ShapeBaseData));
   addField("useEyePoint", TypeBool, Offset(useEyePoint, ShapeBaseData));
   endGroup("Camera");
   addField("displayStringID", TypeS32, Offset(displayStringID, ShapeBaseData));
   addField("tooltipStringID", TypeS32, Offset(tooltipStringID, ShapeBaseData));
   addField("iconBitmap", TypeString, Offset(iconBitmap, ShapeBaseData));
}

bool ShapeBaseData::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   // A block without a shape file is valid: preload succeeds, and the node indices and camera
   // distance stay as they were.
   if (!shapeName || !shapeName[0])
      return true;

   // The cast also gives null for a resource of another kind, so that ends in the same error as a
   // failed load.
   TSShape* shape = dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(shapeName));
   if (!shape)
   {
      strFormat(errorBuffer, PreloadErrorSize, "ShapeBaseData: Couldn't load shape \"%s\"", shapeName);
      return false;
   }
   // A datablock read again from the server keeps one reference.
   if (shape != mShape)
   {
      shape->retain();
      if (mShape)
         mShape->release();
      mShape = shape;
   }
   // Only a client checks materials, and a failure there counts only if the server's files were
   // downloaded. This path returns false without filling errorBuffer.
   if (!server && !mShape->preloadMaterialList() && GameConnection::serverFilesWereDownloaded())
      return false;

   auto findNode = [shape](const char* name) {
      S32 nameIndex = shape->findName(name);
      return nameIndex < 0 ? -1 : shape->findNode(nameIndex);
   };
   eyeNode = findNode("eye");
   cameraNode = findNode("cam");
   // The eye must be looked up first, since it stands in for a missing camera node. Both stay -1
   // if the shape has neither.
   if (cameraNode == -1)
      cameraNode = eyeNode;
   for (U32 i = 0; i < MaxMountNodes; ++i)
   {
      // Room for "mount", up to ten digits and the terminator: 5 + 10 + 1 = 16.
      char name[16];
      strFormat(name, sizeof(name), "mount%d", S32(i));
      mountPointNode[i] = findNode(name);
   }

   // Keeps the camera from sitting closer than half the shape's width in x. With x from -3 to 5
   // the half width is 4, so a cameraMaxDist of 2 becomes 4. The field itself changes, so a later
   // packData sends the raised value.
   F32 halfWidth = (shape->bounds.max.x - shape->bounds.min.x) * 0.5f;
   if (cameraMaxDist < halfWidth)
      cameraMaxDist = halfWidth;
   return true;
}

void ShapeBaseData::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->writeFlag(shadowEnable);
   stream->writeFlag(shadowCanMove);
   stream->writeFlag(shadowCanAnimate);
   stream->writeString(shapeName, 255);

   // Sent so, and used so from now on.
   cameraDefaultFov = mClamp(cameraDefaultFov, cameraMinFov, cameraMaxFov);
   // The clamp has to precede this loop, because cameraDefaultFov is one of the values compared
   // and sent. Each float costs one flag, and its own bits only if it differs.
   const ShapeBaseData& base = defaults();
   for (F32 ShapeBaseData::*value : OptionalFloats)
      if (stream->writeFlag(this->*value != base.*value))
         stream->write(this->*value);

   stream->writeFlag(firstPersonOnly);
   stream->writeFlag(useEyePoint);
   stream->write(displayStringID);
   stream->write(tooltipStringID);
   stream->writeString(iconBitmap, 255);
}

void ShapeBaseData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   shadowEnable = stream->readFlag();
   shadowCanMove = stream->readFlag();
   shadowCanAnimate = stream->readFlag();
   shapeName = stream->readSTString();

   const ShapeBaseData& base = defaults();
   for (F32 ShapeBaseData::*value : OptionalFloats)
   {
      // The default goes in first, since the block may be read again over older values. Without
      // this, a float that returned to its default would keep the old number.
      this->*value = base.*value;
      if (stream->readFlag())
         stream->read(&(this->*value));
   }

   firstPersonOnly = stream->readFlag();
   useEyePoint = stream->readFlag();
   stream->read(&displayStringID);
   stream->read(&tooltipStringID);
   iconBitmap = stream->readSTString();
}

// --- script -----------------------------------------------------------------------------

ConsoleMethod(ShapeBaseData, checkDeployPos, bool, 3, 3, "(Transform xform)")
{
   TSShape* shape = object->getShape();
   if (!shape)
      return false;
   MatrixF transform = Con::scanTransform(argv[2], Point3F(0.0f, 0.0f, 0.0f),
                                          AngAxisF(Point3F(0.0f, 0.0f, 1.0f), 0.0f));

   // The shape's box shrunk to 90 % about its centre, in the world.
   Box3F box = shape->bounds;
   Point3F center = box.getCenter();
   // 0.45 of the full size is 90 % of a half: a box 2 wide gets a half of 0.9. Geometry reaching
   // less than 5 % of the size in from a side therefore does not block.
   Point3F half = (box.max - box.min) * 0.45f;
   box = Box3F(center - half, center + half);

   EarlyOutPolyList list;
   list.mNormal.set(0.0f, 0.0f, 0.0f);
   const Point3F axes[3] = {transform.getColumn3(0), transform.getColumn3(1), transform.getColumn3(2)};
   // Builds six outward planes, two per axis, from the box turned by the transform. With a centre
   // of 0 and half.x of 0.9, axis 0 gives faces at 0.9 and -0.9 with opposite normals.
   for (U32 axis = 0; axis < 3; ++axis)
   {
      Point3F normal = axes[axis];
      normal.normalize();
      Point3F high = transform.mulP(center + Point3F(axis == 0 ? half.x : 0.0f, axis == 1 ? half.y : 0.0f,
                                                     axis == 2 ? half.z : 0.0f));
      Point3F low = transform.mulP(center - Point3F(axis == 0 ? half.x : 0.0f, axis == 1 ? half.y : 0.0f,
                                                    axis == 2 ? half.z : 0.0f));
      list.mPlaneList.push_back(PlaneF(high, normal));
      list.mPlaneList.push_back(PlaneF(low, -normal));
   }
   // This box is aligned to the world axes and grows when the shape is turned, so it only gathers
   // candidates; the planes above describe the turned box itself.
   Box3F worldBox = box;
   transform.mul(worldBox);
   // buildPolyList reports whether it found geometry, so the answer is inverted: true means that
   // the place is free. Only the two listed object types can block.
   return !gServerContainer.buildPolyList(worldBox, StaticShapeObjectType | InteriorObjectType, &list);
}

ConsoleMethod(ShapeBaseData, getDeployTransform, const char*, 4, 4, "(Point3F pos, Point3F normal)")
{
   Point3F position(0.0f, 0.0f, 0.0f);
   Point3F normal(0.0f, 0.0f, 0.0f);
   strScan(argv[2], "%g %g %g", &position.x, &position.y, &position.z);
   strScan(argv[3], "%g %g %g", &normal.x, &normal.y, &normal.z);
   normal.normalize();

   // The helper axis must not be parallel to the normal, or the cross product would vanish, so a
   // mostly vertical normal uses y and others use z. For the normal (0, 0, 1), first is (1, 0, 0)
   // and second is (0, 1, 0), which leaves the shape unturned.
   Point3F first;
   if (std::fabs(normal.z) > std::fabs(normal.x) && std::fabs(normal.z) > std::fabs(normal.y))
      first = mCross(Point3F(0.0f, 1.0f, 0.0f), normal);
   else
      first = mCross(Point3F(0.0f, 0.0f, 1.0f), normal);
   Point3F second = mCross(normal, first);

   MatrixF transform;
   transform.setColumn3(0, first);
   transform.setColumn3(1, second);
   transform.setColumn3(2, normal);
   transform.setPosition(position);
   AngAxisF rotation(transform);
   // Position, axis and angle make seven numbers. At 12 characters at most for each, with six
   // spaces and the terminator, they need 91 of the 256 bytes.
   char* text = Con::getReturnBuffer(256);
   strFormat(text, 256, "%g %g %g %g %g %g %g", position.x, position.y, position.z, rotation.axis.x,
             rotation.axis.y, rotation.axis.z, rotation.angle);
   return text;
}

ConsoleFunction(setShadowDetailLevel, void, 2, 2, "(float level)")
{
   // The level is read and has no effect: shadows have one detail.
   (void)strToFloat(argv[1]);
}
