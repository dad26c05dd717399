// The object inspector: I opens a window on the control under the cursor
// (the screen itself when there is none) and closes it again.  Its rows use
// the profiles the inspector names, made on first use; the colour rows'
// pick buttons call getColorHSVI and getColorHSVF, which here only say what
// they were given.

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
   new GuiControlProfile(GuiInspectorFieldProfile) { fontType = "DejaVu Sans"; fontSize = 14;
      fontColor = "20 20 20"; fillColor = "228 228 228"; borderColor = "160 160 160";
      fillColorNA = "200 200 200"; borderColorNA = "90 90 90"; opaque = true; };
   new GuiControlProfile(GuiInspectorTextEditProfile) { fontType = "DejaVu Sans"; fontSize = 14;
      fontColor = "0 0 0"; fillColor = "255 255 255"; opaque = true; canKeyFocus = true; };
   new GuiControlProfile(InspectorTypeEnumProfile) { fontType = "DejaVu Sans"; fontSize = 14;
      fontColor = "0 0 0"; fillColor = "245 245 245"; opaque = true; border = 1; };
   new GuiControlProfile(InspectorTypeCheckboxProfile) { fontType = "DejaVu Sans"; fontSize = 14;
      fontColor = "0 0 0"; };
   new GuiControlProfile(GuiInspectorTypeFileNameProfile) { fontType = "DejaVu Sans";
      fontSize = 14; fontColor = "0 0 0"; fillColor = "210 210 210"; opaque = true; border = 1;
      justify = "center"; };
   new GuiControl(SampleInspectorLayer)
   {
      Extent = "1280 800";
      new GuiWindowCtrl(SampleInspectorWindow) { text = "Inspector"; Position = "820 40";
         Extent = "440 720";
         new GuiScrollCtrl(SampleInspectorScroll) { Position = "10 30"; Extent = "420 680";
            hScrollBar = "alwaysOff"; vScrollBar = "alwaysOn";
            new GuiInspector(SampleInspector) { Position = "0 0"; Extent = "400 20";
               Profile = GuiInspectorFieldProfile; };
         };
      };
   };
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
   %target = Canvas.getMouseControl();
   if (!isObject(%target))
      %target = Canvas.getContent();
   Canvas.pushDialog(SampleInspectorLayer, 2);
   SampleInspector.inspect(%target);
   echo("Inspecting " @ %target.getClassName() @ " " @ %target.getName());
}
