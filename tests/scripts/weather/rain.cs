// How many drops a client makes of rain that asks for more than it keeps:
// the server's count, percentage and the density preference stay what
// script made them, the client makes at most 65536 drops (and warns once
// each time the ask goes beyond that), and the connection stays up.
function onGhostAlwaysStarted(%count) {}
datablock PrecipitationData(Drizzle) { dropSize = 0.5; };

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
LocalClientConnection.activateGhosting();

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

function drops(%label)
{
   %copy = ghostOf(Rain);
   echo(%label @ ": " @ (isObject(%copy) ? testPrecipitationDrops(%copy) : "no client copy") @
        " drops, connected " @ (isObject(ServerConnection) && isObject(LocalClientConnection)));
}

new Precipitation(Rain) { dataBlock = Drizzle; };
schedule(100, 0, start);

function start()
{
   drops("the default rain");
   Rain.setPercentage(20);
   schedule(100, 0, twenty);
}

function twenty()
{
   drops("percentage 20");
   $pref::precipitationDensity = 2000;
   Rain.setPercentage(1);
   schedule(100, 0, dense);
}

function dense()
{
   drops("density 2000, percentage 1, still beyond (no second warning)");
   echo("the server keeps: numDrops " @ Rain.numDrops @ ", density " @ $pref::precipitationDensity);
   $pref::precipitationDensity = 1;
   Rain.setPercentage(0.5);
   schedule(100, 0, half);
}

function half()
{
   drops("density 1, percentage 0.5");
   Rain.setPercentage(20);
   schedule(100, 0, again);
}

function again()
{
   drops("percentage 20 again");
   Rain.delete();
}
