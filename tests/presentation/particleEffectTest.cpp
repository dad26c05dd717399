// The GUI particle effect draws its particles clipped to its parent's
// rectangle, not to its own, and puts the clipping back afterwards.
#include "gui/guiTestFixture.h"

#include "game/fx/particleDraw.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/presentation/guiParticleEffect.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"

#include <cstring>

#include <vector>

namespace {

/// Records the scissor rectangle each batch of particles is drawn under.
class ScissorPath : public ParticleDrawPath
{
public:
   ScissorPath() { setParticleDrawPath(this); }
   ~ScissorPath() override { setParticleDrawPath(nullptr); }
   void pushBatchState() override { scissors.push_back(getScissorRect()); }
   void popBatchState() override {}
   void beginBatch(S32, U32, U32) override {}
   void endBatch() override {}
   void quad(const Point3F[4], const Point2F[4], const ColorI&) override { ++quads; }

   std::vector<RectF> scissors;
   U32 quads = 0;
};

class ParticleEffectTest : public GuiTest
{
};

} // namespace

TEST_F(ParticleEffectTest, ParticlesAreClippedToTheParentNotTheControl)
{
   // The sprites' texture, made in memory.
   GBitmap* white = new GBitmap(4, 4, false, GBitmap::RGB);
   std::memset(white->getWritableBits(), 255, 4 * 4 * 3);
   TextureManager::registerTexture("test/particles/white", white, MeshTexture, 0);
   run("datablock SpriteParticleDataBlock(ClipSpark) { textureName[0] = \"test/particles/white\"; lifetime = 1000; period = 50; };"
       "datablock NewParticleEmitterDataBlock(ClipSparks) { name[0] = \"ClipSpark\"; };"
       "new GuiControl(ClipPanel) { position = \"100 50\"; extent = \"200 150\";"
       "   new GuiParticleEffect(ClipEffect) { position = \"20 30\"; extent = \"4 4\"; emitterData = ClipSparks; };"
       "};");
   GuiParticleEffect* effect = find<GuiParticleEffect>("ClipEffect");
   ASSERT_TRUE(effect && effect->getEmitter());
   effect->advanceTime(0.5f);
   ASSERT_GT(effect->getEmitter()->getParticleCount(), 0u);

   // What the parent's rectangle and the control's own give as scissors.
   setClipRect(RectF(100, 50, 200, 150));
   const RectF parent = getScissorRect();
   const RectF own(120, 80, 4, 4);
   setClipRect(own);
   const RectF before = getScissorRect();

   ScissorPath path;
   effect->onRender(Point2F(120, 80), own);
   ASSERT_FALSE(path.scissors.empty());
   EXPECT_GT(path.quads, 0u);
   for (const RectF& scissor : path.scissors)
      EXPECT_EQ(scissor, parent);
   EXPECT_EQ(getScissorRect(), before);
   EXPECT_EQ(getClipRect(), own);

   // Hidden: the particles wait, unaged, and are not drawn.
   effect->setVisible(false);
   const U32 count = effect->getEmitter()->getParticleCount();
   effect->advanceTime(2.0f);
   EXPECT_EQ(effect->getEmitter()->getParticleCount(), count);
   run("ClipPanel.delete();");
}
