// bench_playtest: the play-test log's lines against plain C stdio.
//
// 10,000 lines through the script function PlaytestAttack (a script loop, as
// the game's fight scripts call it) with $dovik::playtestLog on: each line
// opens the log in the user folder through the file layer, seeks to its
// end, writes and closes it.  Against it a loop doing the same with stdio:
// fopen, fseek to the end, fwrite of the same bytes and fclose per line, on
// a file beside the log.  Target: the log within 1.3x of stdio.  Best of
// ROUNDS rounds each (default 5), the two alternating; both files grow by
// the same lines every round.  The two files must hold the same bytes.
//
//   bench_playtest [ROUNDS]
#include "../benchBest.h"

#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/combat/playtestLog.h"
#include "platform/platformFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int LineCount = 10000;
const char Line[] = "\t<Attack>Punch\r\n";

void writeWithStdio(const std::string& path)
{
   for (int i = 0; i < LineCount; ++i)
   {
      std::FILE* file = std::fopen(path.c_str(), "r+");
      if (!file)
         file = std::fopen(path.c_str(), "w");
      if (!file)
         std::abort();
      std::fseek(file, 0, SEEK_END);
      std::fwrite(Line, 1, sizeof(Line) - 1, file);
      std::fclose(file);
   }
}

std::string readFile(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   std::stringstream text;
   text << in.rdbuf();
   return text.str();
}

} // namespace

int main(int argc, char** argv)
{
   const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   // A private home, so that the user folder is a fresh one.
   char home[] = "/tmp/playtestBenchXXXXXX";
   if (!::mkdtemp(home))
      return 1;
   ::setenv("HOME", home, 1);

   StringTable::create();
   Con::init();
   Sim::init();
   initPlaytestLog();
   Con::setBoolVariable("$dovik::playtestLog", true);

   const std::string folder = getUserDirectory();
   std::filesystem::create_directories(folder);
   const std::string logPath = folder + "/" + getPlaytestLogFileName();
   const std::string stdioPath = folder + "/stdio.xml";
   Con::evaluate("function benchLines(%count) { for (%i = 0; %i < %count; %i++) "
                 "PlaytestAttack(\"Punch\"); }");
   const std::string loop = "benchLines(" + std::to_string(LineCount) + ");";

   double log = 1e30, stdio = 1e30;
   for (int round = 0; round < rounds; ++round)
   {
      log = std::min(log, bestWallSeconds(1, [&] { Con::evaluate(loop.c_str()); }));
      stdio = std::min(stdio, bestWallSeconds(1, [&] { writeWithStdio(stdioPath); }));
   }
   const bool same = readFile(logPath) == readFile(stdioPath) &&
                     readFile(logPath).size() == size_t(rounds) * LineCount * (sizeof(Line) - 1);

   std::printf("%d lines, best of %d rounds\n", LineCount, rounds);
   std::printf("PlaytestAttack  %8.2f ms  %6.2f us/line\n", log * 1000, log * 1e6 / LineCount);
   std::printf("stdio (floor)   %8.2f ms  %6.2f us/line\n", stdio * 1000, stdio * 1e6 / LineCount);
   std::printf("ratio %.2f (target 1.3), files %s\n", log / stdio, same ? "same" : "DIFFER");

   Sim::shutdown();
   Con::shutdown();
   std::filesystem::remove_all(home);
   return same ? 0 : 1;
}
