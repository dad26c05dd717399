#pragma once
// The polygon clipping shared by the clipped and extruded lists.
//
// A polygon is a ring of indices into a vertex list, running from a ring
// start to the end of the index list.  Each vertex carries a mask of the clip
// planes it lies outside of.  Clipping against plane p walks the ring once,
// appends the new ring (cut points and the vertices inside p) to the end of
// the index list and moves the ring start there, so clipping works in place
// on the shared vectors without allocating per polygon.  The old rings stay
// below the new one until the caller compacts or restores the lists.

#include "collision/abstractPolyList.h"
#include "platform/tVector.h"

namespace PolyClip {

/// The planes a list uses: the first MaxClipPlanes.
inline U32 usablePlaneCount(const Vector<PlaneF>& planes)
{
   return planes.size() < MaxClipPlanes ? planes.size() : MaxClipPlanes;
}

/// Clips the ring starting at *ringStart against every plane of crossMask in
/// order.  A cut point gets the bit of the first later plane (within
/// laterMask) that it lies outside of (distance greater than 0), or 0.  Sets
/// *ringStart to the final ring; false as soon as a clip leaves fewer than 3
/// vertices.
bool clipRing(Vector<PolyListVertex>& vertices, Vector<U32>& indices, const Vector<PlaneF>& planes,
              U32 crossMask, U32 laterMask, U32* ringStart);

}  // namespace PolyClip
