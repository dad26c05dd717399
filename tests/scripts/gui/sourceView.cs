// The script debugger's source view on a generated script: tabs, CR LF
// lines, "$" and "%" names and a line of 2,000 characters; the search steps
// through the hits (in any case) and starts again at the top after the last;
// reopening the same name in another case reads nothing again.
new GuiControlProfile(SourceProfile) { fontType = "DejaVu Sans Mono"; fontSize = 14; };

%long = "";
for (%i = 0; %i < 200; %i++)
   %long = %long @ "0123456789";
%file = new FileObject();
%file.openForWrite("viewsource.cs");
%file.writeLine("// A generated script for the source view.\r");
%file.writeLine("function greet(%name)\r");
%file.writeLine("{\r");
%file.writeLine("\techo($Pref::greeting SPC %name);\r");
%file.writeLine("\t\t%long = \"" @ %long @ "\";\r");
%file.writeLine("}");
%file.close();
%file.delete();

new GuiControl(Frame) { Profile = SourceProfile; Extent = "400 300";
   new DbgFileView(Source) { Profile = SourceProfile; };
};
echo("open: " @ Source.open("viewsource.cs") @ ", again in capitals: " @
     Source.open("VIEWSOURCE.CS"));
echo("missing: " @ Source.open("missing.cs") @ ", no name: " @ Source.open(""));
%hits = "";
for (%i = 0; %i < 4; %i++)
   %hits = %hits SPC Source.findString("%NAME");
echo("find %NAME four times:" @ %hits);
%hits = "";
for (%i = 0; %i < 3; %i++)
   %hits = %hits SPC Source.findString("$pref::GREETING");
echo("find $pref::GREETING three times:" @ %hits);
%hits = "";
for (%i = 0; %i < 201; %i++)
   %hits = %hits @ Source.findString("9012");
// 199 hits at the joins of the 2,000-character line,
// a miss, then the top again.
echo("find 9012 201 times: " @ strpos(%hits, "0") @ " hits, then " @ getSubStr(%hits, 199, 2));
Source.setCurrentLine(4, true);
echo("current: " @ Source.getCurrentLine());
Source.setCurrentLine(-1, true);
echo("no arrow: " @ Source.getCurrentLine());
Frame.delete();
