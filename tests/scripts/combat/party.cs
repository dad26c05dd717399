// Parties: joining (at most 12, each once), leaving (the last member moves
// into the gap), the enemy flag, experience, hit points, lookups by index
// and name, random members from the seeded generator, and members deleted
// while in the party.
exec("./setup.cs");
function PlayerData::onLevelUp(%data, %obj) { echo("  onLevelUp " @ %obj.getName()); }

function members(%party)
{
   %text = "";
   for (%i = 0; %i < %party.getPartySize(); %i++)
      %text = trim(%text SPC nameOf(%party.getPlayer(%i)));
   return "[" @ %text @ "]";
}

for (%i = 1; %i <= 13; %i++)
   new Player("Man" @ %i) { dataBlock = GuardData; };
new Party(Crowd);
for (%i = 1; %i <= 13; %i++)
   Crowd.addMember("Man" @ %i);
Crowd.addMember(Man1);
Crowd.addMember(NoSuchMan);
echo("13 added: size " @ Crowd.getPartySize() @ ", Man13 in party " @ Crowd.isInParty(Man13) @ ", its flag " @
     Man13.inParty());
echo("getPlayer(-1) " @ Crowd.getPlayer(-1) @ ", getPlayer(12) " @ Crowd.getPlayer(12) @ ", getPlayer(11) " @
     nameOf(Crowd.getPlayer(11)));
Crowd.flush();
echo("flushed: size " @ Crowd.getPartySize() @ ", Man1's flag " @ Man1.inParty());

new Party(Three);
Three.addMember(Man1);
Three.setEnemyParty(true);
Three.addMember(Man2);
Three.addMember(Man3);
echo("enemy flag set after Man1 joined: Man1 " @ Man1.isEnemy() @ ", Man2 " @ Man2.isEnemy());
Three.removeMember(Man1);
echo("removing the first of three: " @ members(Three) @ ", Man1 in a party " @ Man1.inParty());
Three.removeMember(Man1);
Three.addMember(Man1);
Man2.setName("Frodo");
echo("by name: frodo " @ Three.getPlayerByName("frodo") @ ", Frodo " @ nameOf(Three.getPlayerByName("Frodo")) @
     ", an unnamed member never matches: " @ Three.getPlayerByName(""));

echo("experience:");
Man3.setHitPoints(0);
echo("  living size " @ Three.getLivingPartySize() @ ", all dead " @ Three.areAllPlayersDead());
echo("  addXPToLivingPlayers(5) " @ Three.addXPToLivingPlayers(5) @ ", total " @ Three.getTotalXP());
echo("  addXPToAllPlayers(5) " @ Three.addXPToAllPlayers(5) @ ", total " @ Three.getTotalXP());
Three.setPartyLevel(1);
echo("refreshMemberHitPoints: Man3 hp " @ Man3.getHitPoints() @ " ->");
Three.refreshMemberHitPoints();
echo("  " @ Man3.getHitPoints());
Three.lockPartyMovement();
Three.unlockPartyMovement();

echo("random members (seeded):");
setRandomSeed(11);
%text = "";
for (%i = 0; %i < 6; %i++)
   %text = %text SPC nameOf(Three.getRandomMember());
echo("  any:" @ %text);
Man1.setHitPoints(0);
%text = "";
for (%i = 0; %i < 6; %i++)
   %text = %text SPC nameOf(Three.getLiveRandomMember());
echo("  living:" @ %text);
// Each change of hit points, of a maximum or of a stat bonus calculator
// counts for the next draw.
function liveDraws(%party)
{
   %text = "";
   for (%i = 0; %i < 6; %i++)
      %text = %text SPC nameOf(%party.getLiveRandomMember());
   return %text;
}
Man1.setHitPoints(5);
echo("  Man1 back:" @ liveDraws(Three));
Frodo.setHPMaxBonus(-1000);
echo("  Frodo's maximum below 0:" @ liveDraws(Three));
Frodo.setHPMaxBonus(0);
Man1.setHitPoints(0);
echo("  again:" @ liveDraws(Three));
Frodo.setHitPoints(0);
Man3.setHitPoints(0);
echo("  none living: " @ Three.getLiveRandomMember() @ ", all dead " @ Three.areAllPlayersDead() @
     ", empty party " @ Crowd.getRandomMember() @ " " @ Crowd.areAllPlayersDead());
echo("lureMembersToItem without a combat item: " @ Three.lureMembersToItem(Man1, 3));

echo("a member deleted while in the party:");
echo("  before " @ members(Three));
Man3.delete();
echo("  after " @ members(Three) @ ", total XP " @ Three.getTotalXP());
Three.delete();
echo("a deleted party leaves its members' flags: Man1 " @ Man1.inParty());
