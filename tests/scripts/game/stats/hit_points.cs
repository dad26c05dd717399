// Hit points: kept within 0 and the maximum, announced to the datablock
// ("onDamage" with the loss and the loss asked for, "onKilled" at 0,
// "onResurrect" above 0 again), and sent to the client in 10 bits.
exec("./setup.cs");

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new Player(Hero) { dataBlock = HeroData; };
LocalClientConnection.setControlObject(Hero);
echo("new: " @ Hero.getHitPoints() @ " of " @ Hero.getMaxHitPoints() @ ", alive " @ Hero.isAlive());

echo("to 50 from 1:");
Hero.setHitPoints(50);
echo("healing 10 from 50 of 100:");
Hero.healHP(10);
Hero.setHitPoints(100);
echo("healing at full:");
Hero.healHP(10);
echo("to 0:");
Hero.setHitPoints(0);
echo("alive " @ Hero.isAlive() @ ", damage percent " @ Hero.getDamagePercent());
echo("from 0 to 5:");
Hero.setHitPoints(5);
echo("below 0 and above the maximum:");
Hero.setHitPoints(-20);
Hero.setHitPoints(5000);
echo("now " @ Hero.getHitPoints());
echo("healHPPercentage(-1000):");
Hero.healHPPercentage(-1000);
echo("now " @ Hero.getHitPoints());
Hero.setHitPoints(40);
echo("healHPPercentage(25) from 40:");
Hero.healHPPercentage(25);
echo("now " @ Hero.getHitPoints());

echo("maximum bonus: " @ Hero.getHPMaxBonus());
Hero.incrementHPMaxBonus();
Hero.setHPMaxBonus(Hero.getHPMaxBonus() + 1399);
echo("maximum with 1400 bonus " @ Hero.getMaxHitPoints());
Hero.setHitPoints(1500);
schedule(200, 0, client);

function client()
{
   %ghost = ghostOf(Hero);
   echo("the client sees " @ %ghost.getHitPoints() @ " of 1500, bonus " @ %ghost.getHPMaxBonus());
   Hero.setHitPoints(70);
   schedule(200, 0, clientAgain);
}

function clientAgain()
{
   echo("the client follows: " @ ghostOf(Hero).getHitPoints());
   Hero.refreshHitPoints();
   echo("refreshed: " @ Hero.getHitPoints() @ " of " @ Hero.getMaxHitPoints());
   ServerConnection.delete();
}
