// The shape constructor datablock: sequences imported from sequence files
// under the names the datablock gives, named triggers in sorted slots, the
// failures of its preload, and its network form.
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "shapeTestUtil.h"
#include "ts/tsShapeConstruct.h"

namespace {

// Builds a small hero shape and two animation files in a temporary folder, then runs the shape
// constructor datablock over them. A block names its shape, a list of sequence entries and a list
// of trigger texts; preload loads the shape, imports the sequences and places the triggers, and
// the tests then inspect the shape itself. Entries go into the block before preload, because the
// shape is marked as constructed on success and is not extended again. The last test leaves the
// files alone and sends a block through a bit stream.
const char* const kHero = "version 29\nnode root\nnode leg parent root\n"
                          "object box node root\nmesh box 1 1 1\ndetail detail64 64\n";

/// hero.dts without sequences, and one sequence file per animation.
struct HeroFiles : TempFolder
{
   HeroFiles()
   {
      // Function-local static, so the resource type is registered once per process however many
      // fixtures are built. The comma expression discards the call's own result and yields true.
      static const bool registered = (TSShape::registerResourceType(*ResourceMgr::getShared()), true);
      (void)registered;
      const std::vector<U8> hero = describedBytes(kHero);
      write("hero.dts", std::string(hero.begin(), hero.end()));
      for (const char* name : {"walk", "run"})
      {
         std::unique_ptr<TSShape> source = makeShape(std::string(kHero) + "sequence " + name +
                                                     "_src cyclic keys 3\nspin leg 1 0 0\n");
         // A fixed 64 KiB buffer takes the sequence file; the stream position afterwards tells how
         // much of it was used, and just those bytes go to disk.
         std::vector<U8> bytes(1 << 16);
         MemStream stream(U32(bytes.size()), bytes.data(), false, true);
         EXPECT_TRUE(source->writeSequenceFile(stream));
         write(std::string(name) + ".dsq", std::string(bytes.begin(), bytes.begin() + stream.getPosition()));
      }
      write("junk.dsq", "\x1d\0\0\0\x01\0\0\0");
   }
   StringTableEntry file(const std::string& name) const
   {
      return StringTable->insert((path + "/" + name).c_str());
   }
   // A sequence entry is a file path, blanks and the name to import under. Blank, tab, blank
   // stands between them here, so the split has to cope with a mixed run of white space.
   StringTableEntry entry(const std::string& fileName, const char* sequence) const
   {
      return StringTable->insert((path + "/" + fileName + " \t " + sequence).c_str());
   }
};

// The field works as an inbox: the text must be in it before onStaticModified is called, which
// moves it to the trigger list and leaves the field null. Setting the field alone adds nothing.
void addTrigger(TSShapeConstructor& block, const char* text)
{
   block.mAnimTrigger = StringTable->insert(text);
   block.onStaticModified("animTrigger");
}

struct Preload
{
   bool ok;
   std::string error;
   std::vector<std::string> lines;
};

// The capture is constructed before the call so that it takes what preload prints. The error
// buffer starts empty, so a failure that writes no message comes back as an empty string.
Preload preload(TSShapeConstructor& block)
{
   ConsoleCapture capture;
   char error[SimDataBlock::PreloadErrorSize] = "";
   const bool ok = block.preload(true, error);
   return {ok, error, capture.texts()};
}

// Two lookups: name to name index, then index to sequence. A name the shape does not hold gives -1
// without asking for a sequence.
S32 sequenceNamed(const TSShape& shape, const char* name)
{
   const S32 nameIndex = shape.findName(name);
   return nameIndex < 0 ? -1 : shape.findSequence(nameIndex);
}

} // namespace

TEST(ShapeConstructor, ImportsNamedSequencesAndSortsTriggersIntoSlots)
{
   HeroFiles files;
   TSShapeConstructor block;
   block.mShape = files.file("hero.dts");
   block.mSequence[0] = files.entry("walk.dsq", "walk");
   block.mSequence[1] = files.entry("run.dsq", "Run");
   addTrigger(block, "walk 0.5 footL");
   addTrigger(block, "walk 0.9 footR left");
   // A trigger text reads: sequence, position, trigger name, then up to two optional strings. This
   // one gives one string, the next gives three words of which a and b are kept, and the trailing
   // blanks of the fourth must not count as a string.
   addTrigger(block, "  Run\t0.25 step a b sixth");
   addTrigger(block, "walk 0.1 tap   ");
   addTrigger(block, "nosuch 0.5 x");
   addTrigger(block, "walk 0.5");
   EXPECT_EQ(block.mAnimTrigger, nullptr);

   const Preload result = preload(block);
   ASSERT_TRUE(result.ok) << result.error;
   TSShape* shape = block.getShape();
   ASSERT_TRUE(shape);
   EXPECT_TRUE(shape->sequencesConstructed);
   const S32 walk = sequenceNamed(*shape, "walk");
   // The datablock said "Run", so finding "RUN" shows that the lookup ignores case.
   const S32 run = sequenceNamed(*shape, "RUN");
   ASSERT_GE(walk, 0);
   ASSERT_GE(run, 0);
   // The name inside the sequence file leads to the same sequence as the name given by the
   // datablock.
   EXPECT_EQ(sequenceNamed(*shape, "walk_src"), walk);

   // Sorted without regard to case: "  Run..." (leading blanks sort first),
   // "nosuch ...", "walk 0.1", "walk 0.5", "walk 0.5 footL", "walk 0.9".
   struct Slot
   {
      S32 slot;
      F32 pos;
      const char* name;
      const char* a;
      const char* b;
   };
   const Slot slots[] = {{0, 0.25f, "step", "a", "b"},
                         {2, 0.1f, "tap", nullptr, nullptr},
                         {4, 0.5f, "footL", nullptr, nullptr},
                         {5, 0.9f, "footR", "left", nullptr}};
   for (const Slot& s : slots)
   {
      // A failing expectation then prints the slot it belongs to.
      SCOPED_TRACE(s.slot);
      const TSShape::Trigger& trigger = shape->triggers[s.slot];
      EXPECT_TRUE(trigger.on);
      EXPECT_FALSE(trigger.invertOnReverse);
      EXPECT_EQ(trigger.index, s.slot);
      EXPECT_FLOAT_EQ(trigger.pos, s.pos);
      // Strings are compared as pointers, which works because both sides come from the string
      // table.
      EXPECT_EQ(trigger.stringA, s.a ? StringTable->insert(s.a) : nullptr);
      EXPECT_EQ(trigger.stringB, s.b ? StringTable->insert(s.b) : nullptr);
      EXPECT_EQ(shape->triggerNameHashes[s.slot], TSShape::animTriggerNameHash(s.name));
   }
   // Slot 1 names a sequence the shape lacks and slot 3 has no trigger name. Both keep their place
   // in the sorted order, so the later triggers do not move down.
   for (S32 skipped : {1, 3})
      EXPECT_EQ(shape->triggerNameHashes[skipped], 0);
   const TSShape::Sequence& walkSequence = shape->sequences[walk];
   EXPECT_EQ(walkSequence.firstTrigger, 2);
   // The count is of triggers placed for walk, in slots 2, 4 and 5; the skipped slot 3 is not
   // among them.
   EXPECT_EQ(walkSequence.numTriggers, 3);
   EXPECT_TRUE(walkSequence.flags & TSShape::MakePath);
   EXPECT_TRUE(walkSequence.hasNamedTriggers);
   EXPECT_EQ(shape->sequences[run].firstTrigger, 0);
   EXPECT_EQ(shape->sequences[run].numTriggers, 1);

   // A second constructor for the completed shape succeeds and adds nothing.
   TSShapeConstructor second;
   second.mShape = block.mShape;
   // This entry would fail if it were loaded, so success shows that the sequences of a completed
   // shape are not looked at.
   second.mSequence[0] = files.entry("junk.dsq", "other");
   const size_t sequences = shape->sequences.size();
   EXPECT_TRUE(preload(second).ok);
   EXPECT_EQ(shape->sequences.size(), sequences);
}

TEST(ShapeConstructor, FailedSequencesLeaveTheShapeToTryAgain)
{
   HeroFiles files;
   TSShapeConstructor block;
   block.mShape = files.file("hero.dts");
   block.mSequence[0] = files.entry("walk.dsq", "walk");
   block.mSequence[1] = files.entry("missing.dsq", "gone");
   block.mSequence[2] = files.entry("junk.dsq", "junk");
   block.mSequence[3] = StringTable->insert("no-separator");
   block.mSequence[5] = files.entry("run.dsq", "run"); // after a null entry: never loaded
   Preload result = preload(block);
   EXPECT_FALSE(result.ok);
   const std::string junk = std::string(files.entry("junk.dsq", "junk"));
   // The missing file fails first, the junk file then replaces its message, and the entry without
   // a separator leaves that message standing. A failure does not stop the walk through the
   // entries.
   EXPECT_EQ(result.error, "Load sequence " + junk + " failed for " + block.mShape);
   TSShape* shape = block.getShape();
   ASSERT_TRUE(shape);
   EXPECT_FALSE(shape->sequencesConstructed);
   // Walk was imported before the failures and stays in the shape although preload failed.
   EXPECT_EQ(shape->sequences.size(), 1u);
   EXPECT_EQ(sequenceNamed(*shape, "run"), -1);

   // Tried again: the imported sequence is skipped by its name.
   block.mSequence[2] = nullptr;
   result = preload(block);
   EXPECT_EQ(result.error, "Missing sequence " + std::string(files.entry("missing.dsq", "gone")) +
                              " for " + block.mShape);
   EXPECT_EQ(shape->sequences.size(), 1u);
   // Just walk remains and it is already present, so nothing fails and the shape is marked as
   // constructed.
   block.mSequence[1] = nullptr;
   EXPECT_TRUE(preload(block).ok);
   EXPECT_TRUE(shape->sequencesConstructed);

   TSShapeConstructor noShape;
   noShape.mShape = files.file("absent.dts");
   result = preload(noShape);
   EXPECT_FALSE(result.ok);
   // A shape that cannot be loaded fails without writing a message.
   EXPECT_EQ(result.error, "");
}

TEST(ShapeConstructor, PacksAndUnpacksAnEqualDatablock)
{
   TSShapeConstructor block;
   block.mShape = StringTable->insert("shapes/hero.dts");
   block.mSequence[0] = StringTable->insert("shapes/walk.dsq walk");
   block.mSequence[1] = StringTable->insert("shapes/run.dsq run");
   for (S32 i = 0; i < 300; ++i)
   {
      // One capture per trigger: the first that finds the list full prints one line, and those
      // after it are dropped silently.
      ConsoleCapture capture;
      addTrigger(block, ("walk 0." + std::to_string(i) + " t").c_str());
      EXPECT_EQ(capture.texts().size(), i == TSShapeConstructor::MaxTriggers ? 1u : 0u) << i;
   }
   EXPECT_EQ(block.mTriggerCount, TSShapeConstructor::MaxTriggers);

   std::vector<U8> bytes(1 << 16);
   BitStream out(bytes.data(), S32(bytes.size()));
   block.packData(&out);
   BitStream in(bytes.data(), S32(bytes.size()));
   TSShapeConstructor copy;
   copy.unpackData(&in);
   // Pointer equality again: unpacking has to put the strings into the string table.
   EXPECT_EQ(copy.mShape, block.mShape);
   for (S32 i = 0; i < TSShapeConstructor::MaxSequences; ++i)
      EXPECT_EQ(copy.mSequence[i], block.mSequence[i]) << i;
   for (S32 i = 0; i < TSShapeConstructor::MaxTriggers; ++i)
      EXPECT_EQ(copy.mTriggers[i], block.mTriggers[i]) << i;
   EXPECT_EQ(copy.mTriggerCount, block.mTriggerCount);

   // A forged trigger count reads no more than the list holds.
   std::vector<U8> forged(1 << 12);
   // The fields are written by hand in the order unpackData takes them, so this must change along
   // with the packing. Minus one in 32 bits sets each bit, a count far above the list's size, and
   // the result must be held at MaxTriggers.
   BitStream write(forged.data(), S32(forged.size()));
   write.writeString("a.dts");
   write.writeInt(0, 7);
   write.writeInt(-1, 32);
   BitStream read(forged.data(), S32(forged.size()));
   TSShapeConstructor victim;
   victim.unpackData(&read);
   EXPECT_EQ(victim.mTriggerCount, TSShapeConstructor::MaxTriggers);
}
