#pragma once
// Lighting: the lights of a scene and, for each object drawn, the few that
// matter to it.
//
// Every light is scored against the object's bounding sphere (0 means it
// does not count): lights whose mask shares no bit with the object's, black
// lights and lights out of reach score 0; ambient lights rank above all and
// directional ("Vector") lights above point and spot lights, which score by
// how deep the sphere's centre lies inside their reach.  The ambient lights
// fold into one ambient colour; the others are sorted, best first, and up to
// 128 are published with their positions and axes in view space.  Each
// mesh then narrows the published lights to those whose reach overlaps its
// own box.
//
// A serial rises whenever the published lights or the ambient colour
// change, and at the first selection of every frame, so the shaders upload
// lights only when something changed.  Each scene graph holds one manager;
// the client scene graph's is the one rendering uses.  The manager holds
// pointers only: whoever adds a light owns it.  Main thread only.

#include "dgl/textureManager.h"
#include "math/mColor.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "platform/tVector.h"

namespace Lighting {

struct Light
{
   enum Type : U32
   {
      Point = 0,
      Spot = 1,
      Vector = 2,
      Ambient = 3,
   };

   U32 type = Point;
   /// The light counts for an object only when this shares a bit with the object's mask.
   U32 mask = 0xFFFFFFFF;
   Point3F position = Point3F(0.0f, 0.0f, 0.0f);
   Point3F viewPosition = Point3F(0.0f, 0.0f, 0.0f);
   /// The x, y and z axes in world space; y is the direction the light shines.
   Point3F basis[3] = {Point3F(1, 0, 0), Point3F(0, 1, 0), Point3F(0, 0, 1)};
   Point3F viewBasis[3] = {Point3F(1, 0, 0), Point3F(0, 1, 0), Point3F(0, 0, 1)};
   ColorF color = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   F32 radius = 0.0f;
   F32 spotAngle = 0.0f;  ///< the cone of a spot light, degrees
   TextureRef spotTexture;
   bool shadowCaster = false;
   /// The projection of a light that projects its texture; identity otherwise.
   MatrixF projection;
};

class Manager
{
public:
   static constexpr U32 MaxSelected = 128;

   struct ScoredLight
   {
      Light* light;
      F32 score;
   };

   Manager() = default;
   Manager(const Manager&) = delete;
   Manager& operator=(const Manager&) = delete;

   /// Appended unless present already.
   void addLight(Light* light);
   void removeLight(Light* light);

   /// The score of a light for a sphere and a light mask; 0 when it does not count.
   static F32 scoreLight(const Light& light, const Point3F& centre, F32 radius, U32 mask);

   /// Scores every light against the sphere and publishes the selection.
   void selectLights(const Point3F& centre, F32 radius, U32 mask);
   /// selectLights with any object that gives its world sphere and light
   /// mask (scene objects).
   template <class Object> void selectLightsForObject(const Object* object)
   {
      selectLights(object->getWorldSphereCenter(), object->getWorldSphereRadius(),
                   object->getLightMask());
   }
   /// Narrows the last selection to the lights whose reach overlaps a mesh's
   /// box: positions go through worldToMesh, radii are taken as they are.
   void selectLightsForBox(const MatrixF& worldToMesh, const Point3F& boxMin,
                           const Point3F& boxMax, U32 maxCount);
   /// No lights, ambient (0, 0, 0, 1).
   void reset();

   const ColorF& getAmbient() const { return mAmbient; }
   Light* const* getSelected() const { return mSelected; }
   U32 getSelectedCount() const { return mSelectedCount; }
   U32 getSerial() const { return mSerial; }
   /// Black ambient and no lights.
   bool hasNoLighting() const;

   /// Hands the selection to OpenGL's fixed-function lights (when it changed
   /// since the last time).
   void setupGLLights();

   /// Up to capacity shadow-casting lights, in order of adding; gives the count.
   U32 getShadowCasters(Light** out, U32 capacity) const;
   const Vector<Light*>& getLights() const { return mLights; }

   /// Prints every light.
   void dump() const;

private:
   Vector<Light*> mLights;
   Vector<ScoredLight> mScored;
   Light* mSelected[MaxSelected] = {};
   ColorF mAmbient = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
   U32 mSelectedCount = 0;
   U32 mSerial = 0;
   U32 mFrameStamp = 0;
   U32 mGLSerial = 0;
   U32 mGLLightCount = 0;
};

const char* getLightTypeName(U32 type);

} // namespace Lighting
