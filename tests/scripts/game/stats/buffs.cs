// A timed buff counts down only while a combat director runs its
// initiative unpaused; it runs out in the 63rd such tick of 32 ms for 2
// seconds ("onBuffStatusChange").  clearBuffs raises nothing.
exec("./setup.cs");
new Player(Hero) { dataBlock = HeroData; };
// No ground here: it floats instead of falling for the length of the test.
Hero.enableGravityOnPlayer(false);

function PlayerData::onBuffStatusChange(%data, %obj)
{
   say("onBuffStatusChange at " @ getSimTime() - $start @ " ms, defence buff " @ %obj.getDefenseBuff());
}

$start = getSimTime();
Hero.addDefenseBuff(50, 2);
Hero.addInitiativeBuff(20, 1);
echo("initiative buff replaces it: defence " @ Hero.getDefenseBuff() @ ", initiative " @ Hero.getInitiativeBuff());
Hero.addDefenseBuff(50, 2);
schedule(3000, 0, withoutDirector);

function withoutDirector()
{
   echo("3 s without a director: defence buff " @ Hero.getDefenseBuff());
   new CombatDirector(Director);
   Director.pauseInitiative();
   schedule(3000, 0, paused);
}

function paused()
{
   echo("3 s paused: defence buff " @ Hero.getDefenseBuff());
   Director.unpauseInitiative();
   Director.unpauseInitiative();
   Director.stopInitiative(Hero.getId());
   echo("a second unpause and a stop for one fighter leave the director running");
   $start = getSimTime();
   schedule(2500, 0, ranOut);
}

function ranOut()
{
   echo("after 2.5 s running: defence buff " @ Hero.getDefenseBuff());
   Hero.addDamageBuff(10, 5);
   Hero.clearBuffs();
   echo("cleared: damage buff " @ Hero.getDamageBuff());
   Director.stopInitiative();
   Hero.addDefenseBuff(50, 2);
   schedule(3000, 0, stopped);
}

function stopped()
{
   echo("3 s stopped: defence buff " @ Hero.getDefenseBuff());
   Director.delete();
   echo("timer bank of the Hero: " @ Hero.findTimerBank());
   new SimSet(InitiativeTimerGroup) {
      new InitiativeTimerBank(OtherBank);
      new SimSet() { new InitiativeTimerBank(HeroBank); };
   };
   testSetBankPlayer(HeroBank, Hero);
   echo("in a subset: " @ (Hero.findTimerBank() == HeroBank.getId()) @ ", its player " @
        (HeroBank.getPlayer() == Hero.getId()));
   Hero.delete();
   echo("the player deleted: " @ HeroBank.getPlayer());
}
