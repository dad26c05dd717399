// fuzz_game_script
// Numbers from script that no integer holds, turned into integers: a
// character's pickup radius that is no number, and a colour blend far
// outside 0..1 (t is not clamped).
datablock CrapPlayerData(FzD1) { shapeFile = "shapes/man.dts"; pickupRadius = "nan"; };
$fzO1 = new GuiFadeinBitmapCtrl(FzO1);
$fzO1.setInterpolatedColor("0 0 0 0", "100 100 100 100", "-1e30");
$fzO1.setInterpolatedColor("-1", "3.5e38", "-1e30");
$fzO1.setInterpolatedColor("0 0 0 0", "255 255 255 255", "nan");
