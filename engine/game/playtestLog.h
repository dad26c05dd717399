#pragma once
// The play-test log: a dated record of a run that scripts write while the
// script variable $dovik::playtestLog is set.

/// Start-up: binds $dovik::playtestLog (off) and names this run's log after
/// the moment of the call.  Call after initFileAccessLog.
void initPlaytestLog();

bool isPlaytestLogOn();
/// This run's log name (no folder: the file layer puts it in the user folder).
const char* getPlaytestLogFileName();
