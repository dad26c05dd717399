// A health bar in motion, one step a frame of 32 ms ($timeAdvance): the
// shown hit points ease toward a change (drawn label through the 2-D text
// record), the blocking pulse flashes five frames (a fill pixel read back
// each frame), the mouse finds the bar only over its hit width and raises
// its callbacks with the play screen's attack cursor, resizing scales the
// bar's widths, and a deleted fighter leaves the bar plain.  The bar is
// 640 x 64 at the top left with its anchor at (160, 32).
exec("./canvasSteps.cs");
createCanvas("Health bar motion");
exec("./containerSteps.cs");
$timeAdvance = 32;

new GuiControlProfile(GuiDefaultProfile) { modal = true; };
new GuiControlProfile(BackProfile) { opaque = true; fillColor = "0 0 0 255"; modal = true; };
new GuiControlProfile(BarProfile) { modal = true; fontType = "Blambot Casual"; fontSize = 24; };
datablock PlayerData(HeroData) { shapeFile = "shapes/plain.dts"; };
new Player(Hero) { dataBlock = HeroData; };
Hero.setHitPoints(100);

new GuiCursor(AttackCursor) { bitmapName = "ui/DefaultCursor"; hotSpot = "1 1"; };
new ScriptObject(PlayGui);
function PlayGui::setAttackCursor(%this)
{
   $attackCursorAsked++;
   return AttackCursor;
}
function Bar::onMouseEnter(%this) { echo("  onMouseEnter"); }
function Bar::onMouseLeave(%this) { echo("  onMouseLeave"); }
function Bar::onMouseUp(%this) { echo("  onMouseUp"); }

new GuiControl(Screen) { Profile = BackProfile; Extent = "1280 800";
   new GuiHealthBar(Bar) { Profile = BarProfile; Position = "0 0"; Extent = "640 64"; drawCentre = "0.25 0.5";
      meterLengthMin = 80; meterAdjustRate = 128; drawStatusIcons = false; statusIconSpacing = 8;
      meterBorder = 2; };
};
Canvas.setContent(Screen);
Bar.setControlObject(Hero);

function px(%x) { return mFloor(%x * 0.625); }
/// Red of a fill pixel of the last frame (max 100 at full health: green).
function fillRed()
{
   screenShot("motion.png", "PNG");
   return getWord(testImagePixel("motion.png", px(160 + 64), px(40)), 0);
}

function step1() { testRecordText(true); }
function step2()
{
   echo("full health: the label");
   testRecordedText();
   Hero.setHitPoints(20);
   echo("down to 20 with an easing time of 128 ms:");
}
function step3() { testRecordedText(); }
function step4() { testRecordedText(); }
function step5() { testRecordedText(); }
function step6() { testRecordedText(); }
function step7() { testRecordedText(); }
function step8()
{
   testRecordedText();
   testRecordText(false);
   Hero.setHitPoints(100);
   Bar.meterAdjustRate = 0;
}
function step9() { $pulse = ""; Bar.startBlockingPulse(); }
function step10() { $pulse = $pulse SPC fillRed(); }
function step11() { $pulse = $pulse SPC fillRed(); }
function step12() { $pulse = $pulse SPC fillRed(); }
function step13() { $pulse = $pulse SPC fillRed(); }
function step14() { $pulse = $pulse SPC fillRed(); }
function step15() { $pulse = $pulse SPC fillRed(); }
function step16()
{
   $pulse = $pulse SPC fillRed();
   echo("a pulse, red of the fill frame by frame:" @ $pulse);
   $pulse = "";
   Bar.startBlockingPulse();
}
function step17() { $pulse = $pulse SPC fillRed(); }
function step18() { $pulse = $pulse SPC fillRed(); Bar.startBlockingPulse(); }
function step19() { $pulse = $pulse SPC fillRed(); }
function step20() { $pulse = $pulse SPC fillRed(); }
function step21()
{
   $pulse = $pulse SPC fillRed();
   echo("started again in its second frame:" @ $pulse);
   // The hit width without the label: 640 x 0.25 + 233.6 = 393.6.
   Bar.drawTextLabel = false;
   echo("the mouse:");
   mouseTo(384, 40);
}
function step22() { mouseTo(400, 40); }
function step23() { mouseTo(384, 40); }
function step24() { clickAt(384 * 0.625, 40 * 0.625 + 50, 1); }
function step25()
{
   echo("  the attack cursor was asked for: " @ ($attackCursorAsked > 0));
   mouseTo(800, 400);
}
function step26()
{
   echo("resized to twice the width: border, minimum length, icon width and spacing double, the height stays");
   Bar.resize(0, 0, 1280, 64);
   echo("  " @ Bar.meterBorder SPC Bar.meterLengthMin SPC Bar.statusIconSize SPC Bar.statusIconSpacing SPC
        Bar.meterHeight);
   Bar.resize(0, 0, 640, 64);
   Hero.delete();
   echo("the fighter deleted: the bar takes no mouse");
   mouseTo(200, 40);
}
function step27() { mouseTo(800, 400); }
function step28() { quit(); }
for (%i = 1; isFunction("step" @ %i); %i++)
   schedule(%i * 32, 0, "step" @ %i);
