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
