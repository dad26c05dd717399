#pragma once
// Poly lists: the collectors through which any geometry answers a collision
// question.
//
// The asker creates a list of one kind and configures it (clip planes, a
// culling normal, a velocity); each object that takes part then sets the
// list's transform and current object, adds its points in its own object
// space, and emits polygons one at a time:
//
//    list->setTransform(objToWorld, scale);  list->setObject(this);
//    base = list->addPoint(p0); ...                  indices come back in order
//    list->begin(material, surfaceKey);
//    list->vertex(base + 0); list->vertex(base + 1); list->vertex(base + 2);
//    list->plane(base + 0, base + 1, base + 2);     or a plane, or an indexed plane
//    list->end();                                   the list decides what it keeps
//
// Every point and plane is carried into list space as it arrives: a point is
// scaled component-wise by the scale, then multiplied by the list matrix
// (base matrix times transform); a plane goes through the plane transformer.
// The lists own their vectors; the current object and the objects stamped
// into polygons are borrowed.  Indices given to vertex, plane and
// getIndexedPlane are trusted: feeders hand back what addPoint and addPlane
// returned.

#include "math/mMatrix.h"
#include "math/mPlane.h"
#include "math/mPoint.h"

struct Box3F;
class SceneObject;

/// Carries planes given in object space (before scale) into list space.
/// Copied whole; a plain value.
class PlaneTransformer
{
public:
   /// Stores both and computes the inverse of the transpose of
   /// (transform times diag(scale.x, scale.y, scale.z, 1)).  A singular product
   /// is left as its transpose (the full inverse refuses it).
   void set(const MatrixF& transform, const Point3F& scale);
   /// The plane in list space: the normal through the transpose-inverse and
   /// normalised (a zero result becomes (0, 0, 1)); a point of the plane
   /// through the scale and the transform gives the distance.
   void transform(const PlaneF& in, PlaneF& out) const;
   /// Identity transform, unit scale.
   void setIdentity();

private:
   MatrixF mTransform;
   Point3F mScale = Point3F(1.0f, 1.0f, 1.0f);
   MatrixF mTransposeInverse;
};

class AbstractPolyList
{
public:
   AbstractPolyList();
   virtual ~AbstractPolyList();
   AbstractPolyList(const AbstractPolyList&) = delete;
   AbstractPolyList& operator=(const AbstractPolyList&) = delete;

   // --- what every list answers, in the order of its slots --------------------

   /// Whether the list collected nothing, by the list's own measure.
   virtual bool isEmpty() const = 0;
   /// Adds a point given in object space; returns its vertex index.
   virtual U32 addPoint(const Point3F& p) = 0;
   /// Adds a plane given in object space to the indexed planes; returns its index.
   virtual U32 addPlane(const PlaneF& plane) = 0;
   virtual void begin(U32 material, U32 surfaceKey) = 0;
   /// The current polygon's plane through three of its vertices (see
   /// planeFromPoints).
   virtual void plane(U32 v1, U32 v2, U32 v3) = 0;
   /// The current polygon's plane, given in object space.
   virtual void plane(const PlaneF& p) = 0;
   /// The current polygon's plane, an indexed plane.
   virtual void plane(U32 index) = 0;
   virtual void vertex(U32 vi) = 0;
   /// Finishes the current polygon; the list decides here what it keeps.
   virtual void end() = 0;
   /// No list keeps a mapping of its own: always false.
   virtual bool getMapping(MatrixF* mat, Box3F* box);
   /// Back-face culling test: true when the interest flag is off, otherwise
   /// true only when the plane, in list space, faces against the interest
   /// normal (a dot product of 0 or more is of no interest; NaN counts as
   /// interested).
   virtual bool isInterestedInPlane(const PlaneF& plane);
   virtual bool isInterestedInPlane(U32 index);
   /// An indexed plane, in list space.
   virtual const PlaneF& getIndexedPlane(U32 index) = 0;

   // --- set by feeders and askers -----------------------------------------------

   void setObject(SceneObject* object) { mCurrObject = object; }
   SceneObject* getObject() const { return mCurrObject; }
   /// The feeder's object-to-world transform and object scale.  The list
   /// matrix becomes base matrix times transform.
   void setTransform(const MatrixF& transform, const Point3F& scale);
   /// Kept so that a feeder can save and restore them around its own
   /// per-part transforms.
   const MatrixF& getTransform() const { return mTransformMatrix; }
   const Point3F& getScale() const { return mScale; }
   /// The matrix applied after every transform, taking world space into the
   /// list's own space (a zone's unscaled object space, say).  Takes effect
   /// at the next setTransform.
   void setBaseTransform(const MatrixF& base) { mBaseMatrix = base; }
   void setInterestNormal(const Point3F& normal);
   void clearInterestNormal() { mInterestNormalRegistered = false; }

   /// The eight corners of an axis-aligned box (object space) and its six
   /// faces, each with material 0 and its face number as surface key:
   ///    corners 0 min, 1 (min.x, max.y, min.z), 2 (max.x, max.y, min.z),
   ///            3 (max.x, min.y, min.z), 4 (max.x, min.y, max.z),
   ///            5 (min.x, min.y, max.z), 6 (min.x, max.y, max.z), 7 max;
   ///    faces 0 {3 2 1 0} bottom, 1 {7 4 5 6} top, 2 {0 5 4 3} front,
   ///          3 {6 5 0 1} left, 4 {7 6 1 2} back, 5 {4 7 2 3} right.
   void addBox(const Box3F& box);

protected:
   /// A point from object space into list space.
   Point3F toListSpace(const Point3F& p) const
   {
      return mMatrix.mulP(Point3F(p.x * mScale.x, p.y * mScale.y, p.z * mScale.z));
   }
   /// A plane from object space into list space.
   PlaneF toListSpace(const PlaneF& p) const
   {
      PlaneF out;
      mPlaneTransformer.transform(p, out);
      return out;
   }
   /// The plane with normal (p1 - p2) x (p3 - p2), normalised, through p2; when
   /// the points are collinear (or the normal is not a number) the horizontal
   /// plane through p2.
   static PlaneF planeFromPoints(const Point3F& p1, const Point3F& p2, const Point3F& p3);

   SceneObject* mCurrObject = nullptr;
   MatrixF mBaseMatrix;
   /// Not set until the first setTransform.
   MatrixF mTransformMatrix;
   MatrixF mMatrix;
   Point3F mScale = Point3F(1.0f, 1.0f, 1.0f);
   PlaneTransformer mPlaneTransformer;
   bool mInterestNormalRegistered = false;
   Point3F mInterestNormal;
};

/// A point of a clipping list: its list-space position and a mask of the clip
/// planes it lies outside of (bit i for plane i).
struct PolyListVertex
{
   Point3F point;
   U32 mask;
};

/// The masks hold one bit per clip plane; a list uses no more planes than
/// this.
constexpr U32 MaxClipPlanes = 32;
