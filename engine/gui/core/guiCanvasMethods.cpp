// The script methods of GuiCanvas, and the global functions that make the
// canvas and name its window.
#include "gui/core/guiCanvas.h"

#include "console/console.h"
#include "console/sim.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platformSDL/platformVideo.h"

namespace {

/// The control an argument names; "%s(): Invalid control: %s" when none.
GuiControl* findControlArg(const char** argv, S32 index, const char* format)
{
   // Stays null when the lookup fails. Callers test the result and skip their call on the canvas,
   // so a bad name costs one logged error and changes nothing.
   GuiControl* control = nullptr;
   if (!Sim::findObject(argv[index], control))
      Con::errorf(format, argv[0], argv[index]);
   return control;
}

constexpr const char* InvalidControl = "%s(): Invalid control: %s";

// Both tests are false for a NaN, which therefore ends as 0. Otherwise 1.5 gives 1, -0.2 gives 0
// and 0.4 passes unchanged.
F32 clampUnit(F32 value) { return value >= 1.0f ? 1.0f : value > 0.0f ? value : 0.0f; }

/// A colour byte value 0..255 as a fraction 0..1.
F32 byteFraction(const char* text) { return clampUnit(F32(strToInt(text)) * 0.003921569f); }

void retiredCursorMethod(U32 line)
{
   // The canvas is not touched. The answer of reportAssert decides whether to break into the
   // debugger, and `line` is merely the number shown in the report.
   if (reportAssert(PlatformAssert::Fatal_ISV, "engine/gui/core/guiCanvas", line,
                    "don't use this - use showCursorAndEnableMovement"))
      debugBreak();
}

} // namespace

ConsoleFunction(createCanvas, bool, 2, 2, "createCanvas(windowTitle)")
{
   return createCanvas(argv[1]);
}

ConsoleFunction(setCanvasTitle, void, 2, 2, "setCanvasTitle(title)") { setWindowTitle(argv[1]); }

// --- content and dialogs ----------------------------------------------------------------------

ConsoleMethod(GuiCanvas, getContent, S32, 2, 2, "()")
{
   // In these methods argv[0] is the method name and argv[1] the object, so script arguments start
   // at argv[2] and the counts in each declaration include those two.
   GuiControl* content = object->getContentControl();
   return content ? S32(content->getId()) : -1;
}

ConsoleMethod(GuiCanvas, setContent, void, 3, 3, "(control)")
{
   // An empty name is ignored without an error. A name that is given but not found is logged, and
   // the present content stays.
   if (!argv[2][0])
      return;
   if (GuiControl* control = findControlArg(argv, 2, InvalidControl))
      object->setContent(control);
}

ConsoleMethod(GuiCanvas, pushDialog, void, 3, 4, "(control [, layer])")
{
   // Without a layer the dialog is pushed with layer 0. renderFrame draws the child at index 0
   // and, of the remaining children in layer 0, just the last one.
   if (GuiControl* control = findControlArg(argv, 2, InvalidControl))
      object->pushDialog(control, argc > 3 ? strToInt(argv[3]) : 0);
}

ConsoleMethod(GuiCanvas, popDialog, void, 2, 3, "([control])")
{
   // With no control named this does the same as popLayer without an argument. The return keeps
   // the code below from reading argv[2], which was not passed.
   if (argc < 3)
   {
      object->popLayer(0);
      return;
   }
   if (GuiControl* control = findControlArg(argv, 2, InvalidControl))
      object->popDialog(control);
}

ConsoleMethod(GuiCanvas, popLayer, void, 2, 3, "([layer])")
{
   object->popLayer(argc > 2 ? strToInt(argv[2]) : 0);
}

// --- navigation focus ---------------------------------------------------------------------------

ConsoleMethod(GuiCanvas, setDefaultFocusForGui, void, 3, 4, "(control [, includeHidden])")
{
   if (!argv[2][0])
      return;
   if (GuiControl* control = findControlArg(argv, 2, InvalidControl))
      object->setDefaultFocusForGui(control, argc > 3 && strToBool(argv[3]));
}

ConsoleMethod(GuiCanvas, setFocus, void, 3, 3, "(control)")
{
   if (!argv[2][0])
      return;
   // The text differs from InvalidControl in its capital "Control", so the shared constant would
   // change the logged message.
   if (GuiControl* control = findControlArg(argv, 2, "%s(): Invalid Control: %s"))
      object->setFocus(control, false);
}

ConsoleMethod(GuiCanvas, getFocus, S32, 2, 2, "()")
{
   GuiControl* focus = object->getFocus();
   // No focus is reported as -1, as in getContent, whereas getMouseControl reports 0 for none.
   return focus ? S32(focus->getId()) : -1;
}

ConsoleMethod(GuiCanvas, enableLogicalInterface, void, 3, 3, "(bool)")
{
   object->enableLogicalInterface(strToBool(argv[2]));
}

ConsoleMethod(GuiCanvas, isLogicalInterfaceEnabled, bool, 2, 2, "()")
{
   return object->isLogicalInterfaceEnabled();
}

// --- the cursor ------------------------------------------------------------------------------------

ConsoleMethod(GuiCanvas, cursorOn, void, 2, 2, "()") { object->setCursorON(true); }

ConsoleMethod(GuiCanvas, cursorOff, void, 2, 2, "()") { object->setCursorON(false); }

ConsoleMethod(GuiCanvas, setCursor, void, 3, 3, "(cursor)")
{
   // Empty text is a valid request here and passes null to the canvas. An unknown name is an error
   // instead and leaves the cursor as it was.
   if (!argv[2][0])
   {
      object->setCursor(nullptr);
      return;
   }
   GuiCursor* cursor = nullptr;
   if (!Sim::findObject(argv[2], cursor))
   {
      Con::errorf("%s is not a valid cursor.", argv[2]);
      return;
   }
   object->setCursor(cursor);
}

ConsoleMethod(GuiCanvas, showCursorAndEnableMovement, void, 3, 3, "(bool)")
{
   object->showCursorAndEnableMovement(strToBool(argv[2]));
}

// The number is the line the assertion reports, fixed here and not tied to where this method
// stands.
ConsoleMethod(GuiCanvas, showCursor, void, 2, 2, "()") { retiredCursorMethod(222); }

ConsoleMethod(GuiCanvas, hideCursor, void, 2, 2, "()") { retiredCursorMethod(227); }

ConsoleMethod(GuiCanvas, isCursorOn, bool, 2, 2, "()") { return object->isCursorON(); }

ConsoleMethod(GuiCanvas, isCursorShown, bool, 2, 2, "()") { return object->isCursorShown(); }

ConsoleMethod(GuiCanvas, filterHiddenCursorEvents, void, 3, 3, "(bool)")
{
   object->setFilterHiddenCursorEvents(strToBool(argv[2]));
}

ConsoleMethod(GuiCanvas, getCursorPos, const char*, 2, 2, "()")
{
   // Each %g prints at most 12 characters, as in -1.17549e-38, so two of them with the space and
   // the terminator need 26 bytes.
   constexpr U32 Size = 64;
   char* buffer = Con::getReturnBuffer(Size);
   const Point2F point = object->getCursorPos();
   strFormat(buffer, Size, "%g %g", point.x, point.y);
   return buffer;
}

ConsoleMethod(GuiCanvas, setCursorPos, void, 3, 4, "(\"x y\") or (x, y)")
{
   // An axis the scan cannot fill keeps this 0, so the text "12" gives (12, 0).
   Point2F point(0, 0);
   // One argument holds both numbers as text and keeps fractions, which is the form getCursorPos
   // returns. Two arguments are read as whole numbers.
   if (argc == 3)
      strScan(argv[2], "%f %f", &point.x, &point.y);
   else
      point.set(F32(strToInt(argv[2])), F32(strToInt(argv[3])));
   object->setCursorPos(point);
}

ConsoleMethod(GuiCanvas, isMouseButtonDown, bool, 2, 2, "()") { return object->mouseButtonDown(); }

ConsoleMethod(GuiCanvas, getMouseControl, S32, 2, 2, "()")
{
   GuiControl* control = object->getMouseControl();
   // None is 0 here, not the -1 of getContent and getFocus, so scripts must test for the right
   // value.
   return control ? S32(control->getId()) : 0;
}

ConsoleMethod(GuiCanvas, setCursorColor, void, 5, 6, "(r, g, b [, a]) as 0..255")
{
   // A component of 128 becomes about 0.502 and 300 is clamped to 1. Without the fourth component
   // the cursor is opaque.
   object->setCursorColor(byteFraction(argv[2]), byteFraction(argv[3]), byteFraction(argv[4]),
                          argc > 5 ? byteFraction(argv[5]) : 1.0f);
}

ConsoleMethod(GuiCanvas, setCursorColorf, void, 5, 6, "(r, g, b [, a]) as 0..1")
{
   // Components are already fractions, so a byte value such as 128 would be clamped to 1.
   object->setCursorColor(clampUnit(strToFloat(argv[2])), clampUnit(strToFloat(argv[3])),
                          clampUnit(strToFloat(argv[4])),
                          argc > 5 ? clampUnit(strToFloat(argv[5])) : 1.0f);
}

ConsoleMethod(GuiCanvas, setCursorAlpha, void, 3, 3, "(a) as 0..255")
{
   object->setCursorAlpha(byteFraction(argv[2]));
}

ConsoleMethod(GuiCanvas, setCursorAlphaf, void, 3, 3, "(a) as 0..1")
{
   object->setCursorAlpha(clampUnit(strToFloat(argv[2])));
}

// --- drawing ---------------------------------------------------------------------------------------

ConsoleMethod(GuiCanvas, repaint, void, 2, 2, "()") { object->repaint(); }

// Marks the whole canvas as changed without drawing. The repaint method does the same marking and
// then renders a frame at once if the game is active.
ConsoleMethod(GuiCanvas, reset, void, 2, 2, "()") { object->resetUpdateRegions(); }

ConsoleMethod(GuiCanvas, setClearColor, void, 6, 6, "(r, g, b, a) as 0..1")
{
   // Alpha has no default here: the fixed count of 6 covers the method name, the object and four
   // components.
   object->setClearColor(ColorF(clampUnit(strToFloat(argv[2])), clampUnit(strToFloat(argv[3])),
                                clampUnit(strToFloat(argv[4])), clampUnit(strToFloat(argv[5]))));
}
