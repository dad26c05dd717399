// File over the C library's streams, and opening with folder creation.
#include "platform/platformFile.h"

#include "platform/platform.h"
#include "platform/platformFile_local.h"

#include <cerrno>
#include <sys/stat.h>

// --- opening and folder creation ----------------------------------------------

std::FILE* openStdioFile(const char* path, File::AccessMode mode)
{
   // "e": the descriptor is not inherited by programs we start (openUrl).
   const char* fopenMode = nullptr;
   switch (mode)
   {
   case File::Read: fopenMode = "rbe"; break;
   case File::Write: fopenMode = "wbe"; break;
   case File::ReadWrite: fopenMode = "r+be"; break;
   case File::WriteAppend: fopenMode = "abe"; break;
   default: return nullptr;
   }
   if (mode != File::Read)
      makeFoldersFor(path);
   return std::fopen(path, fopenMode);
}

bool makeFoldersFor(const char* path)
{
   const char* lastSlash = strFindLastCharConst(path, '/');
   std::size_t length = lastSlash ? std::size_t(lastSlash - path) : 0;
   if (length >= PathBufferSize)
      return false;

   char folder[PathBufferSize];
   memCopy(folder, path, length);
   folder[length] = 0;
   if (length == 0 || isFolderPath(folder))
      return true;

   // Every prefix ending at a "/", and the folder part itself.
   for (std::size_t i = pathRootLength(folder); i <= length; ++i)
   {
      if (i < length && folder[i] != '/')
         continue;
      char saved = folder[i];
      folder[i] = 0;
      bool ok = folder[0] == 0 || isFolderPath(folder) || ::mkdir(folder, 0700) == 0 ||
                (errno == EEXIST && isFolderPath(folder));
      folder[i] = saved;
      if (!ok)
         return false;
   }
   return true;
}

bool createFolderPath(const char* path)
{
   char resolved[PathBufferSize];
   if (!resolvePath(resolved, sizeof(resolved), path, LookupFolder::User))
      return false;
   // Resolving drops a trailing "/", but "saves/" names a folder to create,
   // not a file in "saves"'s parent.
   std::size_t length = strLength(path);
   if (length > 0 && (path[length - 1] == '/' || path[length - 1] == '\\'))
   {
      std::size_t used = strLength(resolved);
      if (used + 1 >= sizeof(resolved))
         return false;
      resolved[used] = '/';
      resolved[used + 1] = 0;
   }
   return makeFoldersFor(resolved);
}

// --- File ---------------------------------------------------------------------

File::~File() { close(); }

File::Status File::open(const char* path, AccessMode mode)
{
   close();
   if (mode < Read || mode > WriteAppend)
      return mStatus;

   char resolved[PathBufferSize];
   if (resolvePath(resolved, sizeof(resolved), path, LookupFolder::User))
      mHandle = openStdioFile(resolved, mode);
   // Only reading may fall back to the main folder: the game never changes
   // its shipped files, so read-write and append work on the user copy.
   if (!mHandle && !isAbsolutePath(path) && mode == Read && hasSeparateUserDirectory() &&
       resolvePath(resolved, sizeof(resolved), path, LookupFolder::Main))
      mHandle = openStdioFile(resolved, mode);
   if (!mHandle)
      return mStatus;
   // The file stream above keeps its own block buffer; a second one here
   // would keep "flushed" bytes from reaching the file (a journal must be on
   // disk record by record).
   std::setvbuf(mHandle, nullptr, _IONBF, 0);

   mStatus = Ok;
   mLastOp = NoOp;
   switch (mode)
   {
   case Read: mCapabilities = FileRead; break;
   case ReadWrite: mCapabilities = FileRead | FileWrite; break;
   default: mCapabilities = FileWrite; break;
   }
   return mStatus;
}

File::Status File::close()
{
   if (mHandle)
      std::fclose(mHandle);
   mHandle = nullptr;
   mCapabilities = 0;
   mStatus = Closed;
   return mStatus;
}

U32 File::getPosition() const
{
   if (!mHandle)
      return 0;
   long position = std::ftell(mHandle);
   return position < 0 ? 0 : U32(position);
}

File::Status File::setPosition(S32 position, bool absolute)
{
   if (!mHandle)
      return mStatus;
   if (std::fseek(mHandle, long(position), absolute ? SEEK_SET : SEEK_CUR) != 0)
   {
      mStatus = UnknownError;
      return mStatus;
   }
   mLastOp = NoOp;
   if (mStatus == EOS && getPosition() < getSize())
      mStatus = Ok;
   return mStatus;
}

U32 File::getSize() const
{
   if (!mHandle)
      return 0;
   // Bytes still in the stream's buffer belong to the file's size too.
   if (mCapabilities & FileWrite)
      std::fflush(mHandle);
   struct stat info;
   if (::fstat(fileno(mHandle), &info) != 0)
      return 0;
   return U32(info.st_size);
}

void File::switchDirection(LastOp next)
{
   // A C stream needs a positioning call between reading and writing.
   if (mLastOp != NoOp && mLastOp != next)
      std::fseek(mHandle, 0, SEEK_CUR);
   mLastOp = next;
}

File::Status File::read(U32 size, void* dst, U32* bytesRead)
{
   if (!mHandle || size == 0)
      return mStatus;
   switchDirection(ReadOp);
   std::size_t count = std::fread(dst, 1, size, mHandle);
   if (bytesRead)
      *bytesRead = U32(count);
   if (count < size)
      mStatus = EOS;
   return mStatus;
}

File::Status File::write(U32 size, const void* src, U32* bytesWritten)
{
   if (!mHandle || size == 0)
      return mStatus;
   switchDirection(WriteOp);
   std::size_t count = std::fwrite(src, 1, size, mHandle);
   if (bytesWritten)
      *bytesWritten = U32(count);
   if (count < size)
      mStatus = IOError;
   return mStatus;
}
