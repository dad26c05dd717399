// Player's drawing on the client copy: besides the shape that ShapeBase
// draws, the translucent pass lays the selection rings on the ground under
// the character, draws the datablock's billboards and, while their switches
// are on, the debug lines; the solid pass of the controlled character tells
// the server copy where the play screen shows it (the stick control keeps it
// on screen with that).
//
// The switches arrive with the combat group of the update (ring mode,
// selection); the outline highlight and mShowSelectableHighlight live on the
// server copy, which the drawing reads and writes directly (both copies are
// in one process).  The outline is a property of the shape instance's toon
// shaders: the client copy keeps each shader with its material's own
// outline (ToonLine) so that the server copy can force a colour onto it and
// take it away again.
#include "game/player.h"

#include "console/console.h"
#include "console/sim.h"
#include "game/gameTSCtrl.h"
#include "math/mMathFn.h"
#include "math/mOrientation.h"
#include "physics/vode.h"
#include "platform/platformTime.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneRenderImage.h"
#include "sceneGraph/sceneState.h"

#include <cmath>

namespace {

constexpr U32 MaxToonLines = 256;
const ColorF SelectableColor(0.45f, 0.82f, 0.39f, 1.0f);
const ColorF UnselectableColor(0.75f, 0.25f, 0.25f, 1.0f);
const ColorF SelectableHighlightColor(0.0f, 0.5f, 0.0f, 1.0f);
constexpr F32 SelectionLineWidth = 3.0f;
/// The ground probe under the ring: from 1 above the foot to 5 below,
/// against the static world.
constexpr F32 GroundProbeUp = 1.0f;
constexpr F32 GroundProbeDown = 5.0f;
constexpr U32 GroundProbeMask = 255;
/// The combat radii: 33 segments of pi/16 each, the angle running on from
/// the first circle into the second.
constexpr U32 ProximitySegments = 33;
constexpr F32 ProximityStep = F32(M_PI_D / 16.0);
constexpr F32 ProximityLift = 0.1f;

const char* const RingTextureNames[Player::NumRingTextures] = {
   "dovik/data/ui/hud/Healthring_top.png",   "dovik/data/ui/hud/SelectRing.DDS",
   "dovik/data/ui/hud/Healthring_bar.png",   "dovik/data/ui/hud/Healthring_select.png",
   "dovik/data/ui/hud/SelectRing2.png",
};
const char* const ExclaimIconName = "dovik/data/ui/hud/icon_exclaim";

/// One textured quad of the ring: the unit square scaled and turned by
/// angle about the frame's normal.
void drawRingQuad(const Point3F& centre, const MatrixF& frame, F32 scale, F32 angle, const ColorF& color)
{
   const Point3F x = frame.getColumn3(0);
   const Point3F y = frame.getColumn3(1);
   const F32 c = std::cos(angle) * scale;
   const F32 s = std::sin(angle) * scale;
   const Point3F u = x * c + y * s;
   const Point3F v = y * c - x * s;
   static const F32 corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
   static const F32 texCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
   beginPrimitive(PrimQuads, VertexPCT, 4);
   for (U32 i = 0; i < 4; ++i)
   {
      const Point3F p = centre + u * corners[i][0] + v * corners[i][1];
      vertex3f(p.x, p.y, p.z);
      color4f(color.red, color.green, color.blue, color.alpha);
      texCoord2f(texCoords[i][0], texCoords[i][1]);
   }
   endPrimitive();
}

/// The unit vector, or zero for a vector too short to have a direction.
Point3F unitOrZero(const Point3F& v)
{
   const F32 length = v.len();
   return length > 1e-6f ? v * (1.0f / length) : Point3F(0.0f, 0.0f, 0.0f);
}

} // namespace

// --- frame order -----------------------------------------------------------------------

void Player::renderObject(SceneState* state, SceneRenderImage* image)
{
   Parent::renderObject(state, image);
   // The character's own images only: mounted images, shadows and the
   // debug views draw nothing more.
   if (image->passKind == ShadowPassKind || vode::gCollisionRender || mRenderSkeleton ||
       dynamic_cast<ShapeImageRenderImage*>(image))
      return;
   if (!isGhost())
      return;
   if (image->isTranslucent)
   {
      renderRing(state);
      renderBillboards(state);
      if (gRenderDestinations)
         renderMoveDebug();
      if (gRenderDebugStick)
         renderStickDebug();
      if (gRenderCombatProximity)
         renderCombatProximity();
      return;
   }

   Player* server = getServerObject();
   if (!server || !server->isControlPlayer())
      return;
   auto* view = dynamic_cast<GameTSCtrl*>(Sim::findObject("PlayGui"));
   Point3F onScreen;
   if (view && view->project(getRenderPosition(), &onScreen))
      server->setScreenPosition(onScreen.x, onScreen.y);
}

// --- the selection ring ----------------------------------------------------------------

void Player::getGroundFrame(SceneState* state, Point3F* position, MatrixF* frame)
{
   Point3F at = getRenderPosition();
   TSShapeInstance* instance = getShapeInstance();
   if (instance && mRootNode >= 0)
   {
      MatrixF local;
      instance->getNodeTransform(&local, mRootNode);
      const Point3F root = getRenderTransform().mulP(local.getPosition() * getScale());
      at.x = root.x;
      at.y = root.y;
   }
   *position = at;

   Point3F normal(0.0f, 0.0f, 1.0f);
   vode::RayCastResult hit;
   if (vode::castRay(&hit, at + Point3F(0.0f, 0.0f, GroundProbeUp), at - Point3F(0.0f, 0.0f, GroundProbeDown),
                     GroundProbeMask, nullptr))
   {
      const Point3F n = unitOrZero(hit.normal);
      if (n.lenSquared() > 0.0f)
         normal = n;
   }

   // x lies across the horizontal viewing direction, so the quads turn with
   // the camera about the normal.
   const Point3F forward = state->getCameraForward();
   Point3F view = unitOrZero(Point3F(forward.x, forward.y, 0.0f));
   if (view.lenSquared() == 0.0f)
      view.set(0.0f, 1.0f, 0.0f);
   Point3F x = unitOrZero(mCross(view, normal));
   if (x.lenSquared() == 0.0f)
      x = unitOrZero(mCross(Point3F(0.0f, 1.0f, 0.0f), normal));
   if (x.lenSquared() == 0.0f)
      x.set(1.0f, 0.0f, 0.0f);
   const Point3F y = mCross(normal, x);
   frame->identity();
   frame->setColumn3(0, x);
   frame->setColumn3(1, y);
   frame->setColumn3(2, normal);
   frame->setPosition(at);
}

void Player::renderRing(SceneState* state)
{
   Player* server = getServerObject();
   if (!server)
      server = this;
   const U32 now = getVirtualMilliseconds();
   const U32 elapsed = now - mLastRingTime;
   mLastRingTime = now;
   // A character brought back to life fades afresh when it dies again.
   if (getHitPoints() > 0)
      mDeathFadeStart = 0;

   if (mRingMode == 0)
   {
      // Out of combat the selection is dropped on both copies, so that a
      // later update of the combat group does not bring it back: only a new
      // markAsSelected shows it again.
      mSelected = server->mSelected = false;
      mSelectable = server->mSelectable = true;
      if (server->mCustomLines)
         server->resetToonLines();
      return;
   }
   if (getHitPoints() <= 0 && !mSelected)
   {
      if (server->mCustomLines)
         server->resetToonLines();
      if (mDeathFadeStart == 0)
         mDeathFadeStart = now ? now : 1;
      if (now - mDeathFadeStart >= DeathRingTime)
         return;
   }

   if (mSelected)
   {
      mSelectSpinA += F32(elapsed) * OuterRingSpin;
      mSelectSpinB += F32(elapsed) * InnerRingSpin;
   }
   else
      mSelectSpinA = mSelectSpinB = 0.0f;
   const ColorF& color = mSelectable ? SelectableColor : UnselectableColor;

   if (mSelected)
   {
      Point3F at;
      MatrixF frame;
      getGroundFrame(state, &at, &frame);
      const F32 outerScale = mDataBlock ? mDataBlock->healthMeterScale : 1.0f;
      pushRenderState();
      setBlendMode(1);
      setTextureCombineMode(4);
      setDepthWrite(0);
      setPolygonOffsetMode(2);
      setTexture(mRingTextures[SelectRingInner].getHandle(), 0);
      drawRingQuad(at, frame, 1.0f, -mSelectSpinB, color);
      setTexture(mRingTextures[SelectRingOuter].getHandle(), 0);
      drawRingQuad(at, frame, outerScale, mSelectSpinA, color);
      popRenderState();
   }

   if (mSelected)
      server->setToonLineColor(color, SelectionLineWidth);
   else if (server->mShowSelectableHighlight)
      server->setToonLineColor(SelectableHighlightColor, SelectionLineWidth);
   else if (server->mCustomLines)
      server->resetToonLines();
}

// --- billboards ------------------------------------------------------------------------

void Player::renderBillboards(SceneState* state)
{
   if (!mDataBlock)
      return;
   PlayerData& data = *mDataBlock;
   const Point3F& scale = getScale();
   const Point3F camera = state->getCameraPosition();
   const Point3F forward = state->getCameraForward();
   TSShapeInstance* instance = getShapeInstance();

   // Alive: full strength; dead: fading out from the ring's first look at
   // the dead character (at once when no ring saw it die).
   F32 fade = 1.0f;
   if (getHitPoints() < 1)
   {
      const U32 since = getVirtualMilliseconds() - mDeathFadeStart;
      fade = mDeathFadeStart == 0 || since > DeathFadeTime - 1 ? 0.0f : 1.0f - F32(since) / F32(DeathFadeTime);
   }

   bool pushed = false;
   for (U32 i = 0; i < PlayerData::NumBillboards; ++i)
   {
      const TextureRef& texture = data.billboardTextures[i];
      if (!texture)
         continue;
      if (!pushed)
      {
         pushRenderState();
         setBlendMode(2);
         setTextureCombineMode(4);
         setDepthWrite(0);
         pushed = true;
      }

      MatrixF node;
      const S32 nodeIndex = mBillboardNodes[i];
      if (instance && nodeIndex >= 0)
      {
         instance->getNodeTransform(&node, nodeIndex);
         node.setPosition(node.getPosition() * scale);
      }
      MatrixF frame = getRenderTransform();
      frame.mul(node);
      Point3F at = frame.getPosition() + frame.mulV(data.billboardNodeOffset[i] * scale);

      MatrixF facing;
      if (data.billboardClampAll[i])
      {
         // The node's frame turned about its own z axis.
         const F32 turn = mDegToRad(data.billboardZRotation[i]);
         const Point3F x = frame.getColumn3(0);
         const Point3F y = frame.getColumn3(1);
         facing.setColumn3(0, x * std::cos(turn) + y * std::sin(turn));
         facing.setColumn3(1, y * std::cos(turn) - x * std::sin(turn));
         facing.setColumn3(2, frame.getColumn3(2));
      }
      else if (data.billboardClampZ[i])
         facing = createOrientFromDir(unitOrZero(Point3F(forward.x, forward.y, 0.0f)));
      else
         facing = createOrientFromDir(forward);

      const Point3F toCamera = unitOrZero(camera - at);
      at += toCamera * scale * data.billboardOffsetToCamera[i];

      const F32 w = scale.x * data.billboardScaleX[i];
      const F32 h = scale.z * data.billboardScaleZ[i];
      const Point3F corners[4] = {{-w, 0.0f, -h}, {w, 0.0f, -h}, {w, 0.0f, h}, {-w, 0.0f, h}};
      static const F32 texCoords[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
      const ColorI white(255, 255, 255, U8(std::lround(255.0f * fade)));
      const ColorI& color = data.billboardOverrideColor[i] ? data.billboardColor[i] : white;

      setTexture(texture.getHandle(), 0);
      beginPrimitive(PrimQuads, VertexPCT, 4);
      for (U32 c = 0; c < 4; ++c)
      {
         const Point3F p = at + facing.mulV(corners[c]);
         vertex3f(p.x, p.y, p.z);
         color4ub(color.red, color.green, color.blue, color.alpha);
         texCoord2f(texCoords[c][0], texCoords[c][1]);
      }
      endPrimitive();
   }
   if (pushed)
      popRenderState();
}

// --- combat radii ----------------------------------------------------------------------

void Player::renderCombatProximity()
{
   // The script fields live on the server copy; the party flags travel.
   Player* server = getServerObject();
   if (!server)
      server = this;
   if (!server->testAgainstThisGuyForCombat || mInParty || mIsOskel || mIsPrane)
      return;
   const Point3F at = getRenderPosition() + Point3F(0.0f, 0.0f, ProximityLift);
   const F32 radii[2] = {server->tauntProximityRadius, server->combatProximityRadius};
   const U8 colors[2][4] = {{0, 255, 0, 255}, {255, 0, 0, 255}};
   F32 angle = 0.0f;
   beginPrimitive(PrimLines, VertexPC, 4 * ProximitySegments);
   for (U32 circle = 0; circle < 2; ++circle)
      for (U32 k = 0; k < ProximitySegments; ++k, angle += ProximityStep)
      {
         const F32 r = radii[circle];
         const U8* c = colors[circle];
         for (F32 a : {angle, angle + ProximityStep})
         {
            vertex3f(at.x + r * std::cos(a), at.y + r * std::sin(a), at.z);
            color4ub(c[0], c[1], c[2], c[3]);
         }
      }
   endPrimitive();
}

// --- toon outlines ---------------------------------------------------------------------

void Player::buildToonLines()
{
   if (!isGhost())
   {
      mLineColor.set(0.0f, 0.0f, 0.0f, 1.0f);
      mLineWidth = 3.0f;
      mCustomLines = false;
      return;
   }
   mToonLines.clear();
   TSShapeInstance* instance = getShapeInstance();
   if (!instance)
      return;
   Shader* shaders[MaxToonLines];
   const S32 count = instance->getMaterialShaders(shaders, S32(MaxToonLines), toonShaderTypeId());
   mToonLines.reserve(size_t(count));
   for (S32 i = 0; i < count; ++i)
      mToonLines.push_back(readToonLine(shaders[i]));

   // A custom outline set before this copy existed reaches its shaders now.
   Player* server = getServerObject();
   const Player* owner = server ? server : this;
   if (!owner->mCustomLines)
      return;
   const F32 color[4] = {owner->mLineColor.red, owner->mLineColor.green, owner->mLineColor.blue,
                         owner->mLineColor.alpha};
   for (const ToonLine& line : mToonLines)
      setToonLine(line.shader, true, color, owner->mLineWidth);
}

void Player::setToonLineColor(const ColorF& color, F32 width)
{
   if (isGhost())
      return;
   mLineColor = color;
   mLineWidth = width;
   mCustomLines = true;
   if (!mClientObject)
      return;
   const F32 channels[4] = {color.red, color.green, color.blue, color.alpha};
   for (const ToonLine& line : mClientObject->mToonLines)
      setToonLine(line.shader, true, channels, width);
}

void Player::resetToonLines()
{
   if (isGhost())
      return;
   mCustomLines = false;
   if (!mClientObject)
      return;
   for (const ToonLine& line : mClientObject->mToonLines)
      restoreToonLine(line);
}

void Player::clearToonLines()
{
   if (isGhost())
      mToonLines.clear();
   mCustomLines = false;
}

// --- selection ------------------------------------------------------------------------

void Player::markAsSelected(bool selected, bool selectable)
{
   mSelected = selected;
   mSelectable = selectable;
   setMaskBits(CombatMask);
}

void Player::bindDrawing()
{
   mRingStartTime = getVirtualMilliseconds();
   for (U32 i = 0; i < PlayerData::NumBillboards; ++i)
      mBillboardNodes[i] = findShapeNode(mDataBlock->billboardNodeName[i]);
   // Only the client copy draws.
   if (!isGhost())
      return;
   for (U32 i = 0; i < NumRingTextures; ++i)
      if (!mRingTextures[i])
         mRingTextures[i].load(RingTextureNames[i], MeshTexture);
   if (!mExclaimIcon)
      mExclaimIcon.load(ExclaimIconName, MeshTexture);
}
