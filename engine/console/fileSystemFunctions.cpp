// Script functions that find, test, name, create, delete, list and choose
// files and folders.
//
// Path arguments are script paths ("~/", "./", "../" against the running
// script) unless noted.  Functions that write, delete or list take only
// paths inside the game's folders (gamePath.h).  Failures are results: the
// empty text, -1 or false.
//
// The resource search keeps one position for the whole program, shared by
// the single- and multi-pattern searches, so the two must not be
// interleaved.  Main thread only.

#include "console/console.h"
#include "console/escapeSequences.h"
#include "console/fileChooser.h"
#include "console/gamePath.h"
#include "core/fileList.h"
#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "core/resourceManager.h"
#include "platform/platform.h"
#include "platform/platformFile.h"
#include "platform/platformSystem.h"

namespace {

constexpr U32 ExpandedPathSize = 1024;
constexpr U32 ShortPathSize = 512;

// Scratch text shared by the searches, isFile and fileSize. The next of these calls overwrites it,
// so nothing may rely on it afterwards.
char gExpandedPath[ExpandedPathSize];

/// The last match of the resource search; none before a search and after its end.
const char* gSearchPosition = nullptr;

// A search step: previous is the match to continue after, or null to begin at the first one. True
// means that path was set to a match.
typedef bool (*MatchFunction)(const char* pattern, const char** path, const char* previous);

// Clears the shared position before expanding, so that a pattern that fails to expand leaves no
// earlier search to continue.
const char* findFirst(const char* pattern, MatchFunction match)
{
   gSearchPosition = nullptr;
   if (!Con::expandScriptFilename(gExpandedPath, sizeof(gExpandedPath), pattern))
      return "";
   const char* path = nullptr;
   if (match(gExpandedPath, &path, nullptr))
      gSearchPosition = path;
   return gSearchPosition ? gSearchPosition : "";
}

// The pattern must be given again on each call, since only the last match is remembered. Once the
// search has ended the position is null, so a further call starts over at the first match.
const char* findNext(const char* pattern, MatchFunction match)
{
   if (!Con::expandScriptFilename(gExpandedPath, sizeof(gExpandedPath), pattern))
   {
      gSearchPosition = nullptr;
      return "";
   }
   const char* path = nullptr;
   gSearchPosition = match(gExpandedPath, &path, gSearchPosition) ? path : nullptr;
   return gSearchPosition ? gSearchPosition : "";
}

// Walks the matches through the same shared position and leaves it null. Counting in the middle of
// a findFirst and findNext loop therefore makes the next findNext begin again at the first match.
// The pattern goes to the match function as given, without script path expansion.
S32 countMatches(const char* pattern, MatchFunction match)
{
   S32 count = 0;
   const char* path = nullptr;
   for (gSearchPosition = nullptr; match(pattern, &path, gSearchPosition); gSearchPosition = path)
      ++count;
   gSearchPosition = nullptr;
   return count;
}

/// Names joined by single blanks in the return buffer.
const char* joinNames(const Vector<StringTableEntry>& names)
{
   // The extra byte per name is the blank after it or, for the last one, the terminator: "a" and
   // "bc" need 2 + 3 = 5 bytes for "a bc" and its zero.
   U32 size = 0;
   for (StringTableEntry name : names)
      size += U32(strLength(name)) + 1;
   if (size == 0)
      return "";
   char* ret = Con::getReturnBuffer(size);
   char* out = ret;
   for (StringTableEntry name : names)
   {
      // While out still equals ret nothing has been written, so no blank goes in front.
      if (out != ret)
         *out++ = ' ';
      std::size_t length = strLength(name);
      memCopy(out, name, length);
      out += length;
   }
   *out = 0;
   return ret;
}

// --- file choosers ---------------------------------------------------------------------------

constexpr U32 FilterSize = 32;

/// The filter is the argument from its "*." on; none without one.
const char* chooserFilter(const char* filters, char (&buffer)[FilterSize])
{
   // A filter text such as "Text|*.txt" becomes "*.txt". The result points into the caller's
   // buffer, which has to live until the dialog returns.
   const char* pattern = strFindStringConst(filters, "*.");
   if (!pattern)
      return nullptr;
   strFormat(buffer, sizeof(buffer), "%s", pattern);
   return buffer;
}

// The path functions here split at "/" only, so a chosen path is converted before it is compared
// or handed to a script.
void useForwardSlashes(char* path)
{
   for (char* at = path; *at; ++at)
      if (*at == '\\')
         *at = '/';
}

const char* finishChosenFile(const char* callback, const char* path)
{
   if (callback[0])
      return runChosenFileCallback(callback, path);
   // The path lives in a local array of the calling function, so it is copied to the return buffer
   // before that array goes away.
   char* ret = Con::getReturnBuffer(U32(strLength(path) + 1));
   strCopy(ret, path);
   return ret;
}

} // namespace

const char* runChosenFileCallback(const char* callback, const char* path)
{
   Vector<char> escaped;
   // The worst case is a control byte written as four characters, such as "\x1F"; a path of 10
   // bytes thus reserves 41.
   escaped.setSize(U32(4 * strLength(path) + 1));
   expandEscapeSequences(escaped.address(), path);
   return Con::evaluatef("%s( \"%s\" );", callback, escaped.address());
}

// --- the script functions, in the order the global namespace lists them -----------------------

ConsoleFunction(expandFilename, const char*, 2, 2, "expandFilename(fileName)")
{
   char* ret = Con::getReturnBuffer(ExpandedPathSize);
   // Emptied first so that the result is valid text even when the expansion writes nothing.
   ret[0] = 0;
   Con::expandScriptFilename(ret, ExpandedPathSize, argv[1]);
   return ret;
}

ConsoleFunction(findFirstFile, const char*, 2, 2, "findFirstFile(pattern)")
{
   return findFirst(argv[1], &ResourceFacade::findMatch);
}

ConsoleFunction(findNextFile, const char*, 2, 2, "findNextFile(pattern)")
{
   return findNext(argv[1], &ResourceFacade::findMatch);
}

ConsoleFunction(getFileCount, S32, 2, 2, "getFileCount(pattern)")
{
   return countMatches(argv[1], &ResourceFacade::findMatch);
}

ConsoleFunction(findFirstFileMultiExpr, const char*, 2, 2, "findFirstFileMultiExpr(patterns)")
{
   return findFirst(argv[1], &ResourceFacade::findMatchMultiExprs);
}

ConsoleFunction(findNextFileMultiExpr, const char*, 2, 2, "findNextFileMultiExpr(patterns)")
{
   return findNext(argv[1], &ResourceFacade::findMatchMultiExprs);
}

ConsoleFunction(getFileCountMultiExpr, S32, 2, 2, "getFileCountMultiExpr(patterns)")
{
   return countMatches(argv[1], &ResourceFacade::findMatchMultiExprs);
}

// Cached resources carry no check value, so every path answers -1 ("none").
ConsoleFunction(getFileCRC, S32, 2, 2, "getFileCRC(fileName)")
{
   return -1;
}

ConsoleFunction(isFile, bool, 2, 2, "isFile(fileName)")
{
   Con::expandScriptFilename(gExpandedPath, sizeof(gExpandedPath), argv[1]);
   return ResourceFacade::isFileLoadable(gExpandedPath);
}

ConsoleFunction(isWriteableFileName, bool, 2, 2, "isWriteableFileName(fileName)")
{
   char path[ShortPathSize];
   path[0] = 0;
   Con::expandScriptFilename(path, sizeof(path), argv[1]);
   if (!isWritablePath(path))
      return false;

   // A path without a "/" is its own folder: a bare file name only passes
   // when it names a folder.
   char folder[ShortPathSize];
   strCopy(folder, path);
   if (char* slash = strFindLastChar(folder, '/'))
      *slash = 0;
   if (!isDirectory(folder))
      return false;

   // A file that does not exist yet passes on the strength of its folder. An existing one is
   // tested by opening it for writing and closing it again.
   if (!isFile(path))
      return true;
   FileStream stream;
   bool writeable = ResourceFacade::openFileForWrite(stream, path, FileStream::ModeReadWrite);
   stream.close();
   return writeable;
}

ConsoleFunction(fileExt, const char*, 2, 2, "fileExt(fileName)")
{
   // The dot stays in the result: "b.tar.gz" gives ".gz".
   const char* dot = strFindLastCharConst(argv[1], '.');
   return dot ? dot : "";
}

ConsoleFunction(fileBase, const char*, 2, 2, "fileBase(fileName)")
{
   const char* slash = strFindLastCharConst(argv[1], '/');
   const char* name = slash ? slash + 1 : argv[1];
   // Searching only after the last "/" keeps a dot in a folder name from cutting the text:
   // "my.mod/init" gives "init", while "a/b.tar.gz" gives "b.tar".
   const char* dot = strFindLastCharConst(name, '.');
   std::size_t length = dot ? std::size_t(dot - name) : strLength(name);
   char* ret = Con::getReturnBuffer(U32(length + 1));
   memCopy(ret, name, length);
   ret[length] = 0;
   return ret;
}

ConsoleFunction(fileName, const char*, 2, 2, "fileName(filePathName)")
{
   const char* slash = strFindLastCharConst(argv[1], '/');
   return slash ? slash + 1 : argv[1];
}

ConsoleFunction(filePath, const char*, 2, 2, "filePath(fileName)")
{
   const char* slash = strFindLastCharConst(argv[1], '/');
   if (!slash)
      return "";
   // The folder part ends in the middle of the argument, so it needs a copy, whereas fileName can
   // return the argument's own tail. "a/b/c.cs" gives "a/b", without the closing slash.
   std::size_t length = std::size_t(slash - argv[1]);
   char* ret = Con::getReturnBuffer(U32(length + 1));
   memCopy(ret, argv[1], length);
   ret[length] = 0;
   return ret;
}

ConsoleFunction(pathCopy, bool, 3, 4, "pathCopy(fromFile, toFile, [noOverwrite])")
{
   char from[ShortPathSize], to[ShortPathSize];
   if (!Con::expandGamePath(from, sizeof(from), argv[1], "pathCopy") ||
       !Con::expandGamePath(to, sizeof(to), argv[2], "pathCopy"))
      return false;
   // The expanded paths are relative to the main folder, and the copy is given full ones.
   char fromFull[ExpandedPathSize], toFull[ExpandedPathSize];
   strFormat(fromFull, sizeof(fromFull), "%s/%s", getMainDirectory(), from);
   strFormat(toFull, sizeof(toFull), "%s/%s", getMainDirectory(), to);
   // Leaving the third argument out protects an existing target. The platform call takes the
   // opposite sense, whether to overwrite, hence the negation.
   bool noOverwrite = argc > 3 ? strToBool(argv[3]) : true;
   return platformPathCopy(fromFull, toFull, !noOverwrite);
}

ConsoleFunction(fileSize, S32, 2, 2, "fileSize(fileName)")
{
   Con::expandScriptFilename(gExpandedPath, sizeof(gExpandedPath), argv[1]);
   return getFileSize(gExpandedPath);
}

ConsoleFunction(getWorkingDirectory, const char*, 1, 1, "getWorkingDirectory()")
{
   return getMainDirectory();
}

ConsoleFunction(getExecutableName, const char*, 1, 1, "getExecutableName()")
{
   return platformExecutableName();
}

ConsoleFunction(createPath, bool, 2, 2, "createPath(folderPath)")
{
   char path[ExpandedPathSize];
   if (!Con::expandGamePath(path, sizeof(path), argv[1], "createPath"))
      return false;
   // The trailing "/" makes the last part of the path a folder to create too.
   char full[ExpandedPathSize];
   std::size_t length = strLength(path);
   // "a/b" gets a slash added and "a/b/" does not. Testing length first avoids reading before the
   // start of an empty path.
   const char* slash = length && path[length - 1] == '/' ? "" : "/";
   strFormat(full, sizeof(full), "%s/%s%s", getMainDirectory(), path, slash);
   return createFolderPath(full);
}

ConsoleFunction(fileDelete, bool, 2, 2, "fileDelete(fileName)")
{
   char path[ExpandedPathSize];
   if (!Con::expandGamePath(path, sizeof(path), argv[1], "fileDelete"))
      return false;
   return deleteFile(path);
}

ConsoleFunction(getFileList, const char*, 2, 2, "getFileList(folder)")
{
   char folder[ExpandedPathSize];
   if (!Con::expandGamePath(folder, sizeof(folder), argv[1], "getFileList"))
      return "";
   Vector<FileInfo> files;
   dumpPath(folder, files, 0);
   Vector<StringTableEntry> names;
   // Entries with a negative size or an empty name are left out of the list.
   for (const FileInfo& file : files)
      if (file.fileSize >= 0 && file.fileName[0])
         names.push_back(file.fileName);
   return joinNames(names);
}

ConsoleFunction(getDirectoryList, const char*, 2, 3, "getDirectoryList(folder, [depth])")
{
   // The argument is checked and used as typed, relative to the main folder, and is not expanded
   // against the running script.
   if (!Con::isGamePath(argv[1]))
   {
      Con::reportOutsidePath("getDirectoryList", argv[1]);
      return "";
   }
   char folder[ShortPathSize];
   // One byte is held back for the slash added below. The longest accepted length is 510, which
   // puts the slash at index 510 and the zero at 511, the last byte of the array.
   S32 length = strFormat(folder, sizeof(folder) - 1, "%s/%s", getMainDirectory(), argv[1]);
   if (length < 0 || length >= S32(sizeof(folder) - 1))
      return "";
   if (folder[length - 1] != '/')
   {
      folder[length] = '/';
      folder[length + 1] = 0;
   }
   S32 depth = argc > 2 ? strToInt(argv[2]) : 0;
   Vector<StringTableEntry> directories;
   dumpDirectories(folder, directories, depth, true);
   return joinNames(directories);
}

ConsoleFunction(getLoadFilename, const char*, 3, 4, "getLoadFilename(filters, callback)")
{
   char filterBuffer[FilterSize];
   const char* filter = chooserFilter(argv[1], filterBuffer);
   char path[ShortPathSize];
   memFill(path, 0, sizeof(path));
   if (!openFileDialog(filter, path, sizeof(path)))
      return "";
   // This has to precede the comparison with the main folder, which looks for a "/" right after
   // the prefix.
   useForwardSlashes(path);

   // A path inside the main folder is given relative to it.
   const char* mainDir = getMainDirectory();
   std::size_t mainLength = strLength(mainDir);
   const char* chosen = path;
   // The slash test rejects folders that merely start alike. With the main folder "C:/game"
   // (length 7), "C:/game/a/b.cs" becomes "a/b.cs", but "C:/game2/b.cs" has "2" at index 7 and
   // stays whole.
   if (strCompareN(path, mainDir, mainLength) == 0 && path[mainLength] == '/')
      chosen = path + mainLength + 1;
   return finishChosenFile(argv[2], chosen);
}

ConsoleFunction(getSaveFilename, const char*, 3, 4, "getSaveFilename(filters, callback, [currentName])")
{
   char filterBuffer[FilterSize];
   const char* filter = chooserFilter(argv[1], filterBuffer);
   char path[ShortPathSize];
   memFill(path, 0, sizeof(path));
   if (argc > 3)
   {
      // Only the name after the last "/" is put into the buffer handed to the dialog; the folder
      // part of currentName is dropped.
      const char* slash = strFindLastCharConst(argv[3], '/');
      strFormat(path, sizeof(path), "%s", slash ? slash + 1 : argv[3]);
   }
   if (!saveFileDialog(filter, path, sizeof(path)))
      return "";
   useForwardSlashes(path);
   // Unlike getLoadFilename, the path is passed on without being shortened to the main folder.
   return finishChosenFile(argv[2], path);
}

