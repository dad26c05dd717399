#pragma once
#include "platform/types.h"

// The file-access log of play-testing: a list of the compiled script files a
// run loads, kept only while the script variable $dovik::logFileAccess is set.
// The compiled-file loader reports every load here.

struct LocalTime;

/// Writes a dated log name, "<prefix>M-D-YYYY-hh-mm-ss.xml" (month from 1,
/// no folder: the file layer puts it in the user folder).
void formatLogFileName(char* out, U32 size, const char* prefix, const LocalTime& time);

/// Start-up: binds $dovik::logFileAccess (off) and names this run's access
/// log after the moment of the call.
void initFileAccessLog();

/// Appends the name and "\r\n" to the access log when logging is on; the
/// run's first entry starts the file with a dated header line.
void logFileAccess(const char* fileName);
