// The player view: the camera it wakes with, the model and its skin, the
// weapon its name calls for and where it hangs, the orbit under the mouse
// and its limits, and the sequence number.  The drawing is read back
// through a dropper colour picker laid over the view; the generated model
// is a grey box whose "base.hero" material the skin "red" turns red.
exec("./canvasSteps.cs");
createCanvas("Player");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };

function state() { echo("  " @ testPlayerViewState(View)); }
function GuiPlayerView::onMouseEnter(%this) { echo("  onMouseEnter"); }
function GuiPlayerView::onMouseLeave(%this) { echo("  onMouseLeave"); }
function setColorInfo(%r, %g, %b, %a)
{
   %r = mFloor(%r * 255 + 0.5);
   %g = mFloor(%g * 255 + 0.5);
   %b = mFloor(%b * 255 + 0.5);
   %what = %r > 2 * %g && %r > 2 * %b ? "red" : (%g > 2 * %r && %g > 2 * %b ? "green" :
           (%b > 2 * %r && %b > 2 * %g ? "blue" : (%r + %g + %b == 0 ? "black" : "other")));
   echo("  the view shows " @ %what @ (%what $= "other" ? " (" @ %r SPC %g SPC %b @ ")" : ""));
}

echo("-- the skin rule");
for (%i = 0; %i < 6; %i++)
{
   %name = getWord("base.hero x_base.hero hero base. base.x ab.base", %i);
   echo("  " @ %name @ " -> \"" @ testSkinMaterialName(%name, "red") @ "\"");
}
%long = "";
for (%i = 0; %i < 250; %i++)
   %long = %long @ "k";
echo("  a name that would pass 255 characters stays: \"" @ testSkinMaterialName("base." @ %long, "red") @ "\"");
echo("-- the weapons");
%names = "heavy_male vellith_heavy heavy_female medium_male vellith_medium medium_female light_male " @
          "Heavy_male shapes/heavy_male.dts";
for (%i = 0; %i < getWordCount(%names); %i++)
   echo("  " @ getWord(%names, %i) @ " -> " @ testPlayerWeapon(getWord(%names, %i)));

new GuiControl(Screen) { Extent = "1280 800";
   new GuiPlayerView(View) { Position = "160 160"; Extent = "480 320"; };
   new GuiColorPickerCtrl(Drop) { Position = "0 0"; Extent = "1280 800"; DisplayMode = "Dropper";
      Visible = false; };
};
new GuiControl(Other) { Extent = "1280 800"; };
Canvas.setContent(Screen);

function step1()
{
   echo("-- woken, empty");
   state();
   echo("setSeq 3, then 7 and -1 change nothing");
   View.setSeq(3);
   View.setSeq(7);
   View.setSeq(-1);
   echo("the model, skinned red, with the disc");
   View.setModel("shapes/hero.dts", "red");
}
function step2()
{
   state();
   Drop.setVisible(true);
   Drop.setSelectorPos("400 320");
}
function step3()
{
   echo("the view woken again takes the wake camera");
   Drop.setVisible(false);
   Canvas.setContent(Other);
   Canvas.setContent(Screen);
   state();
}
function step4()
{
   echo("a model without mount0: only the model");
   View.setModel("shapes/plain.dts", "red");
}
function step5()
{
   state();
   Drop.setVisible(true);
   Drop.setSelectorPos("400 320");
}
function step6()
{
   Drop.setVisible(false);
   echo("a name that is no shape leaves the view empty");
   View.setModel("heavy_male", "red");
}
function step7()
{
   state();
   Drop.setVisible(true);
   Drop.setSelectorPos("400 320");
}
function step8()
{
   Drop.setVisible(false);
   View.setModel("shapes/hero.dts", "base");
   echo("a right drag far down stops the camera at 5");
   mouseTo(400, 176);
}
function step9() { pushSdlEvent("mousedown", 3); }
function step10() { mouseTo(400, 792); }
function step11() { pushSdlEvent("mouseup", 3); }
function step12()
{
   state();
   echo("and far up at the model's bounding radius");
   mouseTo(400, 472);
}
function step13() { pushSdlEvent("mousedown", 3); }
function step14() { mouseTo(400, 0); }
function step15() { pushSdlEvent("mouseup", 3); }
function step16()
{
   state();
   echo("a left drag turns the camera by 0.01 a unit");
   mouseTo(400, 320);
}
function step17() { pushSdlEvent("mousedown", 1); }
function step18() { mouseTo(480, 400); }
function step19() { pushSdlEvent("mouseup", 1); }
function step20()
{
   state();
   mouseTo(1000, 700);
}

runSteps();
