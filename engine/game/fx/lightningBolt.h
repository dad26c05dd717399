#pragma once
// The jagged, branching bolts of a ground lightning strike, made and drawn on
// clients only.
//
// A bolt is a random walk of major nodes from its start point to its end
// point; each major segment is refined into a finer walk of minor nodes, and
// the minor nodes are drawn as one camera-facing ribbon (a triangle strip
// whose texture repeats once per node).  While a bolt is bright its minor
// nodes are walked again at every draw, so it flickers; once it fades it
// keeps its last shape.  Side branches (splits) fork off the major segments
// of a main bolt and fork again, at most four levels deep; every split of
// every level hangs in the main bolt's own list, in creation order.
//
// A main bolt is hidden until its render delay has passed; elapsed time then
// restarts at 0, and it fades once elapsed passes its fade time.
//
// Random numbers come from the global generator (globalRandom), except the
// directions, which randomDirInCone draws from its own generator.

#include "math/mPoint.h"

#include <memory>
#include <vector>

struct BoltNode
{
   Point3F point;
   /// A unit vector from this node towards the set's end point.
   Point3F direction;
};

/// One random walk of 2 to 10 nodes from a start point to an end point.
struct BoltNodeSet
{
   static constexpr U32 MaxNodes = 10;
   /// The fewest nodes a walk can have: its two ends.
   static constexpr U32 MinNodes = 2;

   BoltNode nodes[MaxNodes];
   Point3F startPoint = Point3F(0.0f, 0.0f, 0.0f);
   Point3F endPoint = Point3F(0.0f, 0.0f, 0.0f);
   U32 numNodes = 0;
   /// Degrees each step may turn from the one before.
   F32 maxAngle = 0.0f;

   /// Fills the nodes from the ends, the count and the angle.  A count
   /// outside 2..10 leaves the set empty (numNodes 0): one node has no
   /// segment to divide by, and more than ten do not fit.
   void generateNodes();
};

class LightningBolt
{
public:
   LightningBolt() = default;
   LightningBolt(const LightningBolt&) = delete;
   LightningBolt& operator=(const LightningBolt&) = delete;

   /// Copies the ends, count and angle into the major set and walks the
   /// major, then the minor nodes.
   void generate();
   /// One minor walk per major segment (none for a single major node).
   void generateMinorNodes();
   /// A split chance on every major segment of a main bolt.
   void startSplits();
   /// Adds a split from start to end (and, recursively, its forks) to this
   /// bolt's split list, with probability 0.7 at each level.
   void createSplit(const Point3F& start, const Point3F& end, U32 depth, F32 width);
   /// Advances the timers by dt seconds.
   void update(F32 dt);
   /// Draws the bolt and its splits as ribbons facing the camera, each
   /// vertex with the colour (red, green, blue, alpha bytes).
   void render(const Point3F& camera, const U8 color[4]);

   BoltNodeSet majorNodes;
   std::vector<BoltNodeSet> minorNodes;
   std::vector<std::unique_ptr<LightningBolt>> splits;

   F32 lifeTime = 1.0f;
   F32 elapsedTime = 0.0f;
   F32 fadeTime = 0.0f;
   bool isFading = false;
   F32 percentFade = 0.0f;
   bool startRender = false;
   F32 renderTime = 0.0f;
   F32 width = 0.1f;
   Point3F startPoint = Point3F(0.0f, 0.0f, 0.0f);
   Point3F endPoint = Point3F(0.0f, 0.0f, 0.0f);
   U32 numMajorNodes = 0;
   F32 maxMajorAngle = 0.0f;
   U32 numMinorNodes = 0;
   F32 maxMinorAngle = 0.0f;

private:
   /// The strip vertices of one node set; the last node only when
   /// renderLast (consecutive sets share their end and start points).
   void renderSegment(const BoltNodeSet& set, const Point3F& camera, const U8 color[4],
                      bool renderLast) const;
   void renderStrip(const Point3F& camera, const U8 color[4]);
};
