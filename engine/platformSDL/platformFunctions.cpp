// The platform's script functions: build information and the local time,
// file names and save-game storage, and the debug memory manager's reports.
#include "console/console.h"

#include "platform/platform.h"
#include "platform/platformMemory.h"
#include "platform/platformTime.h"

// --- build information and time ------------------------------------------------------------

ConsoleFunction(echoBuildInfo, void, 1, 1, "echoBuildInfo()")
{
   Con::printf("%s %s", "UNKNOWN", "UNKNOWN");
}

ConsoleFunction(getBuildChangeList, const char*, 1, 1, "getBuildChangeList()")
{
   return "UNKNOWN";
}

ConsoleFunction(PlatformGetLocalTimeString, const char*, 1, 1, "PlatformGetLocalTimeString()")
{
   LocalTime now;
   getLocalTime(now);
   char text[64];
   strFormat(text, sizeof(text), "%d/%d/%d -- %02d:%02d:%02d\n", now.month + 1, now.monthday,
             now.year + 1900, now.hour, now.min, now.sec);
   char* result = Con::getReturnBuffer(sizeof(text));
   strCopy(result, text);
   return result;
}

// --- file names and save games -------------------------------------------------------------
//
// Saved games are plain files in the user folder on this platform, so the
// storage device is always mounted, present and free of errors.

ConsoleFunction(InvalidFilenameCharacters, const char*, 0, 0, "InvalidFilenameCharacters()")
{
   return "\\/:*?\"<>|";
}

ConsoleFunction(SaveGameIsError, bool, 1, 1, "SaveGameIsError()") { return false; }

ConsoleFunction(SaveGameMount, bool, 1, 1, "SaveGameMount()") { return true; }

ConsoleFunction(SaveGameUnMount, bool, 1, 1, "SaveGameUnMount()") { return true; }

ConsoleFunction(SaveGameIsPresent, bool, 1, 2, "SaveGameIsPresent([name])") { return true; }

ConsoleFunction(SaveGameGetCount, S32, 1, 1, "SaveGameGetCount()") { return 1; }

// --- debug memory manager ------------------------------------------------------------------

ConsoleFunction(DumpMemoryStats, void, 1, 1, "DumpMemoryStats()") { dumpMemoryStats(); }

ConsoleFunction(ValidateAllocatedMemory, void, 1, 1, "ValidateAllocatedMemory()")
{
   validateAllocatedMemory();
}

ConsoleFunction(FlagAllocatedMemory, void, 1, 1, "FlagAllocatedMemory()") { flagAllocatedMemory(); }

ConsoleFunction(DumpOSMemoryUsage, void, 0, 0, "DumpOSMemoryUsage()") {}
