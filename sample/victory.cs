// The victory screen after the won fight at the gate: the presentation
// manager awards the heroes their experience and replays it on three
// panels, one bar each, with the level-ups' stamps and stat gains, the
// weapon bonus pips and the two kinds of item the guards left, which drop
// into the item bar; a click, or Space or Return, leads on through Vorn's
// new special attack and a pop-up for each kind of item won for the first
// time (its OK button, Space or Return close it), back to play through the
// combat-exit transition (dock.cs).

datablock ShapeBaseData(SampleTonic) { shapeFile = "shapes/box.dts"; iconBitmap = "dovik/data/ui/items/tonic"; };

new GuiControlProfile(SampleVictoryTextProfile) { fontSize = 18; };
new GuiControlProfile(CombatVictoryGuiNameTextProfile) { fontSize = 22; };
new GuiControlProfile(CombatVictoryGuiNameTextProfileSmall) { fontSize = 16; };
new GuiControlProfile(SampleVictoryClickProfile) { modal = true; };
// One hero's panel; its controls carry the names the manager binds.
function sampleVictoryPanel(%hero, %x)
{
   %p = "CombatVictory" @ %hero;
   %panel = new GuiPanelCtrl(%p) { bitmap = "./ui/panel"; Position = %x SPC 140; Extent = "380 440"; Visible = false;
      new GuiTextCtrl(%p @ "Level") { Profile = SampleVictoryTextProfile; Position = "130 60"; Extent = "220 24"; };
      new GuiTextCtrl(%p @ "Experience") { Profile = SampleVictoryTextProfile; Position = "24 130"; Extent = "330 24"; };
      new GuiTextCtrl(%p @ "EarnedText") { Profile = SampleVictoryTextProfile; Position = "24 156"; Extent = "330 24"; };
      new GuiLevelCtrl(%p @ "ExperienceBar") { Position = "24 186"; Extent = "330 20"; range = "0 1"; horizontal = true; };
      new GuiBitmapCtrl(%p @ "MaxLevelBmp") { bitmap = "./ui/victory/maxLevel"; Position = "24 186"; Extent = "200 24"; Visible = false; };
      new GuiBitmapCtrl(%p @ "LevelUpStamp") { bitmap = "./ui/victory/stamp"; Position = "230 16"; Extent = "128 48"; Visible = false; };
      new GuiBitmapCtrl(%p @ "LevelupBackground") { bitmap = "./ui/victory/gainBack"; Position = "24 214"; Extent = "330 108"; Visible = false; };
      new GuiBitmapCtrl(%p @ "HitPointsBackground") { bitmap = "./ui/victory/gainBack"; Position = "24 214"; Extent = "160 26"; Visible = false; };
      new GuiTextCtrl(%p @ "HitPointsText") { Position = "32 216"; Extent = "150 22"; Visible = false; };
      new GuiTextCtrl(%p @ "AttackText") { Position = "32 242"; Extent = "150 22"; Visible = false; };
      new GuiTextCtrl(%p @ "DefenceText") { Position = "32 268"; Extent = "150 22"; Visible = false; };
      new GuiTextCtrl(%p @ "SpeedText") { Position = "32 294"; Extent = "150 22"; Visible = false; };
      new GuiSplatCtrl(%p @ "NewAttackSplat") { Position = "200 240"; Extent = "150 60"; Visible = false; timeToSplat = 0.3; scaleFactor = 2;
         new GuiTextCtrl() { text = "New attack!"; Profile = SampleVictoryTextProfile; Extent = "150 60"; };
      };
      new GuiTextCtrl(%p @ "WeaponDamageBonus") { Position = "24 336"; Extent = "330 22"; };
      new GuiControl(%p @ "Pips") { Position = "24 366"; Extent = "330 20"; Visible = false; };
   };
   for (%i = 0; %i < 15; %i++)
      (%p @ "Pips").add(new GuiBitmapCtrl(%p @ "WeaponPip" @ %i) { Position = 22 * %i SPC 0; Extent = "16 16"; Visible = false; });
   return %panel;
}

// Item bar n holds n slots: a background splat, then the icon splat with
// the icon (its MAX overlay inside) and the count.
function sampleItemBar(%n)
{
   %bar = new GuiControl("CombatVictoryGuiItemBar" @ %n) { Position = 640 - 48 * %n SPC 600; Extent = 96 * %n SPC 96; Visible = false; };
   for (%i = 0; %i < %n; %i++)
   {
      %bar.add(new GuiSplatCtrl() { Position = 96 * %i SPC 0; Extent = "96 96"; Visible = false; timeToSplat = 0.25; scaleFactor = 1.5;
         new GuiBitmapCtrl() { bitmap = "./ui/victory/gainBack"; Extent = "96 96"; Visible = false; };
      });
      %bar.add(new GuiSplatCtrl() { Position = 96 * %i SPC 0; Extent = "96 96"; Visible = false; timeToSplat = 0.25; scaleFactor = 2;
         new GuiBitmapCtrl() { Position = "16 8"; Extent = "64 64"; Visible = false;
            new GuiBitmapCtrl() { bitmap = "./ui/victory/max"; Position = "16 48"; Extent = "32 16"; Visible = false; };
         };
         new GuiTextCtrl() { Profile = SampleVictoryTextProfile; Position = "56 70"; Extent = "40 24"; Visible = false; };
      });
   }
   return %bar;
}

function showSampleVictoryScreen()
{
   if (!isObject(SamplePresentationLayer))
      return;
   %screen = new GuiControl(CombatVictoryGui) { Extent = "1280 800"; Visible = false;
      // The world darkens behind the panels.
      new GuiBitmapCtrl() { bitmap = "./ui/gloom"; Extent = "1280 800"; };
      // A click anywhere on the screen.
      new GuiButtonBaseCtrl() { Profile = SampleVictoryClickProfile; Extent = "1280 800";
         Command = "PresentationManager_CombatVictoryGuiClick();"; };
      new GuiTextCtrl() { text = "Victory!"; Profile = CombatVictoryGuiNameTextProfile; Position = "590 60"; Extent = "200 40"; };
      new GuiMLTextCtrl(CombatVictoryClickToContinue) { Profile = SampleItemTextProfile;
         text = "Click, or press Space, to continue"; Position = "480 740"; Extent = "400 30"; Visible = false; };
   };
   %screen.add(sampleVictoryPanel("Oskel", 20));
   %screen.add(sampleVictoryPanel("Vorn", 450));
   %screen.add(sampleVictoryPanel("Prane", 880));
   CombatVictoryOskel.add(new GuiBitmapCtrl(CombatVictoryOskelIcon) { bitmap = "dovik/data/ui/dialog/Dialog_Oskel_angry"; Position = "16 16"; Extent = "96 96"; });
   CombatVictoryPrane.add(new GuiBitmapCtrl(CombatVictoryPraneIcon) { bitmap = "dovik/data/ui/dialog/Dialog_Prane_angry"; Position = "16 16"; Extent = "96 96"; });
   CombatVictoryVorn.add(new GuiTextCtrl(CombatVictoryVornName) { Profile = CombatVictoryGuiNameTextProfile; Position = "24 24"; Extent = "200 30"; });
   CombatVictoryOskel.add(new GuiTextCtrl() { text = "Oskel"; Profile = CombatVictoryGuiNameTextProfile; Position = "130 24"; Extent = "200 30"; });
   CombatVictoryPrane.add(new GuiTextCtrl() { text = "Prane"; Profile = CombatVictoryGuiNameTextProfile; Position = "130 24"; Extent = "200 30"; });
   %screen.add(new GuiControl(CombatVictoryGuiItems) { Extent = "1280 800"; Visible = false; });
   for (%n = 1; %n <= 5; %n++)
      CombatVictoryGuiItems.add(sampleItemBar(%n));
   %screen.add(new GuiPanelCtrl(CombatVictoryGuiSpecialAttackInfo) { bitmap = "./ui/panel"; Position = "390 240"; Extent = "500 240"; Visible = false;
      new GuiControl(CombatVictoryGuiVornLunge) { Extent = "500 240"; Visible = false;
         new GuiTextCtrl() { text = "Vorn learnt the Lunge!"; Profile = CombatVictoryGuiNameTextProfile; Position = "40 100"; Extent = "420 40"; };
      };
      new GuiControl(CombatVictoryGuiDEFAULT) { Extent = "500 240"; Visible = false;
         new GuiTextCtrl() { text = "A new special attack!"; Profile = CombatVictoryGuiNameTextProfile; Position = "40 100"; Extent = "420 40"; };
      };
   });
   SamplePresentationLayer.add(%screen);
   // The pop-up of an item won for the first time: on the presentation
   // layer itself, so that it shows once the victory screen has gone.
   SamplePresentationLayer.add(new GuiPanelCtrl(SampleItemPopup) { bitmap = "./ui/panel";
      Position = "440 300"; Extent = "400 160"; Visible = false;
      new GuiTextCtrl(SampleItemPopupText) { Profile = SampleVictoryTextProfile; Position = "30 40"; Extent = "340 30"; };
      new GuiButtonCtrl(SampleItemPopupOK) { Profile = SampleButtonProfile; text = "OK"; Position = "150 100";
         Extent = "100 36"; Command = "sampleItemPopupClosed();"; };
   });
   new ActionMap(SampleVictoryMap);
   SampleVictoryMap.bindCmd(keyboard, "space", "sampleVictoryKey();", "");
   SampleVictoryMap.bindCmd(keyboard, "return", "sampleVictoryKey();", "");
   PresentationManager_UponLevelEntryInitObjects();
}

// --- the fight's end --------------------------------------------------------------------

// The won fight (dock.cs): the victory screen, then the exit transition.
function sampleShowVictory()
{
   // The screen finds the heroes in the party by name.
   PlayerParty.flush();
   PlayerParty.addMember(Oskel);
   PlayerParty.addMember(Vorn);
   PlayerParty.addMember(Prane);
   PresentationManager_UponLevelEntryInitObjects();
   $SampleVictoryRunning = true;
   SampleVictoryMap.push();
   echo("Server: the victory screen shows: 120 experience for each hero, two tonics and a charm.");
   PresentationManager_CombatVictory(120, "SampleTonic 2 SampleCharm MAX");
}

// The screen's end calls combatEndPresentationDone: true when this call
// was that end.
function sampleVictoryEnded()
{
   if (!$SampleVictoryRunning)
      return false;
   $SampleVictoryRunning = false;
   SampleVictoryMap.pop();
   echo("Server: the victory screen is over: Oskel level " @ Oskel.getLevel() @ " (" @ Oskel.getXP() @
        " experience), Vorn level " @ Vorn.getLevel() @ " (" @ Vorn.getXP() @ "), Prane level " @
        Prane.getLevel() @ " (" @ Prane.getXP() @ ").");
   return true;
}

// Space or Return: the pop-up's OK when it shows, else a click on the screen.
function sampleVictoryKey()
{
   if (SampleItemPopup.isVisible())
      sampleItemPopupClosed();
   else
      PresentationManager_CombatVictoryGuiClick();
}

// --- what the screen calls ---------------------------------------------------------------

function ShowAdventureItemPopup(%name)
{
   echo("Client: a new item: " @ %name @ ".");
   SampleItemPopupText.setText("You found your first " @ %name @ "!");
   SampleItemPopup.setVisible(true);
   PresentationManager_DisableClicking(true);
}

function sampleItemPopupClosed()
{
   if (!SampleItemPopup.isVisible())
      return;
   SampleItemPopup.setVisible(false);
   echo("Client: the pop-up is closed.");
   PresentationManager_AdventureItemPopupClicked();
}
