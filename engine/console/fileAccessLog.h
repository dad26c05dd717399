#pragma once
// The compiled-file loader reports every unit it reads through this hook.
// The play-test logger of the game installs it at start-up (its file-access
// log); the console itself writes nothing and knows no game code.

typedef void (*FileAccessHook)(const char* fileName);

/// Installs the hook (none removes it).
void setFileAccessHook(FileAccessHook hook);
/// Called by the loader with the unit's file name.
void reportFileAccess(const char* fileName);
