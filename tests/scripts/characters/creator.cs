// Creator looks over a local pair: the created member dressed from the game
// state's record, its ghost wearing the same after an update, the creator
// methods, and the characters that are not the created member.
$timeAdvance = 32;

datablock PlayerData(VornData) { shapeFile = "shapes/vorn.dts"; boundingBox = "1 1 2"; hairPivot = "hair_JNT"; pivotAngle = 30; };
datablock PlayerData(DressedData) { shapeFile = "shapes/vorn.dts"; boundingBox = "1 1 2"; damageCrapItems = "shirt"; };
datablock PlayerData(UndressedData) { shapeFile = "shapes/vorn.dts"; boundingBox = "1 1 2"; };
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
function Player::SetCRAPDamageUnhurt(%this)
{
   echo("SetCRAPDamageUnhurt on " @ %this.getName());
   %this.setCrap("shirt", "blue");
}

// Thirteen numbers for twelve types: the last names no type.
new GameState(Story);
Story.updateCrap("1 0 1 0 0 0 0 0 0 0 0 0 0");
for (%i = 0; %i < 13; %i++)
{
   Story.Crap_ColorR[%i] = "0 1 1 1";
   Story.Crap_ColorG[%i] = "0.5 0.5 0.5 1";
   Story.Crap_ColorB[%i] = "0.25 1 0.5 1";
}

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
new Player(Vorn) { dataBlock = VornData; position = "0 0 0"; };
new Player(Dressed) { dataBlock = DressedData; position = "300 0 0"; };
new Player(Undressed) { dataBlock = UndressedData; position = "600 0 0"; };
LocalClientConnection.setControlObject(Vorn);
LocalClientConnection.activateGhosting();

function looks(%label, %who)
{
   %text = "";
   %types = "shirt hat hands eyebrows eyebrows1 eyes accessories";
   for (%i = 0; %i < getWordCount(%types); %i++)
      %text = %text @ " " @ getWord(%types, %i) @ "=" @ %who.getCurrentCrapItemType(getWord(%types, %i));
   echo(%label @ ":" @ %text @ ", face [" @ %who.getCurrentCrapEyebrows() @ "] [" @ %who.getCurrentCrapEyes() @
        "] [" @ %who.getCurrentCrapNose() @ "] [" @ %who.getCurrentCrapMouth() @ "]");
}

echo("types: " @ Vorn.getCrapItems());
looks("Vorn", Vorn);
looks("Dressed", Dressed);
Vorn.dumpCrap();

function ghosted()
{
   $Ghost = ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(Vorn));
   looks("ghost", $Ghost);
   echo("shirt colour 0: " @ Vorn.getItemColorIRGB("shirt", 0) @ ", red at half: " @
        Vorn.getItemTypeColorIRGB("shirt", "red", 0, 0.5) @ ", at 3: " @ Vorn.getItemTypeColorIRGB("shirt", "red", 0, 3));
   echo("no selection: " @ Vorn.getItemColorIRGB("eyes", 0) @ ", unknown type: " @
        Vorn.getItemTypeColorIRGB("coat", "red", 0));
   echo("hue of green: " @ Vorn.getItemTypeColorHue("shirt", "red", 1) @ ", of blue: " @
        Vorn.getItemTypeColorHue("shirt", "blue", 2));

   // The ghost changes nothing of its own.
   $Ghost.randomCrap();
   $Ghost.setCrap("shirt", "red");
   $Ghost.setNextCrapItemType("hat");
   looks("ghost after its own calls", $Ghost);

   Vorn.setNextCrapItemType("shirt");
   echo("forward: " @ Vorn.getCurrentCrapItemType("shirt"));
   Vorn.setNextCrapItemType("shirt", false);
   echo("back: " @ Vorn.getCurrentCrapItemType("shirt"));
   Vorn.setCrap("shirt", "RED");
   Vorn.setCrap("shirt", "green");
   Vorn.setCrap("coat", "red");
   echo("setCrap: " @ Vorn.getCurrentCrapItemType("shirt"));
   schedule(100, 0, updated);
}

function updated()
{
   looks("ghost after the update", $Ghost);
   Story.Crap_Parts[0] = 1;
   Story.Crap_ColorR[0] = "0.5 1 1 1";
   Vorn.SyncCrapWithGameState();
   schedule(100, 0, synced);
}

function synced()
{
   looks("ghost after the sync", $Ghost);
   echo("shirt colour 0: " @ Vorn.getItemColorIRGB("shirt", 0));
   Vorn.randomCrap();
   echo("random face parts are items: " @ (Vorn.getCurrentCrapEyes() $= "a") @ " " @ (Vorn.getCurrentCrapMouth() $= "a"));
}

schedule(200, 0, ghosted);
