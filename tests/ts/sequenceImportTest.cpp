// Sequence files: writing a shape's sequences and importing them into a
// shape of the same nodes, the node matching by name, and the refusals that
// leave the shape as it was.
#include "shapeTestUtil.h"

namespace {

// Node numbers follow the order here: root 0, the two arms 1 and 2, tip 3. The tests rely on these
// numbers in their sets and expected index lists, so adding or moving a node changes them. The
// arms share a name on purpose, and only a number such as @1 tells them apart.
const std::string kNodes = R"(
node root
node arm parent root
node arm parent root
node tip parent @1
object box node root
mesh box 1 1 1
detail detail64 64
)";

// Built from kNodes while the program starts, so it has to stay below it: globals of one source
// file are initialised in the order they are defined. The tip is the only node with visibility
// keys, which several tests count on.
const std::string kAnimated = kNodes + R"(
sequence wave cyclic duration 2 keys 3
spin arm 0 0 1
move tip 0 0 1
visibility tip 1 0.5 0
scale root uniform 1 2 3
walk 2 90 3
trigger 0.5 3
trigger 0.9 4 off invert
sequence look blend keys 2
rotate @2 1 0 0 0 45
)";

std::vector<U8> sequenceFileOf(const TSShape& shape)
{
   // The stream writes into a fixed block of 64 KiB, and the position afterwards says how much of
   // it is the file. A shape with more keys than fit would need a larger block.
   std::vector<U8> bytes(1 << 16);
   MemStream stream(U32(bytes.size()), bytes.data(), false, true);
   EXPECT_TRUE(shape.writeSequenceFile(stream));
   bytes.resize(stream.getPosition());
   return bytes;
}

struct ImportResult
{
   bool ok;
   std::vector<std::string> lines;
};

ImportResult importBytes(TSShape& shape, std::vector<U8> bytes)
{
   // The capture has to exist before the import runs and is read before it goes out of scope, so
   // the result holds just the lines this import printed.
   ConsoleCapture capture;
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   const bool ok = shape.importSequences(stream);
   return {ok, capture.texts()};
}

/// A hand-made sequence file with empty key sections.
struct SequenceFile
{
   // A test that needs visibility keys has to raise this to 27, as bytes() leaves that section out
   // below it.
   U32 version = 22;
   std::vector<std::string> nodes;
   U32 rotations = 0;   ///< identity rotation keys (plus translations)
   U32 visibilities = 0;
   std::vector<std::pair<std::string, TSShape::Sequence>> sequences;

   // Lays the sections out by hand, in the order the importer reads them, so that a test can state
   // sets and counts that do not agree. Names are a length followed by the characters without a
   // terminator. Nothing is checked here; judging the file is left to the import.
   std::vector<U8> bytes() const
   {
      std::vector<U8> out(1 << 16);
      MemStream s(U32(out.size()), out.data(), false, true);
      auto name = [&](const std::string& text) {
         s.write(U32(text.size()));
         s.write(U32(text.size()), text.data());
      };
      s.write(version);
      s.write(U32(nodes.size()));
      for (const std::string& node : nodes)
         name(node);
      s.write(U32(0));
      s.write(S32(0));
      const Quat16 rotation;
      const Point3F zero(0, 0, 0);
      if (version <= 21)
      {
         s.write(U32(nodes.size() + rotations));
         for (size_t k = 0; k < nodes.size() + rotations; ++k)
         {
            s.write(sizeof(rotation), &rotation);
            s.write(sizeof(zero), &zero);
         }
      }
      else
      {
         // Rotations and translations are two sections with a count each. Both get the same
         // number, so a sequence that animates one node over one key needs rotations = 1 to cover
         // both. The three scale sections that follow stay empty but still need their zero counts.
         s.write(rotations);
         for (U32 k = 0; k < rotations; ++k)
            s.write(sizeof(rotation), &rotation);
         s.write(rotations);
         for (U32 k = 0; k < rotations; ++k)
            s.write(sizeof(zero), &zero);
         for (S32 scales = 0; scales < 3; ++scales)
            s.write(U32(0));
      }
      if (version >= 27)
      {
         s.write(visibilities);
         for (U32 k = 0; k < visibilities; ++k)
            s.write(F32(1));
      }
      if (version >= 22)
         s.write(U32(0));
      s.write(U32(0));
      s.write(U32(sequences.size()));
      // Each sequence has its name in front of it as text, because the index in nameIndices only
      // has meaning in the name table of one shape.
      for (const auto& [text, sequence] : sequences)
      {
         name(text);
         sequence.write(s, false, S32(version));
      }
      s.write(U32(0));
      out.resize(s.getPosition());
      return out;
   }
};

/// What an import may change, to see that a refused one changed nothing.
std::vector<size_t> lengthsOf(const TSShape& shape)
{
   // Compares lengths and the flags word, not contents: a key overwritten in place would not show.
   // The names are included because a refused file must not leave its node or sequence names in
   // the table.
   return {shape.sequences.size(),        shape.nodeRotations.size(),
           shape.nodeTranslations.size(), shape.nodeUniformScales.size(),
           shape.nodeVisibilities.size(), shape.groundTranslations.size(),
           shape.groundRotations.size(),  shape.triggers.size(),
           shape.names.size(),            shape.poseRotations.size(),
           shape.flags};
}

// Lines are compared whole, so the two spaces after the colon count.
const std::string kBadFile = "Sequence import failed:  bad sequence file.";

} // namespace

// Writes one shape's sequences to memory, imports them into a shape with the same nodes and no
// keys, and compares every range and set. A second import of the same bytes then shows how far the
// ranges move once the target has keys of its own.
TEST(SequenceImport, WrittenFileImportsBackWithEqualKeysAndSequences)
{
   std::unique_ptr<TSShape> source = makeShape(kAnimated);
   std::unique_ptr<TSShape> target = makeShape(kNodes);
   ASSERT_TRUE(source && target);
   // A flag the shape already had; the import has to keep it while it adds its own.
   target->flags |= TSShape::IflInit;
   const S32 triggersBefore = S32(target->triggers.size());

   const std::vector<U8> file = sequenceFileOf(*source);
   ImportResult first = importBytes(*target, file);
   ASSERT_TRUE(first.ok) << (first.lines.empty() ? "" : first.lines[0]);
   EXPECT_TRUE(first.lines.empty());
   EXPECT_TRUE(target->flags & TSShape::IflInit);
   ASSERT_EQ(target->sequences.size(), source->sequences.size());

   for (size_t i = 0; i < source->sequences.size(); ++i)
   {
      const TSShape::Sequence& a = source->sequences[i];
      const TSShape::Sequence& b = target->sequences[i];
      SCOPED_TRACE(a.nameIndices[0]);
      // Compared as text, since the same name may have a different index in each shape.
      EXPECT_STREQ(target->getName(b.nameIndices[0]), source->getName(a.nameIndices[0]));
      // The writer's default version carries a default pose, so the import adds this flag to what
      // the source sequence had.
      EXPECT_EQ(b.flags, a.flags | TSShape::HasDefaultPose);
      EXPECT_EQ(b.numKeyframes, a.numKeyframes);
      EXPECT_EQ(b.duration, a.duration);
      EXPECT_EQ(b.rotationMatters, a.rotationMatters);
      EXPECT_EQ(b.translationMatters, a.translationMatters);
      EXPECT_EQ(b.scaleMatters, a.scaleMatters);
      EXPECT_EQ(b.nodeVisibilityMatters, a.nodeVisibilityMatters);
      EXPECT_EQ(b.numTriggers, a.numTriggers);
      EXPECT_EQ(b.firstTrigger, a.firstTrigger + triggersBefore);
      EXPECT_EQ(b.numGroundFrames, a.numGroundFrames);
      // The target had no keys, so the ranges land where they were.
      EXPECT_EQ(b.baseRotation, a.baseRotation);
      EXPECT_EQ(b.baseTranslation, a.baseTranslation);
      EXPECT_EQ(b.baseScale, a.baseScale);
      EXPECT_EQ(b.baseNodeVisibility, a.baseNodeVisibility);
      EXPECT_EQ(b.firstGroundFrame, a.firstGroundFrame);
      // Every node is named by the file, which numbers them as the shape does.
      EXPECT_EQ(b.nodeToPoseIndex, (std::vector<S32>{0, 1, 2, 3}));
      // Zero for both sequences: they share the one pose that came with their file. The pose array
      // therefore holds four rotations, one for each node, and not eight.
      EXPECT_EQ(b.basePoseRotation, 0);
   }
   const TSShape::Sequence& wave = target->sequences[0];
   EXPECT_TRUE(target->nodeRotations == source->nodeRotations);
   EXPECT_TRUE(target->nodeTranslations == source->nodeTranslations);
   EXPECT_TRUE(target->groundRotations == source->groundRotations);
   EXPECT_TRUE(target->groundTranslations == source->groundTranslations);
   EXPECT_EQ(target->poseRotations.size(), size_t(source->nodes.size()));
   EXPECT_EQ(target->nodeUniformScales, source->nodeUniformScales);
   EXPECT_EQ(target->nodeVisibilities, source->nodeVisibilities);
   // Only the tip, node 3, animates its visibility, so it gets key row 0 and the other nodes get
   // -1.
   EXPECT_EQ(wave.nodeToVisibilityKeyIndex, (std::vector<S32>{-1, -1, -1, 0}));
   EXPECT_FLOAT_EQ(target->triggers[wave.firstTrigger].pos, 0.5f);
   EXPECT_EQ(target->triggers[wave.firstTrigger + 1].index, 4);

   // A second import appends a second copy with its own ranges.
   const size_t fileTriggers = target->triggers.size() - size_t(triggersBefore);
   // A copy, not a reference: the next import appends to the sequences vector, which may move its
   // elements and leave wave dangling.
   const TSShape::Sequence once = wave;
   ASSERT_TRUE(importBytes(*target, file).ok);
   ASSERT_EQ(target->sequences.size(), 2 * source->sequences.size());
   const TSShape::Sequence& again = target->sequences[source->sequences.size()];
   EXPECT_EQ(again.firstTrigger, once.firstTrigger + S32(fileTriggers));
   EXPECT_EQ(again.baseRotation, once.baseRotation + S32(source->nodeRotations.size()));
   // The second file brings its own pose of four rotations, placed behind the first, so its base
   // is 4.
   EXPECT_EQ(again.basePoseRotation, S32(source->nodes.size()));
   // Both copies are called "wave"; the lookup gives the earlier one.
   EXPECT_EQ(target->findSequence(target->findName("wave")), 0);
}

TEST(SequenceImport, EveryWrittenVersionImports)
{
   std::unique_ptr<TSShape> source = makeShape(kAnimated);
   ASSERT_TRUE(source);
   // What the target receives depends on the version written: node visibility arrives from 27 on
   // and the default pose with 29, while rotations and ground frames arrive with all of them.
   for (S32 version = 22; version <= 29; ++version)
   {
      SCOPED_TRACE(version);
      std::vector<U8> bytes(1 << 16);
      MemStream stream(U32(bytes.size()), bytes.data(), false, true);
      ASSERT_TRUE(source->writeSequenceFile(stream, version));
      bytes.resize(stream.getPosition());
      std::unique_ptr<TSShape> target = makeShape(kNodes);
      ASSERT_TRUE(importBytes(*target, bytes).ok);
      ASSERT_EQ(target->sequences.size(), source->sequences.size());
      const TSShape::Sequence& wave = target->sequences[0];
      EXPECT_EQ(bool(wave.flags & TSShape::HasDefaultPose), version == 29);
      // Only the tip is in this set, and testAll still has to be true, so it asks whether the set
      // has a member at all, not whether it is full.
      EXPECT_EQ(wave.nodeVisibilityMatters.testAll(), version >= 27);
      EXPECT_EQ(wave.numGroundFrames, source->sequences[0].numGroundFrames);
      EXPECT_TRUE(target->nodeRotations == source->nodeRotations);
   }
   std::vector<U8> bytes(64);
   MemStream stream(U32(bytes.size()), bytes.data(), false, true);
   EXPECT_FALSE(source->writeSequenceFile(stream, 21));
}

TEST(SequenceImport, NodesMatchByNameAndOccurrence)
{
   std::unique_ptr<TSShape> shape = makeShape(kNodes);
   ASSERT_TRUE(shape);
   TSShape::Sequence spin;
   spin.numKeyframes = 1;
   spin.duration = 1;
   spin.rotationMatters.set(1); // the file's second "arm"
   spin.translationMatters.set(1);
   SequenceFile file;
   // File node 0 pairs with the first arm of the shape and file node 1 with the second, whatever
   // the case of the letters. Member 1 of the sequence therefore has to come back as shape node 2,
   // not 1.
   file.nodes = {"ARM", "arm"};
   file.rotations = 1;
   file.sequences = {{"spin", spin}};
   ASSERT_TRUE(importBytes(*shape, file.bytes()).ok);
   const TSShape::Sequence& imported = shape->sequences.back();
   EXPECT_TRUE(imported.rotationMatters.test(2));
   EXPECT_FALSE(imported.rotationMatters.test(1));
   // The file has no triggers, so its first trigger of 0 is moved to the end of the shape's list.
   EXPECT_EQ(imported.firstTrigger, S32(shape->triggers.size()));

   // A third "arm" has no shape node left; a new name none.
   struct Case
   {
      std::vector<std::string> nodes;
      std::string error;
   };
   const Case cases[] = {
      {{"arm", "arm", "arm"},
       "Sequence import failed: sequence node \"arm\" duplicated more in sequence than in shape."},
      {{"root", "elbow"},
       "Sequence import failed:  sequence node \"elbow\" not found in base shape."},
      {{""}, "Sequence import failed:  sequence node \"\" not found in base shape."},
   };
   for (const Case& c : cases)
   {
      // Taken anew for each case, because the shape already holds the sequence imported above. The
      // bad files have no sequences or keys, so the node names alone cause the refusal.
      const std::vector<size_t> before = lengthsOf(*shape);
      SequenceFile bad;
      bad.nodes = c.nodes;
      const ImportResult result = importBytes(*shape, bad.bytes());
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(result.lines, std::vector<std::string>{c.error});
      EXPECT_EQ(lengthsOf(*shape), before);
      EXPECT_EQ(shape->findName("elbow"), -1);
   }
}

TEST(SequenceImport, VisibilityKeysNumberTheAnimatedNodesInShapeOrder)
{
   std::unique_ptr<TSShape> shape = makeShape(kNodes);
   ASSERT_TRUE(shape);
   TSShape::Sequence blink;
   blink.numKeyframes = 2;
   blink.duration = 1;
   blink.nodeVisibilityMatters.set(0); // tip
   blink.nodeVisibilityMatters.set(1); // root
   blink.nodeVisibilityMatters.set(2); // first arm
   SequenceFile file;
   file.version = 27;
   file.nodes = {"tip", "root", "arm"};
   // Two keyframes for each of three nodes.
   file.visibilities = 6;
   file.sequences = {{"blink", blink}};
   ASSERT_TRUE(importBytes(*shape, file.bytes()).ok);
   const TSShape::Sequence& imported = shape->sequences.back();
   // File nodes 0, 1 and 2 are shape nodes 3, 0 and 1. Rows are numbered by shape node: root 0,
   // first arm 1, tip 2. The second arm is absent from the file and gets -1.
   EXPECT_EQ(imported.nodeToVisibilityKeyIndex, (std::vector<S32>{0, 1, -1, 2}));
   EXPECT_FALSE(imported.flags & TSShape::HasDefaultPose);
}

TEST(SequenceImport, DamagedFilesAreRefusedWithTheShapeUnchanged)
{
   std::unique_ptr<TSShape> source = makeShape(kAnimated);
   std::unique_ptr<TSShape> target = makeShape(kNodes);
   ASSERT_TRUE(source && target);
   const std::vector<U8> good = sequenceFileOf(*source);
   const std::vector<size_t> before = lengthsOf(*target);

   // Cut anywhere: one error, nothing changed.
   for (size_t length = 0; length < good.size(); length += length < 200 ? 1 : 97)
   {
      SCOPED_TRACE(length);
      const ImportResult result =
         importBytes(*target, std::vector<U8>(good.begin(), good.begin() + length));
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(result.lines, std::vector<std::string>{kBadFile});
      ASSERT_EQ(lengthsOf(*target), before);
   }

   // The version word with an exporter number in its high half.
   std::vector<U8> newer = good;
   setWord(newer, 0, 0x10000 | 29);
   EXPECT_EQ(importBytes(*target, newer).lines,
             std::vector<std::string>{
                "Sequence import failed:  shape exporter newer than running executable."});

   std::vector<U8> hugeCount = good;
   // The node count follows the four-byte version word, so this claims about four billion nodes in
   // a small file.
   setWord(hugeCount, 4, 0xffffffffu);
   EXPECT_EQ(importBytes(*target, hugeCount).lines, std::vector<std::string>{kBadFile});

   SequenceFile longName;
   longName.nodes = {std::string(300, 'a')};
   EXPECT_EQ(importBytes(*target, longName.bytes()).lines, std::vector<std::string>{kBadFile});

   // A set naming a node the file does not have; keys beyond the file's.
   TSShape::Sequence beyond;
   // One key fits the two in the file, which leaves member 5 of a one-node file as the only reason
   // to refuse. The next sequence is the reverse: its node exists, but four keys are more than
   // two.
   beyond.numKeyframes = 1;
   beyond.rotationMatters.set(5);
   TSShape::Sequence pastKeys;
   pastKeys.numKeyframes = 4;
   pastKeys.rotationMatters.set(0);
   pastKeys.translationMatters.set(0);
   for (const TSShape::Sequence& sequence : {beyond, pastKeys})
   {
      SequenceFile file;
      file.nodes = {"root"};
      file.rotations = 2;
      file.sequences = {{"bad", sequence}};
      EXPECT_EQ(importBytes(*target, file.bytes()).lines, std::vector<std::string>{kBadFile});
   }
   EXPECT_EQ(lengthsOf(*target), before);
   EXPECT_EQ(target->findName("bad"), -1);
}

TEST(SequenceImport, OldKeysAreTransposedToMemberOrder)
{
   // Two keys of three members after one untouched element.
   S32 keys[] = {9, 10, 20, 30, 11, 21, 31};
   // Old files store all members of key 0, then all of key 1: 10 20 30, 11 21 31. Afterwards each
   // member's keys lie together: 10 11, 20 21, 30 31. The start of 1 keeps the leading 9 out of
   // it.
   TSShape::transposeKeys(1, 2, 3, reinterpret_cast<U8*>(keys), sizeof(S32));
   EXPECT_EQ(std::vector<S32>(keys, keys + 7), (std::vector<S32>{9, 10, 11, 20, 21, 30, 31}));

   TSShape::Sequence sequence;
   sequence.numKeyframes = 2;
   sequence.rotationMatters.set(0);
   sequence.rotationMatters.set(1);
   sequence.decalMatters.set(0);
   S32 rotations[5] = {0, 1, 2, 3, 4};
   S32 translations[5] = {0, 1, 2, 3, 4};
   S32 decals[2] = {7, 8};
   TSShape::KeyRegion regions[4] = {{reinterpret_cast<U8*>(rotations), 5, 4},
                                    {reinterpret_cast<U8*>(translations), 5, 4},
                                    {nullptr, 0, 12},
                                    {reinterpret_cast<U8*>(decals), 2, 4}};
   // Two keys of two nodes take four elements from start 1, so 1 2 3 4 becomes 1 3 2 4. The
   // translations are reordered as well, although only rotationMatters is set. With start 2, as in
   // the last check, the four would end at 6 in a region of 5, and the conversion refuses.
   ASSERT_TRUE(TSShape::convertOldSequenceKeys(sequence, {1, 5, 0}, regions));
   EXPECT_EQ(sequence.baseRotation, 1);
   EXPECT_EQ(sequence.baseObjectState, 0); // no object animates
   EXPECT_EQ(std::vector<S32>(rotations + 1, rotations + 5), (std::vector<S32>{1, 3, 2, 4}));
   EXPECT_EQ(std::vector<S32>(translations + 1, translations + 5), (std::vector<S32>{1, 3, 2, 4}));
   EXPECT_FALSE(TSShape::convertOldSequenceKeys(sequence, {2, 0, 0}, regions));
}

TEST(SequenceImport, DescribedFilesCarryChosenSequencesOverChosenNodes)
{
   // Over the two "arm" nodes and the tip: the root's keys stay behind, and
   // the doubled name finds the second arm again by its occurrence.
   ShapeDesc desc;
   std::string error;
   ASSERT_TRUE(parseShapeDesc((kNodes + R"(
sequence wave cyclic keys 3
spin @2 0 0 1
move tip 0 0 1
spin root 0 0 1
sequence idle keys 2
rotate arm 1 0 0 0 30
sequencefile part.dsq wave nodes @1 @2 tip
sequencefile idle.dsq version 27 idle
sequencefile bad.dsq wave nodes tip tip
)").c_str(), desc, error)) << error;
   std::unique_ptr<TSShape> source(buildShape(desc, error));
   ASSERT_TRUE(source) << error;
   TempFolder folder;
   // The last file description lists the tip twice and has to fail the whole call. It is then
   // removed, so the second call shows that the other two descriptions are good.
   EXPECT_FALSE(writeSequenceFiles(desc, *source, folder.path.c_str(), error));
   EXPECT_NE(error.find("node 'tip' twice"), std::string::npos) << error;
   desc.sequenceFiles.pop_back();
   ASSERT_TRUE(writeSequenceFiles(desc, *source, folder.path.c_str(), error)) << error;

   // A file that cannot be opened yields no bytes, and the import below then fails on it.
   auto readFile = [&](const char* name) {
      std::ifstream in(folder.path + "/" + name, std::ios::binary);
      return std::vector<U8>(std::istreambuf_iterator<char>(in), {});
   };
   std::unique_ptr<TSShape> shape = makeShape(kNodes);
   ASSERT_TRUE(importBytes(*shape, readFile("part.dsq")).ok);
   ASSERT_TRUE(importBytes(*shape, readFile("idle.dsq")).ok);
   ASSERT_EQ(shape->sequences.size(), 2u);
   const TSShape::Sequence& wave = shape->sequences[0];
   EXPECT_STREQ(shape->getName(wave.nameIndices[0]), "wave");
   // The source spins the root too, but the root was not among the nodes chosen for this file.
   EXPECT_FALSE(wave.rotationMatters.test(0));
   EXPECT_TRUE(wave.rotationMatters.test(2));
   EXPECT_TRUE(wave.translationMatters.test(3));
   const TSShape::Sequence& original = source->sequences[0];
   // Keys lie member after member, three to each. In the source the root has the first three
   // rotations and the second arm the next three, hence the + 3. The file left the root out, so
   // there the arm's keys start at the base itself.
   for (S32 k = 0; k < 3; ++k) // the second arm is the source's second rotated member
      EXPECT_EQ(shape->nodeRotations[size_t(wave.baseRotation + k)],
                source->nodeRotations[size_t(original.baseRotation + 3 + k)]);
   EXPECT_STREQ(shape->getName(shape->sequences[1].nameIndices[0]), "idle");
}
