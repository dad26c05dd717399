// The sound emitter: made by script, played and stopped by its trigger for
// the controlled character only, and shown in the mission editor.
#include "soundFixture.h"

#include "console/console.h"
#include "console/sim.h"
#include "game/controlPlayer.h"
#include "game/fmodEmitter.h"
#include "sceneGraph/sceneGraph.h"

#include <memory>

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

// Checks an emitter created by script from three sides: its placement and network flags, the
// trigger that starts and stops its event, and the box it shows in the editor. The fixture brings
// up the simulation and sound, creates the objects by script and names Hero as the controlled
// character through a query that reads this pointer. Tests then mostly act through script and read
// the result from the event system, the console or a scene state's image list.
SceneObject* sHero = nullptr;

class SoundEmitter : public SoundTest
{
protected:
   FMODEmitter* emitter = nullptr;

   void SetUp() override
   {
      SoundTest::SetUp();
      Sim::init();
      start();
      // Stranger is a scene object that is not controlled, and Thought is no scene object at all;
      // both serve as callers the trigger has to ignore.
      Con::evaluate("new SceneObject(Hero);"
                    "new SceneObject(Stranger);"
                    "new ScriptObject(Thought);"
                    "new FMODEmitter(Gong) { position = \"1 2 3\"; scale = \"2 2 2\";"
                    "   FMOD_Event = \"dovik_ep2/test/loop\"; };");
      sHero = dynamic_cast<SceneObject*>(Sim::findObject("Hero"));
      setControlPlayerQuery([] { return sHero; });
      emitter = dynamic_cast<FMODEmitter*>(Sim::findObject("Gong"));
      ASSERT_TRUE(emitter);
   }

   void TearDown() override
   {
      // The query goes first, so that nothing can ask for Hero while the simulation shuts down.
      // The editing switch is a console variable that the editor test leaves on, so it is reset
      // here for the next test.
      setControlPlayerQuery(nullptr);
      Con::setBoolVariable("$editingMission", false);
      Sim::shutdown();
      SoundTest::TearDown();
   }

   /// Asked of the event itself: handing out an instance would stop it.
   static bool loopPlays()
   {
      // Opened for information only, the event reports how many of its instances are active
      // without one being taken.
      FMOD::Event event;
      SoundSystem::getEventSystem().getEvent("dovik_ep2/test/loop", FMOD::EventModeInfoOnly,
                                             &event);
      FMOD::EventInfo info;
      event.getInfo(nullptr, nullptr, &info);
      return info.instancesActive > 0;
   }

   // Both arguments are pasted in as script source: Hero is a bare object name, while an empty
   // string or a word has to bring its own quotes.
   static std::string trigger(const char* who, const char* entered)
   {
      return std::string("Gong.onTrigger(\"unused\", ") + who + ", " + entered + ");";
   }
};

TEST_F(SoundEmitter, ScriptMakesAPlacedMarker)
{
   EXPECT_STREQ(emitter->getClassName(), "FMODEmitter");
   EXPECT_EQ(emitter->getType() & MarkerObjectType, MarkerObjectType);
   EXPECT_TRUE(emitter->getNetFlags() & NetObject::Ghostable);
   EXPECT_EQ(emitter->getContainer(), &gServerContainer);
   EXPECT_STREQ(emitter->getEventPath(), "dovik_ep2/test/loop");
   // The object box spans the scale, and the world box scales it once more.
   EXPECT_EQ(emitter->getObjBox().min, Point3F(-2, -2, -2));
   // The box of -2 to 2, scaled by 2, spans -4 to 4; moved to (1, 2, 3) it runs from (-3, -2, -1)
   // to (5, 6, 7).
   const Box3F& box = emitter->getWorldBox();
   EXPECT_EQ(box.min, Point3F(-3, -2, -1));
   EXPECT_EQ(box.max, Point3F(5, 6, 7));
   EXPECT_EQ(emitter->getRenderTransform().getPosition(), Point3F(1, 2, 3));
   // Even with every mask bit set, nothing is left over to send later. The null connection and
   // stream mean the call must not use either.
   EXPECT_EQ(emitter->packUpdate(nullptr, ~0u, nullptr), 0u);

   // Methods on the emitter's own name, and the class's through it.
   Con::evaluate("function Gong::ring(%this) { return \"ring \" @ %this.FMOD_Event; }");
   EXPECT_STREQ(Con::evaluate("return Gong.ring();"), "ring dovik_ep2/test/loop");
   EXPECT_STREQ(Con::evaluate("return Gong.isMethod(\"onTrigger\");"), "1");
   EXPECT_STREQ(Con::evaluate("return Gong.position;"), "1 2 3");

   // From here on `emitter` dangles, so the check looks the object up by name.
   Con::evaluate("Gong.delete();");
   EXPECT_FALSE(Sim::findObject("Gong"));
}

TEST_F(SoundEmitter, OnlyTheControlledCharacterTriggersIt)
{
   struct Case
   {
      const char* who;
      const char* entered;
      bool playsAfter;
   };
   // The rows run in order and each starts from the state the last one left. Only 1 starts the
   // loop; 0, 2 and a word that is no number stop it. The ignored callers all pass 0 while the
   // loop plays, so a trigger wrongly accepted from one of them would show as silence.
   const Case cases[] = {
       {"Hero", "1", true},       {"Hero", "0", false},     {"Hero", "1", true},
       {"Hero", "2", false},      {"Hero", "1", true},      {"Stranger", "0", true},
       {"Thought", "0", true},    {"99999", "0", true},     {"\"\"", "0", true},
       {"Hero", "\"yes\"", false},
   };
   for (const Case& c : cases)
   {
      Con::evaluate(trigger(c.who, c.entered).c_str());
      EXPECT_EQ(loopPlays(), c.playsAfter) << c.who << " " << c.entered;
   }
   Con::evaluate(trigger("Hero", "1").c_str());
   FMOD::Event instance;
   // Taking a real instance is the way to read its position, but it also stops the loop, which is
   // why the trigger is fired again afterwards.
   SoundSystem::getEventSystem().getEvent("dovik_ep2/test/loop", FMOD::EventModeDefault,
                                          &instance);
   FMOD::Test::EventState state = stateOf(instance);
   EXPECT_EQ(state.position.x, 1.0f);
   EXPECT_EQ(state.position.y, 2.0f);
   EXPECT_EQ(state.position.z, 3.0f);

   Con::evaluate(trigger("Hero", "1").c_str());
   setControlPlayerQuery(nullptr);
   Con::evaluate(trigger("Hero", "0").c_str());
   EXPECT_TRUE(loopPlays()) << "no controlled character: nothing happens";
}

TEST_F(SoundEmitter, AGhostIgnoresItsTrigger)
{
   struct GhostEmitter : FMODEmitter
   {
      // The flag is set in the constructor so that the object is already a ghost when it
      // registers.
      GhostEmitter() { mNetFlags |= IsGhost; }
   };
   GhostEmitter* ghost = new GhostEmitter;
   ghost->setDataField(StringTable->insert("FMOD_Event"), nullptr, "dovik_ep2/test/loop");
   ASSERT_TRUE(ghost->registerObject());
   // The same character and value start the loop on Gong, so the silence comes from the ghost
   // flag.
   ghost->onTrigger(sHero, 1);
   EXPECT_FALSE(loopPlays());
   ghost->deleteObject();
}

TEST_F(SoundEmitter, AnEmptyEventIsNotFound)
{
   Con::evaluate("new FMODEmitter(Silent);");
   // Capturing begins after the emitter is made, so the exact comparison covers just the lines its
   // trigger prints.
   ConsoleCapture capture;
   Con::evaluate("Silent.onTrigger(0, Hero, 1);");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"FMOD - couldn't find event "});
}

TEST_F(SoundEmitter, EditorBoxOnlyWhileEditingAndOncePerState)
{
   // The emitter in a graph's outdoor zone, seen by a camera 20 units
   // behind it looking along +y.
   SceneGraph graph(false);
   SceneRoot root;
   graph.addObjectToScene(&root);
   graph.addObjectToScene(emitter);
   MatrixF view;
   // The view has no rotation, so its offset is the camera position (1, -20, 3) negated.
   view.setPosition(Point3F(-1, 20, -3));
   auto makeState = [&] {
      auto state = std::make_unique<SceneState>(
          nullptr, graph.getZoneEnd(), -0.1, 0.1, -0.1, 0.1, 0.1, 1000.0, RectI(0, 0, 800, 600),
          Point3F(1, -20, 3), Point3F(0, 1, 0), view, 250.0f, 1000.0f, ColorF(), 1.0f);
      root.prepRenderImage(state.get(), 0, 0, true);
      return state;
   };
   // Both states stay alive to the end of the test, so they are distinct objects throughout.
   std::unique_ptr<SceneState> state = makeState(), other = makeState();

   EXPECT_FALSE(emitter->prepRenderImage(state.get(), 1, 0, false));
   EXPECT_EQ(state->getOpaqueImages().size(), 0u) << "not while playing";

   Con::setBoolVariable("$editingMission", true);
   emitter->prepRenderImage(state.get(), 1, 0, false);
   emitter->prepRenderImage(state.get(), 1, 0, false);
   ASSERT_EQ(state->getOpaqueImages().size(), 1u) << "once per state and key";
   const SceneRenderImage* image = state->getOpaqueImages()[0];
   EXPECT_EQ(image->obj, emitter);
   EXPECT_FALSE(image->isTranslucent);
   EXPECT_EQ(image->sortType, 0);
   EXPECT_EQ(image->translucentKey, 0u);
   // A new key adds a second image to the same state, and the same key used with the other state
   // adds one there.
   emitter->prepRenderImage(state.get(), 2, 0, false);
   emitter->prepRenderImage(other.get(), 2, 0, false);
   EXPECT_EQ(state->getOpaqueImages().size(), 2u);
   EXPECT_EQ(other->getOpaqueImages().size(), 1u);
   // The simulation keeps the emitter until TearDown, longer than this local graph lives, so it
   // has to leave the graph first.
   graph.removeObjectFromScene(emitter);
}

} // namespace
