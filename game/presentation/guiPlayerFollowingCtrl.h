#pragma once
// GuiPlayerFollowingCtrl: a GUI element (a name plate, a hint) kept over a
// character in the 3-D world.  Before every frame it projects the
// character's anchor through the 3-D view named by `TSControl` and centres
// itself on the projected point plus `offset`; it is drawn only in a frame
// in which it was placed, so without a character, a client copy of it or a
// view it stays invisible.
//
// The anchor is the character's "root_JNT" joint horizontally, at the height
// of the character's feet (or of the top of its box, at most `heightCap`
// above them).  A point the view cannot project (behind the camera) places
// the control as if it projected to the window's corner at depth 0; the
// vertical band test then usually moves it to `adjustedScreenY`.
//
// With `depthTest` the control draws at the projected depth, so world
// geometry in front of the character hides it.
//
// The view is looked up by name only while none is held: renaming
// `TSControl` has no effect once a view was found, until that view dies.

#include "console/simObject.h"
#include "core/stringTable.h"
#include "gui/core/guiControl.h"
#include "math/mPoint.h"

class GuiTSCtrl;
class Player;

class GuiPlayerFollowingCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiPlayerFollowingCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiPlayerFollowingCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   void onPreRender() override;

   /// A Player becomes the followed character; anything else clears it.
   void setControlObject(SimObject* object);
   Player* getControlObject() const;
   GuiTSCtrl* getView() const;
   bool isPlaced() const { return mPlaced; }
   F32 getDrawDepth() const { return mDrawDepth; }

private:
   /// The anchor in the world; false without a client copy.
   bool findAnchor(Point3F* anchor) const;

   SimObjectPtr<Player> mFollowObject;
   SimObjectPtr<GuiTSCtrl> mTSView;
   StringTableEntry mTSControl;
   Point2F mOffset{0.0f, 0.0f};
   F32 mDepthBias = -0.001f;
   bool mDepthTest = false;
   bool mUseTopOfBoundingBox = false;
   /// This frame's pre-render placed the control.
   bool mPlaced = false;
   F32 mDrawDepth = 0.0f;
   /// Largest height the box top adds; negative: no limit.
   F32 mHeightCap = -1.0f;
   F32 mMinPositionTestY = 0.0f;
   F32 mMaxPositionTestY = 10000.0f;
   F32 mAdjustedScreenY = 300.0f;
};
