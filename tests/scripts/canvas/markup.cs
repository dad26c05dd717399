// The markup text control in a window: layout sizes, line markers, the text
// operations and their limits, links clicked with the mouse and the hover
// function.  "DejaVu Sans Mono" 14 advances 8 units a glyph.
exec("./canvasSteps.cs");
createCanvas("Markup");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { fontType = "DejaVu Sans Mono"; fontSize = 14; modal = true; };

function Doc::onResize(%this, %w, %h) { echo("  onResize " @ %w @ " " @ %h @ ", extent " @ %this.getExtent()); }
function Links::onURL(%this, %url) { echo("  onURL \"" @ %url @ "\""); }
function hover(%state) { echo("  hover " @ %state @ ", from Links: " @ ($ThisControl == Links.getId())); }

new GuiControl(Screen) {
   Extent = "1280 800";
   new GuiMLTextCtrl(Doc) { Position = "0 0"; Extent = "200 20"; };
   new GuiMLTextCtrl(Links) { Position = "400 400"; Extent = "400 40";
      hiLightOnMouse = true; hiLighOnMouseScript = "hover"; };
};
Canvas.setContent(Screen);

echo("two markers with one id warn; the text wraps at 200 units (25 glyphs)");
Doc.setText("<tag:1>first<br><tag:2>a second line that wraps twice over the width<tag:2>");
function step1()
{
   echo("markers: an unknown id warns");
   Doc.scrollToTag(7);
   echo("forceReflow lays out again (and calls onResize) only while awake");
   Doc.forceReflow();
   new GuiMLTextCtrl(Loose);
   Loose.forceReflow();
   Loose.delete();

   echo("setCursorPosition: below 0, at the length, inside");
   Doc.setText("0123456789");
   echo("  " @ Doc.setCursorPosition(-5) SPC Doc.setCursorPosition(10) SPC Doc.setCursorPosition(3));
   echo("maxChars 4 keeps 4 bytes of 10; addText of 5 bytes with maxChars 5 appends nothing");
   Doc.maxChars = 4;
   Doc.setText("0123456789");
   Doc.maxChars = 5;
   Doc.addText("abcde", true);
   Doc.addText("xy", false);
   echo("  \"" @ Doc.getText() @ "\", getValue \"" @ Doc.getValue() @ "\"");

   Links.setText("<a:gamelinkOpen>open</a> or <a:target>go</a>");
}
function step2() { mouseTo(408, 408); }
function step3()
{
   echo("a click on each link raises onURL with its target");
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
   mouseTo(408 + 8 * 8, 408);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step4()
{
   echo("pressed on a link, released off it: no onURL");
   mouseTo(408, 408);
   pushSdlEvent("mousedown", 1);
   mouseTo(408 + 16 * 8, 408);
   pushSdlEvent("mouseup", 1);
}
function step5()
{
   echo("leaving the control");
   mouseTo(100, 700);
}
runSteps();
