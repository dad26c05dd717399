// fuzz_game_script
// A datablock whose className names a class of objects: that class's
// methods are in its namespaces' way, called on it, as functions, through
// a number that names it and from a timer; each would read the datablock as
// an object of the class.
datablock TriggerData(FzD6) { className = "FlyCamera"; tickPeriodMS = "2"; };
$fzD6 = nameToID(FzD6);
FzD6.getZRotation();
FzD6.setTransform("0 0 0 1 0 0 0");
$fzD6.dumpContainerHierarchy();
SceneObject::getZRotation(FzD6);
FzD6.schedule(16, "getZRotation");
function fzTimer0(%a0, %a1) { %a1.getZRotation(); %a1.setPosition("1 2 3"); }
schedule(32, 0, fzTimer0, 0, $fzD6 @ " 3 0");
