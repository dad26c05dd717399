// Shared by the object editor tests: the canvas's content and input, the
// profiles the editor names, and a window with a 400-wide scroll control
// holding the editor Insp.  Every frame is 32 ms (frame-ms), one tick.
$fontPath = "fonts";
new ActionMap(GlobalActionMap);
GlobalActionMap.push();
// The canvas hears keys while a map is active above the global one.
new ActionMap(PlayMap);
PlayMap.push();
function resetCanvas() {}
createCanvas("Object editor");

new GuiCursor(DefaultCursor) { bitmapName = "ui/DefaultCursor"; hotSpot = "1 1"; };
Canvas.setCursor(DefaultCursor);

// A click at a point of the canvas (1280 x 800 shown in the 800 x 600
// window: scaled by 0.625, 50 pixels down).
function clickAt(%x, %y)
{
   pushSdlEvent("motion", %x * 0.625, %y * 0.625 + 50, 0, 0);
   pushSdlEvent("mousedown", 1);
   pushSdlEvent("mouseup", 1);
}

new GuiControlProfile(GuiDefaultProfile) { modal = true; fontType = "DejaVu Sans Mono"; fontSize = 14; };
new GuiControlProfile(GuiInspectorFieldProfile) { fontType = "DejaVu Sans Mono"; fontSize = 14; };
new GuiControlProfile(GuiInspectorTextEditProfile) { fontType = "DejaVu Sans Mono"; fontSize = 14;
   canKeyFocus = true; };
new GuiControlProfile(InspectorTypeEnumProfile) { fontType = "DejaVu Sans Mono"; fontSize = 14; };
new GuiControlProfile(InspectorTypeCheckboxProfile) { fontType = "DejaVu Sans Mono"; fontSize = 14; };
new GuiControlProfile(GuiInspectorTypeFileNameProfile) { fontType = "DejaVu Sans Mono";
   fontSize = 14; };

new GuiControl(Screen) { Extent = "1280 800";
   new GuiScrollCtrl(Scroll) { Position = "0 0"; Extent = "300 700";
      new GuiInspector(Insp) { Position = "0 0"; Extent = "200 20"; };
   };
};
Canvas.setContent(Screen);
Scroll.resize(0, 0, 400, 700);

// Each section: caption, place and size.
function showSections()
{
   for (%i = 0; %i < Insp.getCount(); %i++)
   {
      %g = Insp.getObject(%i);
      echo("  " @ %g.caption @ " at " @ %g.getPosition() @ ", " @ %g.getExtent());
   }
}

// The rows of a section (by caption): name, class, value, size.
function sectionNamed(%caption)
{
   for (%i = 0; %i < Insp.getCount(); %i++)
      if (Insp.getObject(%i).caption $= %caption)
         return Insp.getObject(%i);
   return 0;
}
function rowsOf(%caption)
{
   %stack = sectionNamed(%caption).getObject(0);
   %list = "";
   for (%i = 0; %i < %stack.getCount(); %i++)
      %list = %list SPC %stack.getObject(%i);
   return trim(%list);
}
function rowNamed(%name)
{
   for (%i = 0; %i < Insp.getCount(); %i++)
   {
      %stack = Insp.getObject(%i).getObject(0);
      for (%j = 0; %j < %stack.getCount(); %j++)
         if (testInspectorRowName(%stack.getObject(%j)) $= %name)
            return %stack.getObject(%j);
   }
   return 0;
}
function showRows(%caption)
{
   %rows = rowsOf(%caption);
   for (%i = 0; %i < getWordCount(%rows); %i++)
   {
      %row = getWord(%rows, %i);
      echo("    " @ testInspectorRowName(%row) @ " (" @ %row.getClassName() @ ") = \"" @
           %row.getData() @ "\", " @ %row.getExtent());
   }
}

// A command with the ids of the objects given replaced by their labels
// ("ROW", "BOX", ...), so that the output does not depend on id counts.
function labelled(%text, %a, %aLabel, %b, %bLabel, %c, %cLabel)
{
   if (%a !$= "")
      %text = strreplace(%text, %a.getId(), %aLabel);
   if (%b !$= "")
      %text = strreplace(%text, %b.getId(), %bLabel);
   if (%c !$= "")
      %text = strreplace(%text, %c.getId(), %cLabel);
   return %text;
}

// Runs the functions named in $steps one a frame; each calls next().
function next()
{
   if ($step < getWordCount($steps))
      schedule(32, 0, getWord($steps, $step));
   $step += 1;
}
