// Lightning bolts: the node walks, the splits, the timers and the ribbons.
#include "game/fx/lightningBolt.h"

#include "math/mOrientation.h"
#include "math/mRandom.h"
#include "render/renderDevice.h"

#include <cmath>

namespace {

// Builds a jagged bolt in two levels and draws it as ribbons. generate walks the major nodes from
// start to end and joins each pair with a finer walk; startSplits then hangs random branches on
// the major nodes, so it must come after generate. update runs the wait and fade timers, whose
// flags tell render whether the bolt shows and whether its fine walk still changes.
constexpr F32 SmallComponent = 0.0001f;
constexpr F64 DegreesToRadians = 0.0174532925199433;

/// A vector's length, 0 when every component is tiny.
F32 boltLength(const Point3F& v)
{
   if (v.x * v.x <= SmallComponent && v.y * v.y <= SmallComponent && v.z * v.z <= SmallComponent)
      return 0.0f;
   return v.len();
}

/// The vector made unit length, or unchanged when it is (nearly) zero.
Point3F boltNormalize(const Point3F& v)
{
   F32 length = boltLength(v);
   if (length <= SmallComponent)
      return v;
   return v / length;
}

constexpr U32 SplitDepth = 4;
constexpr F32 SplitChance = 0.3f;
constexpr F32 ForkChance = 0.7f;
constexpr F32 SplitWidthScale = 0.3f;
constexpr F32 MinSplitWidth = 0.75f;

} // namespace

void BoltNodeSet::generateNodes()
{
   // A count of 0 marks the set unusable, and generateMinorNodes and startSplits return on it. The
   // upper limit keeps the writes inside nodes.
   if (numNodes < MinNodes || numNodes > MaxNodes)
   {
      numNodes = 0;
      return;
   }
   Point3F span = endPoint - startPoint;
   F64 segment = F64(boltLength(span)) / F64(numNodes - 1);
   // The length at which a step tilted by maxAngle still advances one even segment. A span of 300
   // with 10 nodes gives 300 / 9 = 33.3, and at 30 degrees a longest step of 33.3 / 0.866 = 38.5.
   F64 longest = segment / std::cos(F64(maxAngle) * DegreesToRadians);
   nodes[0].point = startPoint;
   nodes[0].direction = boltNormalize(span);
   for (U32 i = 1; i + 1 < numNodes; ++i)
   {
      F32 step = F32(segment + (longest - segment) * globalRandom.randF());
      Point3F dir = randomDirInCone(nodes[i - 1].direction, 0.0f, maxAngle, 0.0f, 360.0f);
      nodes[i].point = nodes[i - 1].point + dir * step;
      // Aimed at the end again after each step, so the random tilts do not build up.
      nodes[i].direction = boltNormalize(endPoint - nodes[i].point);
   }
   // Set exactly, wherever the walk got to, so neighbouring minor sets meet without a gap.
   nodes[numNodes - 1].point = endPoint;
   nodes[numNodes - 1].direction = nodes[numNodes - 2].direction;
}

void LightningBolt::generate()
{
   majorNodes.startPoint = startPoint;
   majorNodes.endPoint = endPoint;
   majorNodes.numNodes = numMajorNodes;
   majorNodes.maxAngle = maxMajorAngle;
   majorNodes.generateNodes();
   generateMinorNodes();
}

void LightningBolt::generateMinorNodes()
{
   minorNodes.clear();
   if (majorNodes.numNodes < BoltNodeSet::MinNodes)
      return;
   minorNodes.reserve(majorNodes.numNodes - 1);
   for (U32 i = 0; i + 1 < majorNodes.numNodes; ++i)
   {
      BoltNodeSet& set = minorNodes.emplace_back();
      set.startPoint = majorNodes.nodes[i].point;
      set.endPoint = majorNodes.nodes[i + 1].point;
      set.numNodes = numMinorNodes;
      set.maxAngle = maxMinorAngle;
      set.generateNodes();
   }
}

void LightningBolt::startSplits()
{
   if (majorNodes.numNodes < BoltNodeSet::MinNodes)
      return;
   for (U32 i = 0; i + 1 < majorNodes.numNodes; ++i)
   {
      // Of nine stretches about 9 * 0.3 = 2.7 try a branch, and createSplit then drops some of
      // those.
      if (globalRandom.randF() > SplitChance)
         continue;
      Point3F start = majorNodes.nodes[i].point;
      Point3F span = majorNodes.nodes[i + 1].point - start;
      F32 length = boltLength(span);
      Point3F dir = boltNormalize(span);
      Point3F splitDir = randomDirInCone(dir, 20.0f, 40.0f, 0.0f, 360.0f);
      F32 scale = globalRandom.randF() + 0.5f;
      createSplit(start, start + splitDir * scale * length, SplitDepth, width * SplitWidthScale);
   }
}

// Adds one branch and forks two more from its end until depth runs out: from 4, at most 1 + 2 + 4
// + 8 = 15. The recursion stays on this bolt, so all branches land in its own splits and render
// needs to go only one level down.
void LightningBolt::createSplit(const Point3F& start, const Point3F& end, U32 depth, F32 splitWidth)
{
   if (depth == 0)
      return;
   if (globalRandom.randF() > ForkChance)
      return;
   splitWidth = splitWidth > MinSplitWidth ? splitWidth : MinSplitWidth;
   F32 length = boltLength(end - start);
   Point3F dir = boltNormalize(end - start);

   auto split = std::make_unique<LightningBolt>();
   split->startPoint = start;
   split->endPoint = end;
   split->width = splitWidth;
   split->numMajorNodes = 3;
   split->maxMajorAngle = 30.0f;
   split->numMinorNodes = 3;
   split->maxMinorAngle = 10.0f;
   // update does not reach the splits, so they must count as started from the beginning.
   split->startRender = true;
   split->generate();
   splits.push_back(std::move(split));

   Point3F forkDir1 = randomDirInCone(dir, 10.0f, 45.0f, 0.0f, 360.0f);
   F32 scale1 = globalRandom.randF() + 0.5f;
   Point3F end1 = end + forkDir1 * scale1 * length;
   Point3F forkDir2 = randomDirInCone(dir, 10.0f, 45.0f, 0.0f, 360.0f);
   F32 scale2 = globalRandom.randF() + 0.5f;
   Point3F end2 = end + forkDir2 * scale2 * length;
   createSplit(end, end1, depth - 1, splitWidth * SplitWidthScale);
   createSplit(end, end2, depth - 1, splitWidth * SplitWidthScale);
}

void LightningBolt::update(F32 dt)
{
   elapsedTime += dt;
   if (elapsedTime > fadeTime)
   {
      isFading = true;
      // With a lifeTime of 1 and a fadeTime of 0.2 this is 0.41 at 0.21 s and 1 at 0.8 s.
      percentFade = elapsedTime / lifeTime + fadeTime / lifeTime;
   }
   // The clock restarts when the wait ends, so the fade is timed from the bolt's first showing.
   if (elapsedTime > renderTime && !startRender)
   {
      startRender = true;
      isFading = false;
      elapsedTime = 0.0f;
   }
}

void LightningBolt::render(const Point3F& camera, const U8 color[4])
{
   if (!startRender)
      return;
   renderStrip(camera, color);
   for (const std::unique_ptr<LightningBolt>& split : splits)
   {
      if (isFading)
         split->isFading = true;
      if (split->startRender)
         split->renderStrip(camera, color);
   }
}

void LightningBolt::renderStrip(const Point3F& camera, const U8 color[4])
{
   // New minor nodes at each draw make the bolt flicker about its fixed major nodes; once it
   // fades, the last shape stays.
   if (!isFading)
      generateMinorNodes();
   U32 vertexCount = 0;
   for (const BoltNodeSet& set : minorNodes)
      vertexCount += 2 * set.numNodes;
   beginPrimitive(PrimTriangleStrip, VertexPCT, vertexCount);
   for (size_t i = 0; i < minorNodes.size(); ++i)
      renderSegment(minorNodes[i], camera, color, i + 1 == minorNodes.size());
   endPrimitive();
}

void LightningBolt::renderSegment(const BoltNodeSet& set, const Point3F& camera, const U8 color[4],
                                  bool renderLast) const
{
   for (U32 i = 0; i < set.numNodes; ++i)
   {
      const Point3F& point = set.nodes[i].point;
      Point3F dir;
      // A set's last node is also the next set's first, so only the final set draws it, using the
      // direction it was reached by.
      if (i + 1 < set.numNodes)
         dir = set.nodes[i + 1].point - point;
      else if (renderLast && i > 0)
         dir = point - set.nodes[i - 1].point;
      else
         break;
      dir = boltNormalize(dir);
      // At right angles to both the view line and the bolt, which turns the ribbon's flat side to
      // the camera.
      Point3F side = mCross(point - camera, dir);
      side.normalize();
      side *= 0.5f * width;
      Point3F low = point - side;
      Point3F high = point + side;
      vertex3f(low.x, low.y, low.z);
      color4ub(color[0], color[1], color[2], color[3]);
      texCoord2f(F32(i), 1.0f);
      vertex3f(high.x, high.y, high.z);
      color4ub(color[0], color[1], color[2], color[3]);
      texCoord2f(F32(i), 0.0f);
   }
}
