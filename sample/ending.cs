// The road north and the ending.  The first cell's north exit is a map-cell
// exit: once Prane walks with the party, walking into it slides the view
// over to the second cell, a small valley on the north road, where the
// party arrives with its name on a banner.  At its far end stands the door
// of home; walking up to it opens it and the ending screen shows, whose
// button (or Return) leads back to the title screen, from where the story
// can begin again.

// Server: the exit of the first cell and the party the transition carries.
datablock TriggerData(SampleExitData) { tickPeriodMS = 100; };
function placeSampleExits()
{
   new SimGroup(SampleCells);
   SampleCells.add(sampleTrigger(SampleExitNorth, SampleExitData, "-4 28 -3", "8 3 6"));
   // The second cell's arrival: its south end, facing north.
   SampleExitNorth.destination = "100 -16 0.5 0 0 1 0";
   SampleExitNorth.direction = "up";
   new Party(PlayerParty);
}

function SampleExitData::onEnterTrigger(%data, %trigger, %obj)
{
   if (%obj != Oskel.getId() || SampleDirector.combatIsActive() || $SampleInSecondCell)
      return;
   if (!$SampleTalked)
   {
      setSampleHint($SampleGateOpen ? "Prane waits by the campfire: walk up to her before you leave." :
                                      "The road north is past the guards at the gate.");
      return;
   }
   $SampleInSecondCell = true;
   echo("Server: Oskel takes the road north to the next cell.");
   // The transition places Vorn on the destination and the others behind
   // him, in the party's order.
   PlayerParty.flush();
   PlayerParty.addMember(Vorn);
   PlayerParty.addMember(Oskel);
   PlayerParty.addMember(Prane);
   TriggerCellTransition(%trigger.destination, %trigger.direction, "dovik_ep2/sample/chime");
}

function DoneCellTransition()
{
   echo("Server: the party stands on the north road.");
   $SampleStage = "cell";
   SamplePlaceBanner.setVisible(true);
   schedule(4000, 0, hideSamplePlaceBanner);
   setSampleHint("Home is at the end of this valley: walk up to the door.");
}

function hideSamplePlaceBanner()
{
   if (isObject(SamplePlaceBanner))
      SamplePlaceBanner.setVisible(false);
}

// Server: the second cell: hills of its own, a door between two lanterns
// and a trigger before it.
datablock StaticShapeData(SampleLanternShape) { shapeFile = "shapes/lantern.dts"; category = "sample"; };
datablock TriggerData(SampleHomeData) { tickPeriodMS = 100; };
function placeSampleSecondCell()
{
   new SimGroup(SampleSecondCell) {
      new TSStatic(SampleNorthGround) { shapeName = "shapes/ground.dts"; position = "68 -27 0"; };
      new StaticShape(SampleHomeLantern1) { dataBlock = SampleLanternShape; scale = "2 2 2"; };
      new StaticShape(SampleHomeLantern2) { dataBlock = SampleLanternShape; scale = "2 2 2"; };
   };
   SampleSecondCell.add(sampleTrigger(SampleHomeTrigger, SampleHomeData, "97 -6 -3", "6 4 6"));
   SampleHomeLantern1.setTransformOnGround("98 -1 3 0 0 1 0");
   SampleHomeLantern2.setTransformOnGround("102 -1 3 0 0 1 0");
   new StatePropInstance(SampleHomeDoor) { prop = SampleDoor; stateName = "closed"; position = "100 -1 0"; };
   SampleHomeDoor.setTransformOnGround("100 -1 3 0 0 1 0");
   SampleSecondCell.add(SampleHomeDoor);
}

function SampleHomeData::onEnterTrigger(%data, %trigger, %obj)
{
   if (%obj != Oskel.getId() || !$SampleInSecondCell || $SampleHomeReached)
      return;
   $SampleHomeReached = true;
   SampleHomeDoor.stateName = "open";
   echo("Server: Oskel opens the door of home.");
   schedule(1200, 0, showSampleEnding);
}

// Client: the banner of the second cell and the ending screen.
function showSampleEndingParts()
{
   if (!isObject(PlayGui))
      return;
   new GuiControlProfile(SampleEndingTitleProfile) { fontType = "DejaVu Sans"; fontSize = 24;
      fontColor = "255 230 160"; justify = "center"; };
   new GuiControlProfile(SampleEndingTextProfile) { fontType = "DejaVu Sans"; fontSize = 16;
      fontColor = "255 250 230"; justify = "center"; };
   PlayGui.add(new GuiBitmapCtrl(SamplePlaceBanner) { bitmap = "./ui/placeNorth"; Position = "440 100";
      Extent = "400 80"; Visible = false;
      new GuiTextCtrl() { Profile = SampleEndingTitleProfile; text = "The North Road"; Position = "0 24";
         Extent = "400 32"; };
   });
   new GuiControl(SampleEndingGui) { Profile = SamplePanelProfile; Extent = "1280 800";
      new GuiBitmapCtrl() { bitmap = "./ui/ending"; Extent = "1280 800"; };
      new GuiTextCtrl() { Profile = SampleEndingTitleProfile; text = "Home at last."; Position = "340 120";
         Extent = "600 32"; };
      new GuiTextCtrl() { Profile = SampleEndingTextProfile;
         text = "Oskel, Prane and Vorn are home.  Thank you for playing the sample."; Position = "240 170";
         Extent = "800 24"; };
      new GuiButtonCtrl(SampleEndingButton) { Profile = SampleButtonProfile; text = "Back to the title";
         Position = "520 640"; Extent = "240 48"; Command = "sampleBackToTitle();"; };
   };
}

function showSampleEnding()
{
   $SampleStage = "ending";
   Canvas.setContent(SampleEndingGui);
   SampleEndingButton.makeFirstResponder(true);
   echo("Client: the ending shows: home at last.");
}

// Client: back to the title; the server puts the story back at its start.
function sampleBackToTitle()
{
   if ($SampleStage !$= "ending")
      return;
   commandToServer('SampleReset');
   $SampleInSecondCell = false;
   $SampleHomeReached = false;
   $SampleChestShown = false;
   $SampleHudFilled = false;
   hideSamplePlaceBanner();
   Canvas.popDialog(SamplePresentationLayer);
   showSampleTitle();
}

function serverCmdSampleReset(%client)
{
   SampleHomeDoor.stateName = "closed";
   resetSampleStory(%client);
}
