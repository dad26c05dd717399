// The object inspector: I opens a window on the control or object under
// the cursor (on the tools screen, the GUI editor's selection; over the
// world, the character or prop under the cursor; the screen itself when
// nothing else is there) and closes it again.  While it shows it follows
// the editor's selection.  Its rows use the profiles the inspector names
// (ui/profiles.cs); the colour rows' pick buttons call getColorHSVI and
// getColorHSVF, which here only say what they were given.

function getColorHSVI(%color, %onOk, %onCancel)
{
   echo("getColorHSVI(" @ %color @ ", " @ %onOk @ ", " @ %onCancel @ ")");
}

function getColorHSVF(%color, %onOk, %onCancel)
{
   echo("getColorHSVF(" @ %color @ ", " @ %onOk @ ", " @ %onCancel @ ")");
}

function makeSampleInspector()
{
   new GuiControl(SampleInspectorLayer)
   {
      Extent = "1280 800";
      new GuiWindowCtrl(SampleInspectorWindow) { Profile = SampleToolWindowProfile;
         text = "Inspector"; Position = "700 40"; Extent = "560 720"; canMinimize = false;
         canMaximize = false; resizeWidth = false; resizeHeight = false;
         closeCommand = "toggleSampleInspector(1);";
         new GuiScrollCtrl(SampleInspectorScroll) { Profile = SampleToolScrollProfile;
            Position = "8 28"; Extent = "544 684"; hScrollBar = "alwaysOff"; vScrollBar = "alwaysOn";
            new GuiInspector(SampleInspector) { Position = "0 0"; Extent = "520 20";
               Profile = GuiInspectorFieldProfile; };
         };
      };
   };
}

/// What I inspects: the editor's first selected control on the tools
/// screen (its edited GUI when nothing is selected), the character or prop
/// under the cursor in a world view, else the control under the cursor, or
/// the screen when the cursor is over none.
function sampleInspectTarget()
{
   %control = Canvas.getMouseControl();
   if (isObject(SampleEditor) && SampleEditor.isAwake() &&
       (%control == SampleEditor.getId() || !isObject(%control) || %control == Canvas.getId()))
   {
      %selected = getWord(SampleEditor.getSelected(), 0);
      return %selected !$= "" ? %selected : SampleTestGui.getId();
   }
   if (isObject(%control) && %control.isMemberOfClass("GameTSCtrl"))
   {
      %object = %control.getSelectedPlayer();
      if (!isObject(%object))
         %object = %control.getSelectedProp();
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
