// The conversation camera and the dialogue positions: the restore does
// nothing for the dialogue editor and only snaps the follow camera while
// another camera is current; the flight to a marker (Vorn held until it
// arrives) and back in state 125 with the cursor off and input disabled;
// levelIntroCam deleted on the way back; marker names naming nothing; the
// characters' choice of dialogue markers.  Frames of 16 ms.
exec("./levelCameras.cs");
function watchText() { return "cursor " @ Canvas.isCursorShown() @ ", input " @ isInputEnabled() @ ", camera " @ currentCamera(); }
function placed(%who) { return %who @ " to " @ %who.getMoveDestination() @ " (fall reset " @ testFallResetPosition(%who) @ ")"; }

function step1()
{
   echo("-- dialogEditor 1: the restore does nothing");
   LocalClientConnection.setCameraObject(levelIntroCam);
   $dialogEditor = 1;
   ConversationDoneRestoreCamera();
   echo("  state " @ testPresentationState() @ ", camera " @ currentCamera());
   $dialogEditor = "";
   LocalClientConnection.setCameraObject(GameFollowCam);

   echo("-- another camera current: only the follow camera snaps to vorn");
   %before = at(GameFollowCam);
   vorn.setTransform("10 0 0 0 0 1 0");
   echo("  vorn moved, follow camera still at " @ (at(GameFollowCam) $= %before));
   ConversationDoneRestoreCamera();
   echo("  follow camera at " @ at(GameFollowCam) @ ", state " @ testPresentationState() @
        ", camera " @ currentCamera());

   echo("-- SetConversationCamera with a name naming nothing");
   SetConversationCamera(NoSuchMarker);
   echo("  camera " @ currentCamera() @ ", in position " @ ConversationCamInPosition());

   echo("-- SetConversationCamera(TalkCam, unused)");
   SetConversationCamera(TalkCam, "unused");
   echo("  camera " @ currentCamera() @ " at " @ at(levelIntroCam) @ " (the follow camera's), msToNext " @
        levelStartInterpolationPath_m0.msToNext @ ", in position " @ ConversationCamInPosition() @
        ", vorn locked " @ testIsMovementLocked(vorn) @ ", state " @ testPresentationState());
   $start = $frame;
   $waitFor = "ConversationCamInPosition()";
}
function step2()
{
   echo("  in position after " @ ($frame - $start) @ " frames at " @ at(levelIntroCam) @
        ", vorn locked " @ testIsMovementLocked(vorn));
   echo("-- ConversationDoneRestoreCamera");
   ConversationDoneRestoreCamera();
   echo("  state " @ testPresentationState() @ ", in restore " @ inConversationDoneRestoreCamera() @
        ", cursor " @ Canvas.isCursorShown() @ ", input " @ isInputEnabled() @ ", msToNext " @
        levelStartInterpolationPath_m0.msToNext);
   $start = $frame;
   $waitFor = "testPresentationState() == 0";
}
function step3()
{
   echo("  back after " @ ($frame - $start) @ " frames; follow camera at " @ at(GameFollowCam));
   echo("-- levelIntroCam deleted on the way back");
   SetConversationCamera(TalkCam);
   $waitFor = "ConversationCamInPosition()";
}
function step4()
{
   ConversationDoneRestoreCamera();
   $waitFor = "testPresentationState() == 125";
}
function step5()
{
   levelIntroCam.delete();
   echo("  in position without levelIntroCam " @ ConversationCamInPosition());
   $waitFor = "testPresentationState() == 0";
}
function step6()
{
   new Camera(levelIntroCam) { dataBlock = IntroCamData; };
   PresentationManager_UponLevelEntryInitObjects();
   new SimGroup(DialogMarkers) {
      new Marker(A1) { position = "3 0 0"; rotation = "0 0 1 90"; };
      new Marker(A2) { position = "4 0 0"; };
      new Marker(A3) { position = "5 0 0"; };
      new Marker(E1) { position = "2 0 0"; };
      new Marker(E2) { position = "-2 0 0"; };
      new Marker(E3) { position = "0 8 0"; };
   };
   echo("-- one character goes to marker 1 wherever it stands");
   vorn.setTransform("4.5 0 0 0 0 1 0");
   MoveCharactersIntoDialogPosition(vorn, A1);
   echo("  " @ placed(vorn));

   echo("-- three at equal totals: the third chooses first, the tie of two lets the second");
   vorn.setTransform("0 0 0 0 0 1 0");
   oskel.setTransform("0 0 0 0 0 1 0");
   prane.setTransform("0 0 0 0 0 1 0");
   MoveCharactersIntoDialogPosition(vorn, A1, oskel, A2, prane, A3);
   echo("  " @ placed(vorn) @ "; " @ placed(oskel) @ "; " @ placed(prane));

   echo("-- a tie for the nearest marker gives marker 3, the farthest");
   vorn.setTransform("0 -3 0 0 0 1 0");
   oskel.setTransform("0 6 0 0 0 1 0");
   prane.setTransform("1 1 0 0 0 1 0");
   MoveCharactersIntoDialogPosition(vorn, E1, oskel, E2, prane, E3);
   echo("  " @ placed(vorn) @ "; " @ placed(oskel) @ "; " @ placed(prane));

   echo("-- two: the one with further to go chooses, the strictly nearer marker");
   vorn.setTransform("-1 0 0 0 0 1 0");
   oskel.setTransform("20 0 0 0 0 1 0");
   MoveCharactersIntoDialogPosition(vorn, E1, oskel, E2);
   echo("  " @ placed(vorn) @ "; " @ placed(oskel));

   echo("-- names naming nothing leave their pair out; a pair cut short by the count");
   vorn.setTransform("0 0 0 0 0 1 0");
   oskel.setTransform("0 0 0 0 0 1 0");
   MoveCharactersIntoDialogPosition(vorn, E3, nobody, E1, oskel, NoSuchMarker);
   echo("  " @ placed(vorn) @ "; oskel kept " @ oskel.getMoveDestination());
   MoveCharactersIntoDialogPosition(oskel, E2, prane);
   echo("  " @ placed(oskel));

   echo("-- on arrival the character faces the marker's heading (A1: 90 degrees)");
   prane.setTransform("3 -1.5 0 0 0 1 0");
   MoveCharactersIntoDialogPosition(prane, A1);
   $start = $frame;
   $waitFor = "$frame > $start + 90";
}
function step7()
{
   %f = prane.getFacing();
   echo("  prane at " @ at(prane) @ ", " @ prane.getState() @ ", facing " @ mFloatLength(getWord(%f, 0), 2) SPC
        mFloatLength(getWord(%f, 1), 2));
   quit();
}

function onPresentationFrame(%frame, %state)
{
   watchFrame(%frame, %state);
   if (%frame == 2)
   {
      $step = 1;
      step1();
      return;
   }
   if ($waitFor !$= "" && eval("return " @ $waitFor @ ";"))
   {
      $waitFor = "";
      $step++;
      call("step" @ $step);
   }
}
