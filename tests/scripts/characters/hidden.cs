// Hidden characters keep to the ground: one hidden before it is given a
// destination walks there, one hidden on its way arrives all the same, and
// one hidden and shown again walks as if it never was.
$timeAdvance = 32;

datablock PlayerData(WalkerData)
{
   shapeFile = "shapes/man.dts";
   boundingBox = "1 1 2";
   maxForwardSpeed = 5;
};
function WalkerData::onReachDestination(%data, %obj)
{
   echo(%obj.getName() @ " onReachDestination, near it: " @
        (VectorDist(%obj.getPosition(), %obj.getMoveDestination()) < 0.5));
}

exec("./floorWorld.cs");

function onTheGround(%obj) { return %obj.getName() @ " on the ground " @ (getWord(%obj.getPosition(), 2) > -0.1); }

function start()
{
   character(HiddenFirst, WalkerData, "0 0 0").setHidden(true);
   HiddenFirst.setDestination("10 0 0");
   character(HiddenOnItsWay, WalkerData, "0 5 0").setDestination("10 5 0");
   HiddenOnItsWay.setHidden(true);
   character(ShownAgain, WalkerData, "0 10 0").setHidden(true);
   ShownAgain.setHidden(false);
   ShownAgain.setDestination("10 10 0");
   schedule(1000, 0, halfway);
}

function halfway()
{
   echo("after 1 s: " @ onTheGround(HiddenFirst) @ ", " @ onTheGround(HiddenOnItsWay) @ ", " @
        onTheGround(ShownAgain));
   // Standing hidden, it is sent off again.
   HiddenFirst.stop();
   HiddenFirst.setDestination("0 0 0");
}

schedule(200, 0, start);
schedule(5000, 0, eval, "echo(\"the end: \" @ onTheGround(HiddenFirst) @ \", at the start again: \" @ " @
                        "(VectorDist(HiddenFirst.getPosition(), \"0 0 0\") < 0.5));");
