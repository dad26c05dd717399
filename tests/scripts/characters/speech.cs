// Speech bubbles over a local pair: the server copy holds the request, the
// client copy calls SpeakTS and ShutUp, and UpdateBubblePosTS every frame
// while it holds a bubble.
$timeAdvance = 32;

datablock PlayerData(TalkerData) { shapeFile = "shapes/man.dts"; boundingBox = "1 1 2"; bubbleOffset = "0 0 3"; };
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}

function SpeakTS(%anchor, %position, %name, %first, %second, %clear)
{
   echo("SpeakTS [" @ %anchor @ "] [" @ %position @ "] [" @ %name @ "] " @ %first @ " " @ %second @
        ", clears its ghost: " @ (%clear $= ($Ghost @ ".clearSpeechBubble();")));
}
function ShutUp(%name) { echo("ShutUp [" @ %name @ "]"); }
function UpdateBubblePosTS(%anchor, %position, %bubble)
{
   $Updates++;
   $LastAnchor = %anchor;
   $LastBubble = %bubble;
}

function strRepeat(%text, %count)
{
   %out = "";
   for (%i = 0; %i < %count; %i++)
      %out = %out @ %text;
   return %out;
}

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
new TSStatic(Floor) { shapeName = "shapes/floor.dts"; };
new Player(Talker) { dataBlock = TalkerData; position = "1 2 0"; };
LocalClientConnection.setControlObject(Talker);
LocalClientConnection.activateGhosting();
new GuiControl(FirstBubble);
new GuiControl(SecondBubble);
%unnamed = new GuiControl();

Talker.requestSpeak(NoSuchBubble, 1, 2);
Talker.requestSpeak(strRepeat("b", 300), 1, 2);


function ghosted()
{
   $Ghost = ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(Talker));
   // Two requests before a packet arrive as one, for the second bubble.
   Talker.requestSpeak(FirstBubble, 1, 2);
   Talker.requestSpeak(SecondBubble, 3, 4);
   schedule(100, 0, spoken);
}

function spoken()
{
   $Updates = 0;
   schedule(320, 0, counted);
}

function counted()
{
   echo("updates while it speaks: " @ ($Updates >= 9) @ ", anchor " @ $LastAnchor @ ", bubble is SecondBubble: " @
        ($LastBubble == SecondBubble.getId()));
   // Deleting the control stops them at once.
   SecondBubble.delete();
   $Updates = 0;
   schedule(100, 0, afterDelete);
}

function afterDelete()
{
   echo("updates after the control went: " @ $Updates);
   Talker.requestSpeak(FirstBubble, 5, 6);
   schedule(100, 0, afterFirst);
}

function afterFirst()
{
   // clearSpeechBubble on the server copy clears its client copy's bubble too.
   Talker.clearSpeechBubble();
   $Updates = 0;
   schedule(100, 0, afterClear);
}

function afterClear()
{
   echo("updates after clearSpeechBubble: " @ $Updates);
   Talker.requestSpeak($Unnamed, 0, 0);
   schedule(100, 0, afterUnnamed);
}

function afterUnnamed()
{
   Talker.clearSpeak();
   schedule(100, 0, eval, "echo(\"done\");");
}

$Unnamed = %unnamed;
schedule(200, 0, ghosted);
