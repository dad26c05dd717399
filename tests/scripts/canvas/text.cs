// The text label: its text from the field, a language-table id, a bound
// variable and script; auto-size; the length limits.
exec("./canvasSteps.cs");
createCanvas("Text");
echo("a label made before any profile exists keeps its text");
new GuiTextCtrl(Early) { text = "Early"; };
new GuiControlProfile(GuiDefaultProfile) { fontType = "Blambot Casual"; fontSize = 24; };
new GuiControlProfile(WideProfile) { fontType = "Blambot Casual"; fontSize = 24;
   autoSizeWidth = true; };

new GuiControl(Screen) { Extent = "1280 800"; };
Canvas.setContent(Screen);

Screen.add(Early);
echo("  " @ Early.getText());
echo("a textID naming an undefined variable leaves the text; one naming a set id takes its string");
Screen.add(new GuiTextCtrl(Named) { text = "Plain"; textID = "$noSuchId"; });
echo("  " @ Named.getText() @ ", the field reads " @ Named.text);
new LangTable(Words);
Words.addLanguage("./words.lng", "English");
$I18N::Words = Words.getId();
$wordId = 1;
Screen.add(new GuiTextCtrl(FromTable) { langTableMod = "Words"; text = "Plain"; textID = "$wordId"; });
echo("  " @ FromTable.getText());

echo("a bound variable of 40 characters with maxLength 10: 10 on wake, all at the next frame");
$label = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
Screen.add(new GuiTextCtrl(Bound) { variable = "$label"; maxLength = 10; });
echo("  " @ Bound.getText());
function step1() {}
function step2()
{
   echo("  " @ Bound.getText());
   echo("setText writes the bound variable");
   Bound.setText("from script");
   echo("  " @ $label);
}

echo("with autoSizeWidth a longer text widens the control to its width + 8");
Screen.add(new GuiTextCtrl(Wide) { Profile = WideProfile; text = "a"; });
%before = getWord(Wide.getExtent(), 0);
Wide.setText("a much longer label");
echo("  wider: " @ (getWord(Wide.getExtent(), 0) > %before));

echo("a text of 2,000 characters is cut to 1,024");
%long = "";
for (%i = 0; %i < 200; %i++)
   %long = %long @ "0123456789";
Named.setText(%long);
echo("  " @ strlen(Named.getText()));

runSteps();
