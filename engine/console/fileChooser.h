#pragma once
// The script side of the load and save file choosers.

/// Runs `callback( "path" );` as script text with the path escaped, so that
/// no file name can change the script around it; gives the script's result.
const char* runChosenFileCallback(const char* callback, const char* path);
