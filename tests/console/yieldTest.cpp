// yield posts a call of a global function to the game interface's queue as
// script text.
#include "console/console.h"
#include "platform/gameInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ScriptTextGame : GameInterface
{
   std::vector<std::string> texts;
   void handleScriptEvent(const GameEvent* event) override
   {
      texts.push_back(reinterpret_cast<const ScriptEvent*>(event)->text);
   }
};

std::vector<std::string> yieldTexts(ScriptTextGame& game, std::vector<const char*> args)
{
   game.texts.clear();
   args.insert(args.begin(), "yield");
   Con::executeGlobal(S32(args.size()), args.data());
   game.processEvents();
   return game.texts;
}

TEST(Yield, PostsTheCallWithQuotedArguments)
{
   ScriptTextGame game;
   struct Case
   {
      std::vector<const char*> args;
      const char* text;
   };
   const Case cases[] = {
       {{"f", "1", "2"}, "f(\"1\",\"2\");"},
       {{"f"}, "f();"},
       {{"f", ""}, "f(\"\");"},
       // Quotes and backslashes stay inside their argument.
       {{"f", "a\",\"b", "c\\"}, "f(\"a\\\",\\\"b\",\"c\\\\\");"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(yieldTexts(game, c.args), std::vector<std::string>{c.text});

   // Nothing to call, nothing posted.
   EXPECT_TRUE(yieldTexts(game, {}).empty());

   // A long call is cut to the 511 characters the record holds.
   std::string longArg(600, 'x');
   std::vector<std::string> cut = yieldTexts(game, {"f", longArg.c_str()});
   ASSERT_EQ(cut.size(), 1u);
   EXPECT_EQ(cut[0].size(), 511u);
   EXPECT_EQ(cut[0].substr(0, 4), "f(\"x");
}

} // namespace
