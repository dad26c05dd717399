#pragma once
// The assertion sink: every broken internal expectation of the program is
// handed, with its kind, source file, line and message, to reportAssert.
//
//   AssertWarn(cond, msg)   prints a warning and goes on;
//   AssertFatal(cond, msg)  prints an error and asks whether to break into a
//                           debugger (OK goes on);
//   AssertISV(cond, msg)    prints an error and shows an alert, then goes on.
//
// None of them unwinds: after the report the failing code continues, unless a
// debugger was asked for or "$FP::DisableAsserts" is set, which ends the
// process with status 1 on every kind but a warning.  The message is only
// evaluated when the condition fails, so formatAssertText may build it:
//
//   AssertFatal(index < count, formatAssertText("index %d out of range", index));
//
// The sink is installed first at start-up and destroyed last at shutdown;
// without one a report goes to standard output only.

#include "platform/types.h"

class PlatformAssert
{
public:
   enum Type
   {
      Unknown = 0,
      Fatal_ISV = 1,
      Fatal = 2,
      Warning = 3,
   };

   PlatformAssert() = default;
   virtual ~PlatformAssert() = default;

   /// An OK/Cancel question with the retry flag (true for "Cancel"), else an
   /// alert (false).
   virtual bool showMessage(const char* title, const char* message, bool retry);
   /// Reports one assertion; true when the caller is to break into the debugger.
   virtual bool process(Type type, const char* file, U32 line, const char* message);

   /// Set only while one report is being processed (events are dropped then).
   bool processing = false;
};

/// Installs the given sink, or a new PlatformAssert when none is given; does
/// nothing while a sink is installed.
void installAssertSink(PlatformAssert* sink = nullptr);
void destroyAssertSink();
bool isAssertProcessing();

/// True when the caller is to break into the debugger.
bool reportAssert(PlatformAssert::Type type, const char* file, U32 line, const char* message);

/// Formats into one shared 4096-byte buffer (truncating) and returns it; the
/// next call overwrites it.
const char* formatAssertText(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Breaks into an attached debugger; without a debugger nothing happens, so a
/// report never kills the process by itself.
void debugBreak();

/// The C library's assertion failure: prints "%s:%u: failed assertion `%s'" on
/// standard error and aborts.  For low-level checks that cannot go on.
[[noreturn]] void platformAssertAbort(const char* file, U32 line, const char* condition);

#define GAME_ASSERT_REPORT(kind, cond, message)                                                   \
   do                                                                                             \
   {                                                                                              \
      if (!(cond) && reportAssert(kind, __FILE__, __LINE__, message))                             \
         debugBreak();                                                                            \
   } while (0)

#define AssertWarn(cond, message) GAME_ASSERT_REPORT(PlatformAssert::Warning, cond, message)
#define AssertFatal(cond, message) GAME_ASSERT_REPORT(PlatformAssert::Fatal, cond, message)
#define AssertISV(cond, message) GAME_ASSERT_REPORT(PlatformAssert::Fatal_ISV, cond, message)
