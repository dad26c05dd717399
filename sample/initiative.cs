// Initiative at the dock (dock.cs): every fighter has a timer bank in
// "InitiativeTimerGroup", attached to an inventory of its own whose parent
// is the party's shared inventory (the team-up Combo; combat items will
// join it).  A guard's bank holds only the attack its AI picked when it
// joined the fight; each time that timer runs out the guard queues the
// attack.  Oskel's bank has three timers: his Punch, the one his Sweep,
// Blast and Mend share, and the shared Combo's; a ready timer queues its
// attack (the shared one Sweep, Blast and Mend in turn).  A fighter's bank
// is charged again once its attack is done.  Along the bottom of the
// screen three initiative buttons show Oskel's timers, each lighting a
// lamp while full; across the top each fighter's health bar eases to its
// hit points.  On the play screen (playGui.cs) Oskel's Punch waits for the
// player to click the guard it strikes.  The attacks are those of
// attacks.cs.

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

// Before the fight: the banks are built, still, and the HUD is bound.
function prepareInitiative()
{
   SampleSatchel.addObject(Combo);
   sampleFighterBank(Oskel, "Punch Sweep Blast Mend");
   sampleFighterBank(SampleGuard1, "Sweep Punch");
   sampleFighterBank(SampleGuard2, "Sweep Punch");
   if (!isObject(PlayGui))
      return;
   // Across the top, a health bar for each fighter with its status icons.
   for (%i = 0; %i < 3; %i++)
   {
      %fighter = getWord("Oskel SampleGuard1 SampleGuard2", %i);
      %bar = new GuiHealthBar(%fighter @ "Health") {
         Position = 40 + %i * 420 SPC 16; Extent = "400 64"; drawCentre = "0.2 0.6";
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
      PlayGui.add(%bar);
      %bar.setControlObject(%fighter);
   }
   PlayGui.add(new GuiControl(SampleInitiativeHud) { Position = "440 700"; Extent = "400 80"; });
   // One button for each of Oskel's timers, in the order of his inventory.
   %handles = "";
   for (%menu = OskelItems.getFirst(); !OskelItems.reachedEnd(); %menu = OskelItems.getNext())
   {
      %handle = OskelItems.getCurrentTimerHandle(OskelBank);
      if (strstr(" " @ %handles @ " ", " " @ %handle @ " ") < 0)
         %handles = trim(%handles SPC %handle);
   }
   for (%i = 0; %i < getWordCount(%handles); %i++)
   {
      %lamp = new GuiBitmapCtrl() { bitmap = "./ui/lamp1"; Position = %i * 140 SPC 0; Extent = "48 48"; };
      %button = new GuiInitiativeButtonCtrl("SampleInitiative" @ %i)
         { Position = %i * 140 + 52 SPC 8; Extent = "80 32"; Active = true; };
      SampleInitiativeHud.add(%lamp);
      SampleInitiativeHud.add(%button);
      %button.setTimer(OskelBank, getWord(%handles, %i));
      %button.addOtherControl(%lamp);
   }
}

// Only the first fill is told: later ones come and go with the fight.
function GuiInitiativeButtonCtrl::onStateChange(%this, %full)
{
   if (%full && %this.getName() $= "SampleInitiative0" && !$SampleHudFilled)
   {
      $SampleHudFilled = true;
      echo("Client: Oskel's Punch button is full and lights its lamp.");
   }
}

function InitiativeTimerBank::onTimerExpiration(%bank, %object, %menu, %handle)
{
   %fighter = %bank.getPlayer();
   if (!SampleDirector.combatIsActive() || !isObject(%fighter))
      return;
   %attack = %object.getName();
   %opponent = Oskel.getId();
   if (%fighter == Oskel.getId())
   {
      if (%object == Sweep.getId())
      {
         %attack = getWord("Sweep Blast Mend", $SampleSpecialTurn % 3);
         $SampleSpecialTurn++;
      }
      if (%attack !$= "Mend")
         %opponent = firstLivingGuard();
   }
   // Oskel's requests come from his buttons (the shared timer's from Sweep's).
   %button = 0;
   if (%fighter == Oskel.getId())
      %button = %object == Sweep.getId() ? SweepButton.getId() : PunchButton.getId();
   // With a play screen the player picks the guard Oskel punches.
   if (%fighter == Oskel.getId() && %attack $= "Punch" && isObject(PlayGui))
   {
      $SampleOskelWaiting = trim($SampleOskelWaiting TAB %attack SPC %button SPC %handle);
      SampleDirector.setEnemyBeingTargeted(true);
      if ($SampleDemo && getFieldCount($SampleOskelWaiting) == 1)
         schedule(0, 0, sampleDemoClick);
      return;
   }
   $SampleDockHandle[%fighter] = %handle;
   SampleDirector.addCombatQueueItem(%button, %fighter, %opponent, %attack, false, false, false);
}

// Oskel's punches that waited for a target go at the guard the player chose.
function sendOskelAttacks(%guard)
{
   if (!SampleDirector.combatIsActive() || $SampleOskelWaiting $= "")
      return;
   %names = "";
   for (%i = 0; %i < getFieldCount($SampleOskelWaiting); %i++)
   {
      %request = getField($SampleOskelWaiting, %i);
      %names = %names @ (%i ? " and " : "") @ getWord(%request, 0);
      $SampleDockHandle[Oskel.getId()] = getWord(%request, 2);
      SampleDirector.addCombatQueueItem(getWord(%request, 1), Oskel.getId(), %guard.getId(),
                                        getWord(%request, 0), false, false, false);
   }
   echo("Server: Oskel sends " @ %names @ " at " @ %guard.getName() @ ".");
   $SampleOskelWaiting = "";
   SampleDirector.setEnemyBeingTargeted(false);
}

// Oskel strikes the guards in their order, so that the fight does not hang
// on the generator, which the particles draw from frame by frame.
function firstLivingGuard()
{
   for (%i = 0; %i < SampleEnemies.getPartySize(); %i++)
      if (SampleEnemies.getPlayer(%i).getHitPoints() > 0)
         return SampleEnemies.getPlayer(%i);
   return 0;
}

// The attack is done: its timer starts its whole wait again.
function chargeInitiative(%fighter)
{
   %bank = %fighter.findTimerBank();
   if (isObject(%bank))
      %bank.resetInitiative($SampleDockHandle[%fighter]);
}
