// GuiPlayerFollowingCtrl: the anchor, its projection and the depth-tested
// drawing.
#include "game/presentation/guiPlayerFollowingCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "game/guiTSControl.h"
#include "game/player.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

// Keeps a control placed over a followed player as seen through a 3D view. Each frame onPreRender
// has findAnchor compute a world point, projects it through the view and moves the control there,
// storing the depth; onRender then draws at that depth. mPlaced links the two: it is set by a
// successful placement and cleared by the draw, so a frame without a new placement draws nothing.
IMPLEMENT_CONOBJECT(GuiPlayerFollowingCtrl);

GuiPlayerFollowingCtrl::GuiPlayerFollowingCtrl() { mTSControl = StringTable->insert(""); }

void GuiPlayerFollowingCtrl::initPersistFields()
{
   addGroup("Following");
   addField("TSControl", TypeString, Offset(mTSControl, GuiPlayerFollowingCtrl));
   addField("offset", TypePoint2F, Offset(mOffset, GuiPlayerFollowingCtrl));
   addField("depthTest", TypeBool, Offset(mDepthTest, GuiPlayerFollowingCtrl));
   addField("depthBias", TypeF32, Offset(mDepthBias, GuiPlayerFollowingCtrl));
   addField("useTopOfBoundingBox", TypeBool, Offset(mUseTopOfBoundingBox, GuiPlayerFollowingCtrl));
   addField("heightCap", TypeF32, Offset(mHeightCap, GuiPlayerFollowingCtrl));
   addField("minPositionTestY", TypeF32, Offset(mMinPositionTestY, GuiPlayerFollowingCtrl));
   addField("maxPositionTestY", TypeF32, Offset(mMaxPositionTestY, GuiPlayerFollowingCtrl));
   addField("adjustedScreenY", TypeF32, Offset(mAdjustedScreenY, GuiPlayerFollowingCtrl));
   endGroup("Following");
   inheritFields(&Parent::initPersistFields);
}

void GuiPlayerFollowingCtrl::setControlObject(SimObject* object)
{
   // Anything other than a Player casts to null, which ends the following: onPreRender then
   // returns early and the control is not placed.
   mFollowObject = dynamic_cast<Player*>(object);
}

Player* GuiPlayerFollowingCtrl::getControlObject() const { return mFollowObject; }

GuiTSCtrl* GuiPlayerFollowingCtrl::getView() const { return mTSView; }

// Needs mFollowObject to be set, as it is used without a check; onPreRender tests it first.
// Returns false when there is no client copy to follow.
bool GuiPlayerFollowingCtrl::findAnchor(Point3F* anchor) const
{
   Player* followed = mFollowObject;
   // The client's copy is the one drawn where the player sees it.
   Player* copy = followed->isGhost() ? followed : followed->getClientObject();
   if (!copy)
      return false;
   MatrixF at = copy->getRenderTransform();
   if (TSShapeInstance* instance = copy->getShapeInstance())
   {
      const TSShape* shape = instance->getShape();
      const S32 name = shape ? shape->findName("root_JNT") : -1;
      const S32 node = name >= 0 ? shape->findNode(name) : -1;
      // The joint's transform is relative to the shape, so it is multiplied onto the render
      // transform. Without such a node, `at` stays at the player's own origin.
      if (node >= 0 && size_t(node) < instance->nodeTransforms.size())
      {
         MatrixF joint;
         instance->getNodeTransform(&joint, node);
         at.mul(joint);
      }
   }
   const Point3F joint = at.getPosition();
   // Only x and y follow the joint; z comes from the render position, so the joint's vertical
   // movement in an animation does not shake the control.
   anchor->set(joint.x, joint.y, copy->getRenderPosition().z);
   if (mUseTopOfBoundingBox)
   {
      const Box3F& box = copy->getObjBox();
      F32 height = box.max.z - box.min.z;
      // A negative cap means no limit. A box 2.3 high with a cap of 1.8 raises the anchor by 1.8.
      if (mHeightCap >= 0.0f && mHeightCap < height)
         height = mHeightCap;
      anchor->z += height;
   }
   return true;
}

void GuiPlayerFollowingCtrl::onPreRender()
{
   if (mFollowObject.isNull())
      return;
   Point3F anchor;
   if (!findAnchor(&anchor))
      return;
   // The view is looked up by name only while none is held, which spares a search on each frame
   // and lets the view appear later than this control.
   if (mTSView.isNull())
      mTSView = dynamic_cast<GuiTSCtrl*>(Sim::findObject(mTSControl));
   if (mTSView.isNull())
      return;

   Point3F window(0.0f, 0.0f, 0.0f);
   if (!mTSView->project(anchor, &window))
      window.set(0.0f, 0.0f, 0.0f);
   // From canvas coordinates to the parent's, then centred. A point at (640, 360) with offset (0,
   // -20), a parent at (100, 50) and an extent of 80 by 24 gives (500, 278).
   Point2F place = Video::screenToGlobalCoord(Point2F(window.x, window.y)) + mOffset;
   if (GuiControl* parent = getParent())
      place -= parent->getGlobalPosition();
   place.x -= getExtent().x * 0.5f;
   place.y -= getExtent().y * 0.5f;
   // Tests the control's top edge within its parent, after the centring, and replaces y alone when
   // it is out of range.
   if (place.y < mMinPositionTestY || place.y > mMaxPositionTestY)
      place.y = mAdjustedScreenY;
   setPosition(place);
   mPlaced = true;
   mDrawDepth = window.z + mDepthBias;
}

void GuiPlayerFollowingCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mPlaced)
      return;
   S32 oldWrite = 0;
   S32 oldFunc = 0;
   if (mDepthTest)
   {
      // Depth writing is turned off so that the plate is tested against the scene without hiding
      // what is drawn later. The old settings are kept to be restored below.
      oldWrite = setDepthWrite(0);
      oldFunc = setDepthFunc(4); // less or equal
      // The canvas's orthographic projection (depth range 0 to 1) puts a
      // vertex at z on the window depth -z: the plate's vertices go to -depth
      // so that it lands on the character's depth rather than outside the
      // range, where it would never show.
      setDrawDepth(-mDrawDepth);
   }
   Parent::onRender(offset, updateRect);
   if (mDepthTest)
   {
      // Draw depth goes back to 0 so that controls drawn afterwards are not placed at the player's
      // depth.
      setDrawDepth(0.0f);
      setDepthWrite(oldWrite);
      setDepthFunc(oldFunc);
   }
   mPlaced = false;
}

ConsoleMethod(GuiPlayerFollowingCtrl, setControlObject, void, 3, 3, "")
{
   object->setControlObject(Sim::findObject(argv[2]));
}

ConsoleMethod(GuiPlayerFollowingCtrl, getControlObject, S32, 2, 2, "")
{
   Player* followed = object->getControlObject();
   // Script gets 0 when no player is followed.
   return followed ? S32(followed->getId()) : 0;
}
