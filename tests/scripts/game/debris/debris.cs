// Debris pieces on the client of a local pair: the datablock's repairs,
// the launch of a piece never placed, the flight under gravity and the
// speed limit, the first contact with the ground, the three ends of the
// bounces and the lifetimes.
datablock DebrisData(Broken) {
   numBounces = -1;
   minSpinSpeed = 20;
   maxSpinSpeed = 10;
   elasticity = 20;
   lifetime = 2000;
};
echo("repaired: bounces " @ Broken.numBounces @ ", spin " @ Broken.minSpinSpeed @ " to " @
     Broken.maxSpinSpeed @ ", elasticity " @ Broken.elasticity @ ", lifetime " @ Broken.lifetime);
datablock DebrisData(NotANumber) { friction = "nan"; velocity = 2; velocityVariance = 3; };
echo("repaired: friction " @ NotANumber.friction @ ", variance " @ NotANumber.velocityVariance);

datablock DebrisData(Plain) { lifetime = 10; numBounces = 3; };
datablock DebrisData(Thrown) { lifetime = 10; velocity = 6; };
datablock DebrisData(Heavy) { lifetime = 10; gravModifier = 2; terminalVelocity = 5; };
datablock DebrisData(Ends) { lifetime = 10; numBounces = 1; explodeOnMaxBounce = true; };
datablock DebrisData(Lies) { lifetime = 10; numBounces = 1; snapOnMaxBounce = true; };
datablock DebrisData(Stays) { lifetime = 10; numBounces = 1; staticOnMaxBounce = true; };
datablock DebrisData(Short) { lifetime = 3; lifetimeVariance = 1; };
datablock DebrisData(Shorter) { lifetime = 3; lifetimeVariance = 1.5; };

%early = new Debris() { dataBlock = Plain; };
echo("without a connection: " @ isObject(%early));

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();
new TSStatic(Ground) { shapeName = "shapes/ground.dts"; };
setRandomSeed(7);

function watch(%obj, %label, %frames)
{
   if (!isObject(%obj))
   {
      echo(%label @ ": deleted");
      return;
   }
   echo(%label @ ": " @ %obj.getPosition());
   if (%frames > 0)
      schedule(32, 0, watch, %obj, %label, %frames - 1);
}

function pieceOf(%data, %position, %velocity)
{
   %piece = new Debris() { dataBlock = %data; };
   if (%position !$= "")
      %piece.init(%position, %velocity);
   return %piece;
}

function rising()
{
   echo("--- never placed");
   %piece = pieceOf(Plain);
   echo("member of the connection: " @ (%piece.getGroup() == ServerConnection.getId()));
   watch(%piece, "4 up", 3);
   %thrown = pieceOf(Thrown);
   watch(%thrown, "6 up", 3);
   schedule(200, 0, placed);
}

function placed()
{
   echo("--- placed");
   %piece = pieceOf(Plain, "0 0 10", "1 0 0");
   watch(%piece, "init", 3);
   %heavy = pieceOf(Heavy, "5 0 10", "0 0 0");
   watch(%heavy, "terminal 5", 12);
   schedule(400, 0, landing);
}

function landing()
{
   echo("--- landing");
   $plain = pieceOf(Plain, "0 5 0.5", "0 0 -3");
   $ends = pieceOf(Ends, "2 5 0.5", "0 0 -3");
   $lies = pieceOf(Lies, "4 5 0.5", "0 0 -3");
   $stays = pieceOf(Stays, "6 5 0.5", "0 0 -3");
   watch($plain, "three bounces", 8);
   watch($ends, "explode", 8);
   watch($lies, "snap", 8);
   watch($stays, "static", 8);
   schedule(600, 0, lifetimes);
}

function lifetimes()
{
   echo("--- lifetimes");
   %low = 10;
   %high = -10;
   for (%i = 0; %i < 200; %i++)
   {
      %piece = pieceOf(Short, "0 0 100", "0 0 0");
      %left = %piece.lifetime;
      if (%left < %low)
         %low = %left;
      if (%left > %high)
         %high = %left;
      %piece.delete();
   }
   echo("lifetime 3, variance 1: " @ (%low >= 0) @ " " @ (%high <= 4) @ " " @ (%low < 0.5) @ " " @
        (%high > 3.5));
   for (%i = 0; %i < 50; %i++)
   {
      %piece = pieceOf(Shorter, "0 0 100", "0 0 0");
      if (%piece.lifetime < 0)
         break;
      %piece.delete();
   }
   echo("negative lifetime drawn: " @ (%piece.lifetime < 0));
   watch(%piece, "negative", 2);
}

schedule(32, 0, rising);
