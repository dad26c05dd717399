// What the state-prop tests share: a local pair with ghosting, and the
// client copy of a server object.
FMODInit();
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

// Script events call this on the server copy.
function StatePropInstance::note(%this, %text)
{
   echo("  " @ getSimTime() - $start @ " ms: " @ %this.getName() @ " " @ %text @ " [" @
        testStatePropClock(%this) @ "]");
}
