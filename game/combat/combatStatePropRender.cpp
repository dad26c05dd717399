// CombatStatePropInstance's drawing on the client copy: besides the state
// prop's own images, one translucent image per pass that draws the
// selection ring (a 2 x 2 quad just above the prop's foot, added to what
// lies below it) and keeps the outline in step with the server copy's
// selection flag.
#include "game/combat/combatStatePropInstance.h"

#include "render/renderDevice.h"
#include "sceneGraph/sceneRenderImage.h"
#include "sceneGraph/sceneState.h"

namespace {

/// Marks the ring's image among the prop's own (SceneRenderImage::passKind).
constexpr S32 RingPassKind = 0x52494e47;
constexpr F32 RingHalfSize = 1.0f;
/// Above the foot, so the ring does not fight with the ground.
constexpr F32 RingLift = 0.06f;
const ColorF SelectedOutlineColor(0.0f, 0.4f, 0.8f, 1.0f);
constexpr F32 SelectedOutlineWidth = 3.0f;

} // namespace

bool CombatStatePropInstance::prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                                              bool modifyBaseZoneState)
{
   // The state prop takes the pass once; the ring follows only then.
   const bool fresh = state != getLastRenderState() || stateKey != getLastRenderStateKey();
   Parent::prepRenderImage(state, stateKey, startZone, modifyBaseZoneState);
   if (!fresh || isHidden() || !state->isObjectRendered(this))
      return false;
   auto* image = new SceneRenderImage;
   image->obj = this;
   image->isTranslucent = true;
   image->sortType = SortTypePoint;
   image->passKind = RingPassKind;
   state->setImageRefPoint(this, image);
   state->insertRenderImage(image);
   return false;
}

void CombatStatePropInstance::renderObject(SceneState* state, SceneRenderImage* image)
{
   if (image->passKind != RingPassKind)
   {
      Parent::renderObject(state, image);
      return;
   }
   auto* server = dynamic_cast<CombatStatePropInstance*>(getServerCopy());
   if (!server)
      return;
   if (server->mSelected)
   {
      drawRing();
      if (!server->isOutlineHighlighted())
         server->setOutlineHighlight(SelectedOutlineColor, SelectedOutlineWidth);
   }
   else if (server->isOutlineHighlighted())
      server->clearOutlineHighlight();
}

void CombatStatePropInstance::drawRing()
{
   const Point3F at = getRenderPosition();
   const F32 z = at.z + RingLift;
   const F32 corners[4][2] = {{-RingHalfSize, RingHalfSize},
                              {RingHalfSize, RingHalfSize},
                              {RingHalfSize, -RingHalfSize},
                              {-RingHalfSize, -RingHalfSize}};
   const F32 texCoords[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
   pushRenderState();
   setDepthWrite(0);
   setDepthFunc(0);
   setBlendMode(2);
   setTextureCombineMode(3);
   setPolygonOffsetMode(2);
   setTexture(mRingTexture.getHandle(), 0);
   beginPrimitive(PrimTriangleFan, VertexPT, 4);
   for (U32 i = 0; i < 4; ++i)
   {
      vertex3f(at.x + corners[i][0], at.y + corners[i][1], z);
      texCoord2f(texCoords[i][0], texCoords[i][1]);
   }
   endPrimitive();
   popRenderState();
}
