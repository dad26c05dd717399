// The game connection from script: a local client joins its own server,
// both ends raise their callbacks, remote commands go both ways, and the lag
// indicator and the endings behave as scripts see them.

function GameConnection::onConnectRequest(%this, %address, %a, %b)
{
   echo("onConnectRequest from " @ %address @ ": [" @ %a @ "] [" @ %b @ "]");
   if (%a $= "Intruder")
      return "Go away";
   return "";
}
function GameConnection::onConnect(%this, %a, %b)
{
   echo("onConnect: [" @ %a @ "] [" @ %b @ "] in ClientGroup " @ ClientGroup.isMember(%this));
}
function GameConnection::onConnectionAccepted(%this)
{
   echo("onConnectionAccepted: client is server connection " @ (%this == GameConnection::getServerConnection()));
}
function GameConnection::onDrop(%this, %reason)
{
   echo("onDrop: [" @ %reason @ "]");
}
function GameConnection::setLagIcon(%this, %state)
{
   echo("setLagIcon " @ %state);
}

// Without a client connection there is none to give; the question needs no
// connection object to be asked.
echo("getServerConnection: " @ GameConnection::getServerConnection());
%refused = new GameConnection();

// A script may refuse: both objects go and the reason comes back.
%refused.setConnectArgs("Intruder");
%id = %refused.getId();
echo("refused: [" @ %refused.connectLocal() @ "], still there: " @ isObject(%id));

new GameConnection(ServerConnection);
ServerConnection.setConnectArgs("Vorn");
echo("[" @ ServerConnection.connectLocal() @ "]");
echo("server connection is the client: " @ (ServerConnection.getServerConnection() == ServerConnection.getId()));
echo("server end is LocalClientConnection: " @ (LocalClientConnection.getAddress() $= "local"));
echo("AI controlled: " @ ServerConnection.isAIControlled() @ ", control object " @ ServerConnection.getControlObject() @ ", camera " @ ServerConnection.getCameraObject());
echo("setControlObject(RootGroup): " @ LocalClientConnection.setControlObject(RootGroup));
echo("setCameraObject(RootGroup): " @ LocalClientConnection.setCameraObject(RootGroup));
LocalClientConnection.clearCameraObject();
LocalClientConnection.setFirstPerson(true);
ServerConnection.setMissionCRC(1234);
echo("specialFog " @ $specialFog);

// Remote commands: the command is a tag; trailing empty arguments go.
function serverCmdGo(%client, %a, %b, %c)
{
   echo("serverCmdGo from the client's server end " @ (%client == LocalClientConnection.getId()) @ ": [" @ %a @ "] [" @ %b @ "] [" @ %c @ "]");
   commandToClient(%client, 'Result', '%1 wins', "guard");
}
function clientCmdResult(%text, %name)
{
   // A tag arrives as byte 1, its id here, a blank and the filled text.
   %tag = getSubStr(%text, 0, 1);
   %rest = getSubStr(%text, 1, 100);
   echo("clientCmdResult: tag byte " @ (%tag $= "\x01") @ ", id " @ (firstWord(%rest) == getTag('%1 wins')) @ ", text [" @ restWords(%rest) @ "], [" @ %name @ "]");
}
commandToServer('Go', 5, "", "");
commandToServer("Go", 6);
commandToServer('NoSuchCommand', "with \"quotes\"; and \\ backslashes");
commandToClient(RootGroup, 'Result', "nobody");
commandToClient(123456, 'Result', "nobody");

// The most a command carries: 19 arguments after it, either way.
function serverCmdNineteen(%client, %a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9, %a10, %a11, %a12,
                           %a13, %a14, %a15, %a16, %a17, %a18, %a19)
{
   echo("serverCmdNineteen: [" @ %a1 @ "] [" @ %a18 @ "] [" @ %a19 @ "]");
}
function clientCmdNineteen(%a1, %a2, %a3, %a4, %a5, %a6, %a7, %a8, %a9, %a10, %a11, %a12, %a13,
                           %a14, %a15, %a16, %a17, %a18, %a19)
{
   echo("clientCmdNineteen: [" @ %a1 @ "] [" @ %a18 @ "] [" @ %a19 @ "]");
}
commandToServer('Nineteen', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19);
commandToClient(LocalClientConnection, 'Nineteen', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                16, 17, 18, 19);

ServerConnection.setBlackOut(true, 0);

// The server end goes with the reason it was given; the client's end stays
// until it goes itself, and with it the server connection.
function later()
{
   echo("ghosts " @ ServerConnection.getGhostsActive() @ ", ping under a frame " @ (ServerConnection.getPing() < 64));
   LocalClientConnection.delete("Kicked out");
   echo("LocalClientConnection left: " @ !isObject(LocalClientConnection));
   %other = new GameConnection();
   ServerConnection.delete();
   echo("getServerConnection: " @ %other.getServerConnection());
   %other.delete();
}
schedule(300, 0, later);
