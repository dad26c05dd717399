// Convexes: the entry pool, the three lists of a convex and their upkeep,
// the nearest state.  A convex reads its object's place and boxes and asks
// its object's container and the objects it finds for their convexes, so
// this file reaches the scene object above this folder (a listed exception
// of the layer check).
#include "collision/convex.h"

#include "collision/gjk.h"
#include "core/dataChunker.h"
#include "sim/sceneObject.h"
#include "sim/sceneObjectContainer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

/// A fresh record points to itself in every list it can join and names
/// nothing; so does a list head.
void makeLonely(StateLink* link)
{
   link->next = link->prev = link;
   link->state = nullptr;
}

void makeLonely(WorkingEntry* entry)
{
   entry->workingNext = entry->workingPrev = entry;
   entry->referenceNext = entry->referencePrev = entry;
   entry->convex = nullptr;
}

/// Both free lists are circular, threaded through the records themselves
/// (a state link's own links, a working entry's working links), with a head
/// here.  Records are carved from the chunks on demand and only the chunks'
/// destruction at exit gives their memory back.
struct EntryPool
{
   ChunkAllocator chunks{ChunkAllocator::MaxChunkSize};
   StateLink freeLinks;
   WorkingEntry freeEntries;
   U32 records = 0;

   EntryPool()
   {
      makeLonely(&freeLinks);
      makeLonely(&freeEntries);
   }
};

EntryPool gEntryPool;

StateLink* firstFree(StateLink* head) { return head->next; }
WorkingEntry* firstFree(WorkingEntry* head) { return head->workingNext; }
void pushFree(StateLink* link, StateLink* head) { link->linkAfter(head); }
void pushFree(WorkingEntry* entry, WorkingEntry* head) { entry->linkWorkingAfter(head); }

/// The first free record, or a new one carved from the chunks.
template <class T>
T* takeRecord(T* freeHead)
{
   T* record = firstFree(freeHead);
   if (record != freeHead)
      record->unlink();
   else
   {
      record = static_cast<T*>(gEntryPool.chunks.alloc(sizeof(T)));
      ++gEntryPool.records;
   }
   makeLonely(record);
   return record;
}

/// Out of its lists, to the front of its free list.
template <class T>
void giveBack(T* record, T* freeHead)
{
   record->unlink();
   makeLonely(record);
   pushFree(record, freeHead);
}

/// The tag of the last query; the first query uses 0.  A fresh convex
/// carries this starting value, so no query before the tag wraps mistakes
/// it for one already visited.
constexpr U32 NoQueryTag = 0xFFFFFFFF;
U32 gQueryTag = NoQueryTag;

/// diag(1 / scale) times the affine inverse of m: world to the space of a
/// convex placed by m and scaled by scale.
MatrixF worldToScaled(const MatrixF& m, const Point3F& scale)
{
   MatrixF out = m;
   out.affineInverse();
   const F32 inv[3] = {1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z};
   for (S32 row = 0; row < 3; ++row)
      for (S32 col = 0; col < 4; ++col)
         out(row, col) *= inv[row];
   return out;
}

/// Every list here is circular and doubly linked through a pair of links
/// in its records (a working entry holds two pairs): one way of entering
/// a record at the front and of taking it out serves them all.
template <class T>
void linkAfterHead(T* item, T* head, T* T::*next, T* T::*prev)
{
   item->*next = head->*next;
   item->*prev = head;
   (head->*next)->*prev = item;
   head->*next = item;
}

/// Joins the neighbours; the record's own links are left as they were.
template <class T>
void unlinkFromList(T* item, T* T::*next, T* T::*prev)
{
   (item->*prev)->*next = item->*next;
   (item->*next)->*prev = item->*prev;
}

/// The objects a container query found, kept between queries so that the
/// per-tick refresh allocates nothing.  A query taken while another one
/// runs (an object's buildConvex asking in turn) finds it lent out and
/// uses a list of its own.
std::vector<SceneObject*> gFoundScratch;

void collectFound(SceneObject* object, void* key)
{
   static_cast<std::vector<SceneObject*>*>(key)->push_back(object);
}

} // namespace

// --- pool --------------------------------------------------------------------------------

void StateLink::linkAfter(StateLink* head)
{
   linkAfterHead(this, head, &StateLink::next, &StateLink::prev);
}

void StateLink::unlink()
{
   unlinkFromList(this, &StateLink::next, &StateLink::prev);
   next = prev = this;
}

void WorkingEntry::linkWorkingAfter(WorkingEntry* head)
{
   linkAfterHead(this, head, &WorkingEntry::workingNext, &WorkingEntry::workingPrev);
}

void WorkingEntry::linkReferenceAfter(WorkingEntry* head)
{
   linkAfterHead(this, head, &WorkingEntry::referenceNext, &WorkingEntry::referencePrev);
}

void WorkingEntry::unlink()
{
   unlinkFromList(this, &WorkingEntry::workingNext, &WorkingEntry::workingPrev);
   unlinkFromList(this, &WorkingEntry::referenceNext, &WorkingEntry::referencePrev);
   workingNext = workingPrev = referenceNext = referencePrev = this;
}

StateLink* allocStateLink() { return takeRecord(&gEntryPool.freeLinks); }

void freeStateLink(StateLink* link) { giveBack(link, &gEntryPool.freeLinks); }

WorkingEntry* allocWorkingEntry() { return takeRecord(&gEntryPool.freeEntries); }

void freeWorkingEntry(WorkingEntry* entry) { giveBack(entry, &gEntryPool.freeEntries); }

U32 getConvexPoolRecordCount() { return gEntryPool.records; }

// --- collision states --------------------------------------------------------------------

CollisionState::~CollisionState()
{
   if (convexA)
      ++convexA->mStateSerial;
   if (convexB && convexB != convexA)
      ++convexB->mStateSerial;
   if (linkA)
      freeStateLink(linkA);
   if (linkB)
      freeStateLink(linkB);
}

// --- convex ------------------------------------------------------------------------------

Convex::Convex() : mNext(this), mPrev(this), mTag(NoQueryTag)
{
   makeLonely(&mStateList);
   makeLonely(&mWorkingList);
   makeLonely(&mReferenceList);
}

Convex::~Convex()
{
   unlinkFromList<Convex>(this, &Convex::mNext, &Convex::mPrev);
   mNext = mPrev = this;

   // Each state's destructor frees both its links, so the partner loses
   // the state too and this list shrinks by one per deletion.
   while (mStateList.next != &mStateList)
   {
      StateLink* link = mStateList.next;
      if (link->state)
         delete link->state;
      else
         freeStateLink(link);
   }
   while (mWorkingList.workingNext != &mWorkingList)
      freeWorkingEntry(mWorkingList.workingNext);
   while (mReferenceList.referenceNext != &mReferenceList)
      freeWorkingEntry(mReferenceList.referenceNext);
}

const MatrixF& Convex::getTransform() const { return mObject->getTransform(); }

const Point3F& Convex::getScale() const { return mObject->getScale(); }

Box3F Convex::getWorldBox() const { return mObject->getWorldBox(); }

Box3F Convex::getBoxUnder(const MatrixF& m, const Point3F& scale) const
{
   Box3F box = mObject->getObjBox();
   for (S32 i = 0; i < 3; ++i)
   {
      box.min[i] *= scale[i];
      box.max[i] *= scale[i];
   }
   m.mul(box);
   return box;
}

Point3F Convex::supportPoint(const Point3F&) const { return Point3F(0.0f, 0.0f, 0.0f); }

void Convex::collectFeatures(const MatrixF&, const Point3F&, FeatureSet* out) const
{
   out->object = nullptr;
}

void Convex::addPolygons(AbstractPolyList*) const {}

// --- the object's list -------------------------------------------------------------------

void Convex::registerObject(Convex* c)
{
   linkAfterHead<Convex>(c, this, &Convex::mNext, &Convex::mPrev);
}

void Convex::deleteList()
{
   while (mNext != this)
      delete mNext;
}

void Convex::collectUnreferenced()
{
   for (Convex* c = mNext; c != this;)
   {
      Convex* next = c->mNext;
      if (c->mReferenceList.referenceNext == &c->mReferenceList)
         delete c;
      c = next;
   }
}

void Convex::buildBoxConvex(SceneObject* object, const Box3F& box, Convex* asker)
{
   collectUnreferenced();

   Box3F local = box;
   object->getWorldTransform().mul(local);
   const Point3F& scale = object->getScale();
   for (S32 i = 0; i < 3; ++i)
   {
      local.min[i] *= 1.0f / scale[i];
      local.max[i] *= 1.0f / scale[i];
   }
   if (!local.isOverlapped(object->getObjBox()))
      return;

   const WorkingEntry* head = &asker->mWorkingList;
   for (const WorkingEntry* e = head->workingNext; e != head; e = e->workingNext)
      if (e->convex->getKind() == ConvexKind::Box && e->convex->getObject() == object)
         return;

   BoxConvex* c = new BoxConvex;
   c->setKind(ConvexKind::Box);
   registerObject(c);
   asker->addToWorkingList(c);
   c->setObject(object);
   c->setBox(object->getObjBox());
}

// --- the asker's lists -------------------------------------------------------------------

void Convex::addToWorkingList(Convex* c)
{
   WorkingEntry* entry = allocWorkingEntry();
   entry->convex = c;
   entry->linkWorkingAfter(&mWorkingList);
   entry->linkReferenceAfter(&c->mReferenceList);
}

void Convex::refreshWorkingList(const Box3F& box, U32 mask)
{
   const U32 tag = ++gQueryTag;
   for (WorkingEntry* e = mWorkingList.workingNext; e != &mWorkingList;)
   {
      WorkingEntry* next = e->workingNext;
      Convex* c = e->convex;
      c->mTag = tag;
      if (!c->getWorldBox().isOverlapped(box) || c->getObject()->getCollisionCount() != 0)
         freeWorkingEntry(e);
      e = next;
   }

   Container* container = mObject ? mObject->getContainer() : nullptr;
   if (!container)
      return;
   std::vector<SceneObject*> found = std::move(gFoundScratch);
   found.clear();
   container->findObjects(box, mask, collectFound, &found);
   for (SceneObject* object : found)
      object->buildConvex(box, this);
   gFoundScratch = std::move(found);
}

void Convex::linkState(CollisionState* state)
{
   state->linkA->linkAfter(&state->convexA->mStateList);
   state->linkB->linkAfter(&state->convexB->mStateList);
}

void Convex::refreshStateList(const MatrixF& m, const Point3F& scale, const Point3F* displacement)
{
   Box3F box = getBoxUnder(m, scale);
   for (S32 i = 0; i < 3; ++i)
   {
      const F32 min = box.min[i] - 1.0f;
      const F32 max = box.max[i] + 1.0f;
      box.min[i] = min;
      box.max[i] = max;
      if (displacement)
      {
         const F32 d = (*displacement)[i];
         box.min[i] = std::min({min, min + d, max + d});
         box.max[i] = std::max({max, min + d, max + d});
      }
   }

   const U32 tag = ++gQueryTag;
   for (StateLink* link = mStateList.next; link != &mStateList;)
   {
      // A state's other link lies in the partner's list (no convex pairs
      // with itself), so the next link survives the deletion.
      StateLink* next = link->next;
      CollisionState* state = link->state;
      Convex* other = state->convexA == this ? state->convexB : state->convexA;
      other->mTag = tag;
      if (!other->getWorldBox().isOverlapped(box))
         delete state;
      link = next;
   }

   for (WorkingEntry* e = mWorkingList.workingNext; e != &mWorkingList; e = e->workingNext)
   {
      Convex* other = e->convex;
      if (other->mTag == tag || other == this || !other->getWorldBox().isOverlapped(box))
         continue;
      // Tagged now, so a convex listed twice still gets one state.
      other->mTag = tag;
      GjkCollisionState* state = new GjkCollisionState;
      state->bindPair(this, other, m, other->getTransform());
      linkState(state);
   }
}

CollisionState* Convex::closestState(const MatrixF& m, const Point3F& scale, F32 dontCareDist)
{
   refreshStateList(m, scale, nullptr);

   MatrixF aToWorld = m;
   aToWorld.scale(scale);
   const MatrixF worldToA = worldToScaled(m, scale);

   CollisionState* best = nullptr;
   F32 least = 1.0e30f;
   for (StateLink* link = mStateList.next; link != &mStateList; link = link->next)
   {
      CollisionState* state = link->state;
      if (link != state->linkA)
         state->swapSides();
      const Convex* b = state->convexB;
      MatrixF bToWorld = b->getTransform();
      bToWorld.scale(b->getScale());
      const MatrixF worldToB = worldToScaled(b->getTransform(), b->getScale());
      const F32 d = state->distance(aToWorld, bToWorld, dontCareDist, &worldToA, &worldToB);
      if (least > d)
      {
         least = d;
         best = state;
      }
   }
   return dontCareDist > least ? best : nullptr;
}
