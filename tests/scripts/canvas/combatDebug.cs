// The combat director's debug overlay, read through the 2-D text record:
// the queue's requests (the attack named by the flight, the AI name, the
// combat button's name or "Unknown"; the attacker's colour by its side) and
// every timer bank of "InitiativeTimerGroup", subsets included, with its
// state.  Nothing is drawn out of combat, without the debug switch, or with
// 50 requests queued.  The combat is paused, so the queue holds still.
// The game view draws it over the world.
exec("./canvasSteps.cs");
createCanvas("Combat debug");
new GuiControlProfile(GuiDefaultProfile) { fontType = "Blambot Casual"; fontSize = 24; };
datablock PlayerData(HeroData) { shapeFile = "shapes/plain.dts"; };
datablock CombatButtonData(PunchButton) { buttonTextID = 3; menuName = "Punch"; };
new CombatButtonData();
function PunchButton::describe(%this) { return "a punch, text " @ %this.buttonTextID @ ", menu " @ %this.menuName; }
echo("a button's name is its namespace: " @ PunchButton.describe());

new Player(Oskel) { dataBlock = HeroData; };
new Player(Guard) { dataBlock = HeroData; };
new Party(Enemies);
Enemies.setEnemyParty(true);
Enemies.addMember(Guard);
new SimGroup(Nobody);
new CombatDirector(Director);

new SimSet(InitiativeTimerGroup) {
   new InitiativeTimerBank(OskelBank);
   new InitiativeTimerBank(GuardBank);
   new SimSet() { new InitiativeTimerBank(SpareBank); };
};
new Inventory(OskelItems);
new Inventory(GuardItems);
OskelBank.attachToInventory(OskelItems, Oskel);
GuardBank.attachToInventory(GuardItems, Guard);

function overlay(%what)
{
   echo(%what);
   testRecordText(true);
   testRenderDirectorDebug(Director);
   testRecordedText();
   testRecordText(false);
}

Director.pauseCombat(true);
Director.addCombatQueueItem(PunchButton.getId(), "Oskel", "Guard", "", false, false, false);
overlay("out of combat and without the switch: nothing");
Director.enableDebug(true);
overlay("the switch on, out of combat: nothing");
Director.beginCombat(Nobody);
OskelBank.activate();
GuardBank.activate();
GuardBank.pause();
Director.addAICombatQueueItem(0, "Guard", "Oskel", "", false, false, "Sweep");
Director.addAICombatQueueItem(0, "Guard", "Nobody", "", false, false, "");
Director.addCombatQueueItem(PunchButton.getId(), Oskel.getId() SPC Guard.getId(), "Guard", "", false, false,
                            false);
Director.addFleeingQueueItem();
Director.addCombatQueueItem(PunchButton.getId() + 1, "Oskel", "Guard", "", false, false, false);
overlay("in combat, x y: r g b a: text (a button without a name, the one declared next, is \"Unknown\")");

for (%i = 6; %i < 50; %i++)
   Director.addFleeingQueueItem();
overlay("50 requests: nothing at all");

// The game view draws the overlay after the world, over one frame.
Director.flushCombatQueue();
datablock CameraData(CamData) { category = "cameras"; };
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();
new Camera(Cam) { dataBlock = CamData; };
LocalClientConnection.setControlObject(Cam);
new GuiControl(Screen) { Extent = "1280 800";
   new GameTSCtrl(View) { Position = "0 0"; Extent = "1280 800"; };
};
Canvas.setContent(Screen);
schedule(500, 0, throughTheView);
function throughTheView()
{
   testRecordText(true);
   schedule(1, 0, seen);
}
function seen()
{
   echo("through the game view, one frame:");
   testRecordedText();
   testRecordText(false);
   ServerConnection.delete();
   quit();
}
