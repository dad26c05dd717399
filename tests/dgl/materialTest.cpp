// Material lists in both stream forms and with their textures, and the
// material property map that addMaterialMapping fills.
#include "textureTestDevice.h"

#include "console/sim.h"
#include "console/simSet.h"
#include "core/memStream.h"
#include "dgl/materialList.h"
#include "dgl/materialPropertyMap.h"

namespace {

std::vector<std::string> namesOf(const MaterialList& list)
{
   std::vector<std::string> names;
   for (U32 i = 0; i < list.size(); ++i)
      names.push_back(list.getMaterialName(i));
   return names;
}

/// Reads a list from bytes; errors receives what the console printed.
bool readList(MaterialList& list, const std::string& bytes,
              std::vector<std::string>* errors = nullptr)
{
   std::vector<U8> block(bytes.begin(), bytes.end());
   MemStream stream(U32(block.size()), block.data(), true, false);
   ConsoleCapture capture;
   bool ok = list.read(stream);
   if (errors)
      *errors = capture.texts();
   return ok;
}

// Builds the counted form by hand: a byte of 1, the count in four bytes, then a length byte and
// the characters for each name. The count is passed apart from the names so that a test can state
// a wrong one; counted(1, {"abcdef"}) gives 1 + 4 + 1 + 6 = 12 bytes.
std::string counted(U32 count, std::initializer_list<std::string> names)
{
   std::string bytes(1, '\x01');
   bytes.append(reinterpret_cast<const char*>(&count), 4);
   for (const std::string& name : names)
      bytes += char(name.size()) + name;
   return bytes;
}

} // namespace

TEST(MaterialList, TextFormKeepsFileNamesUpToTheFirstEmptyLine)
{
   // The zero byte row gives its length, 7, because a std::string made from the bare literal would
   // stop at the leading zero and come out empty.
   struct Case
   {
      const char* what;
      std::string bytes;
      std::vector<std::string> names;
   } cases[] = {
      {"plain", "a.png\ndir/b.png\n\nc.png\n", {"a.png", "b.png"}},
      {"carriage returns", "a.png\r\nx\\y\\b.png\r\n\r\n", {"a.png", "b.png"}},
      {"one-letter first line", "a\nb\n\n", {"a", "b"}},
      {"a folder alone", "dir/\nz\n\n", {"", "z"}},
      {"no empty line", "a.png\nb.png", {"a.png", "b.png"}},
      {"empty first line", "\na.png\n", {}},
      {"zero byte", std::string("\0a.png\n", 7), {}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      MaterialList list;
      // A name already in the list shows that read replaces what was there: it must vanish even in
      // the rows that expect an empty list.
      list.addMaterial("left over");
      EXPECT_TRUE(readList(list, c.bytes));
      EXPECT_EQ(namesOf(list), c.names);
      for (U32 i = 0; i < list.size(); ++i)
         EXPECT_FALSE(list.getMaterial(i));
   }
   // Lines hold 1,023 characters: longer ones split.
   MaterialList list;
   // The 1,030 characters of the second line come back as 1,023 and the remaining 7; the 1,022 of
   // the first stay whole.
   EXPECT_TRUE(readList(list, std::string(1022, 'n') + "\n" + std::string(1030, 'm') + "\n\n"));
   EXPECT_EQ(namesOf(list), (std::vector<std::string>{std::string(1022, 'n'),
                                                      std::string(1023, 'm'), "mmmmmmm"}));
}

TEST(MaterialList, CountedFormRoundTrips)
{
   // A length byte can state at most 255, so this name of 300 is cut on its way through the
   // stream.
   const std::string longName(300, 'w');
   const char* names[] = {"rock.png", "grass", "", longName.c_str()};
   MaterialList list(4, names);
   // An empty name is written but would end a read: only the rest go round.
   MaterialList written;
   written.addMaterial("rock.png");
   written.addMaterial("dir/grass");
   written.addMaterial(longName.c_str());
   std::vector<U8> block(2048);
   MemStream out(U32(block.size()), block.data(), false, true);
   ASSERT_TRUE(written.write(out));
   // One leading byte and four of count, then the names with their length bytes: 1 + 8, 1 + 9 and
   // 1 + 255. The folder of dir/grass is written, and falls away when the list is read back.
   EXPECT_EQ(out.getPosition(), 1u + 4 + 9 + 10 + 256);

   MaterialList read;
   ASSERT_TRUE(readList(read, std::string(block.begin(), block.begin() + out.getPosition())));
   EXPECT_EQ(namesOf(read), (std::vector<std::string>{"rock.png", "grass", std::string(255, 'w')}));

   MaterialList copy(list);
   EXPECT_EQ(namesOf(copy), namesOf(list));
}

TEST(MaterialList, DamagedCountedListsAreRefusedWithOneError)
{
   // Cutting the 12 bytes of the abcdef list to 8 leaves a name that claims six characters and has
   // two; the last row has one byte where the count needs four.
   struct Case
   {
      const char* what;
      std::string bytes;
   } cases[] = {
      {"count beyond the stream", counted(0x40000000, {"a.png"})},
      {"count one too many", counted(3, {"a.png", "b.png"})},
      {"empty name", counted(2, {"a.png", ""})},
      {"name cut short", counted(1, {"abcdef"}).substr(0, 8)},
      {"no count", std::string("\x01\x02", 2)},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.what);
      MaterialList list;
      std::vector<std::string> errors;
      EXPECT_FALSE(readList(list, c.bytes, &errors));
      // The read must stop at the first damage, and names taken before it must go too: the row
      // with a count of 3 holds two good names, yet the list ends empty.
      EXPECT_EQ(errors.size(), 1u);
      EXPECT_TRUE(list.empty());
   }
   MaterialList empty;
   EXPECT_FALSE(readList(empty, ""));
   MaterialList none;
   EXPECT_TRUE(readList(none, counted(0, {})));
}

TEST_F(TextureTest, MaterialsLoadTheirTexturesByNameOrInsideAFolder)
{
   cacheBitmap("shapes/rock.png", makeBitmap(4, 4, GBitmap::RGB));
   cacheBitmap("grass.png", makeBitmap(4, 4, GBitmap::RGB));
   MaterialList list;
   list.setTextureType(MeshTexture);
   list.setClamp(1);
   list.addMaterial("rock.png");
   list.addMaterial("");
   list.addMaterial("missing");

   // The result is false for the list as a whole, while the texture that was found stays in place.
   // Folder and name are joined with a slash and the extension is cut, so rock.png becomes
   // shapes/rock.
   EXPECT_FALSE(list.load("shapes"));
   ASSERT_TRUE(list.getMaterial(0));
   EXPECT_STREQ(list.getMaterial(0).getName(), "shapes/rock");
   EXPECT_EQ(list.getMaterial(0).getObject()->type, U32(MeshTexture));
   EXPECT_EQ(list.getMaterial(0).getObject()->flags, 1u);
   EXPECT_FALSE(list.getMaterial(1));
   EXPECT_FALSE(list.getMaterial(2));

   // A loaded material is left alone; the rest load without a folder.
   list.free();
   list.addMaterial("grass");
   list.loadMaterial(0);
   list.loadMaterial(5);
   EXPECT_STREQ(list.getMaterial(0).getName(), "grass");
   EXPECT_TRUE(list.load());
}

// --- the material property map ------------------------------------------------------------

namespace {

// Runs the console command against a map registered under a fixed name, and looks at the result
// through the map pointer. Nothing here deletes the map; it sits in the root group when TearDown
// shuts Sim down.
class MaterialMap : public ::testing::Test
{
protected:
   MaterialPropertyMap* map = nullptr;

   void SetUp() override
   {
      Sim::init();
      map = new MaterialPropertyMap;
      ASSERT_TRUE(map->registerObject("MaterialPropertyMap"));
      Sim::getRootGroup()->addObject(map);
   }
   void TearDown() override { Sim::shutdown(); }

   // Returns the lines one call printed. The command answers "1" even when it did not understand a
   // parameter, so such a parameter shows up in the printed lines and not in the result.
   template <class... Params> std::vector<std::string> mapping(Params... params)
   {
      ConsoleCapture capture;
      EXPECT_STREQ(Con::executef("addMaterialMapping", params...), "1");
      return capture.texts();
   }
};

} // namespace

TEST_F(MaterialMap, ColorsTakeUpToFiveNumbers)
{
   // The first three numbers go to both colours, the fourth is the alpha of color and the fifth
   // that of color2. Missing numbers count as 0 and a sixth is dropped. The word before the colon
   // may be in capitals, and tabs part numbers as well as spaces.
   struct Case
   {
      const char* param;
      ColorF color, color2;
   } cases[] = {
      {"color: 1 0.5 0.25 1 0.8", {1, 0.5f, 0.25f, 1}, {1, 0.5f, 0.25f, 0.8f}},
      {"color: 1 0.5", {1, 0.5f, 0, 0}, {1, 0.5f, 0, 0}},
      {"COLOR:\t 0.1  0.2\t0.3 0.4 0.5 9", {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.5f}},
      {"color:", {0, 0, 0, 0}, {0, 0, 0, 0}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.param);
      mapping("Rock", c.param);
      const MaterialPropertyMap::MapEntry* entry = map->getMapEntry("rock");
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->color, c.color);
      EXPECT_EQ(entry->color2, c.color2);
   }
   EXPECT_EQ(map->getEntryCount(), 1u);
}

TEST_F(MaterialMap, ParametersSetTexturesFactorAndSound)
{
   EXPECT_TRUE(mapping("Stone", "detail: ui/stoneDetail", "environment: env/sky 0.75", "sound: 3 x",
                       "")
                  .empty());
   const MaterialPropertyMap::MapEntry* stone = map->getMapEntry("STONE");
   ASSERT_NE(stone, nullptr);
   EXPECT_STREQ(stone->name, "Stone");
   EXPECT_STREQ(stone->detailTexture, "ui/stoneDetail");
   EXPECT_STREQ(stone->environmentTexture, "env/sky");
   EXPECT_FLOAT_EQ(stone->environmentFactor, 0.75f);
   EXPECT_EQ(stone->sound, 3);
   // With no color parameter the entry is opaque black, unlike an empty "color:", which sets the
   // alpha to 0.
   EXPECT_EQ(stone->color, ColorF(0, 0, 0, 1));

   mapping("Plain");
   const MaterialPropertyMap::MapEntry* plain = map->getMapEntry("plain");
   EXPECT_EQ(plain->detailTexture, nullptr);
   EXPECT_EQ(plain->environmentFactor, 0.0f);
   EXPECT_EQ(plain->sound, -1);
   // Indexes follow the order of mapping: Stone is 0 and Plain 1, so 2 is already past the end.
   EXPECT_EQ(map->getIndexFromName("Plain"), 1);
   EXPECT_EQ(map->getMapEntryFromIndex(2), nullptr);
   EXPECT_EQ(map->getMapEntryFromIndex(-1), nullptr);
   EXPECT_EQ(map->getIndexFromName("absent"), -1);

   // Names and numbers of 256 characters or more are cut to 255.
   const std::string longName(400, 'd');
   // Of 400 characters 255 are kept and the other 145 skipped, so the 2 after them is still read
   // as the factor. The space after the colon may be left out.
   mapping("Long", ("Detail:" + longName).c_str(), ("environment: " + longName + " 2").c_str());
   const MaterialPropertyMap::MapEntry* cut = map->getMapEntry("long");
   EXPECT_EQ(std::string(cut->detailTexture), std::string(255, 'd'));
   EXPECT_EQ(std::string(cut->environmentTexture), std::string(255, 'd'));
   EXPECT_FLOAT_EQ(cut->environmentFactor, 2.0f);
}

TEST_F(MaterialMap, RemappingWarnsAndKeepsWhatItDoesNotSet)
{
   mapping("Rock", "detail: d", "environment: e 0.5", "color: 1 0.5 0.25 1 0.8", "sound: 7");
   // A second mapping clears both texture names and takes the new spelling of the name, but the
   // factor, sound and colours stay until a parameter sets them.
   std::vector<std::string> printed = mapping("rock", "foo: bar");
   EXPECT_EQ(printed,
             (std::vector<std::string>{
                "Warning, overwriting material properties for: rock",
                "Warning, misunderstood material parameter: foo: bar in materialEntry rock"}));
   const MaterialPropertyMap::MapEntry* entry = map->getMapEntry("ROCK");
   EXPECT_STREQ(entry->name, "rock");
   EXPECT_EQ(entry->detailTexture, nullptr);
   EXPECT_EQ(entry->environmentTexture, nullptr);
   EXPECT_FLOAT_EQ(entry->environmentFactor, 0.5f);
   EXPECT_EQ(entry->sound, 7);
   EXPECT_EQ(entry->color, ColorF(1, 0.5f, 0.25f, 1));
   EXPECT_EQ(entry->color2, ColorF(1, 0.5f, 0.25f, 0.8f));
   EXPECT_EQ(map->getEntryCount(), 1u);
}
