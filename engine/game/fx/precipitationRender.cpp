// Precipitation drawing: each visible drop and each playing splash as its
// own textured quad, flushed one at a time.
#include "game/fx/precipitation.h"

#include "game/fx/particle.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneState.h"
#include "sim/gameConnection.h"

namespace {

/// Alpha blending, no depth writes, the texture replacing the colour.
void beginQuadState(const TextureRef& texture)
{
   // Pushes a state that the caller must pop once its quads are drawn.
   pushRenderState();
   setBlendMode(1);
   setDepthWrite(0);
   setTextureCombineMode(3);
   setTexture(texture.getHandle(), 0);
}

// a and b are half extents: with a length of 0.5 each, the quad is 1 unit wide and high. The
// corners go around the centre in the same order as the texture coordinates built in the
// constructor.
void drawQuad(const Point3F& centre, const Point3F& a, const Point3F& b, const Point2F coords[4])
{
   const Point3F corners[4] = {centre + a + b, centre - a + b, centre - a - b, centre + a - b};
   beginPrimitive(PrimTriangleFan, VertexPT, 4);
   for (U32 i = 0; i < 4; ++i)
   {
      vertex3f(corners[i].x, corners[i].y, corners[i].z);
      texCoord2f(coords[i].x, coords[i].y);
   }
   endPrimitive();
}

} // namespace

bool Precipitation::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   state->queueEndImage(this, stateKey);
   return false;
}

void Precipitation::renderObject(SceneState* state, SceneRenderImage*)
{
   if (!state)
      return;
   pushMatrix(MatrixWorld);
   // Without a camera object the drops are skipped, but splashes need only the view matrix and are
   // still drawn.
   if (SceneObject* camera = findCamera())
      renderDrops(state, camera);
   renderSplashes(state);
   popMatrix(MatrixWorld);
}

void Precipitation::renderDrops(SceneState* state, SceneObject* camera)
{
   const Point3F& cameraPos = state->getCameraPosition();
   const Point3F cameraVel = camera->getVelocity();
   const Point3F& wind = getWindVelocity();
   const bool billboards = !mPrecipData || mPrecipData->useTrueBillboards;
   const F32 size = mPrecipData ? mPrecipData->dropSize : 0.5f;
   // These rows are the view's right and up axes in world space, shared by all the billboards.
   Point3F right = state->getViewMatrix().getRow3(0);
   Point3F up = state->getViewMatrix().getRow3(2);
   right.normalize();
   up.normalize();

   beginQuadState(mDropHandle);
   for (const Raindrop* drop = mDropHead; drop; drop = drop->next)
   {
      if (!drop->toRender)
         continue;
      const Point3F& pos = drop->renderPosition;
      Point3F toCamera = cameraPos - pos;
      F32 distance = toCamera.len();
      toCamera.normalize();
      Point3F motion = wind / drop->mass;
      // Near drops slant more with camera movement: at distance 6 the factor is 0.3 / 6 = 0.05.
      // Below 2 it stays at 0.15, which also avoids dividing by zero.
      if (mRotateWithCamVel && !cameraVel.isZero())
         motion -= cameraVel * 0.3f / (distance > 2.0f ? distance : 2.0f);
      motion.z -= drop->velocity;
      motion.normalize();
      Point3F a;
      Point3F b;
      if (billboards)
      {
         a = right;
         b = up;
      }
      else
      {
         // a lies across both the line of sight and the motion, and b points back against the
         // motion, so the quad leans along its fall. Halving b has no effect once it is
         // normalized.
         a = mCross(toCamera, motion);
         a.normalize();
         b = (mCross(toCamera, a) - motion) * 0.5f;
         b.normalize();
      }
      drawQuad(pos, a * size, b * size, mTexCoords[drop->texCoordIndex]);
   }
   popRenderState();
}

void Precipitation::renderSplashes(SceneState* state)
{
   const F32 size = mPrecipData ? mPrecipData->splashSize : 0.5f;
   Point3F a = state->getViewMatrix().getRow3(0);
   Point3F b = state->getViewMatrix().getRow3(2);
   a.normalize();
   b.normalize();
   a *= size;
   b *= size;
   beginQuadState(mSplashHandle);
   // Drawn at hitPos because the drop itself moves on while its splash plays. The mask keeps the
   // index within the four cells.
   for (const Raindrop* drop = mSplashHead; drop; drop = drop->nextSplashDrop)
      drawQuad(drop->hitPos, a, b, mSplashCoords[drop->splashIndex & 3]);
   popRenderState();
}
