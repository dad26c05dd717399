// fuzz_game_script
// A class's method reached through its namespace with an object of another
// class: refused, the object is not misread.
new ScriptObject(FzO1);
$fzO2 = new GuiControl();
SimSet::getCount(FzO1);
AIConnection::getAddress($fzO2);
Pathfinder::disable($fzO2);
GuiFadeoutBitmapCtrl::resetWakeTime(FzO1);
