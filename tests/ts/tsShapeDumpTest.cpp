// The text dump of a shape instance, byte for byte (CR LF line ends), and a
// deep chain of nodes that dumps without running out of stack.
#include "core/memStream.h"
#include "shapeTestUtil.h"
#include "ts/tsShapeInstance.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

/// Two subtrees (a body with an arm and a lone lamp), a skin without a node,
/// three sequences (the second made nameless below) and a material for each
/// note the dump writes.
const char* const kDumpShape = R"(version 29
material plain
material tiled swrap
material holder flags 0x08000000
material frame iflframe twrap
material detail detailmaponly
material bump bumpmaponly
material shine reflectancemaponly
material glass translucent
material glow translucent additive
material shade translucent subtractive
node body
node arm parent body translate 1 0 0
node hand parent arm translate 1 0 0
node elbow parent arm translate 0 0 1
node lamp
object torso node body
mesh box 1 1 1
mesh box 1 1 1
object sleeve node arm
mesh box 1 1 1
mesh none
object glove node arm
mesh none
mesh box 1 1 1
object skin subtree 0
mesh box 1 1 1 skin hand
object bulb node lamp
mesh sphere 1
detail high 64
detail low 16 objectdetail 1
detail lampOnly 8 subtree 1
sequence wave
rotate arm 0 0 1 0 10 20 30
sequence nameless
rotate arm 0 0 1 0 10 20 30
sequence idle cyclic
rotate hand 1 0 0 0 10 20 30
)";

std::string dumpOf(const TSShapeInstance& instance)
{
   std::vector<U8> bytes(1 << 21);
   MemStream stream(U32(bytes.size()), bytes.data(), false, true);
   instance.dump(stream);
   return std::string(reinterpret_cast<const char*>(bytes.data()), stream.getPosition());
}

} // namespace

TEST(ShapeDump, TheWholeTextByteForByte)
{
   std::unique_ptr<TSShape> shape = makeShape(kDumpShape);
   ASSERT_TRUE(shape);
   ASSERT_EQ(shape->sequences.size(), 3u);
   shape->sequences[1].nameIndices[0] = -1;
   TSShapeInstance instance(shape.get(), false);
   const std::string dump = dumpOf(instance);

   std::ifstream file(std::string(GAME_TEST_DATA) + "/ts/data/shapeDump.txt", std::ios::binary);
   std::stringstream expected;
   expected << file.rdbuf();
   EXPECT_EQ(dump, expected.str());
   if (getenv("GAME_WRITE_DUMP"))
      std::ofstream(getenv("GAME_WRITE_DUMP"), std::ios::binary) << dump;
}

TEST(ShapeDump, ADeepChainOfNodes)
{
   std::string text = "version 29\nnode n0\n";
   for (int i = 1; i < 640; ++i)
      text += "node n" + std::to_string(i) + " parent n" + std::to_string(i - 1) + "\n";
   text += "object tip node n639\nmesh box 1 1 1\ndetail all 8\n";
   std::unique_ptr<TSShape> shape = makeShape(text);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), false);
   const std::string dump = dumpOf(instance);
   // The tip hangs 639 levels below the root, 3 spaces a level.
   EXPECT_NE(dump.find(std::string(3 * (639 + 3), ' ') + "n639 --> Object tip with following "
                                                         "details:  8\r\n"),
             std::string::npos);
}
