#pragma once
// Files and the two folders every relative path is looked up in.
//
// The main folder holds the game's shipped data; the user folder holds what
// the game writes (preferences, saved games, logs).  A relative path is tried
// in the user folder first and then in the main folder, so a file the game
// wrote shadows the shipped one of the same name.  Only reading falls back to
// the main folder: files opened for writing, read-write or append, and files
// deleted by a relative path, are the user folder's, so the game never
// changes its shipped files.  Both folders are fixed at their first use for
// the life of the process.
//
// On this platform the executable's folder stands for the application bundle's
// resources: it is the main folder (and becomes the working directory) when it
// holds "main.cs" or "main.cs.dso"; otherwise the working directory is.  The
// user folder is $HOME/Library/Preferences/TernwickGames/MudgraveEp2, or the
// main folder when "-nouserdir" was given or HOME is unset.
//
// Paths are built in buffers of PathBufferSize bytes: a path of more than 511
// characters is refused (the operation fails as if nothing were there).

#include "platform/types.h"

#include <cstdio>
#include <functional>

struct LocalTime;

constexpr U32 PathBufferSize = 512;

/// Seconds since 1970.
typedef U32 FileTime;

class File
{
public:
   enum Status
   {
      Ok = 0,
      IOError = 1,
      EOS = 2,
      Closed = 4,
      UnknownError = 5,  ///< a failed seek
   };

   enum AccessMode
   {
      Read = 0,         ///< "rb"
      Write = 1,        ///< "wb": created or emptied
      ReadWrite = 2,    ///< "r+b"
      WriteAppend = 3,  ///< "ab"
   };

   enum Capability
   {
      FileRead = 1,
      FileWrite = 2,
   };

   File() = default;
   virtual ~File();
   File(const File&) = delete;
   File& operator=(const File&) = delete;

   /// Closes any open handle first.  Success gives Ok and the mode's
   /// capabilities; failure leaves the file closed (status Closed, no
   /// capabilities) and gives Closed.
   Status open(const char* path, AccessMode mode);
   Status close();

   /// The byte position; 0 when closed or unknown.
   U32 getPosition() const;
   /// Seeks from the start (absolute) or from the current position.  A failed
   /// seek sets UnknownError; a seek from EOS to before the end clears it.
   Status setPosition(S32 position, bool absolute = true);
   /// The size on disk, including bytes written but not yet flushed; 0 when closed.
   U32 getSize() const;

   /// Reads up to `size` bytes; fewer sets EOS.  Nothing happens when closed or
   /// when `size` is 0 (the count is then not written).
   Status read(U32 size, void* dst, U32* bytesRead = nullptr);
   /// Writes `size` bytes; fewer sets IOError.
   Status write(U32 size, const void* src, U32* bytesWritten = nullptr);

   Status getStatus() const { return mStatus; }
   bool hasCapability(Capability cap) const { return (mCapabilities & U32(cap)) != 0; }

private:
   enum LastOp : U8
   {
      NoOp,
      ReadOp,
      WriteOp,
   };
   void switchDirection(LastOp next);

   std::FILE* mHandle = nullptr;
   Status mStatus = Closed;
   U32 mCapabilities = 0;
   LastOp mLastOp = NoOp;  ///< C streams must seek between reading and writing
};

// --- folders ----------------------------------------------------------------
/// The main folder; computed at the first call (which may change the working
/// directory once).
const char* getMainDirectory();
/// The user folder; computed at the first call.
const char* getUserDirectory();
/// "-nouserdir": the user folder is the main folder.  Takes effect when set
/// before the first folder query.
void setNoUserDirectory(bool noUserDirectory);
/// Forgets both folders so that the next query computes them again (for a
/// restart of the command-line handling and for tests).
void resetDirectories();

// --- paths ------------------------------------------------------------------
/// True for "/..." or "\..." and for a drive letter, colon and slash.
bool isAbsolutePath(const char* path);
/// The one rule for where the program writes: true for a relative path (it
/// opens in the user folder) without a ".." component.
bool isWritablePath(const char* path);
/// folder + "/" + name with every "\" turned into "/" and one trailing "/"
/// removed.  False (and an empty destination) when the result does not fit.
bool joinPath(char* dst, U32 dstSize, const char* folder, const char* name);

// --- files and folders --------------------------------------------------------
/// fopen with the access mode; modes other than Read first create the path's
/// missing folders.  Null for a bad mode or a failed open.
std::FILE* openStdioFile(const char* path, File::AccessMode mode);
/// Creates the missing folders before the path's last "/" (mode 0700).
bool makeFoldersFor(const char* path);
/// makeFoldersFor, a relative path taken under the user folder; a path ending
/// in "/" names a folder that is created too.
bool createFolderPath(const char* path);

bool isFile(const char* path);
bool isDirectory(const char* path);
/// Size of the regular file found, else -1.
S32 getFileSize(const char* path);
/// The status-change and modification times of the regular file found; either
/// out pointer may be null.
bool getFileTimes(const char* path, FileTime* createTime, FileTime* modifyTime);
/// 1 when a is later than b, -1 when earlier, 0 when equal.
S32 compareFileTimes(const FileTime& a, const FileTime& b);
void fileTimeToLocalTime(FileTime time, LocalTime* out);
/// A relative path names the user-folder copy only.
bool deleteFile(const char* path);
/// The folder (absolute, or relative to the main folder) holds a sub-folder.
bool hasSubDirectory(const char* path);
/// Hands every entry below the path that is not a folder to `found`: its
/// path (the folder joined with the name), its name and its size (-1 when
/// not a regular file).  A relative path is walked in the user folder and
/// then in the main folder; the walk descends `depth` levels (negative:
/// without limit) and never enters a folder that is already on its way down.
void walkFileTree(const char* path, S32 depth,
                  const std::function<void(const char* fullPath, const char* fileName,
                                           S32 fileSize)>& found);
/// Hands the path of every folder below the path to `found`, descending as
/// walkFileTree does; with `noBasePath` relative to the path given.
void walkDirectoryTree(const char* path, S32 depth, bool noBasePath,
                       const std::function<void(const char* path)>& found);
/// Copying files is not available on this platform: reports so and gives false.
bool platformPathCopy(const char* source, const char* destination, bool overwrite);
