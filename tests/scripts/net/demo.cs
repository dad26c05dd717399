// A demo: a local client records what it receives while a scope-always
// object's message changes twice; a new connection then plays the file back
// without any server and prints the same messages.

function GameConnection::onConnectionAccepted(%this)
{
   echo("onConnectionAccepted");
}
function demoPlaybackComplete()
{
   echo("demoPlaybackComplete at " @ getSimTime() @ ", the playing connection is still there: " @ isObject($player));
   schedule(50, 0, afterPlayback);
}
function afterPlayback()
{
   echo("after playback: connection gone " @ !isObject($player) @ ", demoTitle field was " @ $title);

   // A missing file: the connection goes at once.
   $missing = new GameConnection();
   echo("missing file: " @ $missing.playDemo("demos/none.dem") @ ", connection gone " @ !isObject($missing));
}

datablock SimDataBlock(DemoBlock) { kind = "shared"; };
new GameConnection(ServerConnection);
ServerConnection.demoTitle = "A short recording";
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
$object = new SimpleNetObject();
LocalClientConnection.activateGhosting();

function startIt()
{
   ServerConnection.startRecording("demos/recording.dem");
   echo("recording: " @ ServerConnection.isDemoRecording());
   schedule(100, 0, say, "first");
   schedule(300, 0, say, "second");
   schedule(500, 0, stopIt);
}
function say(%text)
{
   echo("server object says " @ %text);
   $object.setMessage(%text);
}
function stopIt()
{
   ServerConnection.stopRecording();
   echo("recording after stopRecording: " @ ServerConnection.isDemoRecording());
   ServerConnection.delete();
   LocalClientConnection.delete();
   $object.delete();
   schedule(100, 0, playIt);
}
function playIt()
{
   $player = new GameConnection();
   echo("playDemo: " @ $player.playDemo("demos/recording.dem"));
   $title = $player.demoTitle;
   echo("playing: " @ $player.isDemoPlaying() @ ", ghosts " @ $player.getGhostsActive());
   schedule(100, 0, whilePlaying);
}
// Frames run while something is scheduled: keep one scheduled until the
// playback is over.
function whilePlaying()
{
   if (!isObject($player))
      return;
   if (!$reported)
      echo("still playing: " @ $player.isDemoPlaying());
   $reported = true;
   schedule(100, 0, whilePlaying);
}

schedule(300, 0, startIt);
