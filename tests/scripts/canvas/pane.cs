// The collapsible pane: its caption, its header's height, collapsing and
// expanding from script and by clicks on the header, and resizes while
// collapsed.
exec("./canvasSteps.cs");
createCanvas("Panes");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };
// The pane skin's arrows are 16 high, the font is higher: it sets the header.
new GuiControlProfile(PaneProfile) { modal = true; bitmap = "ui/pane"; fontType = "Blambot Casual";
   fontSize = 24; };

function Screen::onMouseDown(%this) { echo("  the screen hears the press"); }
new GuiControl(Screen) { Extent = "1280 800"; };
Canvas.setContent(Screen);

echo("a new pane without sub-images: " @ (new GuiPaneControl(Plain)).caption @
     ", active " @ Plain.isActive() @ ", least extent " @ Plain.getMinExtent());
Screen.add(Plain);
Plain.add(new GuiControl(PlainContent));
Plain.resize(0, 0, 200, 300);
Plain.setCollapsed(true);
echo("  collapsed: " @ rectOf(Plain) @ ", a header 20 high");
Plain.delete();

echo("a caption id naming an unset variable leaves the caption");
new GuiPaneControl(Named) { caption = "Options"; captionID = "$noSuchCaption"; };
Screen.add(Named);
echo("  " @ Named.caption);
Named.delete();

echo("setCollapsed on a pane without children changes nothing");
Screen.add(new GuiPaneControl(Empty) { Extent = "200 300"; });
Empty.setCollapsed(true);
echo("  " @ rectOf(Empty));
Empty.delete();

Screen.add(new GuiPaneControl(Pane) { Profile = PaneProfile; Position = "80 80"; Extent = "200 300";
   new GuiControl(Content) { Extent = "10 10"; };
   new GuiControl(Second) { Extent = "10 10"; };
});
echo("the content keeps its rectangle until the pane is resized: " @ rectOf(Content));
Pane.resize(80, 80, 200, 300);
echo("then it fills the pane below the header: " @ rectOf(Content) @ "; the second child stays: " @
     rectOf(Second));
%header = getWord(Content.getPosition(), 1);
Pane.setCollapsed("TRUE");
echo("setCollapsed(true): " @ rectOf(Pane) @ ", the header's height " @
     (getWord(Pane.getExtent(), 1) == %header) @ ", content visible " @ Content.isVisible());
Pane.setCollapsed(true);
echo("again: " @ rectOf(Pane));
Pane.resize(80, 80, 240, 500);
echo("resized while collapsed: " @ rectOf(Pane) @ ", content " @ rectOf(Content) @ " visible " @
     Content.isVisible());
Pane.setCollapsed(0);
echo("setCollapsed(false): the new width and the height before collapsing: " @ rectOf(Pane) @
     ", content " @ rectOf(Content) @ " visible " @ Content.isVisible());
Pane.resize(80, 80, 200, 300);

function step1()
{
   echo("a click on the header collapses the pane");
   clickAt(160 * 0.625, 88 * 0.625 + 50, 1);
}
function step2()
{
   echo("  " @ rectOf(Pane) @ ", content visible " @ Content.isVisible());
   echo("a click below the header of the collapsed pane does nothing");
   Pane.resize(80, 80, 200, 300);
   clickAt(160 * 0.625, 200 * 0.625 + 50, 1);
}
function step3()
{
   echo("  " @ rectOf(Pane) @ ", content visible " @ Content.isVisible());
   echo("pressed on the header, dragged off the pane and released: no change");
   mouseTo(160, 88);
   pushSdlEvent("mousedown", 1);
   mouseTo(640, 600);
   pushSdlEvent("mouseup", 1);
}
function step4()
{
   echo("  " @ rectOf(Pane) @ ", content visible " @ Content.isVisible());
   echo("dragged off and back onto the header before the release: it toggles");
   mouseTo(160, 88);
   pushSdlEvent("mousedown", 1);
   mouseTo(640, 600);
   mouseTo(168, 88);
   pushSdlEvent("mouseup", 1);
}
function step5()
{
   echo("  " @ rectOf(Pane) @ ", content visible " @ Content.isVisible());
   echo("with collapsable false neither clicks nor setCollapsed change anything");
   Pane.collapsable = false;
   Pane.setCollapsed(false);
   clickAt(160 * 0.625, 88 * 0.625 + 50, 1);
}
function step6()
{
   echo("  " @ rectOf(Pane) @ ", content visible " @ Content.isVisible());
   Pane.collapsable = true;
   echo("an inactive pane takes the press, and the release only frees the mouse");
   Pane.setActive(false);
   clickAt(160 * 0.625, 88 * 0.625 + 50, 1);
}
function step7()
{
   echo("  " @ rectOf(Pane) @ ", content visible " @ Content.isVisible());
   echo("so a click elsewhere reaches the screen");
   Pane.setActive(true);
   clickAt(800 * 0.625, 600 * 0.625 + 50, 1);
}

runSteps();
