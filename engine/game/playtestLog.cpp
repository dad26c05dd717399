/*
 * Holds the switch and the file name of the play-test log; the name stays empty until
 * initPlaytestLog runs.
 */
#include "game/playtestLog.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/fileAccessLog.h"
#include "platform/platformTime.h"

namespace {
bool gPlaytestLogOn = false;
char gPlaytestFileName[128] = {};
} // namespace

void initPlaytestLog()
{
   // The console keeps this address, so the flag needs static lifetime.
   Con::addVariable("dovik::playtestLog", TypeBool, &gPlaytestLogOn);
   LocalTime now;
   getLocalTime(now);
   formatLogFileName(gPlaytestFileName, sizeof(gPlaytestFileName), "playtest", now);
   Con::printf("Adding playtestlog var");
}

bool isPlaytestLogOn() { return gPlaytestLogOn; }

const char* getPlaytestLogFileName() { return gPlaytestFileName; }
