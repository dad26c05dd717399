// Drawing shape instances: details and their mesh objects, motion trails,
// the skeleton, and snapshots into bitmaps with a true alpha channel.
#include "ts/tsShapeInstance.h"

#include "dgl/gBitmap.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"
#include "render/lightManager.h"
#include "render/renderDevice.h"
#include "render/shader.h"
#include "ts/tsMaterialList.h"
#include "ts/tsShape.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// Draws from the node transforms the instance already holds, so the nodes must be animated before
// a draw. A detail is drawn by filling the static context in TSMesh, letting its mesh objects draw
// in turn, and clearing the context again; the objects share the frustum and the currently pushed
// node matrix through it. Trails are recorded in world space by one call and drawn by another,
// while the skeleton is drawn straight from the node transforms. A snapshot poses the instance
// itself, then runs the ordinary detail drawing twice and works out alpha from the two results.
Lighting::Manager* TSShapeInstance::smLightManager = nullptr;

namespace {

/// An instance's environment map on its materials for the length of one
/// draw: each shader that has a map and a weight gets the instance's, and
/// its own back at the end.
class EnvironmentMapOverride
{
public:
   // Does nothing without a list or a cube map; mSaved then stays empty and the destructor has
   // nothing to restore.
   EnvironmentMapOverride(TSMaterialList* list, const TextureRef& map, F32 alpha)
   {
      const GBitmap* bitmap = map ? map.getObject()->bitmap : nullptr;
      if (!list || !bitmap || !bitmap->isCubeMap())
         return;
      ShaderParameter texture, weight;
      texture.type = ShaderParameter::TexturePath;
      weight.type = ShaderParameter::Float;
      for (Shader* shader : list->shaders)
      {
         // A shader must have both parameters, or it is left untouched. The lookups also fetch the
         // current values, which are saved below before the two variables are reused.
         if (!shader || !shader->getParameter(texture, textureHash()) ||
             !shader->getParameter(weight, weightHash()))
            continue;
         mSaved.push_back({shader, texture.text, weight.floatValue});
         texture.text = map.getName();
         weight.floatValue = alpha;
         shader->setParameter(textureHash(), texture);
         shader->setParameter(weightHash(), weight);
      }
      unbindChanged();
   }

   // Values go back first and the unbinding follows, so a shader still bound from this draw cannot
   // carry the instance's map into the next one.
   ~EnvironmentMapOverride()
   {
      ShaderParameter texture, weight;
      texture.type = ShaderParameter::TexturePath;
      weight.type = ShaderParameter::Float;
      for (const Saved& saved : mSaved)
      {
         texture.text = saved.texture;
         weight.floatValue = saved.weight;
         saved.shader->setParameter(textureHash(), texture);
         saved.shader->setParameter(weightHash(), weight);
      }
      unbindChanged();
   }

   // A copy would restore the saved values a second time, perhaps over a later change.
   EnvironmentMapOverride(const EnvironmentMapOverride&) = delete;
   EnvironmentMapOverride& operator=(const EnvironmentMapOverride&) = delete;

private:
   /// A shader uploads its material when it is bound anew: one that is still
   /// bound from the last draw is let go, so its next draw takes the change.
   void unbindChanged() const
   {
      for (const Saved& saved : mSaved)
         if (getBoundShader() == saved.shader)
            unbindShader();
   }

   static U32 textureHash()
   {
      static const U32 hash = hashNameNoCase("envTexture");
      return hash;
   }
   static U32 weightHash()
   {
      static const U32 hash = hashNameNoCase("envContribution");
      return hash;
   }

   struct Saved
   {
      // Not owned: the shader has to outlive the override, which writes to it in its destructor.
      Shader* shader;
      const char* texture;  ///< interned, or null for the shared default map
      F32 weight;
   };
   std::vector<Saved> mSaved;
};

} // namespace

// Only stores the setting; the shaders are touched during render. An alpha of 1.5 is kept as 1.
void TSShapeInstance::setEnvironmentMapOn(bool on, F32 alpha)
{
   mEnvironmentMapOn = on;
   mEnvironmentMapAlpha = std::clamp(alpha, 0.0f, 1.0f);
}

// --- details and objects -------------------------------------------------------------

void TSShapeInstance::render(const Point3F* scale)
{
   // A negative current detail draws nothing. The intra-detail passed on is 0, not
   // mCurrentIntraDetail.
   if (mCurrentDetail >= 0)
      render(mCurrentDetail, 0.0f, scale);
}

void TSShapeInstance::render(S32 detail, F32 intraDetail, const Point3F* scale)
{
   S32 first, count, translucent;
   // Must come before details is indexed; on failure nothing has been set up yet, so there is
   // nothing to undo.
   if (!subtreeRange(detail, first, count, translucent))
      return;
   const S32 objectDetail = mShape->details[detail].objectDetailNum;
   // Optional so that it can be made conditionally and still live until the function returns,
   // after the last mesh is drawn.
   std::optional<EnvironmentMapOverride> environment;
   if (mEnvironmentMapOn)
      environment.emplace(mMaterialList, mEnvironmentMap, mEnvironmentMapAlpha);
   setRenderContext(detail, intraDetail, scale);
   TSMesh::beginMeshRender();

   // Translucent objects follow the opaque ones within a subtree.
   const S32 begin = smRenderTranslucentOnly ? translucent : first;
   // translucent is an index, not a count. With first 4, count 6 and translucent 8, opaque-only
   // draws 4 to 7, translucent-only draws 8 and 9, and neither flag draws 4 to 9. With both flags
   // set the range is empty.
   const S32 end = std::min(smRenderOpaqueOnly ? translucent : first + count,
                            S32(meshObjects.size()));
   for (S32 i = std::max(begin, 0); i < end; ++i)
      meshObjects[size_t(i)].render(objectDetail, mMaterialList);

   // The last object leaves its node matrix pushed; it has to come off before the context that
   // records it is cleared, or the world stack stays one level too deep.
   if (TSMesh::smRenderContext.pushedNode)
      popMatrix(MatrixWorld);
   TSMesh::endMeshRender();
   clearRenderContext();
}

// Runs only between setRenderContext and clearRenderContext, since node matrices and frustum come
// from the shared context.
void TSShapeInstance::MeshObjectInstance::render(S32 objectDetail, TSMaterialList* materials)
{
   // Written as a negated comparison so that a NaN visibility is skipped too.
   if (!(visibility > 0.01f) || !enabled)
      return;
   TSMesh* mesh = getMesh(objectDetail);
   if (!mesh)
      return;
   TSRenderContext& context = TSMesh::smRenderContext;
   const bool skinned = (mesh->meshType & TSMesh::TypeMask) == TSMesh::SkinMeshType;

   // Consecutive objects on one node share one push of its matrix.
   const MatrixF* nodeMatrix = nodeIndex >= 0 && nodeIndex < context.nodeCount
                                  ? &context.nodeTransforms[nodeIndex]
                                  : nullptr;
   // Compared by address. For objects on nodes 3, 3 and 5 the first pushes, the second reuses and
   // the third pops and pushes. An object without a valid node gets null and draws under the
   // shape's own matrix.
   if (nodeMatrix != context.pushedNode)
   {
      // The old node comes off first, so the new matrix multiplies the shape's world matrix and
      // not another node's.
      if (context.pushedNode)
         popMatrix(MatrixWorld);
      if (nodeMatrix)
      {
         pushMatrix(MatrixWorld);
         multMatrix(MatrixWorld, nodeMatrix);
      }
      context.pushedNode = nodeMatrix;
   }
   // Taken after the node push, so it matches the space of the mesh bounds handed to the light
   // selection.
   MatrixF worldToMesh;
   getMatrix(MatrixWorld, &worldToMesh);
   worldToMesh.affineInverse();

   // Skinned vertices move with the bones, so their stored bounds prove nothing.
   if (skinned)
      context.frustumClass = BoxInside;
   else
   {
      // The bounds are in mesh space, so the frustum is brought up to date once the node matrix is
      // in place.
      context.frustum.update();
      context.frustumClass = classifyBoxFrustum(context.frustum.getPlanes(), mesh->bounds.min,
                                                mesh->bounds.max);
   }
   // Returning with the matrix still pushed is fine: pushedNode records it, and the next object or
   // the end of the detail pops it.
   if (context.frustumClass == BoxOutside)
      return;
   if (smLightManager)
      smLightManager->selectLightsForBox(worldToMesh, mesh->bounds.min, mesh->bounds.max,
                                         MaxMeshLights);

   // The buffer is fetched once per frame number; further draws of this object in the same frame
   // reuse it.
   const U32 frameNumber = getFrameCounter();
   if (frameNumber != lastRenderFrame)
   {
      vertexBuffer = mesh->getVertexBuffer();
      lastRenderFrame = frameNumber;
   }
   mesh->renderBuffer(frame, matFrame, materials, vertexBuffer);
}

// --- motion trails ---------------------------------------------------------------------

S32 TSShapeInstance::addMotionTrail(S32 nodeA, S32 nodeB, const ColorF& color,
                                    const char* textureName, F32 lifetime)
{
   // A null or empty name leaves the reference unset, which gives an untextured trail.
   TextureRef texture;
   if (textureName && textureName[0])
      texture.load(textureName, MeshTexture, 1);
   return addMotionTrail(nodeA, nodeB, color, texture, lifetime);
}

// Returns the trail's slot, or -1 when an argument is refused or all slots are taken.
S32 TSShapeInstance::addMotionTrail(S32 nodeA, S32 nodeB, const ColorF& color,
                                    const TextureRef& texture, F32 lifetime)
{
   const S32 nodes = S32(nodeTransforms.size());
   // The nodes are checked here because updateMotionTrails indexes nodeTransforms without a check.
   // The negated test refuses zero, which would divide by zero below, and NaN.
   if (nodeA < 0 || nodeA >= nodes || nodeB < 0 || nodeB >= nodes || !(lifetime > 0.0f))
      return -1;
   // Takes the lowest free slot. Removing a trail does not move the others, so their numbers stay
   // valid, but a freed number is given out again.
   for (S32 slot = 0; slot < MaxMotionTrails; ++slot)
   {
      if (mMotionTrails[slot])
         continue;
      auto trail = std::make_unique<MotionTrail>();
      trail->nodeA = nodeA;
      trail->nodeB = nodeB;
      trail->color = color;
      trail->texture = texture;
      // Life lost per unit of time: a lifetime of 0.5 gives a rate of 2.
      trail->fadeRate = 1.0f / lifetime;
      mMotionTrails[slot] = std::move(trail);
      return slot;
   }
   return -1;
}

// Accepts any number, so a -1 from a failed add does no harm.
void TSShapeInstance::removeMotionTrail(S32 slot)
{
   if (slot >= 0 && slot < MaxMotionTrails)
      mMotionTrails[slot].reset();
}

// The instance keeps ownership; the pointer dies with the trail when its slot is removed.
const TSShapeInstance::MotionTrail* TSShapeInstance::getMotionTrail(S32 slot) const
{
   return slot >= 0 && slot < MaxMotionTrails ? mMotionTrails[slot].get() : nullptr;
}

// Call once per time step after animating the nodes, as each call adds one point to every trail.
// With lifetime 0.5 and dt 0.125 a point loses 0.25 per call and is dropped on the fourth call
// after the one that added it.
void TSShapeInstance::updateMotionTrails(F32 dt, const MatrixF& objectTransform,
                                         const Point3F& scale)
{
   // Scale applies to the node's position before the object transform. The result is in world
   // space, so recorded points stay behind when the object moves on.
   auto worldPosition = [&](S32 node) {
      Point3F p = nodeTransforms[size_t(node)].getPosition();
      p.set(p.x * scale.x, p.y * scale.y, p.z * scale.z);
      return objectTransform.mulP(p);
   };
   for (auto& slot : mMotionTrails)
   {
      if (!slot)
         continue;
      MotionTrail& trail = *slot;
      // A count is enough: points are appended with life 1 and all lose the same amount, so as
      // long as dt is not negative the faded ones sit together at the front.
      size_t faded = 0;
      for (MotionTrailPoint& point : trail.points)
      {
         point.life -= dt * trail.fadeRate;
         if (point.life <= 0.0f)
            ++faded;
      }
      // The oldest points fade first.
      trail.points.erase(trail.points.begin(), trail.points.begin() + faded);
      // Added after the fading, so the newest point starts with its full life.
      trail.points.push_back({worldPosition(trail.nodeA), worldPosition(trail.nodeB), 1.0f});
   }
}

// Puts back the world matrix, but leaves blend mode, combine mode and texture as last set here.
void TSShapeInstance::renderMotionTrails()
{
   // Trail points are in world space.
   pushMatrix(MatrixWorld);
   loadIdentityMatrix(MatrixWorld);
   setBlendMode(2);
   for (auto& slot : mMotionTrails)
   {
      // One point makes no triangle, and the texture coordinate below would divide by n - 1 = 0.
      if (!slot || slot->points.size() < 2)
         continue;
      const MotionTrail& trail = *slot;
      if (trail.texture)
      {
         setTextureCombineMode(4);
         setTexture(trail.texture.getHandle(), 0);
      }
      else
         setTextureCombineMode(2);
      const U32 n = U32(trail.points.size());
      // Clamped before the conversion because a float outside the range of U8 has no defined
      // result; 0.5 becomes 127.
      const U8 red = U8(std::clamp(trail.color.red, 0.0f, 1.0f) * 255.0f);
      const U8 green = U8(std::clamp(trail.color.green, 0.0f, 1.0f) * 255.0f);
      const U8 blue = U8(std::clamp(trail.color.blue, 0.0f, 1.0f) * 255.0f);
      // Two vertices per point, matching the loop: 3 points make 6 vertices and 4 triangles.
      beginPrimitive(PrimTriangleStrip, VertexPCT, 2 * n);
      for (U32 i = 0; i < n; ++i)
      {
         const MotionTrailPoint& point = trail.points[i];
         // Life scales the trail's own alpha: 0.5 at half life gives 0.25, stored as 63.
         const U8 alpha = U8(std::clamp(trail.color.alpha * point.life, 0.0f, 1.0f) * 255.0f);
         // Runs from 0 at the oldest point to 1 at the newest, so the texture stretches over
         // whatever length the trail has.
         const F32 s = F32(i) / F32(n - 1);
         vertex3f(point.pointA.x, point.pointA.y, point.pointA.z);
         color4ub(red, green, blue, alpha);
         texCoord2f(s, 0.0f);
         vertex3f(point.pointB.x, point.pointB.y, point.pointB.z);
         color4ub(red, green, blue, alpha);
         texCoord2f(s, 1.0f);
      }
      endPrimitive();
   }
   popMatrix(MatrixWorld);
}

// --- the skeleton ------------------------------------------------------------------------

void TSShapeInstance::renderSkeleton(const MatrixF& objectTransform, const Point3F& scale)
{
   // Parent links come from the shape, so without one there is no skeleton to draw.
   if (!mShape)
      return;
   pushRenderState();
   setBlendMode(0);
   setTextureCombineMode(2);
   setLineWidth(2.0f);
   setDepthFunc(4);
   const S32 nodes = S32(nodeTransforms.size());
   // Only the node's position is scaled, not its axes, so scale does not change the length of the
   // axis lines.
   auto worldOf = [&](S32 node) {
      MatrixF local = nodeTransforms[size_t(node)];
      const Point3F p = local.getPosition();
      local.setPosition(Point3F(p.x * scale.x, p.y * scale.y, p.z * scale.z));
      MatrixF world;
      world.mul(objectTransform, local);
      return world;
   };
   constexpr F32 AxisLength = 0.025f;
   // Room for three axis lines and one parent line per node, two vertices each. A node without a
   // parent uses 6 of its 8.
   beginPrimitive(PrimLines, VertexPC, U32(nodes) * 8);
   auto line = [](const Point3F& a, const Point3F& b, U8 ar, U8 ag, U8 ab, U8 br, U8 bg, U8 bb) {
      vertex3f(a.x, a.y, a.z);
      color4ub(ar, ag, ab, 255);
      vertex3f(b.x, b.y, b.z);
      color4ub(br, bg, bb, 255);
   };
   for (S32 i = 0; i < nodes; ++i)
   {
      const MatrixF world = worldOf(i);
      const Point3F p = world.getPosition();
      const U8 axisColors[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
      for (S32 axis = 0; axis < 3; ++axis)
      {
         const Point3F tip = p + world.getColumn3(axis) * AxisLength;
         const U8* c = axisColors[axis];
         line(p, tip, c[0], c[1], c[2], c[0], c[1], c[2]);
      }
      // The link fades from blue at the parent to magenta at the child, which shows its direction.
      const S32 parent = mShape->nodes[i].parentIndex;
      if (parent >= 0 && parent < nodes)
         line(worldOf(parent).getPosition(), p, 0, 0, 255, 255, 0, 255);
   }
   endPrimitive();
   popRenderState();
}

// --- snapshots ---------------------------------------------------------------------------

namespace {

/// The viewport read back as RGB bytes (the device's fourth byte dropped).
std::vector<U8> readRGB(S32 x, S32 y, S32 w, S32 h)
{
   std::vector<U8> rgba(size_t(w) * size_t(h) * 4);
   std::vector<U8> rgb(size_t(w) * size_t(h) * 3);
   // On failure the zero-filled buffer is returned at full size, so indexing it stays within
   // bounds.
   if (!readFrameBuffer(x, y, w, h, rgba.data()))
      return rgb;
   for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i)
      std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
   return rgb;
}

/// 765 x the alpha of a pixel drawn over black (b) and over white (w).
inline S32 coverage(const U8* b, const U8* w)
{
   // Over black a channel reads c * a, over white c * a + 255 * (1 - a), so the three differences
   // add up to 765 * (1 - a). With 60 and 187 in each channel the result is 765 - 381 = 384, about
   // half. The clamp absorbs rounding.
   return std::clamp(765 - (w[0] - b[0]) - (w[1] - b[1]) - (w[2] - b[2]), 0, 765);
}

} // namespace

// The caller owns the returned bitmap; null means no shape or a size that does not fit. Of
// cameraTransform only the orientation is used: its position is replaced and it comes back
// inverted. The instance's current detail and pose are changed even when null is returned.
GBitmap* TSShapeInstance::renderSnapshot(U32 width, U32 height, bool mips,
                                         MatrixF& cameraTransform, S32 detail, F32 intraDetail,
                                         bool highQuality)
{
   setCurrentDetail(detail, intraDetail);
   animateAllSubtrees(true);
   if (!mShape)
      return nullptr;

   // A snapshot is drawn in the window: it must fit there.
   const Point2I window = Video::getWindowSize();
   // The window is checked for positive size first, so the casts to unsigned cannot wrap.
   if (window.x <= 0 || window.y <= 0 || width == 0 || height == 0 || width > U32(window.x) ||
       height > U32(window.y))
      return nullptr;
   // Supersampling factor, a power of two. For 100 x 100 in an 800 x 600 window it goes 1, 2, 4
   // and stops there, since 800 rows would not fit; SnapshotSupersampleLimit may stop it sooner.
   U32 f = 1;
   if (highQuality)
      while (width * 2 * f <= U32(window.x) && height * 2 * f <= U32(window.y) &&
             f < U32(SnapshotSupersampleLimit))
         f *= 2;
   const S32 w = S32(width * f), h = S32(height * f);
   const S32 left = (window.x - w) / 2, top = (window.y - h) / 2;

   const F32 r = mShape->radius;
   pushRenderState();
   pushMatrix(MatrixProjection);
   // The far plane at 20 radii leaves room behind the shape, whose bounding sphere lies 9 to 11
   // radii from the camera.
   setFrustum(-r, r, -r, r, 1.0f, 20.0f * r, true);
   setViewportRect(RectF(F32(left), F32(top), F32(w), F32(h)));

   // The camera looks along its y axis at the shape's centre from 10 radii away.
   cameraTransform.setPosition(mShape->center + cameraTransform.getColumn3(1) * (-10.0f * r));
   // Turned from camera-to-world into world-to-camera, the form loaded as the world matrix below.
   cameraTransform.affineInverse();
   pushMatrix(MatrixWorld);
   setMatrix(MatrixWorld, &cameraTransform);
   setCullMode(0);
   setDepthFunc(4);

   // Drawn once over black and once over white: the difference is the coverage.
   const S32 readY = window.y - top - h;
   clearBuffers(ClearColorBuffer | ClearDepthBuffer, 0.0f, 0.0f, 0.0f, 0.0f);
   render(mCurrentDetail, mCurrentIntraDetail);
   const std::vector<U8> black = readRGB(left, readY, w, h);
   // Depth is cleared again as well, or the first pass's depth values would affect the second.
   clearBuffers(ClearColorBuffer | ClearDepthBuffer, 1.0f, 1.0f, 1.0f, 1.0f);
   render(mCurrentDetail, mCurrentIntraDetail);
   const std::vector<U8> white = readRGB(left, readY, w, h);

   popMatrix(MatrixWorld);
   popMatrix(MatrixProjection);
   popRenderState();

   GBitmap* bitmap = new GBitmap(width, height, mips, GBitmap::RGBA);
   U8* out = bitmap->getWritableBits();
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         S32 sumE = 0, nonZero = 0;
         S32 sum[3] = {0, 0, 0};
         for (U32 by = 0; by < f; ++by)
            for (U32 bx = 0; bx < f; ++bx)
            {
               // Start of one sample in the f x f block. With f 2, w 8, x 2, y 1, by 1 and bx 0 it
               // is row 3, column 4: (3 * 8 + 4) * 3 = 84.
               const size_t at = (size_t(y * f + by) * size_t(w) + (x * f + bx)) * 3;
               const S32 e = coverage(&black[at], &white[at]);
               sumE += e;
               nonZero += e != 0;
               for (S32 c = 0; c < 3; ++c)
                  sum[c] += black[at + c];
            }
         U8* pixel = out + (size_t(y) * width + x) * 4;
         // Colours are un-premultiplied: divided by the coverage.
         const F32 weight = F32(sumE) / 765.0f;
         // Guards the division below against a weight of 0. High quality also drops the colour of
         // pixels whose summed coverage is 0.01 or less.
         const bool covered = highQuality ? weight > 0.01f : sumE != 0;
         for (S32 c = 0; c < 3; ++c)
            pixel[c] = covered ? U8(std::min(F32(sum[c]) / weight, 255.0f)) : 0;
         // Averaged over the samples that were hit, not the whole block. With f 2, two full
         // samples and two empty ones, sumE is 1530 and alpha 1530 / 6 = 255; if the full ones
         // hold 200 in a channel, its colour is 400 / 2 = 200.
         pixel[3] = nonZero ? U8(std::min(sumE / (3 * nonZero), 255)) : 0;
      }
   // Comes last because the smaller levels are built from the finished pixels.
   if (mips)
      bitmap->buildMipChain();
   return bitmap;
}

GBitmap* TSShapeInstance::renderSnapshot(TSShape* shape, U32 width, U32 height, bool mips,
                                         MatrixF& cameraTransform, S32 detail, F32 intraDetail,
                                         bool highQuality)
{
   // Lives only for this call; the bitmap is a separate allocation and outlasts it.
   TSShapeInstance instance(shape, true);
   return instance.renderSnapshot(width, height, mips, cameraTransform, detail, intraDetail,
                                  highQuality);
}
