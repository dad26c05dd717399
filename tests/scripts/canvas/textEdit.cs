// The text field as the game drives it: SDL key events reach it through the
// input layer and the canvas (characters, Shift and Meta held), the mouse
// places the caret, Return runs the field's hooks.  (SDL key symbols:
// return 13, a 97, c 99, v 118, left 276, home 278, left shift 304, left
// meta 310.)
exec("./canvasSteps.cs");
createCanvas("Text field");

new GuiControlProfile(GuiDefaultProfile) { modal = true; };
new GuiControlProfile(FieldProfile) { fontType = "DejaVu Sans Mono"; fontSize = 16;
   canKeyFocus = true; tab = true; modal = true; };

new GuiCursor(DefaultCursor) { bitmapName = "ui/DefaultCursor"; hotSpot = "1 1"; };
Canvas.setCursor(DefaultCursor);

new GuiControl(Screen) {
   Extent = "1280 800";
   new GuiTextEditCtrl(Field) { Profile = FieldProfile; Position = "100 100"; Extent = "400 30";
      historySize = 4; variable = "$fieldText";
      altCommand = "echo(\"  altCommand: \" @ $ThisControl.getText());"; };
};
Canvas.setContent(Screen);
Field.makeFirstResponder(true);
// The canvas hears keys while a map is active above the global one.
new ActionMap(playMap);
playMap.push();
function Field::onReturn(%this) { echo("  onReturn"); }

/// Types the characters of a list of character codes.
function typeCodes(%codes)
{
   for (%i = 0; %i < getWordCount(%codes); %i++)
   {
      %code = getWord(%codes, %i);
      pushSdlEvent("keydown", %code, %code);
      pushSdlEvent("keyup", %code);
   }
}

function step1()
{
   echo("typing \"hello\" into the field that has the keys");
   typeCodes("104 101 108 108 111");
}
function step2()
{
   echo("  text " @ Field.getText() @ ", caret " @ Field.getCursorPos() @ ", variable " @ $fieldText);
   echo("Shift+Home selects to the start, Meta+C copies, Left and Meta+V paste at 0");
   keyDown(304);
   tap(278);
   keyUp(304);
   keyDown(310);
   pushSdlEvent("keydown", 99, 99);
   pushSdlEvent("keyup", 99);
   keyUp(310);
   tap(276);
   keyDown(310);
   pushSdlEvent("keydown", 118, 118);
   pushSdlEvent("keyup", 118);
   keyUp(310);
}
function step3()
{
   echo("  clipboard " @ getClipboard() @ ", text " @ Field.getText());
   echo("Return runs the alternate command, then onReturn");
   tap(13);
}
function step4()
{
   echo("a click past the text's end puts the caret at the end (window 250 is canvas 400)");
   clickAt(250, 121, 1);
}
function step5()
{
   echo("  caret " @ Field.getCursorPos());
   echo("a click at the field's left margin puts it at 0 (window 65 is canvas 104)");
   clickAt(65, 121, 1);
}
function step6()
{
   echo("  caret " @ Field.getCursorPos());
   echo("a click 41 units into the text (advance 10) puts it at 4 (window 90 is canvas 144)");
   clickAt(90, 121, 1);
}
function step7()
{
   echo("  caret " @ Field.getCursorPos());
}
runSteps();
