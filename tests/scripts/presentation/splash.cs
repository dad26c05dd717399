// The splash screens: skipped before they ever ran (nothing is bound), run
// to their end (the second screen becomes the content once the first fade
// is done; the callback once), and skipped in state 14 (both hidden, the
// cursor back, the callback once, state 15 never runs).
exec("./gui.cs");
function watchText()
{
   return "content " @ Canvas.getContent().getName() @ ", KX shown " @ KXSplashScreenGui.visible @
          ", cursor " @ Canvas.isCursorShown();
}
function SplashScreensDone() { echo("  SplashScreensDone, state " @ testPresentationState()); }

echo("-- SkipSplashScreens before any run");
SkipSplashScreens();
echo("  TW shown " @ TWSplashScreenGui.visible @ ", cursor " @ Canvas.isCursorShown());

function frame1()
{
   echo("-- DoingSplashScreens with the first screen on the canvas");
   Canvas.setContent(TWSplashScreenGui);
   DoingSplashScreens();
}
function frame20()
{
   echo("-- again, skipped in state 14");
   TWSplashScreenFadeIn.resetWakeTime();
   Canvas.setContent(TWSplashScreenGui);
   DoingSplashScreens();
}
function frame21()
{
   echo("  state " @ testPresentationState() @ ": SkipSplashScreens");
   SkipSplashScreens();
   echo("  TW shown " @ TWSplashScreenGui.visible @ ", KX shown " @
        KXSplashScreenGui.visible @ ", cursor " @ Canvas.isCursorShown());
}
function frame30() { quit(); }
