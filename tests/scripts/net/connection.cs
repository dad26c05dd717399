// A plain NetConnection from script: it cannot have a server end made for
// it, answers its queries with neutral values and sends nothing while it is
// not connected.

%c = new NetConnection();
echo("getAddress: " @ %c.getAddress());
echo("ping " @ %c.getPing() @ ", loss " @ %c.getPacketLoss() @ ", ghosts " @ %c.getGhostsActive());
echo("resolveGhostID(4096): " @ %c.resolveGhostID(4096));
echo("resolveGhostID(0): " @ %c.resolveGhostID(0));
echo("resolveObjectFromGhostIndex(0): " @ %c.resolveObjectFromGhostIndex(0));
echo("getGhostID of a plain object: " @ %c.getGhostID(RootGroup));
%c.setSimulatedNetParams(0.5, 100);
%c.checkMaxRate();
%c.clearPaths();

// msg finds its first argument by name or id; no connection, no message.
msg(RootGroup, "nobody hears this");
msg(%c, "nor this: no peer");
msg(123456789, "nor this");

// A local connect needs a class a peer may create: both objects go.
%id = %c.getId();
echo("connectLocal: \"" @ %c.connectLocal() @ "\"");
echo("still there: " @ isObject(%id) @ ", LocalClientConnection: " @ isObject(LocalClientConnection));

// Connecting over the packet device starts here; nobody answers.
%d = new NetConnection();
%d.connect("anywhere:28000");
%d.delete();

DNetSetLogging(1);
DNetSetLogging("false");
echo("netBitsSent " @ $Stats::netBitsSent @ ", netBitsReceived " @ $Stats::netBitsReceived @ ", netGhostUpdates " @ $Stats::netGhostUpdates);

// The run goes on frame by frame while something is scheduled.
function tick(%n)
{
   echo("tick " @ %n @ " at " @ getSimTime());
   if (%n < 3)
      schedule(50, 0, tick, %n + 1);
}
tick(1);
