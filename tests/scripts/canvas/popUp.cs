// The pop-up menu: entries, lookups, schemes, selection by script and keys,
// enumeration content; the list it opens below, above or at the top of the
// canvas on dialog layer 99, shifted left at the right edge, and the picks
// and cancels by click, Return, Escape and script.
exec("./canvasSteps.cs");
createCanvas("PopUps");
exec("./containerSteps.cs");
new GuiControlProfile(GuiDefaultProfile) { modal = true; fontType = "DejaVu Sans Mono"; fontSize = 16; };
new GuiControlProfile(PopProfile) { modal = true; canKeyFocus = true; border = 1; opaque = true;
   fontType = "DejaVu Sans Mono"; fontSize = 16; bitmap = "ui/scroll"; };

function GuiPopUpMenuCtrl::onSelect(%this, %id, %text)
{
   echo("  onSelect " @ %this.getName() @ " " @ %id @ " \"" @ %text @ "\"");
}
function GuiPopUpMenuCtrl::onCancel(%this) { echo("  onCancel " @ %this.getName()); }

function entries(%pop)
{
   %text = "";
   for (%i = 0; %i < 100; %i++)
      if ((%t = %pop.getTextById(%i)) !$= "")
         %text = %text @ "[" @ %i @ ":" @ %t @ "]";
   return %text;
}

/// The open list: its scroll control's rectangle, the rows and the selected row.
function openList()
{
   if (Canvas.getCount() == 1)
      return "closed";
   %top = Canvas.getObject(Canvas.getCount() - 1);
   %scroll = %top.getObject(0);
   %list = %scroll.getObject(0);
   %rows = "";
   for (%i = 0; %i < %list.rowCount(); %i++)
      %rows = %rows @ (%i ? "," : "") @ %list.getRowText(%i);
   return "dialog " @ %top.getClassName() @ " " @ rectOf(%top) @ "; scroll " @
          rectOf(%scroll) @ "; " @ %list.getClassName() @ " rows " @ %rows @ ", selected row " @
          %list.getSelectedRow() @ ", cell height " @
          getWord(%list.getExtent(), 1) / %list.rowCount();
}

new GuiControl(Screen) {
   Extent = "1280 800";
   new GuiPopUpMenuCtrl(Top) { Profile = PopProfile; Position = "96 96"; Extent = "200 24";
      Variable = "$TopChoice"; Command = "echo(\"  command of \" @ $ThisControl.getName());"; };
   new GuiControl(Box) { Position = "400 0"; Extent = "400 800";
      new GuiPopUpMenuCtrl(Low) { Profile = PopProfile; Position = "0 720"; Extent = "200 24"; };
   };
   new GuiPopUpMenuCtrl(Many) { Profile = PopProfile; Position = "800 600"; Extent = "200 24"; };
   new GuiPopUpMenuCtrl(Wide) { Profile = PopProfile; Position = "1104 96"; Extent = "96 24"; };
};
Canvas.setContent(Screen);

echo("a new pop-up: selected " @ Top.getSelected() @ ", size " @ Top.size() @ ", findText " @
     Top.findText("x") @ ", text \"" @ Top.getText() @ "\", value \"" @ Top.getValue() @
     "\", maxPopupHeight " @ Top.maxPopupHeight);

echo("entries keep their ids (not unique: lookups take the first) and their tildes");
Top.add("one", 1);
Top.add("~Open", 2, 5);
Top.add("THREE", 3);
Top.add("again", 1);
echo("  " @ Top.size() SPC entries(Top) @ " findText three " @ Top.findText("three") @ ", ~open " @
     Top.findText("~open") @ ", id 1 " @ Top.getTextById(1) @ ", id 9 \"" @ Top.getTextById(9) @ "\"");

echo("setSelected: a known id raises onSelect (no Command); an unknown one clears the text, cancels and runs Command");
Top.setSelected(3);
echo("  selected " @ Top.getSelected() @ " text " @ Top.getText());
Top.setSelected(77);
echo("  selected " @ Top.getSelected() @ " text \"" @ Top.getText() @ "\"");
echo("setSelectedByText raises onSelect for every entry of that text, each time the first of its id");
Top.add("One", 4);
Top.setSelectedByText("ONE");
echo("  selected " @ Top.getSelected());

echo("replaceText(true) reads as no number: replacement off");
Top.replaceText(true);
Top.setSelected(2);
echo("  setSelected still sets the text: " @ Top.getText());

echo("sort orders by text ignoring case and keeps the selected index, which then names another entry");
Top.setSelected(3);
Top.sort();
echo("  " @ entries(Top) @ " selected " @ Top.getSelected() @ " text " @ Top.getText());
echo("clear keeps the schemes; an id 0 scheme is none");
Top.addScheme(5, "255 0", "1 2 3", "256 257 -1");
Top.addScheme(0, "1 1 1", "1 1 1", "1 1 1");
Top.clear();
echo("  size " @ Top.size() @ " selected " @ Top.getSelected() @ " text \"" @ Top.getText() @ "\"");

echo("setEnumContent: the three warnings, then the labels of a real enumeration field");
Top.setEnumContent("NoSuchClass", "x");
Top.setEnumContent("GuiScrollCtrl", "noSuchField");
Top.setEnumContent("guiscrollctrl", "childMargin");
Top.setEnumContent("guiscrollctrl", "VSCROLLBAR");
echo("  " @ entries(Top));
Top.clear();

echo("an entry of 10000 bytes keeps 255 bytes, cut before a character of two bytes");
%long = "";
for (%i = 0; %i < 254; %i++)
   %long = %long @ "x";
%long = %long @ "\xc3\xa9";
for (%i = 0; %i < 9000; %i++)
   %long = %long @ "y";
Top.add(%long, 50);
echo("  length " @ strlen(Top.getTextById(50)));
Top.clear();

for (%i = 0; %i < 3; %i++)
   Top.add("entry " @ %i, 10 + %i);
for (%i = 0; %i < 3; %i++)
   Low.add("low " @ %i, %i + 1);
for (%i = 0; %i < 60; %i++)
   Many.add("many " @ %i, %i);
Wide.add("short", 1);
Wide.add("a rather long entry", 2);

function step1()
{
   echo("keys on the closed pop-up: Down from no selection picks entry 0, Up on entry 0 and Down on the last do nothing");
   Top.makeFirstResponder(true);
   tap(274);
}
function step2()
{
   tap(273);
   tap(274);
   tap(274);
   tap(274);
}
function step3()
{
   echo("  selected " @ Top.getSelected());
   echo("a click on the closed control opens the list below it, nothing selected");
   clickAt(150 * 0.625, 100 * 0.625 + 50, 1);
}
function step4()
{
   echo("  " @ openList());
   echo("  opening again while open changes nothing");
   Top.forceOnAction();
   echo("  dialogs on the canvas: " @ Canvas.getCount());
   echo("Return with nothing selected cancels: onCancel, selIndex -1, the text unchanged");
   tap(13);
}
function step5()
{
   echo("  selected " @ Top.getSelected() @ " text " @ Top.getText() @ "; " @ openList());
   echo("a click on row 1 picks it: the text, the variable, onSelect, Command");
   Top.forceOnAction();
   clickAt(120 * 0.625, (120 + 1.5 * 20) * 0.625 + 50, 1);
}
function step6()
{
   echo("  selected " @ Top.getSelected() @ " text " @ Top.getText() @ " variable " @ $TopChoice @
        "; " @ openList());
   echo("a click outside the list cancels and runs Command, also over plain controls that let the mouse through");
   GuiDefaultProfile.modal = false;
   Top.forceOnAction();
   clickAt(1000 * 0.625, 500 * 0.625 + 50, 1);
}
function step7()
{
   GuiDefaultProfile.modal = true;
   echo("  selected " @ Top.getSelected() @ " text " @ Top.getText() @ "; " @ openList());
   echo("near the bottom with few entries it opens above, bottom-up, the current entry selected");
   Low.setSelected(2);
   Low.forceOnAction();
   echo("  " @ openList());
   echo("Down in the list moves up to entry 0 without callbacks; Return picks it");
   tap(274);
   tap(13);
}
function step8()
{
   echo("  selected " @ Low.getSelected() @ " text " @ Low.getText());
   echo("Escape cancels a list opened above");
   Low.forceOnAction();
   tap(27);
}
function step9()
{
   echo("  selected " @ Low.getSelected() @ " text " @ Low.getText() @ "; " @ openList());
   echo("with too many entries either way and more room above it opens at y = 4, scrolled to the selection");
   Many.setSelected(40);
   Many.forceOnAction();
   echo("  " @ openList());
   %list = Canvas.getObject(Canvas.getCount() - 1).getObject(0).getObject(0);
   echo("  the list scrolled to " @ %list.getPosition());
   echo("forceClose picks the selected row");
   Many.forceClose();
   echo("  selected " @ Many.getSelected());
   echo("a list wider than the control near the right edge ends at the control's right edge");
   Wide.forceOnAction();
   echo("  " @ openList());
   echo("a pop-up going to sleep closes its list");
   Canvas.setContent(new GuiControl(Other));
   echo("  " @ openList());

}
runSteps();
