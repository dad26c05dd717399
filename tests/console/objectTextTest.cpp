// The object text format (write, save, dump) and FileObject, with per-test
// user and main folders and a started simulation.
#include "console/console.h"
#include "console/fileObject.h"
#include "console/sim.h"
#include "console/simObject.h"
#include "console/simSet.h"
#include "consoleCapture.h"
#include "core/archiveMgr.h"
#include "core/memStream.h"
#include "core/streamTestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Compares the script text that objects produce with exact expected strings, then does the same
// for files written by save and by FileObject. Objects come from make, get their fields through
// set, and are turned into text by written or called by name through method, as a script would.
// The save tests first lay down a file in the user folder, save into it and read it back. Each
// test starts its own simulation on top of the folders and takes both down in the opposite order.
class SaveTestThing : public SimObject
{
   typedef SimObject Parent;

public:
   // Registered as TypeFilename, so save writes it relative to the saved file, as the "./" and
   // "~/" results below show.
   StringTableEntry file = nullptr;
   S32 counts[2] = {};

   static void initPersistFields()
   {
      Parent::initPersistFields();
      addField("file", TypeFilename, Offset(file, SaveTestThing));
      // The 2 is the element count. The field is written as one line per index, counts[0] and
      // counts[1].
      addField("counts", TypeS32, Offset(counts, SaveTestThing), 2, nullptr);
   }
   DECLARE_CONOBJECT(SaveTestThing);
};
IMPLEMENT_CONOBJECT(SaveTestThing);

namespace {

class ObjectText : public StreamFolders
{
protected:
   // Home of the objects that make creates without a set of their own.
   SimGroup* group = nullptr;

   void SetUp() override
   {
      StreamFolders::SetUp();
      Sim::init();
      group = new SimGroup;
      group->registerObject("ObjectTextGroup");
      Sim::getRootGroup()->addObject(group);
   }
   void TearDown() override
   {
      Sim::shutdown();
      // Drops the shared archive manager and what a test mounted in it, so the next test does not
      // find those archives.
      ArchiveMgr::destroyShared();
      StreamFolders::TearDown();
   }

   // The name is assigned before registration, and a null name leaves the object anonymous. A
   // failed registration is reported but does not stop the test. Without a set in into, the object
   // joins the fixture's group.
   template <class T = SimObject>
   T* make(const char* name = nullptr, SimSet* into = nullptr)
   {
      T* object = new T;
      if (name)
         object->assignName(name);
      EXPECT_TRUE(object->registerObject());
      (into ? into : group)->addObject(object);
      return object;
   }

   // Goes through the console's method lookup, so results come back as text: a successful save
   // reads "1", a refused one "0".
   template <class... Args>
   static std::string method(SimObject* object, const char* name, const Args&... args)
   {
      return Con::executefObject(object, name, args...);
   }

   // Flag 1 limits the output to selected objects; 2 | 4 gives a group's members without the
   // group's own block and with the datablock keyword.
   static std::string written(SimObject* object, U32 flags = 0)
   {
      U8 buffer[8192];
      // The stream writes straight into the local buffer, and its position gives the length of the
      // text, so no terminator is needed. A test's text must fit into the 8192 bytes.
      MemStream stream(sizeof(buffer), buffer, true, true);
      object->write(stream, 0, flags);
      return std::string(reinterpret_cast<char*>(buffer), stream.getPosition());
   }

   static void set(SimObject* object, const char* field, const char* value)
   {
      // Field names are passed as string table entries, hence the insert. The null stands in the
      // place of an array index.
      object->setDataField(StringTable->insert(field), nullptr, value);
   }
};

TEST_F(ObjectText, BlocksFieldsAndNesting)
{
   SimObject* foo = make("SavedFoo");
   set(foo, "score", "7");
   EXPECT_EQ(written(foo), "new SimObject(SavedFoo) {\r\n"
                           "   canSaveDynamicFields = \"1\";\r\n"
                           "      score = \"7\";\r\n"
                           "};\r\n");

   // Dynamic fields are left out when the object says so, and an empty value
   // is never written.
   set(foo, "note", "say \"hi\"\nnow\\\x01");
   // Quote, newline and backslash are escaped, and the byte 1 becomes \c0. The value's tail, one
   // backslash and that byte, is therefore written as two backslashes followed by \c0.
   EXPECT_NE(written(foo).find("      note = \"say \\\"hi\\\"\\nnow\\\\\\c0\";\r\n"), std::string::npos);
   foo->setCanSaveDynamicFields(false);
   // Both score and note are gone, while canSaveDynamicFields stays because it is a registered
   // field, now written as "0".
   EXPECT_EQ(written(foo), "new SimObject(SavedFoo) {\r\n"
                           "   canSaveDynamicFields = \"0\";\r\n"
                           "};\r\n");

   SimGroup* outer = make<SimGroup>();
   make(nullptr, outer);
   // An empty line separates the group's fields from its members, and a nested block is indented
   // by three more spaces.
   EXPECT_EQ(written(outer), "new SimGroup() {\r\n"
                             "   canSaveDynamicFields = \"1\";\r\n"
                             "\r\n"
                             "   new SimObject() {\r\n"
                             "      canSaveDynamicFields = \"1\";\r\n"
                             "   };\r\n"
                             "};\r\n");
   // Children only: the members at level 0 without the group's block; as
   // datablocks: the other keyword.
   EXPECT_EQ(written(outer, 2 | 4), "datablock SimObject() {\r\n"
                                    "   canSaveDynamicFields = \"1\";\r\n"
                                    "};\r\n");

   // Only selected: an unselected group writes just its selected members.
   SimObject* picked = make("Picked", outer);
   picked->setSelected(true);
   // The unnamed member made earlier is not selected and so leaves no trace here.
   EXPECT_EQ(written(outer, 1), "new SimObject(Picked) {\r\n"
                                "   canSaveDynamicFields = \"1\";\r\n"
                                "};\r\n");

   // A name longer than any fixed line buffer keeps its line whole.
   std::string longName(1500, 'n');
   SimObject* named = make(longName.c_str());
   std::string opening = "new SimObject(" + longName + ") {\r\n";
   EXPECT_EQ(written(named).substr(0, opening.size()), opening);

   auto* thing = make<SaveTestThing>("Thing");
   thing->counts[1] = 5;
   // file is still null and gets no line, whereas counts[0] does: "0" is a value, not an empty
   // text.
   EXPECT_EQ(written(thing), "new SaveTestThing(Thing) {\r\n"
                             "   canSaveDynamicFields = \"1\";\r\n"
                             "   counts[0] = \"0\";\r\n"
                             "   counts[1] = \"5\";\r\n"
                             "};\r\n");
}

TEST_F(ObjectText, SaveReplacesOnlyItsBlock)
{
   auto* thing = make<SaveTestThing>("SavedLevel");
   // The lines end in \n, \r\n or a lone \r, and the last has no line end. After saving, all of
   // them end in \r\n.
   writeText(userDir + "/missions/demo/level.mis",
             "// hand-written\n"
             "//--- OBJECT WRITE BEGIN ---\r\n"
             "old block\r"
             "//--- OBJECT WRITE END ---\n"
             "echo(1);");

   set(thing, "file", "missions/demo/terrain.ter");
   EXPECT_EQ(method(thing, "save", "missions/demo/level.mis"), "1");
   set(thing, "file", "missions/art/tree.dts");
   // The second save has to find the markers written by the first and replace that block, not add
   // another one.
   EXPECT_EQ(method(thing, "save", "missions/demo/level.mis"), "1");
   // missions/art/tree.dts is outside the level's folder but under the same top folder, missions,
   // which "~" replaces.
   EXPECT_EQ(readText(userDir + "/missions/demo/level.mis"),
             "// hand-written\r\n"
             "//--- OBJECT WRITE BEGIN ---\r\n"
             "new SaveTestThing(SavedLevel) {\r\n"
             "   canSaveDynamicFields = \"1\";\r\n"
             "   file = \"~/art/tree.dts\";\r\n"
             "   counts[0] = \"0\";\r\n"
             "   counts[1] = \"0\";\r\n"
             "};\r\n"
             "//--- OBJECT WRITE END ---\r\n"
             "echo(1);\r\n");
   // Neither variable holds a value once the save is over.
   EXPECT_STREQ(Con::getVariable("$DocRoot"), "");
   EXPECT_STREQ(Con::getVariable("$ModRoot"), "");

   set(thing, "file", "missions/demo/terrain.ter");
   thing->counts[1] = 3;
   EXPECT_EQ(method(thing, "save", "missions/demo/level.mis"), "1");
   // The terrain file lies in the level's own folder, so missions/demo/ shrinks to "./".
   EXPECT_NE(readText(userDir + "/missions/demo/level.mis").find("   file = \"./terrain.ter\";\r\n"),
             std::string::npos);
}

TEST_F(ObjectText, SaveKeepsTheFileWhereTheBlockHasNoEnd)
{
   SimObject* object = make("Lone");
   writeText(userDir + "/open.cs", "a\n//--- OBJECT WRITE BEGIN ---\nkept\nalso kept\n");
   EXPECT_TRUE(object->save("open.cs"));
   // Without an end line it cannot be told where the old block stops, so the lines after the begin
   // line are kept. The new block goes in front of them and brings its own end line.
   EXPECT_EQ(readText(userDir + "/open.cs"), "a\r\n"
                                             "//--- OBJECT WRITE BEGIN ---\r\n"
                                             "new SimObject(Lone) {\r\n"
                                             "   canSaveDynamicFields = \"1\";\r\n"
                                             "};\r\n"
                                             "//--- OBJECT WRITE END ---\r\n"
                                             "kept\r\n"
                                             "also kept\r\n");

   // A file without a begin line keeps all its lines and gets the block at the end.
   writeText(userDir + "/plain.cs", "x\ny");
   EXPECT_TRUE(object->save("plain.cs"));
   // 36 characters cover "x" and "y" with their line ends (3 + 3) and the begin line with its own
   // (28 + 2).
   EXPECT_EQ(readText(userDir + "/plain.cs").substr(0, 36), "x\r\ny\r\n//--- OBJECT WRITE BEGIN ---\r\n");
}

TEST_F(ObjectText, SaveRefusesPathsOutsideTheGameFolders)
{
   SimObject* object = make("Out");
   ConsoleCapture capture;
   // One path climbs out with "..", the next is absolute. Both are refused with "0" and one error
   // line apiece.
   EXPECT_EQ(method(object, "save", "../escape.cs"), "0");
   EXPECT_EQ(method(object, "save", (root + "/escape.cs").c_str()), "0");
   EXPECT_FALSE(std::filesystem::exists(root + "/escape.cs"));
   ASSERT_EQ(capture.lines().size(), 2u);
   EXPECT_EQ(capture.lines()[0].level, U32(Con::Error));

   // A name beyond 256 characters keeps its whole folder.
   std::string longName = std::string(200, 'd') + "/" + std::string(100, 'f') + ".cs";
   // The path has 200 + 1 + 100 + 3 = 304 characters. Its folder does not exist beforehand, so
   // save must create it too.
   EXPECT_EQ(method(object, "save", longName.c_str()), "1");
   EXPECT_TRUE(std::filesystem::exists(userDir + "/" + longName));
}

TEST_F(ObjectText, DumpListsFieldsAndMethods)
{
   auto* thing = make<SaveTestThing>("Dumped");
   set(thing, "zeta", "z\"");
   set(thing, "AlphaField", "a");
   ConsoleCapture capture;
   method(thing, "dump");
   std::vector<std::string> lines = capture.texts();
   // The comparison below takes the first ten lines by iterator, which would run past the end of a
   // shorter list.
   ASSERT_GE(lines.size(), 10u);
   // Fields are listed by name, not in the order they were set: AlphaField comes before zeta
   // although it was set later. Unlike write, dump also shows empty values, such as file.
   EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10),
             (std::vector<std::string>{
                 "Member Fields:",
                 "  canSaveDynamicFields = \"1\"",
                 "  counts[0] = \"0\"",
                 "  counts[1] = \"0\"",
                 "  file = \"\"",
                 "  internalName = \"\"",
                 "Tagged Fields:",
                 "  AlphaField = \"a\"",
                 "  zeta = \"z\\\"\"",
                 "Methods:",
             }));
   auto has = [&](const std::string& line)
   { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
   // SimObject's methods carry no usage texts.
   EXPECT_TRUE(has("  dump() - "));
   EXPECT_TRUE(has("  save() - "));
}

// --- FileObject ----------------------------------------------------------------------------

std::vector<std::string> readLines(FileObject* file)
{
   std::vector<std::string> lines;
   // The end is tested before each read, so an empty file gives no lines, and a line end that
   // closes the file does not add an empty one.
   while (!file->isEOF())
      lines.push_back(file->readLine());
   return lines;
}

TEST_F(ObjectText, FileObjectReadsLinesFromDiskAndArchives)
{
   writeText(mainDir + "/notes.txt", "a\r\nb\rc\n");
   // data/lines.txt holds the same bytes as notes.txt on disk, so one expected list serves for
   // both sources.
   writeFixture("twa", root + "/pack.twa", R"({"members": [
      {"path": "data/lines.txt", "compression": 1, "text": "a\r\nb\rc\n"},
      {"path": "data/last.txt", "text": "x\n\nlast"},
      {"path": "data/empty.txt", "compression": 1, "text": ""}]})");
   // The archive is mounted by its path without the .twa extension.
   ASSERT_TRUE(ArchiveMgr::getShared()->mount((root + "/pack").c_str(), false));

   auto* file = make<FileObject>();
   for (const char* path : {"notes.txt", "data/lines.txt"})
   {
      EXPECT_EQ(method(file, "openForRead", path), "1") << path;
      EXPECT_EQ(readLines(file), (std::vector<std::string>{"a", "b", "c"})) << path;
      EXPECT_EQ(method(file, "isEOF"), "1");
      // Reading past the end gives an empty text, the same as an empty line, so a caller has to
      // ask isEOF to tell them apart.
      EXPECT_EQ(method(file, "readLine"), "");
   }
   EXPECT_TRUE(file->openForRead("data/last.txt"));
   // The empty line in the middle is kept, and the last line is delivered although no line end
   // follows it.
   EXPECT_EQ(readLines(file), (std::vector<std::string>{"x", "", "last"}));
   EXPECT_TRUE(file->openForRead("data/empty.txt"));
   EXPECT_TRUE(file->isEOF());

   EXPECT_EQ(method(file, "openForRead", "missing.txt"), "0");
   // After a failed open the object reads as being at its end, so a loop that runs until isEOF
   // stops at once.
   EXPECT_EQ(method(file, "isEOF"), "1");
   EXPECT_EQ(method(file, "readLine"), "");
}

TEST_F(ObjectText, FileObjectWritesAndAppends)
{
   auto* file = make<FileObject>();
   // Appending to a file that does not exist yet creates it.
   EXPECT_EQ(method(file, "openForAppend", "logs/new.txt"), "1");
   method(file, "writeLine", "first");
   method(file, "close");
   EXPECT_EQ(method(file, "openForAppend", "logs/new.txt"), "1");
   method(file, "writeLine", "second");
   method(file, "close");
   EXPECT_EQ(readText(userDir + "/logs/new.txt"), "first\r\nsecond\r\n");

   // Opening for writing discards the two lines already there.
   EXPECT_EQ(method(file, "openForWrite", "logs/new.txt"), "1");
   method(file, "writeLine", "only");
   // Deleting the object without close still writes the bytes.
   file->deleteObject();
   EXPECT_EQ(readText(userDir + "/logs/new.txt"), "only\r\n");

   // Writing while nothing is open for writing does nothing.
   file = make<FileObject>();
   method(file, "writeLine", "lost");
   EXPECT_EQ(method(file, "openForRead", "logs/new.txt"), "1");
   method(file, "writeLine", "lost");
   EXPECT_EQ(readText(userDir + "/logs/new.txt"), "only\r\n");

   ConsoleCapture capture;
   EXPECT_EQ(method(file, "openForWrite", "../outside.txt"), "0");
   EXPECT_EQ(method(file, "openForAppend", (root + "/outside.txt").c_str()), "0");
   EXPECT_FALSE(std::filesystem::exists(root + "/outside.txt"));
   // One line is printed for each of the two refused opens.
   EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(ObjectText, FileObjectWritesObjects)
{
   SimObject* target = make("Target");
   auto* file = make<FileObject>();
   ASSERT_TRUE(file->openForWrite("objects.cs"));
   // The last argument is put in front of the block, which here turns the text into an assignment.
   method(file, "writeObject", "Target", "%a = ");
   // The object can be given by id as well as by name.
   method(file, "writeObject", std::to_string(target->getId()).c_str());
   {
      ConsoleCapture capture;
      method(file, "writeObject", "NoSuchObject");
      // An unknown name prints this line and adds nothing to the file, as the comparison at the
      // end shows.
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"FileObject::writeObject - Invalid Object!"});
   }
   file->close();
   const std::string block = "new SimObject(Target) {\r\n"
                             "   canSaveDynamicFields = \"1\";\r\n"
                             "};\r\n";
   EXPECT_EQ(readText(userDir + "/objects.cs"), "%a = " + block + "\r\n" + "\r\n" + block + "\r\n");
}

} // namespace
