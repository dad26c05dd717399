// The debugger's source view without a canvas: reading files into lines,
// the current line, the breakpoint gutter, the selection drag and the
// search.  (The hovered variable needs the canvas's cursor: see
// tests/window/editorToolsWindowTest.cpp.)
#include "console/consoleCapture.h"
#include "gui/guiTestFixture.h"

#include "editor/dbgFileView.h"

#include <string>

namespace {

class DbgFileViewTest : public GuiTest
{
protected:
   /// A view in the "Fixed" font (every glyph 10 wide, lines 16 high: rows
   /// of 18), woken, active, at the origin of a 400 x 300 frame (the view
   /// scrolls and selects lines only inside a parent).
   DbgFileView* make()
   {
      mountFixedFont();
      run("new GuiControlProfile(SourceProfile) { fontType = \"Fixed\"; fontSize = 10; };"
          "new GuiControl(Frame) { profile = SourceProfile; extent = \"400 300\";"
          "   new DbgFileView(Source) { profile = SourceProfile; active = true; }; };");
      DbgFileView* view = find<DbgFileView>("Source");
      view->onWake();
      return view;
   }

   void writeFile(const std::string& name, const std::string& text)
   {
      writeText(mainDir + "/" + name, text);
   }

   static std::vector<std::string> lines(const DbgFileView* view)
   {
      std::vector<std::string> out;
      for (U32 i = 0; i < view->getLineCount(); ++i)
         out.push_back(std::string(view->getLineText(i)));
      return out;
   }

   /// A press (or drag) at a point of the text: x counted from the text
   /// column's start, on a 0-based row.
   static GuiEvent at(F32 textX, S32 row, U8 clicks = 1)
   {
      GuiEvent event;
      event.mousePoint.set(DbgFileView::TextColumn + textX, F32(row) * 18 + 5);
      event.mouseClickCount = clicks;
      return event;
   }
};

} // namespace

TEST_F(DbgFileViewTest, OpenSplitsLinesExpandsTabsAndDropsCarriageReturns)
{
   DbgFileView* view = make();
   writeFile("one.cs", "a\tb\r\nc");
   writeFile("two.cs", "x\n\ny\n");
   EXPECT_EQ(run("return Source.open(\"one.cs\");"), "1");
   EXPECT_EQ(lines(view), (std::vector<std::string>{"a   b", "c"}));
   EXPECT_EQ(view->getGridSize().y, 2);
   // The widest line plus the text column; rows one font height plus 2.
   EXPECT_GE(view->getCellSizeRef().x, 50 + DbgFileView::TextColumn);
   EXPECT_LT(view->getCellSizeRef().x, 60 + DbgFileView::TextColumn);
   EXPECT_EQ(view->getCellSizeRef().y, 18);

   // A final line feed adds no line; an empty line inside stays.
   EXPECT_EQ(run("return Source.open(\"two.cs\");"), "1");
   EXPECT_EQ(lines(view), (std::vector<std::string>{"x", "", "y"}));

   // The same name in any case is not read again.
   writeFile("two.cs", "changed\n");
   EXPECT_EQ(run("return Source.open(\"TWO.CS\");"), "1");
   EXPECT_EQ(lines(view), (std::vector<std::string>{"x", "", "y"}));
}

TEST_F(DbgFileViewTest, AFileThatCannotBeReadKeepsTheOldOne)
{
   DbgFileView* view = make();
   writeFile("one.cs", "kept\n");
   writeFile("empty.cs", "");
   run("Source.open(\"one.cs\");");
   ConsoleCapture console;
   EXPECT_EQ(run("return Source.open(\"missing.cs\");"), "0");
   EXPECT_EQ(run("return Source.open(\"empty.cs\");"), "0");
   EXPECT_EQ(run("return Source.open(\"\");"), "0");
   EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                 "DbgFileView: unable to open file missing.cs.",
                                 "DbgFileView: unable to open file empty.cs."}));
   EXPECT_EQ(lines(view), (std::vector<std::string>{"kept"}));
}

TEST_F(DbgFileViewTest, BinaryBytesHugeLinesAndLongNamesAreKeptWhole)
{
   DbgFileView* view = make();
   std::string binary;
   for (int i = 0; i < 256; ++i)
      binary.push_back(char(i == '\n' ? 'n' : i));
   const std::string longLine(100000, 'q');
   writeFile("odd.cs", binary + "\n" + longLine + "\n");
   EXPECT_EQ(run("return Source.open(\"odd.cs\");"), "1");
   ASSERT_EQ(view->getLineCount(), 2u);
   EXPECT_EQ(view->getLineText(1).size(), longLine.size());
   // 255 bytes and a tab (two more columns) less the carriage return.
   EXPECT_EQ(view->getLineText(0).size(), 256u + 2u - 1u);
   // Searching and dragging past the 511 characters the hit test looks at.
   EXPECT_EQ(run("return Source.findString(\"" + std::string(300, 'q') + "\");"), "1");
   EXPECT_EQ(view->getBlockStart(), 0);
   EXPECT_EQ(view->getBlockEnd(), 255);
   view->onMouseDown(at(5, 1));
   view->onMouseDragged(at(9000, 1));
   EXPECT_EQ(view->getBlockStart(), 0);
   EXPECT_EQ(view->getBlockEnd(), S32(longLine.size()) + 1);
   view->onMouseUp(at(9000, 1));

   ConsoleCapture console;
   const std::string name(1000, 'n');
   EXPECT_EQ(run("return Source.open(\"" + name + "\");"), "0");
   EXPECT_EQ(console.texts().size(), 1u);
   view->onRenderCell(Point2F(0, 0), Point2I(0, 1), true, false);
}

TEST_F(DbgFileViewTest, CurrentLineAndBreakFlags)
{
   DbgFileView* view = make();
   std::string text;
   for (int i = 1; i <= 20; ++i)
      text += "line " + std::to_string(i) + "\n";
   writeFile("script.cs", text);
   EXPECT_EQ(run("return Source.getCurrentLine();"), "\t-1");
   run("Source.open(\"script.cs\"); Source.setCurrentLine(16, true);");
   EXPECT_EQ(run("return Source.getCurrentLine();"), "script.cs\t16");
   EXPECT_EQ(view->getSelectedCell(), Point2I(0, 15));
   EXPECT_EQ(view->getPosition().y, 0);
   // A line in the frame's last row scrolls it four rows down where the
   // file allows: here the view's bottom meets the frame's.
   run("Source.setCurrentLine(17, 0);");
   EXPECT_EQ(view->getPosition().y, 300 - 20 * 18);
   run("Source.setCurrentLine(-1, 1);");
   EXPECT_EQ(run("return Source.getCurrentLine();"), "script.cs\t-1");
   run("Source.setCurrentLine(3, 0);");
   EXPECT_EQ(run("return Source.getCurrentLine();"), "script.cs\t-1");
   EXPECT_EQ(view->getSelectedCell(), Point2I(0, 2));
   EXPECT_EQ(view->getPosition().y, 0);
   run("Source.setCurrentLine(99, \"TRUE\");");
   EXPECT_EQ(run("return Source.getCurrentLine();"), "script.cs\t99");
   EXPECT_EQ(view->getSelectedCell(), Point2I(-1, -1));

   run("Source.setBreakPosition(2); Source.setBreakPosition(0); Source.setBreakPosition(21);"
       "Source.setBreak(2); Source.setBreak(\"abc\"); Source.setBreak(-7);");
   for (U32 i = 0; i < view->getLineCount(); ++i)
   {
      EXPECT_EQ(view->getLine(i).breakable, i == 1) << i;
      EXPECT_EQ(view->getLine(i).breakSet, i == 1) << i;
   }
   run("Source.removeBreak(2);");
   EXPECT_FALSE(view->getLine(1).breakSet);
   run("Source.setBreak(2); Source.clearBreakPositions();");
   EXPECT_FALSE(view->getLine(1).breakable);
   EXPECT_FALSE(view->getLine(1).breakSet);
}

TEST_F(DbgFileViewTest, AGutterPressAsksTheScriptAndLeavesTheFlag)
{
   DbgFileView* view = make();
   writeFile("script.cs", "a\nb\nc\n");
   run("Source.open(\"script.cs\"); Source.setBreakPosition(2);"
       "function Source::onSetBreakPoint(%this, %line) { echo(\"set \" @ %line); }"
       "function Source::onRemoveBreakPoint(%this, %line) { echo(\"remove \" @ %line); }");
   ConsoleCapture console;
   GuiEvent gutter;
   for (S32 row : {0, 1, 2})
   {
      gutter.mousePoint.set(DbgFileView::GutterWidth, F32(row) * 18 + 5);
      view->onMouseDown(gutter);
   }
   run("Source.setBreak(2);");
   gutter.mousePoint.set(3, 18 + 5);
   view->onMouseDown(gutter);
   EXPECT_EQ(console.texts(), (std::vector<std::string>{"set 2", "remove 2"}));
   EXPECT_TRUE(view->getLine(1).breakSet);
   EXPECT_EQ(view->getSelectedCell(), Point2I(-1, -1));
}

TEST_F(DbgFileViewTest, ADragHighlightsFromItsStartToTheCharacterUnderTheMouse)
{
   DbgFileView* view = make();
   writeFile("script.cs", "0123456789\n");
   run("Source.open(\"script.cs\");");
   view->onMouseDown(at(55, 0));
   EXPECT_EQ(view->getSelectedCell(), Point2I(0, 0));
   EXPECT_EQ(view->getBlockStart(), -1);
   view->onMouseDragged(at(25, 0));
   EXPECT_EQ(view->getBlockStart(), 2);
   EXPECT_EQ(view->getBlockEnd(), 6);
   // On or past the last character: to the end of the line.
   view->onMouseDragged(at(95, 0));
   EXPECT_EQ(view->getBlockStart(), 5);
   EXPECT_EQ(view->getBlockEnd(), 11);
   view->onMouseUp(at(95, 0));
   view->onMouseDragged(at(25, 0));
   EXPECT_EQ(view->getBlockStart(), 5);
}

TEST_F(DbgFileViewTest, SearchStepsThroughOverlappingHitsThenResets)
{
   DbgFileView* view = make();
   writeFile("script.cs", "foo foo\nnothing\nooo\n");
   run("Source.open(\"script.cs\");");
   const struct
   {
      const char* text;
      const char* found;
      S32 start, end, row;
   } steps[] = {
      {"Foo", "1", 0, 3, 0},   {"FOO", "1", 4, 7, 0}, {"foo", "0", -1, -1, -1},
      {"foo", "1", 0, 3, 0},   {"oo", "1", 1, 3, 0},  {"oo", "1", 5, 7, 0},
      {"oo", "1", 0, 2, 2},    {"oo", "1", 1, 3, 2},  {"oo", "0", -1, -1, -1},
      {"", "0", -1, -1, -1},
   };
   for (const auto& step : steps)
   {
      EXPECT_EQ(run(std::string("return Source.findString(\"") + step.text + "\");"), step.found)
         << step.text;
      EXPECT_EQ(view->getBlockStart(), step.start) << step.text;
      EXPECT_EQ(view->getBlockEnd(), step.end) << step.text;
      EXPECT_EQ(view->getSelectedCell().y, step.row) << step.text;
   }
}
