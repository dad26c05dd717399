// The combat entry on screen: the view (red) is frozen into the screenshot
// while the combat border is closed over it, and the caption (entry caption
// 4, green) is unveiled over the frozen view; a screenshot of the window
// once the caption is up shows both.  The window is 800 x 600, so the
// canvas's 1280 x 800 units fill 800 x 500 pixels of the screenshot, and
// the caption's 400 x 100 units at 440 350 fill 250 x 62 pixels at 275 219.
exec("./mission.cs");
setRandomSeed(5);
new GuiControlProfile(ViewProfile) { opaque = true; fillColor = "255 0 0 255"; };
PlayGuiBase.setProfile(ViewProfile);
function rgb(%image, %x, %y) { return getWords(testImagePixel(%image, %x, %y), 0, 2); }

function frame2()
{
   PresentationManager_BeginCombatEncounterTransition(EncounterScript, FightGroup, FightObject);
}
function onPresentationFrame(%frame, %state)
{
   watchFrame(%frame, %state);
   if (%state == 32 && !$closed)
   {
      $closed = true;
      screenShot("closed.png", "PNG");
   }
   if (%state == 40 && !$shot)
   {
      $shot = true;
      screenShot("caption.png", "PNG");
   }
   if (%state == 0 && $shot)
   {
      echo("the border closed over the view: " @ rgb("closed.png", 400, 250) @ " in the middle, " @
           rgb("closed.png", 4, 4) @ " in a corner");
      echo("the caption " @ CombatCaption.bitmap @ " over the frozen view: " @ rgb("caption.png", 400, 250) @
           " in the middle, the view " @ rgb("caption.png", 100, 100) @ " above it");
      quit();
   }
}
