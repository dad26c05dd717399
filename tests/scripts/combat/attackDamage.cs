// What an attack's blow does to its targets: the roll and the ratings, the
// overkill and percentage bonuses, division among the living targets,
// weakness and resistance asked once per use, fixed and scripted damage,
// heals that revive, modifyDamage, and numbers script should not give.
exec("./setup.cs");
LevelStatObjects.add(new LevelStats() { name = "dummy"; level = 1; hitPoints = 100; toughness = 0;
                                        criticalHitProbability = 0; });
LevelStatObjects.add(new LevelStats() { name = "stone"; level = 1; hitPoints = 100; toughness = 1000;
                                        criticalHitProbability = 0; });
datablock PlayerData(DummyData) { shapeFile = "shapes/figure.dts"; characterType = "dummy"; };
datablock PlayerData(WallData) { shapeFile = "shapes/figure.dts"; characterType = "stone"; };
function PlayerData::onDamage(%data, %obj, %loss, %asked) { echo("  onDamage " @ %obj.getName() SPC %loss SPC %asked); }
function PlayerData::onKilled(%data, %obj) { echo("  onKilled " @ %obj.getName()); }

new Player(Hitter) { dataBlock = DummyData; };
new Player(Target) { dataBlock = DummyData; position = "0 3 0"; };
new Player(Wall) { dataBlock = WallData; position = "1 3 0"; };
new Party(Foes);
Foes.addMember(Target);

new SingleTargetAttack(Jab) { weaponRatingMin = 15; weaponRatingMax = 15; };
function SingleTargetAttack::onTargetSelect(%this, %target) { echo("  onTargetSelect " @ nameOf(%target)); }
function Jab::exploitsWeakness(%this, %data, %target)
{
   if (!$quiet)
      echo("  exploitsWeakness " @ nameOf(%data) SPC nameOf(%target));
   return $weakness;
}
function Jab::isResisted(%this, %data, %target)
{
   if (!$quiet)
      echo("  isResisted " @ nameOf(%data) SPC nameOf(%target));
   return $resistance;
}
function Jab::onTargetDamaged(%this, %target) { echo("  onTargetDamaged " @ nameOf(%target)); }
function Jab::onDamageApplied(%this)
{
   if (!$quiet)
      echo("  onDamageApplied");
}

Target.setHitPoints(100);
Wall.setHitPoints(100);
echo("aim and trigger:");
Jab.setTargetPosition(Target);
Jab.attackTrigger(Hitter, Foes, false, "");
echo("  targets " @ Jab.getNumTargets() SPC nameOf(Jab.getTargetedPlayer(0)) @ ", attacker " @
     nameOf(Jab.getAttackingPlayer()) @ ", modifier " @ Jab.getDamageModifier());

echo("15 to 15, weapon 5, bonus 10%:");
echo("  result " @ Jab.calculateDamage(5, 10, 0, 0, false) @ ", waiting " @ testWaitingDamage(Target));
echo("  again " @ Jab.calculateDamage(99, 0, 0, 0, false) @ " (no callbacks)");
Jab.modifyDamage(0.5);
echo("  modifyDamage(0.5): waiting " @ testWaitingDamage(Target) @ ", modifier " @ Jab.getDamageModifier());
Jab.applyDamage();
echo("  hit points " @ Target.getHitPoints() @ ", applied " @ Jab.isDamageApplied());

echo("the ratings (min max weapon bonus magic isMagic modifier ratingBonus: result):");
function ratingCase(%min, %max, %weapon, %bonus, %magic, %isMagic, %modifier, %ratingBonus)
{
   Jab.weaponRatingMin = %min;
   Jab.weaponRatingMax = %max;
   Jab.isMagic = %isMagic;
   Jab.damageModifier = %modifier;
   Target.setHitPoints(100);
   %result = %ratingBonus $= "" ? Jab.calculateDamage(%weapon, %bonus, %magic, 0, false)
                                : Jab.calculateDamage(%weapon, %bonus, %magic, 0, false, %ratingBonus);
   Target.clearPrecalculatedDamage();
   Jab.applyDamage();
   echo("  " @ %min SPC %max SPC %weapon SPC %bonus SPC %magic SPC %isMagic SPC %modifier SPC %ratingBonus @
        ": " @ %result);
}
$weakness = "";
$resistance = "";
$quiet = true;
ratingCase(6, 6, 0, -50, 0, false, 1, "");
ratingCase(15, 15, 5, 0, 40, true, 1, "");
ratingCase(15, 15, 5, 0, 0, false, 1.5, 0);
ratingCase(20, 10, 0, 0, 0, false, 1, 0);
ratingCase(2147483647, "-2147483648", 2147483647, 100, 0, false, 1, 0);
ratingCase(15, 15, 5, 0, 0, false, "nan", 0);
setRandomSeed(11);
%text = "";
for (%i = 0; %i < 8; %i++)
{
   Jab.weaponRatingMin = 1;
   Jab.weaponRatingMax = 3;
   Jab.damageModifier = 1;
   Jab.isMagic = false;
   %text = %text SPC Jab.calculateDamage(0, 0, 0, 0, false, 0);
   Target.clearPrecalculatedDamage();
   Jab.applyDamage();
}
echo("  rolls of 1 to 3:" @ %text);
$quiet = false;

echo("weakness 2 and resistance 0.5, once per use:");
$weakness = 2;
$resistance = 0.5;
Jab.weaponRatingMin = 15;
Jab.weaponRatingMax = 15;
echo("  result " @ Jab.calculateDamage(5, 0, 0, 0, false) @ ", again " @ Jab.calculateDamage(5, 0, 0, 0, false));
Jab.applyDamage();
$weakness = "";
$resistance = "";

echo("the overkill bonus: Oskel's weapon bonus 3 times OverKillBonus 2:");
new Player(Oskel) { dataBlock = DummyData; };
KXAGameState.OskelCurrentWeapon = 1;
testAddWeaponDamageBonus(Oskel, 3);
$DOVIK::Combat::OverKillBonus = 2;
Jab.setTargetPosition(Target);
Jab.attackTrigger(Oskel, Foes, false, "");
echo("  result " @ Jab.calculateDamage(5, 10, 0, 0, false) @ " (6 + 21, then 10%)");
Jab.applyDamage();
$DOVIK::Combat::OverKillBonus = "";

echo("two living targets share the blow, each taking at least 1:");
new PartyAttack(Wave) { weaponRatingMin = 15; weaponRatingMax = 15; };
new Party(Pair);
Pair.addMember(Target);
Pair.addMember(Wall);
Target.setHitPoints(100);
Wave.attackTrigger(Hitter, Pair, false, "");
echo("  result " @ Wave.calculateDamage(5, 0, 0, 0, false) @ ": Target " @ testWaitingDamage(Target) @
     ", Wall " @ testWaitingDamage(Wall));
Wave.modifyDamage(0.5);
echo("  modifyDamage(0.5): Target " @ testWaitingDamage(Target) @ ", Wall " @ testWaitingDamage(Wall));
Wave.applyDamage();
echo("  hit points: Target " @ Target.getHitPoints() @ ", Wall " @ Wall.getHitPoints());

echo("a heal on a dead character revives it:");
new PartyAttack(Soothe) { isHealing = true; weaponRatingMin = 12; weaponRatingMax = 12; };
function PlayerData::onResurrect(%data, %obj) { echo("  onResurrect " @ %obj.getName()); }
Target.setHitPoints(0);
Soothe.attackTrigger(Hitter, Pair, false, "");
echo("  targets " @ Soothe.getNumTargets() @ ", result " @ Soothe.calculateDamage(0, 50, 0, 0, false) @
     ", Target waiting " @ testWaitingDamage(Target));
Soothe.applyDamage();
echo("  Target hit points " @ Target.getHitPoints());

echo("fixed damage:");
new SingleTargetAttack(Smite) { hardDamageAmount = 30; };
function Smite::exploitsWeakness(%this, %data, %target) { return $weakness; }
Smite.setTargetPosition(Wall);
Smite.attackTrigger(Hitter, Foes, false, "");
$weakness = 2.5;
echo("  30, weakness 2.5: result " @ Smite.calculateDamage(5, 10, 0, 0, false) @ ", Wall waiting " @
     testWaitingDamage(Wall) @ " (no defence)");
Smite.applyDamage();
$weakness = "";
Smite.scriptedDamage = true;
function Smite::calculateScriptedDamage(%this) { echo("  calculateScriptedDamage"); return $scripted; }
$scripted = 12;
echo("  scripted 12: result " @ Smite.calculateDamage(5, 10, 0, 0, false) @ ", Wall waiting " @
     testWaitingDamage(Wall));
Smite.applyDamage();
$scripted = "-2147483648";
Wall.setHitPoints(50);
echo("  scripted -2147483648: result " @ Smite.calculateDamage(5, 10, 0, 0, false) @ ", Wall waiting " @
     testWaitingDamage(Wall));
Smite.applyDamage();
echo("  Wall hit points " @ Wall.getHitPoints());
Smite.scriptedDamage = false;
Smite.hardDamageAmount = 0;
Smite.modifiedScriptedDamage = true;
Smite.setTargetPosition(Target);
Smite.attackTrigger(Hitter, Foes, false, "");
function Smite::calculateModifiedScriptedDamage(%this) { return 7; }
echo("  modified scripted 7, bonus -50%: result " @ Smite.calculateDamage(5, -50, 0, 0, false));
Smite.applyDamage();

echo("a callback that deletes the target, then one that deletes the attack:");
function Jab::exploitsWeakness(%this, %data, %target) { %target.delete(); return 0; }
Jab.setTargetPosition(Hitter);
Jab.attackTrigger(Oskel, Foes, false, "");
echo("  result " @ Jab.calculateDamage(5, 0, 0, 0, false) @ ", targets " @ Jab.getNumTargets() @ ", slot " @
     Jab.getTargetedPlayer(0));
echo("  block " @ Jab.attemptBlock(0, true));
Jab.applyDamage();
echo("  applied " @ Jab.isDamageApplied());
function Jab::exploitsWeakness(%this, %data, %target) { %this.delete(); return 0; }
Jab.setTargetPosition(Target);
Jab.attackTrigger(Oskel, Foes, false, "");
echo("  result " @ Jab.calculateDamage(5, 0, 0, 0, false) @ ", attack lives " @ isObject(Jab));

echo("a weakness answer that gives the target another datablock: resistance is asked of the new one:");
new Player(Changeling) { dataBlock = DummyData; position = "0 5 0"; };
new SingleTargetAttack(Hex) { weaponRatingMin = 15; weaponRatingMax = 15; };
function Hex::exploitsWeakness(%this, %data, %target)
{
   echo("  exploitsWeakness " @ nameOf(%data) SPC nameOf(%target));
   %target.setDataBlock(WallData);
   return 0;
}
function Hex::isResisted(%this, %data, %target)
{
   echo("  isResisted " @ nameOf(%data) SPC nameOf(%target));
   return 0;
}
Hex.setTargetPosition(Changeling);
Hex.attackTrigger(Oskel, Foes, false, "");
echo("  result " @ Hex.calculateDamage(5, 0, 0, 0, false));
