#pragma once
// ResourceFacade: the forwarding operations through which most of the system
// reaches the shared resource and archive managers.  It holds no state of its
// own beyond two result buffers for the match walks.
//
// Reading: openStream gives an archive member when a mounted archive holds
// the path, else the file on disk (user folder, then main folder).  Writing:
// openFileForWrite is the one way a file is opened for writing: it holds
// every write to the program's rule (isWritablePath: a relative path, which
// the platform opens in the user folder, without "..") and refuses any other
// path with one console error.

#include "core/fileStream.h"

class ResourceObj;
class MatchCollector;

class ResourceFacade
{
public:
   static constexpr U32 PathBufferSize = 256;

   /// A read stream over the path, owned by the caller (close it with
   /// closeStream); none when no archive member or file has the path.
   static Stream* openStream(const char* path);
   static bool openFileForWrite(FileStream& stream, const char* path,
                                FileStream::AccessMode mode = FileStream::ModeWrite);
   /// Deletes the stream; none is ignored.
   static void closeStream(Stream* stream);

   static ResourceObj* find(const char* path);
   static ResourceObj* load(const char* path);
   static ResourceObj* create(const char* path);

   /// The next cached path matching the pattern: *path points at a buffer
   /// that the next call overwrites.  Pass the previous result to continue
   /// the walk, none to start it.
   static bool findMatch(const char* pattern, const char** path, const char* previous);
   /// The same with a list of patterns separated by tabs or blanks.
   static bool findMatchMultiExprs(const char* patterns, const char** path,
                                   const char* previous);

   /// Loaders call this with true before and false after reading objects.
   static void setLoadingFlag(bool) {}
   /// True when a mounted archive holds the path or it names a file on disk.
   static bool isFileLoadable(const char* path);
   /// Offers the full path of every cached entry to the collector; gives its
   /// match count.
   static S32 collectMatches(MatchCollector& collector);
};
