// The sample's tool windows, shown and hidden by the V key and by the tools
// screen's View menu: the shape viewer (its 3-D view, steered with Alt held,
// and the panel of named controls it keeps in step every frame: threads,
// sequences, position, detail and the lighting values) showing the spinner,
// and the script debugger's source view of this folder's main.cs.
// Everything is made the first time it opens.

function makeSampleViewer()
{
   new GuiControlProfile(SampleToolListProfile) { fontSize = 12; mouseOverSelected = true; };
   new GuiControlProfile(SampleToolTextProfile) { fontSize = 12; };
   new GuiControl(SampleViewer)
   {
      Extent = "1280 800";
      new GuiWindowCtrl(SampleViewerWindow)
      {
         text = "Shape viewer";
         Profile = GuiWindowProfile;
         Position = "40 40";
         Extent = "760 560";
         new ShowTSCtrl(SampleShowView) { Position = "8 28"; Extent = "480 360"; };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; text = "Threads"; Position = "500 28"; Extent = "120 18"; };
         new GuiScrollCtrl() {
            Profile = SampleScrollProfile; Position = "500 48"; Extent = "120 120"; vScrollBar = "dynamic";
            new GuiTextListCtrl(threadList) { Profile = SampleToolListProfile; Extent = "100 16";
               Command = "showUpdateThreadControl();"; };
         };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; text = "Sequences"; Position = "630 28"; Extent = "120 18"; };
         new GuiScrollCtrl() {
            Profile = SampleScrollProfile; Position = "630 48"; Extent = "120 120"; vScrollBar = "dynamic";
            new GuiTextListCtrl(sequenceList) { Profile = SampleToolListProfile; Extent = "100 16";
               Command = "showSelectSequence();"; };
         };
         new GuiButtonCtrl() { Profile = SampleButtonProfile; text = "New thread"; Position = "500 176"; Extent = "120 24";
            Command = "showNewThread();"; };
         new GuiButtonCtrl() { Profile = SampleButtonProfile; text = "Play"; Position = "630 176"; Extent = "58 24";
            Command = "showPlay(threadList.getSelectedId());"; };
         new GuiButtonCtrl() { Profile = SampleButtonProfile; text = "Stop"; Position = "692 176"; Extent = "58 24";
            Command = "showStop(threadList.getSelectedId());"; };
         new GuiTextCtrl(showScaleValue) { Profile = SampleToolTextProfile; Position = "500 208"; Extent = "120 18"; };
         new GuiTextCtrl(transitionSignal) { Profile = SampleToolTextProfile; Position = "630 208"; Extent = "20 18"; };
         new GuiTextCtrl(showFrameNumber) { Profile = SampleToolTextProfile; Position = "8 396"; Extent = "240 18"; };
         new GuiSliderCtrl(threadPosition) { Position = "8 416"; Extent = "480 20"; range = "0 1"; };
         new GuiSliderCtrl(transitionPosition) { Position = "500 236"; Extent = "250 20"; range = "0 1"; };
         new GuiTextCtrl(showDetailInfoText1) { Profile = SampleToolTextProfile; Position = "8 444"; Extent = "480 18"; };
         new GuiTextCtrl(showDetailInfoText2) { Profile = SampleToolTextProfile; Position = "8 464"; Extent = "480 18"; };
         new GuiSliderCtrl(showDetailSlider) { Position = "8 488"; Extent = "480 20"; };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; text = "Environment, ambient, light";
            Position = "500 268"; Extent = "250 18"; };
         new GuiSliderCtrl(emapAlpha) { Position = "500 288"; Extent = "250 20"; range = "0 1"; };
         new GuiSliderCtrl(ambGlobal) { Position = "500 316"; Extent = "250 20"; range = "0 1"; };
         new GuiSliderCtrl(ambR) { Position = "500 340"; Extent = "80 20"; range = "0 1"; };
         new GuiSliderCtrl(ambG) { Position = "585 340"; Extent = "80 20"; range = "0 1"; };
         new GuiSliderCtrl(ambB) { Position = "670 340"; Extent = "80 20"; range = "0 1"; };
         new GuiSliderCtrl(dirGlobal) { Position = "500 368"; Extent = "250 20"; range = "0 1"; };
         new GuiSliderCtrl(diffR) { Position = "500 392"; Extent = "80 20"; range = "0 1"; };
         new GuiSliderCtrl(diffG) { Position = "585 392"; Extent = "80 20"; range = "0 1"; };
         new GuiSliderCtrl(diffB) { Position = "670 392"; Extent = "80 20"; range = "0 1"; };
      };
      new GuiWindowCtrl(SampleSourceWindow)
      {
         text = "main.cs";
         Profile = GuiWindowProfile;
         Position = "820 40";
         Extent = "420 560";
         new GuiScrollCtrl() {
            Profile = SampleScrollProfile; Position = "6 26"; Extent = "408 528";
            hScrollBar = "dynamic"; vScrollBar = "dynamic";
            new DbgFileView(SampleSource) { Profile = SampleToolTextProfile; active = true; };
         };
      };
   };
}

// Bound to V: the tool windows, or away again.
function toggleSampleViewer(%pressed)
{
   if (!%pressed)
      return;
   if (!isObject(SampleViewer))
      makeSampleViewer();
   if (SampleViewer.isAwake())
   {
      Canvas.popDialog(SampleViewer);
      echo("The tool windows are down.");
      return;
   }
   Canvas.pushDialog(SampleViewer, 3);
   %opened = SampleSource.open("main.cs");
   showShapeLoad("shapes/spinner.dts");
   echo("The tool windows are up: the spinner with " @ threadList.rowCount() @ " thread and " @
        sequenceList.rowCount() @ " sequences; main.cs " @ (%opened ? "shown" : "missing") @ ".");
}
