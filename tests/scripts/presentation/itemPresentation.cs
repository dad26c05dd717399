// The in-game item presentation: a name that is no ShapeBaseData does
// nothing; a first-time item goes to the popup and keeps the state; nothing
// starts over another sequence; a presentation frame by frame (the texts
// and icon set, the icon landing on the first frame past 0.2 s with its
// splat and sound, the bar and its background shaking for 0.3 s and coming
// to rest, the prompt and the click control shown, the two scheduled texts,
// the click wait); a click while the bar shakes only enables clicking; the
// agency screen ending it at once (no unlock, the controls as they were);
// a click while idle hiding the controls and unlocking.
exec("./mission.cs");
exec("./items.cs");
InGameItemPresentationBar.position = "100 600";
InGameItemPresentationBmpBackground.position = "120 610";
InGameItemPresentationSplat.timeToSplat = 0.1;

$agency = 0;
function isAgencyScreenUp() { return $agency; }
function testAndSetForFirstTimeReceivingItem(%name)
{
   say("  testAndSetForFirstTimeReceivingItem " @ %name);
   %first = $firstTime[%name] $= "";
   $firstTime[%name] = 1;
   return %first;
}
function ShowAdventureItemPopup(%name) { say("  ShowAdventureItemPopup " @ %name); }
function lockPlayerParty() { say("  lockPlayerParty"); }
function unlockPlayerParty()
{
   say("  unlockPlayerParty");
   $run++;
   if ($run == 1)
      schedule(0, 0, agencyRun);
   else
   {
      echo("  state " @ testPresentationState() @ " [" @ shown() @ "]");
      quit();
   }
}
function enableInGameItemsActionMap() { say("  enableInGameItemsActionMap"); }
function FadeTextInML(%ctrl, %from, %step) { say("  FadeTextInML " @ %ctrl.getName() SPC %from SPC %step); }
function xbContextPopupWorldClear() { say("  xbContextPopupWorldClear"); }

function shown()
{
   %names = "Bar Bmp MaxBmp BmpBackground Text TooltipText Splat Click ClickToContinue";
   %text = "";
   for (%i = 0; %i < getWordCount(%names); %i++)
   {
      %name = getWord(%names, %i);
      if (("InGameItemPresentation" @ %name).visible)
         %text = %text SPC %name;
   }
   return trim(%text);
}
function watchText() { return "[" @ shown() @ "]"; }

function frame1()
{
   echo("-- a name that is no ShapeBaseData, then one that names a GUI control");
   PresentationManager_TriggerInGameItemPresentation(NoSuchItem);
   PresentationManager_TriggerInGameItemPresentation(PlayGuiBase);
   echo("-- a first-time item");
   PresentationManager_TriggerInGameItemPresentation(Potion);
   echo("  state " @ testPresentationState());
   echo("-- asked during the splash screens");
   DoingSplashScreens();
   PresentationManager_TriggerInGameItemPresentation(Potion);
   SkipSplashScreens();
}
function frame3()
{
   echo("-- Potion again, the max bitmap asked for (flag 0)");
   PresentationManager_DisableClicking(1);
   sounds();
   PresentationManager_TriggerInGameItemPresentation(Potion, 0);
}
function onPresentationFrame(%frame, %state)
{
   watchFrame(%frame, %state);
   if (%state == 76 && $landed $= "")
   {
      $landed = 0;
      echo("  icon " @ InGameItemPresentationBmp.bitmap @ ", texts \"" @ InGameItemPresentationText.getText() @
           "\" and \"" @ InGameItemPresentationTooltipText.getText() @ "\"");
   }
   if (%state == 77 && !$landed)
   {
      $landed = %frame;
      echo("  landed: sounds [" @ sounds() @ "]");
   }
   if (%state == 78)
   {
      if (!$clicked)
      {
         $clicked = true;
         echo("  a click while the bar shakes:");
         PresentationManager_InGameItemPresentationClick();
         echo("  state " @ testPresentationState() @ ", clicking disabled " @ getWord(testPresentationFields(), 1));
      }
      echo("  bar at " @ InGameItemPresentationBar.position @ ", background at " @
           InGameItemPresentationBmpBackground.position);
   }
   if (%state == 80 && !$waited)
   {
      $waited = %frame;
      echo("  at rest: bar " @ InGameItemPresentationBar.position @ ", background " @
           InGameItemPresentationBmpBackground.position);
   }
   checkAgency(%frame, %state);
   if ($waited && %frame == $waited + 3)
   {
      echo("-- the click");
      PresentationManager_InGameItemPresentationClick();
   }
}

// The agency screen comes up while the icon splats: back to idle at once,
// the controls as they are and the party still locked.
function agencyRun()
{
   echo("-- Sword without the flag (no max bitmap); the agency screen comes up while it splats");
   $watched = "";
   $phase = "agency";
   $firstTime[Sword] = 1;
   PresentationManager_TriggerInGameItemPresentation(Sword);
}
function checkAgency(%frame, %state)
{
   if ($phase $= "agency" && %state == 77 && !$agencyUp)
   {
      $agencyUp = %frame;
      $agency = 1;
   }
   if ($agencyUp && %frame == $agencyUp + 2)
   {
      echo("  two frames on: state " @ %state @ " [" @ shown() @ "]");
      echo("-- a trigger with the agency screen up does nothing");
      PresentationManager_TriggerInGameItemPresentation(Sword);
      $agency = 0;
      echo("-- a click while idle hides the controls and unlocks");
      $phase = "";
      $agencyUp = 0;
      PresentationManager_InGameItemPresentationClick();
   }
}
