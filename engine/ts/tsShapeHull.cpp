// The convex hull data of a detail: the welded vertices and faces of its
// meshes in frame 0, and per vertex an emit string describing its
// neighbourhood, all in single bytes:
//
//    |L|, L          the distinct vertices of the faces below, face by face
//    |E|, E          the distinct edges of those faces, each as two
//                    positions in L
//    |F|, F          the faces that use the vertex, then every other face
//                    nearly parallel (dot above 0.999) to one already listed;
//                    each as its face index and the positions in L of its
//                    three corners
//
// A detail whose neighbourhoods or indices do not fit in single bytes gets
// an empty record and one warning.
#include "collision/convexFeatures.h"
#include "console/console.h"
#include "ts/tsMesh.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

constexpr size_t MaxByte = 255;

/// A vertex's neighbourhood; false when it does not fit in bytes.
bool buildEmitString(U32 vertex, const std::vector<FeatureFace>& faces,
                     const std::vector<Point3F>& normals, std::vector<U8>& out)
{
   std::vector<U32> faceList;
   std::vector<U8> inList(faces.size(), 0);
   for (U32 f = 0; f < faces.size(); ++f)
      for (U32 corner : faces[f].vertex)
         if (corner == vertex && !inList[f])
         {
            faceList.push_back(f);
            inList[f] = 1;
         }
   for (U32 f = 0; f < faces.size(); ++f)
   {
      if (inList[f])
         continue;
      for (size_t k = 0; k < faceList.size(); ++k)
      {
         const Point3F& a = normals[f];
         const Point3F& b = normals[faceList[k]];
         if (F64(a.x) * b.x + F64(a.y) * b.y + F64(a.z) * b.z > 0.999)
         {
            faceList.push_back(f);
            inList[f] = 1;
            break;
         }
      }
      if (faceList.size() > MaxByte)
         return false;
   }

   std::vector<U32> localVertices;
   auto localIndex = [&localVertices](U32 v) {
      return S32(std::find(localVertices.begin(), localVertices.end(), v) - localVertices.begin());
   };
   std::vector<std::pair<U32, U32>> edges;
   for (U32 f : faceList)
   {
      const U32* corners = faces[f].vertex;
      for (S32 k = 0; k < 3; ++k)
      {
         if (localIndex(corners[k]) == S32(localVertices.size()))
            localVertices.push_back(corners[k]);
         const U32 a = corners[k], b = corners[(k + 1) % 3];
         const std::pair<U32, U32> edge(std::min(a, b), std::max(a, b));
         if (std::find(edges.begin(), edges.end(), edge) == edges.end())
            edges.push_back(edge);
      }
   }
   if (localVertices.size() > MaxByte || edges.size() > MaxByte || faceList.size() > MaxByte)
      return false;
   for (U32 v : localVertices)
      if (v > MaxByte)
         return false;
   for (U32 f : faceList)
      if (f > MaxByte)
         return false;

   out.clear();
   out.push_back(U8(localVertices.size()));
   for (U32 v : localVertices)
      out.push_back(U8(v));
   out.push_back(U8(edges.size()));
   for (const auto& edge : edges)
   {
      out.push_back(U8(localIndex(edge.first)));
      out.push_back(U8(localIndex(edge.second)));
   }
   out.push_back(U8(faceList.size()));
   for (U32 f : faceList)
   {
      out.push_back(U8(f));
      for (U32 corner : faces[f].vertex)
         out.push_back(U8(localIndex(corner)));
   }
   return true;
}

} // namespace

void TSShape::freeConvexHullData()
{
   for (ConvexHullData*& hull : convexHullData)
   {
      delete hull;
      hull = nullptr;
   }
}

TSShape::ConvexHullData* TSShape::getConvexHullData(S32 detail)
{
   if (detail < 0 || size_t(detail) >= convexHullData.size())
      return nullptr;
   if (!convexHullData[detail])
      convexHullData[detail] = buildConvexHullData(detail);
   return convexHullData[detail];
}

TSShape::ConvexHullData* TSShape::buildConvexHullData(S32 detail) const
{
   ConvexHullData* hull = new ConvexHullData;
   const S32 subTree = details[detail].subTreeNum;
   if (subTree < 0)
      return hull;

   FeatureSet features;
   features.vertexList.reserve(64);
   features.edgeList.reserve(128);
   features.faceList.reserve(64);
   const S32 objectDetail = details[detail].objectDetailNum;
   const S32 first = subTreeFirstObject[subTree];
   U32 surfaceKey = 0;
   for (S32 o = first; o < first + subTreeNumObjects[subTree]; ++o)
      if (objects[o].numMeshes > objectDetail)
         if (TSMesh* mesh = meshes[objects[o].startMeshIndex + objectDetail])
            mesh->getFeatures(0, MatrixF(), Point3F(0.0f, 0.0f, 1.0f), &features, surfaceKey);

   // Weld: unused vertices go, equal ones become one.
   std::vector<FeatureFace> faces(features.faceList.begin(), features.faceList.end());
   std::vector<U8> used(features.vertexList.size(), 0);
   for (const FeatureFace& face : faces)
      for (U32 corner : face.vertex)
         used[corner] = 1;
   struct Key
   {
      F32 x, y, z;
      bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
   };
   struct KeyHash
   {
      size_t operator()(const Key& k) const
      {
         U32 bits[3];
         std::memcpy(bits, &k, sizeof(bits));
         return (size_t(bits[0]) * 73856093u) ^ (size_t(bits[1]) * 19349663u) ^
                (size_t(bits[2]) * 83492791u);
      }
   };
   std::unordered_map<Key, U32, KeyHash> kept;
   std::vector<U32> remap(features.vertexList.size(), 0);
   for (U32 v = 0; v < features.vertexList.size(); ++v)
   {
      if (!used[v])
         continue;
      const Point3F& p = features.vertexList[v];
      // +0 makes -0 and 0 one key, as they compare equal.
      const Key key{p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
      auto found = kept.find(key);
      if (found != kept.end())
      {
         remap[v] = found->second;
         continue;
      }
      remap[v] = U32(hull->vertices.size());
      hull->vertices.push_back(p);
      if (key == key) // a coordinate that is not a number equals nothing
         kept.emplace(key, remap[v]);
   }
   for (FeatureFace& face : faces)
   {
      for (U32& corner : face.vertex)
         corner = remap[corner];
      hull->faceNormals.push_back(face.normal);
   }

   hull->emitStrings.resize(hull->vertices.size());
   for (U32 v = 0; v < hull->vertices.size(); ++v)
      if (!buildEmitString(v, faces, hull->faceNormals, hull->emitStrings[v]))
      {
         Con::warnf("TSShape: the hull of detail %d is too large to describe; it gets none.",
                    detail);
         *hull = ConvexHullData();
         break;
      }
   return hull;
}

bool TSShape::buildConvexHull(S32 detail) const
{
   if (detail < 0 || detail >= details.size())
      return false;
   const S32 subTree = details[detail].subTreeNum;
   if (subTree < 0)
      return true;
   const S32 objectDetail = details[detail].objectDetailNum;
   const S32 first = subTreeFirstObject[subTree];
   bool convex = true;
   for (S32 o = first; o < first + subTreeNumObjects[subTree]; ++o)
      if (objects[o].numMeshes > objectDetail)
         if (TSMesh* mesh = meshes[objects[o].startMeshIndex + objectDetail])
            convex = mesh->buildConvexHull() && convex;
   return convex;
}
