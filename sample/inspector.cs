// The object inspector: I opens a window on the control or object under
// the cursor (on the tools screen, the GUI editor's selection; over the
// world, the character or prop under the cursor; the screen itself when
// nothing else is there) and closes it again.  While it shows it follows
// the editor's selection.  Its rows use the profiles the inspector names
// (ui/profiles.cs).  The colour rows' pick buttons open a colour picker:
// a click on the strip of hues chooses the hue, a click in the square below
// it the colour of that hue (lighter to the top, greyer to the left), and
// OK gives it to the row.

function getColorHSVI(%color, %onOk, %onCancel)
{
   openSampleColorPicker(%color, %onOk, true);
}

function getColorHSVF(%color, %onOk, %onCancel)
{
   openSampleColorPicker(%color, %onOk, false);
}

function makeSampleColorPicker()
{
   new GuiControl(SampleColorLayer)
   {
      Extent = "1280 800";
      new GuiWindowCtrl(SampleColorWindow) { Profile = SampleToolWindowProfile; text = "Colour";
         Position = "440 200"; Extent = "400 360"; canMinimize = false; canMaximize = false;
         resizeWidth = false; resizeHeight = false; closeCommand = "closeSampleColorPicker(false);";
         new GuiColorPickerCtrl(SampleColorHue) { Profile = SampleToolSliderProfile;
            Position = "12 32"; Extent = "376 32"; DisplayMode = "HorizColor"; ActionOnMove = true;
            Command = "SampleColorShade.BaseColor = SampleColorHue.getValue();"; };
         new GuiColorPickerCtrl(SampleColorShade) { Profile = SampleToolSliderProfile;
            Position = "12 72"; Extent = "376 200"; DisplayMode = "BlendColor"; BaseColor = "1 0 0 1";
            ActionOnMove = true; };
         new GuiTextCtrl(SampleColorText) { Profile = SampleToolTextProfile; Position = "12 284";
            Extent = "376 18"; };
         new GuiButtonCtrl() { Profile = SampleToolButtonProfile; text = "OK"; Position = "212 320";
            Extent = "80 24"; Command = "closeSampleColorPicker(true);"; };
         new GuiButtonCtrl() { Profile = SampleToolButtonProfile; text = "Cancel"; Position = "300 320";
            Extent = "88 24"; Command = "closeSampleColorPicker(false);"; };
      };
   };
}

/// The picker's colour as a row takes it: bytes for a byte colour, else
/// fractions.
function sampleColorText(%color)
{
   %text = "";
   for (%i = 0; %i < 4; %i++)
   {
      %value = getWord(%color, %i);
      %text = %text @ (%i ? " " : "") @ ($SampleColorBytes ? mFloor(%value * 255 + 0.5) : %value + 0);
   }
   return %text;
}

function openSampleColorPicker(%color, %onOk, %bytes)
{
   if (!isObject(SampleColorLayer))
      makeSampleColorPicker();
   $SampleColorOk = %onOk;
   $SampleColorBytes = %bytes;
   $SampleColorPicked = "";
   SampleColorText.setText("Now " @ %color);
   Canvas.pushDialog(SampleColorLayer, 5);
}

// Raised by a colour picker after every pick.
function setColorInfo(%r, %g, %b, %a)
{
   if (!isObject(SampleColorLayer) || !SampleColorLayer.isAwake())
      return;
   $SampleColorPicked = sampleColorText(SampleColorShade.getValue());
   SampleColorText.setText("Picked " @ $SampleColorPicked);
}

function closeSampleColorPicker(%ok)
{
   Canvas.popDialog(SampleColorLayer);
   // The callback is the row's apply method, named by the row's id.
   if (%ok && $SampleColorPicked !$= "" && $SampleColorOk !$= "")
      eval($SampleColorOk @ "(\"" @ $SampleColorPicked @ "\");");
}

// The window is wide enough that the longest field names of a character
// fit the rows' caption column, a little over a third of a row.
function makeSampleInspector()
{
   new GuiControl(SampleInspectorLayer)
   {
      Extent = "1280 800";
      new GuiWindowCtrl(SampleInspectorWindow) { Profile = SampleToolWindowProfile;
         text = "Inspector"; Position = "600 40"; Extent = "660 720"; canMinimize = false;
         canMaximize = false; resizeWidth = false; resizeHeight = false;
         closeCommand = "toggleSampleInspector(1);";
         new GuiScrollCtrl(SampleInspectorScroll) { Profile = SampleToolScrollProfile;
            Position = "8 28"; Extent = "644 684"; hScrollBar = "alwaysOff"; vScrollBar = "alwaysOn";
            new GuiInspector(SampleInspector) { Position = "0 0"; Extent = "620 20";
               Profile = GuiInspectorFieldProfile; };
         };
      };
   };
}

/// What I inspects: on the tools screen the editor's first selected control
/// (with none, its edited GUI when the cursor is over it); the character or
/// prop under the cursor in a world view (outside a fight, the one with
/// something to do); else the control under the cursor, or the screen when
/// the cursor is over none.
function sampleInspectTarget()
{
   %control = Canvas.getMouseControl();
   if (isObject(SampleEditor) && SampleEditor.isAwake())
   {
      %selected = getWord(SampleEditor.getSelected(), 0);
      if (%selected !$= "")
         return %selected;
      if (%control == SampleEditor.getId())
         return SampleTestGui.getId();
   }
   if (isObject(%control) && %control.isMemberOfClass("GameTSCtrl"))
   {
      // In a fight the view selects the character or prop under the
      // cursor; outside one it names only who has something to do.
      %object = %control.getSelectedPlayer();
      if (!isObject(%object))
         %object = %control.getSelectedProp();
      if (!isObject(%object) && %control.getName() $= "PlayGui")
         %object = $SampleCursorObject;
      if (isObject(%object))
         return %object;
   }
   if (!isObject(%control) || %control == Canvas.getId())
      %control = Canvas.getContent();
   return %control;
}

// Bound to I.
function toggleSampleInspector(%pressed)
{
   if (!%pressed)
      return;
   if (!isObject(SampleInspectorLayer))
      makeSampleInspector();
   if (SampleInspectorLayer.isAwake())
   {
      Canvas.popDialog(SampleInspectorLayer);
      return;
   }
   %target = sampleInspectTarget();
   Canvas.pushDialog(SampleInspectorLayer, 2);
   SampleInspector.inspect(%target);
   echo("Inspecting " @ %target.getClassName() @ " " @ %target.getName());
}

// The editor's selection is shown in the open inspector; while a drag moves
// a control the rows are refreshed once it rests.
function followSampleSelection(%id)
{
   if (!isObject(SampleInspectorLayer) || !SampleInspectorLayer.isAwake())
      return;
   cancel($SampleInspectorFollow);
   $SampleInspectorFollow = schedule(100, 0, inspectSampleSelection, %id);
}

function inspectSampleSelection(%id)
{
   if (isObject(%id) && SampleInspectorLayer.isAwake())
      SampleInspector.inspect(%id);
}
