// The sample's attacks, found by name: a punch, whose timer runs three
// seconds, the guards' slower blow, and a sweep of the arc in front of the attacker, a special
// attack with a longer wait (stats.cs).  performAttack uses one on an
// opponent the way the fights' requests do: aim, choose the targets among
// the opponent's party and the cover props of the group given, compute the
// damage from the attacker's ratings, let a guard try to block, and land
// the blow (with blood, when asked).
new SingleTargetAttack(Punch) { initiativePoints = 3; weaponRatingMin = 4; weaponRatingMax = 8; };
// The guards' blow: as hard as a punch, every six seconds.
new SingleTargetAttack(Blow) { initiativePoints = 6; weaponRatingMin = 4; weaponRatingMax = 8; };
// The sweep pushes no one: the guards stand close together at the gate,
// and its knock-back would throw them about.
new ArcAttack(Sweep) { weaponRatingMin = 20; weaponRatingMax = 30; };
// Oskel's combat buttons: his requests carry their ids, and the director's
// debug overlay names his attacks by them.
datablock CombatButtonData(PunchButton) { buttonTextID = 1; menuName = "Punch"; };
datablock CombatButtonData(SweepButton) { buttonTextID = 2; menuName = "Sweep"; };

function Attack::onTargetDamaged(%attack, %target) {}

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
