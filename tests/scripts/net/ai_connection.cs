// AI connections: a connection without a peer that scripts drive through
// one move, set field by field.

function AIConnection::onConnect(%this, %name, %kind)
{
   echo("onConnect: [" @ %name @ "] [" @ %kind @ "] in ClientGroup " @ ClientGroup.isMember(%this));
}

%bot = aiConnect("bot", "a");
echo("aiConnect gave the new connection: " @ (%bot.getClassName() $= "AIConnection"));
echo("address " @ %bot.getAddress() @ ", AI controlled " @ %bot.isAIControlled());

// Axes clamp to -1..1; angles to -pi..pi, kept as 0..2pi; names in any case.
%bot.setMove("YAW", -1);
%bot.setMove("x", 3);
%bot.setMove("Pitch", 10);
%bot.setMove("z", -0.25);
%bot.setMove("speed", 7);
echo("yaw " @ %bot.getMove("yaw") @ ", x " @ %bot.getMove("X") @ ", pitch " @ %bot.getMove("pitch") @ ", z " @ %bot.getMove("z") @ ", speed " @ %bot.getMove("speed"));

%bot.setFreeLook(true);
echo("free look " @ %bot.getFreeLook());
%bot.setTrigger(2, true);
%bot.setTrigger(6, true);
%bot.setTrigger(-1, true);
echo("trigger 2 " @ %bot.getTrigger(2, 0) @ ", trigger 6 " @ %bot.getTrigger(6, 0) @ ", trigger 0 " @ %bot.getTrigger(0, 0));
// getTrigger is registered for two arguments after the object.
echo("getTrigger(2): [" @ %bot.getTrigger(2) @ "]");

// Messages posted to it are dropped: nothing would ever send them.
commandToClient(%bot, 'Anything', 1);
echo("commands to it vanish");
%bot.delete();
