#pragma once
// What the game connection tests share: a game connection that shows its
// packet parts, a control object with a state of its own, a fixture with a
// local pair of game connections, and shapes made from descriptions.

#include "../console/consoleCapture.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "game/processList.h"
#include "game/shapeBase.h"
#include "platform/platformTime.h"
#include "sim/aiConnection.h"
#include "sim/gameConnection.h"
#include "sim/netEvent.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TestGameConnection : public GameConnection
{
   typedef GameConnection Parent;

public:
   /// When set, data packets are kept in `held` instead of reaching the peer.
   bool holdPackets = false;
   std::vector<std::vector<U8>> held;

   void sendPacket(BitStream* stream) override
   {
      if (!holdPackets)
         return Parent::sendPacket(stream);
      held.emplace_back(stream->getBuffer(), stream->getBuffer() + stream->getPosition());
   }
   /// Hands a held packet to the peer as if it had arrived.
   void deliverHeld(U32 index, NetConnection* to)
   {
      std::vector<U8> copy = held[index];
      BitStream stream(copy.data(), S32(copy.size()));
      to->processRawPacket(&stream);
   }
   /// The ordered events waiting to be sent, in order.
   std::vector<NetEvent*> queuedOrderedEvents() const
   {
      std::vector<NetEvent*> events;
      for (U32 i = 0; i < mOrderedEvents.size(); ++i)
         if (mLastAckedEventSeq + 1 + S32(i) >= mFreshEventSeq || mOrderedEvents[i].state == EventQueued)
            events.push_back(mOrderedEvents[i].event);
      return events;
   }

   using GameConnection::mDataBlockModifiedKey;
   using GameConnection::mDemoRecordStream;
   using GameConnection::mFirstMoveIndex;
   using GameConnection::mLastClientMove;
   using GameConnection::mLastControlObjectChecksum;
   using GameConnection::mLastMoveAck;
   using GameConnection::mMoveCredit;
   using GameConnection::readControlPart;
   using GameConnection::writeControlPart;

   DECLARE_CONOBJECT(TestGameConnection);
};

/// A game object that enters the container of its side, where scope
/// queries find it.
template <class Base>
class InScene : public Base
{
public:
   bool onAdd() override
   {
      if (!Base::onAdd())
         return false;
      this->addToScene();
      return true;
   }
   void onRemove() override
   {
      this->removeFromScene();
      Base::onRemove();
   }
};

/// A control object whose packet data is one 32-bit state; it keeps the
/// moves it was ticked with ("none" for a plain tick).
class TestShape : public InScene<ShapeBase>
{
   typedef InScene<ShapeBase> Parent;

public:
   S32 state = 0;
   std::vector<std::string> ticks;
   std::vector<Move> moves;

   void processTick(const Move* move) override
   {
      Parent::processTick(move);
      ticks.push_back(move ? "move " + std::to_string(move->id) : "none");
      if (move)
         moves.push_back(*move);
   }
   void writePacketData(GameConnection*, BitStream* stream) override { stream->writeInt(state, 32); }
   void readPacketData(GameConnection*, BitStream* stream) override { state = stream->readInt(32); }
   void setPosition(const Point3F& position)
   {
      mObjToWorld.setPosition(position);
      mRenderObjToWorld.setPosition(position);
   }
   Point3F getVelocity() const override { return velocity; }
   void setVelocity(const Point3F& v) override { velocity = v; }
   Point3F velocity{0, 0, 0};

   DECLARE_CONOBJECT(TestShape);
};

/// A game object that is no ShapeBase.
class TestGameBase : public InScene<GameBase>
{
   typedef InScene<GameBase> Parent;

public:
   DECLARE_CONOBJECT(TestGameBase);
};

/// Puts the shape built from a description into the resource cache under
/// the path (once).
inline void installShape(const char* path, const char* text)
{
   if (ResourceMgr::getShared()->find(path))
      return;
   std::string error;
   TSShape* shape = buildShapeFromText(text, error);
   ASSERT_NE(shape, nullptr) << error;
   shape->setPath(path);
   ResourceMgr::getShared()->add(shape);
}

/// The datablock of a kind named `name`, made (and kept) on first use.
template <class T>
T* testDataBlock(const char* name)
{
   T* block = nullptr;
   if (Sim::findObject(name, block))
      return block;
   block = new T;
   if (!block->assignId() || !block->registerObject(name))
   {
      delete block;
      return nullptr;
   }
   return block;
}

/// Makes a registered test shape (a server object).
inline TestShape* makeShape(S32 state = 0)
{
   TestShape* shape = new TestShape;
   shape->state = state;
   shape->setDataBlock(testDataBlock<ShapeBaseData>("TestShapeData"));
   shape->registerObject();
   return shape;
}

/// Makes a registered test game object that is no shape (a server object).
inline TestGameBase* makeGameBase()
{
   TestGameBase* object = new TestGameBase;
   object->setDataBlock(testDataBlock<GameBaseData>("TestGameBaseData"));
   object->registerObject();
   return object;
}

/// A client game connection joined to its server end in this process.
struct GamePair : ::testing::Test
{
   TestGameConnection* client = nullptr;
   TestGameConnection* server = nullptr;
   SimObjectId clientId = 0;
   SimObjectId serverId = 0;
   std::vector<SimObjectId> extra;  ///< objects deleted after the test

   void SetUp() override
   {
      Con::setVariable("Pref::Server::Password", "");
      client = new TestGameConnection;
      ASSERT_TRUE(client->registerObject());
      ASSERT_STREQ(client->connectLocal(), "");
      server = static_cast<TestGameConnection*>(client->getRemoteConnection());
      ASSERT_NE(server, nullptr);
      clientId = client->getId();
      serverId = server->getId();
   }
   void TearDown() override
   {
      for (SimObjectId id : {clientId, serverId})
         if (SimObject* object = Sim::findObject(id))
            object->deleteObject();
      for (SimObjectId id : extra)
         if (SimObject* object = Sim::findObject(id))
            object->deleteObject();
   }

   bool clientAlive() const { return Sim::findObject(clientId) != nullptr; }

   /// The client copy of a server object, after a few frames.
   template <class T>
   T* ghostOf(NetObject* object)
   {
      for (U32 i = 0; i < 10 && server->getGhostIndex(object) == -1; ++i)
         frame();
      frame();
      return dynamic_cast<T*>(client->resolveGhost(server->getGhostIndex(object)));
   }

   /// One frame as the frame loop runs it.
   void frame(U32 ms = 32)
   {
      advanceVirtualTime(ms);
      gServerProcessList.advanceServerTime(ms);
      NetConnection::checkSendToClients();
      gClientProcessList.advanceClientTime(ms);
      NetConnection::checkSendToServer();
   }

   /// A shape on the server, controlled by the pair's server end, ghosted
   /// to the client; the client holds its ghost as its control object.
   TestShape* controlShape(S32 state = 7)
   {
      TestShape* shape = makeShape(state);
      extra.push_back(shape->getId());
      server->setControlObject(shape);
      server->activateGhosting();
      for (U32 i = 0; i < 10 && client->getControlObject() == nullptr; ++i)
         frame();
      return shape;
   }
};
