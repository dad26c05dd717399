// The play-test and file-access logs and the script functions that write
// the play-test log.
#include "game/combat/playtestLog.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/fileAccessLog.h"
#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "platform/platform.h"
#include "platform/platformTime.h"

namespace {

/// Longest line, the terminating zero not counted.
constexpr U32 LineSize = 128;

// The name is set by the init function; firstWrite stays true until a write has managed to open
// the file, so it decides whether the next line empties the file or adds to it.
struct LogFile
{
   char fileName[LineSize] = {};
   /// The run's first line empties the file.
   bool firstWrite = true;
};

struct PlaytestLogs
{
   bool playtestOn = false;  ///< bound to $dovik::playtestLog
   bool accessOn = false;    ///< bound to $dovik::logFileAccess
   LogFile playtest;
   LogFile access;
};

// The console holds the addresses of the two switches once the init functions have bound them, so
// this object has to live as long as the console can reach them.
PlaytestLogs gLogs;

// The clock is read once and the finished name kept, so later lines of the run go to the same
// file.
void nameAfterNow(LogFile& log, const char* prefix)
{
   LocalTime now;
   getLocalTime(now);
   formatLogFileName(log.fileName, sizeof(log.fileName), prefix, now);
}

/// "M/D/YYYY hh:mm:ss" of now.
void formatNow(char* out, U32 size)
{
   LocalTime t;
   getLocalTime(t);
   // month counts from 0 and year from 1900: month 0, monthday 5 and year 109 give "1/5/2009".
   strFormat(out, size, "%d/%d/%d %02d:%02d:%02d", t.month + 1, t.monthday, t.year + 1900, t.hour,
             t.min, t.sec);
}

/// One line, opened, written and closed; the access log's first line
/// follows its dated header.
void writeLine(LogFile& log, const char* text, bool accessHeader)
{
   FileStream stream;
   // ModeWrite empties the file, ModeReadWrite keeps what is there. When the open fails,
   // firstWrite keeps its value, so a failed first line leaves the emptying and the header to the
   // next one.
   if (!ResourceFacade::openFileForWrite(stream, log.fileName,
                                         log.firstWrite ? FileStream::ModeWrite
                                                        : FileStream::ModeReadWrite))
   {
      stream.close();
      return;
   }
   // The file is opened anew for each line, so the position has to be moved to the end or a later
   // line would overwrite earlier ones.
   stream.setPosition(stream.getStreamSize());
   if (log.firstWrite)
   {
      stream.setPosition(0);
      if (accessHeader)
      {
         LocalTime t;
         getLocalTime(t);
         char header[LineSize];
         strFormat(header, sizeof(header),
                   "//-File Access Log------------------------- %d/%d/%d -- %02d:%02d:%02d -----\r\n",
                   t.month + 1, t.monthday, t.year + 1900, t.hour, t.min, t.sec);
         stream.write(U32(strLength(header)), header);
      }
      log.firstWrite = false;
   }
   stream.write(U32(strLength(text)), text);
   stream.write(2, "\r\n");
   stream.close();
}

/// A formatted line of the play-test log while it is on, cut to 127 characters.
void playtestLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void playtestLine(const char* format, ...)
{
   // The switch is read at each call, so scripts can turn the log on or off in the middle of a
   // run.
   if (!gLogs.playtestOn)
      return;
   char line[LineSize];
   va_list args;
   va_start(args, format);
   strFormatV(line, sizeof(line), format, args);
   va_end(args);
   writeLine(gLogs.playtest, line, false);
}

/// A line with the date and time of now in place of its one %s.
void playtestDatedLine(const char* format)
{
   if (!gLogs.playtestOn)
      return;
   char now[LineSize];
   formatNow(now, sizeof(now));
   // The caller's text becomes the format string, so it may hold no conversion but the one for the
   // date. PlaytestBegin writes it as %1$s to print the same date in two places.
   playtestLine(format, now);
}

// Closes the combat element that PlaytestCombatBegin opened; PlaytestCombatEnd and
// PlaytestCombatFailed both end here.
void playtestCombatEnd()
{
   playtestDatedLine("\t<end>%s </end>");
   playtestLine("</combat>");
}

} // namespace

void formatLogFileName(char* out, U32 size, const char* prefix, const LocalTime& t)
{
   strFormat(out, size, "%s%d-%d-%d-%02d-%02d-%02d.xml", prefix, t.month + 1, t.monthday,
             t.year + 1900, t.hour, t.min, t.sec);
}

void initFileAccessLog()
{
   Con::addVariable("dovik::logFileAccess", TypeBool, &gLogs.accessOn);
   nameAfterNow(gLogs.access, "access");
   gLogs.access.firstWrite = true;
   // The hook goes in last, so the first file reported through it finds the log already named.
   setFileAccessHook(logFileAccess);
}

void initPlaytestLog()
{
   Con::addVariable("dovik::playtestLog", TypeBool, &gLogs.playtestOn);
   nameAfterNow(gLogs.playtest, "playtest");
   gLogs.playtest.firstWrite = true;
   Con::printf("Adding playtestlog var");
}

void playtestEnd() { playtestDatedLine("\t<endtime>%s</endtime>\r\n</playtest>"); }

void logFileAccess(const char* fileName)
{
   if (!gLogs.accessOn)
      return;
   char line[LineSize];
   // A null name becomes an empty line. At most 127 characters are copied and the last byte is set
   // to zero by hand, so a longer name is cut but still terminated.
   strCopyN(line, fileName ? fileName : "", sizeof(line) - 1);
   line[sizeof(line) - 1] = 0;
   writeLine(gLogs.access, line, true);
}

bool isPlaytestLogOn() { return gLogs.playtestOn; }

const char* getPlaytestLogFileName() { return gLogs.playtest.fileName; }

const char* getFileAccessLogFileName() { return gLogs.access.fileName; }

ConsoleFunction(PlaytestBegin, void, 1, 1, "()")
{
   // One call writes several lines, because the text carries its own line ends. With two
   // 19-character dates it comes to 100 characters, within the limit of 127; a longer text here
   // would lose its tail.
   playtestDatedLine("<!-- Playtest Log %1$s -->\r\n<playtest>\r\n\t<starttime>%1$s</starttime>\r\n");
}

ConsoleFunction(PlaytestEnd, void, 1, 1, "()") { playtestEnd(); }

ConsoleFunction(PlaytestCombatBegin, void, 2, 2, "(name)")
{
   // The name is an argument and not the format, so a percent sign in it is written as it stands.
   playtestLine("<combat>%s", argv[1]);
   playtestDatedLine("\t<start>%s</start>");
}

ConsoleFunction(PlaytestCombatEnd, void, 1, 1, "()") { playtestCombatEnd(); }

// Marks the fight as failed and closes it too, so a script calls this in place of
// PlaytestCombatEnd; calling both would write the closing tag twice.
ConsoleFunction(PlaytestCombatFailed, void, 1, 1, "()")
{
   playtestLine("\t<combatfailed>true</combatfailed>");
   playtestCombatEnd();
}

ConsoleFunction(PlaytestBeginDialog, void, 2, 2, "(name)")
{
   playtestLine("\t<dialog>%s", argv[1]);
   playtestDatedLine("\t\t<start>%s</start>");
}

ConsoleFunction(PlaytestEndDialog, void, 1, 1, "()")
{
   playtestDatedLine("\t\t<end>%s</end>");
   playtestLine("\t</dialog>");
}

// Opens an element that PlaytestAttackEnd closes; a block or counterattack reported in between
// lands inside it.
ConsoleFunction(PlaytestAttack, void, 2, 2, "(name)") { playtestLine("\t<Attack>%s", argv[1]); }

ConsoleFunction(PlaytestSpecialAttack, void, 2, 2, "(name)")
{
   playtestLine("\t<Attack special=\"true\">%s", argv[1]);
}

ConsoleFunction(PlaytestAttackEnd, void, 1, 1, "()") { playtestLine("\t</Attack>"); }

ConsoleFunction(PlaytestSuccessfulBlock, void, 1, 1, "()") { playtestLine("\t<block>true</block>"); }

ConsoleFunction(PlaytestMissedBlock, void, 1, 1, "()")
{
   playtestLine("\t<failedblock>true</failedblock>");
}

ConsoleFunction(PlaytestPartialBlock, void, 1, 1, "()")
{
   playtestLine("\t<partialblock>true</partialblock>");
}

ConsoleFunction(PlaytestCounterAttack, void, 1, 1, "()")
{
   playtestLine("\t<counterattack>true</counterattack>");
}

ConsoleFunction(PlaytestSpecialAttackFullDmg, void, 1, 1, "()")
{
   playtestLine("\t<specialattackfulldmg>true</specialattackfulldmg>");
}

ConsoleFunction(PlaytestSpecialAttackPartialDmg, void, 1, 1, "()")
{
   playtestLine("\t<specialattackpartialdmg>true</specialattackpartialdmg>");
}

ConsoleFunction(PlaytestCombatItemUsed, void, 2, 2, "(item)")
{
   playtestLine("\t<itemused>%s</itemused>", argv[1]);
}
