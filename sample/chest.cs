// A chest east of the road: the first hero to walk up to it finds a charm,
// which the presentation manager presents (the in-game item presentation):
// its name and tooltip come from the sample's language file (lang/items.lng,
// made from sample/lang/items.txt), its icon lands in its slot with a splat,
// the bar shakes, and a prompt fades in; the party stands still until a
// click, or Space or Return (through the items' action map), puts it away.

new LangTable(SampleItemStrings);
SampleItemStrings.addLanguage("./lang/items.lng", "English");
// The presentation's texts read it as their table "SampleItems".
$I18N::SampleItems = SampleItemStrings.getId();

datablock ShapeBaseData(SampleCharm)
{
   shapeFile = "shapes/box.dts";
   category = "sample";
   iconBitmap = "./ui/items/charm";
   displayStringID = 0;
   tooltipStringID = 1;
};

// The presentation's controls on the presentation layer (presentation.cs):
// the bar with the two texts, the slot the icon lands in (the splat carries
// the icon), the click that goes on and its prompt.
function addSampleItemPresentation(%layer)
{
   new GuiControlProfile(SampleItemTextProfile) { fontSize = 20; fontColor = "255 250 220 255"; };
   new GuiControlProfile(SampleItemClickProfile) { modal = true; };
   %layer.add(new GuiBitmapCtrl(InGameItemPresentationBar) { bitmap = "./ui/items/bar";
      Position = "360 520"; Extent = "640 100"; Visible = false;
      new GuiMLTextCtrl(InGameItemPresentationText) { Profile = SampleItemTextProfile;
         langTableMod = "SampleItems"; Position = "110 14"; Extent = "510 24"; };
      new GuiMLTextCtrl(InGameItemPresentationTooltipText) { Profile = SampleItemTextProfile;
         langTableMod = "SampleItems"; Position = "110 46"; Extent = "510 48"; };
   });
   %layer.add(new GuiBitmapCtrl(InGameItemPresentationBmpBackground) { bitmap = "./ui/items/slot";
      Position = "380 530"; Extent = "80 80"; Visible = false;
      new GuiSplatCtrl(InGameItemPresentationSplat) { Position = "8 8"; Extent = "64 64";
         scaleFactor = 3; timeToSplat = 0.3;
         new GuiBitmapCtrl(InGameItemPresentationBmp) { Extent = "64 64"; };
      };
      new GuiBitmapCtrl(InGameItemPresentationMaxBmp) { bitmap = "./ui/items/max"; Position = "8 8";
         Extent = "64 64"; };
   });
   %layer.add(new GuiMouseEventCtrl(InGameItemPresentationClick) { Profile = SampleItemClickProfile;
      Extent = "1280 800"; Visible = false; });
   %layer.add(new GuiMLTextCtrl(InGameItemPresentationClickToContinue) { Profile = SampleItemTextProfile;
      Position = "500 630"; Extent = "400 24"; Visible = false;
      text = "Click, or press Space, to go on"; });
}

function InGameItemPresentationClick::onMouseUp(%this, %modifier, %point, %clicks)
{
   PresentationManager_InGameItemPresentationClick();
}

// Server: the chest (the box's shape, flattened) and the trigger around it.
datablock StaticShapeData(SampleChestShape) { shapeFile = "shapes/box.dts"; category = "sample"; };
datablock TriggerData(SampleChestData) { tickPeriodMS = 100; };
function placeSampleChest()
{
   new SimGroup(SampleChestGroup) {
      new StaticShape(SampleChest) { dataBlock = SampleChestShape; scale = "1.5 1 0.8"; };
   };
   SampleChestGroup.add(sampleTrigger(SampleChestTrigger, SampleChestData, "8 -14 -3", "4 4 6"));
   SampleChest.setTransformOnGround("10 -12 3 0 0 1 0");
}

function SampleChestData::onEnterTrigger(%data, %trigger, %obj)
{
   if ($SampleChestOpened || !$SampleStoryStarted || SampleDirector.combatIsActive() ||
       (%obj != Vorn.getId() && %obj != Oskel.getId() && %obj != Prane.getId()))
      return;
   $SampleChestOpened = true;
   echo("Server: " @ %obj.getName() @ " opens the chest and finds a charm.");
   PresentationManager_TriggerInGameItemPresentation(SampleCharm);
}

// --- what the item presentation calls ----------------------------------------------------

// The party stands still while the item is shown.
function lockPlayerParty()
{
   for (%i = 0; %i < getWordCount("Oskel Prane Vorn"); %i++)
   {
      %hero = getWord("Oskel Prane Vorn", %i);
      if (isObject(%hero))
      {
         %hero.stop();
         %hero.ignoreMovement(true);
      }
   }
}

function unlockPlayerParty()
{
   for (%i = 0; %i < getWordCount("Oskel Prane Vorn"); %i++)
   {
      %hero = getWord("Oskel Prane Vorn", %i);
      if (isObject(%hero))
         %hero.ignoreMovement(false);
   }
   if (isObject(SampleItemsMap))
      SampleItemsMap.pop();
   if (!$SampleChestOpened || $SampleChestShown)
      return;
   $SampleChestShown = true;
   echo("Client: the charm is put away; the party moves again.");
   if (!$SampleGateOpen)
      setSampleHint("Two guards hold the gate to the north: walk up to them and fight.");
}

// Space and Return go on as a click does.
function enableInGameItemsActionMap()
{
   if (!isObject(SampleItemsMap))
   {
      new ActionMap(SampleItemsMap);
      SampleItemsMap.bindCmd(keyboard, "space", "PresentationManager_InGameItemPresentationClick();", "");
      SampleItemsMap.bindCmd(keyboard, "return", "PresentationManager_InGameItemPresentationClick();", "");
   }
   SampleItemsMap.push();
}
