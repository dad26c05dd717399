#pragma once
// BspVolume: convex volumes that share one vertex, one edge and one face
// list.  A volume is a chain of edges (each edge names its next; -1 ends the
// chain), and each edge names its two end vertices and the two faces that
// meet along it.  Volume 0 is the hull built from a box; splitting it by a
// tree of planes adds one volume per leaf reached, whose new faces (made by
// the cuts) are marked not primary.
//
// Vertices carry a tag compared against the stamp, which the tagging
// operations bump, so that a pass visits each vertex once without clearing
// anything.

#include "math/mPlane.h"
#include "math/mPoint.h"
#include "platform/tVector.h"

class MatrixF;
class SceneObject;
struct Box3F;

/// A node of the plane tree that splits a volume; a node with neither child
/// is a leaf, whose value the volume it yields takes.
struct BspNode
{
   S32 value = 0;
   PlaneF plane;
   BspNode* front = nullptr;
   BspNode* back = nullptr;
};

/// The result of BspVolume::nearestAlong.
struct BspVolumeHit
{
   SceneObject* object = nullptr;
   S32 value = 0;
   PlaneF plane;
   Point3F point;
   F32 distance = 0.0f;
};

class BspVolume
{
public:
   struct Edge
   {
      S32 vertex[2];
      S32 face[2];
      S32 next;
   };
   struct Face
   {
      /// Outward.
      PlaneF plane;
      /// 1 for the faces of the built box or of an extrusion, 0 for the
      /// faces made by a split.
      S32 primary;
      /// The cut vertex first found on this face during the current split.
      S32 firstCut;
   };
   struct Vertex
   {
      Point3F position;
      S32 tag;
   };
   struct Volume
   {
      S32 firstEdge;
      S32 value;
      SceneObject* object;
   };

   BspVolume();

   /// One volume, the box under the transform (the corners and planes of
   /// buildBoxHull), its twelve edges in one chain.
   void buildBox(const MatrixF& m, const Box3F& box);
   /// Splits volume 0 by the tree; every leaf reached adds one volume with the
   /// leaf's value and the given object.  Volume 0 is kept.
   void splitByTree(SceneObject* object, const BspNode* root);
   /// The vertex of the split-off volumes (from volume 1 on) that lies
   /// furthest against the direction (least position . direction), on an
   /// edge of a face made by a split.  A hit that names an object must be
   /// beaten.  Fills the point, object, value and the plane of the face at
   /// that vertex most opposed to the direction.
   bool nearestAlong(const Point3F& direction, BspVolumeHit& hit);
   /// out becomes the prism swept by face f of volume 0 along the vector.
   /// Its side and top faces keep face f's plane.
   void extrudeFace(U32 f, const Point3F& vector, BspVolume& out);
   /// Appends the point where the segment's line meets the plane; false,
   /// adding nothing, when the segment is parallel to it.
   bool addCutVertex(const PlaneF& plane, const Point3F& p1, const Point3F& p2);
   /// Debug drawing: every edge of every volume, in grey.
   void render() const;

   U32 mStamp = 0;
   Vector<Edge> mEdgeList;
   Vector<Face> mFaceList;
   Vector<Vertex> mVertexList;
   Vector<Volume> mVolumeList;

private:
   S32 appendEdge(S32 v0, S32 v1, S32 face0, S32 face1, S32 next);
};
