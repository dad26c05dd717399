#pragma once
// FeatureSet: the part of a convex solid's surface that faces a direction.
//
// A convex (a box, a mesh's hull) appends the vertices, edges and triangles
// nearest to the direction it is asked about, already carried into the space
// of the matrix the caller passed; the contact code compares two such sets,
// vertex against face and edge against edge.  Edges and faces name vertices
// by their index in this set's vertex list.  Face normals point out of the
// solid, so a point p lies inside the set when (p - face vertex a) . normal
// is at most 0 for every face; a set without faces holds every point.
//
// Producers append: a caller that collects several solids into one set notes
// the vertex count first and offsets its indices by it.

#include "math/mPoint.h"
#include "platform/tVector.h"

class SceneObject;

struct FeatureEdge
{
   U32 vertex[2];
};

struct FeatureFace
{
   /// Out of the solid; producers may leave it unnormalised (a box's face
   /// normal is a column of its matrix, scale included).
   Point3F normal;
   U32 vertex[3];
};

struct FeatureSet
{
   Vector<Point3F> vertexList;
   Vector<FeatureEdge> edgeList;
   Vector<FeatureFace> faceList;
   /// Given to every contact made against this set's faces and edges.
   S32 material = 0;
   /// Borrowed: the object the solid stands for.
   SceneObject* object = nullptr;
};
