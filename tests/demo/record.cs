// A recording for the layout check: a local client records while the
// server changes a scope-always object and the client sends moves.
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
$object = new SimpleNetObject();
LocalClientConnection.activateGhosting();

function startIt()
{
   ServerConnection.startRecording("layout.dem");
   schedule(100, 0, say, "a longer message that takes more than a few bytes");
   schedule(400, 0, stopIt);
}
function say(%text)
{
   $object.setMessage(%text);
}
function stopIt()
{
   ServerConnection.stopRecording();
   echo("recorded");
}
schedule(200, 0, startIt);
