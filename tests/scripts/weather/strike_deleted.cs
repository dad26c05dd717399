// Strikes of both lightning kinds whose object is deleted while their event
// waits to be sent: the event is dropped, the client never sees the strike,
// and the game goes on.
datablock LightningData(Storm) { category = "storm"; };
datablock WeatherLightningData(Sky) { category = "storm"; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

new Lightning(Bolts) { dataBlock = Storm; position = "0 0 100"; strikeRadius = 100; };
// A strike every tick keeps one waiting for the next packet.
new WeatherLightning(Flashes) { dataBlock = Sky; position = "0 0 50"; scale = "100 100 100"; strikesPerMinute = 60000; };

schedule(500, 0, strikeAndDelete);
function strikeAndDelete()
{
   echo("ghosts: " @ (LocalClientConnection.getGhostID(Bolts) != -1) @ (LocalClientConnection.getGhostID(Flashes) != -1));
   Bolts.strikeRandomPoint();
   Bolts.delete();
   Flashes.delete();
   echo("both deleted with their strikes queued");
   schedule(500, 0, afterwards);
}
function afterwards()
{
   echo("still running: " @ isObject(Bolts) @ isObject(Flashes) @ ", connected " @ isObject(ServerConnection));
   ServerConnection.delete();
}
