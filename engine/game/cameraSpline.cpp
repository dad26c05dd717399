#include "game/cameraSpline.h"

#include "console/console.h"
#include "platform/platformAssert.h"
#include "math/mMathFn.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr F32 MapStep = 0.05f;
constexpr F32 DefaultEpsilon = 0.9f;

} // namespace

void CameraSpline::pushBack(Knot* knot)
{
   if (!mFront)
   {
      mFront = knot;
      knot->prev = knot->next = knot;
   }
   else
   {
      Knot* last = mFront->prev;
      knot->prev = last;
      knot->next = mFront;
      last->next = knot;
      mFront->prev = knot;
   }
   ++mSize;
   mIsMapDirty = true;
}

void CameraSpline::pushFront(Knot* knot)
{
   pushBack(knot);
   mFront = knot;
}

CameraSpline::Knot* CameraSpline::remove(Knot* knot)
{
   if (knot->next == knot)
      mFront = nullptr;
   else
   {
      knot->prev->next = knot->next;
      knot->next->prev = knot->prev;
      if (knot == mFront)
         mFront = knot->next;
   }
   knot->prev = knot->next = nullptr;
   --mSize;
   mIsMapDirty = true;
   return knot;
}

void CameraSpline::clear()
{
   while (mFront)
      delete remove(mFront);
   mSize = 0;
   mIsMapDirty = true;
}

CameraSpline::Knot* CameraSpline::getKnot(S32 i) const
{
   Knot* knot = mFront;
   for (; knot && i > 0; --i)
      knot = knot->next;
   return knot;
}

Point3F CameraSpline::positionAt(F32 t) const
{
   const S32 i = S32(std::floor(t));
   const Knot* p1 = getKnot(i);
   const Knot* p2 = p1 == back() ? p1 : p1->next;
   const F32 f = t - std::floor(t);
   if (p1->mPath != Knot::SPLINE)
      return p1->mPosition * (1.0f - f) + p2->mPosition * f;

   // A kink or an end starts or ends the curve there: its neighbour beyond
   // is not used.
   const Knot* p0 = (p1->mType == Knot::KINK || p1 == mFront) ? p1 : p1->prev;
   const Knot* p3 = (p2->mType == Knot::KINK || p2 == back()) ? p2 : p2->next;
   return Point3F(catmullRom(f, p0->mPosition.x, p1->mPosition.x, p2->mPosition.x, p3->mPosition.x),
                  catmullRom(f, p0->mPosition.y, p1->mPosition.y, p2->mPosition.y, p3->mPosition.y),
                  catmullRom(f, p0->mPosition.z, p1->mPosition.z, p2->mPosition.z, p3->mPosition.z));
}

void CameraSpline::value(F32 t, Knot* result, bool skipRotation)
{
   AssertFatal(mSize > 0 && t >= 0.0f && t <= F32(mSize - 1),
               "CameraSpline::value: t outside the knots");
   result->mPosition = positionAt(t);
   if (!skipRotation)
      blendCarried(t, result, true);
}

namespace {

/// The knots that carry rotation and speed around knot index start (its
/// knot p1 and the next, p2): position-only knots carry nothing, so the
/// walk goes on past them to the knots beyond, and the indices follow.
struct Carriers
{
   const CameraSpline::Knot* p1;
   const CameraSpline::Knot* p2;
   S32 start;
   S32 end;
};

Carriers carriersAround(const CameraSpline::Knot* p1, S32 start, const CameraSpline::Knot* front,
                        const CameraSpline::Knot* back)
{
   const CameraSpline::Knot* p2 = p1 == back ? p1 : p1->next;
   S32 end = p2 == p1 ? start : start + 1;
   while (p1->mType == CameraSpline::Knot::POSITION_ONLY && p1 != front)
   {
      p1 = p1->prev;
      --start;
   }
   while (p2->mType == CameraSpline::Knot::POSITION_ONLY && p2 != back)
   {
      p2 = p2->next;
      ++end;
   }
   return {p1, p2, start, end};
}

} // namespace

F32 CameraSpline::blendCarried(F32 t, Knot* result, bool withRotation)
{
   buildTimeMap();
   const S32 index = S32(std::floor(t));
   const Carriers k = carriersAround(mKnots[size_t(index)], index, mFront, back());

   const F32 c = getDistance(t);
   const Knot* carrier = nullptr;
   if (k.start == k.end)
      carrier = k.p1;
   else
   {
      const F32 d1 = mKnotDistances[size_t(k.start)];
      const F32 d2 = mKnotDistances[size_t(k.end)];
      if (d1 == d2)
         carrier = k.p2;
      else
      {
         const F32 u = (c - d1) / (d2 - d1);
         if (withRotation)
            result->mRotation.interpolate(k.p1->mRotation, k.p2->mRotation, u);
         result->mSpeed = (1.0f - u) * k.p1->mSpeed + u * k.p2->mSpeed;
         return c;
      }
   }
   if (withRotation)
      result->mRotation = carrier->mRotation;
   result->mSpeed = carrier->mSpeed;
   return c;
}

void CameraSpline::rebuildTimeMap()
{
   mTimeMap.clear();
   mTimeMap.reserve(size_t(mSize) * 3);
   mTimeMap.push_back({0.0f, 0.0f});
   mIsMapDirty = false;
   mKnots.clear();
   mKnotDistances.clear();
   if (mSize == 0)
      return;

   Point3F previous = positionAt(0.0f);
   Point3F anchor = previous;
   F32 length = 0.0f;
   F32 t = 0.0f;
   F32 lastT = 0.0f;
   const char* text = Con::getVariable("CameraSpline::epsilon");
   const F32 epsilon = (text && *text) ? strToFloat(text) : DefaultEpsilon;
   const F32 lastKnot = F32(mSize - 1);
   for (;;)
   {
      t = std::min(t + MapStep, lastKnot);
      const Point3F current = positionAt(t);
      length += (current - previous).len();
      const F32 segment = (current - anchor).len();
      const bool bent = length > 0.0f && segment / length < epsilon;
      if (bent || t == lastKnot || std::floor(lastT) != std::floor(t))
      {
         mTimeMap.push_back({t, length});
         anchor = current;
      }
      previous = current;
      if (t >= lastKnot)
         break;
      lastT = t;
   }

   // The knots by index and the distance at each, for the lookups per call.
   mKnots.clear();
   mKnotDistances.clear();
   mSpeedSpans.clear();
   Knot* knot = mFront;
   for (S32 i = 0; i < mSize; ++i, knot = knot->next)
   {
      mKnots.push_back(knot);
      mKnotDistances.push_back(getDistance(F32(i)));
   }
   // What the speed at each knot index blends, as blendCarried finds it.
   for (S32 i = 0; i < mSize; ++i)
   {
      const Carriers k = carriersAround(mKnots[size_t(i)], i, mFront, back());
      SpeedSpan span{0.0f, 0.0f, k.p1->mSpeed, k.p1->mSpeed, false};
      if (k.start != k.end)
      {
         span.d1 = mKnotDistances[size_t(k.start)];
         const F32 d2 = mKnotDistances[size_t(k.end)];
         span.blends = span.d1 != d2;
         span.span = d2 - span.d1;
         span.s1 = span.blends ? k.p1->mSpeed : k.p2->mSpeed;
         span.s2 = k.p2->mSpeed;
      }
      mSpeedSpans.push_back(span);
   }
}

template <F32 CameraSpline::TimeMap::*Key>
[[gnu::always_inline]] inline size_t CameraSpline::findEntry(F32 value, size_t& hint) const
{
   const size_t last = mTimeMap.size() - 1;
   // Entry i answers when the one before it is below the value (or i is the
   // first) and it is not (or i is the last); on the sorted keys exactly one
   // entry does, the one the binary search finds.
   const auto answers = [&](size_t i) {
      return (i == 1 || mTimeMap[i - 1].*Key < value) &&
             (i == last || !(mTimeMap[i].*Key < value));
   };
   if (hint <= last)
   {
      if (answers(hint))
         return hint;
      if (hint < last && answers(hint + 1))
         return ++hint;
   }
   return searchEntry<Key>(value, hint);
}

template <F32 CameraSpline::TimeMap::*Key>
[[gnu::noinline]] size_t CameraSpline::searchEntry(F32 value, size_t& hint) const
{
   const auto found = std::lower_bound(mTimeMap.begin() + 1, mTimeMap.end() - 1, value,
                                       [](const TimeMap& e, F32 v) { return e.*Key < v; });
   hint = size_t(found - mTimeMap.begin());
   return hint;
}

[[gnu::always_inline]] inline F32 CameraSpline::distanceOnMap(F32 t)
{
   const size_t i = findEntry<&TimeMap::mTime>(t, mTimeHint);
   const TimeMap& a = mTimeMap[i - 1];
   const TimeMap& b = mTimeMap[i];
   if (b.mTime == a.mTime)
      return b.mDistance;
   return a.mDistance + (t - a.mTime) / (b.mTime - a.mTime) * (b.mDistance - a.mDistance);
}

[[gnu::always_inline]] inline F32 CameraSpline::timeOnMap(F32 distance)
{
   const size_t i = findEntry<&TimeMap::mDistance>(distance, mDistanceHint);
   const TimeMap& a = mTimeMap[i - 1];
   const TimeMap& b = mTimeMap[i];
   if (b.mDistance == a.mDistance)
      return b.mTime;
   return a.mTime + (distance - a.mDistance) / (b.mDistance - a.mDistance) * (b.mTime - a.mTime);
}

F32 CameraSpline::getDistance(F32 t)
{
   if (mSize < 2)
      return 0.0f;
   buildTimeMap();
   return distanceOnMap(t);
}

F32 CameraSpline::getTime(F32 distance)
{
   if (mSize < 2)
      return 0.0f;
   buildTimeMap();
   return timeOnMap(distance);
}

F32 CameraSpline::advanceTime(F32 t, S32 ms)
{
   AssertFatal(mSize > 0 && t >= 0.0f && t <= F32(mSize - 1),
               "CameraSpline::advanceTime: t outside the knots");
   buildTimeMap();
   if (mSize < 2)
      return 0.0f;
   // Only the speed is needed, and the distance at t comes with it; t is
   // not negative, so its whole part is its truncation.
   const SpeedSpan& k = mSpeedSpans[size_t(S32(t))];
   const F32 distance = distanceOnMap(t);
   F32 speed = k.s1;
   if (k.blends)
   {
      const F32 u = (distance - k.d1) / k.span;
      speed = (1.0f - u) * k.s1 + u * k.s2;
   }
   const F32 reached = timeOnMap(distance + F32(ms) * speed * 0.001f);
   // The t answered lies in the segment just found, so the next call (the
   // walk goes on from it) finds its distance there at the first try: the
   // time lookup's branch stays predictable.
   mTimeHint = mDistanceHint;
   return reached;
}
