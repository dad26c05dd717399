// The talk with Prane by the campfire.  Once the gate is open, walking up to
// her (or clicking her, she offers a talk) starts it: the two walk to their
// dialogue marks, the conversation camera flies from the follow camera to
// SampleTalkMarker beside them, and their lines show one at a time in a box
// along the bottom of the screen (a click, Space or Return shows the next).
// After the last line the camera flies back, and Prane joins the party on
// the road north.  Before the gate is open she only sends Oskel to it.

// The lines of the talk: the speaker, then what is said.
$SampleTalkLine[0] = "Prane" TAB "You got past the guards!  I was sure they would send you back down the road.";
$SampleTalkLine[1] = "Oskel" TAB "They will not bother anyone for a while.  Is the road north clear?";
$SampleTalkLine[2] = "Prane" TAB "It is, and home is not far beyond it.  Come, I will walk with you.";
$SampleTalkLines = 3;

// Server: the trigger around Prane's place, the marks the two stand on and
// the marker the camera looks on from.
datablock TriggerData(SampleTalkData) { tickPeriodMS = 100; };
function placeSampleTalk()
{
   new SimGroup(SampleTalkGroup) {
      new Marker(SampleTalkMarkPrane) { position = "3 8.5 0"; rotation = "0 0 1 180"; };
      new Marker(SampleTalkMarkOskel) { position = "3 6 0"; rotation = "0 0 1 0"; };
      new Marker(SampleTalkMarker) { position = "9.5 7 2.6"; rotation = "0 0 1 -100"; };
   };
   SampleTalkGroup.add(sampleTrigger(SamplePraneTrigger, SampleTalkData, "0 5 -3", "6 6 6"));
}

function SampleTalkData::onEnterTrigger(%data, %trigger, %obj)
{
   if (%obj == Oskel.getId() && $SampleStoryStarted)
      startSampleTalk();
}

function serverCmdSampleTalk(%client)
{
   startSampleTalk();
}

function startSampleTalk()
{
   if ($SampleTalked || $SampleTalking || SampleDirector.combatIsActive())
      return;
   if (!$SampleGateOpen)
   {
      setSampleHint("Prane: \"Deal with the guards at the gate first, then come back to me.\"");
      return;
   }
   $SampleTalking = true;
   echo("Server: Oskel and Prane meet by the campfire.");
   MoveCharactersIntoDialogPosition(Oskel, SampleTalkMarkOskel, Prane, SampleTalkMarkPrane);
   beginSampleTalk();
}

// Client: the box of the talk, over the play screen, and the click that
// shows the next line anywhere on the screen.
function showSampleTalkParts()
{
   if (!isObject(PlayGui))
      return;
   new GuiControlProfile(SampleTalkNameProfile) { fontType = "DejaVu Sans"; fontSize = 24;
      fontColor = "255 220 120"; };
   new GuiControlProfile(SampleTalkTextProfile) { fontType = "DejaVu Sans"; fontSize = 16;
      fontColor = "255 250 230"; };
   new GuiControlProfile(SampleTalkClickProfile) { modal = true; };
   // The click catcher draws nothing, so the box is a control of its own
   // over it (and hears no mouse: its profile is not modal).
   PlayGui.add(new GuiMouseEventCtrl(SampleTalkClick) { Profile = SampleTalkClickProfile;
      Extent = "1280 800"; Visible = false; });
   PlayGui.add(new GuiPanelCtrl(SampleTalkBox) { bitmap = "./ui/panel"; Position = "190 580"; Extent = "900 180";
         Visible = false;
         new GuiBitmapCtrl(SampleTalkPortrait) { Position = "24 42"; Extent = "96 96"; };
         new GuiTextCtrl(SampleTalkName) { Profile = SampleTalkNameProfile; Position = "140 24";
            Extent = "300 30"; };
         new GuiMLTextCtrl(SampleTalkText) { Profile = SampleTalkTextProfile; Position = "140 64";
            Extent = "730 60"; };
         new GuiTextCtrl() { Profile = SampleTalkTextProfile; text = "Click, or press Space, to go on";
            Position = "620 140"; Extent = "260 24"; };
   });
   new ActionMap(SampleTalkMap);
   SampleTalkMap.bindCmd(keyboard, "space", "nextSampleTalkLine();", "");
   SampleTalkMap.bindCmd(keyboard, "return", "nextSampleTalkLine();", "");
}

function SampleTalkClick::onMouseUp(%this, %modifier, %point, %clicks)
{
   nextSampleTalkLine();
}

// Client: the camera flies to its marker; the lines begin once it is there.
function beginSampleTalk()
{
   PlayGui.disableCharacterInteraction();
   SetConversationCamera(SampleTalkMarker);
   schedule(32, 0, waitSampleTalkCamera);
}

function waitSampleTalkCamera()
{
   if (!ConversationCamInPosition())
      return schedule(32, 0, waitSampleTalkCamera);
   echo("Client: Prane talks with Oskel.");
   $SampleTalkAt = 0;
   showSampleTalkLine();
   SampleHintBar.setVisible(false);
   SampleTalkClick.setVisible(true);
   SampleTalkBox.setVisible(true);
   SampleTalkMap.push();
}

function showSampleTalkLine()
{
   %line = $SampleTalkLine[$SampleTalkAt];
   %speaker = getField(%line, 0);
   SampleTalkName.setText(%speaker);
   SampleTalkText.setText(getField(%line, 1));
   SampleTalkPortrait.setBitmap("dovik/data/ui/dialog/Dialog_" @ %speaker @ "_happy");
}

function nextSampleTalkLine()
{
   if (!SampleTalkClick.isVisible())
      return;
   $SampleTalkAt++;
   if ($SampleTalkAt < $SampleTalkLines)
      return showSampleTalkLine();
   SampleTalkClick.setVisible(false);
   SampleTalkBox.setVisible(false);
   SampleHintBar.setVisible(true);
   SampleTalkMap.pop();
   ConversationDoneRestoreCamera();
   schedule(32, 0, waitSampleTalkCameraBack);
}

function waitSampleTalkCameraBack()
{
   if (inConversationDoneRestoreCamera())
      return schedule(32, 0, waitSampleTalkCameraBack);
   PlayGui.enableCharacterInteraction();
   commandToServer('SampleTalkDone');
}

// Server: Prane walks with the party from now on.
function serverCmdSampleTalkDone(%client)
{
   $SampleTalking = false;
   $SampleTalked = true;
   SampleHeroes.addMember(Prane);
   Prane.setAsComrade();
   echo("Server: the talk is over; Prane joins the party.");
   setSampleHint("Take the road north: it leaves the valley beyond the campfire.");
}
