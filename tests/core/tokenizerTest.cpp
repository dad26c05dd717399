#include "core/memStream.h"
#include "core/tokenizer.h"
#include "platform/platformAssert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Records every assertion instead of showing it.
struct RecordingSink : PlatformAssert
{
   std::vector<std::string> messages;
   bool process(Type type, const char* file, U32 line, const char* message) override
   {
      EXPECT_EQ(type, Fatal_ISV);
      messages.push_back(message);
      return false;
   }
};

struct TokenizerFixture : ::testing::Test
{
   RecordingSink* sink = new RecordingSink;
   std::string text;
   Tokenizer tok;

   void SetUp() override { installAssertSink(sink); }
   void TearDown() override { destroyAssertSink(); }

   void load(const std::string& t)
   {
      text = t;
      MemStream stream(U32(text.size()), text.data());
      ASSERT_TRUE(tok.openFile(&stream));
   }
   // Every token up to the end, with its line: "a@0".
   std::vector<std::string> tokens()
   {
      std::vector<std::string> out;
      for (;;)
      {
         bool more = tok.advanceToken(true);
         if (tok.tokenAvailable())
            out.push_back(std::string(tok.getToken()) + "@" + std::to_string(tok.getCurrentLine()));
         if (!more)
            return out;
      }
   }
};

typedef std::vector<std::string> Tokens;

TEST_F(TokenizerFixture, TokensQuotesCommentsAndLines)
{
   load("a b \"c d\" // comment\ne\n");
   EXPECT_EQ(tokens(), (Tokens{"a@0", "b@0", "c d@0", "e@1"}));

   load("x\n\n\r\ny\n");  // a run of line breaks is one line
   EXPECT_EQ(tokens(), (Tokens{"x@0", "y@1"}));

   load("a/b ab//c\n/ //x\nq ");
   EXPECT_EQ(tokens(), (Tokens{"a/b@0", "ab@0", "/@1", "q@2"}));

   load("\"\" z \"q\"rest ");  // an empty pair is an empty token
   EXPECT_EQ(tokens(), (Tokens{}));
   tok.reset();
   EXPECT_FALSE(tok.advanceToken(true));
   EXPECT_TRUE(tok.advanceToken(true));
   EXPECT_STREQ(tok.getToken(), "z");
   EXPECT_TRUE(tok.advanceToken(true));
   EXPECT_STREQ(tok.getToken(), "q");  // a quote ends its token
   EXPECT_TRUE(sink->messages.empty());
}

TEST_F(TokenizerFixture, EndOfBufferAndLineBreaks)
{
   // The last token is read but reported false: the buffer is used up.
   load("one two");
   EXPECT_TRUE(tok.advanceToken(true));
   EXPECT_FALSE(tok.advanceToken(true));
   EXPECT_STREQ(tok.getToken(), "two");
   EXPECT_TRUE(tok.endOfFile());

   // Without crossLine a line break gives an empty token and stays put.
   load("a\nb\n");
   EXPECT_TRUE(tok.advanceToken(false));
   U32 pos = tok.getCurrentPos();
   EXPECT_FALSE(tok.advanceToken(false));
   EXPECT_FALSE(tok.tokenAvailable());
   EXPECT_EQ(tok.getCurrentPos(), pos);
   EXPECT_TRUE(tok.advanceToken(true));
   EXPECT_STREQ(tok.getToken(), "b");

   load("");
   EXPECT_FALSE(tok.advanceToken(true));
   EXPECT_TRUE(tok.endOfFile());
}

TEST_F(TokenizerFixture, Positioning)
{
   load("alpha beta gamma beta end\n");
   EXPECT_TRUE(tok.advanceToken(true));
   EXPECT_TRUE(tok.advanceToken(true));
   EXPECT_TRUE(tok.stepBack());
   EXPECT_STREQ(tok.getToken(), "alpha");
   EXPECT_TRUE(tok.setCurrentPos(6));
   EXPECT_STREQ(tok.getToken(), "beta");
   EXPECT_TRUE(tok.tokenICmp("BETA"));

   EXPECT_FALSE(tok.findToken("ALPHA"));  // the first token is passed over
   EXPECT_TRUE(tok.findToken("GAMMA"));
   EXPECT_STREQ(tok.getToken(), "gamma");
   EXPECT_TRUE(tok.findToken(11, "beta"));  // not the one at 11 itself, the later one
   EXPECT_EQ(tok.getCurrentPos(), 22u);
   EXPECT_FALSE(tok.findToken("missing"));
}

TEST_F(TokenizerFixture, MalformedInputIsReportedAndReadOn)
{
   tok.reset();
   load("\"open\nquote\" next\n");
   EXPECT_TRUE(tok.advanceToken(true));
   EXPECT_STREQ(tok.getToken(), "open\nquote");
   ASSERT_EQ(sink->messages.size(), 1u);
   EXPECT_EQ(sink->messages[0], "End of line reached before end of quote.  Quote started: (: 0)");

   load("x \"never closed");
   tok.advanceToken(true);
   EXPECT_FALSE(tok.advanceToken(true));
   EXPECT_STREQ(tok.getToken(), "never closed");
   EXPECT_EQ(sink->messages.back(), "End of file before quote closed.  Quote started: (: 0)");

   load("a\n\n");
   tok.advanceToken(true);
   tok.advanceToken(true, true);
   EXPECT_EQ(sink->messages.back(), "Error parsing:  at or around line: 1");

   // A token longer than the token field is cut, and the next one is intact.
   load(std::string(3000, 'k') + " after\n");
   EXPECT_TRUE(tok.advanceToken(true));
   EXPECT_EQ(std::string(tok.getToken()), std::string(1023, 'k'));
   EXPECT_TRUE(tok.advanceToken(true));
   EXPECT_STREQ(tok.getToken(), "after");
   EXPECT_EQ(sink->messages.size(), 3u);
}

TEST_F(TokenizerFixture, OpensFilesByName)
{
   std::string path = std::string(GAME_BINARY_DIR) + "/tokenizerTest.txt";
   FILE* f = fopen(path.c_str(), "wb");
   ASSERT_NE(f, nullptr);
   fputs("first \"second one\"\nthird\n", f);
   fclose(f);

   ASSERT_TRUE(tok.openFile(path.c_str()));
   EXPECT_STREQ(tok.getFileName(), path.c_str());
   EXPECT_EQ(tokens(), (Tokens{"first@0", "second one@0", "third@1"}));

   // A second file replaces the first; a missing one changes nothing.
   load("other\n");
   EXPECT_FALSE(tok.openFile((path + ".missing").c_str()));
   EXPECT_STREQ(tok.getFileName(), path.c_str());
   tok.reset();
   EXPECT_TRUE(tok.advanceToken(true));
   EXPECT_STREQ(tok.getToken(), "other");
   remove(path.c_str());
}

} // namespace
