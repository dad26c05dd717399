// The follow behaviours' choices where script cannot look: the formation
// point drawn round the party's average offset, the detour's probes along an
// obstacle and its time-out, the leader's mouse states, parking and the
// ghost catch-up, and the tick out of combat.  Obstacles are hand-made ODE
// boxes in the physics space.
#include "manShape.h"

#include "game/aiNavigator.h"
#include "game/combat/combatDirector.h"
#include "game/combat/party.h"
#include "game/player.h"
#include "gui/core/guiCanvas.h"
#include "math/mMatrix.h"
#include "math/mRandom.h"
#include "physics/vode.h"
#include "platform/platformTime.h"

#include <ode/ode.h>

namespace {

/// A canvas whose left button a test holds down.
class MouseCanvas : public GuiCanvas
{
public:
   bool mouseButtonDown() override { return held; }
   bool held = false;
};

struct FollowNavigation : ::testing::Test
{
   ConsoleCapture console;
   bool ownsWorld = false;
   std::vector<dGeomID> geoms;
   std::vector<SimObject*> objects;

   void SetUp() override
   {
      manPlayerData("FollowTestData");
      if (!vode::getWorld())
      {
         vode::init();
         ownsWorld = true;
      }
   }
   void TearDown() override
   {
      for (auto it = objects.rbegin(); it != objects.rend(); ++it)
         (*it)->deleteObject();
      for (dGeomID geom : geoms)
         dGeomDestroy(geom);
      if (ownsWorld)
         vode::shutdown();
   }
   template <class T> T* keep(T* object, const char* name = nullptr)
   {
      EXPECT_TRUE(object->registerObject(name));
      objects.push_back(object);
      return object;
   }
   Player* place(const Point3F& at)
   {
      auto* player = new Player;
      player->setDataBlock(manPlayerData("FollowTestData"));
      keep(player);
      player->setHitPoints(10, false);
      moveTo(player, at);
      return player;
   }
   static void moveTo(Player* player, const Point3F& at)
   {
      MatrixF transform;
      transform.setPosition(at);
      player->setTransform(transform);
   }
   /// A box of the size centred at the point, in the hard collidees' space.
   void box(const Point3F& centre, const Point3F& size, U32 category)
   {
      dGeomID geom = dCreateBox(vode::getSpace(vode::HardCollidees), size.x, size.y, size.z);
      dGeomSetPosition(geom, centre.x, centre.y, centre.z);
      dGeomSetCategoryBits(geom, category);
      dGeomSetCollideBits(geom, 0);
      geoms.push_back(geom);
   }
   /// A director whose player party holds the members.
   void party(std::initializer_list<Player*> members)
   {
      auto* director = keep(new CombatDirector);
      auto* heroes = keep(new Party);
      auto* enemies = keep(new Party);
      for (Player* member : members)
         heroes->addMember(member);
      director->setParties(heroes, enemies);
   }
   static AIFollowNavigator* follower(Player* player)
   {
      player->setFollowerNavigation();
      return static_cast<AIFollowNavigator*>(player->getNavigator());
   }
};

// A companion outside its catch-up radius draws distance, angle and radius
// anew and heads for the leader's position plus the party's average offset
// from the leader, turned by the angle and scaled to the distance; with no
// offset to speak of the direction is +x.
TEST_F(FollowNavigation, TheFormationPointTurnsTheAverageOffsetByTheDrawnAngle)
{
   struct Case
   {
      const char* name;
      Point3F walker;
      Point3F other;
      Point3F offset;
   } cases[] = {
      {"offset", {-12.0f, 0.0f, 0.0f}, {0.0f, -12.0f, 0.0f}, {-6.0f, -6.0f, 0.0f}},
      {"nearly zero", {0.0f, 12.0f, 0.0f}, {0.0f, -11.995f, 0.0f}, {1.0f, 0.0f, 0.0f}},
   };
   for (const Case& c : cases)
   {
      Player* leader = place({0.0f, 0.0f, 0.0f});
      leader->setAsPC();
      leader->suspendNavigator();
      Player* walker = place(c.walker);
      Player* other = place(c.other);
      party({leader, walker, other});
      AIFollowNavigator* navigator = follower(walker);
      ASSERT_TRUE(leader->setMoveDestination(Point3F(0.0f, 50.0f, 0.0f), false, false));

      globalRandom.setSeed(4321);
      MRandomLCG draws(4321);
      const F32 distance = 3.0f - 0.5f + 1.0f * draws.randF();
      const F32 angle = -0.2f + 0.4f * draws.randF();
      const F32 radius = 5.0f - 1.0f + 2.0f * draws.randF();
      const Point3F at = navigator->computeDestination(walker);

      AIAngleFollowBehaviour& formation = navigator->angleBehaviour;
      EXPECT_FLOAT_EQ(formation.distance, distance) << c.name;
      EXPECT_FLOAT_EQ(formation.angle, angle) << c.name;
      EXPECT_FLOAT_EQ(formation.catchUpRadiusSquared, radius * radius) << c.name;
      EXPECT_TRUE(formation.following && formation.hasDestination) << c.name;
      Point3F expected = MatrixF(Point3F(0.0f, 0.0f, angle)).mulV(c.offset);
      expected.normalize(distance);
      EXPECT_NEAR((at - expected).len(), 0.0f, 1e-4f) << c.name;
      EXPECT_TRUE(navigator->wantsToMove());

      // Once it stands within its radius of the idle leader it stays put.
      leader->stop();
      formation.onReachedDestination(walker);
      moveTo(walker, at);
      EXPECT_EQ(navigator->computeDestination(walker), at) << c.name;
      for (SimObject* object : objects)
         object->deleteObject();
      objects.clear();
   }
}

// The detour takes the first probe with a clear line to the goal: one unit
// to the side first, then one unit the other way, then two, ...; with every
// probe blocked it heads for the goal and hands back.
TEST_F(FollowNavigation, TheDetourTakesTheFirstClearProbe)
{
   struct Case
   {
      const char* name;
      F32 wallFrom, wallTo;
      Point3F detour;
      S32 nextState;
   } cases[] = {
      {"first side", -3.0f, 0.5f, {4.5f, 1.0f, 0.5f}, AIFollowBehaviour::AvoidanceState},
      {"other side", -0.5f, 3.0f, {4.5f, -1.0f, 0.5f}, AIFollowBehaviour::AvoidanceState},
      {"two units out", -1.5f, 1.5f, {4.5f, 2.0f, 0.5f}, AIFollowBehaviour::AvoidanceState},
      {"all blocked", -10.0f, 10.0f, {10.0f, 0.0f, 0.0f}, AIFollowBehaviour::AngleState},
   };
   const Point3F goal(10.0f, 0.0f, 0.0f);
   for (const Case& c : cases)
   {
      Player* walker = place({0.0f, 0.0f, 0.0f});
      box({5.0f, (c.wallFrom + c.wallTo) / 2.0f, 1.5f}, {1.0f, c.wallTo - c.wallFrom, 3.0f}, 0x1);
      AIFollowerAvoidanceFollowBehaviour detour;
      detour.reinitialize(&goal);
      const Point3F at = detour.computeDestination(walker);
      EXPECT_NEAR((at - c.detour).len(), 0.0f, 1e-4f) << c.name;
      EXPECT_TRUE(detour.avoiding) << c.name;
      EXPECT_EQ(detour.getNextState(), c.nextState) << c.name;
      dGeomDestroy(geoms.back());
      geoms.pop_back();
   }
}

// The detour is followed for 500 ms; its first check after that ends it
// (the progress sample starts at the goal), and the character stands.
TEST_F(FollowNavigation, TheDetourEndsOnItsFirstCheckAfterHalfASecond)
{
   Player* walker = place({0.0f, 0.0f, 0.0f});
   box({5.0f, -1.0f, 1.5f}, {1.0f, 3.0f, 3.0f}, 0x1);
   AIFollowerAvoidanceFollowBehaviour detour;
   const Point3F goal(10.0f, 0.0f, 0.0f);
   detour.reinitialize(&goal);
   const Point3F probe = detour.computeDestination(walker);
   advanceVirtualTime(500);
   EXPECT_EQ(detour.computeDestination(walker), probe);
   advanceVirtualTime(1);
   EXPECT_EQ(detour.computeDestination(walker), walker->getPosition());
   EXPECT_EQ(detour.getNextState(), AIFollowBehaviour::AngleState);
   // An arrival at the detour hands back too.
   detour.reinitialize(&goal);
   detour.computeDestination(walker);
   detour.onReachedDestination(walker);
   EXPECT_EQ(detour.detourPoint, goal);
   EXPECT_EQ(detour.getNextState(), AIFollowBehaviour::AngleState);
}

// A formation point behind a wall, on free ground: the companion enters the
// detour and heads for its first clear probe in the same tick.
TEST_F(FollowNavigation, ABlockedFormationPointOnGroundStartsADetour)
{
   Player* leader = place({20.0f, 0.0f, 0.0f});
   leader->setAsPC();
   leader->suspendNavigator();
   Player* walker = place({0.0f, 0.0f, 0.0f});
   party({leader, walker});
   box({0.0f, 0.0f, -0.5f}, {100.0f, 100.0f, 1.0f}, 0x200);
   box({10.0f, -1.0f, 1.5f}, {1.0f, 8.0f, 3.0f}, 0x1);
   AIFollowNavigator* navigator = follower(walker);
   ASSERT_TRUE(leader->setMoveDestination(Point3F(20.0f, 50.0f, 0.0f), false, false));
   globalRandom.setSeed(99);
   const Point3F at = navigator->computeDestination(walker);
   EXPECT_EQ(navigator->getCurrentBehaviour(), &navigator->avoidanceBehaviour);
   EXPECT_NEAR(at.x, 9.5f, 1e-3f);
   EXPECT_NEAR(at.y, 4.0f, 0.5f) << "the first clear probe past the wall's end at y 3";
   EXPECT_EQ(navigator->avoidanceBehaviour.detourPoint, at);
}

// The leader follows the mouse: while the button is held it re-issues the
// destination script gives it; after the release it walks on to that point
// until it is within sqrt(0.55) of it.
TEST_F(FollowNavigation, TheLeaderFollowsTheMouseAndWalksOnAfterTheRelease)
{
   auto* canvas = keep(new MouseCanvas, "Canvas");
   Player* leader = place({0.0f, 0.0f, 0.0f});
   leader->setAsPC();
   auto* navigator = static_cast<AILeaderNavigator*>(leader->getNavigator());
   EXPECT_EQ(navigator->computeDestination(leader), leader->getPosition()) << "the first call takes the position";

   canvas->held = true;
   leader->setMoveDestination(Point3F(10.0f, 0.0f, 0.0f), false, false);
   EXPECT_EQ(navigator->computeDestination(leader), Point3F(10.0f, 0.0f, 0.0f));
   EXPECT_EQ(navigator->getCurrentBehaviour(), &navigator->mouseDownBehaviour);
   EXPECT_TRUE(navigator->wantsToMove());
   leader->setMoveDestination(Point3F(5.0f, 5.0f, 0.0f), false, false);
   EXPECT_EQ(navigator->computeDestination(leader), Point3F(5.0f, 5.0f, 0.0f));

   canvas->held = false;
   EXPECT_EQ(navigator->computeDestination(leader), Point3F(5.0f, 5.0f, 0.0f));
   EXPECT_EQ(navigator->getCurrentBehaviour(), &navigator->mouseUpBehaviour);
   EXPECT_TRUE(navigator->wantsToMove());
   moveTo(leader, {5.0f, 4.2f, 0.0f});
   navigator->computeDestination(leader);
   EXPECT_TRUE(navigator->wantsToMove()) << "0.8 away";
   moveTo(leader, {5.0f, 4.3f, 0.0f});
   navigator->computeDestination(leader);
   EXPECT_FALSE(navigator->wantsToMove()) << "0.7 away";

   // A press during a detour hands the walk back to the mouse.
   AILeaderAvoidanceFollowBehaviour detour;
   const Point3F goal(8.0f, 8.0f, 0.0f);
   detour.reinitialize(&goal);
   canvas->held = true;
   EXPECT_EQ(detour.computeDestination(leader), goal);
   EXPECT_EQ(detour.getNextState(), AIFollowBehaviour::MouseDownState);
}

// Parking keeps the navigator; bringing it back picks up at the position.
TEST_F(FollowNavigation, ParkingKeepsTheNavigatorAndResumingPicksUpAtThePosition)
{
   Player* leader = place({3.0f, 4.0f, 0.0f});
   leader->setAsPC();
   AINavigator* navigator = leader->getNavigator();
   leader->suspendNavigator();
   EXPECT_EQ(leader->getNavigator(), nullptr);
   EXPECT_EQ(leader->getParkedNavigator(), navigator);
   leader->suspendNavigator();
   EXPECT_EQ(leader->getParkedNavigator(), navigator) << "nothing to park keeps the parked one";
   moveTo(leader, {6.0f, 8.0f, 0.0f});
   leader->resumeNavigator();
   EXPECT_EQ(leader->getNavigator(), navigator);
   EXPECT_EQ(leader->getParkedNavigator(), nullptr);
   auto* mouseUp = &static_cast<AILeaderNavigator*>(navigator)->mouseUpBehaviour;
   EXPECT_EQ(mouseUp->target, Point3F(6.0f, 8.0f, 0.0f));
   EXPECT_FALSE(mouseUp->pathChecked);
   // A new navigator replaces both.
   leader->suspendNavigator();
   leader->setFollowerNavigation();
   EXPECT_NE(leader->getNavigator(), nullptr);
   EXPECT_EQ(leader->getParkedNavigator(), nullptr);
}

// The ghost catch-up: the first ground point from 5 units on towards a far
// leader, walked to without gravity or collisions, both back on arrival;
// with no ground on the way it stands and hands back.
TEST_F(FollowNavigation, TheGhostSlipsToTheFirstGroundPointTowardsTheLeader)
{
   Player* leader = place({20.0f, 0.0f, 0.0f});
   leader->setAsPC();
   Player* walker = place({0.0f, 0.0f, 0.0f});
   AIGhostFollowBehaviour ghost;
   ghost.reinitialize(nullptr);
   EXPECT_EQ(ghost.computeDestination(walker), walker->getPosition()) << "no ground";
   EXPECT_EQ(ghost.getNextState(), AIFollowBehaviour::AngleState);

   box({8.0f, 0.0f, -0.5f}, {3.0f, 2.0f, 1.0f}, 0x200);
   ghost.reinitialize(nullptr);
   const Point3F at = ghost.computeDestination(walker);
   EXPECT_NEAR((at - Point3F(7.0f, 0.0f, 0.0f)).len(), 0.0f, 1e-4f);
   EXPECT_EQ(walker->getCollisionBits(), 0u);
   EXPECT_EQ(ghost.computeDestination(walker), at) << "kept until arrival";
   ghost.onReachedDestination(walker);
   EXPECT_EQ(walker->getCollisionBits(), Player::PhysicsCollide);
   EXPECT_EQ(ghost.getNextState(), AIFollowBehaviour::AngleState);
}

// The server tick passes the navigator's point on only out of combat; the
// end of a combat and a stop start the navigator afresh.
TEST_F(FollowNavigation, TheTickFollowsOutOfCombatOnly)
{
   Player* leader = place({0.0f, 0.0f, 0.0f});
   leader->setAsPC();
   leader->suspendNavigator();
   Player* walker = place({-12.0f, 0.0f, 0.0f});
   party({leader, walker});
   AIFollowNavigator* navigator = follower(walker);
   ASSERT_TRUE(leader->setMoveDestination(Point3F(0.0f, 50.0f, 0.0f), false, false));

   walker->setInCombat(true);
   walker->processTick(nullptr);
   EXPECT_EQ(walker->getAnimState(), Player::IdleState) << "no walk in combat";
   walker->setInCombat(false);
   walker->processTick(nullptr);
   EXPECT_EQ(walker->getAnimState(), Player::MoveState);
   EXPECT_TRUE(navigator->angleBehaviour.following);

   walker->onEndCombat();
   EXPECT_FALSE(navigator->angleBehaviour.following) << "started afresh";
   navigator->computeDestination(walker);
   EXPECT_TRUE(navigator->angleBehaviour.hasDestination);
   walker->stop();
   EXPECT_EQ(walker->getAnimState(), Player::IdleState);
   EXPECT_FALSE(navigator->angleBehaviour.hasDestination) << "started afresh";
}

} // namespace
