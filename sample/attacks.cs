// The sample's attacks, found by name: a punch, a sweep of the arc in front
// of the attacker, a blast around the aim point, a heal of the whole party
// and a team-up combo.  performAttack uses one on an opponent the way the
// fights' requests do: aim, choose the targets (among the opponent's party,
// or the attacker's own for a heal) and the cover props of the group given,
// compute the damage from the attacker's ratings, let a guard try to block,
// and land the blow (with blood, when asked).
new SingleTargetAttack(Punch) { initiativePoints = 2; weaponRatingMin = 4; weaponRatingMax = 8; };
// The sweep pushes no one: the lure of the dock fight gathers the guards so
// close that its knock-back (stronger the nearer a target stands to the aim)
// would throw the second one off the dock.
new ArcAttack(Sweep) { weaponRatingMin = 20; weaponRatingMax = 30; };
new AreaAttack(Blast) { radius = 4; isMagic = true; isRanged = true; weaponRatingMin = 25; weaponRatingMax = 35; };
new PartyAttack(Mend) { isHealing = true; weaponRatingMin = 20; weaponRatingMax = 30; };
new TeamUpSpecialAttack(Combo) { weaponRatingMin = 30; weaponRatingMax = 40; };
// Oskel's combat buttons: his requests carry their ids, and the director's
// debug overlay names his attacks by them.
datablock CombatButtonData(PunchButton) { buttonTextID = 1; menuName = "Punch"; };
datablock CombatButtonData(SweepButton) { buttonTextID = 2; menuName = "Sweep"; };

function Attack::onTargetDamaged(%attack, %target)
{
   echo("Server: " @ %attack.getName() @ " hits " @ %target.getName() @ ".");
}

function performAttack(%director, %attack, %attacker, %opponent, %props, %bleed)
{
   %healing = %attack.isHealing;
   %party = %healing ? %director.getParty(%attacker) : %director.getOpposingParty(%attacker);
   %attack.setTargetPosition(%opponent);
   %attack.attackTrigger(%attacker, %party, false, %props);
   %attack.calculateDamage(%attacker.getCombatRating(), 0, %attacker.getMagicRating(), 0, !%opponent.isEnemy());
   if (!%healing && %opponent.isEnemy())
   {
      %attack.setBlockStatePartiallyBlockable();
      %attack.checkForAIBlock(%opponent);
   }
   // A blow that lands in the open sprays the opponent's blood while its
   // damage is still pending.
   if (%bleed)
      %opponent.doBasicHitEffect(%attacker, true);
   %attack.applyDamage();
}
