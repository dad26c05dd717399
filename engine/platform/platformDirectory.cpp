// The main and user folders, path resolution, file queries and folder walks.
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformFile.h"
#include "platform/platformFile_local.h"
#include "platform/platformLog.h"
#include "platform/platformTime.h"

#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Has no leading slash because joinPath puts the separator between HOME and this text.
const char* const UserSubPath = "Library/Preferences/TernwickGames/MudgraveEp2";

// The two base folders, computed on first request and kept. A known flag tells whether its buffer
// holds a current answer.
struct Directories
{
   bool noUserDirectory = false;
   bool mainKnown = false;
   bool userKnown = false;
   char main[PathBufferSize] = {};
   char user[PathBufferSize] = {};
};
Directories gDirs;

bool isRegularFile(const char* path)
{
   struct stat info;
   return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// Matches exactly "." and "..". A hidden name such as ".cfg" fails the terminator tests and is
// treated as an ordinary entry.
bool isDotEntry(const char* name)
{
   return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

/// The folder holding the running executable, or false when it is unknown.
bool getExecutableFolder(char* dst, U32 dstSize)
{
   char exe[PATH_MAX];
   // readlink writes no terminator, so one byte is held back for the zero stored below.
   ssize_t length = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
   if (length <= 0)
      return false;
   exe[length] = 0;
   char* slash = strFindLastChar(exe, '/');
   if (!slash)
      return false;
   *slash = 0;
   // For an executable directly in the root, such as "/game", the text is empty here. The caller
   // passes "/" to chdir in that case, and joinPath still builds "/main.cs" from it.
   return normalizePath(dst, dstSize, exe);
}

void computeMainDirectory()
{
   gDirs.mainKnown = true;

   char folder[PathBufferSize];
   char probe[PathBufferSize];
   // The executable's folder is taken only if it holds one of the two start scripts and can be
   // entered. chdir stands last, so the working directory stays as it was when the scripts are not
   // found.
   if (getExecutableFolder(folder, sizeof(folder)) &&
       ((joinPath(probe, sizeof(probe), folder, "main.cs") && isRegularFile(probe)) ||
        (joinPath(probe, sizeof(probe), folder, "main.cs.dso") && isRegularFile(probe))) &&
       ::chdir(folder[0] ? folder : "/") == 0)
   {
      strCopy(gDirs.main, folder);
      return;
   }

   char cwd[PATH_MAX];
   if (!::getcwd(cwd, sizeof(cwd)) || !normalizePath(gDirs.main, sizeof(gDirs.main), cwd))
   {
      // Relative lookups still work against the working directory.
      Log::errorf("Platform: the working directory cannot be used as the main folder; using \".\"");
      strCopy(gDirs.main, ".");
   }
}

void computeUserDirectory()
{
   gDirs.userKnown = true;
   // Fetched before anything else because each fallback below copies it. The call may compute the
   // main folder and so change the working directory.
   const char* main = getMainDirectory();
   // Equal texts in both buffers make hasSeparateUserDirectory false, so lookups then try a
   // relative path only once.
   if (gDirs.noUserDirectory)
   {
      strCopy(gDirs.user, main);
      return;
   }
   const char* home = std::getenv("HOME");
   if (!home || !home[0])
   {
      Log::errorf("Platform: HOME is not set; user files go to the main folder %s", main);
      strCopy(gDirs.user, main);
      return;
   }
   // A failed join leaves an empty text in the buffer, which would later resolve against the root;
   // the main folder replaces it.
   if (!joinPath(gDirs.user, sizeof(gDirs.user), home, UserSubPath))
   {
      Log::errorf("Platform: the user folder under HOME is too long; user files go to the main folder %s",
                  main);
      strCopy(gDirs.user, main);
   }
}

/// One folder on the current descent: a walk never enters a folder that is
/// already on its way down (a symbolic link back up would never end).
struct WalkFrame
{
   // Device and inode together identify a folder whatever path or link led to it.
   dev_t device;
   ino_t inode;
   // Points into the stack of the calling walk, so a frame must not outlive the descent it belongs
   // to.
   const WalkFrame* parent;
};

// stat follows symbolic links, so a link to an ancestor shows that ancestor's device and inode and
// is refused. Only the chain of parents is compared: a folder reached through two sibling links is
// walked twice.
bool enterFolder(const char* path, const WalkFrame* parent, WalkFrame* frame)
{
   struct stat info;
   if (::stat(path, &info) != 0 || !S_ISDIR(info.st_mode))
      return false;
   for (const WalkFrame* f = parent; f; f = f->parent)
      if (f->device == info.st_dev && f->inode == info.st_ino)
         return false;
   *frame = {info.st_dev, info.st_ino, parent};
   return true;
}

/// Calls visit(path, name) for every entry of the folder but "." and "..",
/// with the entry's path below the folder; entries whose path would not fit
/// are passed over.
template <class Visit>
void forEachEntry(const char* folder, Visit visit)
{
   DIR* dir = ::opendir(folder);
   if (!dir)
      return;
   while (struct dirent* entry = ::readdir(dir))
   {
      if (isDotEntry(entry->d_name))
         continue;
      char full[PathBufferSize];
      // visit returns false to end the loop early; the folder is still closed afterwards.
      if (joinPath(full, sizeof(full), folder, entry->d_name) && !visit(full, entry->d_name))
         break;
   }
   ::closedir(dir);
}

using FileFound = std::function<void(const char*, const char*, S32)>;
using FolderFound = std::function<void(const char*)>;

// Depth counts the levels below this folder: 0 reports its own files only, 1 adds those of its
// direct subfolders. A negative depth never meets 0 on the way down, so it sets no limit.
void walkFiles(const char* folder, const FileFound& found, S32 depth, const WalkFrame* parent)
{
   WalkFrame frame;
   if (!enterFolder(folder, parent, &frame))
      return;
   forEachEntry(folder, [&](const char* full, const char* name) {
      struct stat info;
      bool known = ::stat(full, &info) == 0;
      if (known && S_ISDIR(info.st_mode))
      {
         if (depth != 0)
            walkFiles(full, found, depth - 1, &frame);
         return true;
      }
      // Stays -1 for an entry that is no regular file or that stat cannot read, such as a dangling
      // link; found is still called for it.
      S32 size = -1;
      if (known && S_ISREG(info.st_mode))
         size = info.st_size > S32_MAX ? S32_MAX : S32(info.st_size);
      found(full, name, size);
      return true;
   });
}

// base stays the same through the recursion while subPath grows, starting as null. With base "/g",
// the entry "data" gives childSub "data", and the next level's "maps" gives "data/maps"; found
// gets that text with noBasePath, else "/g/data/maps". A folder is reported before its subfolders,
// and the starting folder is not reported.
void walkDirectories(const char* base, const char* subPath, const FolderFound& found, S32 depth,
                     bool noBasePath, const WalkFrame* parent)
{
   char folder[PathBufferSize];
   if (subPath ? !joinPath(folder, sizeof(folder), base, subPath)
               : !normalizePath(folder, sizeof(folder), base))
      return;
   WalkFrame frame;
   if (!enterFolder(folder, parent, &frame))
      return;
   forEachEntry(folder, [&](const char* full, const char* name) {
      if (!isFolderPath(full))
         return true;
      char childSub[PathBufferSize];
      if (subPath ? !joinPath(childSub, sizeof(childSub), subPath, name)
                  : !normalizePath(childSub, sizeof(childSub), name))
         return true;
      found(noBasePath ? childSub : full);
      if (depth != 0)
         walkDirectories(base, childSub, found, depth - 1, noBasePath, &frame);
      return true;
   });
}

/// Hands visit the path resolved in the user folder and then, for a relative
/// path when the main folder is another folder, resolved in the main folder,
/// until visit returns true.  True when it did.
template <class Visit>
bool visitLookupFolders(const char* path, Visit visit)
{
   char resolved[PathBufferSize];
   // A path too long for the user folder does not end the lookup; the main folder is still tried.
   if (resolvePath(resolved, sizeof(resolved), path, LookupFolder::User) && visit(resolved))
      return true;
   // An absolute path, or one base folder for both lookups, would resolve to the same place again
   // and make the tree walks report everything twice.
   if (isAbsolutePath(path) || !hasSeparateUserDirectory())
      return false;
   return resolvePath(resolved, sizeof(resolved), path, LookupFolder::Main) && visit(resolved);
}

// info is meaningful only when this returns true, since a failed try may have filled it from
// something other than a regular file.
bool statRegularFile(const char* path, struct stat* info)
{
   return visitLookupFolders(path, [info](const char* p) {
      return ::stat(p, info) == 0 && S_ISREG(info->st_mode);
   });
}

} // namespace

// --- folders ----------------------------------------------------------------

const char* getMainDirectory()
{
   if (!gDirs.mainKnown)
      computeMainDirectory();
   return gDirs.main;
}

const char* getUserDirectory()
{
   if (!gDirs.userKnown)
      computeUserDirectory();
   return gDirs.user;
}

// Has no effect on a user folder that is already computed until resetDirectories makes it be
// computed again.
void setNoUserDirectory(bool noUserDirectory) { gDirs.noUserDirectory = noUserDirectory; }

// Pointers handed out earlier stay valid, but the text behind them may change at the next request.
void resetDirectories()
{
   gDirs.mainKnown = false;
   gDirs.userKnown = false;
}

bool hasSeparateUserDirectory()
{
   return strCompare(getUserDirectory(), getMainDirectory()) != 0;
}

// --- paths ------------------------------------------------------------------

U32 pathRootLength(const char* path)
{
   if (path[0] == '/' || path[0] == '\\')
      return 1;
   // "C:/x" gives 3, while "C:x" has no slash after the colon, gives 0 and counts as relative.
   if (isAlphaChar(path[0]) && path[1] == ':' && (path[2] == '/' || path[2] == '\\'))
      return 3;
   return 0;
}

bool isAbsolutePath(const char* path)
{
   return pathRootLength(path) != 0;
}

// Accepts relative paths without a ".." part. Parts are compared whole: "a/../b" is refused,
// "a/..b" passes, and so does an empty path.
bool isWritablePath(const char* path)
{
   if (isAbsolutePath(path))
      return false;
   const char* part = path;
   while (true)
   {
      std::size_t length = strSpanExcluding(part, "/\\");
      if (length == 2 && part[0] == '.' && part[1] == '.')
         return false;
      if (!part[length])
         return true;
      part += length + 1;
   }
}

bool isFolderPath(const char* path)
{
   struct stat info;
   return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Needs room for the terminator at dst[used]. Just one trailing slash is dropped, so "/" becomes
// the empty text that stands for the root in this code, and "a//" becomes "a/".
static bool finishPath(char* dst, U32 used)
{
   for (U32 i = 0; i < used; ++i)
      if (dst[i] == '\\')
         dst[i] = '/';
   if (used > 0 && dst[used - 1] == '/')
      --used;
   dst[used] = 0;
   return true;
}

bool normalizePath(char* dst, U32 dstSize, const char* path)
{
   std::size_t length = strLength(path);
   // An equal length is refused too, as the terminator needs a byte of its own.
   if (length >= dstSize)
   {
      if (dstSize)
         dst[0] = 0;
      return false;
   }
   memCopy(dst, path, length);
   return finishPath(dst, U32(length));
}

bool joinPath(char* dst, U32 dstSize, const char* folder, const char* name)
{
   std::size_t folderLength = strLength(folder);
   std::size_t nameLength = strLength(name);
   // An empty folder gets a separator as well: it stands for the root, so "" and "a.cs" give
   // "/a.cs".
   bool separator = folderLength == 0 || (folder[folderLength - 1] != '/' &&
                                          folder[folderLength - 1] != '\\');
   // Excludes the terminator: "/g" and "a.cs" make 2 + 1 + 4 = 7 characters and need a dstSize of
   // at least 8.
   std::size_t total = folderLength + (separator ? 1 : 0) + nameLength;
   if (total >= dstSize)
   {
      if (dstSize)
         dst[0] = 0;
      return false;
   }
   // memMove allows dst to be the folder's own buffer. name must not lie in the part of dst that
   // the folder and separator fill, as it is read after them.
   memMove(dst, folder, folderLength);
   if (separator)
      dst[folderLength] = '/';
   memMove(dst + folderLength + (separator ? 1 : 0), name, nameLength);
   return finishPath(dst, U32(total));
}

bool resolvePath(char* dst, U32 dstSize, const char* path, LookupFolder folder)
{
   // An absolute path ignores the folder argument and is only normalised.
   if (isAbsolutePath(path))
      return normalizePath(dst, dstSize, path);
   const char* base = folder == LookupFolder::User ? getUserDirectory() : getMainDirectory();
   return joinPath(dst, dstSize, base, path);
}

// --- queries ------------------------------------------------------------------

bool isFile(const char* path)
{
   return visitLookupFolders(path, isRegularFile);
}

bool isDirectory(const char* path)
{
   return visitLookupFolders(path, isFolderPath);
}

S32 getFileSize(const char* path)
{
   struct stat info;
   if (!statRegularFile(path, &info))
      return -1;
   // Sizes above S32_MAX are capped, so a 3 GB file reports 2147483647 and cannot be mistaken for
   // the -1 of a missing file.
   return info.st_size > S32_MAX ? S32_MAX : S32(info.st_size);
}

bool getFileTimes(const char* path, FileTime* createTime, FileTime* modifyTime)
{
   struct stat info;
   if (!statRegularFile(path, &info))
      return false;
   if (createTime)
      *createTime = FileTime(info.st_ctime);
   if (modifyTime)
      *modifyTime = FileTime(info.st_mtime);
   return true;
}

S32 compareFileTimes(const FileTime& a, const FileTime& b)
{
   if (a > b)
      return 1;
   if (a < b)
      return -1;
   return 0;
}

void fileTimeToLocalTime(FileTime time, LocalTime* out)
{
   std::time_t seconds = std::time_t(time);
   struct tm local;
   // On failure out keeps its former contents, and the caller is not told.
   if (!out || !::localtime_r(&seconds, &local))
      return;
   out->sec = U8(local.tm_sec);
   out->min = U8(local.tm_min);
   out->hour = U8(local.tm_hour);
   // Months run from 0 to 11 and the year counts from 1900, as in struct tm: March 2024 is stored
   // as 2 and 124.
   out->month = U8(local.tm_mon);
   out->monthday = U8(local.tm_mday);
   out->weekday = U8(local.tm_wday);
   out->year = U16(local.tm_year);
   out->yearday = U16(local.tm_yday);
   out->isdst = local.tm_isdst > 0;
}

bool deleteFile(const char* path)
{
   // A relative path names the user copy only: the shipped files in the
   // main folder are never deleted.
   char resolved[PathBufferSize];
   // An absolute path is removed as given, and std::remove also takes an empty folder.
   return resolvePath(resolved, sizeof(resolved), path, LookupFolder::User) &&
          std::remove(resolved) == 0;
}

bool hasSubDirectory(const char* path)
{
   char folder[PathBufferSize];
   // A relative path is looked up in the main folder alone, unlike in isDirectory.
   if (!resolvePath(folder, sizeof(folder), path, LookupFolder::Main))
      return false;
   bool found = false;
   // Stops at the first subfolder, since one is enough for the answer.
   forEachEntry(folder, [&](const char* full, const char*) {
      found = isFolderPath(full);
      return !found;
   });
   return found;
}

void walkFileTree(const char* path, S32 depth, const FileFound& found)
{
   // Both folders' files, the user folder's first.
   visitLookupFolders(path, [&](const char* folder) {
      // The walk always returns false so that visitLookupFolders goes on to the main folder. A
      // file present in both is therefore reported twice, with different full paths.
      walkFiles(folder, found, depth, nullptr);
      return false;
   });
}

void walkDirectoryTree(const char* path, S32 depth, bool noBasePath, const FolderFound& found)
{
   visitLookupFolders(path, [&](const char* folder) {
      // The null subPath marks the top level, where the folder is the base itself.
      walkDirectories(folder, nullptr, found, depth, noBasePath, nullptr);
      return false;
   });
}

bool platformPathCopy(const char* source, const char* destination, bool overwrite)
{
   if (reportAssert(PlatformAssert::Fatal_ISV, "engine/platformSDL/sdlFile.cpp", 954,
                    "Not implemented."))
      debugBreak();
   return false;
}
