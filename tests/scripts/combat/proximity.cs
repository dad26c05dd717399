// The controlled character's combat proximity test: an enemy taunts once
// inside its taunt radius (and that is all it does on that pass), starts
// its encounter inside its combat radius ("beginTransition" on the
// encounter's script object) unless the encounter is inactive, which ends
// the pass; a dead enemy never taunts; the encounter is found in the group
// above the enemy's.
exec("./setup.cs");

function GuardData::onTaunt(%data, %id) { echo("  onTaunt " @ nameOf(%id)); }
function DockScript::beginTransition(%this, %group, %player)
{
   echo("  beginTransition " @ nameOf(%group) @ " " @ nameOf(%player) @ ", director active " @
        Director.combatIsActive() @ ", hero in combat " @ testInCombat(%player));
}

new Player(Hero) { dataBlock = HeroData; };
new ScriptObject(DockScript);
new SimGroup(Harbour) {
   new Encounter(DockFight) { script = "DockScript"; active = true; };
   new SimGroup(Dock) {
      new Player(Guard1) { dataBlock = GuardData; position = "20 0 0"; };
      new Player(Guard2) { dataBlock = GuardData; position = "40 0 0"; };
   };
};
new Player(Loner) { dataBlock = GuardData; position = "100 0 0"; };

function place(%obj, %x) { %obj.setTransform(%x SPC "0 0 0 0 1 0"); }
function pass(%what)
{
   echo(%what @ ":");
   testCombatProximity(Hero);
   Director.setCombatActive(false);
}

place(Guard1, 3);
pass("Guard1 inside both radii, first pass");
pass("second pass");
echo("  Guard1's encounter " @ nameOf(Guard1.getEncounter()));

Guard1.hasTaunted = false;
Guard1.setHitPoints(0);
pass("Guard1 dead");
Guard1.setHitPoints(40);

place(Guard1, 20);
place(Guard2, 6);
pass("Guard2 inside the taunt radius only");
pass("again: no second taunt");

echo("the list runs newest first: Loner, Guard2, Guard1, Hero");
place(Loner, 3);
Loner.hasTaunted = true;
pass("Loner has no encounter above its group");
Loner.testAgainstThisGuyForCombat = false;

DockFight.active = false;
place(Guard2, 2);
place(Guard1, 6);
Guard1.hasTaunted = false;
pass("an inactive encounter of Guard2 ends the pass before Guard1 taunts");
DockFight.active = true;
pass("active again");
place(Guard2, 50);
pass("Guard2 gone");
Guard1.setOskel(true);
Guard1.hasTaunted = false;
pass("Oskel is never tested");
