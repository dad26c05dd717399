// Encounters and their won state in the game state: a first encounter
// creates its field, a won one switches itself off unless it respawns, and
// the script field reports a name that finds nothing.
echo("without a game state:");
new Encounter(Early) { active = true; };
echo("Early active " @ Early.getActive());

new GameState(Story);
new Encounter(Dock) { active = true; };
echo("Dock: Encounter_Dock '" @ Story.Encounter_Dock @ "', active " @ Dock.getActive() @
     ", dirty " @ Story.isDirty());
Story.setDirty(false);
new Encounter(Pier);
echo("Pier, a second field: '" @ Story.Encounter_Pier @ "', dirty " @ Story.isDirty());
Dock.delete();
Pier.delete();

function addWon(%value, %respawn)
{
   Story.Encounter_Dock = %value;
   %e = new Encounter(Dock) { active = true; respawn = %respawn; };
   echo("won '" @ %value @ "', respawn " @ %respawn @ ": active " @ %e.getActive() @
        ", respawn " @ %e.getRespawn());
   %e.delete();
}
addWon("1", false);
addWon("10", false);
addWon("1", true);
addWon("0", false);
addWon("x1", false);

echo("an unnamed encounter:");
new SimGroup(Holder) { new Encounter() { active = true; }; };
echo("active " @ Holder.getObject(0).getActive());
Holder.delete();

echo("a name of 300 characters:");
%long = "";
for (%i = 0; %i < 30; %i++)
   %long = %long @ "LongName__";
%e = new Encounter(%long);
echo("key cut to " @ strlen("Encounter_") + 255 @ ": '" @
     Story.getFieldValue("Encounter_" @ getSubStr(%long, 0, 255)) @ "'");
%e.delete();

echo("music: " @ Early.encounterMusic);
echo(Early.encounterSuccessMusic @ ", " @ Early.encounterFailMusic);
new ScriptObject(Runner);
echo("script = Runner:");
Early.script = Runner;
echo("script = Nobody:");
Early.script = Nobody;
Early.script = Nobody;
echo("setScript(Runner) then the runner is deleted:");
Early.setScript(Runner);
echo("script '" @ Early.script @ "'");
Runner.delete();
echo("script '" @ Early.script @ "'");
Early.setScript(Nobody);
echo("setScript(Nobody) is silent: '" @ Early.script @ "'");
Early.delete();
Story.delete();
