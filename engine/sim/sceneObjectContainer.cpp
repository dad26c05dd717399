// The container's membership, bins, box queries and radius search; its ray
// and polygon queries are in sceneObjectContainerCollide.cpp.
#include "sim/sceneObjectContainer.h"

#include "collision/polyhedron.h"
#include "console/console.h"
#include "sim/sceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

// The server's is built first, as the first container.
Container gServerContainer;
Container gClientContainer;

namespace {

U32 sSequenceKey = 1;

/// A coordinate wrapped into [0, TotalSize); a value that wraps to the
/// total itself stays just below it.
F32 wrapCoordinate(F32 v)
{
   F32 w = std::fmod(v, Container::TotalSize);
   if (w < 0.0f)
      w += Container::TotalSize;
   if (w == Container::TotalSize)
      w = Container::TotalSize - 0.01f;
   return w;
}

/// The bin of a wrapped coordinate; one that is not a number is bin 0.
U32 binOf(F32 wrapped)
{
   const F32 bin = wrapped / Container::BinSize;
   return bin > 0.0f ? U32(bin) : 0;
}

/// All six comparisons, without a branch between them: which one fails is
/// unpredictable, and a mispredicted branch costs more than the rest.
bool boxesTouch(const Box3F& a, const Box3F& b)
{
   return (a.min.x <= b.max.x) & (a.max.x >= b.min.x) & (a.min.y <= b.max.y) &
          (a.max.y >= b.min.y) & (a.min.z <= b.max.z) & (a.max.z >= b.min.z);
}

/// The squared distance from a point to a box (0 inside).
F32 squaredDistanceToBox(const Point3F& p, const Box3F& box)
{
   F32 sum = 0.0f;
   for (S32 i = 0; i < 3; ++i)
   {
      F32 d = 0.0f;
      if (p[i] < box.min[i])
         d = box.min[i] - p[i];
      else if (p[i] > box.max[i])
         d = p[i] - box.max[i];
      sum += d * d;
   }
   return sum;
}

void appendObject(SceneObject* object, void* list)
{
   static_cast<Vector<SceneObject*>*>(list)->push_back(object);
}

} // namespace

// --- links ----------------------------------------------------------------------------------

void Container::Link::linkAfter(Link* link)
{
   next = link->next;
   prev = link;
   link->next->prev = this;
   link->next = this;
}

void Container::Link::unlink()
{
   next->prev = prev;
   prev->next = next;
   next = prev = this;
}

// --- life -----------------------------------------------------------------------------------

Container::Container()
{
   // The console's state is made now, before this container, so that it
   // outlives the static containers and their teardown may ask it.
   Con::isActive();
   mEnd.linkAfter(&mStart);
   mBins = new Bin[OverflowBin + 1];
   // The reference pool grows on first use (allocRef): the program's static
   // containers cost no start-up until an object is binned.
}

Container::~Container()
{
   // An object still binned is told of and let go, so that it no longer
   // points into the freed references.
   const bool console = Con::isActive();
   for (U32 bin = 0; bin <= OverflowBin; ++bin)
      for (const BinEntry& entry : mBins[bin])
      {
         SceneObject* object = entry.ref->object;
         const unsigned long long address = reinterpret_cast<std::uintptr_t>(object);
         if (console)
            Con::errorf("Error, a %s (%llx) isn't properly out of the bins!",
                        object->getClassName(), address);
         else
            std::fprintf(stderr, "Error, a %s (%llx) isn't properly out of the bins!\n",
                         object->getClassName(), address);
         object->mBinRefHead = nullptr;
         object->mContainer = nullptr;
         object->unlink();
      }
   for (BinRef* chunk : mRefChunks)
      delete[] chunk;
   mRefChunks.clear();
   mRefPoolSize = 0;
   mFreeRefs = nullptr;
   delete[] mBins;
   clearSearchList();
}

SceneObject* Container::getFirstObject() const
{
   return mStart.next == &mEnd ? nullptr : static_cast<SceneObject*>(mStart.next);
}

SceneObject* Container::getNextObject(SceneObject* object) const
{
   const Link* next = static_cast<const Link*>(object)->next;
   return next == &mEnd ? nullptr : static_cast<SceneObject*>(const_cast<Link*>(next));
}

std::vector<SceneObject*> Container::getBinObjects(U32 bin) const
{
   std::vector<SceneObject*> objects;
   forEachEntry(mBins[bin], [&](const BinEntry& entry) { objects.push_back(entry.ref->object); });
   return objects;
}

// --- references and bins --------------------------------------------------------------------

void Container::growRefPool()
{
   const U32 size = std::clamp(mRefPoolSize, FirstRefChunkSize, RefChunkSize);
   BinRef* chunk = new BinRef[size]();
   for (U32 i = 0; i + 1 < size; ++i)
      chunk[i].nextInObj = &chunk[i + 1];
   chunk[size - 1].nextInObj = mFreeRefs;
   mFreeRefs = chunk;
   mRefChunks.push_back(chunk);
   mRefPoolSize += size;
}

Container::BinRef* Container::allocRef(SceneObject* object)
{
   if (!mFreeRefs)
      growRefPool();
   BinRef* ref = mFreeRefs;
   mFreeRefs = ref->nextInObj;
   ref->nextInObj = nullptr;
   ref->object = object;
   return ref;
}

void Container::addToBin(U32 bin, BinRef* ref)
{
   Bin& entries = mBins[bin];
   ref->bin = bin;
   ref->slot = U32(entries.size());
   const SceneObject* object = ref->object;
   entries.push_back({object->mWorldBox, object->mGlobalBounds, ref});
}

void Container::freeRefs(SceneObject* object)
{
   BinRef* ref = object->mBinRefHead;
   while (ref)
   {
      BinRef* next = ref->nextInObj;
      // The bin's last entry takes the freed slot.
      Bin& entries = mBins[ref->bin];
      entries[ref->slot] = entries.back();
      entries[ref->slot].ref->slot = ref->slot;
      entries.pop_back();
      ref->object = nullptr;
      ref->nextInObj = mFreeRefs;
      mFreeRefs = ref;
      ref = next;
   }
   object->mBinRefHead = nullptr;
}

void Container::updateBinBoxes(SceneObject* object)
{
   for (BinRef* ref = object->mBinRefHead; ref; ref = ref->nextInObj)
   {
      BinEntry& entry = mBins[ref->bin][ref->slot];
      entry.worldBox = object->mWorldBox;
      entry.globalBounds = object->mGlobalBounds;
   }
}

// --- membership -----------------------------------------------------------------------------

bool Container::addObject(SceneObject* object)
{
   object->mContainer = this;
   object->linkAfter(&mStart);
   binObject(object);
   return true;
}

bool Container::removeObject(SceneObject* object)
{
   freeRefs(object);
   object->mContainer = nullptr;
   object->unlink();
   return true;
}

void Container::computeBinRange(F32 min, F32 max, U32& first, U32& last)
{
   const F32 wrappedMin = wrapCoordinate(min);
   if (max - min >= TotalSize)
   {
      first = binOf(wrappedMin);
      last = first + BinsPerAxis - 1;
      return;
   }
   const F32 wrappedMax = wrapCoordinate(max);
   first = binOf(wrappedMin);
   last = binOf(wrappedMax);
   // A range that crosses the wrap ends in the grid's next repetition.
   if (max != min && wrappedMin >= wrappedMax)
      last += BinsPerAxis;
}

void Container::binObject(SceneObject* object)
{
   const Box3F& box = object->getWorldBox();
   U32 minX, maxX, minY, maxY;
   computeBinRange(box.min.x, box.max.x, minX, maxX);
   computeBinRange(box.min.y, box.max.y, minY, maxY);
   binObjectInRange(object, minX, maxX, minY, maxY);
}

void Container::binObjectInRange(SceneObject* object, U32 minX, U32 maxX, U32 minY, U32 maxY)
{
   object->mBinMinX = minX;
   object->mBinMaxX = maxX;
   object->mBinMinY = minY;
   object->mBinMaxY = maxY;

   // Narrow in x, or narrow in y for an object of bounded extent: the grid.
   if (maxX - minX + 1 < BinsPerAxis ||
       (maxY - minY + 1 < BinsPerAxis && !object->isGlobalBounds()))
   {
      BinRef** tail = &object->mBinRefHead;
      for (U32 y = minY; y <= maxY; ++y)
         for (U32 x = minX; x <= maxX; ++x)
         {
            BinRef* ref = allocRef(object);
            addToBin(binIndex(x, y), ref);
            *tail = ref;
            tail = &ref->nextInObj;
         }
      return;
   }
   BinRef* ref = allocRef(object);
   addToBin(OverflowBin, ref);
   object->mBinRefHead = ref;
}

void Container::updateBins(SceneObject* object)
{
   if (!object->mBinRefHead)
   {
      binObject(object);
      return;
   }
   const Box3F& box = object->getWorldBox();
   U32 minX, maxX, minY, maxY;
   computeBinRange(box.min.x, box.max.x, minX, maxX);
   computeBinRange(box.min.y, box.max.y, minY, maxY);
   if (minX == object->mBinMinX && maxX == object->mBinMaxX && minY == object->mBinMinY &&
       maxY == object->mBinMaxY)
      return;
   freeRefs(object);
   binObjectInRange(object, minX, maxX, minY, maxY);
}

// --- box queries ----------------------------------------------------------------------------

U32 Container::nextSequenceKey() { return ++sSequenceKey; }

void Container::findObjects(const Box3F& box, U32 mask, FindCallback callback, void* key)
{
   U32 minX, maxX, minY, maxY;
   computeBinRange(box.min.x, box.max.x, minX, maxX);
   computeBinRange(box.min.y, box.max.y, minY, maxY);
   const U32 sequenceKey = nextSequenceKey();

   // Callbacks must leave the container's membership alone while it walks.
   // The entry's copy of the box decides first: an object that fails it
   // fails in every bin, so only objects that pass need the stamp.
   auto visit = [&](const BinEntry& entry) {
      if (!boxesTouch(entry.worldBox, box) && !entry.globalBounds)
         return;
      SceneObject* object = entry.ref->object;
      if (object->mContainerSeqKey == sequenceKey)
         return;
      object->mContainerSeqKey = sequenceKey;
      if (object->mCollisionCount == 0 && (object->getType() & mask))
         callback(object, key);
   };
   for (U32 y = minY; y <= maxY; ++y)
      for (U32 x = minX; x <= maxX; ++x)
         forEachEntry(mBins[binIndex(x, y)], visit);
   forEachEntry(mBins[OverflowBin], visit);
}

void Container::findObjectsInPolyhedron(const Polyhedron& polyhedron, U32 mask,
                                        FindCallback callback, void* key)
{
   Box3F box(1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f);
   for (const Point3F& p : polyhedron.pointList)
      for (S32 i = 0; i < 3; ++i)
      {
         box.min[i] = std::min(box.min[i], p[i]);
         box.max[i] = std::max(box.max[i], p[i]);
      }
   findObjects(box, mask, callback, key);
}

// --- radius search --------------------------------------------------------------------------

void Container::clearSearchList()
{
   mSearchList.clear();
   mSearchIndex = -1;
}

void Container::initRadiusSearch(const Point3F& center, F32 radius, U32 mask)
{
   clearSearchList();
   mSearchPoint = center;

   static Vector<SceneObject*> found;
   found.clear();
   const Point3F reach(radius, radius, radius);
   findObjects(Box3F(center - reach, center + reach), mask, appendObject, &found);

   struct Entry
   {
      SceneObject* object;
      F32 distance;
   };
   std::vector<Entry> kept;
   const F32 radiusSquared = radius * radius;
   for (SceneObject* object : found)
      if (squaredDistanceToBox(center, object->getWorldBox()) < radiusSquared ||
          object->isGlobalBounds())
      {
         F32 distance = (object->getWorldBox().getCenter() - center).len();
         // A box that is not a number sorts last rather than breaking the order.
         if (std::isnan(distance))
            distance = HUGE_VALF;
         kept.push_back({object, distance});
      }
   std::sort(kept.begin(), kept.end(),
             [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
   mSearchList.resize(kept.size());
   for (U32 i = 0; i < kept.size(); ++i)
      mSearchList[i] = kept[i].object;
}

U32 Container::searchNext()
{
   const S32 count = S32(mSearchList.size());
   if (mSearchIndex >= count)
      return 0;
   // Past every entry whose object has been deleted since the search.
   do
      mSearchIndex++;
   while (mSearchIndex < count && mSearchList[mSearchIndex].isNull());
   return mSearchIndex < count ? mSearchList[mSearchIndex]->getId() : 0;
}

F32 Container::searchCurrDist()
{
   if (mSearchIndex < 0 || mSearchIndex >= S32(mSearchList.size()) ||
       mSearchList[mSearchIndex].isNull())
      return 0.0f;
   return (mSearchList[mSearchIndex]->getWorldBox().getCenter() - mSearchPoint).len();
}

F32 Container::searchCurrRadiusDist()
{
   if (mSearchIndex < 0 || mSearchIndex >= S32(mSearchList.size()) ||
       mSearchList[mSearchIndex].isNull())
      return 0.0f;
   const Box3F& box = mSearchList[mSearchIndex]->getWorldBox();
   const Point3F extents = box.getExtents();
   // The full smallest extent, not half of it.
   const F32 distance = (box.getCenter() - mSearchPoint).len() -
                        std::min(extents.x, std::min(extents.y, extents.z));
   return distance > 0.0f ? distance : 0.0f;
}
