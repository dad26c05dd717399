// The scroll control from script: where it scrolls to and what it tells
// "scrolledTo", the bars a dynamic rule shows, and the wheel and the keys
// as the canvas hands them over.
exec("./canvasSteps.cs");
createCanvas("Scroll");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };
new GuiControlProfile(ScrollProfile) { bitmap = "ui/scroll"; modal = true; canKeyFocus = true; tab = true; };
new GuiCursor(DefaultCursor) { bitmapName = "ui/DefaultCursor"; hotSpot = "1 1"; };
Canvas.setCursor(DefaultCursor);

function GuiScrollCtrl::scrolledTo(%this, %x, %y)
{
   echo("  " @ %this.getName() @ " scrolled to " @ %x @ " " @ %y);
}
function offsets(%scroll)
{
   return %scroll.getScrollPositionX() SPC %scroll.getScrollPositionY();
}

new GuiControl(Screen) {
   Extent = "1280 800";
   // Border 1 and both bars of the skin's 16 units: a view of 182 x 182.
   new GuiScrollCtrl(Tall) {
      Profile = ScrollProfile;
      Position = "100 100";
      Extent = "200 200";
      new GuiControl(TallPage) { Position = "1 1"; Extent = "150 600"; };
   };
   new GuiScrollCtrl(Empty) { Profile = ScrollProfile; Position = "400 100"; };
   new GuiScrollCtrl(Dynamic) {
      Profile = ScrollProfile;
      Position = "700 100";
      Extent = "200 200";
      hScrollBar = "dynamic";
      vScrollBar = "dynamic";
      new GuiControl(DynamicPage) { Position = "1 1"; Extent = "100 100"; };
   };
};
Canvas.setContent(Screen);

echo("to the bottom:");
Tall.scrollToBottom();
echo("  offsets " @ offsets(Tall) @ ", the page at " @ TallPage.getPosition());
echo("(-5, 10) with a page that fits across:");
Tall.setScrollPosition(-5, 10);
echo("  offsets " @ offsets(Tall));
echo("beyond the end, then back to the top:");
Tall.setScrollPosition(0, 5000);
Tall.scrollToTop();
echo("  offsets " @ offsets(Tall) @ ", the page at " @ TallPage.getPosition());
echo("not numbers:");
Tall.setScrollPosition("left", "down");
echo("without a child nothing scrolls and nothing is told:");
Empty.scrollToBottom();
Empty.setScrollPosition(10, 10);
echo("  offsets " @ offsets(Empty));

// Dynamic bars come and go with the page's size.
function bars(%scroll)
{
   %page = %scroll.getObject(0);
   echo("  page " @ %page.getExtent() @ ": scrolls to " @ offsets(%scroll));
}
%sizes = "100 100 100 400 400 100 190 400";
for (%i = 0; %i < 8; %i += 2)
{
   DynamicPage.setExtent(getWord(%sizes, %i), getWord(%sizes, %i + 1));
   Dynamic.setScrollPosition(9999, 9999);
   bars(Dynamic);
}

// The canvas hears input while a map is active above the global one.
new ActionMap(PlayMap);
PlayMap.push();

// The wheel over the tall page scrolls a line (the page's 30 units); the
// keys scroll once the control holds the keyboard.  Window (150, 150) is
// canvas (240, 160), over the view.
function step1()
{
   Tall.makeFirstResponder(true);
   pushSdlEvent("motion", 150, 150, 0, 0);
}
function step2()
{
   // SDL's button 5 is the wheel turned down.
   pushSdlEvent("mousedown", 5);
   pushSdlEvent("mouseup", 5);
}
function step3()
{
   echo("after the wheel: " @ offsets(Tall));
   tap(281);  // Page Down
}
function step4()
{
   echo("after Page Down: " @ offsets(Tall));
   Tall.willFirstRespond = false;
   tap(281);  // Page Down
}
function step5()
{
   echo("not answering keys, after Page Down: " @ offsets(Tall));
}
runSteps();
