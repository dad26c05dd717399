// GuiLetterboxCtrl: the aspect-keeping resize and parent resize.
#include "game/presentation/guiLetterboxCtrl.h"

#include "console/consoleTypes.h"

#include <cmath>

// Computes a rectangle of a fixed width-to-height ratio and hands it to the base class, which
// stores it. A direct request goes through resize, which fits the requested rectangle; a change of
// the parent goes through parentResized, which derives one from the new parent size and the sizing
// flags. Both ask hasRatio first and pass the call on to the base class as it came when there is
// no ratio to keep.
IMPLEMENT_CONOBJECT(GuiLetterboxCtrl);

namespace {

const EnumTable::Enums modeEnums[] = {
   {GuiLetterboxCtrl::FollowWidth, "width"},
   {GuiLetterboxCtrl::FollowHeight, "height"},
   {GuiLetterboxCtrl::FollowEither, "either"},
};
const EnumTable modeTable(3, modeEnums);

} // namespace

void GuiLetterboxCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("mode", TypeEnum, Offset(mMode, GuiLetterboxCtrl), 1, &modeTable);
   addField("aspect", TypeF32, Offset(mAspect, GuiLetterboxCtrl));
   endGroup("Misc");
}

// Guards the divisions by mAspect in both resize paths, where a zero or a NaN would end up in the
// bounds.
bool GuiLetterboxCtrl::hasRatio() const
{
   return std::isfinite(mAspect) && mAspect != 0.0f;
}

void GuiLetterboxCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   // A control without an extent takes its first one as requested.
   if (mBounds.extent.x == 0.0f || mBounds.extent.y == 0.0f || !hasRatio())
   {
      Parent::resize(newPosition, newExtent);
      return;
   }
   Point2F p = newPosition;
   Point2F e = newExtent;
   switch (mMode)
   {
   case FollowWidth:
      e.y = e.x / mAspect;
      break;
   case FollowHeight:
      e.x = mAspect * e.y;
      break;
   case FollowEither:
      // Centred in the requested area along the axis that has room to spare.
      if (e.y != 0.0f && e.x / e.y > mAspect)
      {
         // At aspect 2, a request of 500 by 200 is too wide: x moves right by 50 and the width
         // becomes 400. The shift comes first because it needs the requested width.
         p.x += (e.x - mAspect * e.y) * 0.5f;
         e.x = mAspect * e.y;
      }
      else
      {
         // At aspect 2, a request of 300 by 200 moves down by 25 and becomes 300 by 150. A zero
         // height also lands here, where it is not a divisor.
         p.y += (e.y - e.x / mAspect) * 0.5f;
         e.y = e.x / mAspect;
      }
      break;
   default:
      break;
   }
   Parent::resize(p, e);
}

void GuiLetterboxCtrl::parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent)
{
   const Point2F& o = oldParentExtent;
   const Point2F& n = newParentExtent;
   if (!hasRatio() || n.y == 0.0f)
   {
      Parent::parentResized(o, n);
      return;
   }
   Point2F p = mBounds.point;
   Point2F e = mBounds.extent;
   const F32 dx = n.x - o.x;
   const F32 dy = n.y - o.y;
   // Width is the limiting side when the parent is no wider than mAspect times its height: at
   // aspect 2, a 300 by 200 parent is narrow and a 500 by 200 one is not.
   const bool narrow = n.x / n.y <= mAspect;
   const bool followWidth = mMode == FollowWidth || (mMode == FollowEither && narrow);
   const bool followHeight = mMode == FollowHeight || (mMode == FollowEither && !narrow);

   if (followWidth)
   {
      if (mHorizSizing == horizResizeWidth)
         e.x = n.x;
      else if (mHorizSizing == horizResizeLeft)
         p.x += dx;
      else if (mHorizSizing == horizResizeRelative)
         scaleEdgesRelative(p.x, e.x, o.x, n.x);
      e.y = e.x / mAspect;
   }
   else if (followHeight)
   {
      if (mVertSizing == vertResizeHeight)
         e.y = n.y;
      else if (mVertSizing == vertResizeTop)
         p.y += dy;
      else if (mVertSizing == vertResizeRelative)
         scaleEdgesRelative(p.y, e.y, o.y, n.y);
      e.x = mAspect * e.y;
   }
   Parent::resize(p, e);

   // Moving keeps the extent just computed: the base resize, not ours, which
   // would fit the extent to the ratio once more.
   if (mMode == FollowEither)
   {
      Parent::resize(narrow ? Point2F(0.0f, (n.y - e.y) * 0.5f) : Point2F((n.x - e.x) * 0.5f, 0.0f),
                     mBounds.extent);
      return;
   }
   // Only a centred axis is moved; the other keeps the position worked out above. The extent is
   // read back from mBounds, so centring uses the size the control really has after the base
   // resize.
   const bool centreX = mHorizSizing == horizResizeCenter;
   const bool centreY = mVertSizing == vertResizeCenter;
   if (centreX)
      p.x = (n.x - mBounds.extent.x) * 0.5f;
   if (centreY)
      p.y = (n.y - mBounds.extent.y) * 0.5f;
   if (centreX || centreY)
      Parent::resize(p, mBounds.extent);
}
