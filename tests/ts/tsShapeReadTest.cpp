// Reading and writing shape files: versions, the older layouts, round trips
// and the counted memory block.
#include "shapeTestUtil.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"
#include "ts/tsShapeBuffer.h"

namespace {

/// Every kind of thing a shape holds, in versions from 27 on (node
/// visibility keys); older versions strip what they cannot hold.
const char* const kEverything = R"(
texture skin.png quadrants 255 0 0 0 255 0 0 0 255 255 255 255
material skin
material glass translucent alphatest reflection 0.5 shader 1
ifl water water.ifl "w0.png 2" "w1.png"
shader toon
param redColor float3 "1 0 0"
shader crap_toon
param lineWidth float 2
node root
node arm parent root translate 0 1 0 rotate 0 0 1 45
node other
object body node root
mesh box 1 2 3 material skin
mesh sphere 1 6 4 material glass
object wing node arm
mesh quad 1 1 as strip material water
mesh none
object loose subtree 1 frame 1
mesh raw frames 2 material none
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
vertex 0 0 2
vertex 2 0 0
vertex 0 2 0
tris 0 1 2
merge 0
decal spot object body meshes 2
detail high 64
detail low 16 objectdetail 1
detail far 8 subtree 1
sequence wave cyclic priority 2 duration 2 keys 3 toolbegin 0.5
spin arm 0 0 1
move root 0 0 1
visibility arm 1 0 1
objectvis body 1 0.5 0
frame loose 0 1 0
decalstate spot 0 1 2
iflmatters water
trigger 0.25 7 invert
trigger 0.75 7 off
sequence walk blend keys 2
rotate root 1 0 0 0 90
walk 3 45 4
)";

// Writing exporter 7 into each described file gives VersionWords a known number to look for. The
// line end after it keeps the body's first line from running into the header line.
std::string withVersion(S32 version, const char* body)
{
   return "version " + std::to_string(version) + " exporter 7\n" + body;
}

} // namespace

// Each case changes only the first word of one valid stream, so a difference in the result can
// come from nothing else.
TEST(ShapeRead, VersionWords)
{
   const std::vector<U8> good = describedBytes(withVersion(29, "node a\n"));
   struct Case
   {
      // The low byte is the version and the upper 16 bits are the exporter: 0x00070f1d is version
      // 0x1d = 29 from exporter 7, with 0x0f in the byte between. An empty list of lines also
      // means that the shape must load.
      U32 versionWord;
      std::vector<std::string> lines;
   } cases[] = {
      {0x00070f1d, {}}, // bits 8-15 are ignored
      {0x0007001e,
       {"Error: attempt to load a version 30 dts-shape, can currently only load version 29 and "
        "before."}},
      {0x000700ff,
       {"Error: attempt to load a version 255 dts-shape, can currently only load version 29 and "
        "before."}},
   };
   for (const Case& c : cases)
   {
      // Patched in a copy, because the cut streams below still need the intact one.
      std::vector<U8> bytes = good;
      setWord(bytes, 0, c.versionWord);
      ReadResult read = readBytes(bytes);
      EXPECT_EQ(read.lines, c.lines) << std::hex << c.versionWord;
      EXPECT_EQ(read.shape != nullptr, c.lines.empty());
      if (read.shape)
      {
         EXPECT_EQ(read.shape->exporterVersion, 7);
      }
   }
   // A stream that ends inside the size words.
   for (size_t size : {0, 4, 8, 15})
   {
      // The header is 16 bytes, the version word and three size words, so 15 falls one byte short
      // and 0 lacks even the version.
      std::vector<U8> bytes(good.begin(), good.begin() + size);
      EXPECT_EQ(readBytes(bytes).lines, kBadShapeFile) << size;
   }
}

TEST(ShapeRead, Version19CountsNodeKeysAfterADefaultKeyPerNode)
{
   std::string text = withVersion(19, "node a\nnode b\nnode c\nnode d\nnode e\n");
   // One node turning over 7 keys makes 7 node keys. The 5 default keys stored before them bring
   // the count in the file to 12.
   text += "sequence s keys 7\nspin b 0 0 1\n";
   const std::vector<U8> bytes = describedBytes(text);
   // The count word after the five other counts: nodes plus node keys.
   EXPECT_EQ(wordAt(bytes, wordOffset(5)), 12u);
   ReadResult read = readBytes(bytes);
   ASSERT_TRUE(read.shape) << read.lines.size();
   const TSShape& shape = *read.shape;
   // The reader has to take the default keys out again: 12 - 5 = 7, and the sequence's bases below
   // then start at 0.
   EXPECT_EQ(shape.nodeRotations.size(), 7u);
   EXPECT_EQ(shape.nodeTranslations.size(), 7u);
   EXPECT_TRUE(shape.nodeUniformScales.empty() && shape.nodeAlignedScales.empty() &&
               shape.nodeArbitraryScaleFactors.empty());
   for (S32 i = 0; i < 5; ++i)
   {
      // The text gives neither scale nor visibility, so each node must get the neutral values.
      EXPECT_EQ(shape.defaultScales[i], Point3F(1, 1, 1));
      EXPECT_EQ(shape.defaultNodeVisibilities[i], 1.0f);
   }
   // The older layout animates translations of the nodes it rotates.
   EXPECT_EQ(shape.sequences[0].baseRotation, 0);
   EXPECT_EQ(shape.sequences[0].baseTranslation, 0);
   // Bit 1 stands for node b, which the text only spins.
   EXPECT_TRUE(shape.sequences[0].translationMatters.test(1));
}

TEST(ShapeRead, Version21TakesGroundFramesFromTheNodeKeys)
{
   std::string text = withVersion(21, "node a\nnode b\nnode c\nnode d\nnode e\n");
   // Two turning nodes with 2 keys each fill node keys 0 to 3. The three ground frames added next
   // follow as keys 4 to 6, which makes the 7 entries expected below.
   text += "sequence s keys 2\nspin c 0 0 1\nspin d 1 0 0\n";
   text += "ground 1 0 0 10  2 0 0 20  3 0 0 30\n";
   const std::vector<U8> bytes = describedBytes(text);
   ReadResult read = readBytes(bytes);
   ASSERT_TRUE(read.shape);
   const TSShape& shape = *read.shape;
   const TSShape::Sequence& s = shape.sequences[0];
   // Written with the first ground frame 9 (5 default keys, 4 node keys)
   // and node key bases counting the default keys.
   EXPECT_EQ(s.baseRotation, 0);
   EXPECT_EQ(s.baseTranslation, 0);
   EXPECT_EQ(s.baseScale, 0);
   // The 9 in the file becomes 0 because the ground frames also get arrays of their own, counted
   // from their first frame.
   EXPECT_EQ(s.firstGroundFrame, 0);
   ASSERT_EQ(s.numGroundFrames, 3);
   ASSERT_EQ(shape.groundTranslations.size(), 3u);
   EXPECT_EQ(shape.groundTranslations[2], Point3F(3, 0, 0));
   // The ground frames are node keys 4 onward.
   ASSERT_EQ(shape.nodeTranslations.size(), 7u);
   EXPECT_EQ(shape.nodeTranslations[4], Point3F(1, 0, 0));
   // Ground frame 1 is node key 4 + 1 = 5, so both arrays must hold the same rotation.
   EXPECT_EQ(shape.groundRotations[1], shape.nodeRotations[5]);
   // Written again, the same file.
   EXPECT_EQ(writeShapeBytes(shape, 21), bytes);
}

// Comparing whole streams catches a value lost or moved on the way even if no expectation names
// it, provided the text makes use of it. A new feature of the format is therefore covered by
// adding it to kEverything and dropping it for the versions that lack it.
TEST(ShapeRead, EveryVersionReadsBackWhatWasWritten)
{
   for (S32 version = 19; version <= 29; ++version)
   {
      // Leave out what the version cannot hold.
      std::string body = kEverything;
      // Erases from the match up to the line end but keeps the line end, so an empty line stays
      // behind. A failed assertion leaves only the lambda, skipping the erase, and the test goes
      // on.
      auto drop = [&body](const char* line) {
         const size_t at = body.find(line);
         ASSERT_NE(at, std::string::npos) << line;
         body.erase(at, body.find('\n', at) - at);
      };
      if (version < 28)
      {
         drop("shader toon");
         drop("param redColor");
         drop("shader crap_toon");
         drop("param lineWidth");
         // Only these words go, not the whole material line; 9 is the length of " shader 1" with
         // its leading blank. The shaders it refers to have just been dropped.
         body.replace(body.find(" shader 1"), 9, "");
      }
      if (version < 27)
         drop("visibility arm");
      if (version < 21)
         body.replace(body.find(" reflection 0.5"), 15, "");
      if (version == 22 || version == 23)
         drop("walk 3 45 4");
      SCOPED_TRACE(version);
      const std::vector<U8> bytes = describedBytes(withVersion(version, body.c_str()));
      ReadResult read = readBytes(bytes);
      ASSERT_TRUE(read.shape);
      EXPECT_TRUE(read.lines.empty());
      // readVersion belongs to the class, not to one shape, so it is checked before another stream
      // is read.
      EXPECT_EQ(TSShape::readVersion, version);
      EXPECT_EQ(writeShapeBytes(*read.shape, version), bytes);
      EXPECT_EQ(read.shape->sequences.size(), 2u);
      EXPECT_EQ(read.shape->fileTriggerCount, 2);
      // The three are skin, glass and water. The image-file list of water has not been read here,
      // so its frames take no slots.
      EXPECT_EQ(read.shape->materialList->size(), 3u);
   }
}

TEST(ShapeRead, TheSameStreamTwiceGivesTheSameShapeInItsCountedBlock)
{
   const std::vector<U8> bytes = describedBytes(withVersion(29, kEverything));
   ReadResult first = readBytes(bytes);
   ReadResult second = readBytes(bytes);
   ASSERT_TRUE(first.shape && second.shape);
   EXPECT_EQ(first.shape->memoryBlockSize, second.shape->memoryBlockSize);
   EXPECT_GT(first.shape->memoryBlockSize, 0u);
   // Every fixed array and mesh lies inside the block.
   const TSShape& shape = *first.shape;
   const U8* begin = shape.memoryBlock;
   const U8* end = begin + shape.memoryBlockSize;
   // An empty array passes whatever its address is. For the others both ends count, and an array
   // may finish exactly at the end of the block.
   auto inside = [&](const void* at, size_t bytes) {
      return bytes == 0 || (static_cast<const U8*>(at) >= begin && static_cast<const U8*>(at) + bytes <= end);
   };
   EXPECT_TRUE(inside(shape.nodes.address, shape.nodes.size() * sizeof(TSShape::Node)));
   EXPECT_TRUE(inside(shape.details.address, shape.details.size() * sizeof(TSShape::Detail)));
   // Null entries are absent meshes, such as the one from "mesh none".
   for (const TSMesh* mesh : shape.meshes)
      if (mesh)
      {
         EXPECT_TRUE(inside(mesh, sizeof(TSMesh)));
         EXPECT_TRUE(inside(mesh->verts.address, mesh->verts.size() * sizeof(Point3F)));
         EXPECT_TRUE(inside(mesh->primitiveBoxes.address, mesh->primitiveBoxes.size() * sizeof(Box3F)));
      }
   EXPECT_EQ(writeShapeBytes(*first.shape, 29), writeShapeBytes(*second.shape, 29));
}

TEST(ShapeRead, WriteThenReadGivesTheSameShape)
{
   std::unique_ptr<TSShape> made = makeShape(withVersion(29, kEverything));
   ASSERT_TRUE(made);
   // The written shape has to fit these 65536 bytes. The vector is then cut to the length written,
   // so the reader meets the true end of the stream.
   std::vector<U8> bytes(1 << 16);
   MemStream out(U32(bytes.size()), bytes.data(), false, true);
   ASSERT_TRUE(made->write(out));
   bytes.resize(out.getPosition());
   ReadResult read = readBytes(bytes);
   ASSERT_TRUE(read.shape);
   const TSShape& a = *made;
   const TSShape& b = *read.shape;

   // Compares sizes first, then raw bytes, so every field of an element counts, including the
   // links that init rebuilds. It suits only elements without pointers, which would differ between
   // two equal shapes.
   auto same = [](const auto& x, const auto& y) {
      return x.size() == y.size() && std::memcmp(&x[0], &y[0], x.size() * sizeof(x[0])) == 0;
   };
   EXPECT_TRUE(same(a.nodes, b.nodes));
   EXPECT_TRUE(same(a.objects, b.objects));
   EXPECT_TRUE(same(a.details, b.details));
   EXPECT_TRUE(same(a.decals, b.decals));
   EXPECT_TRUE(same(a.objectStates, b.objectStates));
   EXPECT_EQ(a.nodeRotations, b.nodeRotations);
   EXPECT_EQ(a.nodeTranslations, b.nodeTranslations);
   EXPECT_EQ(a.nodeVisibilities, b.nodeVisibilities);
   EXPECT_EQ(a.groundTranslations, b.groundTranslations);
   EXPECT_EQ(a.names, b.names);
   ASSERT_EQ(a.sequences.size(), b.sequences.size());
   for (size_t i = 0; i < a.sequences.size(); ++i)
   {
      EXPECT_EQ(a.sequences[i].nameIndices[0], b.sequences[i].nameIndices[0]);
      EXPECT_EQ(a.sequences[i].flags, b.sequences[i].flags);
      EXPECT_EQ(a.sequences[i].rotationMatters, b.sequences[i].rotationMatters);
      EXPECT_EQ(a.sequences[i].decalMatters, b.sequences[i].decalMatters);
      EXPECT_EQ(a.sequences[i].toolBegin, b.sequences[i].toolBegin);
   }
   ASSERT_EQ(b.fileTriggerCount, 2);
   EXPECT_TRUE(b.triggers[0].invertOnReverse && b.triggers[0].on);
   EXPECT_FALSE(b.triggers[1].on);
   EXPECT_EQ(b.triggers[1].index, 7);
   EXPECT_EQ(b.triggers[1].pos, 0.75f);
   // The table has all its slots whatever the file holds; fileTriggerCount tells how many came
   // from the file.
   EXPECT_EQ(b.triggers.size(), size_t(TSShape::TriggerSlots));
   ASSERT_EQ(b.materialList->size(), 3u);
   EXPECT_EQ(a.materialList->flags, b.materialList->flags);
   EXPECT_EQ(a.materialList->shaderIndices, b.materialList->shaderIndices);
   EXPECT_EQ(b.materialList->getShaderTexts().size(), 2u);
   // A decal's meshes belong to no object: they come back absent.
   EXPECT_EQ(b.meshes.size(), a.meshes.size());
}

TEST(ShapeRead, SingleStreamGuardsAndExtendedRunsReadBackInPlace)
{
   // Each stream counts its own guards; extended room is filled after the
   // call and survives the arrays growing past their first 1024 values.
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   buffer.beginWrite();
   buffer.writeGuard32();
   buffer.writeGuard32();
   buffer.writeGuard16();
   // The room is filled at once, before anything else is added to the 32-bit stream.
   U32* words = buffer.extend32(1500);
   for (U32 i = 0; i < 1500; ++i)
      words[i] = i * 3;
   // halves[1] is left unset on purpose: it is read back as 0 below, so extended room must come
   // zeroed.
   S16* halves = buffer.extend16(3);
   halves[0] = -1;
   halves[2] = 7;
   U8* bytes = buffer.extend8(2000);
   bytes[1999] = 0xAB;
   buffer.writeGuards();
   // Each number is one less than the guards its stream received: three, two and one, counting
   // those from writeGuards.
   EXPECT_EQ(buffer.getGuard32(), 2);
   EXPECT_EQ(buffer.getGuard16(), 1);
   EXPECT_EQ(buffer.getGuard8(), 0);

   std::vector<U8> file(16 + buffer.getWordCount() * 4 + buffer.getHalfCount() * 2 + 8 +
                        buffer.getByteWriteCount());
   // Kept in locals because beginRead turns the same buffer object over to reading. The sums are 2
   // + 1500 + 1 words, 1 + 3 + 1 halves and 2000 + 1 bytes.
   const U32 wordCount = buffer.getWordCount(), halfCount = buffer.getHalfCount(),
             byteCount = buffer.getByteWriteCount();
   EXPECT_EQ(wordCount, 1503u);
   EXPECT_EQ(halfCount, 5u);
   EXPECT_EQ(byteCount, 2001u);
   MemStream out(U32(file.size()), file.data(), false, true);
   buffer.write(out);

   // The 12 bytes skipped are the three size words; the version word is not part of what the
   // buffer writes. Copying into U32 storage also gives the streams the alignment they need.
   std::vector<U32> read((out.getPosition() - 12) / 4);
   std::memcpy(read.data(), file.data() + 12, read.size() * 4);
   // The 5 halves take 10 bytes, padded to 12, so the bytes start 3 words after the halves.
   buffer.beginRead(read.data(), wordCount, reinterpret_cast<const S16*>(read.data() + wordCount),
                    halfCount, reinterpret_cast<const U8*>(read.data() + wordCount + 3), byteCount,
                    true);
   EXPECT_TRUE(buffer.checkGuard32());
   EXPECT_TRUE(buffer.checkGuard32());
   EXPECT_TRUE(buffer.checkGuard16());
   // Reads must follow the order of the writes within each stream, though the streams may take
   // turns. The last word is 1499 * 3 = 4497.
   const U32* placed = buffer.skip32(1500);
   ASSERT_NE(placed, nullptr);
   EXPECT_EQ(placed[1499], 4497u);
   EXPECT_EQ(buffer.readWord16(), -1);
   EXPECT_EQ(buffer.readWord16(), 0);
   EXPECT_EQ(buffer.readWord16(), 7);
   // Skipping 1999 bytes leaves the one marked byte next, just before the closing guard.
   EXPECT_NE(buffer.skip8(1999), nullptr);
   EXPECT_EQ(buffer.readWord8(), 0xAB);
   EXPECT_TRUE(buffer.checkGuard32());
   EXPECT_TRUE(buffer.checkGuard16());
   EXPECT_TRUE(buffer.checkGuard8());
   EXPECT_FALSE(buffer.failed());
}
