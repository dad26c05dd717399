// Shared by the presentation tests (exec'd; it has no .out of its own): a
// tiny mission on a local client connection: the party "PlayerParty" of the
// leader "vorn" and two followers, the game state, an encounter group whose
// script object's "start" prints, and the sound record.
exec("./gui.cs");
datablock PlayerData(HeroData) { shapeFile = "shapes/figure.dts"; };
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();

function hero(%name, %at)
{
   %obj = new Player(%name) { dataBlock = HeroData; position = %at; };
   %obj.enableGravityOnPlayer(false);
   return %obj;
}
hero(vorn, "0 0 0");
hero(oskel, "2 0 0");
hero(prane, "-2 0 0");
new Party(PlayerParty);
PlayerParty.addMember(vorn);
PlayerParty.addMember(oskel);
PlayerParty.addMember(prane);
LocalClientConnection.setControlObject(vorn);
new GameState(KXAGameState) { isMale = true; ModifiedCrapIDString = "crap-7"; };

new ScriptObject(EncounterScript);
function EncounterScript::start(%this, %group, %object)
{
   echo("  start " @ (%group == FightGroup.getId() ? "FightGroup" : %group) @ " " @
        (%object == FightObject.getId() ? "FightObject" : %object));
}
new SimObject(FightObject);
new SimGroup(FightGroup) {
   new SimObject(NotAnEncounter);
   new Encounter(FirstEncounter) { encounterMusic = "dovik_ep2/permanent/Music_Score/battle"; };
   new Encounter(SecondEncounter) { encounterMusic = "dovik_ep2/ambience/wind"; };
};

function position(%obj) { return %obj.getPosition(); }
// The sound events started since the last call.
function sounds()
{
   %text = "";
   for (%i = 0; %i < testSoundEventCount(); %i++)
      %text = %text SPC getWord(testSoundEvent(%i), 0);
   testRecordSoundEvents(true);
   return trim(%text);
}
FMODInit();
testRecordSoundEvents(true);
