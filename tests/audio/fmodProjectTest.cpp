// The sound project file: what reads, what is refused, and how the event
// system reports a missing or damaged project.
#include "soundFixture.h"

#include <gtest/gtest.h>

using namespace soundtest;
using FMOD::ProjectDesc;

namespace {

// Checks the project reader by encoding a known good project, spoiling either the description or
// the encoded bytes, and expecting a refusal with an exact message. The helper here feeds bytes to
// FMOD::readProject() and passes the error on when the caller asks for it. The last test puts bad
// files on disk instead and loads them twice, first through a bare event system and then through
// SoundSystem, to see what is reported and what is printed.
bool reads(const std::string& bytes, std::string* why = nullptr)
{
   ProjectDesc desc;
   std::string error;
   bool ok = FMOD::readProject(reinterpret_cast<const U8*>(bytes.data()), U32(bytes.size()),
                               desc, error);
   if (why)
      *why = error;
   return ok;
}

TEST(SoundProject, ReadsBackWhatWasEncoded)
{
   ProjectDesc in = testProject();
   std::vector<U8> bytes;
   FMOD::encodeProject(in, bytes);
   ProjectDesc out;
   std::string error;
   ASSERT_TRUE(FMOD::readProject(bytes.data(), U32(bytes.size()), out, error)) << error;
   EXPECT_EQ(out.name, "dovik_ep2");
   // The sizes are asserted, not just expected, because the loop below indexes the result by the
   // input's count.
   ASSERT_EQ(out.categories.size(), in.categories.size());
   ASSERT_EQ(out.events.size(), in.events.size());
   for (std::size_t i = 0; i < in.events.size(); ++i)
   {
      EXPECT_EQ(out.events[i].name, in.events[i].name);
      EXPECT_EQ(out.events[i].group, in.events[i].group);
      EXPECT_EQ(out.events[i].category, in.events[i].category);
      EXPECT_EQ(out.events[i].systemId, in.events[i].systemId);
      EXPECT_EQ(out.events[i].duration, in.events[i].duration);
      EXPECT_EQ(out.events[i].maxInstances, in.events[i].maxInstances);
   }
}

TEST(SoundProject, EveryShortenedFileIsRefused)
{
   std::string bytes = projectBytes(testProject());
   // Every proper prefix is tried, from no bytes to one short of the whole, so a cut at any field
   // boundary is covered as well as one inside a field. With the extra byte below, the reader has
   // to end exactly at the end of the file.
   for (std::size_t length = 0; length < bytes.size(); ++length)
      EXPECT_FALSE(reads(bytes.substr(0, length))) << "length " << length;
   EXPECT_FALSE(reads(bytes + '\0')) << "a byte too many";
}

TEST(SoundProject, DamagedDescriptionsAreRefused)
{
   using P = ProjectDesc;
   struct Case
   {
      const char* what;
      void (*damage)(P&);
      const char* error;
   };
   // encodeProject() writes a damaged description as it stands, so the refusal comes from the
   // reader. A parent must come before its child, so both a later index and the entry's own index
   // fail. Names are compared without case, as "TEST" clashes with group 0, "test", and the
   // message quotes the later entry's spelling.
   const Case cases[] = {
       {"empty project name", [](P& p) { p.name.clear(); }, "empty name"},
       {"slash in a name", [](P& p) { p.groups[0].name = "a/b"; }, "bad character in a name"},
       {"control character", [](P& p) { p.events[0].name = "be\x01p"; },
        "bad character in a name"},
       {"group parent after the group", [](P& p) { p.groups[3].parent = 5; },
        "group parent out of order"},
       {"category that is its own parent", [](P& p) { p.categories[4].parent = 4; },
        "category parent out of order"},
       {"two groups of one name in another case",
        [](P& p) { p.groups[1].name = "TEST"; }, "duplicate group TEST"},
       {"two categories of one path", [](P& p) { p.categories[12].name = "Music"; },
        "duplicate category Music"},
       {"two events of one path", [](P& p) { p.events[1].name = "Beep"; },
        "duplicate event Beep"},
       {"two events of one system id", [](P& p) { p.events[2].systemId = 1; },
        "duplicate system id"},
       {"event in no group", [](P& p) { p.events[0].group = 99; }, "event group out of range"},
       {"event in no category", [](P& p) { p.events[0].category = 99; },
        "event category out of range"},
       {"no instances", [](P& p) { p.events[0].maxInstances = 0; }, "bad instance count"},
       {"too many instances", [](P& p) { p.events[0].maxInstances = 65; },
        "bad instance count"},
       {"a top-level master", [](P& p) { p.categories[9].name = "Master"; },
        "category master is the root"},
   };
   for (const Case& c : cases)
   {
      // A new copy for each case, so that one row's damage does not carry over into the next.
      ProjectDesc p = testProject();
      c.damage(p);
      std::string why;
      EXPECT_FALSE(reads(projectBytes(p), &why)) << c.what;
      EXPECT_EQ(why, c.error) << c.what;
   }
}

TEST(SoundProject, LyingHeadersAreRefusedBeforeAnythingIsAllocated)
{
   std::string good = projectBytes(testProject());
   // Offsets of the words after the project name.
   const std::size_t categoryCount = 4 + 4 + 1 + 9;
   struct Case
   {
      const char* what;
      std::size_t offset;
      std::string bytes;
      const char* error;
   };
   // Bytes that include zeros need the explicit length of 4, since a plain literal would end at
   // the first zero. Taken low byte first, the first count is 0x0FFF, or 4095, and the second is
   // the largest 32-bit value.
   const Case cases[] = {
       {"magic", 0, "SPRX", "not a sound project"},
       {"version", 4, std::string("\x02\0\0\0", 4), "unknown version"},
       {"category count beyond the file", categoryCount, std::string("\xff\x0f\0\0", 4),
        "bad category count"},
       {"category count beyond any project", categoryCount, "\xff\xff\xff\xff",
        "bad category count"},
   };
   for (const Case& c : cases)
   {
      std::string bytes = good;
      // The replacement is as long as what it covers, so the file keeps its size and the rest of
      // its content, and the error can come from this field alone.
      bytes.replace(c.offset, c.bytes.size(), c.bytes);
      std::string why;
      EXPECT_FALSE(reads(bytes, &why)) << c.what;
      EXPECT_EQ(why, c.error) << c.what;
   }
}

// Empty, but needed: GoogleTest does not allow TEST and TEST_F in one suite, so the tests that
// need the folders and the clock get a suite name of their own.
class SoundProjectLoad : public SoundTest
{
};

TEST_F(SoundProjectLoad, MissingOrDamagedProjectLeavesSoundSilent)
{
   struct Case
   {
      const char* what;
      std::string bytes;  ///< empty: no file at all
      FMOD::RESULT result;
      std::vector<std::string> printed;
   };
   const std::string good = projectBytes(testProject());
   const Case cases[] = {
       {"missing", "", FMOD::ErrFileNotFound, {}},
       {"truncated", good.substr(0, good.size() / 2), FMOD::ErrFileBad,
        {"Sound project dovik/data/sounds/ep_2/dovik_ep2.fev: truncated"}},
       {"not a project", "hello", FMOD::ErrFileBad,
        {"Sound project dovik/data/sounds/ep_2/dovik_ep2.fev: not a sound project"}},
   };
   for (const Case& c : cases)
   {
      // SetUp() and the previous case leave a file here, and the "missing" case needs there to be
      // none.
      std::filesystem::remove(mainDir + "/" + ProjectPath);
      if (!c.bytes.empty())
         writeText(mainDir + "/" + ProjectPath, c.bytes);

      FMOD::EventSystem es;
      FMOD::EventSystem_Create(&es);
      es.init(32, 0, nullptr, 0);
      es.setMediaPath(SoundSystem::MediaPath);
      FMOD::EventProject project;
      ConsoleCapture capture;
      EXPECT_EQ(es.load(SoundSystem::ProjectFile, nullptr, &project), c.result) << c.what;
      EXPECT_FALSE(project);
      EXPECT_EQ(capture.texts(), c.printed) << c.what;
      // Released before start() below, so that the second half runs on the system that SoundSystem
      // sets up itself.
      es.release();

      // Through the sound system: the failures are kept, not printed, and
      // the game goes on with nothing playing; only a missing event is told.
      capture.clear();
      start();
      EXPECT_NE(gSoundFlags.lastError, 0);
      EXPECT_FALSE(SoundSystem::playEvent("dovik_ep2/test/beep"));
      EXPECT_FALSE(SoundSystem::isCategoryPaused("music"));
      SoundSystem::update();
      // The load through SoundSystem prints the same line as the direct one, or none for a missing
      // file, and the failed play adds its own line after it.
      std::vector<std::string> printed = c.printed;
      printed.push_back("FMOD - couldn't find event dovik_ep2/test/beep");
      EXPECT_EQ(capture.texts(), printed) << c.what;
      // Each case shuts sound down again so that the next start() really loads the next file.
      SoundSystem::shutdown();
   }
}

} // namespace
