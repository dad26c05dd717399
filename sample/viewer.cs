// The sample's tool windows, shown and hidden by the V key and by the tools
// screen's View menu: the shape viewer (its 3-D view, steered with Alt held,
// and the panel of named controls it keeps in step every frame: threads,
// sequences, position, detail and the lighting values) showing the spinner,
// and the script debugger's source view of a script of this folder
// ($SampleSourceFile, main.cs), whose gutter sets and clears break marks on
// the lines that hold code.  Everything is made the first time it opens;
// the profiles are the tools' own (ui/profiles.cs).

$SampleSourceFile = "main.cs";

function makeSampleViewer()
{
   new GuiControl(SampleViewer)
   {
      Extent = "1280 800";
      new GuiWindowCtrl(SampleViewerWindow)
      {
         text = "Shape viewer";
         Profile = SampleToolWindowProfile;
         Position = "40 40";
         Extent = "760 560";
         canMinimize = false;
         canMaximize = false;
         resizeWidth = false;
         resizeHeight = false;
         closeCommand = "toggleSampleViewer(1);";
         new ShowTSCtrl(SampleShowView) { Profile = SampleShowViewProfile; Position = "8 28";
            Extent = "480 360"; };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; text = "Threads"; Position = "500 28"; Extent = "120 18"; };
         new GuiScrollCtrl() {
            Profile = SampleToolScrollProfile; Position = "500 48"; Extent = "120 120";
            hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
            new GuiTextListCtrl(threadList) { Profile = SampleToolListProfile; Extent = "100 16";
               Command = "showUpdateThreadControl();"; };
         };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; text = "Sequences"; Position = "630 28"; Extent = "120 18"; };
         new GuiScrollCtrl() {
            Profile = SampleToolScrollProfile; Position = "630 48"; Extent = "120 120";
            hScrollBar = "alwaysOff"; vScrollBar = "dynamic";
            new GuiTextListCtrl(sequenceList) { Profile = SampleToolListProfile; Extent = "100 16";
               Command = "showSelectSequence();"; };
         };
         new GuiButtonCtrl(SampleNewThreadButton) { Profile = SampleToolButtonProfile; text = "New thread"; Position = "500 176"; Extent = "120 24";
            Command = "showNewThread();"; };
         new GuiButtonCtrl(SamplePlayButton) { Profile = SampleToolButtonProfile; text = "Play"; Position = "630 176"; Extent = "58 24";
            Command = "showPlay(threadList.getSelectedId());"; };
         new GuiButtonCtrl(SampleStopButton) { Profile = SampleToolButtonProfile; text = "Stop"; Position = "692 176"; Extent = "58 24";
            Command = "showStop(threadList.getSelectedId());"; };
         new GuiTextCtrl(showScaleValue) { Profile = SampleToolTextProfile; Position = "500 208"; Extent = "120 18"; };
         new GuiTextCtrl(transitionSignal) { Profile = SampleToolTextProfile; Position = "630 208"; Extent = "20 18"; };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; text = "Blend to"; Position = "500 238"; Extent = "66 18"; };
         new GuiSliderCtrl(transitionPosition) { Profile = SampleToolSliderProfile; Position = "570 236";
            Extent = "180 20"; range = "0 1"; };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; text = "Environment"; Position = "500 270"; Extent = "66 18"; };
         new GuiSliderCtrl(emapAlpha) { Profile = SampleToolSliderProfile; Position = "570 268";
            Extent = "180 20"; range = "0 1"; };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; text = "Ambient"; Position = "500 302"; Extent = "66 18"; };
         new GuiSliderCtrl(ambGlobal) { Profile = SampleToolSliderProfile; Position = "570 300";
            Extent = "180 20"; range = "0 1"; };
         new GuiSliderCtrl(ambR) { Profile = SampleToolSliderProfile; Position = "500 324"; Extent = "80 20"; range = "0 1"; };
         new GuiSliderCtrl(ambG) { Profile = SampleToolSliderProfile; Position = "585 324"; Extent = "80 20"; range = "0 1"; };
         new GuiSliderCtrl(ambB) { Profile = SampleToolSliderProfile; Position = "670 324"; Extent = "80 20"; range = "0 1"; };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; text = "Light"; Position = "500 358"; Extent = "66 18"; };
         new GuiSliderCtrl(dirGlobal) { Profile = SampleToolSliderProfile; Position = "570 356";
            Extent = "180 20"; range = "0 1"; };
         new GuiSliderCtrl(diffR) { Profile = SampleToolSliderProfile; Position = "500 380"; Extent = "80 20"; range = "0 1"; };
         new GuiSliderCtrl(diffG) { Profile = SampleToolSliderProfile; Position = "585 380"; Extent = "80 20"; range = "0 1"; };
         new GuiSliderCtrl(diffB) { Profile = SampleToolSliderProfile; Position = "670 380"; Extent = "80 20"; range = "0 1"; };
         new GuiTextCtrl(showFrameNumber) { Profile = SampleToolTextProfile; Position = "8 396"; Extent = "240 18"; };
         new GuiSliderCtrl(threadPosition) { Profile = SampleToolSliderProfile; Position = "8 416";
            Extent = "480 20"; range = "0 1"; };
         new GuiTextCtrl(showDetailInfoText1) { Profile = SampleToolTextProfile; Position = "8 444"; Extent = "480 18"; };
         new GuiTextCtrl(showDetailInfoText2) { Profile = SampleToolTextProfile; Position = "8 464"; Extent = "480 18"; };
         new GuiSliderCtrl(showDetailSlider) { Profile = SampleToolSliderProfile; Position = "8 488";
            Extent = "480 20"; };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; Position = "8 520"; Extent = "740 18";
            text = "In the view, with Alt held: drag to turn, the wheel or a right drag to zoom, a middle drag to pan."; };
      };
      new GuiWindowCtrl(SampleSourceWindow)
      {
         Profile = SampleToolWindowProfile;
         Position = "820 40";
         Extent = "420 560";
         canMinimize = false;
         canMaximize = false;
         resizeWidth = false;
         resizeHeight = false;
         closeCommand = "toggleSampleViewer(1);";
         new GuiScrollCtrl(SampleSourceScroll) {
            Profile = SampleToolScrollProfile; Position = "6 26"; Extent = "408 508";
            hScrollBar = "dynamic"; vScrollBar = "dynamic";
            new DbgFileView(SampleSource) { Profile = SampleSourceProfile; active = true; };
         };
         new GuiTextCtrl() { Profile = SampleToolTextProfile; Position = "6 536"; Extent = "408 18";
            text = "A click left of a line of code sets or clears its break mark."; };
      };
   };
}

/// The lines of a script file that hold code: not blank, no comment alone,
/// no lone brace.  Their numbers, from 1, separated by blanks.
function sampleCodeLines(%file)
{
   %lines = "";
   %reader = new FileObject();
   if (%reader.openForRead(%file))
   {
      for (%number = 1; !%reader.isEOF(); %number++)
      {
         %text = trim(%reader.readLine());
         if (%text !$= "" && getSubStr(%text, 0, 2) !$= "//" && %text !$= "{" &&
             %text !$= "}" && %text !$= "};")
            %lines = %lines @ %number @ " ";
      }
      %reader.close();
   }
   %reader.delete();
   return %lines;
}

function openSampleSource(%file)
{
   SampleSourceWindow.setText(%file);
   if (!SampleSource.open(%file))
      return false;
   %lines = sampleCodeLines(%file);
   for (%i = 0; %i < getWordCount(%lines); %i++)
      SampleSource.setBreakPosition(getWord(%lines, %i));
   return true;
}

// The view only reports a click in its gutter; the mark is the debugger's
// (here the sample's) to set.
function SampleSource::onSetBreakPoint(%this, %line)
{
   %this.setBreak(%line);
   echo("A break mark on line " @ %line @ " of " @ $SampleSourceFile @ ".");
}

function SampleSource::onRemoveBreakPoint(%this, %line)
{
   %this.removeBreak(%line);
   echo("The break mark on line " @ %line @ " of " @ $SampleSourceFile @ " is cleared.");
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
   %opened = openSampleSource($SampleSourceFile);
   showShapeLoad("shapes/spinner.dts");
   echo("The tool windows are up: the spinner with " @ threadList.rowCount() @ " thread and " @
        sequenceList.rowCount() @ " sequences; " @ $SampleSourceFile @ " " @
        (%opened ? "shown" : "missing") @ ".");
}
