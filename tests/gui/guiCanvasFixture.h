#pragma once
// The GUI test fixture with the one canvas made (no window: the render
// device's OpenGL calls are recorded), an 800 x 600 video mode, the GUI
// aspect ratio 1.6 and no safe-frame margin, so a canvas unit is 0.625
// window pixels and the viewport is (0, 50, 800, 500).  Input reaches the
// canvas as the frame loop hands it over: input records and mouse moves.

#include "guiTestFixture.h"

#include "console/consoleCapture.h"
#include "gui/core/guiCanvas.h"
#include "platform/gameInterface.h"
#include "platform/platformTime.h"
#include "platformSDL/platformInput.h"

class CanvasTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      gVideoState.current = Resolution{800, 600, 32};
      Video::setAspectRatio(1.6f);
      Video::setSafeFrame(1.0f);
      canvas = installCanvas();
      ASSERT_NE(canvas, nullptr);
   }

   void TearDown() override
   {
      GuiTest::TearDown();
      gVideoState.current = Resolution{};
   }

   static InputEvent record(U16 deviceType, U16 objType, U16 code, U8 action, U16 modifier,
                            F32 value)
   {
      InputEvent e = {};
      e.header = {InputEventType, sizeof(InputEvent)};
      e.deviceType = deviceType;
      e.objType = objType;
      e.objInst = code;
      e.action = action;
      e.modifier = modifier;
      e.fValue = value;
      return e;
   }
   bool key(U16 code, U8 action, U16 modifier = 0)
   {
      return canvas->processInputEvent(record(KeyboardDeviceType, InputObjectKey, code, action,
                                              modifier, action == InputActionBreak ? 0.f : 1.f));
   }
   /// Button 0 left, 1 right, 2 middle.
   bool button(U16 number, U8 action)
   {
      return canvas->processInputEvent(record(MouseDeviceType, InputObjectButton,
                                              U16(INPUT_BUTTON0 + number), action, 0,
                                              action == InputActionMake ? 1.f : 0.f));
   }
   bool click(U16 number)
   {
      bool down = button(number, InputActionMake);
      return button(number, InputActionBreak) && down;
   }
   bool axis(U16 objType, F32 value)
   {
      return canvas->processInputEvent(record(MouseDeviceType, objType, 0, InputActionMove, 0,
                                              value));
   }
   bool pad(U16 code, U16 modifier)
   {
      return canvas->processInputEvent(record(LogicalPadDeviceType, 0, code, 0, modifier, 1.f));
   }
   /// The window point of a canvas point (the viewport maps 1280 x 800 to (0, 50, 800, 500)).
   void moveTo(F32 canvasX, F32 canvasY)
   {
      MouseMoveEvent e = {};
      e.header = {MouseMoveEventType, sizeof(MouseMoveEvent)};
      e.xPos = S32(canvasX * 0.625f);
      e.yPos = S32(canvasY * 0.625f + 50.f);
      canvas->processMouseMoveEvent(e);
   }

   /// What was drawn besides the cursor's point (no cursor object is set).
   static std::vector<CapturedPrimitive> shapes()
   {
      std::vector<CapturedPrimitive> out;
      for (const CapturedPrimitive& p : drawn())
         if (p.mode != GL_POINTS)
            out.push_back(p);
      return out;
   }

   GuiCanvas* canvas = nullptr;
};
