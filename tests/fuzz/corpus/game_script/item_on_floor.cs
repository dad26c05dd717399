// fuzz_game_script
// A combat item at the origin, on the floor's top face, in the physics steps
// that follow: ODE ended the process on the contact's depth.
new TSStatic(FzFloor) { shapeName = "shapes/floor.dts"; };
datablock CombatItemData(FzD0) { fzKey = 1; };
$fzO7 = new CombatItem() { dataBlock = "FzD0"; };
$fzO8 = new CombatItem() { dataBlock = "FzD0"; position = "3 2 0"; };
