// Particle forces: the global list and the push on a point.
#include "../console/consoleCapture.h"
#include "game/fx/particleForce.h"
#include "sim/sceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bare scene object with a force as its member, so the pointer it hands out stays valid exactly
// as long as the object does.
class ForceObject : public SceneObject
{
public:
   explicit ForceObject(const Point3F& at)
   {
      MatrixF transform;
      transform.setPosition(at);
      setRenderTransform(transform);
   }
   bool HasParticleForce() override { return true; }
   ParticleForce* getParticleForceInterface() override { return &force; }
   ParticleForce force;
};

/// Empties the global list whatever a test left in it.
struct ForceListGuard
{
   ~ForceListGuard()
   {
      // Works on a copy, because each removal changes the list that would otherwise be walked.
      std::vector<SceneObject*> left = ParticleForce::getForces();
      for (SceneObject* object : left)
         ParticleForce::removeForce(object);
   }
};

// The target starts at the point itself, so subtracting the point afterwards leaves only the
// summed push of all listed forces.
Point3F pushOn(const Point3F& point, F32 extra = 0.0f)
{
   Point3F target = point;
   ParticleForce::displace(point, extra, &target);
   return target - point;
}

TEST(ParticleForce, ReachIsTheRadiusValueAgainstTheSquaredDistance)
{
   ForceListGuard guard;
   ForceObject object(Point3F(0, 0, 0));
   ParticleForce::addForce(&object);
   // Defaults: amount 3, radius 3 -> reach sqrt(3).
   EXPECT_NEAR(pushOn(Point3F(1.7f, 0, 0)).x, 3.0f / (1.7f * 1.7f), 1e-5f);
   // 1.74 squared is 3.03, just over the radius value of 3, while 1.7 squared is 2.89 and still
   // inside. The push there is the amount over the squared distance, about 1.04.
   EXPECT_EQ(pushOn(Point3F(1.74f, 0, 0)), Point3F(0, 0, 0));
   // The particle's own share adds to the amount.
   EXPECT_NEAR(pushOn(Point3F(0, -1, 0), 0.5f).y, -3.5f, 1e-5f);
   // A particle on the object is left alone.
   object.force.flat = false;
   // At distance zero there is no direction to push in, and dividing by the squared distance would
   // not give a finite result.
   EXPECT_EQ(pushOn(Point3F(0, 0, 0)), Point3F(0, 0, 0));
   // Reversed pulls.
   object.force.reversed = true;
   EXPECT_NEAR(pushOn(Point3F(1, 0, 0)).x, -3.0f, 1e-5f);
}

TEST(ParticleForce, FlatForcesPushSidewaysAndOppositeOnesCancel)
{
   ForceListGuard guard;
   ForceObject object(Point3F(0, 0, 0));
   ParticleForce::addForce(&object);
   // A flat force ignores height: the horizontal distance is 1, so the push is the full 3 despite
   // the 40 units of z. Without flat the squared distance is 1601, far out of reach.
   const Point3F push = pushOn(Point3F(1, 0, 40));
   EXPECT_NEAR(push.x, 3.0f, 1e-5f);
   EXPECT_EQ(push.z, 0.0f);
   object.force.flat = false;
   EXPECT_EQ(pushOn(Point3F(1, 0, 40)), Point3F(0, 0, 0));

   // Each of these stands one unit from the tested point, pushing +3 and -3 along x. The first
   // object is five units away and adds nothing.
   ForceObject left(Point3F(-1, 5, 0));
   ForceObject right(Point3F(1, 5, 0));
   ParticleForce::addForce(&left);
   ParticleForce::addForce(&right);
   const Point3F between = pushOn(Point3F(0, 5, 0));
   EXPECT_NEAR(between.len(), 0.0f, 1e-6f);
}

TEST(ParticleForce, ListKeepsOrderAndReportsMistakes)
{
   ForceListGuard guard;
   ForceObject a(Point3F(0, 0, 0)), b(Point3F(0, 0, 0)), c(Point3F(0, 0, 0));
   ConsoleCapture console;
   ParticleForce::addForce(&a);
   ParticleForce::addForce(&b);
   ParticleForce::addForce(&c);
   // The second add is reported and ignored. Had it been stored, the single removal below would
   // leave one entry for b behind.
   ParticleForce::addForce(&b);
   ParticleForce::removeForce(&b);
   EXPECT_EQ(ParticleForce::getForces(), (std::vector<SceneObject*>{&a, &c}));
   ParticleForce::removeForce(&b);
   EXPECT_EQ(console.texts(), (std::vector<std::string>{"Force already added.", "Force not added!"}));
   EXPECT_EQ(ParticleForce::getForces(), (std::vector<SceneObject*>{&a, &c}));
}

} // namespace
