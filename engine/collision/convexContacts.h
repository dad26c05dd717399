#pragma once
// Contact points of two convexes from their facing features.
//
// Once a collision state says two convexes are within a contact tolerance,
// each describes the part of its surface that faces the other (a FeatureSet,
// in world space) and the two sets are compared: every vertex of one against
// every face of the other, and every edge of the first against every edge of
// the second.  Each contact becomes a Collision record (point, normal,
// distance, material, object; face and face dot are not written); a negative
// distance means the features interpenetrate.  Every adder stops once the
// list holds CollisionList::MaxCollisions; what was found stays.
//
// Faces are triangles whose vertices run clockwise seen from outside (the
// way convexes and meshes emit them): a point projects strictly inside a
// face when it lies on the inner side of all three edges, and a point on an
// edge is inside neither triangle that shares it.

#include "collision/convexFeatures.h"

struct CollisionList;

/// Vertices of A against the faces of B, vertices of B against the faces
/// of A (normals flipped; a vertex of B that made contacts gives its last
/// one B's material and object), edges of A against the edges of B.
/// Always true.
bool collideFeatures(const FeatureSet& a, const FeatureSet& b, CollisionList* list,
                     F32 tolerance);
/// A contact for every face of F within the tolerance of p (either side)
/// whose triangle holds p's projection strictly inside: point p, the face
/// normal (negated with flip), the signed distance along it, F's material
/// and object.
void vertexContacts(const FeatureSet& f, const Point3F& p, CollisionList* list, bool flip,
                    F32 tolerance);
/// A contact for every edge of F whose nearest point to the segment a-b
/// (an edge of G) lies within the tolerance: the point on a-b, the
/// distance, negative when the point on a-b lies inside F or the point on
/// F's edge inside G, and (point on a-b - point on F's edge) / distance as
/// the normal (zero closer than 1e-8).
void edgeContacts(const FeatureSet& f, const FeatureSet& g, const Point3F& a, const Point3F& b,
                  CollisionList* list, F32 tolerance);
/// The squared distance of the nearest points of two segments' lines,
/// written to out1 and out2, when both lie on the segments (ends included);
/// 1.0e10 for nearest points beyond an end (no clamping) and for parallel
/// or degenerate segments.
F32 segmentsClosest(const Point3F& start1, const Point3F& end1, const Point3F& start2,
                    const Point3F& end2, Point3F* out1, Point3F* out2);
/// Whether p lies on the inner side of every face plane of F (or on one);
/// true for a set without faces.
bool containsPoint(const FeatureSet& f, const Point3F& p);
