// A character above no ground falls; after 10 s in the air it is put back
// 2 units above its fall-reset position (the origin's (0, 0, 10) unless
// set), and its air time starts again.
$timeAdvance = 32;

datablock PlayerData(FallerData) { shapeFile = "shapes/man.dts"; boundingBox = "1 1 2"; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
new Player(Faller) { dataBlock = FallerData; position = "3 4 5"; };
Faller.setHitPoints(10);

function check(%label)
{
   %z = getWord(Faller.getPosition(), 2);
   echo(%label @ ": x " @ getWord(Faller.getPosition(), 0) @ ", back up: " @ (%z > 10 && %z <= 12));
}
schedule(9900, 0, check, "before 10 s");
schedule(10100, 0, check, "after 10 s");
schedule(10200, 0, eval, "Faller.setFallResetPosition(\"1 2 3\");");
// The body's centre goes to 2 above the reset position, its feet 1 below that.
schedule(20200, 0, eval, "echo(\"second reset near (1, 2, 4): \" @ (VectorDist(Faller.getPosition(), \"1 2 4\") < 1));");
