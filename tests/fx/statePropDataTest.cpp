// The state-prop datablocks: ids of the wrong class after transmission,
// the fixed-point and compressed values, every event kind's stream read back
// whole, and labels in one message.
#include "../console/consoleCapture.h"
#include "console/console.h"
#include "core/bitStream.h"
#include "game/fx/particleEmitterData.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropEvent.h"
#include "sim/contextInterface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares whole lines, so a message with extra text does not count, while other lines may stand
// before or after it.
bool printed(const ConsoleCapture& capture, const std::string& text)
{
   for (const std::string& line : capture.texts())
      if (line == text)
         return true;
   return false;
}

/// A received prop with one state, whose entries name other objects by id.
struct ReceivedProp
{
   StatePropState state;
   ContextDatablock context;
   StateProp sent;
   StateProp got;

   // Both objects are registered so that they have ids to send. Slots 5 and 1 are used instead of
   // 0, so a receiver that closed up gaps would be noticed.
   ReceivedProp()
   {
      state.name = StringTable->insert("closed");
      EXPECT_TRUE(state.registerObject());
      EXPECT_TRUE(context.registerObject());
      sent.states[5] = &state;
      sent.contexts[1] = &context;
   }
   // The constructor registered both members, so they are unregistered here before they are
   // destroyed.
   ~ReceivedProp()
   {
      state.unregisterObject();
      context.unregisterObject();
   }

   /// Sends the prop with one entry's id replaced and preloads what arrives.
   bool receive(const std::function<void(S32*, S32*, S32*)>& tamper)
   {
      std::vector<U8> buffer(1024);
      BitStream out(buffer.data(), S32(buffer.size()));
      sent.packData(&out);
      // The entries follow the base data and the shape name (one empty string).
      BitStream probe(buffer.data(), S32(buffer.size()));
      // A plain SimDataBlock reads just the base part, which leaves the probe at the first field
      // that StateProp itself wrote.
      SimDataBlock base;
      base.unpackData(&probe);
      char text[256];
      probe.readString(text);
      // Remembered before the ids are read, because the patch below must start at exactly this
      // position.
      const U32 idsAt = probe.getCurPos();
      // 16 states, then 16 events, then 4 contexts, which is how tamper gets them: ids, ids + 16
      // and ids + 32.
      S32 ids[36];
      for (S32& id : ids)
         probe.read(&id);
      tamper(ids, ids + 16, ids + 32);
      // Each id is written back in its original width over the old one, so whatever follows the
      // ids keeps its place.
      BitStream patch(buffer.data(), S32(buffer.size()));
      patch.setCurPos(idsAt);
      for (S32 id : ids)
         patch.write(id);

      BitStream in(buffer.data(), S32(buffer.size()));
      got.unpackData(&in);
      EXPECT_EQ(in.getCurPos(), out.getCurPos());
      char error[SimDataBlock::PreloadErrorSize] = {};
      // Unpacking only stores ids; preload looks the objects up, checks their class and puts
      // pointers in their place.
      return got.preload(false, error);
   }
};

TEST(StatePropData, ReceivedIdsOfAnotherClassFailThePreload)
{
   ReceivedProp prop;
   const S32 stateId = S32(prop.state.getId());
   const S32 contextId = S32(prop.context.getId());
   const char* own = nullptr;
   char label[16];
   // The receiving prop has no name, so messages label it by its id.
   std::snprintf(label, sizeof(label), "%d", S32(prop.got.getId()));
   own = label;

   struct Case
   {
      const char* what;
      std::function<void(S32*, S32*, S32*)> tamper;
      std::string message;
   };
   // The swapped ids belong to registered objects of another class, so finding an object by id is
   // not enough to pass. One case covers each of the three arrays. In the last case 0 marks an
   // empty entry: no lookup fails, and the prop is refused for having no state.
   const Case cases[] = {
      {"as sent", [](S32*, S32*, S32*) {}, ""},
      {"a state that is a context", [&](S32* s, S32*, S32*) { s[5] = contextId; },
       std::string("StateProp:") + own + ": Failed to find StatePropState datablock with id: " +
          std::to_string(contextId) + "."},
      {"an event that is a state", [&](S32*, S32* e, S32*) { e[0] = stateId; },
       std::string("StateProp:") + own + ": Failed to find StatePropEvent datablock with id: " +
          std::to_string(stateId) + "."},
      {"a context that is a state", [&](S32*, S32*, S32* c) { c[3] = stateId; },
       std::string("StateProp:") + own + ": Failed to find ContextDatablock with id: " +
          std::to_string(stateId) + "."},
      {"no state at all", [](S32* s, S32*, S32*) { s[5] = 0; },
       std::string("StateProp:") + own + ": No states defined."},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      ConsoleCapture capture;
      const bool loaded = prop.receive(c.tamper);
      // An empty message marks the case that must load.
      EXPECT_EQ(loaded, c.message.empty());
      if (!c.message.empty())
         EXPECT_TRUE(printed(capture, c.message));
      else
      {
         EXPECT_EQ(prop.got.states[5], &prop.state);
         EXPECT_EQ(prop.got.contexts[1], &prop.context);
         // The state is named "closed", so the lookup by name ignores case.
         EXPECT_EQ(prop.got.findState("CLOSED"), &prop.state);
         EXPECT_FALSE(prop.got.holdsIds());
      }
   }
}

TEST(StatePropData, StateValuesArriveInTheirWireForms)
{
   StatePropState sent;
   sent.name = StringTable->insert("open");
   // Sent as fixed point with 16 fractional bits: 0.3 * 65536 = 19660.8 is cut to 19660, so about
   // 0.29999 arrives.
   sent.timeScale = 0.3f;
   sent.lifeTime = 1000;
   // This flag and the next are set to the opposite of their defaults; otherwise the checks below
   // could not tell an unsent flag from a sent one.
   sent.collideWithActors = false;
   sent.removeCollisionInThisState = true;
   std::vector<U8> buffer(1024);
   BitStream out(buffer.data(), S32(buffer.size()));
   sent.packData(&out);
   BitStream in(buffer.data(), S32(buffer.size()));
   StatePropState got;
   got.unpackData(&in);
   EXPECT_EQ(in.getCurPos(), out.getCurPos());
   EXPECT_FLOAT_EQ(got.timeScale, 19660.0f / 65536.0f);
   EXPECT_EQ(got.lifeTime, 1000);
   EXPECT_STREQ(got.name, "open");
   // A name that was never set arrives as a null pointer, so code using it has to check for null.
   EXPECT_EQ(got.sequenceName, nullptr);
   // Not sent: the client keeps its defaults.
   EXPECT_TRUE(got.collideWithActors);
   EXPECT_FALSE(got.removeCollisionInThisState);

   StateProp prop;
   prop.mountScale.set(1.234f, 2.0f, 0.5f);
   prop.substantialImpactThreshold = 0.3f;
   prop.disableBodyAtRest = true;
   // A new stream on the same buffer starts from its beginning and overwrites the state's data,
   // which has been read by now.
   BitStream propOut(buffer.data(), S32(buffer.size()));
   prop.packData(&propOut);
   BitStream propIn(buffer.data(), S32(buffer.size()));
   StateProp gotProp;
   gotProp.unpackData(&propIn);
   EXPECT_EQ(propIn.getCurPos(), propOut.getCurPos());
   // The scale is compressed to about two decimals: 1.234 may arrive as 1.23, with a tolerance of
   // just over half a hundredth.
   EXPECT_NEAR(gotProp.mountScale.x, 1.23f, 0.006f);
   EXPECT_FLOAT_EQ(gotProp.substantialImpactThreshold, 19660.0f / 65536.0f);
   EXPECT_FALSE(gotProp.disableBodyAtRest);
   // Without a preload the entries are still ids and must not be used as pointers.
   EXPECT_TRUE(gotProp.holdsIds());
}

TEST(StatePropData, EveryEventKindReadsBackWhatItWrote)
{
   // Each function makes a fresh event of one class. It is called twice per round, because sender
   // and receiver must be of the same class to agree on the fields.
   const std::function<StatePropEvent*()> makers[] = {
      [] { return new StatePropEvent; },
      [] { return new StatePropAudioEvent; },
      [] { return new StatePropParticleEvent; },
      [] { return new StatePropParticleLightEvent; },
      [] { return new StatePropCameraShakeEvent; },
      [] { return new StatePropAttackEvent; },
      [] { return new StatePropScriptEvent; },
      [] { return new StatePropBillboardQuadEvent; },
      [] { return new StatePropMotionTrailEvent; },
   };
   // Matches makers entry by entry. The plain event and the audio event share kind 0, so the kind
   // alone does not tell those two apart.
   const S32 kinds[] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
   for (U32 i = 0; i < 9; ++i)
   {
      SCOPED_TRACE(i);
      std::unique_ptr<StatePropEvent> sent(makers[i]());
      EXPECT_EQ(sent->kind, kinds[i]);
      sent->stateName = StringTable->insert("open");
      sent->triggerFrame = 2;
      sent->stateChangeKill = true;
      std::vector<U8> buffer(1024);
      BitStream out(buffer.data(), S32(buffer.size()));
      sent->packData(&out);
      // A marker right behind the event. If unpackData read even one bit too few or too many, the
      // 12 bits read next would be shifted and give another number.
      out.writeInt(0x5A5, 12);
      BitStream in(buffer.data(), S32(buffer.size()));
      std::unique_ptr<StatePropEvent> got(makers[i]());
      got->unpackData(&in);
      EXPECT_EQ(in.readInt(12), 0x5A5);
      EXPECT_STREQ(got->stateName, "open");
      EXPECT_EQ(got->triggerFrame, 2);
      EXPECT_TRUE(got->stateChangeKill);
      EXPECT_EQ(got->kind, kinds[i]);
   }
}

// Preloads a particle event from three situations: no emitter sent, an emitter that is registered,
// and the same bytes after that emitter has been unregistered.
TEST(StatePropData, ParticleEventsNeedAnEmitterOfTheirClass)
{
   StatePropState notAnEmitter;
   notAnEmitter.name = StringTable->insert("x");
   ASSERT_TRUE(notAnEmitter.registerObject());
   StatePropParticleEvent sent;
   sent.stateName = StringTable->insert("open");
   sent.triggerTime = 0;
   std::vector<U8> buffer(1024);
   BitStream out(buffer.data(), S32(buffer.size()));
   // Packed while the emitter is still unset, so the first receiver finds no emitter in the
   // stream.
   sent.packData(&out);

   char error[SimDataBlock::PreloadErrorSize] = {};
   {
      ConsoleCapture capture;
      StatePropParticleEvent got;
      BitStream in(buffer.data(), S32(buffer.size()));
      got.unpackData(&in);
      EXPECT_FALSE(got.preload(false, error));
      // The receiving event is not registered, hence the 0 in its label. Only the last captured
      // line is compared, so the error has to be the final thing printed.
      EXPECT_EQ(capture.texts().back(), "StatePropParticleEvent:0: Field emitter must be defined.");
   }

   // The same stream naming the state's id where the emitter's belongs.
   NewParticleEmitterDataBlock emitter;
   // Registration gives the emitter the id that the second stream carries.
   ASSERT_TRUE(emitter.registerObject("EventEmitter"));
   sent.emitter = &emitter;
   BitStream again(buffer.data(), S32(buffer.size()));
   sent.packData(&again);
   {
      StatePropParticleEvent got;
      BitStream in(buffer.data(), S32(buffer.size()));
      got.unpackData(&in);
      // Preload turns the id back into the pointer, which works only while the emitter is
      // registered.
      EXPECT_TRUE(got.preload(false, error));
      EXPECT_EQ(got.emitter, &emitter);
   }
   // The event made to send holds the emitter, which goes first.
   sent.emitter = nullptr;
   // From here on the id in the stream leads to no object. The bytes that loaded a moment ago now
   // fail, with the lookup message instead of the one for an undefined field.
   emitter.unregisterObject();
   {
      ConsoleCapture capture;
      StatePropParticleEvent got;
      BitStream in(buffer.data(), S32(buffer.size()));
      got.unpackData(&in);
      EXPECT_FALSE(got.preload(false, error));
      // The expected text asks the emitter for its id after it was unregistered, so the test
      // relies on the object keeping that number.
      EXPECT_EQ(capture.texts().back(), "StatePropParticleEvent:0: Failed to find NewParticleEmitterDataBlock "
                                        "datablock with id: " +
                                           std::to_string(emitter.getId()) + ".");
   }
   notAnEmitter.unregisterObject();
}

TEST(StatePropData, TwoUnnamedLabelsInOneMessageKeepTheirOwnIds)
{
   StatePropState first;
   StatePropState second;
   ASSERT_TRUE(first.registerObject());
   ASSERT_TRUE(second.registerObject());
   char line[64];
   // All three labels are in use until snprintf returns. If they were built in one shared buffer,
   // both objects would print the same id. A null object is labelled "?".
   std::snprintf(line, sizeof(line), "%s %s %s", getObjectLabel(&first).c_str(),
                 getObjectLabel(&second).c_str(), getObjectLabel(nullptr).c_str());
   EXPECT_EQ(std::string(line), std::to_string(first.getId()) + " " + std::to_string(second.getId()) + " ?");
   first.unregisterObject();
   second.unregisterObject();
}

} // namespace
