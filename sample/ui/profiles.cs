// The GUI's look: fonts made by mkfont (in fonts/) and skins and cursors
// made by mkskin (here, in ui/), both at build time.

$fontPath = "fonts";

// Every profile declared after this one starts as a copy of it.
new GuiControlProfile(GuiDefaultProfile)
{
   fontType = "DejaVu Sans";
   fontSize = 14;
   fontColor = "255 255 255";
   fontColorHL = "255 255 160";
   fontColorNA = "128 128 128";
   fontColorSEL = "255 255 255";
   fillColor = "20 30 60";
   fillColorHL = "40 60 120";
   fillColorNA = "30 30 30";
   borderColor = "70 110 200";
   borderColorHL = "140 180 255";
   borderColorNA = "60 60 60";
   bevelColorHL = "140 180 255";
   bevelColorLL = "10 15 30";
   cursorColor = "255 255 255";
};

// A frame drawn from the nine cells of its skin.
new GuiControlProfile(GuiFrameProfile)
{
   bitmap = "./ninePiece";
   border = -2;
};

// The pointers, by the names the GUI asks for; hot spots as each skin says.
new GuiCursor(DefaultCursor)
{
   bitmapName = "./DefaultCursor";
   hotSpot = "1 1";
};
new GuiCursor(UpDownCursor)
{
   bitmapName = "./UpDownCursor";
   hotSpot = "16 16";
};
new GuiCursor(LeftRightCursor)
{
   bitmapName = "./LeftRightCursor";
   hotSpot = "16 16";
};
new GuiCursor(NESWCursor)
{
   bitmapName = "./NESWCursor";
   hotSpot = "16 16";
};
new GuiCursor(NWSECursor)
{
   bitmapName = "./NWSECursor";
   hotSpot = "16 16";
};
new GuiCursor(MoveCursor)
{
   bitmapName = "./MoveCursor";
   hotSpot = "16 16";
};

// --- The development tools (T, I and V) ----------------------------------------------
// Only a control whose profile is modal catches the mouse, and only one with
// canKeyFocus takes the keys: every control of the tools that the mouse or
// the keys work names one of these (plain controls of the game keep the
// default, which lets the mouse through to what lies below them).

// The tools' screen and windows take the clicks that miss their controls,
// so nothing behind them hears those.
new GuiControlProfile(SampleToolPanelProfile)
{
   opaque = true;
   border = 1;
   modal = true;
};
new GuiControlProfile(SampleToolWindowProfile)
{
   bitmap = "./window";
   textOffset = "6 2";
   modal = true;
};
new GuiControlProfile(SampleToolScrollProfile)
{
   bitmap = "./scroll";
   modal = true;
};
// Labels let the mouse through.
new GuiControlProfile(SampleToolTextProfile) { fontSize = 12; };
new GuiControlProfile(SampleToolButtonProfile)
{
   bitmap = "./buttonTheme";
   fontSize = 12;
   justify = "center";
   canKeyFocus = true;
   modal = true;
};
new GuiControlProfile(SampleToolListProfile)
{
   fontSize = 12;
   fontColorHL = "255 255 255";
   fillColorHL = "60 90 170";
   mouseOverSelected = true;
   canKeyFocus = true;
   modal = true;
};
new GuiControlProfile(SampleToolSliderProfile) { modal = true; };

// The tools screen: the menu bar (bitmap 0 the check mark, 1 the title
// icon), the rulers, the GUI editor's surface, the plain controls of the GUI
// it edits, and the pop-up of control classes (its open list scrolls with
// the scroll skin's bars).
new GuiControlProfile(SampleMenuProfile)
{
   bitmap = "./menuBar";
   opaque = true;
   border = 1;
   canKeyFocus = true;
   modal = true;
};
new GuiControlProfile(SampleRulerProfile) { modal = true; };
new GuiControlProfile(SampleEditorProfile)
{
   canKeyFocus = true;
   modal = true;
};
new GuiControlProfile(SampleEditedProfile) { modal = true; };
new GuiControlProfile(SampleNewControlProfile)
{
   opaque = true;
   border = 1;
   fillColor = "40 60 110";
   modal = true;
};
new GuiControlProfile(SampleClassListProfile)
{
   bitmap = "./scroll";
   fontSize = 12;
   opaque = true;
   border = 1;
   fillColor = "30 45 90";
   fillColorHL = "60 90 170";
   fillColorNA = "45 60 110";
   borderColorHL = "140 180 255";
   fontColorSEL = "255 255 160";
   mouseOverSelected = true;
   canKeyFocus = true;
   modal = true;
};

// The shape viewer's view and the script debugger's source view (a break
// mark and the selected line in the highlight colours).
new GuiControlProfile(SampleShowViewProfile) { fontSize = 12; modal = true; };
new GuiControlProfile(SampleSourceProfile)
{
   fontSize = 12;
   fontColorHL = "255 120 110";
   fillColorHL = "50 70 130";
   canKeyFocus = true;
   modal = true;
};

// The object inspector's profiles, by the names it asks for: its sections
// ("GuiInspectorGroupProfile", the class's own name), their rows, and each
// row's editor.
new GuiControlProfile(GuiInspectorGroupProfile)
{
   fontType = "DejaVu Sans";
   fontSize = 12;
   fontColor = "20 20 20";
   fillColor = "200 205 215";
   borderColor = "120 120 130";
   fillColorNA = "250 250 250";
   borderColorNA = "90 90 100";
   modal = true;
};
new GuiControlProfile(GuiInspectorFieldProfile)
{
   fontType = "DejaVu Sans";
   fontSize = 12;
   fontColor = "20 20 20";
   fillColor = "228 228 228";
   borderColor = "160 160 160";
   fillColorNA = "200 200 200";
   borderColorNA = "90 90 90";
   opaque = true;
};
new GuiControlProfile(GuiInspectorTextEditProfile)
{
   fontType = "DejaVu Sans";
   fontSize = 12;
   fontColor = "0 0 0";
   fontColorHL = "255 255 255";
   fillColor = "255 255 255";
   fillColorHL = "60 90 170";
   cursorColor = "0 0 0";
   opaque = true;
   canKeyFocus = true;
   modal = true;
};
new GuiControlProfile(InspectorTypeEnumProfile)
{
   bitmap = "./scroll";
   fontType = "DejaVu Sans";
   fontSize = 12;
   fontColor = "0 0 0";
   fontColorHL = "0 0 0";
   fontColorSEL = "40 60 160";
   fillColor = "245 245 245";
   fillColorHL = "200 210 240";
   fillColorNA = "220 220 220";
   borderColorHL = "120 120 130";
   opaque = true;
   border = 1;
   mouseOverSelected = true;
   canKeyFocus = true;
   modal = true;
};
new GuiControlProfile(InspectorTypeCheckboxProfile)
{
   bitmap = "./checkBox";
   fontType = "DejaVu Sans";
   fontSize = 12;
   fontColor = "0 0 0";
   canKeyFocus = true;
   modal = true;
};
new GuiControlProfile(GuiInspectorTypeFileNameProfile)
{
   bitmap = "./buttonTheme";
   fontType = "DejaVu Sans";
   fontSize = 12;
   justify = "center";
   modal = true;
};
