#pragma once
// The play-test logs: two optional XML-like files of a run, each kept only
// while its script switch is on.
//
// The play-test log ($dovik::playtestLog) records what the game scripts
// report: the run's start and end, each fight with its attacks, blocks and
// items, and each dialogue, with local date and time.  The file-access log
// ($dovik::logFileAccess) lists the compiled script files the run loads; the
// console's loader reports them through the hook initFileAccessLog installs.
//
// Both names are fixed at start-up from the local time ("playtestM-D-YYYY-
// hh-mm-ss.xml", "access..."), without a folder: the file layer writes them
// in the user folder.  Every line opens the file, writes and closes it, so
// it reaches the disk at once; a run's first line empties the file, and the
// access log's first line follows a dated header.  A file that cannot be
// opened drops the line, and the next line tries again.  Lines are cut to
// 127 characters and written as the scripts gave them, then "\r\n".

#include "platform/types.h"

struct LocalTime;

/// A dated log name, "<prefix>M-D-YYYY-hh-mm-ss.xml" (month from 1).
void formatLogFileName(char* out, U32 size, const char* prefix, const LocalTime& time);

/// Start-up, first: binds $dovik::logFileAccess (off), names the access log
/// and installs the loader's hook.
void initFileAccessLog();
/// Start-up, second: binds $dovik::playtestLog (off) and names the log.
void initPlaytestLog();
/// Writes the end block (as PlaytestEnd does); the shutdown calls it.
void playtestEnd();
/// Writes the file name as a line of the access log while it is on.
void logFileAccess(const char* fileName);

bool isPlaytestLogOn();
/// This run's log names (no folder).
const char* getPlaytestLogFileName();
const char* getFileAccessLogFileName();
