// The volume of triggers and physical zones: the parallelepiped built from
// an origin and three edge vectors, its text form (TypeTriggerPolyhedron),
// its object box and its form in ghost updates.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "game/trigger.h"
#include "platform/platform.h"

namespace {

/// The twelve edges of the parallelepiped: vertices, then faces.
const U32 EdgeTable[12][4] = {
    {0, 1, 0, 1}, {1, 5, 0, 4}, {5, 3, 0, 3}, {3, 0, 0, 2}, {3, 6, 3, 2}, {6, 2, 2, 5},
    {2, 0, 2, 1}, {1, 4, 4, 1}, {4, 2, 1, 5}, {4, 7, 4, 5}, {5, 7, 3, 4}, {7, 6, 3, 5},
};

PlaneF planeThrough(const Point3F& point, Point3F normal)
{
   normal.normalize();
   return PlaneF(point, normal);
}

} // namespace

// The corner numbering is fixed: 0 is the origin, 7 the corner opposite, and EdgeTable indexes by
// it. ConsoleGetType depends on it too, since it recovers the three vectors from the edges that
// touch point 0.
void buildTriggerPolyhedron(Polyhedron* out, const Point3F& origin, const Point3F& a,
                            const Point3F& b, const Point3F& c)
{
   out->pointList.setSize(8);
   Point3F* p = out->pointList.address();
   p[0] = origin;
   p[1] = origin + a;
   p[2] = origin + b;
   p[3] = origin + c;
   p[4] = origin + a + b;
   p[5] = origin + a + c;
   p[6] = origin + b + c;
   p[7] = origin + a + b + c;

   out->planeList.setSize(6);
   PlaneF* planes = out->planeList.address();
   // Planes 0 to 2 meet at the origin and 3 to 5 at the far corner, each with the reversed cross
   // product of its parallel partner. The normals point outward for a left-handed triple: a =
   // (1,0,0), b = (0,-1,0), c = (0,0,1) gives a x b = (0,0,-1), which leaves the box through the
   // face at the origin. Swapping two edge vectors keeps the shape but turns all six normals
   // inward.
   planes[0] = planeThrough(p[0], mCross(c, a));
   planes[1] = planeThrough(p[0], mCross(a, b));
   planes[2] = planeThrough(p[0], mCross(b, c));
   planes[3] = planeThrough(p[7], mCross(b, a));
   planes[4] = planeThrough(p[7], mCross(c, b));
   planes[5] = planeThrough(p[7], mCross(a, c));

   out->edgeList.setSize(12);
   for (U32 i = 0; i < 12; ++i)
   {
      // Row 3 of the table, for example, is the edge from p[3] back to the origin, shared by
      // planes 0 and 2.
      Polyhedron::Edge& edge = out->edgeList[i];
      edge.vertex[0] = EdgeTable[i][0];
      edge.vertex[1] = EdgeTable[i][1];
      edge.face[0] = EdgeTable[i][2];
      edge.face[1] = EdgeTable[i][3];
   }
}

Box3F triggerPolyhedronBox(const Polyhedron& polyhedron)
{
   if (polyhedron.pointList.empty())
      return Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
   // The box starts inside out so that the first point replaces both bounds. The two tests below
   // stay independent because one point can set the minimum and the maximum.
   Box3F box(1e10f, 1e10f, 1e10f, -1e10f, -1e10f, -1e10f);
   for (const Point3F& p : polyhedron.pointList)
      for (S32 i = 0; i < 3; ++i)
      {
         if (p[i] < box.min[i])
            box.min[i] = p[i];
         if (p[i] > box.max[i])
            box.max[i] = p[i];
      }
   return box;
}

void writeTriggerPolyhedron(BitStream* stream, const Polyhedron& polyhedron)
{
   // Points and planes go ahead of the edges because the reader checks edge indices against lists
   // it already holds. No limit is applied here; the reader refuses a list that is too long. A
   // parallelepiped takes 396 bytes: 12 for counts, 96 for points, 96 for planes and 192 for
   // edges.
   stream->write(U32(polyhedron.pointList.size()));
   for (const Point3F& p : polyhedron.pointList)
   {
      stream->write(p.x);
      stream->write(p.y);
      stream->write(p.z);
   }
   stream->write(U32(polyhedron.planeList.size()));
   for (const PlaneF& plane : polyhedron.planeList)
   {
      stream->write(plane.x);
      stream->write(plane.y);
      stream->write(plane.z);
      stream->write(plane.d);
   }
   stream->write(U32(polyhedron.edgeList.size()));
   for (const Polyhedron::Edge& edge : polyhedron.edgeList)
   {
      stream->write(edge.face[0]);
      stream->write(edge.face[1]);
      stream->write(edge.vertex[0]);
      stream->write(edge.vertex[1]);
   }
}

bool readTriggerPolyhedron(BitStream* stream, Polyhedron* out, U32 maxCount)
{
   // Zero stands for the default limit, so a caller cannot ask for a limit of zero.
   if (maxCount == 0)
      maxCount = Trigger::MaxPolyhedronCount;
   // Counts come first and are checked before anything is allocated.
   U32 count = 0;
   stream->read(&count);
   if (!stream->isValid() || count > maxCount)
      return false;
   out->pointList.setSize(count);
   // A stream that runs out in this loop is noticed at the next count check; until then the limit
   // bounds the work.
   for (Point3F& p : out->pointList)
   {
      stream->read(&p.x);
      stream->read(&p.y);
      stream->read(&p.z);
   }
   stream->read(&count);
   if (!stream->isValid() || count > maxCount)
      return false;
   out->planeList.setSize(count);
   for (PlaneF& plane : out->planeList)
   {
      stream->read(&plane.x);
      stream->read(&plane.y);
      stream->read(&plane.z);
      stream->read(&plane.d);
   }
   stream->read(&count);
   if (!stream->isValid() || count > maxCount)
      return false;
   out->edgeList.setSize(count);
   for (Polyhedron::Edge& edge : out->edgeList)
   {
      stream->read(&edge.face[0]);
      stream->read(&edge.face[1]);
      stream->read(&edge.vertex[0]);
      stream->read(&edge.vertex[1]);
      // Drawing and the text form index the lists by these.
      if (!stream->isValid() || edge.face[0] >= out->planeList.size() || edge.face[1] >= out->planeList.size() ||
          edge.vertex[0] >= out->pointList.size() || edge.vertex[1] >= out->pointList.size())
         return false;
   }
   return stream->isValid();
}

// --- the console type ---------------------------------------------------------------

ConsoleType(TypeTriggerPolyhedron, Polyhedron, "TriggerPolyhedron");

// The text holds point 0 and three edge vectors only, so a volume that is not a parallelepiped
// changes shape when its text is set again.
ConsoleGetType(TypeTriggerPolyhedron)
{
   const Polyhedron* polyhedron = static_cast<const Polyhedron*>(dptr);
   // What a volume lacks (no points, fewer than three edges at point 0)
   // prints as zeros.
   Point3F origin(0.0f, 0.0f, 0.0f);
   Point3F vectors[3] = {origin, origin, origin};
   const U32 points = polyhedron->pointList.size();
   if (points > 0)
   {
      origin = polyhedron->pointList[0];
      U32 found = 0;
      // For a built volume the matches are edges 0, 3 and 6, which yield a, c and b in that order.
      for (U32 i = 0; i < polyhedron->edgeList.size() && found < 3; ++i)
      {
         const Polyhedron::Edge& edge = polyhedron->edgeList[i];
         if (edge.vertex[0] == 0 && edge.vertex[1] < points)
            vectors[found++] = polyhedron->pointList[edge.vertex[1]] - origin;
         else if (edge.vertex[1] == 0 && edge.vertex[0] < points)
            vectors[found++] = polyhedron->pointList[edge.vertex[0]] - origin;
      }
   }
   // Printed as origin, then the first, third and second vector found: the
   // order the text was given in.
   const U32 size = 1024;
   // Twelve of the longest finite floats need 48 characters each, 587 with the spaces between
   // them, so the text fits.
   char* buffer = Con::getReturnBuffer(size);
   strFormat(buffer, size,
             "%7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f",
             origin.x, origin.y, origin.z, vectors[0].x, vectors[0].y, vectors[0].z,
             vectors[2].x, vectors[2].y, vectors[2].z, vectors[1].x, vectors[1].y,
             vectors[1].z);
   return buffer;
}

ConsoleSetType(TypeTriggerPolyhedron)
{
   if (argc != 1)
   {
      Con::printf("(TypeTriggerPolyhedron) multiple args not supported for polyhedra");
      return;
   }
   // The numbers are scanned into a local array first, so text with fewer than twelve leaves the
   // old volume untouched.
   F32 v[12];
   if (strScan(argv[0], "%g %g %g %g %g %g %g %g %g %g %g %g", &v[0], &v[1], &v[2], &v[3],
               &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]) != 12)
   {
      Con::printf("Bad polyhedron!");
      return;
   }
   // Only the polyhedron is written; the owner's object box has to be derived from it separately.
   buildTriggerPolyhedron(static_cast<Polyhedron*>(dptr), Point3F(v[0], v[1], v[2]),
                          Point3F(v[3], v[4], v[5]), Point3F(v[6], v[7], v[8]),
                          Point3F(v[9], v[10], v[11]));
}
