// The victory screen's rewards: weapon bonus pips (a new pip below the cap,
// none at the cap with the bonus text still multiplied, three on a level 2
// weapon, no text without a weapon), the awarded items dropping into the bar
// that shakes after each (bar positions per frame), more than five kinds,
// repeats adding up, MAX; a missing icon splat and a missing bar each leave
// their step out with one warning; bad lists and experience.
exec("./mission.cs");
exec("./victoryGui.cs");
$DOVIK::Combat::OverKillBonus = 2;
$quietUntil = 0;
function watchText() { return "sounds [" @ sounds() @ "]"; }
function allPips() { return "Oskel " @ pips(Oskel) @ ", Vorn " @ pips(Vorn) @ ", Prane " @ pips(Prane); }
function bonusTexts()
{
   return "[" @ CombatVictoryOskelWeaponDamageBonus.getText() @ "] [" @ CombatVictoryVornWeaponDamageBonus.getText() @
          "] [" @ CombatVictoryPraneWeaponDamageBonus.getText() @ "]";
}

function flushMoves()
{
   if ($moves !$= "")
      echo("    bar shaken at" @ $moves);
   $moves = "";
}

function frame1()
{
   Oskel.setXP(400);
   Vorn.setXP(400);
   Prane.setXP(400);
   testAddWeaponDamageBonus(Oskel, 4);
   testAddWeaponDamageBonus(Prane, 5);
   KXAGameState.PlayerCurrentWeapon = 2;
   for (%i = 0; %i < 3; %i++)
   {
      Oskel.killedEnemyWithPerfectSpecialAttack();
      Vorn.killedEnemyWithPerfectSpecialAttack();
      Prane.killedEnemyWithPerfectSpecialAttack();
   }
   echo("-- pips: Oskel bonus 4 of 5 with 3 overkill kills, Vorn 0 of 10 with 3, Prane 5 of 5 with 3");
   $run = "pips";
   PresentationManager_CombatVictory(10, "Potion 1 Sword MAX Potion 2 Herb 4 Gem 1 Key 2 Scroll 3 Gem 5");
}

function onPresentationFrame(%frame, %state)
{
   %changed = %state !$= $watched;
   watchFrame(%frame, %state);
   if (%state == 53 && %changed)
      echo("  " @ allPips() @ "; bonus " @ bonusTexts() @ "; bonuses now " @ testAddWeaponDamageBonus(Oskel, 0) @ " " @
           testAddWeaponDamageBonus(Vorn, 0) @ " " @ testAddWeaponDamageBonus(Prane, 0));
   if (%state >= 53 && %state <= 55 && allPips() !$= $pipsShown)
   {
      $pipsShown = allPips();
      echo("  frame " @ %frame @ ": " @ $pipsShown);
   }
   if (%state == 57 && $run !$= "missing")
   {
      %n = getWord(testVictoryFields(), 3);
      %slots = barText(%n);
      if (%slots !$= $slots)
      {
         flushMoves();
         $slots = %slots;
         $shownFrame = %frame;
         echo("  frame " @ %frame @ ": " @ %slots);
      }
      // The bar's positions off its rest, by frames since the item showed.
      %at = ("CombatVictoryGuiItemBar" @ %n).getPosition();
      if (%at !$= "400 600")
         $moves = $moves SPC (%frame - $shownFrame) @ ":" @ strreplace(%at, " ", ",");
   }
   if (%state == 58 && %changed)
      flushMoves();
   if (%state == 58 && %changed && ($run $= "nobar" || $run $= "missing"))
      echo("  " @ testVictoryFields() @ "; items shown " @ CombatVictoryGuiItems.visible);
   else if (%state == 58 && %changed)
      echo("  " @ testVictoryFields() @ "; bar at " @ ("CombatVictoryGuiItemBar" @ getWord(testVictoryFields(), 3)).getPosition() @ " " @ barText(getWord(testVictoryFields(), 3)));
   if (%state == 61 && %changed)
      echo("  after the click: items shown " @ CombatVictoryGuiItems.visible @ ", pips shown " @
           CombatVictoryOskelPips.visible);
   if (%state == 59)
   {
      PresentationManager_CombatVictoryGuiClick();
   }
   if (%state == 73)
      PresentationManager_AdventureItemPopupClicked();
   if (%state == 0 && %changed && %frame > 1)
      call("after" @ $run);
}

function afterpips()
{
   echo("-- a missing icon splat: one warning, the item is left out and the screen goes on");
   $run = "missing";
   CombatVictoryGuiItemBar1.getObject(1).delete();
   KXAGameState.PlayerCurrentWeapon = 0;
   PresentationManager_CombatVictory(10, "Shield 1");
   PresentationManager_CombatVictoryGuiClick();
}

function aftermissing()
{
   CombatVictoryGuiItemBar1.add(iconSplat(0));
   echo("-- a missing item bar: one warning, no item lands");
   $run = "nobar";
   CombatVictoryGuiItemBar2.setName("");
   PresentationManager_CombatVictory(10, "Shield 1 Potion 2");
   PresentationManager_CombatVictoryGuiClick();
}

function afternobar()
{
   CombatVictoryGuiItems.getObject(1).setName("CombatVictoryGuiItemBar2");
   echo("-- bad lists: an unknown name, a count abc, a name without a count; experience -50");
   $run = "bad";
   $received = "";
   Vorn.setXP(60);
   PresentationManager_CombatVictory(-50, "Nothing 3 Potion abc Sword");
   PresentationManager_CombatVictoryGuiClick();
}

function afterbad()
{
   echo("  totals " @ totals() @ "; " @ heroPanel(Vorn));
   echo("-- a list of 600 characters");
   $run = "long";
   %list = "Potion 1 ";
   for (%i = 0; %i < 59; %i++)
      %list = %list @ "Xxxxxxxxxx";
   PresentationManager_CombatVictory(0, %list @ " 2 Sword 3");
   PresentationManager_CombatVictoryGuiClick();
}

function afterlong() { quit(); }
