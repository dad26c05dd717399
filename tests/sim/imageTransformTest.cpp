// Where mounted images sit: mount points carried by the (scaled) object
// transform, the image on its mount point through its mount transform, the
// muzzle on the image, stationary mount points that keep their last render
// transform while the shape moves, and the answers of empty slots and mount
// points without a node.  A casing thrown without variance flies exactly
// along the exit direction turned by the shape.  On a ghost: the fire count
// wraps from 7 to 0 and the client still fires; spinning up or down in a
// state of no time goes straight to full speed or none.
#include "game/fx/debris.h"
#include "game/staticShape.h"

#include "gameTestHelpers.h"
#include "ts/tsShapeInstance.h"

#include <gtest/gtest.h>

namespace {

const char* const Post = R"(
node root
node mount0 parent root translate 0.5 0 1
node mount2 parent root translate 0 0.5 1
object body node root
mesh box 1 1 2 at 0 0 1
detail detail64 64
)";

const char* const Lamp = R"(
node root
node mountPoint parent root translate 0 0 0.2
node MountFX parent root translate 0 0.3 0.4
object body node root
mesh box 0.1 0.1 0.4 at 0 0 0.2
detail detail64 64
)";

::testing::AssertionResult near(const Point3F& a, const Point3F& b)
{
   if ((a - b).len() < 1e-4f)
      return ::testing::AssertionSuccess();
   return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                        << b.y << ", " << b.z << ")";
}

bool near(const MatrixF& a, const MatrixF& b)
{
   for (S32 i = 0; i < 16; ++i)
      if (std::fabs(a[i] - b[i]) > 1e-4f)
         return false;
   return true;
}

struct ImageTransforms : ::testing::Test
{
   StaticShape* post = nullptr;
   ShapeBaseImageData* lamp = nullptr;

   void SetUp() override
   {
      installShape("shapes/xformpost.dts", Post);
      installShape("shapes/xformlamp.dts", Lamp);
      char error[SimDataBlock::PreloadErrorSize] = {};
      auto* data = dynamic_cast<StaticShapeData*>(Sim::findObject("XformPostData"));
      if (!data)
      {
         data = new StaticShapeData;
         data->shapeName = StringTable->insert("shapes/xformpost.dts");
         ASSERT_TRUE(data->assignId() && data->registerObject("XformPostData"));
         ASSERT_TRUE(data->preload(true, error)) << error;
      }
      lamp = dynamic_cast<ShapeBaseImageData*>(Sim::findObject("XformLamp"));
      if (!lamp)
      {
         lamp = new ShapeBaseImageData;
         lamp->shapeName = StringTable->insert("shapes/xformlamp.dts");
         lamp->stateName[0] = StringTable->insert("Lit");
         ASSERT_TRUE(lamp->assignId() && lamp->registerObject("XformLamp"));
         ASSERT_TRUE(lamp->preload(true, error)) << error;
      }
      post = new StaticShape;
      post->setDataBlock(data);
      post->setScale(Point3F(2, 2, 2));
      post->setTransform(MatrixF(Point3F(0, 0, 1.5707964f), Point3F(10, 0, 0)));
      post->setRenderTransform(post->getTransform());
      ASSERT_TRUE(post->registerObject());
   }
   void TearDown() override
   {
      if (post)
         post->deleteObject();
   }
   void moveTo(const Point3F& position)
   {
      MatrixF transform = post->getTransform();
      transform.setPosition(position);
      post->setTransform(transform);
      post->setRenderTransform(transform);
   }
};

} // namespace

TEST_F(ImageTransforms, MountPointImageAndMuzzle)
{
   // The quarter turn about z takes the node's (1, 0, 2) (scaled by 2) to (0, -1, 2)
   // and the y axis to x.
   MatrixF mount;
   post->getMountTransform(0, &mount);
   EXPECT_TRUE(near(mount.getPosition(), Point3F(10, -1, 2)));
   EXPECT_TRUE(near(mount.getColumn3(1), Point3F(1, 0, 0)));

   // No node, or outside 0..31: the object transform.
   for (S32 point : {1, 31, 32, -1})
   {
      post->getMountTransform(point, &mount);
      EXPECT_TRUE(near(mount, post->getTransform())) << point;
      post->getRenderMountTransform(point, &mount);
      EXPECT_TRUE(near(mount, post->getRenderTransform())) << point;
   }

   // Empty slot: the object transform, its y axis for the muzzle.
   MatrixF image;
   Point3F vector, point;
   post->getImageTransform(0, &image);
   EXPECT_TRUE(near(image, post->getTransform()));
   post->getMuzzleVector(0, &vector);
   EXPECT_TRUE(near(vector, Point3F(1, 0, 0)));

   NetStringHandle skin;
   ASSERT_TRUE(post->mountImage(lamp, 0, true, skin));
   // The lamp hangs by its "mountPoint" (0.2 above its root): its root sits
   // 0.2 below mount point 0, its muzzle 0.3 ahead of that and 0.4 up.
   post->getImageTransform(0, &image);
   EXPECT_TRUE(near(image.getPosition(), Point3F(10, -1, 1.8f)));
   post->getMuzzlePoint(0, &point);
   EXPECT_TRUE(near(point, Point3F(10.3f, -1, 2.2f)));
   post->getMuzzleVector(0, &vector);
   EXPECT_TRUE(near(vector, Point3F(1, 0, 0)));
   MatrixF retraction, muzzle;
   post->getRetractionTransform(0, &retraction);
   post->getMuzzleTransform(0, &muzzle);
   EXPECT_TRUE(near(retraction, muzzle)) << "no retraction node: the muzzle";
   post->getImageTransform(0, StringTable->insert("nosuch"), &muzzle);
   EXPECT_TRUE(near(muzzle, image)) << "an unknown node: the image itself";

   // The render form also scales the image by the object scale.
   post->getRenderImageTransform(0, &image);
   EXPECT_TRUE(near(image.getPosition(), Point3F(10, -1, 1.6f)));
   EXPECT_NEAR(image.getColumn3(0).len(), 2.0f, 1e-4f);
}

TEST_F(ImageTransforms, StationaryMountPointStaysBehind)
{
   MatrixF before, after;
   post->getRenderMountTransform(0, &before);
   post->setMountPointStationary(0, true);
   EXPECT_TRUE(post->isMountPointStationary(0));
   moveTo(Point3F(20, 0, 0));
   post->getRenderMountTransform(0, &after);
   EXPECT_TRUE(near(after, before)) << "held where it was";
   post->getMountTransform(0, &after);
   EXPECT_TRUE(near(after.getPosition(), Point3F(20, -1, 2))) << "the simulation form follows";

   post->setMountPointStationary(0, false);
   post->getRenderMountTransform(0, &after);
   EXPECT_TRUE(near(after.getPosition(), Point3F(20, -1, 2)));

   // Mount points without a node take no flag.
   post->setMountPointStationary(1, true);
   post->setMountPointStationary(-3, true);
   EXPECT_FALSE(post->isMountPointStationary(1));

   // Mounting in slot 2 frees mount point 2, though the image hangs on 0.
   post->setMountPointStationary(2, true);
   post->setMountPointStationary(0, true);
   NetStringHandle skin;
   post->mountImage(lamp, 2, true, skin);
   EXPECT_FALSE(post->isMountPointStationary(2));
   EXPECT_TRUE(post->isMountPointStationary(0));
   post->unmountImage(2);
   post->setMountPointStationary(2, true);
   post->unmountImage(2);
   EXPECT_TRUE(post->isMountPointStationary(2)) << "an empty slot unmounts nothing";
}

namespace {

/// The pair's client world, where casings go.
struct ImageCasings : GamePair
{
};

} // namespace

TEST_F(ImageCasings, NoVarianceThrowsAlongTheExitDirectionTurnedByTheShape)
{
   installShape("shapes/xformpost.dts", Post);
   installShape("shapes/xformlamp.dts", Lamp);
   char error[SimDataBlock::PreloadErrorSize] = {};
   auto* data = new StaticShapeData;
   data->shapeName = StringTable->insert("shapes/xformpost.dts");
   ASSERT_TRUE(data->assignId() && data->registerObject());
   extra.push_back(data->getId());
   ASSERT_TRUE(data->preload(true, error)) << error;
   auto* gun = new ShapeBaseImageData;
   gun->shapeName = StringTable->insert("shapes/xformlamp.dts");
   gun->casing = testDataBlock<DebrisData>("XformCasing");
   gun->shellExitVariance = 0.0f;
   gun->shellVelocity = 3.0f;
   ASSERT_TRUE(gun->assignId() && gun->registerObject());
   extra.push_back(gun->getId());
   ASSERT_TRUE(gun->preload(true, error)) << error;

   auto* post = new StaticShape;
   post->setDataBlock(data);
   post->setTransform(MatrixF(Point3F(0, 0, 1.5707964f), Point3F(10, 0, 0)));
   ASSERT_TRUE(post->registerObject());
   extra.insert(extra.begin(), post->getId()); // before its datablocks
   NetStringHandle skin;
   post->mountImage(gun, 0, true, skin);

   for (S32 throws = 0; throws < 2; ++throws)
      post->ejectShellCasing(0);
   std::vector<Debris*> casings;
   for (SimObject* object : *client)
      if (auto* debris = dynamic_cast<Debris*>(object))
         casings.push_back(debris);
   ASSERT_EQ(casings.size(), 2u);
   // The default exit direction (1, 0, 1) normalised, turned a quarter
   // about z like the post: (0, -1, 1) / sqrt(2), at 3 units a second.
   const F32 h = 3.0f * 0.70710678f;
   for (Debris* casing : casings)
      EXPECT_TRUE(near(casing->getVelocity(), Point3F(0, -h, h)));
}

namespace {

const char* const Spinner = R"(
node root
node MountFX parent root translate 0 0.5 0
object body node root
mesh box 0.1 0.6 0.1
detail detail64 64
sequence spin cyclic keys 4
spin root 0 1 0
)";

/// A shape of the pair's server with its ghost on the client.
struct ImageGhosts : GamePair
{
   ShapeBaseImageData* image(const char* name, void (*declare)(ShapeBaseImageData*))
   {
      installShape("shapes/spinner.dts", Spinner);
      auto* data = new ShapeBaseImageData;
      data->shapeName = StringTable->insert("shapes/spinner.dts");
      declare(data);
      char error[SimDataBlock::PreloadErrorSize] = {};
      EXPECT_TRUE(data->assignId() && data->registerObject(name));
      EXPECT_TRUE(data->preload(true, error)) << error;
      return data;
   }
};

StringTableEntry st(const char* text) { return StringTable->insert(text, true); }

} // namespace

TEST_F(ImageGhosts, TheFireCountWrapsFromSevenToZeroAndTheClientFiresEachTime)
{
   ShapeBaseImageData* gun = image("WrapGun", [](ShapeBaseImageData* d) {
      d->stateName[0] = st("Ready");
      d->stateTransitionTriggerDown[0] = st("Fire");
      d->stateName[1] = st("Fire");
      d->stateFire[1] = true;
      d->stateTimeoutValue[1] = 0.3f;
      d->stateTransitionTimeout[1] = st("Ready");
   });
   TestShape* shape = controlShape();
   NetStringHandle skin;
   shape->mountImage(gun, 0, true, skin);
   for (U32 i = 0; i < 3; ++i)
      frame();
   auto* ghost = dynamic_cast<ShapeBase*>(client->getControlObject());
   ASSERT_NE(ghost, nullptr);
   ASSERT_EQ(ghost->getMountedImageData(0), gun);

   for (U32 shot = 1; shot <= 9; ++shot)
   {
      shape->setImageTriggerState(0, true);
      shape->setImageTriggerState(0, false);
      EXPECT_EQ(shape->getMountedImage(0).fireCount, shot % 8);
      frame();
      EXPECT_EQ(ghost->getMountedImage(0).fireCount, shot % 8) << "shot " << shot;
      EXPECT_STREQ(ghost->getImageStateName(0), "Fire") << "shot " << shot;
      for (U32 i = 0; i < 12; ++i)
         frame();
      EXPECT_STREQ(ghost->getImageStateName(0), "Ready") << "shot " << shot;
   }
   shape->deleteObject();
   gun->deleteObject();
}

TEST_F(ImageGhosts, SpinUpAndDownWithoutTimeGoStraightToFullAndNoSpeed)
{
   ShapeBaseImageData* spinner = image("NoTimeSpinner", [](ShapeBaseImageData* d) {
      d->stateName[0] = st("Up");
      d->stateSpin[0] = ShapeBaseImageData::StateData::SpinUp;
      d->stateName[1] = st("Down");
      d->stateSpin[1] = ShapeBaseImageData::StateData::SpinDown;
   });
   TestShape* shape = controlShape();
   NetStringHandle skin;
   shape->mountImage(spinner, 0, true, skin);
   for (U32 i = 0; i < 3; ++i)
      frame();
   auto* ghost = dynamic_cast<ShapeBase*>(client->getControlObject());
   ASSERT_NE(ghost, nullptr);
   const MountedImage& mounted = ghost->getMountedImage(0);
   ASSERT_TRUE(mounted.spinThread && mounted.shapeInstance);
   EXPECT_EQ(mounted.shapeInstance->getTimeScale(mounted.spinThread), 1.0f);
   ghost->setImageState(0, 1);
   EXPECT_EQ(mounted.shapeInstance->getTimeScale(mounted.spinThread), 0.0f);
   ghost->updateImageState(0, 0.032f);
   EXPECT_EQ(mounted.shapeInstance->getTimeScale(mounted.spinThread), 0.0f);
   ghost->setImageState(0, 0);
   ghost->updateImageState(0, 0.032f);
   EXPECT_EQ(mounted.shapeInstance->getTimeScale(mounted.spinThread), 1.0f);
   shape->deleteObject();
   spinner->deleteObject();
}
