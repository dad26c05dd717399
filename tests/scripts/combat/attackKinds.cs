// Whom each kind of attack takes: the arc in front of the attacker, the
// disc around the aim point (to the capsule's edge for foes, plainly for
// friends), the whole party (8 at most), the aimed character or the
// opponent; dead members only for heals, friends dead or alive; the debug
// shapes of the arc and the disc.
exec("./setup.cs");
function targetsOf(%attack)
{
   %text = "";
   for (%i = 0; %i < %attack.getNumTargets(); %i++)
      %text = %text SPC nameOf(%attack.getTargetedPlayer(%i));
   return %attack.getNumTargets() @ ":" @ %text;
}
function place(%name, %party, %position)
{
   %player = new Player(%name) { dataBlock = GuardData; position = %position; };
   %party.addMember(%player);
   return %player;
}

new Player(Striker) { dataBlock = HeroData; position = "0 0 0"; };
Heroes.addMember(Striker);

echo("the arc, aimed along +y from the origin:");
new ArcAttack(Swing);
new Party(Arc);
place(Near56, Arc, "16.4978 11.1279 0");
place(Far0, Arc, "0 20 0");
place(Off58, Arc, "8.4805 5.2992 0");
place(Left56, Arc, "-16.4978 11.1279 0");
place(Behind, Arc, "0 -5 0");
Swing.setTargetPositionWithPosition("0 10 0");
Swing.attackTrigger(Striker, Arc, false, "");
echo("  " @ targetsOf(Swing));
Swing.setTargetPositionWithPosition("0.1745 -9.9985 0");
Arc.flush();
place(Minus179, Arc, "-0.0873 -4.9992 0");
Swing.attackTrigger(Striker, Arc, false, "");
echo("  aimed at 179 degrees, a candidate at -179: " @ targetsOf(Swing));
echo("  debug shape " @ testAttackShape(Swing, Striker) @ " (nothing aimed at a character)");
Swing.setTargetPosition(Near56);
echo("  debug shape toward Near56 " @ testAttackShape(Swing, Striker));

echo("the disc of radius 10 around the aim point:");
Director.setParties(Heroes, Enemies);
new AreaAttack(Burst) { radius = 10; };
place(Edge, Enemies, "10.4 0 5");
Edge.setScale("0.70710678 0.70710678 1");
place(Outside, Enemies, "10.6 0 0");
Outside.setScale("0.70710678 0.70710678 1");
place(Ally, Heroes, "0 10.4 5");
Ally.setScale("0.70710678 0.70710678 1");
place(AllyNear, Heroes, "0 -9 0");
Burst.setTargetPositionWithPosition("0 0 0");
Burst.attackTrigger(Striker, Enemies, false, "");
echo("  foes only: " @ targetsOf(Burst));
Burst.canDamageFriends = true;
Burst.attackTrigger(Striker, Enemies, false, "");
echo("  with friends: " @ targetsOf(Burst));
echo("  debug shape " @ testAttackShape(Burst, Striker));
Burst.radius = 0;
Burst.canDamageFriends = false;
Burst.attackTrigger(Striker, Enemies, false, "");
echo("  radius 0, no friends: " @ targetsOf(Burst) @ ", debug shape " @ testAttackShape(Burst, Striker));

echo("dead members and protection:");
Burst.radius = 20;
Burst.canDamageFriends = true;
AllyNear.setHitPoints(0);
Edge.setHitPoints(0);
new Marker(MeleeCover) { MeleeAttackProtected = true; };
Outside.setProtectionsFromMarker(MeleeCover);
Burst.attackTrigger(Striker, Enemies, false, "");
echo("  Edge dead, Outside protected from melee, AllyNear dead: " @ targetsOf(Burst));
Burst.isHealing = true;
Burst.attackTrigger(Striker, Enemies, false, "");
echo("  healing: " @ targetsOf(Burst));
Burst.isRanged = true;
Burst.attackTrigger(Striker, Enemies, false, "");
echo("  healing and ranged: " @ targetsOf(Burst));

echo("friendly fire without the director's parties:");
Director.delete();
new CombatDirector(Bare);
Burst.attackTrigger(Striker, Enemies, false, "");
echo("  " @ targetsOf(Burst));

echo("the whole party:");
new PartyAttack(Rally);
new Party(Twelve);
for (%i = 0; %i < 12; %i++)
   place("Member" @ %i, Twelve, %i SPC "30 0");
Rally.attackTrigger(Striker, Twelve, false, "");
echo("  " @ targetsOf(Rally));
Member0.setHitPoints(0);
Rally.attackTrigger(Striker, Twelve, true, "");
echo("  Member0 dead, from the opponent: " @ targetsOf(Rally));

echo("single targets:");
new SingleTargetAttack(Poke);
new TeamUpSpecialAttack(Pair);
Poke.setTargetPosition(Member0);
Poke.attackTrigger(Striker, Twelve, false, "");
echo("  aimed at the dead Member0: " @ targetsOf(Poke));
Poke.attackTrigger(Striker, Twelve, true, "");
echo("  from the opponent, none: " @ targetsOf(Poke));
Striker.setOpponent(Member5);
Pair.attackTrigger(Striker, Twelve, true, "");
echo("  team-up from the opponent: " @ targetsOf(Pair) @ ", aimed " @ Pair.getTargetedPlayer(0).getPosition());
Pair.attackTrigger(Burst, Twelve, true, "");
Pair.attackTrigger(Striker, Burst, true, "");
echo("  then not a character, not a party: " @ targetsOf(Pair) @ ", attacker " @ nameOf(Pair.getAttackingPlayer()));
Member5.delete();
echo("  opponent deleted: slot " @ Pair.getTargetedPlayer(0) @ ", count " @ Pair.getNumTargets());
Pair.setTargetPosition(Burst);
Pair.attackTrigger(Striker, Twelve, false, "");
echo("  aimed at an attack: " @ targetsOf(Pair));
echo("  index -1, 8: " @ Pair.getTargetedPlayer(-1) SPC Pair.getTargetedPlayer(8));
