// Initiative at the gate (dock.cs): every fighter has a timer bank in
// "InitiativeTimerGroup", attached to an inventory of its own whose parent
// is the party's shared inventory.  A guard's bank holds only the attack
// its AI picked when it joined the fight, its Blow; each time that timer
// runs out the guard strikes Oskel.  Oskel's bank has two timers, his Punch and the
// Sweep that hits every guard in front of him; a ready timer lights its
// button on the combat HUD, and the player picks the attack (a click on
// the button, or the keys 1 and 2) and then the guard it goes at (a click
// on the guard).  A timer starts its whole wait again once its attack is
// on its way.  The HUD shows only during a fight: each fighter's health bar
// across the top, and along the bottom Oskel's attack buttons over the bars
// that fill as their timers run, with a line that says what to do.

new SimSet(InitiativeTimerGroup);
new Inventory(SampleSatchel);

// The combat menu has no entries yet: each thing's own id stands in for
// the GUI datablock of its entry.
function findGUIDatablock(%id) { return %id.getId(); }

function sampleFighterBank(%fighter, %attacks)
{
   %items = new Inventory(%fighter.getName() @ "Items");
   %items.linkToParentInventory(SampleSatchel);
   for (%i = 0; %i < getWordCount(%attacks); %i++)
      %items.addObject(getWord(%attacks, %i), false);
   %bank = new InitiativeTimerBank(%fighter.getName() @ "Bank");
   InitiativeTimerGroup.add(%bank);
   %bank.attachToInventory(%items, %fighter);
   return %bank;
}

// Oskel's attacks, in the order of his HUD buttons and keys.
$SampleAttackName[0] = "Punch";
$SampleAttackName[1] = "Sweep";

// Before the fight: the banks are built, still, and the HUD is bound.
function prepareInitiative()
{
   sampleFighterBank(Oskel, $SampleAttackName[0] SPC $SampleAttackName[1]);
   sampleFighterBank(SampleGuard1, "Blow");
   sampleFighterBank(SampleGuard2, "Blow");
   if (isObject(PlayGui))
      makeSampleCombatHud();
}

function makeSampleCombatHud()
{
   new GuiControlProfile(SampleFighterNameProfile) { fontType = "DejaVu Sans"; fontSize = 16;
      fontColor = "255 245 210"; };
   new GuiControlProfile(SampleAttackButtonProfile) { bitmap = "./ui/buttonTheme"; justify = "center";
      fontType = "DejaVu Sans"; fontSize = 24; fontColor = "255 245 210"; fontColorHL = "255 220 120";
      fontColorNA = "110 110 130"; modal = true; };
   new GuiControlProfile(SampleTimerFrameProfile) { opaque = true; fillColor = "20 20 30 255";
      border = 1; borderColor = "150 190 255"; };
   new GuiControlProfile(SampleTimerFillProfile) { opaque = true; fillColor = "240 200 80 255"; };
   PlayGui.add(new GuiControl(SampleCombatHud) { Extent = "1280 800"; Visible = false; });
   // Across the top, a health bar for each fighter with its name and its
   // status icons.
   for (%i = 0; %i < 3; %i++)
   {
      %fighter = getWord("Oskel SampleGuard1 SampleGuard2", %i);
      %x = 40 + %i * 420;
      SampleCombatHud.add(new GuiTextCtrl() { Profile = SampleFighterNameProfile;
         text = %i == 0 ? "Oskel" : "Guard " @ %i; Position = %x + 84 SPC 8; Extent = "200 20"; });
      %bar = new GuiHealthBar(%fighter @ "Health") {
         Position = %x SPC 28; Extent = "400 64"; drawCentre = "0.2 0.6";
         meterLengthMin = 60; meterBorder = 2; meterAdjustRate = 1000;
         statusIconSize = "20 20"; statusIconSpacing = 4;
         posAttackIcon = "dovik/data/ui/hud/status/attackUp";
         negAttackIcon = "dovik/data/ui/hud/status/attackDown";
         posDefenseIcon = "dovik/data/ui/hud/status/defenseUp";
         negDefenseIcon = "dovik/data/ui/hud/status/defenseDown";
         posInitiativeIcon = "dovik/data/ui/hud/status/initiativeUp";
         negInitiativeIcon = "dovik/data/ui/hud/status/initiativeDown";
         stunnedIcon = "dovik/data/ui/hud/status/stunned";
         bleedingIcon = "dovik/data/ui/hud/status/bleeding";
         mustardGassedIcon = "dovik/data/ui/hud/status/gassed";
      };
      SampleCombatHud.add(%bar);
      %bar.setControlObject(%fighter);
   }
   // Along the bottom, Oskel's attacks: one button for each of his timers,
   // in the order of his inventory, lit while its timer is full.
   SampleCombatHud.add(new GuiControl(SampleInitiativeHud) { Profile = SampleHintProfile;
      Position = "340 650"; Extent = "600 130";
      new GuiTextCtrl(SampleCombatPrompt) { Profile = SampleHintTextProfile; Position = "10 8";
         Extent = "580 24"; };
   });
   %handles = "";
   for (%menu = OskelItems.getFirst(); !OskelItems.reachedEnd(); %menu = OskelItems.getNext())
   {
      %handle = OskelItems.getCurrentTimerHandle(OskelBank);
      if (strstr(" " @ %handles @ " ", " " @ %handle @ " ") < 0)
         %handles = trim(%handles SPC %handle);
   }
   for (%i = 0; %i < getWordCount(%handles); %i++)
   {
      %x = 20 + %i * 290;
      %button = new GuiButtonCtrl("SampleAttack" @ %i) { Profile = SampleAttackButtonProfile;
         text = %i + 1 @ "   " @ $SampleAttackName[%i]; Position = %x SPC 40; Extent = "270 44";
         Command = "sampleChooseAttack(" @ %i @ ");"; Active = false; };
      %timer = new GuiInitiativeButtonCtrl("SampleInitiative" @ %i) { Profile = SampleTimerFillProfile;
         Extent = "266 12"; Position = "2 2"; Active = true; };
      SampleInitiativeHud.add(%button);
      SampleInitiativeHud.add(new GuiControl() { Profile = SampleTimerFrameProfile; Position = %x SPC 94;
         Extent = "270 16"; });
      SampleInitiativeHud.getObject(SampleInitiativeHud.getCount() - 1).add(%timer);
      %timer.setTimer(OskelBank, getWord(%handles, %i));
      %timer.addOtherControl(%button);
   }
   // The fight's keys, pushed by the manager when the fight begins.
   new ActionMap(CombatMap);
   CombatMap.bindCmd(keyboard, "1", "sampleChooseAttack(0);", "");
   CombatMap.bindCmd(keyboard, "2", "sampleChooseAttack(1);", "");
   // The map lets no other key through, so it holds the tools' keys too:
   // in a fight I inspects the fighter under the cursor.
   bindSampleToolKeys(CombatMap);
}

// Client: the combat HUD in place of the hint line, or back.
function showSampleCombatHud(%show)
{
   if (!isObject(SampleCombatHud))
      return;
   SampleCombatHud.setVisible(%show);
   SampleHintBar.setVisible(!%show);
   if (%show)
   {
      clearSampleChosenAttack();
      SampleCombatPrompt.setText("Wait for an attack to light up.");
   }
}

// Client: the fight is over; its keys and the HUD go away.
function endSampleCombatInput()
{
   if (isObject(CombatMap))
      CombatMap.pop();
   clearSampleChosenAttack();
   if (isObject(SampleCombatHud))
      SampleCombatHud.setVisible(false);
}

// Only the first lit button is told: later ones come and go with the fight.
function GuiInitiativeButtonCtrl::onStateChange(%this, %full)
{
   if (!%full || $SampleChosenAttack !$= "")
      return;
   %i = getSubStr(%this.getName(), strlen("SampleInitiative"), 1);
   SampleCombatPrompt.setText($SampleAttackName[%i] @ " is ready: click it (or press " @ %i + 1 @
                              "), then click a guard.");
   if (!$SampleHudFilled)
   {
      $SampleHudFilled = true;
      echo("Client: Oskel's " @ $SampleAttackName[%i] @ " is ready.");
   }
}

// Client: the player picks one of Oskel's lit attacks; the next click on a
// guard sends it.
function sampleChooseAttack(%i)
{
   %button = "SampleAttack" @ %i;
   if (!SampleDirector.combatIsActive() || !isObject(%button) || !%button.isActive())
      return;
   clearSampleChosenAttack();
   $SampleChosenAttack = $SampleAttackName[%i];
   $SampleChosenIndex = %i;
   %button.setHighlight(true);
   SampleDirector.setEnemyBeingTargeted(true);
   SampleCombatPrompt.setText("Click a guard to use " @ $SampleChosenAttack @ " on it.");
}

// Client: a click on a fighter in the fight; the server tells a guard
// from the others.  The view picks in the world the server simulates, so
// the fighter is the server's object unless it is a ghost.
function sampleTargetClicked(%player)
{
   if ($SampleChosenAttack $= "")
      return;
   commandToServer('SampleAttack', %player.getGhostID(), %player, $SampleChosenAttack);
   clearSampleChosenAttack();
   SampleCombatPrompt.setText("Wait for an attack to light up.");
}

// Client: no attack waits for its target any more.
function clearSampleChosenAttack()
{
   %button = "SampleAttack" @ $SampleChosenIndex;
   if ($SampleChosenAttack !$= "" && isObject(%button))
      %button.setHighlight(false);
   $SampleChosenAttack = "";
   SampleDirector.setEnemyBeingTargeted(false);
}

// Server: Oskel's attack at the guard the player chose, when its timer is
// ready.
function serverCmdSampleAttack(%client, %ghostIndex, %object, %attack)
{
   %target = %ghostIndex >= 0 ? %client.resolveObjectFromGhostIndex(%ghostIndex) : %object;
   %handle = $SampleOskelReady[%attack];
   if (!SampleDirector.combatIsActive() || %handle $= "" || !isObject(%target) ||
       %target.getClassName() !$= "Player" || !%target.isEnemy() || %target.getHitPoints() <= 0)
      return;
   $SampleOskelReady[%attack] = "";
   echo("Server: Oskel goes for " @ %target.getName() @ " with " @ %attack @ ".");
   %button = %attack $= "Punch" ? PunchButton.getId() : SweepButton.getId();
   SampleDirector.addCombatQueueItem(%button, Oskel.getId(), %target.getId(), %attack, false, false, false);
   OskelBank.resetSingleTimerInitiative(%handle);
}

// Server: a full timer.  Oskel's waits for the player; a guard strikes.
function InitiativeTimerBank::onTimerExpiration(%bank, %object, %menu, %handle)
{
   %fighter = %bank.getPlayer();
   if (!SampleDirector.combatIsActive() || !isObject(%fighter) || %fighter.getHitPoints() <= 0)
      return;
   %attack = %object.getName();
   if (%fighter == Oskel.getId())
   {
      $SampleOskelReady[%attack] = %handle;
      return;
   }
   SampleDirector.addCombatQueueItem(0, %fighter, Oskel.getId(), %attack, false, false, false);
   %bank.resetSingleTimerInitiative(%handle);
}

function firstLivingGuard()
{
   for (%i = 0; %i < SampleEnemies.getPartySize(); %i++)
      if (SampleEnemies.getPlayer(%i).getHitPoints() > 0)
         return SampleEnemies.getPlayer(%i);
   return 0;
}
