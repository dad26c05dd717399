// The creator catalogue over a small shape: finding types and items in mesh
// names, showing and hiding, recolouring the toon shaders, stepping, saving,
// the story's choices, texture variants and the ghost's changes.
#include "game/crapHandler.h"

#include "console/consoleCapture.h"
#include "game/combat/gameState.h"
#include "game/player.h"
#include "gameTestHelpers.h"
#include "core/bitStream.h"
#include "math/mQuat.h"
#include "render/shader.h"
#include "ts/shapeTestUtil.h"
#include "ts/tsShapeInstance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Types shirt (red: two meshes and "shirt_re"; blue), hat (top), hands
// (bare, Glove1); "_x" and "plain" are no part of the catalogue.
const char* const CreatorShape = R"(version 29
shader toon
param name string shirt
param redColor float3 "1 0 0"
param greenColor float3 "0 0.5 0"
param blueColor float3 "0.2 0.2 0.8"
shader toon
param name string hat
param redColor float3 "0.5 0.5 0"
param greenColor float3 "0 0.25 0.5"
param blueColor float3 "1 1 1"
shader toon
param name string hands
shader toon
param name string other
material shirt shader 0
material hat shader 1
material hands shader 2
material other shader 3
object shirt_red
mesh box 1 1 1 material shirt
object shirt_red-lod
mesh box 1 1 1 material shirt
object shirt_blue
mesh box 1 1 1 material shirt
object hat_top
mesh box 1 1 1 material hat
object _x
mesh box 1 1 1 material other
object plain
mesh box 1 1 1 material other
object shirt_re
mesh box 1 1 1 material shirt
object hands_bare
mesh box 1 1 1 material hands
object hands_Glove1
mesh box 1 1 1 material hands
detail d 1
)";

// Builds the shape, an instance of it and the catalogue afresh before each test, so selections and
// colours never carry over. The members are declared in order of dependence: C++ destroys them in
// reverse, so the catalogue goes before the instance it was given and the instance before its
// shape.
class Catalogue : public ::testing::Test
{
protected:
   void SetUp() override
   {
      mShape = makeShape(CreatorShape);
      ASSERT_TRUE(mShape);
      mInstance = std::make_unique<TSShapeInstance>(mShape.get(), true);
      mCrap.setShapeInstance(mInstance.get());
   }

   // The mesh number is the object's place in CreatorShape, from 0: shirt_red 0, shirt_red-lod 1,
   // shirt_blue 2, hat_top 3, _x 4, plain 5, shirt_re 6, hands_bare 7, hands_Glove1 8. Adding or
   // moving an object in the text shifts the numbers used throughout these tests.
   F32 visibility(S32 mesh) const { return mInstance->meshObjects[size_t(mesh)].visibility; }

   /// The colour parameter n of the first shader of a mesh.
   void shaderColor(S32 mesh, S32 n, F32 rgb[3]) const
   {
      static const char* const names[3] = {"redColor", "greenColor", "blueColor"};
      Shader* shaders[4];
      // The ASSERT macros return from the function they stand in and so need it to return void,
      // which is why the colour comes back through rgb.
      ASSERT_GE(mInstance->getMeshObjectShaders(shaders, 4, mesh), 1);
      ShaderParameter parameter;
      parameter.type = ShaderParameter::Float3;
      ASSERT_TRUE(shaders[0]->getParameter(parameter, hashNameNoCase(names[n])));
      for (S32 c = 0; c < 3; ++c)
         rgb[c] = parameter.floats[c];
   }

   std::unique_ptr<TSShape> mShape;
   std::unique_ptr<TSShapeInstance> mInstance;
   CrapHandler mCrap;
};

} // namespace

// Hue runs from 0 to 1 around the circle, so magenta at 300 degrees is 5/6. For (0.5, 0.25, 0) the
// largest channel is 0.5 and the smallest 0: value 0.5, saturation 1, hue (0.25 / 0.5) / 6 = 1/12.
// Greys and black have no hue of their own and must give 0. Each case is then turned back, so both
// directions are checked against the same table.
TEST(CrapColors, HsvConversionsMatchTheKnownColours)
{
   struct Case
   {
      F32 r, g, b, h, s, v;
   };
   const Case cases[] = {
      {1, 0, 0, 0, 1, 1},           {0, 1, 0, 1.0f / 3, 1, 1}, {0, 0, 1, 2.0f / 3, 1, 1},
      {0.5f, 0.5f, 0.5f, 0, 0, 0.5f}, {1, 0, 1, 5.0f / 6, 1, 1}, {0.5f, 0.25f, 0, 1.0f / 12, 1, 0.5f},
      {0, 0, 0, 0, 0, 0},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b);
      const CrapColor hsv = CrapHandler::rgbToHsv(c.r, c.g, c.b);
      EXPECT_NEAR(hsv.h, c.h, 1e-5f);
      EXPECT_NEAR(hsv.s, c.s, 1e-5f);
      EXPECT_NEAR(hsv.v, c.v, 1e-5f);
      F32 rgb[3];
      CrapHandler::hsvToRgb(hsv, rgb);
      EXPECT_NEAR(rgb[0], c.r, 1e-5f);
      EXPECT_NEAR(rgb[1], c.g, 1e-5f);
      EXPECT_NEAR(rgb[2], c.b, 1e-5f);
   }
   // A hue of exactly 1 is red again.
   F32 rgb[3];
   CrapHandler::hsvToRgb(CrapColor{1, 1, 1, 1}, rgb);
   EXPECT_FLOAT_EQ(rgb[0], 1.0f);
   EXPECT_FLOAT_EQ(rgb[1], 0.0f);
   EXPECT_STREQ(CrapHandler::getBodyTypeString(8), "femaleSkinny");
   EXPECT_STREQ(CrapHandler::getBodyTypeString(3), "maleSkinny");
}

// A mesh name splits at the underscore into type and item, numbered in the order they first
// appear. A name with nothing before the underscore, or with no underscore, makes no type.
TEST_F(Catalogue, MeshNamesMakeTypesAndItems)
{
   ASSERT_EQ(mCrap.getNumItemTypes(), 3);
   EXPECT_STREQ(mCrap.getItemTypeName(0), "shirt");
   EXPECT_STREQ(mCrap.getItemTypeName(1), "hat");
   EXPECT_STREQ(mCrap.getItemTypeName(2), "hands");
   EXPECT_EQ(mCrap.getItemTypeName(3), nullptr);
   // Types are found whatever the case of the letters.
   ASSERT_EQ(mCrap.getNumItems("SHIRT"), 2);
   const CrapHandler::CrapType* shirt = mCrap.getItemType(0);
   // Three meshes form the one item "red": shirt_red itself, its "-lod" companion, and shirt_re,
   // because "re" is contained in the item name already there. That leaves two shirt items, not
   // four.
   EXPECT_EQ(shirt->items[0].objects, (std::vector<S32>{0, 1, 6}));
   EXPECT_STREQ(mCrap.getItemName("shirt", 1), "blue");
   EXPECT_EQ(mCrap.getNumItems("plain"), 0);
   EXPECT_FALSE(mCrap.hasItemType("_x"));
   // Building the catalogue hides the meshes it has taken in, so nothing of a type shows until an
   // item is selected. Mesh 4 is outside the catalogue and keeps its visibility of 1.
   for (S32 mesh : {0, 1, 2, 3, 6, 7, 8})
      EXPECT_EQ(visibility(mesh), 0.0f) << mesh;
   EXPECT_EQ(visibility(4), 1.0f);
   EXPECT_TRUE(mCrap.isItemTypeHidden("shirt"));
   // An index that names no type counts as hidden rather than failing.
   EXPECT_TRUE(mCrap.isItemTypeHidden(-1));
}

TEST_F(Catalogue, SelectingShowsOneItemOfTheType)
{
   EXPECT_TRUE(mCrap.selectItem("Shirt", "RED"));
   EXPECT_EQ(visibility(0), 1.0f);
   EXPECT_EQ(visibility(1), 1.0f);
   EXPECT_EQ(mCrap.getSelectedIndex("shirt"), 0);
   EXPECT_TRUE(mCrap.selectItem("shirt", "blue"));
   // Selecting blue has to hide all the meshes of red, including 6, which joined that item under a
   // shorter name.
   EXPECT_EQ(visibility(0), 0.0f);
   EXPECT_EQ(visibility(6), 0.0f);
   EXPECT_EQ(visibility(2), 1.0f);
   EXPECT_STREQ(mCrap.getSelectedItemName("shirt"), "blue");
   EXPECT_FALSE(mCrap.selectItem("shirt", "green"));
   EXPECT_FALSE(mCrap.selectItem("coat", "red"));

   // The capture begins after the failed selections by name, so it holds just what the selection
   // by index prints. Index 2 is one past the last of the two shirts.
   ConsoleCapture capture;
   EXPECT_FALSE(mCrap.selectItemByIndex("shirt", 2));
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Error selecting CRaP item type"});

   mCrap.deselectItemType("shirt");
   EXPECT_TRUE(mCrap.isItemTypeHidden("shirt"));
   EXPECT_EQ(mCrap.getSelectedIndex("shirt"), -1);
   EXPECT_EQ(mCrap.getSelectedItemName("shirt"), nullptr);
}

// An unknown current item behaves like a position before the first: the next one is the first item
// and the previous one is the last. So "green", which is no shirt, gives "red" forwards and "blue"
// backwards, the same answers as stepping over the ends of the list.
TEST_F(Catalogue, StepsAndNeighboursWrap)
{
   EXPECT_STREQ(mCrap.getNextItemName("shirt", "blue"), "red");
   EXPECT_STREQ(mCrap.getNextItemName("shirt", "green"), "red");
   EXPECT_STREQ(mCrap.getPrevItemName("shirt", "red"), "blue");
   EXPECT_STREQ(mCrap.getPrevItemName("shirt", "green"), "blue");
   EXPECT_EQ(mCrap.getNextItemName("coat", "red"), nullptr);

   // Nothing is selected yet, so the first step forward goes from -1 to 0. The following ones go
   // to 1 and wrap to 0, and a step back from 0 wraps to 1.
   EXPECT_TRUE(mCrap.stepSelectedItem("shirt", 0, true));
   EXPECT_EQ(mCrap.getSelectedIndex("shirt"), 0);
   EXPECT_TRUE(mCrap.stepSelectedItem("shirt", 0, true));
   EXPECT_EQ(mCrap.getSelectedIndex("shirt"), 1);
   EXPECT_TRUE(mCrap.stepSelectedItem("shirt", 0, true));
   EXPECT_EQ(mCrap.getSelectedIndex("shirt"), 0);
   EXPECT_TRUE(mCrap.stepSelectedItem("shirt", 0, false));
   EXPECT_EQ(mCrap.getSelectedIndex("shirt"), 1);
   EXPECT_FALSE(mCrap.stepItem("coat", 0, 0, true));
}

TEST_F(Catalogue, TypeColoursReplaceOnlyTheirComponents)
{
   F32 before[3];
   shaderColor(0, 1, before);
   const CrapColor old = CrapHandler::rgbToHsv(before[0], before[1], before[2]);
   // A component of -1 keeps what the shader has. The first colour therefore changes nothing, the
   // second sets just the saturation of the green parameter, and the third replaces the blue
   // parameter with pure red.
   const CrapColor colors[3] = {{-1, -1, -1, 1}, {-1, 0.5f, -1, 1}, {0, 1, 1, 1}};
   ASSERT_TRUE(mCrap.setItemTypeColors("shirt", colors));
   // Colouring a type reaches the meshes of all its items, shown or hidden; no shirt is selected
   // at this point.
   for (S32 mesh : {0, 1, 2, 6})
   {
      SCOPED_TRACE(mesh);
      F32 rgb[3];
      shaderColor(mesh, 1, rgb);
      const CrapColor now = CrapHandler::rgbToHsv(rgb[0], rgb[1], rgb[2]);
      EXPECT_NEAR(now.h, old.h, 1e-5f);
      EXPECT_NEAR(now.s, 0.5f, 1e-5f);
      EXPECT_NEAR(now.v, old.v, 1e-5f);
      shaderColor(mesh, 2, rgb);
      EXPECT_NEAR(rgb[0], 1.0f, 1e-5f);
      EXPECT_NEAR(rgb[1], 0.0f, 1e-5f);
   }
   // The hat's shaders are named after their own type.
   F32 hat[3];
   shaderColor(3, 2, hat);
   // The hat's blue parameter is white. Had the shirt's third colour reached it, it would be pure
   // red with 0 in this channel, so a 1 shows it was left alone.
   EXPECT_EQ(hat[1], 1.0f);

   // Read back from the selected item; none selected: -1 (the mouth aside).
   EXPECT_EQ(mCrap.getItemColor("shirt", 2).v, -1.0f);
   mCrap.selectItem("shirt", "red");
   const CrapColor read = mCrap.getItemColor("shirt", 2);
   EXPECT_NEAR(read.h, 0.0f, 1e-5f);
   EXPECT_NEAR(read.v, 1.0f, 1e-5f);
   // This call names its item, so it needs no selection. The hat's red parameter (0.5, 0.5, 0) is
   // yellow, at 60 of 360 degrees: 1/6.
   EXPECT_NEAR(mCrap.getItemTypeColor("hat", "top", 0).h, 1.0f / 6, 1e-5f);
   EXPECT_FALSE(mCrap.setItemTypeColors("coat", colors));
}

TEST_F(Catalogue, ColoursThatKeepEverythingLeaveTheShadersBitForBit)
{
   // The shirt's green (0, 0.5, 0) and blue (0.2, 0.2, 0.8) both move when
   // turned to HSV and back; neither building nor an all-keep colour may.
   auto expectShape = [&](const char* when) {
      SCOPED_TRACE(when);
      for (S32 mesh : {0, 1, 2, 6})
      {
         F32 green[3], blue[3];
         shaderColor(mesh, 1, green);
         shaderColor(mesh, 2, blue);
         EXPECT_EQ(green[0], 0.0f);
         EXPECT_EQ(green[1], 0.5f);
         EXPECT_EQ(blue[1], 0.2f);
         EXPECT_EQ(blue[2], 0.8f);
      }
   };
   F32 moved[3];
   CrapHandler::hsvToRgb(CrapHandler::rgbToHsv(0.2f, 0.2f, 0.8f), moved);
   // Guards the test itself: if the round trip returned 0.2 exactly, the exact comparisons below
   // could not tell a skipped write from a converted one.
   ASSERT_NE(moved[1], 0.2f);
   expectShape("built");
   // A default CrapColor has its components at -1, so this array asks for no change at all.
   const CrapColor keep[3];
   ASSERT_TRUE(mCrap.setItemTypeColors("shirt", keep));
   expectShape("kept");

   // Every other colour gives exactly what the conversions give: one
   // setting a component of the shader's own colour, one setting all (the
   // hat's shader is its one mesh's alone).
   const CrapColor colors[3] = {{-1, 0.3f, -1, 1}, {}, {0.7f, 0.6f, 0.9f, 1}};
   ASSERT_TRUE(mCrap.setItemTypeColors("hat", colors));
   // The expected value for the partly set colour follows the same path by hand: the shader's own
   // (0.5, 0.5, 0) to HSV, saturation replaced by 0.3, then back. The middle colour keeps
   // everything, so its expected value is the number written in the shape text.
   CrapColor partial = CrapHandler::rgbToHsv(0.5f, 0.5f, 0.0f);
   partial.s = 0.3f;
   F32 want[3][3], got[3][3];
   CrapHandler::hsvToRgb(partial, want[0]);
   want[1][0] = 0.0f, want[1][1] = 0.25f, want[1][2] = 0.5f;
   CrapHandler::hsvToRgb(colors[2], want[2]);
   for (S32 n = 0; n < 3; ++n)
   {
      shaderColor(3, n, got[n]);
      for (S32 c = 0; c < 3; ++c)
         EXPECT_EQ(got[n][c], want[n][c]) << n << " " << c;
   }
}

TEST_F(Catalogue, BuildingAgainStartsAfreshAndDropsWhatTheShapeLacks)
{
   mCrap.selectItem("shirt", "blue");
   const CrapColor colors[3] = {{0.5f, 1, 1, 1}, {}, {}};
   mCrap.setItemTypeColors("hat", colors);
   StringTableEntry red = mCrap.getItemName("shirt", 0);
   mCrap.setShapeInstance(mInstance.get());
   ASSERT_EQ(mCrap.getNumItemTypes(), 3);
   EXPECT_EQ(mCrap.getSelectedIndex("shirt"), -1);
   EXPECT_EQ(visibility(2), 0.0f);
   EXPECT_EQ(mCrap.getItemType(1)->colors[0].h, -1.0f);
   EXPECT_FALSE(mCrap.getItemType(1)->changed);
   // Comparing the two pointers, not the text: the name is the same string table entry after the
   // rebuild, so a pointer taken before it still matches.
   EXPECT_EQ(mCrap.getItemName("shirt", 0), red);
   // The mesh list is replaced, not appended to; otherwise it would read 0, 1, 6, 0, 1, 6.
   EXPECT_EQ(mCrap.getItemType(0)->items[0].objects, (std::vector<S32>{0, 1, 6}));

   // A smaller shape: its own types, items and meshes only.
   std::unique_ptr<TSShape> small = makeShape(R"(version 29
material m
object HAT_tall
mesh box 1 1 1 material m
object hat_top
mesh box 1 1 1 material m
object hat_ta
mesh box 1 1 1 material m
detail d 1
)");
   ASSERT_TRUE(small);
   TSShapeInstance instance(small.get(), true);
   mCrap.setShapeInstance(&instance);
   ASSERT_EQ(mCrap.getNumItemTypes(), 1);
   EXPECT_TRUE(mCrap.hasItemType("hat"));
   ASSERT_EQ(mCrap.getNumItems("hat"), 2);
   EXPECT_STREQ(mCrap.getItemName("hat", 1), "top");
   // HAT_tall and hat_top share one type despite the case, and hat_ta joins "tall" because "ta" is
   // contained in it. So item 0 owns meshes 0 and 2, and "top" is item 1.
   EXPECT_EQ(mCrap.getItemType(0)->items[0].objects, (std::vector<S32>{0, 2}));
   EXPECT_EQ(mCrap.findItem("hat", "TOP"), 1);
   // An item is found by any text its name contains, with an exact "top" found under another case
   // just above. The reverse does not hold: "tops" is longer than "top" and matches nothing.
   EXPECT_EQ(mCrap.findItem("hat", "al"), 0);
   EXPECT_EQ(mCrap.findItem("hat", "tops"), -1);
}

TEST_F(Catalogue, ChangesTravelOnceAndUnknownIndicesAreSkipped)
{
   mCrap.selectItem("hat", "top");
   const CrapColor colors[3] = {{0.5f, 1, 1, 1}, {-1, -1, -1, 1}, {0.2f, 0.4f, 0.6f, 1}};
   mCrap.setItemTypeColors("hat", colors);
   // No shirt was selected, yet the deselection still marks the type as changed, which is why two
   // types are sent below.
   mCrap.deselectItemType("shirt");

   U8 buffer[256] = {};
   BitStream stream(buffer, sizeof(buffer));
   mCrap.packChanges(&stream);
   const U32 first = stream.getCurPos();
   // The count takes 8 bits. Each changed type then takes 11 bytes: type index, item index and
   // three colours of three components. Two types make 8 + 2 * 88 = 184 bits.
   EXPECT_EQ(first, 8u + 2u * 11u * 8u);
   mCrap.packChanges(&stream);
   // Packing clears the changed marks, so a second call writes just a count of zero.
   EXPECT_EQ(stream.getCurPos(), first + 8u);

   // A second catalogue of the same shape: the hat shows, the shirt keeps
   // its selection (sent as 255), the colours arrive in bytes.
   std::unique_ptr<TSShapeInstance> ghost = std::make_unique<TSShapeInstance>(mShape.get(), true);
   CrapHandler receiver;
   receiver.setShapeInstance(ghost.get());
   receiver.selectItem("shirt", "blue");
   stream.setCurPos(0);
   receiver.unpackChanges(&stream);
   EXPECT_EQ(receiver.getSelectedIndex("hat"), 0);
   EXPECT_EQ(receiver.getSelectedIndex("shirt"), 1);
   CrapColor got[3];
   ASSERT_TRUE(receiver.getItemTypeColors("hat", got));
   // Components are cut down to a byte, not rounded: 0.5 * 255 = 127.5 is sent as 127.
   EXPECT_NEAR(got[0].h, 127.0f / 255, 1e-6f);
   // The byte form has no value for "keep", so a component of -1 arrives as 0 and the receiver's
   // colour is not a keep colour any more.
   EXPECT_EQ(got[1].h, 0.0f);
   EXPECT_NEAR(got[2].v, 153.0f / 255, 1e-6f);
   // Alpha is not among the eleven bytes; the receiver fills in 1.
   EXPECT_EQ(got[2].a, 1.0f);

   // Type 7 does not exist, item 9 of the hat neither: read, changing nothing.
   U8 bad[32] = {};
   BitStream out(bad, sizeof(bad));
   out.writeInt(2, 8);
   for (S32 index : {7, 1})
   {
      out.writeInt(index, 8);
      out.writeInt(9, 8);
      // The nine colour bytes must be present even for an unknown type, since the reader has to
      // pass over a full record to find the start of the next one.
      for (S32 i = 0; i < 9; ++i)
         out.writeInt(255, 8);
   }
   BitStream in(bad, sizeof(bad));
   receiver.unpackChanges(&in);
   EXPECT_TRUE(in.isValid());
   EXPECT_EQ(receiver.getSelectedIndex("hat"), 0);
   ASSERT_TRUE(receiver.getItemTypeColors("hat", got));
   // For a known type with an unknown item, just the selection is left alone. The colours of that
   // record are still taken: 255 / 255 = 1, where the hat had 127 / 255 before.
   EXPECT_EQ(got[0].h, 1.0f);
}

// Saving stores what is worn under the sex being left and makes the record of the sex being
// entered current, ready for applySavedItems. The argument is the sex switched to, true for male.
TEST_F(Catalogue, SavedChoicesKeepOneRecordPerSex)
{
   // The partial name "Glove" finds Glove1, and the saved record holds the full item name.
   mCrap.selectItem("hands", "Glove");
   mCrap.selectItem("shirt", "blue");
   mCrap.saveChoices(false); // to female: the male choices are kept
   ASSERT_EQ(mCrap.getSavedItems().size(), 3u);
   // These choices stand for the female character; the next save files them away with hands bare
   // and no shirt.
   mCrap.selectItem("hands", "bare");
   mCrap.deselectItemType("shirt");
   mCrap.saveChoices(true); // back to male: the male record returns
   EXPECT_STREQ(mCrap.getSavedItems()[2].itemName, "Glove1");

   // Picks a shirt other than the saved one, so that the blue after applying can come only from
   // the male record.
   mCrap.selectItem("shirt", "red");
   mCrap.applySavedItems(0);
   EXPECT_EQ(mCrap.getSelectedIndex("hands"), 1);
   EXPECT_EQ(mCrap.getSelectedIndex("shirt"), 1);

   mCrap.saveChoices(false); // to female again: the female record had no shirt
   mCrap.selectItem("shirt", "red");
   mCrap.applySavedItems(0);
   EXPECT_EQ(mCrap.getSelectedIndex("hands"), 0);
   EXPECT_EQ(mCrap.getSelectedIndex("shirt"), 0); // no item saved: kept
}

TEST_F(Catalogue, StoryChoicesAndHuesOnly)
{
   // Entry i belongs to type i of the catalogue: shirt gets item 1, and hat gets item 5, which it
   // does not have. The green and blue arrays stay at their default of keeping everything.
   S32 parts[2] = {1, 5};
   CrapColor red[2] = {{0.25f, 0.5f, 0.75f, 1}, {0.9f, 0.9f, 0.9f, 1}};
   CrapColor green[2], blue[2];
   CrapHandler::StoryChoices story{parts, {red, green, blue}, 2};
   mCrap.selectItem("hat", "top");
   const CrapColor before[3] = {{0.1f, 0.2f, 0.3f, 1}, {-1, -1, -1, 1}, {-1, -1, -1, 1}};
   mCrap.setItemTypeColors("shirt", before);

   // With true, just the hue is taken from the story: 0.25 replaces 0.1, while saturation 0.2 and
   // value 0.3 stay. The item is selected either way. With false, below, the whole colour is
   // copied.
   mCrap.syncWithGameState(story, true);
   CrapColor got[3];
   mCrap.getItemTypeColors("shirt", got);
   EXPECT_EQ(got[0].h, 0.25f);
   EXPECT_EQ(got[0].s, 0.2f);
   EXPECT_EQ(got[0].v, 0.3f);
   EXPECT_EQ(mCrap.getSelectedIndex("shirt"), 1);
   EXPECT_EQ(mCrap.getSelectedIndex("hat"), 0); // item 5 is past the hat's items

   mCrap.syncWithGameState(story, false);
   mCrap.getItemTypeColors("shirt", got);
   EXPECT_EQ(got[0].s, 0.5f);
   // Types past the story's entries keep theirs.
   mCrap.getItemTypeColors("hands", got);
   // Hands is type 2 and the story has two entries, 0 and 1, so its colour stays at the default.
   EXPECT_EQ(got[0].h, -1.0f);
}

TEST_F(Catalogue, DumpListsTypesAndItems)
{
   ConsoleCapture capture;
   mCrap.dump();
   const std::string rule(45, '=');
   // Types come in catalogue order with their items indented by two spaces. The meshes that joined
   // "red" do not get lines of their own, and names keep the case they had in the shape.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{rule, "shirt", "  red", "  blue", "hat", "  top", "hands",
                                                         "  bare", "  Glove1", rule}));
}

// With no shape there are no types, and each call must still return its neutral answer: false,
// null, -1 or nothing done. Packing still writes the 8 bit count, because the reader expects one.
TEST(CrapCatalogue, EmptyAndOddCataloguesAnswerNeutrally)
{
   CrapHandler crap;
   crap.setShapeInstance(nullptr);
   EXPECT_EQ(crap.getNumItemTypes(), 0);
   EXPECT_FALSE(crap.stepItem("shirt", -1, 0, true));
   crap.randomize(0);
   crap.applySavedItems(0);
   crap.randomizeToonTextures();
   EXPECT_EQ(crap.getItemColor("shirt", 0).h, -1.0f);
   EXPECT_EQ(crap.getPrevItemName("shirt", "x"), nullptr);
   U8 buffer[4] = {};
   BitStream stream(buffer, sizeof(buffer));
   crap.packChanges(&stream);
   EXPECT_EQ(stream.getCurPos(), 8u);
}

namespace {

/// The created character's shape of the golden scripts, as "shapes/vorn.dts".
void installVornShape()
{
   // A static local is initialised once per process, so the file is read and the shape installed
   // on the first call, however many tests ask for it.
   static const bool installed = [] {
      std::ifstream file(GAME_TEST_DATA "/scripts/characters/shapes/vorn.shape");
      std::stringstream text;
      text << file.rdbuf();
      installShape("shapes/vorn.dts", text.str().c_str());
      return true;
   }();
   (void)installed;
}

} // namespace

TEST(CreatorFace, WithoutACameraTheRightFaceShowsAndTheHairStays)
{
   installVornShape();
   PlayerData* data = testDataBlock<PlayerData>("CreatorFaceData");
   data->shapeName = StringTable->insert("shapes/vorn.dts");
   data->rightFacePart[0] = StringTable->insert("eyes_a");
   data->leftFacePart[0] = StringTable->insert("eyes1_a");
   char error[SimDataBlock::PreloadErrorSize] = {};
   ASSERT_TRUE(data->preload(true, error)) << error;
   // Starts after the preload and before registration, so the expected list holds exactly what
   // registering the player prints.
   ConsoleCapture console;
   Player* player = new Player;
   player->setDataBlock(data);
   ASSERT_TRUE(player->registerObject());
   // Not the created member and no damage items: the catalogue says so.
   EXPECT_EQ(console.texts(), std::vector<std::string>{"Neoplayer  missing crap setup.  He's gone, Orrin."});

   TSShapeInstance* instance = player->getShapeInstance();
   TSShapeInstance::MeshObjectInstance* right = instance->findMeshObject("eyes_a");
   TSShapeInstance::MeshObjectInstance* left = instance->findMeshObject("eyes1_a");
   ASSERT_TRUE(right && left);
   // Shows the left face beforehand, so that the 0 checked below must come from updateFaceSide.
   left->visibility = 1.0f;
   MatrixF transform;
   transform.setPosition(Point3F(1, 2, 3));
   const MatrixF before = transform;
   // Side 0 means there is no camera to judge by. The update then falls back to the right face and
   // leaves the transform exactly as it was.
   EXPECT_EQ(player->getCameraSide(), 0);
   player->updateFaceSide(&transform, 30.0f);
   EXPECT_EQ(right->visibility, 1.0f);
   EXPECT_EQ(left->visibility, 0.0f);
   for (S32 i = 0; i < 16; ++i)
      EXPECT_EQ(transform[i], before[i]) << i;
   player->deleteObject();
}

namespace {

/// The vorn shape's datablock with one face mesh on each side.
PlayerData* faceData()
{
   installVornShape();
   PlayerData* data = testDataBlock<PlayerData>("CreatorSidesData");
   data->shapeName = StringTable->insert("shapes/vorn.dts");
   data->rightFacePart[0] = StringTable->insert("eyes_a");
   data->leftFacePart[0] = StringTable->insert("eyes1_a");
   char error[SimDataBlock::PreloadErrorSize] = {};
   // EXPECT is used here because ASSERT cannot stand in a function that returns a value.
   EXPECT_TRUE(data->preload(true, error)) << error;
   return data;
}

} // namespace

using CreatorFaceSides = GamePair;

TEST_F(CreatorFaceSides, TheCameraSideChoosesTheFaceAndTurnsTheHair)
{
   // The character stands at the origin facing +y; the camera is the local
   // client's camera object, just ahead and a little to one side.
   struct Case
   {
      F32 cameraX;
      S32 side;
   };
   // Side 1 shows the right face and -1 the left. Both cases run on one player, so the second also
   // proves that the meshes of the first are switched back.
   const Case cases[] = {{-0.1f, 1}, {0.1f, -1}};
   ConsoleCapture console;
   Player* player = new Player;
   player->setDataBlock(faceData());
   ASSERT_TRUE(player->registerObject());
   extra.push_back(player->getId());
   TestShape* camera = makeShape();
   extra.push_back(camera->getId());
   server->setCameraObject(camera);
   // The player finds its camera through the local client's connection, so the camera set on the
   // server connection counts only if the two are the same object.
   ASSERT_EQ(NetConnection::getLocalClientConnection(), server);

   TSShapeInstance* instance = player->getShapeInstance();
   TSShapeInstance::MeshObjectInstance* right = instance->findMeshObject("eyes_a");
   TSShapeInstance::MeshObjectInstance* left = instance->findMeshObject("eyes1_a");
   ASSERT_TRUE(right && left);
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.cameraX);
      camera->setPosition(Point3F(c.cameraX, 5, 0));
      EXPECT_EQ(player->getCameraSide(), c.side);
      MatrixF transform;
      transform.setPosition(Point3F(1, 2, 3));
      MatrixF expected = transform;
      MatrixF turn;
      // The hair turns about the vertical axis by the side times the given angle: 30 degrees, or
      // pi / 6 radians, one way for side 1 and the other way for -1.
      AngAxisF(Point3F(0, 0, 1), F32(c.side) * 30.0f * F32(M_PI) / 180.0f).setMatrix(&turn);
      expected.mul(turn);
      player->updateFaceSide(&transform, 30.0f);
      EXPECT_EQ(right->visibility, c.side > 0 ? 1.0f : 0.0f);
      EXPECT_EQ(left->visibility, c.side > 0 ? 0.0f : 1.0f);
      for (S32 i = 0; i < 16; ++i)
         EXPECT_NEAR(transform[i], expected[i], 1e-6f) << i;
   }
   server->setCameraObject(nullptr);
}

namespace {

/// A story holding the created member's record: its first three types
/// chosen (shirt blue, hat top, hands Glove1) with colours a byte carries
/// exactly, so the ghost's copy can be compared exactly.
struct CreatorStoryPair : GamePair
{
   GameState* story = nullptr;

   void SetUp() override
   {
      GamePair::SetUp();
      story = new GameState;
      ASSERT_TRUE(story->registerObject());
      extra.push_back(story->getId());
      // Registering the story makes it the current instance, and this must happen before a test
      // registers the player that is dressed from it.
      ASSERT_EQ(GameState::instance, story);
      const S32 parts[16] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
      for (U32 i = 0; i < GameState::CrapPartCount; ++i)
      {
         story->Crap_Parts[i] = parts[i];
         // These fractions are whole bytes: 0.2 is 51 / 255, 0.4 is 102, 0.6 is 153 and 0.8 is
         // 204. A value such as 0.5 would come back changed.
         story->Crap_ColorR[i] = {0.2f, 0.8f, 1.0f, 1};
         story->Crap_ColorG[i] = {0.6f, 0.4f, 0.8f, 1};
         story->Crap_ColorB[i] = {0.0f, 1.0f, 0.6f, 1};
      }
      // All entries are filled, but this count is what limits the record to three types; the tests
      // rely on the fourth being ignored.
      story->NumCrapParts = 3;
   }
};

} // namespace

TEST_F(CreatorStoryPair, VornWearsTheStoryAndItsGhostTheSameAfterOneUpdate)
{
   installVornShape();
   PlayerData* data = testDataBlock<PlayerData>("CreatorStoryData");
   data->shapeName = StringTable->insert("shapes/vorn.dts");
   char error[SimDataBlock::PreloadErrorSize] = {};
   ASSERT_TRUE(data->preload(true, error)) << error;
   ConsoleCapture console;
   Player* vorn = new Player;
   vorn->setDataBlock(data);
   // The name is what ties this player to the story's record. Registration dresses it at once, so
   // the choices can be checked without running a frame, and the message about a missing setup
   // does not appear.
   ASSERT_TRUE(vorn->registerObject("Vorn"));
   extra.push_back(vorn->getId());
   EXPECT_TRUE(console.texts().empty());

   CrapHandler& crap = vorn->getCrap();
   EXPECT_STREQ(crap.getSelectedItemName("shirt"), "blue");
   EXPECT_STREQ(crap.getSelectedItemName("hat"), "top");
   EXPECT_STREQ(crap.getSelectedItemName("hands"), "Glove1");
   // Types past the record's three keep no selection; the face is drawn from names.
   EXPECT_EQ(crap.getSelectedIndex("eyes"), -1);
   EXPECT_EQ(vorn->getEyesPart(), nullptr);
   for (const char* type : {"shirt", "hat", "hands"})
   {
      CrapColor colors[3];
      ASSERT_TRUE(crap.getItemTypeColors(type, colors));
      EXPECT_EQ(colors[0].h, 0.2f) << type;
      EXPECT_EQ(colors[1].v, 0.8f) << type;
      EXPECT_EQ(colors[2].s, 1.0f) << type;
   }
   CrapColor untouched[3];
   crap.getItemTypeColors("eyes", untouched);
   EXPECT_EQ(untouched[0].h, -1.0f);

   server->setControlObject(vorn);
   server->activateGhosting();
   // The ghost needs some frames to come into being. The limit of ten keeps a failure from looping
   // forever, and the assertion after the loop reports it.
   for (U32 i = 0; i < 10 && !vorn->getClientObject(); ++i)
      frame();
   Player* ghost = vorn->getClientObject();
   ASSERT_NE(ghost, nullptr);
   frame();
   // The same meshes show on both copies.
   const auto& serverMeshes = vorn->getShapeInstance()->meshObjects;
   const auto& ghostMeshes = ghost->getShapeInstance()->meshObjects;
   ASSERT_EQ(serverMeshes.size(), ghostMeshes.size());
   for (size_t i = 0; i < serverMeshes.size(); ++i)
      EXPECT_EQ(ghostMeshes[i].visibility, serverMeshes[i].visibility) << i;
   EXPECT_EQ(ghost->getCrap().getSelectedIndex("shirt"), 1);
   // The ghost's toon shaders carry the record's colours (the server copy
   // loads no materials).
   const CrapColor wanted[3] = {story->Crap_ColorR[0], story->Crap_ColorG[0], story->Crap_ColorB[0]};
   for (const char* type : {"shirt", "hat", "hands"})
      for (S32 n = 0; n < 3; ++n)
      {
         SCOPED_TRACE(testing::Message() << type << " " << n);
         // Reads the shader of the item the ghost has selected, so it covers both selection and
         // colour. The tolerance is needed because the colour went to RGB for the shader and is
         // turned back here.
         const CrapColor got = ghost->getCrap().getItemColor(type, n);
         EXPECT_NEAR(got.h, wanted[n].h, 1e-5f);
         EXPECT_NEAR(got.s, wanted[n].s, 1e-5f);
         EXPECT_NEAR(got.v, wanted[n].v, 1e-5f);
      }
}

TEST(CrapCatalogue, LongNamesCompareByTheirFirst127CharactersAndEveryTypeCounts)
{
   // Two meshes whose type and item names differ only past 127 characters
   // make one item of one type; 200 more types are all catalogued.
   const std::string type(300, 'T');
   const std::string item(300, 'a');
   std::string text = "version 29\nobject " + type + "_" + item + "\nmesh box 1 1 1\n";
   // The second mesh has an "x" after 300 equal letters in its type and a "b" after 300 in its
   // item, both far past the part that is compared, so it joins the first mesh.
   text += "object " + type + "x_" + item + "b-lod\nmesh box 1 1 1\n";
   for (int t = 0; t < 200; ++t)
      text += "object kind" + std::to_string(t) + "_item\nmesh box 1 1 1\n";
   text += "detail d 1\n";
   std::unique_ptr<TSShape> shape = makeShape(text);
   ASSERT_TRUE(shape);
   TSShapeInstance instance(shape.get(), true);
   CrapHandler crap;
   crap.setShapeInstance(&instance);
   // One long type and the 200 short ones. The long type came first and holds index 0, so kind199
   // ends up at index 200.
   ASSERT_EQ(crap.getNumItemTypes(), 201);
   ASSERT_EQ(crap.getNumItems(type.c_str()), 1);
   EXPECT_EQ(crap.getItemType(0)->items[0].objects, (std::vector<S32>{0, 1}));
   // The name being looked up is cut in the same way, so a differing letter at the 301st place
   // still finds the type. Mesh 1 shows as well, being part of the same item.
   EXPECT_TRUE(crap.selectItem((type + "y").c_str(), item.c_str()));
   EXPECT_EQ(instance.meshObjects[1].visibility, 1.0f);
   EXPECT_STREQ(crap.getItemTypeName(200), "kind199");
}
