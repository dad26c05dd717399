// The colour picker: the selector's clamping, the value, ColorIScale,
// placing the selector from a colour, the surfaces of the seventeen modes
// read back under the selector (each pick prints as bytes), the selector
// lines at the edges, the dropper and the actions.  The window shows the
// canvas at 0.625 pixels a unit; the picker P spans (160, 160, 320, 160).
exec("./canvasSteps.cs");
createCanvas("Picker");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; };

function byte(%unit) { return mFloor(%unit * 255 + 0.5); }
function setColorInfo(%r, %g, %b, %a)
{
   echo("  pick " @ byte(%r) SPC byte(%g) SPC byte(%b) SPC byte(%a));
}

echo("a new picker: extent " @ (new GuiColorPickerCtrl(Small)).getExtent() @ ", active " @
     Small.isActive() @ ", mode " @ Small.DisplayMode @ ", base " @ Small.BaseColor);
Small.setSelectorPos("-5 500");
echo("setSelectorPos(-5 500) on 140 x 30: " @ Small.getSelectorPos());
Small.setSelectorPos("12");
echo("setSelectorPos(12): " @ Small.getSelectorPos());
Small.setValue("0.5 0.25");
echo("setValue(0.5 0.25): BaseColor " @ Small.BaseColor @ ", getValue in Pallet " @ Small.getValue());
Small.DisplayMode = "VertColor";
Small.PickColor = "0.5 0.5 0.5 1";
echo("a grey in VertColor: " @ Small.calculateSelectorPos() @ " at " @ Small.getSelectorPos());
Small.PickColor = "0 1 0 1";
echo("green in VertColor: " @ Small.calculateSelectorPos() @ " at " @ Small.getSelectorPos());
Small.DisplayMode = "BlendColor";
Small.PickColor = "0.5 0.25 0.25 1";
echo("0.5 0.25 0.25 in BlendColor: " @ Small.calculateSelectorPos() @ " at " @ Small.getSelectorPos());
Small.DisplayMode = "HorizAlpha";
echo("other modes leave the selector: " @ Small.calculateSelectorPos() @ " at " @ Small.getSelectorPos());
Small.delete();
echo("ColorIScale: " @ ColorIScale("200 100 50 128", 2) @ " / " @ ColorIScale("100 100 100 255", 0.5) @
     " / " @ ColorIScale("7", 2) @ " / " @ ColorIScale("red green", 2) @ " / " @ ColorIScale("1 2 3 4", 1e30));

new GuiControl(Screen) { Extent = "1280 800";
   new GuiColorPickerCtrl(Back) { Position = "0 0"; Extent = "1280 800"; BaseColor = "0 0 1 1";
      Active = false; };
   new GuiColorPickerCtrl(P) { Position = "160 160"; Extent = "320 160"; SelectorGap = 16;
      Command = "echo(\"  command of \" @ $ThisControl.getName());";
      AltCommand = "echo(\"  alt command\");"; };
   new GuiColorPickerCtrl(Drop) { Position = "0 0"; Extent = "1280 800"; DisplayMode = "Dropper";
      AltCommand = "echo(\"  dropper alt command\");"; Visible = false; };
};
Canvas.setContent(Screen);

// mode, invert, selector x, y (P's units).
$n = 0;
function sample(%mode, %invert, %x, %y) { $sample[$n] = %mode SPC %invert SPC %x SPC %y; $n++; }
sample(Pallet, 0, 100, 100);
sample(HorizColor, 0, 0, 80);
sample(HorizColor, 0, 22, 80);
sample(HorizColor, 0, 300, 80);
sample(HorizColor, 1, 80, 80);
sample(VertColor, 0, 100, 0);
sample(VertColor, 0, 100, 40);
sample(VertColor, 1, 100, 40);
sample(HorizBrightnessColor, 0, 100, 8);
sample(HorizBrightnessColor, 0, 100, 150);
sample(HorizBrightnessColor, 1, 100, 8);
sample(VertBrightnessColor, 0, 8, 60);
sample(VertBrightnessColor, 0, 300, 60);
sample(BlendColor, 0, 8, 8);
sample(BlendColor, 0, 310, 8);
sample(BlendColor, 0, 160, 152);
sample(BlendColor, 1, 8, 8);
sample(HorizAlpha, 0, 8, 80);
sample(HorizAlpha, 0, 160, 80);
sample(VertAlpha, 0, 100, 8);
sample(VertAlpha, 1, 100, 8);
sample(VertSaturation, 0, 100, 8);
sample(VertSaturation, 0, 100, 152);
sample(VertValue, 0, 100, 80);
sample(HorizSaturation, 0, 160, 100);
sample(HorizValue, 1, 160, 100);
sample(VertTwoColor, 0, 100, 8);
sample(HorizTwoColor, 0, 8, 100);
sample(VertBlendHSV, 0, 160, 80);
sample(VertBlendHSV, 0, 310, 80);
sample(HorizBlendHSV, 0, 100, 24);
sample(HorizBlendHSV, 1, 100, 24);
sample(Dropper, 0, 100, 100);

function pickNext(%i)
{
   if (%i >= $n)
   {
      runSteps();
      return;
   }
   %s = $sample[%i];
   P.DisplayMode = getWord(%s, 0);
   P.Invert = getWord(%s, 1);
   echo(getWord(%s, 0) @ (P.Invert ? " inverted" : "") @ " at " @ getWords(%s, 2, 3) @ ":");
   P.setSelectorPos(getWords(%s, 2, 3));
   schedule(10, 0, "pickNext", %i + 1);
}
echo("-- surfaces (base colour 1 0 1, pick colour 0 0 0)");
P.BaseColor = "1 0 1 1";
schedule(10, 0, "pickNext", 0);

function dropAt(%x, %y)
{
   Drop.setSelectorPos(%x SPC %y);
}
function step1()
{
   echo("-- selector lines at the edges, read through a dropper over the picker");
   P.DisplayMode = "VertAlpha";
   P.Invert = false;
   P.setSelectorPos("0 80");
   Drop.setVisible(true);
   echo("the selector at the left edge: its line's right part");
   dropAt(200, 240);
}
function step2()
{
   echo("and no left part outside the picker");
   dropAt(152, 240);
}
function step3()
{
   echo("the selector at the right edge: its line's left part");
   P.setSelectorPos("319 80");
   dropAt(440, 240);
}
function step4()
{
   echo("and no right part outside the picker");
   dropAt(488, 240);
}
function step5()
{
   echo("-- the dropper: a press does nothing, moving picks, the release runs AltCommand");
   mouseTo(800, 400);
}
function step6()
{
   pushSdlEvent("mousedown", 1);
}
function step7()
{
   echo("  (pressed) at " @ Drop.getSelectorPos());
   mouseTo(320, 240);
}
function step8()
{
   pushSdlEvent("mouseup", 1);
}
function step9()
{
   Drop.setVisible(false);
   echo("-- a click on the picker: the selector moves, the release runs the action");
   P.DisplayMode = "HorizAlpha";
   mouseTo(320, 240);
}
function step10()
{
   pushSdlEvent("mousedown", 1);
}
function step11()
{
   echo("  selector at " @ P.getSelectorPos());
   echo("dragging evaluates AltCommand");
   mouseTo(400, 240);
}
function step12()
{
   pushSdlEvent("mouseup", 1);
}
function step13()
{
   echo("with ActionOnMove every pick runs the command and dragging does not evaluate AltCommand");
   P.ActionOnMove = true;
   pushSdlEvent("mousedown", 1);
   mouseTo(240, 240);
}
function step14()
{
   pushSdlEvent("mouseup", 1);
}
function step15()
{
   P.ActionOnMove = false;
   echo("Pallet: updateColor picks nothing, getValue is the base colour");
   P.DisplayMode = "Pallet";
   P.updateColor();
}
function step16()
{
   echo("  " @ P.getValue());
   echo("an inactive picker ignores the press");
   P.setActive(false);
   P.DisplayMode = "HorizAlpha";
   mouseTo(200, 200);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}
function step17()
{
   echo("  selector at " @ P.getSelectorPos());
}
