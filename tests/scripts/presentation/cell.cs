// The border blink and the map-cell transition: the states frame by frame
// (each change printed with the border's size, whether the process lists
// are paused and whether a presentation counts as running), the party's
// placement, the slide edges of each direction, the sound and the end
// callback; a second request while one runs; a transform of fewer numbers,
// parties of one and of five, and a missing leader.
exec("./mission.cs");
function watchText()
{
   return "doing " @ PresentationManager_DoingPresentation() @ " paused " @ testProcessListPaused() @
          " border " @ getWord(RegularBorderGui.edgeSize, 0) @ (RegularBorderGui.visible ? " shown" : " hidden");
}
function placed(%obj)
{
   return %obj.getName() @ " at " @ position(%obj) @ " fall-reset " @ testFallResetPosition(%obj);
}

function frame1()
{
   echo("-- the border blink: state " @ testPresentationState());
   testStartBorderBlink();
   echo("  asked: state " @ testPresentationState() @ ", doing " @ PresentationManager_DoingPresentation() @
        ", border " @ testPresentationFields());
}
function frame6()
{
   echo("-- TriggerCellTransition up");
   sounds();
   TriggerCellTransition("10 20 0 0 0 1 0", "UP", "dovik_ep2/test/whoosh");
}
function onPresentationFrame(%frame, %state)
{
   watchFrame(%frame, %state);
   if (%state == 6 && !$edgesShown)
   {
      $edgesShown = true;
      echo("  edges: screenshot " @ ScreenShotGuiSlider.slideInFrom @ ", play screen " @ PlayGuiSlider.slideInFrom @
           "; screenshot shown " @ ScreenShotGui.visible);
   }
   if (%state == 8 && !$secondAsked)
   {
      $secondAsked = true;
      echo("  a second request meanwhile:");
      TriggerCellTransition("99 99 0 0 0 1 0", "down", "dovik_ep2/test/whoosh");
   }
}

$run = 0;
function DoneCellTransition()
{
   echo("  DoneCellTransition: sounds [" @ sounds() @ "], edges " @ ScreenShotGuiSlider.slideInFrom @ "/" @
        PlayGuiSlider.slideInFrom @ ", play screen at " @ PlayGuiSlider.position @ " shown " @ PlayGuiSlider.visible);
   for (%i = 0; %i < PlayerParty.getPartySize(); %i++)
      echo("    " @ placed(PlayerParty.getPlayer(%i)));
   if (!isObject(PlayerParty.getPlayer(0)) || PlayerParty.getPlayer(0).getName() !$= "vorn")
      if (isObject(vorn))
         echo("    " @ placed(vorn));
   $run++;
   $watched = "";
   if ($run == 1)
   {
      echo("-- turned a quarter about z, direction \"Up\"");
      TriggerCellTransition("0 0 0 0 0 1 1.5707963", "Up", "dovik_ep2/test/whoosh");
   }
   else if ($run == 2)
   {
      echo("-- a party of one, \"5 5\" and down");
      PlayerParty.removeMember(oskel);
      PlayerParty.removeMember(prane);
      TriggerCellTransition("5 5", "down", "dovik_ep2/test/whoosh");
   }
   else if ($run == 3)
   {
      echo("-- a party of five, left");
      PlayerParty.addMember(oskel);
      PlayerParty.addMember(prane);
      PlayerParty.addMember(hero(fourth, "0 5 0"));
      PlayerParty.addMember(hero(fifth, "0 -5 0"));
      TriggerCellTransition("0 0 0", "left", "dovik_ep2/test/whoosh");
   }
   else if ($run == 4)
   {
      echo("-- no vorn, east");
      PlayerParty.removeMember(fourth);
      PlayerParty.removeMember(fifth);
      vorn.setName("");
      $vorn = PlayerParty.getPlayer(0);
      TriggerCellTransition("1 2 3 0 0 1 0", "east", "dovik_ep2/test/whoosh");
   }
   else
      quit();
}
