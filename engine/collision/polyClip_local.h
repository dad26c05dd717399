#pragma once
// The polygon clipping shared by the clipped, early-out and extruded lists.
//
// A polygon is a ring of indices into a vertex list, running from a ring
// start to the end of the index list.  Each vertex carries a mask of the clip
// planes it lies outside of.  Clipping against plane p walks the ring once,
// appends the new ring (cut points and the vertices inside p) to the end of
// the index list and moves the ring start there, so clipping works in place
// on the shared vectors without allocating per polygon.  The old rings stay
// below the new one until the caller compacts or restores the lists.

#include "collision/abstractPolyList.h"
#include "core/tVector.h"

namespace PolyClip {

/// The outside mask of a point over the first MaxClipPlanes planes: bit i
/// when the signed distance to plane i is greater than 0.
U32 outsideMask(const Vector<PlaneF>& planes, const Point3F& p);

/// Warns, once per batch of points, that planes beyond MaxClipPlanes are
/// ignored.  Called for the first point a list receives after being cleared.
void checkClipPlaneCount(const Vector<PlaneF>& planes, const char* listName);

/// Clips the ring starting at *ringStart against plane p.  A cut point gets
/// the bit of the first later plane (within laterMask) that it lies outside
/// of, or 0.  Sets *ringStart to the new ring; false when the new ring has
/// fewer than 3 vertices.
bool clipRing(Vector<PolyListVertex>& vertices, Vector<U32>& indices, const Vector<PlaneF>& planes,
              U32 p, U32 laterMask, U32* ringStart);

/// Clips the ring starting at *ringStart against every plane of crossMask in
/// order; false as soon as a clip leaves fewer than 3 vertices.
bool clipRingToMask(Vector<PolyListVertex>& vertices, Vector<U32>& indices,
                    const Vector<PlaneF>& planes, U32 crossMask, U32 laterMask, U32* ringStart);

/// The fate of the polygon whose indices run from firstIndex to the end of
/// the index list, in the clipped and early-out lists:
///   - culled (dropped) when its plane normal . cullNormal > 0;
///   - kept whole when no vertex lies outside any clip plane (or it has none);
///   - dropped when some plane has every vertex outside it;
///   - otherwise cut by each plane that it crosses, and dropped when a cut
///     leaves fewer than 3 vertices.
/// A kept polygon's final ring is moved down to firstIndex and its size
/// returned in *vertexCount; a dropped polygon's indices are removed.  Cut
/// points stay in the vertex list either way.
bool finishPolygon(const PlaneF& plane, const Point3F& cullNormal,
                   Vector<PolyListVertex>& vertices, Vector<U32>& indices,
                   const Vector<PlaneF>& clipPlanes, U32 firstIndex, U32* vertexCount);

}  // namespace PolyClip
