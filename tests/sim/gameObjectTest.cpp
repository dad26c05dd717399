// Game objects on the wire and in the client copy: GameBase's update layout
// and priority, the control callbacks of a ghost, the shape datablock's
// nodes, the script threads and fade as the client copy plays them, the
// camera transform, and updates cut short or naming what is not there.
#include "core/resourceManager.h"
#include "game/staticShape.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include "gameTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Node order matters because the tests check indices: root is 0, eye 1, cam 2, mount0 to mount3
// are 3 to 6, and lid is 7. A node inserted before lid shifts them. The two sequences are numbered
// the same way, fire 0 and idle 1, so 2 is the first sequence number the shape lacks.
const char* const BoxShape = R"(
node root
node eye parent root translate 0 0.5 1
node cam parent root translate 0 -2 1.5
node mount0 parent root translate 0.5 0 0.5
node mount1 parent root translate -0.5 0 0.5
node mount2 parent root translate 0 0.5 0.5
node mount3 parent root translate 0 -0.5 0.5
node lid parent root translate 0 0 1
object body node root
mesh box 1 1 1 at 0 0 0.5
detail detail64 64
sequence fire keys 10 duration 0.32
spin lid 0 0 1
sequence idle cyclic keys 4
spin lid 0 0 1
)";
// Has an eye but no cam node, which forces the datablock to choose its camera node by fallback.
const char* const EyeOnlyShape = R"(
node root
node eye parent root translate 0 0.5 1
object body node root
mesh box 1 1 1 at 0 0 0.5
detail detail64 64
)";
// One side is 8 long and the others 1, so the expected camera distance of 4.0 can only come from
// the long side.
const char* const WideShape = R"(
node root
object body node root
mesh box 8 1 1 at 0 0 0.5
detail detail64 64
)";

/// A declared datablock of the class with a shape file, preloaded as a
/// script declaration would.
template <class T>
T* shapeData(const char* name, const char* shapeFile)
{
   // The shapes are installed before the datablock lookup, so they are in place even when an
   // existing block is returned.
   installShape("shapes/box.dts", BoxShape);
   installShape("shapes/eyeonly.dts", EyeOnlyShape);
   installShape("shapes/wide.dts", WideShape);
   T* block = nullptr;
   // A block already registered under this name is reused as it is and shapeFile is then ignored,
   // so each shape file needs a datablock name of its own. The block stays registered after the
   // test that made it.
   if (Sim::findObject(name, block))
      return block;
   block = new T;
   block->shapeName = StringTable->insert(shapeFile);
   // The id is assigned before registration, and preload follows both. A failed registration gives
   // nullptr, which is why callers that read fields assert on the result first.
   if (!block->assignId() || !block->registerObject(name))
      return nullptr;
   char error[SimDataBlock::PreloadErrorSize] = {};
   EXPECT_TRUE(block->preload(true, error)) << error;
   return block;
}

/// A registered static shape of the box.
StaticShape* makeBox(const Point3F& position = Point3F(0, 0, 0))
{
   // Datablock and transform are set before registration, so the box enters the simulation
   // complete and in place. The caller must see to its removal, either with deleteObject() or by
   // adding its id to a fixture's extra list.
   StaticShape* box = new StaticShape;
   box->setDataBlock(shapeData<StaticShapeData>("TestBoxData", "shapes/box.dts"));
   box->setTransform(MatrixF(Point3F(0, 0, 0), position));
   EXPECT_TRUE(box->registerObject());
   return box;
}

/// A game object that stands for a client copy without a connection.
template <class Base>
struct ClientCopy : Base
{
   // The flag is set during construction, so registration, unpackUpdate and the callbacks all see
   // a ghost from the start. The this-> is required because the member belongs to a base that
   // depends on the template parameter.
   ClientCopy() { this->mNetFlags |= NetObject::IsGhost; }
   // Adds bits to those the constructor set and removes none.
   void addType(U32 type) { this->mTypeMask |= type; }
};

// --- GameBase ------------------------------------------------------------------------------

TEST(GameBaseUpdate, GroupsAreWrittenInOrder)
{
   TestGameBase* object = makeGameBase();
   ContextDatablock* context = testDataBlock<ContextDatablock>("TestContext");
   object->setScale(Point3F(2, 3, 4));
   // Only slot 1 of the four context slots is filled, so the stream must show the id in second
   // place and -1 in the others.
   object->getContextInterface()->setContext(1, S32(context->getId()));
   object->setHidden(true);

   U8 buffer[256] = {};
   BitStream stream(buffer, sizeof(buffer));
   const U32 mask = GameBase::ScaleMask | GameBase::DataBlockMask | GameBase::ContextMask | GameBase::HiddenMask;
   // A result of 0 means that no group was held back for a later update.
   EXPECT_EQ(object->packUpdate(nullptr, mask, &stream), 0u);
   const U32 written = stream.getCurPos();
   // Each group is one flag plus its payload: three 32-bit floats, a 12-bit datablock id, four
   // 32-bit context ids and one hidden bit. That makes 97 + 13 + 129 + 2 = 241 bits.
   EXPECT_EQ(written, 1 + 96 + 1 + 12 + 1 + 128 + 1 + 1);

   stream.setCurPos(0);
   EXPECT_TRUE(stream.readFlag());
   F32 scale[3];
   for (F32& s : scale)
      stream.read(&s);
   EXPECT_EQ(Point3F(scale[0], scale[1], scale[2]), Point3F(2, 3, 4));
   EXPECT_TRUE(stream.readFlag());
   // Datablock ids travel less 3, the first id, so that the range starts at zero in the 12 bits.
   EXPECT_EQ(U32(stream.readInt(12)), object->getDataBlock()->getId() - 3);
   EXPECT_TRUE(stream.readFlag());
   const S32 expected[4] = {-1, S32(context->getId()), -1, -1};
   for (S32 id : expected)
      EXPECT_EQ(stream.readInt(32), id);
   EXPECT_TRUE(stream.readFlag());
   EXPECT_TRUE(stream.readFlag()) << "hidden";

   // Read back into a client copy.
   ClientCopy<TestGameBase> copy;
   // The bits read by hand above are read again by unpackUpdate. Ending at the same position as
   // the writer shows that both sides agree on the layout; a difference would shift everything a
   // derived class reads afterwards.
   stream.setCurPos(0);
   NetConnection::clearLastError();
   copy.unpackUpdate(nullptr, &stream);
   EXPECT_FALSE(NetConnection::hasLastError());
   EXPECT_EQ(stream.getCurPos(), written);
   EXPECT_EQ(copy.getScale(), Point3F(2, 3, 4));
   EXPECT_EQ(copy.getDataBlock(), object->getDataBlock());
   EXPECT_EQ(copy.getContextInterface()->getContext(1), S32(context->getId()));
   EXPECT_TRUE(copy.isHidden());

   // Nothing asked: four clear flags.
   BitStream empty(buffer, sizeof(buffer));
   // This writes over the start of the same buffer, so it has to come after the read back. A clear
   // group still costs its flag, because the reader needs one for each group.
   object->packUpdate(nullptr, 0, &empty);
   EXPECT_EQ(empty.getCurPos(), 4u);
   object->deleteObject();
   NetObject::collapseDirtyList();
}

TEST(GameBaseUpdate, TheFirstDatablockIdIsWrittenAsZeroAndUnknownIdsAreRefused)
{
   // The using declaration makes the inherited function callable from the test. It is called
   // through the class, so no Writer is ever created.
   struct Writer : GameBase
   {
      using GameBase::writeDataBlockId;
   };
   GameBaseData first;
   first.setId(3);
   U8 buffer[16] = {};
   BitStream stream(buffer, sizeof(buffer));
   Writer::writeDataBlockId(&stream, &first);
   EXPECT_EQ(stream.getCurPos(), 12u);
   stream.setCurPos(0);
   EXPECT_EQ(stream.readInt(12), 0);

   // A datablock update naming an id with no datablock, and one naming a
   // datablock of another class.
   ContextDatablock* context = testDataBlock<ContextDatablock>("TestContext");
   // 4098 - 3 = 4095 is the largest value 12 bits can hold, so the first case is the top of the
   // range with no datablock behind it. The second id resolves to a real object, but to a class
   // this object can't use.
   for (U32 id : {4098u, U32(context->getId())})
   {
      BitStream bad(buffer, sizeof(buffer));
      // The flags follow GameBase's group order: no scale, a datablock, no context, no hidden
      // state.
      bad.writeFlag(false);
      bad.writeFlag(true);
      bad.writeInt(S32(id - 3), 12);
      bad.writeFlag(false);
      bad.writeFlag(false);
      bad.setCurPos(0);
      ClientCopy<TestGameBase> copy;
      // The last error is kept outside the stream and the object, so it is cleared before each
      // read. Otherwise the second pass could succeed on the message left by the first.
      NetConnection::clearLastError();
      copy.unpackUpdate(nullptr, &bad);
      EXPECT_STREQ(NetConnection::getLastError(), "Invalid packet GameBase::unpackUpdate()") << id;
      // A refused id leaves the copy without a datablock rather than with one of the wrong class.
      EXPECT_EQ(copy.getDataBlock(), nullptr);
   }
   NetConnection::clearLastError();
}

TEST(GameBaseUpdate, PriorityWeighsViewDistanceSpeedSkipsAndKind)
{
   CameraScopeQuery focus;
   focus.cameraPosition = Point3F(0, 0, 0);
   focus.viewDirection = Point3F(0, 1, 0);
   // The cosine of 45 degrees, so the view cone reaches 45 degrees to either side of +y.
   focus.viewAngleCos = 0.7071f;
   focus.visibleDistance = 100.0f;
   struct Case
   {
      Point3F position;
      Point3F velocity;
      U32 type;
      S32 skips;
      F32 priority;
   };
   // in view (1) + 0.4 distance + 0.4 speed + 0.2 x skips / 2 + 0.2 interest
   const Case cases[] = {
      {{0, 50, 0}, {0, 0, 0}, 0, 0, 1.0f + 0.4f * 0.5f},
      {{0, 150, 0}, {0, 0, 0}, 0, 0, 1.0f},
      {{0, -50, 0}, {0, 0, 0}, 0, 4, 0.4f * 0.5f + 0.2f * 2.0f},
      {{0, 50, 0}, {50, 0, 0}, 0, 0, 1.0f + 0.2f + 0.4f * 0.5f},
      {{0, 50, 0}, {500, 0, 0}, 0, 0, 1.0f + 0.2f + 0.4f},
      {{0, 50, 0}, {0, 0, 0}, PlayerObjectType, 0, 1.2f + 0.2f * 0.75f},
      {{0, 50, 0}, {0, -2, 0}, ProjectileObjectType, 0, 1.2f + 0.2f * (0.3f + 0.2f * 2.0f)},
      {{0, 50, 0}, {0, 2, 0}, ProjectileObjectType, 0, 1.2f + 0.2f * 0.3f},
      {{0, 50, 0}, {0, 0, 0}, ItemObjectType, 0, 1.2f + 0.2f * 0.25f},
   };
   // At 50 of 100 units the distance part is 0.4 x 0.5 = 0.2, and at 150 it stops at 0 instead of
   // going negative. The object behind the camera loses the 1 for being in view but gains 0.2 x 4
   // / 2 = 0.4 for four skips, 0.6 in all. Speed across the view counts half at 50 and is capped
   // at 500. Motion along the view adds no speed part, so an approaching projectile gains only
   // interest: 0.3 + 0.2 x 2 = 0.7, for 1.34 in all.
   for (const Case& c : cases)
   {
      ClientCopy<TestShape> object;
      object.addType(c.type);
      object.setPosition(c.position);
      object.resetWorldBox();
      object.velocity = c.velocity;
      EXPECT_NEAR(object.getUpdatePriority(&focus, 0, c.skips), c.priority, 1e-4f)
          << c.position.y << " " << c.velocity.x << " " << c.type;
   }
   ClientCopy<TestShape> camera;
   focus.cameraObject = &camera;
   // The camera's own object gets a fixed 10, far above the largest sum in the table, 1.6.
   EXPECT_EQ(camera.getUpdatePriority(&focus, 0, 0), 10.0f);
}

struct GhostControl : GamePair
{
};

TEST_F(GhostControl, AGhostHearsSetControlOnItsOwnNamespace)
{
   ConsoleCapture capture;
   Con::evaluate("function TestGameBase::setControl(%this, %on) { echo(\"setControl \" @ %on); }");
   auto* copy = new ClientCopy<TestGameBase>;
   copy->setDataBlock(testDataBlock<GameBaseData>("TestGameBaseData"));
   ASSERT_TRUE(copy->registerObject());
   // Each change first takes control from the old holder and then gives it to the new one. Going
   // from client to server therefore echoes 0 and then 1, and the three calls give 1, 0 1, 0.
   copy->setControllingClient(client);
   copy->setControllingClient(server);
   copy->setControllingClient(nullptr);
   copy->deleteObject();
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"setControl 1", "setControl 0", "setControl 1",
                                                        "setControl 0"}));
   // A server object hears nothing.
   capture.clear();
   TestGameBase* object = makeGameBase();
   extra.push_back(object->getId());
   object->setControllingClient(server);
   EXPECT_TRUE(capture.texts().empty());
   EXPECT_EQ(object->getControllingClient(), server);
}

// --- ShapeBase -----------------------------------------------------------------------------

TEST(ShapeBaseData, NodesCameraDistanceAndTheDefaultFieldOfView)
{
   StaticShapeData* box = shapeData<StaticShapeData>("TestBoxData", "shapes/box.dts");
   ASSERT_NE(box, nullptr);
   // The values are node indices in the order of the shape text. Mount point 4 has no node and
   // holds -1, which can't be confused with node 0, the root.
   EXPECT_EQ(box->eyeNode, 1);
   EXPECT_EQ(box->cameraNode, 2);
   EXPECT_EQ(box->mountPointNode[0], 3);
   EXPECT_EQ(box->mountPointNode[3], 6);
   EXPECT_EQ(box->mountPointNode[4], -1);
   EXPECT_FLOAT_EQ(box->cameraMaxDist, 0.5f);

   StaticShapeData* eyeOnly = shapeData<StaticShapeData>("TestEyeOnlyData", "shapes/eyeonly.dts");
   ASSERT_NE(eyeOnly, nullptr);
   // Without a cam node the camera uses the eye node, so the index stays usable.
   EXPECT_EQ(eyeOnly->cameraNode, eyeOnly->eyeNode);
   EXPECT_EQ(eyeOnly->eyeNode, 1);
   StaticShapeData* wide = shapeData<StaticShapeData>("TestWideData", "shapes/wide.dts");
   ASSERT_NE(wide, nullptr);
   EXPECT_FLOAT_EQ(wide->cameraMaxDist, 4.0f);

   // Sent: a default field of view outside its bounds goes clamped, and the
   // floats at their defaults are left out.
   StaticShapeData sent;
   sent.cameraDefaultFov = 120.0f;
   sent.dynamicType = 7;
   U8 buffer[512] = {};
   BitStream stream(buffer, sizeof(buffer));
   sent.packData(&stream);
   // packData clamps the field in the sending block itself, so sender and receiver end with the
   // same 90.
   EXPECT_EQ(sent.cameraDefaultFov, 90.0f);
   stream.setCurPos(0);
   StaticShapeData received;
   // A value other than the default, to show that a float left out of the stream is reset to its
   // default by unpackData. If it were merely skipped, the 3 would survive.
   received.mass = 3.0f;
   received.unpackData(&stream);
   EXPECT_TRUE(stream.isValid());
   EXPECT_EQ(received.cameraDefaultFov, 90.0f);
   EXPECT_EQ(received.mass, 1.0f);
   EXPECT_EQ(received.dynamicType, 7);
   EXPECT_TRUE(received.isPacked());
}

TEST(ShapeBaseCamera, TheEyeAndTheCameraPulledInToWhatItHits)
{
   StaticShape* box = makeBox(Point3F(10, 20, 0));
   MatrixF eye;
   box->getEyeTransform(&eye);
   // The eye node's offset (0, 0.5, 1) added to the box's position (10, 20, 0).
   EXPECT_EQ(eye.getPosition(), Point3F(10, 20.5f, 1));

   // Position 0 is the eye; 1 is the camera node pulled back by the full
   // distance, 0.5 - 0.2 along -y.
   MatrixF camera;
   F32 position = 0.0f;
   box->getCameraTransform(&position, &camera);
   EXPECT_EQ(camera.getPosition(), Point3F(10, 20.5f, 1));
   position = 1.0f;
   box->getCameraTransform(&position, &camera);
   Point3F place = camera.getPosition();
   EXPECT_NEAR(place.x, 10.0f, 1e-5f);
   // The cam node stands at y = 20 - 2 = 18, and the pull back of 0.3 puts the camera at 17.7.
   EXPECT_NEAR(place.y, 18.0f - 0.3f, 1e-5f);
   EXPECT_NEAR(place.z, 1.5f, 1e-5f);

   // A wall between (its face at y 17.9): the camera stops 0.1 of the way
   // back from the hit, along the ray.
   Con::evaluate("new TestBoxObject(CameraWall) { objectBox = \"-1 -0.05 -1 1 0.05 3\";"
                 " position = \"10 17.85 0\"; typeMask = 1; };");
   box->getCameraTransform(&position, &camera);
   // The ray runs from y 18 to 17.7 and meets the face at 17.9, a third of the way. Stepping back
   // 0.1 leaves 0.2333 of 0.3, so the camera stops at about 17.93, in front of the wall.
   EXPECT_NEAR(camera.getPosition().y, 18.0f - 0.3f * (1.0f / 3.0f - 0.1f), 1e-4f);
   // A game object there is looked through.
   Con::evaluate("CameraWall.typeMask = 0x400;");
   box->getCameraTransform(&position, &camera);
   EXPECT_NEAR(camera.getPosition().y, 17.7f, 1e-4f);
   // The wall is removed by name so that it can't block rays in later tests.
   Con::evaluate("CameraWall.delete();");
   box->deleteObject();
}

TEST(ShapeBaseImpact, ImpactsRaiseOnImpactOnServerObjectsOnly)
{
   ConsoleCapture capture;
   Con::evaluate("function StaticShapeData::onImpact(%data, %obj, %a, %b)"
                 "{ echo(\"onImpact [\" @ %a @ \"] [\" @ %b @ \"]\"); }");
   StaticShape* box = makeBox();
   StaticShape* other = makeBox();
   // The two overloads fill the script arguments differently: with an object, %a is its id and %b
   // the vector; with a vector alone, %a is the vector and %b is empty.
   box->onImpact(other, Point3F(1, 2, 3));
   box->onImpact(Point3F(4, 5, 6));
   ClientCopy<StaticShape> copy;
   copy.onImpact(Point3F(7, 8, 9));
   std::vector<std::string> lines;
   // The capture may hold other console output, so only lines that begin with "onImpact" are
   // compared.
   for (const std::string& text : capture.texts())
      if (text.rfind("onImpact", 0) == 0)
         lines.push_back(text);
   EXPECT_EQ(lines, (std::vector<std::string>{"onImpact [" + std::to_string(other->getId()) + "] [1 2 3]",
                                              "onImpact [4 5 6] []"}));
   box->deleteObject();
   other->deleteObject();
}

TEST(ShapeBaseThreads, RecordsAndTheirRefusals)
{
   StaticShape* box = makeBox();
   // 63 is refused whatever the shape holds, while 2 is refused because this shape has only
   // sequences 0 and 1.
   EXPECT_FALSE(box->setThreadSequence(0, 63));
   EXPECT_FALSE(box->setThreadSequence(0, 2)) << "the box has two sequences";
   EXPECT_TRUE(box->setThreadSequence(0, 0));
   EXPECT_EQ(box->getScriptThread(0).state, ShapeBase::Thread::Play);
   // Asking again for the sequence that is already playing counts as success, so scripts may
   // repeat the call.
   EXPECT_TRUE(box->setThreadSequence(0, 0)) << "already playing";
   EXPECT_NE(box->getDirtyMask() & ShapeBase::ThreadMask, 0u);
   box->deleteObject();
   NetObject::collapseDirtyList();
}

struct GameShapes : GamePair
{
   StaticShape* scopedBox()
   {
      StaticShape* box = makeBox();
      extra.push_back(box->getId());
      // The box must be scope-always before ghosting is activated. The tests look up its ghost
      // right after this helper, without running a frame first.
      box->setScopeAlways();
      server->activateGhosting();
      return box;
   }
};

TEST_F(GameShapes, TheClientCopyPlaysTheSameThread)
{
   StaticShape* box = scopedBox();
   StaticShape* ghost = ghostOf<StaticShape>(box);
   ASSERT_NE(ghost, nullptr);
   // -1 marks a script thread with no sequence; 0 would mean the first sequence.
   EXPECT_EQ(ghost->getScriptThread(0).sequence, -1);
   box->setThreadSequence(0, 1);
   box->setThreadDir(0, false);
   frame();
   frame();
   const ShapeBase::Thread& thread = ghost->getScriptThread(0);
   EXPECT_EQ(thread.sequence, 1);
   EXPECT_EQ(thread.state, ShapeBase::Thread::Play);
   EXPECT_FALSE(thread.forward);
   // The record alone could be copied from the stream; a thread pointer shows that the client copy
   // really animates its shape.
   EXPECT_NE(thread.thread, nullptr);
}

TEST_F(GameShapes, AFadeReachesTheClientWhenItsVisiblePartStarts)
{
   StaticShape* box = scopedBox();
   StaticShape* ghost = ghostOf<StaticShape>(box);
   ASSERT_NE(ghost, nullptr);
   box->startFade(1.0f, 0.5f, true);
   // The start goes out at once, but the client copy waits for the delay.
   frame();
   frame();
   EXPECT_FALSE(ghost->isFading());
   // Clears the fade bit set by startFade, so that the loop below can only stop on the bit set
   // when the delay ends.
   NetObject::collapseDirtyList();
   // 16 ticks of 32 ms make 0.512 s: the tick in which 0.5 s pass marks it.
   U32 ticks = 2;
   while (!(box->getDirtyMask() & ShapeBase::FadeMask) && ticks < 40)
   {
      gServerProcessList.advanceServerTime(32);
      ++ticks;
      // Collapsing clears the dirty mask, so it is left out on the tick that sets the fade bit.
      // Otherwise the loop condition would miss the bit and run on to the limit.
      if (!(box->getDirtyMask() & ShapeBase::FadeMask))
         NetObject::collapseDirtyList();
   }
   EXPECT_EQ(ticks, 16u);
   NetConnection::checkSendToClients();
   // Advancing by 0 lets the client take in the update without any fade time passing, so the value
   // is still exactly 1.
   gClientProcessList.advanceClientTime(0);
   EXPECT_TRUE(ghost->isFading());
   EXPECT_EQ(ghost->getFadeVal(), 1.0f);
   for (U32 i = 0; i < 16; ++i)
      gClientProcessList.advanceClientTime(32);
   // 16 x 32 ms = 0.512 s of a one-second fade, leaving 1 - 0.512 = 0.488.
   EXPECT_NEAR(ghost->getFadeVal(), 0.488f, 1e-3f);
   for (U32 i = 0; i < 16; ++i)
      gClientProcessList.advanceClientTime(32);
   // After 32 ticks 1.024 s have passed, beyond the fade time; the value stops at 0 instead of
   // going below it.
   EXPECT_FALSE(ghost->isFading());
   EXPECT_EQ(ghost->getFadeVal(), 0.0f);
}

TEST_F(GameShapes, StaticShapesSendTheirPlaceAndNoLightGroups)
{
   StaticShape* box = scopedBox();
   StaticShape* ghost = ghostOf<StaticShape>(box);
   ASSERT_NE(ghost, nullptr);
   box->setTransform(MatrixF(Point3F(0, 0, 1), Point3F(4, 5, 6)));
   // Since this marks nothing by itself, a change of power reaches clients only along with a
   // marked update, here the transform set just before.
   box->setPoweredState(true);
   EXPECT_EQ(box->getDirtyMask() & ~U32(StaticShape::PositionMask), 0u) << "the powered flag marks nothing";
   frame();
   frame();
   EXPECT_EQ(ghost->getRenderTransform().getPosition(), Point3F(4, 5, 6));
   EXPECT_TRUE(ghost->isPowered()) << "it came with the transform";
   ghost->setPoweredState(false);
   EXPECT_TRUE(ghost->isPowered()) << "a client copy keeps what it was sent";

   // The lighting group: the names give no ids, so the count sent is 0.
   U8 buffer[64] = {};
   BitStream stream(buffer, sizeof(buffer));
   box->packUpdate(server, StaticShape::LightingMask, &stream);
   const U32 end = stream.getCurPos();
   // ... flags, four colour bytes, the light-map flag, then the 3-bit count.
   stream.setCurPos(end - 3);
   EXPECT_EQ(stream.readInt(3), 0);
}

// --- bad input --------------------------------------------------------------------------------

TEST_F(GameShapes, UpdatesCutShortOrNamingNoImageAreRefused)
{
   StaticShape* box = scopedBox();
   box->setThreadSequence(0, 1);
   box->setShapeName("lid");
   box->startFade(1.0f, 0.0f, false);
   U8 buffer[1024] = {};
   BitStream full(buffer, sizeof(buffer));
   box->packUpdate(server, 0xFFFFFFFFu, &full);
   const U32 bits = full.getCurPos();
   // Every prefix of the full update is tried, bit by bit, so the cut falls inside each field as
   // well as between fields.
   for (U32 cut = 0; cut < bits; ++cut)
   {
      std::vector<U8> bytes(buffer, buffer + (cut + 7) / 8);
      // The stream's size is in whole bytes, so bits past the cut are cleared. A cut of 13 keeps
      // two bytes and masks the last with 0x1F. The test on the remainder also keeps back() away
      // from the empty vector of cut 0.
      if (cut % 8)
         bytes.back() &= U8((1u << (cut % 8)) - 1);
      BitStream stream(bytes.data(), S32(bytes.size()));
      NetConnection::clearLastError();
      ClientCopy<StaticShape> copy;
      copy.unpackUpdate(client, &stream);
      // The zero bits that fill the last byte can let a short update read to its end without an
      // error. Such a read passes if it went no further than the full update.
      EXPECT_TRUE(!stream.isValid() || NetConnection::hasLastError() || stream.getCurPos() <= bits) << cut;
   }

   // An image record before images exist.
   BitStream image(buffer, sizeof(buffer));
   for (U32 i = 0; i < 4; ++i)
      image.writeFlag(false);  // GameBase's groups
   image.writeFlag(true);      // ShapeBase's part
   image.writeFlag(false);     // statistics
   image.writeFlag(false);     // threads
   image.writeFlag(true);      // images
   image.writeFlag(true);      // slot 0
   image.writeFlag(true);      // present
   image.writeInt(0, 12);
   image.setCurPos(0);
   NetConnection::clearLastError();
   ClientCopy<StaticShape> copy;
   copy.unpackUpdate(client, &image);
   EXPECT_STREQ(NetConnection::getLastError(), "Invalid packet (mounted images).");

   // A thread sequence above 62.
   BitStream thread(buffer, sizeof(buffer));
   for (U32 i = 0; i < 4; ++i)
      thread.writeFlag(false);
   thread.writeFlag(true);
   thread.writeFlag(false);
   thread.writeFlag(true);
   thread.writeFlag(true);
   // The largest value 6 bits can carry. The stream can express it although setThreadSequence
   // refuses it, so the reader has to check for itself.
   thread.writeInt(63, 6);
   thread.writeInt(0, 2);
   thread.writeFlag(true);
   thread.writeFlag(false);
   thread.setCurPos(0);
   NetConnection::clearLastError();
   ClientCopy<StaticShape> other;
   other.unpackUpdate(client, &thread);
   EXPECT_TRUE(NetConnection::hasLastError());
   // The refused record must not be stored, so the thread still has no sequence.
   EXPECT_EQ(other.getScriptThread(0).sequence, -1);
   NetConnection::clearLastError();
}

TEST(GameBaseDataStream, DatablocksCutShortReadNoFurtherThanTheStream)
{
   StaticShapeData sent;
   sent.shapeName = StringTable->insert("shapes/box.dts");
   // Floats at their defaults are left out of the stream, so mass is moved off its default to have
   // its value among the data being cut.
   sent.mass = 5.0f;
   sent.iconBitmap = StringTable->insert("icons/box");
   U8 buffer[512] = {};
   BitStream full(buffer, sizeof(buffer));
   sent.packData(&full);
   const U32 bytes = (full.getCurPos() + 7) / 8;
   // Cuts are whole bytes here, unlike the update test above. The last byte holds at least one
   // written bit, so even the longest cut loses data and every one of them must leave the stream
   // invalid.
   for (U32 cut = 0; cut < bytes; ++cut)
   {
      std::vector<U8> part(buffer, buffer + cut);
      BitStream stream(part.data(), S32(part.size()));
      StaticShapeData received;
      received.unpackData(&stream);
      EXPECT_FALSE(stream.isValid()) << cut;
   }
}

} // namespace
