// Shared by the victory screen tests (exec'd after mission.cs; no .out of its
// own): the party members under the names the screen finds them by, their
// level table, the screen's item bars, weapon pips and special-attack
// panels, the name profiles, the items, and the script the screen calls,
// printing what it is given.
exec("./items.cs");
vorn.setName("Vorn");
oskel.setName("Oskel");
prane.setName("Prane");
HeroData.characterType = "Hero";
// Levels 1-4 at 0, 100, 150 and 400 experience; level 3 adds an attack.
new SimGroup(LevelStatObjects) {
   new LevelStats() { name = "Hero"; level = 1; XP = 0; hitPoints = 100; combat = 5; magic = 2;
                      toughness = 10; speed = 3; attack1 = "Punch"; };
   new LevelStats() { name = "Hero"; level = 2; XP = 100; hitPoints = 120; combat = 7; magic = 3;
                      toughness = 10; speed = 3; attack1 = "Punch"; };
   new LevelStats() { name = "Hero"; level = 3; XP = 150; hitPoints = 150; combat = 9; magic = 4;
                      toughness = 12; speed = 4; attack1 = "Punch"; attack2 = "Uppercut"; };
   new LevelStats() { name = "Hero"; level = 4; XP = 400; hitPoints = 200; combat = 12; magic = 5;
                      toughness = 15; speed = 5; attack1 = "Punch"; attack2 = "Uppercut"; };
};

new GuiControlProfile(CombatVictoryGuiNameTextProfile) {};
new GuiControlProfile(CombatVictoryGuiNameTextProfileSmall) {};

// Item bar n holds n slots: a background splat over its bitmap, then an
// icon splat over the icon (its first child the MAX overlay) and the count.
function iconSplat(%x)
{
   return new GuiSplatCtrl() { position = %x SPC 0; extent = "96 96"; visible = false; timeToSplat = 0.1; scaleFactor = 2;
      new GuiBitmapCtrl() { extent = "64 64"; visible = false;
         new GuiBitmapCtrl() { extent = "64 64"; visible = false; };
      };
      new GuiTextCtrl() { position = "64 64"; extent = "32 32"; visible = false; };
   };
}
for (%n = 1; %n <= 5; %n++)
{
   %bar = new GuiControl("CombatVictoryGuiItemBar" @ %n) { position = "400 600"; extent = "480 96"; visible = false; };
   CombatVictoryGuiItems.add(%bar);
   for (%i = 0; %i < %n; %i++)
   {
      %bar.add(new GuiSplatCtrl() { position = 96 * %i SPC 0; extent = "96 96"; visible = false; timeToSplat = 0.1; scaleFactor = 2;
         new GuiBitmapCtrl() { extent = "96 96"; visible = false; };
      });
      %bar.add(iconSplat(96 * %i));
   }
}
// The slots of an item bar that show: the icon's bitmap and tooltip, then
// MAX or the count.
function barText(%n)
{
   %bar = "CombatVictoryGuiItemBar" @ %n;
   %text = %bar.visible ? "shown:" : "hidden:";
   for (%i = 0; %i < %n; %i++)
   {
      %splat = %bar.getObject(2 * %i + 1);
      if (%splat.getCount() < 2 || !%splat.visible)
         continue;
      %icon = %splat.getObject(0);
      %count = %splat.getObject(1);
      %text = %text SPC fileBase(%icon.bitmap) @ "[" @ %icon.tooltipID @ "]" @
              (%icon.getObject(0).visible ? " MAX" : "") @ (%count.visible ? " " @ %count.getText() : "");
   }
   return %text;
}

// Weapon pips 0-14 of each hero inside its pip row.
for (%h = 0; %h < 3; %h++)
{
   %hero = getWord("Oskel Vorn Prane", %h);
   for (%i = 0; %i < 15; %i++)
      ("CombatVictory" @ %hero @ "Pips").add(new GuiBitmapCtrl("CombatVictory" @ %hero @ "WeaponPip" @ %i) { visible = false; });
}
// The hero's pips: "n" for dot_n, "i" for dot_i, "*" for dot_splat, "-" hidden.
function pips(%hero)
{
   %text = "";
   for (%i = 0; %i < 15; %i++)
   {
      %pip = "CombatVictory" @ %hero @ "WeaponPip" @ %i;
      %name = fileBase(%pip.bitmap);
      %text = %text @ (!%pip.visible ? "-" : (%name $= "dot_n" ? "n" : (%name $= "dot_i" ? "i" : (%name $= "dot_splat" ? "*" : "?"))));
   }
   return %text;
}

// Special-attack panels: Vorn's Uppercut has one of its own.
CombatVictoryGuiSpecialAttackInfo.add(new GuiControl(CombatVictoryGuiVornUppercut) { visible = false;
   new GuiBitmapCtrl() { visible = false; };
});
CombatVictoryGuiSpecialAttackInfo.add(new GuiControl(CombatVictoryGuiDEFAULT) { visible = false;
   new GuiBitmapCtrl() { visible = false; };
});

// A hero's panel: level, experience and earned texts, the bar (its value or
// MAX for the top-level bitmap).
function heroPanel(%hero)
{
   %p = "CombatVictory" @ %hero;
   return %hero @ ": " @ (%p @ "Level").getText() @ " | " @ (%p @ "Experience").getText() @ " | " @
          (%p @ "EarnedText").getText() @ " | " @
          ((%p @ "MaxLevelBmp").visible ? "MAX" : "bar " @ mFloatLength((%p @ "ExperienceBar").getValue(), 3));
}
// The level-up stamp's texts of a hero, "" when its stamp is hidden.
function stamp(%hero)
{
   %p = "CombatVictory" @ %hero;
   if (!(%p @ "LevelUpStamp").visible)
      return "";
   %text = "stamp";
   for (%i = 0; %i < 4; %i++)
      if ((%p @ (%part = getWord("HitPointsText AttackText DefenceText SpeedText", %i))).visible)
         %text = %text @ ", " @ (%p @ %part).getText();
   if ((%p @ "NewAttackSplat").visible)
      %text = %text @ ", new attack";
   return %text;
}
function totals()
{
   return "Oskel " @ Oskel.getXP() @ "/" @ Oskel.getLevel() @ ", Vorn " @ Vorn.getXP() @ "/" @ Vorn.getLevel() @
          ", Prane " @ Prane.getXP() @ "/" @ Prane.getLevel();
}

// What the screen calls.
$received = "";
function testAndSetForFirstTimeReceivingItem(%name)
{
   %first = strstr(" " @ $received @ " ", " " @ %name @ " ") < 0;
   if (%first)
      $received = trim($received SPC %name);
   say("  first time " @ %name @ ": " @ %first);
   return %first;
}
function ShowAdventureItemPopup(%name) { say("  ShowAdventureItemPopup " @ %name); }
function FadeTextInML(%control, %from, %step) { say("  FadeTextInML " @ %control.getName() @ " " @ %from @ " " @ %step); }
function xbContextPopupWorldClear() { say("  xbContextPopupWorldClear"); }
function CombatVictorySetHappyCrap() { say("  CombatVictorySetHappyCrap"); }
function CombatVictorySetNormalCrap() { say("  CombatVictorySetNormalCrap"); }

// The party and the screen's objects exist now: bind them again.
PresentationManager_UponLevelEntryInitObjects();
