#pragma once
// Container: the spatial index of scene objects.  There are two, built
// before main and torn down at exit: the client container holds every client
// copy (ghost), the server container every other scene object.
//
// The grid.  16 x 16 bins of 64 units in x and y (z is ignored) repeat every
// 1024 units: a point's bin is its coordinate wrapped into [0, 1024) divided
// by 64, so far-apart objects share bins and every query tests world boxes.
// A range of bins is computed per axis by computeBinRange into first..last
// (0..31; a range that crosses the wrap ends above 15 and is walked modulo
// 16).  An object covering 16 bins on x, or on y as well unless it is marked
// global bounds, lives in the overflow bin instead, which every query walks.
//
// Bins.  Each bin (and the overflow bin) is an array of entries, one per
// object it holds: a copy of the object's world box and global-bounds mark
// (SceneObject::resetWorldBox keeps the copies in step) and the object's
// bin reference.  A query reads a bin's entries in contiguous memory (from
// the end, so the newest come first) and touches an object only when its
// box passes.  Taking an entry out moves the bin's last entry into its
// place.
//
// References.  An object's bin references, one per bin it is in, are chained
// through the object and each knows its bin and slot, so the object leaves
// its bins without a search.  They come from a pool grown in chunks of 4096
// and recycled through a free list; bins keep the room they once needed.  So
// binning and re-binning allocate nothing once the pool and the bins have
// grown; everything is freed with the container.
//
// Visits.  Every query takes the next value of one global sequence key and
// stamps each object whose box passes, so an object held in several bins
// (or twice in one bin, when its range wraps) is looked at once per query,
// without a per-query set.
//
// Queries select objects by type mask (SimObject::getType) and skip every
// object whose collision-disable counter is not 0.  Queries run one at a
// time on the main thread: the sequence key and the scratch records (the
// ray hit, the box polyhedron, the extruded poly list) are shared by both
// containers.

#include "collision/collision.h"
#include "console/simObject.h"
#include "math/mBox.h"
#include "math/mPoint.h"
#include "math/mSphere.h"
#include "platform/tVector.h"

#include <vector>

class AbstractPolyList;
class SceneObject;
struct CollisionList;
struct Polyhedron;

/// A ray query's result: the contact record, then the fraction t of the ray
/// (0 at its start, 1 at its end).  An object's castRay fills object,
/// normal, material and t in its own space; the container fills the point
/// and turns the normal into the world.
struct RayHit : public Collision
{
   F32 t = 0.0f;
};

class Container
{
public:
   /// The place of an object in its container's list of objects; a link
   /// that is in no list points to itself both ways.
   struct Link
   {
      Link* next;
      Link* prev;

      Link() : next(this), prev(this) {}
      Link(const Link&) = delete;
      Link& operator=(const Link&) = delete;

      /// Enters this link right after the given one.
      void linkAfter(Link* link);
      /// Leaves the list, joining the neighbours.
      void unlink();
   };

   /// One object's place in one bin.
   struct BinRef
   {
      SceneObject* object;
      /// The next reference of the same object; also the free-list link.
      BinRef* nextInObj;
      U32 bin;
      /// The index of the bin's entry that points back here.
      U32 slot;
   };

   /// Called once per object a query finds, with the caller's key.
   typedef void (*FindCallback)(SceneObject* object, void* key);

   static constexpr U32 BinsPerAxis = 16;
   static constexpr F32 BinSize = 64.0f;
   static constexpr F32 TotalSize = BinSize * BinsPerAxis;
   /// References per chunk of the pool: the first chunk is small and each
   /// later one as large as the pool so far, up to RefChunkSize.
   static constexpr U32 FirstRefChunkSize = 64;
   static constexpr U32 RefChunkSize = 4096;
   /// The bins are numbered (y mod 16) x 16 + (x mod 16); the overflow bin
   /// comes after them.
   static constexpr U32 OverflowBin = BinsPerAxis * BinsPerAxis;

   Container();
   /// Reports every object still binned and detaches it.
   ~Container();
   Container(const Container&) = delete;
   Container& operator=(const Container&) = delete;

   // --- membership ---------------------------------------------------------------------

   /// Links the object first in the list (newest first) and bins it.
   bool addObject(SceneObject* object);
   /// Frees its references and unlinks it.
   bool removeObject(SceneObject* object);
   /// Bins the object by its world box.
   void binObject(SceneObject* object);
   void binObjectInRange(SceneObject* object, U32 minX, U32 maxX, U32 minY, U32 maxY);
   /// Bins an object without references; otherwise bins it again only when
   /// its bin range changed.
   void updateBins(SceneObject* object);
   /// The bins from min to max on one axis (see the top of this file).  A
   /// coordinate that is not a number counts as 0.
   static void computeBinRange(F32 min, F32 max, U32& first, U32& last);

   // --- queries ------------------------------------------------------------------------

   /// Calls back once for every object of the mask whose world box touches
   /// the box (faces included), and for every global-bounds object.
   void findObjects(const Box3F& box, U32 mask, FindCallback callback, void* key);
   /// findObjects over the box around the polyhedron's points.
   void findObjectsInPolyhedron(const Polyhedron& polyhedron, U32 mask, FindCallback callback,
                                void* key);
   /// The nearest hit of the objects' own castRay along the segment; false
   /// when nothing is hit.  An earlier object wins a tie (the overflow bin
   /// is searched first).
   bool castRay(const Point3F& start, const Point3F& end, U32 mask, RayHit* info);
   /// The nearest hit of the objects' collideBox (their object boxes),
   /// searching every object; the normal is collideBox's, already in the
   /// world.
   bool castBoxRay(const Point3F& start, const Point3F& end, U32 mask, RayHit* info);
   /// Lets each object of the mask in the box add its polygons to the list
   /// (by default through its buildPolyList with the box and the sphere
   /// around it); true when the list is not empty afterwards.
   bool buildPolyList(const Box3F& box, U32 mask, AbstractPolyList* list,
                      FindCallback callback = nullptr, void* key = nullptr);
   /// Sweeps the box from start to end against the objects' polygons; the
   /// collisions at the earliest time go into the list.  extraBox, when
   /// given, grows the searched box.  False for a zero sweep or no hit.
   bool collideExtrudedBox(const Box3F& box, const Point3F& start, const Point3F& end,
                           const Point3F& velocity, U32 mask, CollisionList* collisions,
                           FindCallback callback = nullptr, void* key = nullptr,
                           const Box3F* extraBox = nullptr);
   /// The same for a polyhedron placed at the start, in world space.
   bool collideExtrudedPolyhedron(const Polyhedron& polyhedron, const Point3F& start,
                                  const Point3F& end, const Point3F& velocity, U32 mask,
                                  CollisionList* collisions, FindCallback callback = nullptr,
                                  void* key = nullptr);

   // --- the radius search and its cursor ------------------------------------------------

   /// Collects the objects of the mask whose world box lies within the
   /// radius of the centre, nearest world-box centre first.
   void initRadiusSearch(const Point3F& center, F32 radius, U32 mask);
   /// The id of the next object still alive, 0 at the end (and after it).
   U32 searchNext();
   /// From the centre to the current object's world-box centre; 0 without
   /// a current object.
   F32 searchCurrDist();
   /// searchCurrDist less the smallest full extent of the object's world
   /// box, at least 0.
   F32 searchCurrRadiusDist();
   void clearSearchList();

   // --- what tests and tools inspect ------------------------------------------------------

   /// The newest object (null when empty) and the one after an object.
   SceneObject* getFirstObject() const;
   SceneObject* getNextObject(SceneObject* object) const;
   /// How many references the pool holds, free or in use.
   U32 getRefPoolSize() const { return mRefPoolSize; }
   static U32 binIndex(U32 x, U32 y) { return (y % BinsPerAxis) * BinsPerAxis + x % BinsPerAxis; }
   /// The objects of a bin (or OverflowBin) in the order queries meet them.
   std::vector<SceneObject*> getBinObjects(U32 bin) const;

   /// Copies the object's world box and global-bounds mark into its bins'
   /// entries; SceneObject::resetWorldBox calls it.
   void updateBinBoxes(SceneObject* object);

private:
   /// What a query reads of an object in a bin.
   struct BinEntry
   {
      Box3F worldBox;
      U32 globalBounds;
      BinRef* ref;
   };
   typedef std::vector<BinEntry> Bin;

   BinRef* allocRef(SceneObject* object);
   void growRefPool();
   void freeRefs(SceneObject* object);
   void addToBin(U32 bin, BinRef* ref);
   /// Calls visit(entry) for the bin's entries, newest first.
   template <class Visit>
   static void forEachEntry(const Bin& bin, Visit visit)
   {
      const BinEntry* entries = bin.data();
      for (size_t i = bin.size(); i-- > 0;)
         visit(entries[i]);
   }
   /// Takes the next sequence key.
   static U32 nextSequenceKey();
   /// Whether a ray query looks at the object: not visited yet (it is
   /// stamped now), of the mask and with collision on.
   static bool takesRayVisit(SceneObject* object, U32 key, U32 mask);
   /// Asks one object's castRay; keeps a nearer hit.
   static void castRayOnObject(SceneObject* object, const Point3F& start, const Point3F& end,
                               RayHit* info, F32& currentT, SceneObject*& hitObject);
   void castRayInBin(U32 bin, const Point3F& start, const Point3F& end, U32 key, U32 mask,
                     bool allowGlobal, RayHit* info, F32& currentT, SceneObject*& hitObject);

   Link mStart;
   Link mEnd;
   BinRef* mFreeRefs = nullptr;
   Vector<BinRef*> mRefChunks;
   U32 mRefPoolSize = 0;
   /// The 256 bins and the overflow bin.
   Bin* mBins;
   /// The last radius search, nearest first; an entry turns null when its
   /// object is deleted.
   std::vector<SimObjectPtr<SceneObject>> mSearchList;
   S32 mSearchIndex = -1;
   Point3F mSearchPoint;
};

/// The client's container (ghosts) and the server's (everything else).
extern Container gClientContainer;
extern Container gServerContainer;
