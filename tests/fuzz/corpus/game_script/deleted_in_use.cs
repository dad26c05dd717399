// fuzz_game_script
// Objects and datablocks deleted while others use them: from the datablock's
// onNewDataBlock and onAdd, a trigger's own onAdd and onRemove, a timer, a
// datablock re-declared with a value its preload refuses, and a lightning
// deleted with its strike queued.
datablock StaticShapeData(FzD0) { shapeFile = "shapes/box.dts"; };
function FzD0::onNewDataBlock(%a0, %a1) { %a1.delete(); }
$fzO0 = new StaticShape(FzO0) { dataBlock = FzD0; position = "0 0 0"; };
datablock PlayerData(FzD1) { shapeFile = "shapes/man.dts"; };
function FzD1::onAdd(%a0, %a1) { %a1.delete(); FzD1.delete(); }
$fzO1 = new Player(FzO1) { dataBlock = FzD1; position = "2 0 0"; };
datablock TriggerData(FzD2) { tickPeriodMS = "32"; };
function Trigger::onAdd(%a0) { %a0.delete(); }
function Trigger::onRemove(%a0) { %a0.delete(); FzD2.delete(); }
$fzO2 = new Trigger(FzO2) { dataBlock = FzD2; polyhedron = "0 0 0 1 0 0 0 1 0 0 0 1"; };
datablock StaticShapeData(FzD3) { shapeFile = "shapes/box.dts"; };
$fzO3 = new StaticShape(FzO3) { dataBlock = FzD3; position = "0 2 1"; };
$fzD3 = nameToID(FzD3);
FzD3.delete();
datablock StaticShapeData(FzD3) { shapeFile = "shapes/none.dts"; };
function fzTimer0(%a0, %a1) { %a1.delete(); %a0.delete(); }
schedule(50, 0, fzTimer0, $fzO3, $fzD3);
datablock LightningData(FzD4) { strikeTextures[0] = "x"; };
$fzO4 = new Lightning(FzO4) { dataBlock = FzD4; position = "0 0 5"; strikesPerMinute = "1000"; };
$fzO4.strikeRandomPoint();
$fzO4.schedule(1, "delete");
schedule(100, 0, fzTimer0, FzD4, $fzO4);
