// Damaged shape files: every one is refused with exactly one console line,
// "Error: bad shape file.", and leaves the shape empty.
#include "shapeTestUtil.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"
#include "ts/tsShapeBuffer.h"

#include <functional>

namespace {

// A small shape with something for each kind of damage to hit. The tests count on its layout:
// nodes root and arm are 0 and 1, meshes 0 to 3 are the box, the raw strip, the sphere that shares
// the box's vertices, and the decal's mesh, and there is one sequence with one trigger. Changing
// this text means checking the indices used below.
const char* const kShape = R"(version 29
texture t.png flat 200 100 50
material t
material u translucent
node root
node arm parent root translate 0 1 0
object body node root
mesh box 1 1 1 material t
mesh raw
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
vertex 1 1 0
strip material u 0 1 2 3
merge 0
object tail node arm
mesh sphere 1 4 3 parent 0
decal spot object body meshes 1
detail high 32
detail low 8 objectdetail 1
sequence go keys 2
spin arm 0 0 1
move root 0 0 1
visibility arm 1 0
objectvis body 1 0
decalstate spot 1 2
ground 0 1 0 10 0 2 0 20
trigger 0.5 3
)";

/// A file's buffer as its three streams, and what follows the buffer.
struct ShapeParts
{
   U32 versionWord = 29;
   std::vector<U32> words;
   std::vector<S16> halves;
   std::vector<U8> bytes;
   // The sequences and materials, kept as raw file bytes because they lie outside the three
   // streams.
   std::vector<U8> tail;
};

ShapeParts split(const TSShape& shape)
{
   ShapeParts parts;
   // Made before the buffer is filled again below, so that the streams copied out come from this
   // function's own disassembly. The file is needed only for its tail.
   const std::vector<U8> file = writeShapeBytes(shape, 29);
   TSShapeBuffer& buffer = TSShapeBuffer::get();
   buffer.beginWrite();
   shape.disassembleShape(29);
   // Taken from the buffer and not from the file, since the buffer's counts are exact while the
   // file pads the two narrower streams to whole words.
   parts.words.assign(buffer.getWords(), buffer.getWords() + buffer.getWordCount());
   parts.halves.assign(buffer.getHalves(), buffer.getHalves() + buffer.getHalfCount());
   parts.bytes.assign(buffer.getBytes(), buffer.getBytes() + buffer.getByteWriteCount());
   // The word at byte 4 is the buffer's size in 32-bit words, without the 16-byte header. With a
   // size of 100 the tail would start at byte 416.
   const size_t bufferWords = wordAt(file, 4);
   parts.tail.assign(file.begin() + 16 + bufferWords * 4, file.end());
   return parts;
}

std::vector<U8> join(const ShapeParts& parts)
{
   std::vector<U8> file;
   auto put = [&file](const void* data, size_t size) {
      const U8* p = static_cast<const U8*>(data);
      file.insert(file.end(), p, p + size);
   };
   const U32 words = U32(parts.words.size());
   // Rounded up to whole words: 7 halves take 4 words, and 5 bytes take 2.
   const U32 halfWords = (U32(parts.halves.size()) + 1) / 2;
   const U32 byteWords = (U32(parts.bytes.size()) + 3) / 4;
   // The version, the total size, and where the 16-bit and 8-bit parts start, counted in words
   // from the end of the header. 48 words, 7 halves and 5 bytes give 29, 54, 48 and 52. The header
   // is worked out from the parts as they are, so a shortened stream still gets a consistent
   // header and has to be caught while it is read.
   const U32 header[4] = {parts.versionWord, words + halfWords + byteWords, words, words + halfWords};
   put(header, sizeof(header));
   put(parts.words.data(), parts.words.size() * 4);
   std::vector<S16> halves = parts.halves;
   // Fills up the last word with zeros, so that the next part starts where the header says.
   halves.resize(halfWords * 2, 0);
   put(halves.data(), halves.size() * 2);
   std::vector<U8> bytes = parts.bytes;
   bytes.resize(byteWords * 4, 0);
   put(bytes.data(), bytes.size());
   put(parts.tail.data(), parts.tail.size());
   return file;
}

void expectRefused(const std::vector<U8>& bytes, const std::string& what)
{
   ReadResult read = readBytes(bytes);
   EXPECT_FALSE(read.shape) << what;
   // Compares the whole console output, so a second line, or a different one, fails as well.
   EXPECT_EQ(read.lines, kBadShapeFile) << what;
}

} // namespace

// The control for the tests below: taken apart and put together undamaged, the shape must still
// read without a console line. Otherwise a refusal could come from split() or join() and not from
// the damage.
TEST(ShapeBadInput, TheTestShapeIsWhole)
{
   std::unique_ptr<TSShape> shape = makeShape(kShape);
   ASSERT_TRUE(shape);
   ReadResult read = readBytes(join(split(*shape)));
   ASSERT_TRUE(read.shape);
   EXPECT_TRUE(read.lines.empty());
   // The box, the raw strip, the sphere and the decal's mesh.
   EXPECT_EQ(read.shape->meshes.size(), 4);
}

TEST(ShapeBadInput, EveryStreamCutShortIsRefused)
{
   std::unique_ptr<TSShape> shape = makeShape(kShape);
   ASSERT_TRUE(shape);
   const ShapeParts whole = split(*shape);
   // The cut stays below the full size, so at least one word is missing each time, and a cut of 0
   // leaves the stream empty.
   for (size_t cut = 0; cut < whole.words.size(); ++cut)
   {
      ShapeParts parts = whole;
      // Only one stream is shortened at a time. The others stay whole, so nothing else can cause
      // the refusal.
      parts.words.resize(cut);
      expectRefused(join(parts), "words cut at " + std::to_string(cut));
   }
   // The 16-bit and 8-bit parts are padded to whole words: cut at word
   // boundaries, so that padding never stands in for what was cut.
   for (size_t cut = 0; cut < whole.halves.size(); cut += 2)
   {
      ShapeParts parts = whole;
      parts.halves.resize(cut);
      expectRefused(join(parts), "halves cut at " + std::to_string(cut));
   }
   for (size_t cut = 0; cut < whole.bytes.size(); cut += 4)
   {
      ShapeParts parts = whole;
      parts.bytes.resize(cut);
      expectRefused(join(parts), "bytes cut at " + std::to_string(cut));
   }
   // The tail is not padded, so it can be cut at every byte.
   for (size_t cut = 0; cut < whole.tail.size(); ++cut)
   {
      ShapeParts parts = whole;
      parts.tail.resize(cut);
      expectRefused(join(parts), "sequences and materials cut at " + std::to_string(cut));
   }
}

TEST(ShapeBadInput, LyingHeadersAndCountsAreRefused)
{
   std::unique_ptr<TSShape> shape = makeShape(kShape);
   ASSERT_TRUE(shape);
   const std::vector<U8> good = writeShapeBytes(*shape, 29);
   // The three header words after the version: the total size, then the starts of the 16-bit and
   // 8-bit parts.
   const U32 size = wordAt(good, 4), start16 = wordAt(good, 8), start8 = wordAt(good, 12);
   struct Header
   {
      U32 size, start16, start8;
   } headers[] = {
      {size + 1, start16, start8},     {0xFFFFFFFF, start16, start8}, {size, start8 + 1, start8},
      {size, start16, size + 1},       {0, 0, 0},                     {size, 0, start8},
      {size, start16, start16},
   };
   // The headers claim a size beyond the real one, parts that start in the wrong order or past the
   // end, an empty buffer, and a word or 16-bit part with no length. Each is written over a fresh
   // copy of the good file, so only the header is wrong.
   for (const Header& h : headers)
   {
      std::vector<U8> bytes = good;
      setWord(bytes, 4, h.size);
      setWord(bytes, 8, h.start16);
      setWord(bytes, 12, h.start8);
      ReadResult read = readBytes(bytes);
      EXPECT_FALSE(read.shape) << h.size << " " << h.start16 << " " << h.start8;
      EXPECT_EQ(read.lines, kBadShapeFile);
   }

   // Each count word of the buffer, made negative or far too large.
   const size_t counts = 20;
   // The values are -1, the largest positive number, and 2^28. The last is positive, yet
   // multiplied by an element size of 16 bytes it gives 2^32, which wraps to 0 in 32 bits, so a
   // check on the product alone could let it through.
   for (size_t i = 0; i < counts; ++i)
      for (U32 value : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u})
      {
         // The smallest visible size (word 18) is any number; the smallest
         // visible detail (word 19) may be -1.
         if (i == 18 || (i == 19 && value == 0xFFFFFFFFu))
            continue;
         std::vector<U8> bytes = good;
         setWord(bytes, wordOffset(i), value);
         ReadResult read = readBytes(bytes);
         EXPECT_FALSE(read.shape) << "count " << i << " = " << value;
         EXPECT_EQ(read.lines, kBadShapeFile);
      }

   // A sequence count beyond the file; a set of 21 words.
   std::vector<U8> bytes = good;
   // The sequence count is the first word after the buffer: 16 bytes of header, then size words of
   // 4 bytes.
   const size_t sequences = 16 + size_t(size) * 4;
   setWord(bytes, sequences, 1000000);
   expectRefused(bytes, "a million sequences");
   // Starts again from the good file, or the false sequence count would cause the refusal by
   // itself.
   bytes = good;
   // The first set follows the name index and fifteen more words.
   setWord(bytes, sequences + 4 + 16 * 4 + 4, 21);
   expectRefused(bytes, "a set of 21 words");
}

TEST(ShapeBadInput, IndicesOutOfRangeAreRefused)
{
   // Damages the shape in memory. It is then written out as usual, so the file is well formed
   // apart from the one wrong value.
   typedef std::function<void(TSShape&)> Damage;
   // Many cases use the first value past the end: node 2 of two, material 2 of two, merge index 4
   // for four vertices, 37 elements of 36 indices. Others are in range but still wrong: two nodes
   // that are each other's parent, a triangle list of 35, which is not a multiple of 3, or a
   // parent mesh that comes after its child.
   const std::pair<const char*, Damage> cases[] = {
      {"a node its own parent", [](TSShape& s) { s.nodes[1].parentIndex = 1; }},
      {"a parent cycle", [](TSShape& s) { s.nodes[0].parentIndex = 1; }},
      {"a parent beyond the nodes", [](TSShape& s) { s.nodes[1].parentIndex = 2; }},
      {"a parent below -1", [](TSShape& s) { s.nodes[1].parentIndex = -2; }},
      {"a node name beyond the names", [](TSShape& s) { s.nodes[0].nameIndex = S32(s.names.size()); }},
      {"a node without a name", [](TSShape& s) { s.nodes[0].nameIndex = -1; }},
      {"an object's node", [](TSShape& s) { s.objects[0].nodeIndex = 2; }},
      {"an object's meshes", [](TSShape& s) { s.objects[1].numMeshes = 9; }},
      {"an object's first mesh", [](TSShape& s) { s.objects[1].startMeshIndex = -1; }},
      {"a decal's object", [](TSShape& s) { s.decals[0].objectIndex = 2; }},
      {"a decal's meshes", [](TSShape& s) { s.decals[0].numMeshes = 2; }},
      {"a subtree's nodes", [](TSShape& s) { s.subTreeNumNodes[0] = 3; }},
      {"a subtree's objects", [](TSShape& s) { s.subTreeFirstObject[0] = 1; s.subTreeNumObjects[0] = 2; }},
      {"a subtree's decals", [](TSShape& s) { s.subTreeFirstDecal[0] = -1; }},
      {"a detail's subtree", [](TSShape& s) { s.details[0].subTreeNum = 1; }},
      {"a detail's object detail", [](TSShape& s) { s.details[0].objectDetailNum = -1; }},
      {"the smallest visible detail", [](TSShape& s) { s.smallestVisibleDL = 2; }},
      {"an object without its state", [](TSShape& s) { s.objectStates.count = 1; }},
      {"a mesh index", [](TSShape& s) { s.meshes[0]->indices[5] = U16(s.meshes[0]->vertsPerFrame); }},
      {"a merge index", [](TSShape& s) { s.meshes[1]->mergeIndices[0] = 4; }},
      {"a primitive's range", [](TSShape& s) { s.meshes[0]->primitives[0].numElements = 37; }},
      {"a triangle list of 35", [](TSShape& s) { s.meshes[0]->primitives[0].numElements = 35; }},
      {"a primitive's material", [](TSShape& s) { s.meshes[0]->primitives[0].matIndex = 2; }},
      {"a primitive's kind", [](TSShape& s) { s.meshes[1]->primitives[0].matIndex |= 0xC0000000; }},
      {"frames beyond the vertices", [](TSShape& s) { s.meshes[1]->numFrames = 2; }},
      {"texture coordinates", [](TSShape& s) { s.meshes[0]->tverts.count = 5; }},
      {"colours", [](TSShape& s) { s.meshes[0]->colors.set(s.meshes[0]->verts.address, 3); }},
      {"a parent mesh after its child", [](TSShape& s) { s.meshes[0]->parentMesh = 2; }},
      {"a parent mesh that is the mesh", [](TSShape& s) { s.meshes[2]->parentMesh = 2; }},
      {"a child with more vertices", [](TSShape& s) { s.meshes[2]->verts.count = 25; }},
      {"a sequence's name", [](TSShape& s) { s.sequences[0].nameIndices[0] = 99; }},
      {"rotation keys", [](TSShape& s) { s.sequences[0].baseRotation = 1; }},
      {"translation keys", [](TSShape& s) { s.sequences[0].baseTranslation = -1; }},
      {"node visibility keys", [](TSShape& s) { s.sequences[0].baseNodeVisibility = 1; }},
      {"object states", [](TSShape& s) { s.sequences[0].baseObjectState = 3; }},
      {"decal states", [](TSShape& s) { s.sequences[0].baseDecalState = 2; }},
      {"no key frames", [](TSShape& s) { s.sequences[0].numKeyframes = 0; }},
      {"ground frames", [](TSShape& s) { s.sequences[0].numGroundFrames = 3; }},
      {"triggers", [](TSShape& s) { s.sequences[0].firstTrigger = 1; }},
      {"a node beyond the nodes", [](TSShape& s) { s.sequences[0].scaleMatters.set(2); }},
      {"an object beyond the objects", [](TSShape& s) { s.sequences[0].frameMatters.set(2); }},
      {"an IFL beyond the lists", [](TSShape& s) { s.sequences[0].iflMatters.set(0); }},
      {"scale keys of no kind", [](TSShape& s) { s.sequences[0].scaleMatters.set(0); }},
      {"a trigger beyond its range", [](TSShape& s) { s.triggers[0].pos = 1.5f; }},
   };
   for (const auto& [what, damage] : cases)
   {
      // A new shape for each case, because the damage is done in place and would otherwise add up.
      std::unique_ptr<TSShape> shape = makeShape(kShape);
      ASSERT_TRUE(shape);
      damage(*shape);
      expectRefused(writeShapeBytes(*shape, 29), what);
   }
}

TEST(ShapeBadInput, TriggerWordsWithOtherBitsAreRefused)
{
   std::unique_ptr<TSShape> shape = makeShape(kShape);
   ASSERT_TRUE(shape);
   // Works on the written words, because the stray bit has to be set in the trigger's state word
   // itself.
   ShapeParts parts = split(*shape);
   // The trigger's state word is the one whose low byte is its number, 3,
   // with bit 31 set; only bits 31, 30 and 0-7 may be set.
   bool found = false;
   for (U32& word : parts.words)
      if (word == 0x80000003u)
      {
         found = true;
         // A copy is changed, so the loop over the good words is not disturbed.
         ShapeParts damaged = parts;
         for (U32& w : damaged.words)
            if (w == 0x80000003u)
               w = 0x80000103u;
         expectRefused(join(damaged), "a trigger word with bit 8");
      }
   EXPECT_TRUE(found);
}

TEST(ShapeBadInput, SkinnedMeshesAreNotReadYet)
{
   std::unique_ptr<TSShape> shape = makeShape(kShape);
   ASSERT_TRUE(shape);
   // Only the type changes and the mesh's data stays sound, so the refusal must come from the
   // type.
   shape->meshes[0]->meshType = TSMesh::SkinMeshType;
   // One mesh of this type refuses the whole shape. It is not skipped while the others load.
   expectRefused(writeShapeBytes(*shape, 29), "a skinned mesh");
}
