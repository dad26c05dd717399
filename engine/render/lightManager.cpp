// Light scores, the selection per object and per mesh, OpenGL's
// fixed-function lights, and the dump.
#include "render/lightManager.h"

#include "console/console.h"
#include "platformSDL/glCapabilities.h"
#include "platformSDL/platformVideo.h"
#include "render/glDispatch.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cfloat>

namespace Lighting {

namespace {

/// A colour channel's weight: within [0, 1], NaN counting 0.
F32 channelWeight(F32 value)
{
   // NaN fails the first comparison and gives 0; 1.7 gives 1 and -0.2 gives 0.
   return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

F32 clampUnit(F32 value) { return channelWeight(value); }

} // namespace

const char* getLightTypeName(U32 type)
{
   static const char* const names[] = {"Point", "Spot", "Vector", "Ambient"};
   // A type past the table gives an empty string instead of reading beyond the array.
   return type < 4 ? names[type] : "";
}

void Manager::addLight(Light* light)
{
   if (!light)
      return;
   // Lights are compared by pointer, so two separate lights with equal values are both kept.
   for (Light* known : mLights)
      if (known == light)
         return;
   mLights.push_back(light);
}

void Manager::removeLight(Light* light)
{
   for (U32 i = 0; i < mLights.size(); ++i)
      if (mLights[i] == light)
      {
         mLights.erase(i);
         return;
      }
}

F32 Manager::scoreLight(const Light& light, const Point3F& centre, F32 radius, U32 mask)
{
   if (!(light.mask & mask))
      return 0.0f;
   // The weights add up to 1.004, so white weighs slightly more than 1. Each kind still keeps its
   // own band: point and spot lights score above 100 and up to 200.4, vector lights 1000 to
   // 1100.4, ambient lights from 10000.
   const F32 weight = channelWeight(light.color.red) * 0.346f +
                      channelWeight(light.color.green) * 0.588f +
                      channelWeight(light.color.blue) * 0.07f;
   if (weight == 0.0f)
      return 0.0f;
   const Point3F offset = centre - light.position;
   const F32 distanceSquared = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
   // A negative or NaN light radius counts as 0. Vector and ambient lights go through the same
   // reach test, so they too need a radius that covers the object.
   const F32 reach = (light.radius > 0.0f ? light.radius : 0.0f) + radius;
   const F32 reachSquared = reach * reach;
   // Written so that a NaN anywhere leaves the light out.
   if (!(distanceSquared < reachSquared))
      return 0.0f;
   switch (light.type)
   {
   case Light::Vector: return weight * 100.0f + 1000.0f;
   case Light::Ambient: return weight * 100.0f + 10000.0f;
   case Light::Point:
   // With light radius 8, sphere radius 2 and distance 5, the reach is 10 and the depth 1 - 25/100
   // = 0.75; a white light then scores about 175.3.
   case Light::Spot: return (1.0f - distanceSquared / reachSquared) * weight * 100.0f + 100.0f;
   default: return 0.0f;
   }
}

// Fills mScored with the non-ambient lights, which selectLightsForBox reads later, so this must
// run for an object before its meshes are narrowed.
void Manager::selectLights(const Point3F& centre, F32 radius, U32 mask)
{
   mScored.clear();
   F32 red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
   for (Light* light : mLights)
   {
      const F32 score = scoreLight(*light, centre, radius, mask);
      if (!(score > 0.0f))
         continue;
      if (light->type == Light::Ambient)
      {
         red += light->color.red;
         green += light->color.green;
         blue += light->color.blue;
         alpha += light->color.alpha;
      }
      else
         mScored.push_back({light, score});
   }

   // The sums are clamped only here, after the last light. Alpha starts at 1, so only a negative
   // sum lowers it: -0.25 gives 0.75.
   const ColorF ambient(clampUnit(red), clampUnit(green), clampUnit(blue), clampUnit(1.0f + alpha));
   const U32 count = std::min(mScored.size(), MaxSelected);
   const U32 frame = Video::getFrameCount();
   // A new frame counts as a change even with the same lights, since the view matrix behind the
   // view-space values may have moved.
   bool changed = !(ambient == mAmbient) || count != mSelectedCount || frame != mFrameStamp;
   mAmbient = ambient;
   mSelectedCount = count;
   mFrameStamp = frame;

   if (!mScored.empty())
   {
      const auto better = [](const ScoredLight& a, const ScoredLight& b) {
         return a.score > b.score;
      };
      // A stable sort leaves equal scores in order of adding, so ties don't swap slots between
      // calls and raise the serial for nothing.
      std::stable_sort(mScored.begin(), mScored.end(), better);
      const MatrixF& view = *getMatrixPtr(MatrixView);
      for (U32 i = 0; i < count; ++i)
      {
         Light* light = mScored[i].light;
         // The view-space values are written into the light itself, so everyone holding that light
         // sees the latest ones.
         light->viewPosition = view.mulP(light->position);
         for (U32 axis = 0; axis < 3; ++axis)
            light->viewBasis[axis] = view.mulV(light->basis[axis]);
         // The comparison is slot by slot, so the same lights in another order also count as a
         // change.
         if (mSelected[i] != light)
            changed = true;
         mSelected[i] = light;
      }
   }
   if (changed)
      ++mSerial;
}

void Manager::selectLightsForBox(const MatrixF& worldToMesh, const Point3F& boxMin,
                                 const Point3F& boxMax, U32 maxCount)
{
   const U32 limit = std::min(maxCount, MaxSelected);
   U32 count = 0;
   bool changed = false;
   // Starts from the full scored list, not from mSelected, so one mesh's narrowing doesn't limit
   // the next mesh. The list is sorted best first, so the first lights that touch are the best
   // ones.
   for (const ScoredLight& scored : mScored)
   {
      if (count == limit)
         break;
      Light* light = scored.light;
      const Point3F p = worldToMesh.mulP(light->position);
      const F32 r = light->radius;
      // Tests the cube around the light's reach, not the sphere. With radius 2.5, a light at (3,
      // 3, 0) passes for a box ending at (1, 1, 1), though that corner edge is 2.83 away. Mere
      // contact counts as touching.
      const bool touches = p.x - r <= boxMax.x && p.x + r >= boxMin.x && p.y - r <= boxMax.y &&
                           p.y + r >= boxMin.y && p.z - r <= boxMax.z && p.z + r >= boxMin.z;
      if (!touches)
         continue;
      if (mSelected[count] != light)
         changed = true;
      mSelected[count++] = light;
   }
   // Catches a list that only got shorter: its remaining slots all match, so the loop saw no
   // change.
   if (count != mSelectedCount)
      changed = true;
   mSelectedCount = count;
   if (changed)
      ++mSerial;
}

void Manager::reset()
{
   const ColorF none(0.0f, 0.0f, 0.0f, 1.0f);
   // Resetting an already empty state leaves the serial alone, so it causes no new upload.
   const bool changed = !(mAmbient == none) || mSelectedCount != 0;
   mScored.clear();
   mAmbient = none;
   mSelectedCount = 0;
   if (changed)
      ++mSerial;
}

bool Manager::hasNoLighting() const
{
   return mAmbient.red == 0.0f && mAmbient.green == 0.0f && mAmbient.blue == 0.0f &&
          mSelectedCount == 0;
}

void Manager::setupGLLights()
{
   if (mGLSerial == mSerial)
      return;
   // Positions are given in world space: with the view matrix loaded,
   // OpenGL takes them into eye space.
   gGL.MatrixMode(GL_MODELVIEW);
   // The push and the pop at the end keep the caller's modelview matrix; the matrix mode stays
   // GL_MODELVIEW.
   gGL.PushMatrix();
   gGL.LoadTransposeMatrixf(getMatrixPtr(MatrixView)->m);

   const GLfloat ambient[4] = {mAmbient.red, mAmbient.green, mAmbient.blue, mAmbient.alpha};
   gGL.LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);

   const U32 available = gGLCaps.lightCount > 0 ? U32(gGLCaps.lightCount) : 0;
   // When OpenGL has fewer lights than were selected, the ones dropped are the last,
   // lowest-scored.
   const U32 count = std::min(mSelectedCount, available);
   static const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
   for (U32 i = 0; i < count; ++i)
   {
      const Light& light = *mSelected[i];
      const GLenum id = GL_LIGHT0 + i;
      const GLfloat diffuse[4] = {clampUnit(light.color.red), clampUnit(light.color.green),
                                  clampUnit(light.color.blue), 1.0f};
      gGL.Lightfv(id, GL_DIFFUSE, diffuse);
      gGL.Lightfv(id, GL_AMBIENT, black);
      gGL.Lightfv(id, GL_SPECULAR, black);
      // A light without a positive radius reaches nothing.
      const F32 r2 = light.radius * light.radius;
      // With the other two terms 0, brightness is radius² / (4 · distance²). Radius 10 gives 0.04:
      // full brightness at distance 5, a quarter at 10. FLT_MAX avoids dividing by a zero square.
      const GLfloat quadratic = light.radius > 0.0f && r2 > 0.0f ? 4.0f / r2 : FLT_MAX;
      if (light.type == Light::Vector)
      {
         const Point3F& y = light.basis[1];
         // A w of 0 makes the light directional. OpenGL expects the direction towards the light,
         // hence the negated y axis.
         const GLfloat position[4] = {-y.x, -y.y, -y.z, 0.0f};
         gGL.Lightfv(id, GL_POSITION, position);
         // Clears a cone that a spot light may have left in this slot.
         gGL.Lightf(id, GL_SPOT_CUTOFF, 180.0f);
      }
      else
      {
         const GLfloat position[4] = {light.position.x, light.position.y, light.position.z, 1.0f};
         gGL.Lightfv(id, GL_POSITION, position);
         if (light.type == Light::Spot)
         {
            const GLfloat direction[3] = {light.basis[1].x, light.basis[1].y, light.basis[1].z};
            gGL.Lightfv(id, GL_SPOT_DIRECTION, direction);
            // OpenGL takes cut-offs of 0 to 90 degrees (and 180).
            const F32 angle = light.spotAngle > 0.0f ? light.spotAngle : 0.0f;
            gGL.Lightf(id, GL_SPOT_CUTOFF, angle < 90.0f ? angle : 90.0f);
            gGL.Lightf(id, GL_SPOT_EXPONENT, 0.0f);
         }
         else
            gGL.Lightf(id, GL_SPOT_CUTOFF, 180.0f);
         gGL.Lightf(id, GL_CONSTANT_ATTENUATION, 0.0f);
         gGL.Lightf(id, GL_LINEAR_ATTENUATION, 0.0f);
         gGL.Lightf(id, GL_QUADRATIC_ATTENUATION, quadratic);
      }
      gGL.Enable(id);
   }
   // Switches off slots left on by the previous call: after 5 lights, a call with 3 disables slots
   // 3 and 4.
   for (U32 i = count; i < mGLLightCount; ++i)
      gGL.Disable(GL_LIGHT0 + i);
   mGLLightCount = count;
   mGLSerial = mSerial;
   gGL.PopMatrix();
}

U32 Manager::getShadowCasters(Light** out, U32 capacity) const
{
   U32 count = 0;
   // Walks all added lights, whatever the current selection; a capacity of 0 writes nothing.
   for (Light* light : mLights)
   {
      if (count == capacity)
         break;
      if (light->shadowCaster)
         out[count++] = light;
   }
   return count;
}

void Manager::dump() const
{
   Con::printf("- Light manager dump ---------------------------------------");
   for (U32 i = 0; i < mLights.size(); ++i)
   {
      const Light& light = *mLights[i];
      Con::printf("[%03i] type: %s", S32(i), getLightTypeName(light.type));
      Con::printf("      position: { %.3f, %.3f, %.3f }", light.position.x, light.position.y,
                  light.position.z);
      static const char* const axes[3] = {"x", "y", "z"};
      for (U32 axis = 0; axis < 3; ++axis)
         Con::printf("      basis[%s]: { %.3f, %.3f, %.3f }", axes[axis], light.basis[axis].x,
                     light.basis[axis].y, light.basis[axis].z);
      Con::printf("      color: { %.3f, %.3f, %.3f }", light.color.red, light.color.green,
                  light.color.blue);
      Con::printf("      radius: %.3f", light.radius);
      Con::printf("      spotAngle: %.3f", light.spotAngle);
      Con::printf("      spotTexture: %s",
                  light.spotTexture.getName() ? light.spotTexture.getName() : "nil");
      Con::printf("      shadowCaster: %s", light.shadowCaster ? "true" : "false");
   }
}

} // namespace Lighting
