/*
 * Creates and deletes ARB programs against a fake driver and checks the console report, the
 * returned name and the recorded OpenGL calls. A test first sets the answers in a FakeDriver,
 * whose constructor points the recorder's query functions at them. Creating the program then asks
 * for the error position, the error text, the counts and the native-limits verdict, and gets those
 * answers. The verdict is set apart from the counts, so the two can disagree.
 */
#include "console/consoleCapture.h"
#include "render/arbProgram.h"
#include "renderTest.h"

#include <map>

namespace {

/// What the fake driver answers about the program just loaded.
struct FakeDriver
{
   GLint errorPosition = -1;
   const char* errorText = "";
   GLint underNativeLimits = 1;
   // A name that is not in the map reads as 0, which gives the "0/0" rows in the expected reports.
   std::map<GLenum, GLint> values;  ///< counts and maxima

   // The query lambdas capture nothing and reach their answers through this pointer, so a
   // FakeDriver has to be alive whenever one of them runs, and only one can be current.
   static FakeDriver*& current()
   {
      static FakeDriver* driver = nullptr;
      return driver;
   }

   explicit FakeDriver(GLRecorder& rec)
   {
      current() = this;
      rec.fake.GetIntegerv = [](GLenum name, GLint* out) {
         *out = name == GL_PROGRAM_ERROR_POSITION_ARB ? current()->errorPosition : 0;
      };
      rec.fake.GetString = [](GLenum name) -> const GLubyte* {
         return name == GL_PROGRAM_ERROR_STRING_ARB
                   ? reinterpret_cast<const GLubyte*>(current()->errorText)
                   : nullptr;
      };
      rec.fake.GetProgramivARB = [](GLenum, GLenum name, GLint* out) {
         if (name == GL_PROGRAM_UNDER_NATIVE_LIMITS_ARB)
            *out = current()->underNativeLimits;
         else
         {
            auto it = current()->values.find(name);
            *out = it == current()->values.end() ? 0 : it->second;
         }
      };
   }
   ~FakeDriver() { current() = nullptr; }
};

using ARBProgramTest = RenderTest;
using Lines = std::vector<std::string>;
constexpr U32 Normal = Con::Normal;
constexpr U32 Error = Con::Error;

TEST_F(ARBProgramTest, AGoodProgramReportsItsCountsAndStays)
{
   FakeDriver driver(rec);
   driver.values = {{GL_PROGRAM_NATIVE_INSTRUCTIONS_ARB, 30},
                    {GL_MAX_PROGRAM_NATIVE_INSTRUCTIONS_ARB, 1024},
                    {GL_PROGRAM_NATIVE_TEMPORARIES_ARB, 5},
                    {GL_MAX_PROGRAM_NATIVE_TEMPORARIES_ARB, 32},
                    {GL_PROGRAM_NATIVE_ADDRESS_REGISTERS_ARB, 0},
                    {GL_MAX_PROGRAM_NATIVE_ADDRESS_REGISTERS_ARB, 1}};
   const char* text = "!!ARBvp1.0\nEND\n";
   ConsoleCapture capture;
   // 99 is neither a created name nor 0, so an output left unwritten shows up in the checks.
   U32 program = 99;
   // Read before the call, because the recorder hands this name to the program about to be
   // created.
   const GLuint name = rec.nextName;
   ASSERT_TRUE(createARBProgram(&program, GL_VERTEX_PROGRAM_ARB, text));
   EXPECT_EQ(program, name);
   EXPECT_EQ(capture.texts(), (Lines{"  > Vertex program counts:", "     instructions: 30/1024",
                                     "     temporaries: 5/32", "     parameters: 0/0",
                                     "     attribs: 0/0", "     address registers: 0/1"}));
   for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
      EXPECT_EQ(line.level, Normal) << line.text;

   const Lines calls = rec.calls;
   ASSERT_GE(calls.size(), 4u);
   EXPECT_EQ(calls[0], gl("glEnable", GL_VERTEX_PROGRAM_ARB));
   // Only the start of the call is compared, since the rest is the address the name is written to.
   EXPECT_EQ(calls[1].rfind("glGenProgramsARB(1, ", 0), 0u);
   EXPECT_EQ(calls[2], gl("glBindProgramARB", GL_VERTEX_PROGRAM_ARB, name));
   // The length leaves out the terminating null: 10 characters, a newline, 3 characters and a
   // newline make 15. The pointer shows that the caller's text is passed on without a copy.
   EXPECT_EQ(calls[3], gl("glProgramStringARB", GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                          GLsizei(15), static_cast<const void*>(text)));
   EXPECT_EQ(calls.back(), gl("glDisable", GL_VERTEX_PROGRAM_ARB));
   EXPECT_EQ(rec.count("glDeleteProgramsARB"), 0u);

   rec.clear();
   deleteARBProgram(program);
   EXPECT_EQ(rec.count("glDeleteProgramsARB"), 1u);
}

TEST_F(ARBProgramTest, FailuresDeleteTheProgram)
{
   struct Case
   {
      const char* name;
      GLenum target;
      // -1 means no error. The last case uses 0, an error at the very first character, so a test
      // for a positive position would miss it.
      GLint errorPosition;
      GLint underNativeLimits;
      GLint texInstructions;  ///< against a maximum of 4
      Lines lines;
      // One level for each entry of lines, in the same order. The row reading 5/4 is an Error even
      // where the program is created.
      std::vector<U32> levels;
      bool created;
   } cases[] = {
      {"syntax error", GL_FRAGMENT_PROGRAM_ARB, 12, 1, 0,
       {"  ! Failed to create fragment program, error message:",
        "  ! (12) line 2: unexpected token"},
       {Error, Error}, false},
      {"over a native limit", GL_FRAGMENT_PROGRAM_ARB, -1, 0, 5,
       {"  > Fragment program counts:", "     instructions: 0/0", "     temporaries: 0/0",
        "     parameters: 0/0", "     attribs: 0/0", "     alu instructions: 0/0",
        "     tex instructions: 5/4", "     tex indirections: 0/0",
        "  ! Failed to create fragment program, program exceeds native limits."},
       {Normal, Normal, Normal, Normal, Normal, Normal, Error, Normal, Error}, false},
      // A row over its maximum that the driver still takes is only reported.
      {"a row over, still under the native limits", GL_FRAGMENT_PROGRAM_ARB, -1, 1, 5,
       {"  > Fragment program counts:", "     instructions: 0/0", "     temporaries: 0/0",
        "     parameters: 0/0", "     attribs: 0/0", "     alu instructions: 0/0",
        "     tex instructions: 5/4", "     tex indirections: 0/0"},
       {Normal, Normal, Normal, Normal, Normal, Normal, Error, Normal}, true},
      {"vertex syntax error", GL_VERTEX_PROGRAM_ARB, 0, 1, 0,
       {"  ! Failed to create vertex program, error message:",
        "  ! (0) line 2: unexpected token"},
       {Error, Error}, false},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      FakeDriver driver(rec);
      driver.errorPosition = c.errorPosition;
      // Set in each case, also where the program loads: the text may reach the console only when
      // the position is not -1.
      driver.errorText = "line 2: unexpected token";
      driver.underNativeLimits = c.underNativeLimits;
      driver.values = {{GL_PROGRAM_NATIVE_TEX_INSTRUCTIONS_ARB, c.texInstructions},
                       {GL_MAX_PROGRAM_NATIVE_TEX_INSTRUCTIONS_ARB, 4}};
      // The recorder is shared by the cases, so the count of deletions below needs a fresh start.
      rec.clear();
      ConsoleCapture capture;
      U32 program = 99;
      // The same text serves both targets, because the outcome comes from the fake driver's
      // answers and not from the source.
      EXPECT_EQ(createARBProgram(&program, c.target, "!!ARBfp1.0\nbad\nEND\n"), c.created);
      EXPECT_EQ(capture.texts(), c.lines);
      std::vector<U32> levels;
      for (const ConsoleCapture::Line& line : ConsoleCapture::lines())
         levels.push_back(line.level);
      EXPECT_EQ(levels, c.levels);
      // A failure has to overwrite the 99 with 0, so the caller never keeps the name of a deleted
      // program.
      EXPECT_EQ(program == 0, !c.created);
      EXPECT_EQ(rec.count("glDeleteProgramsARB"), c.created ? 0u : 1u);
      EXPECT_EQ(rec.calls.back(), gl("glDisable", c.target));
   }
}

} // namespace
