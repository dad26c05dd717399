// Weapons in hand: the props a weapon's datablocks make and where they
// hang, the lock nodes on the animated copy, taking the same weapon again,
// a second mount point cleared without a second prop, the persistent
// prop's name, weapons by upgrade number, the power rating a script may
// decide, the mounted-image names, and "createStateProp" scripts that
// answer garbage or delete the character.
$timeAdvance = 32;

datablock PlayerData(FighterData)
{
   shapeFile = "shapes/figure.dts";
   weaponName[0] = "Stick";
   weaponName[1] = "Punch";
};
datablock ShapeBaseImageData(LampImage) { shapeFile = "shapes/figure.dts"; };
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}

new GameConnection(ServerConnection);
ServerConnection.connectLocal();
new Player(Fighter) { dataBlock = FighterData; };
LocalClientConnection.setControlObject(Fighter);
LocalClientConnection.activateGhosting();
new ScriptObject(Punch);

datablock StatePropState(HeldState) { name = "start"; };
datablock StateProp(StickProp) { states[0] = HeldState; };
datablock StateProp(HolsterProp) { states[0] = HeldState; };
datablock StateProp(JunkProp) { states[0] = HeldState; };
datablock StateProp(TrapProp) { states[0] = HeldState; };

function StateProp::createStateProp(%data, %id)
{
   $made++;
   return new StatePropInstance(%data.getName() @ $made) { prop = %id; };
}
function JunkProp::createStateProp(%data, %id) { return "no such thing"; }
function TrapProp::createStateProp(%data, %id) { Trapped.delete(); return ""; }

datablock WeaponData(Stick) { propName = "StickProp"; lockNode = "hips"; weaponPowerRating = 1.5; };
datablock WeaponData(Pistol)
{
   propName = "StickProp";
   secondPropName = "HolsterProp";
   secondPropMountNodeIndex = 3;
   lockNode = "hips";
   secondLockNode = "eye";
   persistent = true;
   isGun = true;
};
datablock WeaponData(Bare) { isGun = false; };
datablock WeaponData(Junk) { propName = "JunkProp"; lockNode = "hips"; secondPropName = "HolsterProp"; };
datablock WeaponData(Trap) { propName = "TrapProp"; secondPropName = "HolsterProp"; };
function Pistol::getAdjustedWeaponPowerRating(%this) { return 2.5; }

// "weapon persistentProp lockdownNode | props at mount points 0 1 3 | hips eye"
function show()
{
   return testWeaponState(Fighter) @ " | " @ testPropAt(Fighter, 0) SPC testPropAt(Fighter, 1) SPC
          testPropAt(Fighter, 3) @ " | " @ testNodeControl(Fighter, "hips") SPC testNodeControl(Fighter, "eye");
}

schedule(200, 0, armed);

function armed()
{
   echo("unarmed: " @ show() @ ", rating " @ Fighter.getWeaponPowerRating());
   Fighter.setWeapon(Stick);
   echo("Stick: " @ show() @ ", rating " @ Fighter.getWeaponPowerRating());
   Fighter.setWeapon(Stick);
   echo("Stick again: " @ show() @ ", the first prop kept " @ isObject(StickProp1));
   Fighter.setWeapon(Pistol);
   echo("Pistol: " @ show() @ ", rating " @ Fighter.getWeaponPowerRating());
   Fighter.unmountWeapon(3);
   echo("unmountWeapon(3): " @ show() @ ", HolsterProp4 kept " @ isObject(HolsterProp4));

   echo("-- a weapon without a second prop clears mount point 1 when put down");
   Fighter.setWeapon(Bare);
   %loose = new StatePropInstance(Loose) { prop = StickProp; };
   Fighter.mountStateProp(Loose, 1);
   echo("Bare, with Loose at 1: " @ show());
   Fighter.setWeapon("NoSuchWeapon");
   echo("no weapon: " @ show() @ ", Loose kept " @ isObject(Loose));

   echo("-- by upgrade number: 0, a name that is no weapon, an empty name, out of range");
   %upgrades = "0 1 2 13 -1";
   for (%i = 0; %i < getWordCount(%upgrades); %i++)
   {
      %n = getWord(%upgrades, %i);
      Fighter.setWeaponByUpgradeNumber(%n);
      echo("  " @ %n @ ": " @ show());
   }

   echo("-- createStateProp answering garbage: no prop, no lock");
   Fighter.setWeapon(Junk);
   echo("Junk: " @ show());
   Fighter.setWeapon("");

   echo("-- createStateProp deleting the character");
   new Player(Trapped) { dataBlock = FighterData; };
   Trapped.setWeapon(Trap);
   echo("Trapped exists: " @ isObject(Trapped));

   echo("-- mounted-image names and the lockdown node");
   Fighter.setCurrentMountPropName("LampImage");
   Fighter.setAltCurrentMountPropName("LampImage");
   echo("combat update bit marked: " @ ((testNetDirtyMask(Fighter) & 2097152) != 0));
   Fighter.setPersistentPropName("LampImage");
   echo("persistent LampImage: slot 1 holds " @ Fighter.getMountedImage(1).getName() @ "; " @ show());
   Fighter.setLockdownNode("eye");
   echo("lockdown eye: " @ testWeaponState(Fighter));
   Fighter.setLockdownNode("nose");
   echo("lockdown nose: " @ testWeaponState(Fighter));
   Fighter.throwItem(Punch, "0 0 1");

   echo("-- a deleted weapon leaves the character unarmed");
   Fighter.setWeapon(Stick);
   Stick.delete();
   echo("after deleting Stick: " @ show() @ ", rating " @ Fighter.getWeaponPowerRating());
}
