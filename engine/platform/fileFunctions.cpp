// Script functions about file names and save-game storage.  Saved games are
// plain files in the user folder on this platform, so the storage device is
// always mounted, present and free of errors.
#include "console/console.h"

ConsoleFunction(InvalidFilenameCharacters, const char*, 0, 0, "InvalidFilenameCharacters()")
{
   return "\\/:*?\"<>|";
}

ConsoleFunction(SaveGameIsError, bool, 1, 1, "SaveGameIsError()") { return false; }

ConsoleFunction(SaveGameMount, bool, 1, 1, "SaveGameMount()") { return true; }

ConsoleFunction(SaveGameUnMount, bool, 1, 1, "SaveGameUnMount()") { return true; }

ConsoleFunction(SaveGameIsPresent, bool, 1, 2, "SaveGameIsPresent([name])") { return true; }

ConsoleFunction(SaveGameGetCount, S32, 1, 1, "SaveGameGetCount()") { return 1; }
