// The attack moves where script cannot look: the slide (no character uses
// one), the headings it turns to, its two timed legs with their callbacks,
// the moves' stream form, and owners a move may not act on.
#include "manShape.h"

#include "core/bitStream.h"
#include "game/player.h"
#include "game/playerAttackMove.h"
#include "math/mMathFn.h"

#include <memory>

namespace {

// Drives the attack moves directly, one 32 ms tick per update(), and checks where the owner
// stands, which way it faces and what script hears. Tests place registered players through the
// fixture, hand one to a move with setOwner, start a leg and step it. The fixture defines script
// callbacks that echo the player's id, so captured console lines show when a leg ended. The ghost
// class sets the client flag and clears the server object, for the test of owners a move must
// leave alone.
class GhostPlayer : public Player
{
public:
   void makeGhost()
   {
      mNetFlags |= IsGhost;
      setServerObject(nullptr);
   }
};

PlayerData* moveData() { return manPlayerData("AttackMoveTestData"); }

struct AttackMoves : ::testing::Test
{
   ConsoleCapture console;
   // Players that TearDown deletes; a test that creates one without place() has to add it here
   // itself.
   std::vector<Player*> players;

   void SetUp() override
   {
      moveData();
      // onAnticipateStart belongs to the attack object and onAttackComplete to the datablock's
      // name, so the two echoes also show which object each callback was sent to.
      Con::evaluate("new ScriptObject(SlideTestAttack);"
                    "function SlideTestAttack::onAnticipateStart(%this, %id) { echo(\"anticipate\" SPC %id); }"
                    "function AttackMoveTestData::onAttackComplete(%data, %id) { echo(\"complete\" SPC %id); }",
                    false, nullptr);
      // Drops whatever the setup printed, so a test can compare the captured lines as an exact
      // list.
      console.clear();
   }
   void TearDown() override
   {
      // The players go before the attack object, since one of them may still have it as its
      // current attack.
      for (Player* player : players)
         player->deleteObject();
      Con::evaluate("SlideTestAttack.delete();", false, nullptr);
   }
   // Sets the datablock and transform before registration and the hit points after it, then leaves
   // the player to TearDown.
   template <class T = Player> T* place(const Point3F& at)
   {
      T* player = new T;
      player->setDataBlock(moveData());
      MatrixF transform;
      transform.setPosition(at);
      player->setTransform(transform);
      // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
      // function returns a pointer.
      EXPECT_TRUE(player->registerObject());
      player->setHitPoints(10, false);
      players.push_back(player);
      return player;
   }
   // Column 1 of the transform is the forward (Y) axis, so this gives the facing in the same terms
   // as the slide's own headings.
   static F32 headingOfOwner(Player* player)
   {
      return PlayerAttackSlide::headingOf(player->getTransform().getColumn3(1));
   }
};

// Headings run clockwise from +Y within one turn. From (-10, 0, 0) with distance 2 the end point
// is (-2, 0, 0); the target then lies along +X, which gives pi/2. West gives 3pi/2, not -pi/2.
TEST_F(AttackMoves, TheSlideTurnsToTheTargetFromTheEndPoint)
{
   struct Case
   {
      const char* name;
      Point3F owner;
      F32 heading;
   } cases[] = {
      {"north", {0.0f, -10.0f, 0.0f}, 0.0f},
      {"east", {-10.0f, 0.0f, 0.0f}, 1.5707964f},
      {"south", {0.0f, 10.0f, 0.0f}, 3.1415927f},
      {"west", {10.0f, 0.0f, 0.0f}, 4.712389f},
   };
   for (const Case& c : cases)
   {
      Player* owner = place(c.owner);
      PlayerAttackSlide slide;
      slide.setOwner(owner);
      slide.start(64.0f, 2.0f, false, Point3F(0.0f, 0.0f, 0.0f));
      EXPECT_TRUE(slide.isActive()) << c.name;
      EXPECT_FLOAT_EQ(slide.getEndRotation().z, c.heading) << c.name;
      EXPECT_NEAR(slide.getEndPoint().len(), 2.0f, 1e-5f) << c.name;
   }
   // A target on the end point itself still gives a heading in range.
   EXPECT_EQ(PlayerAttackSlide::headingOf(Point3F(0.0f, 0.0f, 0.0f)), 0.0f);
}

// The approach runs from x = 0 to x = 8, two short of the target at 10, in 64 ms or two ticks. The
// way back takes 96 ms or three ticks.
TEST_F(AttackMoves, TheSlideCarriesItsOwnerThroughBothLegsAndCallsBack)
{
   Player* owner = place({0.0f, 0.0f, 0.0f});
   owner->setCurrentAttack(Sim::findObject("SlideTestAttack"));
   PlayerAttackSlide slide;
   slide.setOwner(owner);
   slide.start(64.0f, 2.0f, true, Point3F(10.0f, 0.0f, 0.0f));
   EXPECT_TRUE(slide.drivesTransform());
   // 8 units in 0.064 s is 125 units per second.
   EXPECT_NEAR((slide.getMoveVelocity() - Point3F(125.0f, 0.0f, 0.0f)).len(), 0.0f, 1e-3f);

   // Half-way: half the way and half the turn, at the leg's velocity.
   slide.update();
   EXPECT_FLOAT_EQ(slide.getRemaining(), 32.0f);
   EXPECT_NEAR(owner->getPosition().x, 4.0f, 1e-4f);
   EXPECT_NEAR(headingOfOwner(owner), M_PI_F / 4.0f, 1e-4f);
   MatrixF transform;
   Point3F velocity;
   slide.getTransformAndVelocity(&transform, &velocity);
   EXPECT_EQ(velocity, slide.getMoveVelocity());
   EXPECT_TRUE(console.texts().empty());

   // A remainder not above one tick ends the leg at the end point.
   slide.update();
   EXPECT_EQ(slide.getRemaining(), 0.0f);
   EXPECT_NEAR(owner->getPosition().x, 8.0f, 1e-4f);
   EXPECT_NEAR(headingOfOwner(owner), M_PI_F / 2.0f, 1e-4f);
   slide.getTransformAndVelocity(&transform, &velocity);
   EXPECT_EQ(velocity, Point3F(0.0f, 0.0f, 0.0f));
   // One more tick after arrival must neither move the owner nor send the callback again: one line
   // stands for all three updates.
   slide.update();
   const std::string id = std::to_string(owner->getId());
   EXPECT_EQ(console.texts(), std::vector<std::string>{"anticipate " + id});

   // A start while active is refused, a summon's too.
   owner->setIsSummon(true);
   // Had this start been accepted, distance 4 would have put the end point at x = 6 instead of 8.
   slide.start(64.0f, 4.0f, true, Point3F(10.0f, 0.0f, 0.0f));
   EXPECT_NEAR(slide.getEndPoint().x, 8.0f, 1e-4f);

   console.clear();
   slide.finish(96.0f);
   EXPECT_FALSE(slide.isApproaching());
   // The way back covers the same 8 units in 0.096 s, hence the negative sign and about -83.3
   // units per second.
   EXPECT_NEAR(slide.getMoveVelocity().x, -8.0f / 0.096f, 1e-2f);
   slide.update();
   slide.update();
   // Two of three ticks are done, so a third of the way is left: 8 / 3. The completion callback
   // has to wait for the last tick.
   EXPECT_NEAR(owner->getPosition().x, 8.0f / 3.0f, 1e-4f);
   EXPECT_TRUE(console.texts().empty());
   slide.update();
   EXPECT_NEAR(owner->getPosition().x, 0.0f, 1e-4f);
   EXPECT_NEAR(headingOfOwner(owner), 0.0f, 1e-4f);
   EXPECT_FALSE(slide.isActive());
   EXPECT_FALSE(slide.drivesTransform());
   EXPECT_EQ(console.texts(), std::vector<std::string>{"complete " + id});
}

// startPositioned takes the end point and end rotation as given, with no distance to keep from a
// target.
TEST_F(AttackMoves, ASlideOfNoDurationArrivesOnItsFirstTickAndAResetForgetsIt)
{
   Player* owner = place({0.0f, 0.0f, 0.0f});
   PlayerAttackSlide slide;
   slide.setOwner(owner);
   slide.startPositioned(Point3F(3.0f, 4.0f, 0.0f), Point3F(0.0f, 0.0f, 1.0f), 0.0f, false);
   // With a duration of 0 the velocity is the whole offset, (3, 4, 0), so nothing is divided by
   // zero.
   EXPECT_EQ(slide.getMoveVelocity(), Point3F(3.0f, 4.0f, 0.0f));
   EXPECT_EQ(slide.getEndRotation(), Point3F(0.0f, 0.0f, 1.0f));
   slide.update();
   EXPECT_NEAR((owner->getPosition() - Point3F(3.0f, 4.0f, 0.0f)).len(), 0.0f, 1e-4f);
   EXPECT_NEAR(headingOfOwner(owner), 1.0f, 1e-4f);
   // No current attack: the approach ends without a word.
   EXPECT_TRUE(slide.isAnticipateNotified());
   EXPECT_TRUE(console.texts().empty());

   slide.reset();
   EXPECT_FALSE(slide.isActive());
   EXPECT_EQ(slide.getRemaining(), 0.0f);
   EXPECT_EQ(slide.getDuration(), 0.0f);
   // After a reset there is no approach to return from, so finish() must not start a leg.
   slide.finish(64.0f);
   EXPECT_FALSE(slide.isActive());
}

TEST_F(AttackMoves, NoMoveActsForAGhostOrWithoutAnOwner)
{
   // A client copy without a server copy: added all the same.
   GhostPlayer* ghost = new GhostPlayer;
   // The flag is set before registration, so the object is already a ghost when it is added.
   ghost->makeGhost();
   ghost->setDataBlock(moveData());
   ASSERT_TRUE(ghost->registerObject());
   players.push_back(ghost);
   console.clear();
   // Held by base pointer, so the same calls run against each kind of move.
   std::unique_ptr<PlayerAttackMove> moves[] = {std::make_unique<PlayerAttackMove>(),
                                                std::make_unique<PlayerAttackWalk>(),
                                                std::make_unique<PlayerAttackSlide>()};
   for (auto& move : moves)
   {
      // The casts give both list elements the one type that a braced list in a range-for needs.
      for (Player* owner : {static_cast<Player*>(ghost), static_cast<Player*>(nullptr)})
      {
         move->setOwner(owner);
         move->start(100.0f, 2.0f, true, Point3F(5.0f, 0.0f, 0.0f));
         move->startPositioned(Point3F(5.0f, 0.0f, 0.0f), Point3F(0.0f, 1.0f, 0.0f), 100.0f, true);
         move->finish(100.0f);
         move->update();
         EXPECT_FALSE(move->isActive()) << move->getClassRep()->getClassName();
      }
   }
   // A start that acted would have sent the ghost towards (5, 0, 0).
   EXPECT_EQ(ghost->getMoveDestination(), Point3F(0.0f, 0.0f, 0.0f));
   EXPECT_EQ(console.texts(), std::vector<std::string>{});
}

// With owner and target on one spot there is no direction to step back along, so the distance of 2
// is ignored.
TEST_F(AttackMoves, AnOwnerOnItsTargetApproachesTheTargetItself)
{
   Player* owner = place({3.0f, 3.0f, 0.0f});
   PlayerAttackMove move;
   move.setOwner(owner);
   const Point3F point = move.getApproachPoint(2.0f, Point3F(3.0f, 3.0f, 0.0f));
   EXPECT_EQ(point, Point3F(3.0f, 3.0f, 0.0f));
   // A negative distance gives the owner's own position, whatever lies between it and the target
   // at the origin.
   EXPECT_EQ(move.getApproachPoint(-1.0f, Point3F(0.0f, 0.0f, 0.0f)), Point3F(3.0f, 3.0f, 0.0f));
}

// One tick is run before packing, so the time left (250 - 32 = 218) differs from the duration and
// the two cannot be confused.
TEST_F(AttackMoves, TheStreamFormCarriesTheLegsAndTheSlidesTimer)
{
   Player* owner = place({1.0f, 2.0f, 0.0f});
   PlayerAttackSlide sent;
   sent.setOwner(owner);
   sent.start(250.0f, 1.5f, false, Point3F(6.0f, -3.0f, 0.0f));
   sent.update();

   U8 buffer[256] = {};
   BitStream out(buffer, sizeof(buffer));
   sent.packMove(&out);
   BitStream in(buffer, sizeof(buffer));
   PlayerAttackSlide received;
   received.unpackMove(&in);
   // Equal positions mean the reader took as much as the writer wrote; a field missing on one side
   // would shift whatever follows in a real packet.
   EXPECT_EQ(in.getPosition(), out.getPosition());
   EXPECT_EQ(received.getDuration(), 250.0f);
   EXPECT_EQ(received.getRemaining(), sent.getRemaining());
   // Points are compared within 0.01, while the two times above must match exactly.
   EXPECT_NEAR((received.getStartPoint() - sent.getStartPoint()).len(), 0.0f, 0.01f);
   EXPECT_NEAR((received.getEndPoint() - sent.getEndPoint()).len(), 0.0f, 0.01f);
   EXPECT_NEAR((received.getEndRotation() - sent.getEndRotation()).len(), 0.0f, 0.01f);

   // The walk writes the base form only.
   PlayerAttackWalk walk;
   // The buffer can be reused because the slide has already been read out of it.
   BitStream walkOut(buffer, sizeof(buffer));
   walk.packMove(&walkOut);
   EXPECT_LT(walkOut.getPosition(), out.getPosition());
}

} // namespace
