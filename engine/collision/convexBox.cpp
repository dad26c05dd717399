// Box convexes: support corners, the features around a corner, polygons.
//
// Corners are numbered by a 3-bit code (bit 0 +x, bit 1 +y, bit 2 +z; a
// clear bit takes the minus side).  Each face lists its corners clockwise
// seen from outside, which the contact code's inside test relies on, with
// the axis it faces along and whether it faces the minus side.  Each corner
// lists its three neighbours and the faces it shares with the neighbour
// pairs first-second, first-third and second-third.
#include "collision/abstractPolyList.h"
#include "collision/convex.h"

namespace {

struct BoxFace
{
   U32 corner[4];
   U32 axis;
   bool flip;
};

const BoxFace kFaces[6] = {
    {{0, 4, 5, 1}, 1, true},  // -y
    {{0, 2, 6, 4}, 0, true},  // -x
    {{3, 7, 6, 2}, 1, false}, // +y
    {{3, 1, 5, 7}, 0, false}, // +x
    {{0, 1, 3, 2}, 2, true},  // -z
    {{4, 6, 7, 5}, 2, false}, // +z
};

struct BoxCorner
{
   U32 neighbour[3];
   /// Shared with neighbours first-second, first-third, second-third.
   U32 face[3];
};

const BoxCorner kCorners[8] = {
    {{1, 2, 4}, {4, 0, 1}}, {{0, 3, 5}, {4, 0, 3}}, {{0, 3, 6}, {4, 1, 2}},
    {{1, 2, 7}, {4, 3, 2}}, {{0, 5, 6}, {0, 1, 5}}, {{1, 4, 7}, {0, 3, 5}},
    {{2, 4, 7}, {1, 2, 5}}, {{3, 5, 6}, {3, 2, 5}},
};

/// A neighbour corner lies on the plane through the support corner when it
/// is strictly closer than this (object units).
constexpr F64 OnPlaneDistance = 0.1;

} // namespace

void BoxConvex::setBox(const Box3F& box)
{
   mCenter = box.getCenter();
   mSize = box.getExtents() * 0.5f;
}

Point3F BoxConvex::getCorner(U32 code) const
{
   return Point3F(code & 1 ? mCenter.x + mSize.x : mCenter.x - mSize.x,
                  code & 2 ? mCenter.y + mSize.y : mCenter.y - mSize.y,
                  code & 4 ? mCenter.z + mSize.z : mCenter.z - mSize.z);
}

Point3F BoxConvex::supportPoint(const Point3F& v) const
{
   return getCorner((v.x >= 0.0f ? 1 : 0) | (v.y >= 0.0f ? 2 : 0) | (v.z >= 0.0f ? 4 : 0));
}

void BoxConvex::collectFeatures(const MatrixF& m, const Point3F& v, FeatureSet* out) const
{
   out->material = 0;
   out->object = mObject;

   const U32 code = (v.x >= 0.0f ? 1 : 0) | (v.y >= 0.0f ? 2 : 0) | (v.z >= 0.0f ? 4 : 0);
   const Point3F corner = getCorner(code);
   Point3F normal = v;
   normal.normalize();

   const BoxCorner& around = kCorners[code];
   U32 onPlane = 0;
   for (U32 i = 0; i < 3; ++i)
   {
      const F32 d = mDot(normal, getCorner(around.neighbour[i]) - corner);
      if (-OnPlaneDistance < F64(d) && F64(d) < OnPlaneDistance)
         onPlane |= 1 << i;
   }

   const U32 base = out->vertexList.size();
   switch (onPlane)
   {
   case 0:
      out->vertexList.push_back(m.mulP(corner));
      break;
   case 1:
   case 2:
   case 4:
   {
      const U32 neighbour = around.neighbour[onPlane == 1 ? 0 : (onPlane == 2 ? 1 : 2)];
      out->vertexList.push_back(m.mulP(corner));
      out->vertexList.push_back(m.mulP(getCorner(neighbour)));
      out->edgeList.push_back(FeatureEdge{{base, base + 1}});
      break;
   }
   case 3:
   case 5:
   case 6:
   {
      const BoxFace& face = kFaces[around.face[onPlane == 3 ? 0 : (onPlane == 5 ? 1 : 2)]];
      for (U32 k = 0; k < 4; ++k)
         out->vertexList.push_back(m.mulP(getCorner(face.corner[k])));
      for (U32 k = 0; k < 4; ++k)
         out->edgeList.push_back(FeatureEdge{{base + k, base + (k + 1) % 4}});
      // The face's axis under m, unnormalised: the contact code measures
      // distances along it as they come.
      Point3F faceNormal = m.getColumn3(S32(face.axis));
      if (face.flip)
         faceNormal = -faceNormal;
      out->faceList.push_back(FeatureFace{faceNormal, {base, base + 1, base + 2}});
      out->faceList.push_back(FeatureFace{faceNormal, {base, base + 2, base + 3}});
      break;
   }
   default:
      // Every neighbour lies near the plane: the box is too small to tell
      // which part of it faces v.
      break;
   }
}

void BoxConvex::addPolygons(AbstractPolyList* list) const
{
   list->setTransform(getTransform(), getScale());
   list->setObject(mObject);
   const U32 base = list->addPoint(getCorner(0));
   for (U32 code = 1; code < 8; ++code)
      list->addPoint(getCorner(code));
   for (U32 i = 0; i < 6; ++i)
   {
      const BoxFace& face = kFaces[i];
      list->begin(0, i);
      for (U32 k = 0; k < 4; ++k)
         list->vertex(base + face.corner[k]);
      list->plane(base + face.corner[0], base + face.corner[1], base + face.corner[2]);
      list->end();
   }
}

const MatrixF& OrthoBoxConvex::getTransform() const
{
   mOrthoTransform.setPosition(Convex::getTransform().getPosition());
   return mOrthoTransform;
}
