// Cover props in attacks: only objects of exactly the cover prop class are
// chosen (from the prop group, in the arc once a target is taken, within
// the radius of the aim point after the aimed prop, or the aimed prop of a
// single-target attack); they take the damage before any defence, none of
// a heal, and land it with the targets.
exec("./setup.cs");
datablock StatePropState(StartState) { name = "start"; };
datablock StatePropState(DestroyedState) { name = "destroyed"; };
datablock StateProp(CrateProp) { states[0] = StartState; states[1] = DestroyedState; };
function onCoverDestroyed() { echo("  onCoverDestroyed"); }
function CombatStatePropInstance::testPropDestroyed(%this) { echo("  testPropDestroyed " @ %this.getName()); }

new Player(Striker) { dataBlock = HeroData; position = "0 0 0"; };
new Player(Guard) { dataBlock = GuardData; position = "0 5 0"; };
Guard.setHitPoints(40);
new Party(Foes);
Foes.addMember(Guard);
new Marker(Hideout) { position = "1 6 0"; MeleeAttackProtected = true; };

new SimGroup(Props) {
   new CombatStatePropInstance(Crate) { prop = CrateProp; hitPoints = 30; position = "1 6 0";
                                        coveredMarkerName = "Hideout"; };
   new CombatStatePropInstance(Barrel) { prop = CrateProp; hitPoints = 100; position = "-12 0 0"; };
   new StatePropInstance(Lamp) { prop = CrateProp; position = "0 6 0"; };
   new Player(Bystander) { dataBlock = GuardData; position = "0 7 0"; };
   new CombatStatePropInstance(Far) { prop = CrateProp; hitPoints = 100; position = "0 40 0"; };
};
function props(%attack) { return "props [" @ testAttackProps(%attack) @ "]"; }
function covers() { return "Crate " @ testCoverProp(Crate) @ ", Barrel " @ testCoverProp(Barrel); }

echo("an arc along +y:");
new ArcAttack(Swing) { weaponRatingMin = 15; weaponRatingMax = 15; };
Swing.setTargetPositionWithPosition("0 10 0");
Swing.attackTrigger(Striker, Enemies, false, Props);
echo("  no target: " @ Swing.getNumTargets() SPC props(Swing));
Swing.attackTrigger(Striker, Foes, false, Props);
echo("  Guard taken: " @ Swing.getNumTargets() SPC props(Swing));
Swing.attackTrigger(Striker, Foes, false, NoSuchGroup);
echo("  no prop group: " @ props(Swing));

echo("the damage: props take it before the target's defence:");
Swing.attackTrigger(Striker, Foes, false, Props);
echo("  result " @ Swing.calculateDamage(5, 0, 0, 0, false) @ ", " @ covers());
Swing.applyDamage();
echo("  applied: Guard " @ Guard.getHitPoints() @ ", " @ covers());
Swing.attackTrigger(Striker, Foes, false, Props);
Swing.calculateDamage(5, 0, 0, 0, false);
Swing.applyDamage();
echo("  again: " @ covers() @ ", Hideout protected " @ Hideout.MeleeAttackProtected);

echo("a disc around the aimed prop:");
new AreaAttack(Burst) { radius = 13; weaponRatingMin = 15; weaponRatingMax = 15; };
Burst.setTargetPosition(Barrel);
Burst.attackTrigger(Striker, Foes, false, Props);
echo("  aimed at Barrel: " @ Burst.getNumTargets() SPC props(Burst));
Burst.setTargetPosition(Lamp);
echo("  aimed at a plain state prop: " @ Burst.getNumTargets() SPC props(Burst) @ ", at " @
     Burst.getTargetedPlayer(0));
Burst.isHealing = true;
Burst.setTargetPosition(Barrel);
Burst.attackTrigger(Striker, Foes, false, Props);
Burst.calculateDamage(5, 0, 0, 0, false);
echo("  a heal: " @ covers());
Burst.applyDamage();

echo("a single target aimed at a prop:");
new SingleTargetAttack(Poke) { hardDamageAmount = 25; };
Poke.setTargetPosition(Barrel);
Poke.attackTrigger(Striker, Foes, false, "");
echo("  " @ Poke.getNumTargets() SPC props(Poke) @ ", result " @ Poke.calculateDamage(0, 0, 0, 0, false) @ ", " @
     covers());
Poke.applyDamage();
echo("  applied: " @ covers());
Poke.hardDamageAmount = "-2147483648";
Poke.scriptedDamage = true;
function Poke::calculateScriptedDamage(%this) { return %this.hardDamageAmount; }
Poke.attackTrigger(Striker, Foes, false, "");
Poke.calculateDamage(0, 0, 0, 0, false);
echo("  scripted -2147483648: " @ covers());
Poke.applyDamage();

echo("a prop deleted before the blow lands, and one that deletes the attack:");
Poke.scriptedDamage = false;
Poke.hardDamageAmount = 200;
Poke.attackTrigger(Striker, Foes, false, "");
Poke.calculateDamage(0, 0, 0, 0, false);
Barrel.delete();
Poke.applyDamage();
echo("  applied, slot " @ props(Poke));
function Far::testPropDestroyed(%this) { echo("  testPropDestroyed deletes Poke"); Poke.delete(); }
Far.coveredMarkerName = "Hideout";
Poke.setTargetPosition(Far);
Poke.attackTrigger(Striker, Foes, false, "");
Poke.calculateDamage(0, 0, 0, 0, false);
Poke.applyDamage();
echo("  Poke exists: " @ isObject(Poke) @ ", Far " @ testCoverProp(Far));

echo("the prop names script keeps count up to the first empty one:");
new Attack(Named) { propName[0] = "Crate"; propName[1] = "Barrel"; propName[3] = "Far"; };
new Attack(Unnamed);
echo("  " @ Named.getNumProps() @ ", none " @ Unnamed.getNumProps() @ ", chosen " @ props(Named));
