/*
 * Tests how resources are loaded, cached, purged and listed, against archives and loose files
 * built afresh for each test. The fixture registers one resource type that just holds text, mounts
 * an archive and, after shutting both managers down, checks that no resource object is left. Tests
 * call the manager or the ResourceFacade functions, which work on the same cache. Ownership is
 * followed through reference counts and the type's count of live objects, and script functions are
 * called through their registered console entries.
 */
#include "console/console.h"
#include "core/archiveMgr.h"
#include "core/resourceFacade.h"
#include "core/resourceManager.h"
#include "core/wildcardMatch.h"
#include "console/consoleCapture.h"
#include "streamTestFolders.h"

#include <cstring>
#include <memory>
#include <set>

namespace {

/// A resource holding its member's text; "bad" cannot be read.
struct TextResource : ResourceObj
{
   // Goes up in the constructor and down in the destructor, so it shows leaks that the manager's
   // own count cannot. SetUp resets it and TearDown expects 0.
   static int live;
   std::string text;
   TextResource() { ++live; }
   ~TextResource() override { --live; }
};
int TextResource::live = 0;

ResourceObj* createText()
{
   return new TextResource;
}

// Takes the whole stream as text. "bad" is refused only after it has been read in full, which
// stands for a file that exists but has unusable content. The cast holds because this reader is
// registered together with createText.
bool readTextResource(ResourceObj* resource, Stream& stream)
{
   std::string& text = static_cast<TextResource*>(resource)->text;
   text.resize(stream.getStreamSize());
   return stream.read(U32(text.size()), text.data()) && text != "bad";
}

// Finds a global script function among the registered console entries; entries with a class name
// are methods and are passed over. The name must match in case. Callers use the result without a
// check, so it must be a registered name.
const ConsoleConstructor* scriptFunction(const char* name)
{
   for (const ConsoleConstructor* c : ConsoleConstructor::all())
      if (!c->className && !strcmp(c->funcName, name))
         return c;
   return nullptr;
}

struct ResourceMgrTest : StreamFolders
{
   ResourceMgr* manager = nullptr;

   void SetUp() override
   {
      // Comes first: the folders it makes, such as root, are needed for the archive below.
      StreamFolders::SetUp();
      TextResource::live = 0;
      manager = ResourceMgr::getShared();
      // Only these two extensions have a type. UnrecognizedTypes depends on ".xyz" staying
      // unregistered.
      manager->registerType(".png", createText, readTextResource);
      manager->registerType(".txt", createText, readTextResource);
      writeFixture("twa", root + "/art.twa", R"({"members": [
         {"path": "art/rock.png", "compression": 1, "text": "rock"},
         {"path": "art/tree.png", "text": "tree"},
         {"path": "art/sky.png", "compression": 2, "text": "sky"},
         {"path": "art/bad.png", "text": "bad"},
         {"path": "art/note.txt", "text": "note"},
         {"path": "docs/readme.xyz", "text": "?"},
         {"path": "docs/noext", "text": "?"},
         {"path": "docs/a.txt", "text": "archive"}]})");
      // The mount path leaves out the ".twa" extension, while the unmount calls in the tests
      // include it.
      ASSERT_TRUE(ArchiveMgr::getShared()->mount((root + "/art").c_str(), false));
   }

   void TearDown() override
   {
      // The live count is checked after the cache and both managers are gone, so an object still
      // alive then was leaked by a test or by the manager. The base class goes last because it
      // takes down what SetUp built first.
      manager->clear();
      ResourceMgr::destroyShared();
      ArchiveMgr::destroyShared();
      EXPECT_EQ(TextResource::live, 0);
      StreamFolders::TearDown();
   }

   // Gives a failed load a text of its own, so that a comparison fails with a readable message
   // instead of following a null pointer.
   static std::string textOf(ResourceObj* resource)
   {
      return resource ? static_cast<TextResource*>(resource)->text : "<none>";
   }

   // Calls a listing function as a script would, with its name as the first argument, and returns
   // the console lines it printed. Without a file the argument count is 1, and the output goes to
   // the console alone.
   std::vector<std::string> printList(const char* function, const char* file = nullptr)
   {
      const ConsoleConstructor* c = scriptFunction(function);
      std::vector<const char*> argv = {function};
      if (file)
         argv.push_back(file);
      // Starts just before the call, so that earlier console output stays out of the result.
      ConsoleCapture console;
      c->vc(nullptr, S32(argv.size()), argv.data());
      return console.texts();
   }
};

TEST_F(ResourceMgrTest, LoadsOnceAndShares)
{
   ResourceObj* rock = manager->load("art/rock.png");
   ASSERT_NE(rock, nullptr);
   EXPECT_EQ(textOf(rock), "rock");
   // The single reference is the cache's. load lends the object out without adding one, so a
   // caller who wants to keep it past a purge must call retain.
   EXPECT_EQ(rock->getRefCount(), 1);
   EXPECT_EQ(textOf(manager->load("art/sky.png")), "sky");
   EXPECT_EQ(textOf(manager->load("art/tree.png")), "tree");

   // The second load is served from the cache: the archive is gone by then.
   ArchiveMgr::getShared()->unmount((root + "/art.twa").c_str());
   // Paths are compared without regard to case, so this is the same entry and the same object.
   EXPECT_EQ(manager->load("Art/Rock.PNG"), rock);
   EXPECT_EQ(manager->find("ART/rock.png"), rock);
   EXPECT_EQ(rock->getRefCount(), 1);
   // The first argument is the place of the function's name. The temporary vector lives until the
   // whole expression ends, which covers the call.
   EXPECT_TRUE(scriptFunction("isFileLoaded")->bc(nullptr, 2,
                                                   std::vector<const char*>{"", "art/rock.png"}.data()));

   // Eight bytes hold seven characters and the terminator, so the path is cut to fit.
   char path[8];
   rock->getFullPath(path, sizeof(path));
   EXPECT_STREQ(path, "art/roc");
}

TEST_F(ResourceMgrTest, CreateHandsOverAnUncachedObject)
{
   ResourceObj* rock = ResourceFacade::create("art/rock.png");
   ASSERT_NE(rock, nullptr);
   // This reference belongs to the caller, unlike the one after load. The cache knows nothing of
   // the object, so the release below is what destroys it.
   EXPECT_EQ(rock->getRefCount(), 1);
   EXPECT_EQ(manager->getResourceCount(), 0);
   EXPECT_EQ(manager->find("art/rock.png"), nullptr);
   EXPECT_EQ(rock->release(), 0);
}

TEST_F(ResourceMgrTest, FailedPathsAreRemembered)
{
   // The first path is in no archive yet; the second exists but its reader refuses it. Neither may
   // leave an object behind.
   for (const char* path : {"art/later.png", "art/bad.png"})
   {
      EXPECT_EQ(manager->load(path), nullptr) << path;
      EXPECT_EQ(TextResource::live, 0);
   }
   // From here on both paths could be loaded, so a null result below can only come from the
   // remembered failure.
   writeFixture("twa", root + "/later.twa",
                R"({"members": [{"path": "art/later.png", "text": "later"},
                                {"path": "art/bad.png", "text": "good now"}]})");
   ASSERT_TRUE(ArchiveMgr::getShared()->mount((root + "/later").c_str(), true));
   // create does not consult the remembered failures, so it finds the new file at once.
   ResourceObj* created = ResourceFacade::create("art/later.png");
   EXPECT_EQ(textOf(created), "later");
   created->release();

   // A purge drops unused resources but keeps the failure markers, so the loads below still return
   // null.
   manager->purgeUnreferenced();
   for (const char* path : {"art/later.png", "ART/BAD.png"})
   {
      EXPECT_EQ(manager->load(path), nullptr) << path;
      EXPECT_EQ(manager->find(path), nullptr) << path;
      EXPECT_FALSE(scriptFunction("isFileLoaded")->bc(nullptr, 2,
                                                      std::vector<const char*>{"", path}.data()));
   }
   // One marker for each path. The upper-case spelling found the existing one and added no third.
   EXPECT_EQ(manager->getResourceCount(), 2);
}

// The cache keys paths by a hash whose value 0 marks an entry without a path:
// a path that hashes to 0 cannot be cached, so it loads nothing, and neither
// the resource nor the failure's marker is left behind without an owner.
TEST_F(ResourceMgrTest, APathTheCacheCannotHoldLoadsNothing)
{
   // Guards the premise: if the hash function changes, this path no longer reaches the case and
   // another one has to be found.
   ASSERT_EQ(hashPathString("art/soa4ysz.png"), 0u);
   writeFixture("twa", root + "/zero.twa",
                R"({"members": [{"path": "art/soa4ysz.png", "text": "zero"}]})");
   ASSERT_TRUE(ArchiveMgr::getShared()->mount((root + "/zero").c_str(), true));
   EXPECT_EQ(manager->load("art/soa4ysz.png"), nullptr);
   EXPECT_EQ(TextResource::live, 0);
   // With the archive gone the same path fails as a missing file, which tests the marker instead
   // of the resource.
   ArchiveMgr::getShared()->unmount((root + "/zero.twa").c_str());
   EXPECT_EQ(manager->load("art/soa4ysz.png"), nullptr);
   EXPECT_EQ(manager->getResourceCount(), 0);
}

TEST_F(ResourceMgrTest, UnrecognizedTypes)
{
   // Both files are in the archive: one has an extension without a type, the other has no
   // extension.
   for (const char* path : {"docs/readme.xyz", "docs/noext"})
   {
      // A new capture for each path, so that each sees its own message only.
      ConsoleCapture console;
      EXPECT_EQ(manager->load(path), nullptr);
      EXPECT_EQ(console.texts(),
                std::vector<std::string>{std::string("ResourceMgr::Create: Request for "
                                                     "unrecognized resource type '") +
                                         path + "'"});
   }
   // A path no archive holds fails silently.
   ConsoleCapture console;
   EXPECT_EQ(manager->load("docs/none.xyz"), nullptr);
   EXPECT_TRUE(console.texts().empty());
}

TEST_F(ResourceMgrTest, PurgeFreesWhatNobodyHolds)
{
   ResourceObj* rock = manager->load("art/rock.png");
   ResourceObj* tree = manager->load("art/tree.png");
   ASSERT_TRUE(rock && tree);
   // Two references now, the cache's and this one. The purge spares rock and frees tree, which
   // only the cache holds.
   rock->retain();
   manager->purgeUnreferenced();
   EXPECT_EQ(TextResource::live, 1);
   EXPECT_EQ(manager->getResourceCount(), 1);
   EXPECT_EQ(manager->find("art/tree.png"), nullptr);
   // The 1 left is the cache's, which makes the object purgeable again.
   EXPECT_EQ(rock->release(), 1);
   manager->purgeUnreferenced();
   EXPECT_EQ(TextResource::live, 0);
   EXPECT_EQ(manager->getResourceCount(), 0);
}

TEST_F(ResourceMgrTest, ResourceListings)
{
   ResourceObj* rock = manager->load("art/rock.png");
   std::string file = userDir + "/list.txt";
   // A resource that only the cache refers to has one reference and still counts as unreferenced.
   std::vector<std::string> lines = {"Resources:", "1 reference(s) to art/rock.png",
                                     "1 resources, 1 unreferenced"};
   // With a file name the listing goes to the console and also to that file in the user folder.
   EXPECT_EQ(printList("PrintResources", "list.txt"), lines);
   EXPECT_EQ(readText(file), "Resources:\n1 reference(s) to art/rock.png\n1 resources, 1 unreferenced\n");
   EXPECT_EQ(printList("PrintUnreferencedResources"),
             (std::vector<std::string>{"Unreferenced Resources:", "1 reference to art/rock.png",
                                       "1 resources, 1 unreferenced"}));

   rock->retain();
   EXPECT_EQ(printList("PrintResources"),
             (std::vector<std::string>{"Resources:", "2 reference(s) to art/rock.png",
                                       "1 resources, 0 unreferenced"}));
   EXPECT_EQ(printList("PrintUnreferencedResources"),
             (std::vector<std::string>{"Unreferenced Resources:", "1 resources, 0 unreferenced"}));
   rock->release();

   ConsoleCapture console;
   manager->dump();
   EXPECT_EQ(console.texts(),
             (std::vector<std::string>{"Resource Manager 'SharedResourceMgr': 1 resources",
                                       "   art/rock.png, 2 references"}));
}

TEST_F(ResourceMgrTest, FindMatchWalksTheCache)
{
   for (const char* path : {"art/rock.png", "art/tree.png", "art/sky.png", "art/note.txt"})
      ASSERT_NE(manager->load(path), nullptr);

   // A multiset, so that an entry visited twice would make the comparison fail.
   std::multiset<std::string> seen;
   // false starts a search and true continues it. The caller passes no position, so the manager
   // keeps it between calls.
   for (ResourceObj* r = manager->findMatch("*.PNG", false); r; r = manager->findMatch("*.PNG", true))
      seen.insert(r->mName);
   EXPECT_EQ(seen, (std::multiset<std::string>{"rock.png", "sky.png", "tree.png"}));

   seen.clear();
   const char* path = nullptr;
   // A tab separates the patterns, and a path matches if one of them fits. Here the search
   // continues from the path passed in last; null starts at the beginning.
   for (bool more = ResourceFacade::findMatchMultiExprs("*.txt\tart/r*", &path, nullptr); more;
        more = ResourceFacade::findMatchMultiExprs("*.txt\tart/r*", &path, path))
      seen.insert(path);
   EXPECT_EQ(seen, (std::multiset<std::string>{"art/note.txt", "art/rock.png"}));

   EXPECT_TRUE(ResourceFacade::findMatch("*sky*", &path, nullptr));
   EXPECT_STREQ(path, "art/sky.png");
   EXPECT_FALSE(ResourceFacade::findMatch("*sky*", &path, path));

   MatchCollector collector("ART/*", 10);
   EXPECT_EQ(ResourceFacade::collectMatches(collector), 4);
}

TEST_F(ResourceMgrTest, LooseFilesLoadAfterTheArchives)
{
   // Generated content sits in the game's folders, not in archives.
   writeText(mainDir + "/art/loose.png", "main");
   writeText(mainDir + "/art/rock.png", "main");
   EXPECT_EQ(textOf(manager->load("art/loose.png")), "main");
   // The archive's copy wins over the loose file of the same path.
   EXPECT_EQ(textOf(manager->load("art/rock.png")), "rock");

   writeText(userDir + "/art/mine.png", "user");
   writeText(mainDir + "/art/mine.png", "main");
   // Among loose files the user folder is searched before the main folder.
   EXPECT_EQ(textOf(manager->load("art/mine.png")), "user");
}

TEST_F(ResourceMgrTest, OpenStreamReadsArchivesThenDisk)
{
   auto read = [](const char* path)
   {
      Stream* stream = ResourceFacade::openStream(path);
      if (!stream)
         return std::string("<none>");
      std::string text(stream->getStreamSize(), 0);
      stream->read(U32(text.size()), text.data());
      ResourceFacade::closeStream(stream);
      return text;
   };
   writeText(mainDir + "/docs/b.txt", "main");
   writeText(mainDir + "/docs/a.txt", "main");
   // No archive holds b.txt, so the disk serves it, and the user's copy takes over once it exists.
   // a.txt is on disk too, but the archive's copy comes first.
   EXPECT_EQ(read("docs/b.txt"), "main");
   writeText(userDir + "/docs/b.txt", "user");
   EXPECT_EQ(read("docs/b.txt"), "user");
   EXPECT_EQ(read("docs/a.txt"), "archive");
   EXPECT_EQ(read("docs/c.txt"), "<none>");
   // With true the loose file is not considered, although the plain call above opens it.
   EXPECT_EQ(manager->openStream("docs/b.txt", true), nullptr);

   EXPECT_TRUE(ResourceFacade::isFileLoadable("docs/b.txt"));
   EXPECT_TRUE(ResourceFacade::isFileLoadable("art/note.txt"));
   EXPECT_FALSE(ResourceFacade::isFileLoadable("docs/c.txt"));

   FileStream out;
   ASSERT_TRUE(ResourceFacade::openFileForWrite(out, "docs/new.txt"));
   out.write(3, "new");
   out.close();
   // Files opened for writing land in the user folder. The stream is closed first so that all its
   // bytes are in the file.
   EXPECT_EQ(readText(userDir + "/docs/new.txt"), "new");
}

TEST(ResourceMgr, FileExtensionOffset)
{
   // The result is the index of the last dot, 5 in "x.tar.gz"; 0 means that there is none.
   EXPECT_EQ(getFileExtensionOffset("a/b.c"), 3);
   EXPECT_EQ(getFileExtensionOffset("abc"), 0);
   EXPECT_EQ(getFileExtensionOffset("x.tar.gz"), 5);
}

TEST(ResourceDict, PathsHashAndSplit)
{
   StringTable::create();
   EXPECT_EQ(hashPathString("Ternwick Archive"), hashPathString("TERNWICK archive"));
   // Each step multiplies by 31 and adds the lower-case character: 97 * 31 + 98 = 3105.
   EXPECT_EQ(hashPathString("ab"), U32('a') * 31 + U32('b'));
   // Characters count as signed: 0xE9 is 233 - 256 = -23, wrapped to 32 bits.
   EXPECT_EQ(hashPathString("\xE9"), U32(-23));

   ResourceDict* dict = new ResourceDict;
   ResourceObj* a = new ResourceObj;
   a->setPath("name.only");
   dict->add(a);
   ResourceObj* b = new ResourceObj;
   b->setPath("Name.Only");
   dict->add(b);
   EXPECT_STREQ(a->mFolder, "");
   // The newest entry of a path is the one found.
   EXPECT_EQ(dict->find("NAME.ONLY"), b);
   // Both entries share one path, so removing the newer one uncovers the older.
   dict->remove(b);
   EXPECT_EQ(dict->find("name.only"), a);
   EXPECT_EQ(dict->getCount(), 1);
   b->release();
   a->release();
   dict->release();
   StringTable::destroy();
}

} // namespace
