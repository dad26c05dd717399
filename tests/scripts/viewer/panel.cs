// The shape viewer's tool panel: named controls found at every use, the
// detail slider, sequence selection, the per-frame position and frame texts
// and the lighting sliders.

new GuiControl(Panel) {
   new GuiTextListCtrl(threadList) { extent = "100 100"; };
   new GuiTextListCtrl(sequenceList) { extent = "100 100"; };
   new GuiSliderCtrl(threadPosition) { range = "0 1"; };
   new GuiTextCtrl(showFrameNumber);
   new GuiTextCtrl(transitionSignal);
   new GuiSliderCtrl(showDetailSlider);
   new GuiSliderCtrl(emapAlpha) { range = "0 1"; };
   new GuiSliderCtrl(ambGlobal) { range = "0 1"; };
   new GuiSliderCtrl(ambR) { range = "0 1"; };
   new GuiSliderCtrl(ambG) { range = "0 1"; };
   new GuiSliderCtrl(ambB) { range = "0 1"; };
   new GuiSliderCtrl(dirGlobal) { range = "0 1"; };
   new GuiSliderCtrl(diffR) { range = "0 1"; };
};
testWakeControl(Panel);

function sliders()
{
   return "emap " @ emapAlpha.getValue() @ ", amb " @ ambGlobal.getValue() @ " " @
          ambR.getValue() @ " " @ ambG.getValue() @ " " @ ambB.getValue() @ ", dir " @
          dirGlobal.getValue() @ " " @ diffR.getValue();
}

echo("-- the first frame pushes the panel values once");
testShowPanelFrame();
echo(sliders() @ ", signal [" @ transitionSignal.getText() @ "]");

echo("-- the detail slider");
showShapeLoad("shapes/viewer.dts");
echo("range " @ showDetailSlider.range @ ", ticks " @ showDetailSlider.ticks @ ", value " @
     showDetailSlider.getValue());
showDetailSlider.setValue(2.3);
echo("slider 2.3: " @ testShowDetail());
showDetailSlider.setValue(0.5);
echo("slider 0.5: " @ testShowDetail());

echo("-- sequences");
showStop(0);
showSetPos(0, 0.6);
sequenceList.setSelectedRow(1);
showSelectSequence();
echo("wave selected at 0.6: " @ testShowState() @ ", at " @ testShowThreadPos(0) @ ", slider " @
     threadPosition.getValue());
$showTransition = true;
sequenceList.setSelectedRow(2);
showSelectSequence();
echo("blend sequence with transitions on: " @ testShowState() @ ", at " @ testShowThreadPos(0));
testShowPanelFrame();
echo("  signal [" @ transitionSignal.getText() @ "]");
sequenceList.setSelectedRow(0);
showSelectSequence();
testShowPanelFrame();
echo("spin with a transition: " @ testShowState() @ ", signal [" @ transitionSignal.getText() @
     "]");
$showTransition = false;

echo("-- the frame texts");
sequenceList.setSelectedRow(1);
showSelectSequence();
threadPosition.setValue(0.25);
testShowPanelFrame();
echo("stopped thread follows the slider: at " @ testShowThreadPos(0) @ ", " @
     showFrameNumber.getText());
showSetPos(0, 0.5);
showPlay(0);
testShowPanelFrame();
echo("playing thread drags the slider: slider " @ threadPosition.getValue() @ ", " @
     showFrameNumber.getText());

echo("-- the lighting sliders");
ambGlobal.setValue(0.8);
testShowPanelFrame();
echo("ambGlobal 0.8: " @ sliders());
ambR.setValue(0.1);
testShowPanelFrame();
echo("ambR 0.1: " @ sliders());

echo("-- a missing control skips only its own step");
threadPosition.delete();
showFrameNumber.setText("kept");
testShowPanelFrame();
echo("frame text " @ showFrameNumber.getText() @ ", signal [" @ transitionSignal.getText() @ "]");
Panel.delete();
