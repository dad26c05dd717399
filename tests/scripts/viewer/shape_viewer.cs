// The shape viewer's shapes and script functions: loading (the companion
// script first, the shape 20 units along the view, the orbit on it), paths
// that are no shape, threads, and the generated sequence script.

new GuiTextListCtrl(threadList) { extent = "100 100"; };
new GuiTextListCtrl(sequenceList) { extent = "100 100"; };
new GuiTextCtrl(showScaleValue);

function listRows(%list)
{
   %out = "";
   for (%i = 0; %i < %list.rowCount(); %i++)
      %out = %out @ "[" @ %list.getRowId(%i) @ ":" @ %list.getRowText(%i) @ "]";
   return %out @ " selected " @ %list.getSelectedId();
}

function showLists(%label)
{
   echo(%label @ ": threads " @ listRows(threadList) @ "; sequences " @ listRows(sequenceList));
}

echo("-- before any load: " @ testShowState() @ ", camera " @ testShowCamera());
showShapeLoad("shapes/viewer.dts");
echo("state: " @ testShowState());
echo("camera: " @ testShowCamera());
%shape = showSet.getObject(0);
echo("placed at " @ %shape.getPosition() @ ", showSet holds " @ showSet.getCount());
showLists("loaded");
echo("scale text: " @ showScaleValue.getText());

echo("-- threads");
showNewThread();
showStop();
echo("stopped all: " @ testShowState());
showPlay(1);
echo("play 1: " @ testShowState());
showPlay(5);
showStop(-1);
showPlay("abc");
echo("out of range, and abc (thread 0): " @ testShowState());
showSetScale(0, 2.5);
showSetScale(7, 9);
echo("scale of thread 0 shown: " @ showScaleValue.getText());
showSetPos(0, 0.25);
showSetPos(9, 0.5);
echo("thread 0 at " @ testShowThreadPos(0));
showDeleteThread(-1);
showLists("delete -1");
showDeleteThread(1);
showLists("delete 1");
showToggleRoot();
showToggleStick();
echo("toggled: " @ testShowState());

echo("-- sequence script");
echo(testShowSequenceScript("shapes/viewer.dts", "a.dsq b.dsq"));
echo(testShowSequenceScript("x", "w0 w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19"));
// A word with quotes and backslashes stays one word inside its string.
echo(testShowSequenceScript("x", "a\"); quit(); \"b c\\"));
showSequenceLoad("shapes/a.dsq    shapes/b.dsq");
%block = RootGroup.getObject(RootGroup.getCount() - 1);
echo("constructor " @ %block.getClassName() @ ": baseShape " @ %block.baseShape @ ", sequence0 " @
     %block.sequence0 @ ", sequence1 " @ %block.sequence1 @ ", sequence2 [" @ %block.sequence2 @ "]");
echo("after: " @ testShowState());
showUpdateThreadControl();
showLists("refreshed");
showNewThread();
showLists("new thread");
%twenty = "";
for (%i = 0; %i < 20; %i++)
   %twenty = %twenty SPC "shapes/b.dsq";
showSequenceLoad(%twenty);
echo("twenty words: " @ testShowState());
%block = RootGroup.getObject(RootGroup.getCount() - 1);
echo("  sequence13 " @ %block.sequence13 @ ", sequence14 [" @ %block.sequence14 @ "]");
showSequenceLoad("shapes/a.dsq\"; echo(\"ran\"); \"");
%braces = "";
for (%i = 0; %i < 1000; %i++)
   %braces = %braces @ "{ }\" ";
showSequenceLoad(%braces);
echo("quotes and braces: " @ testShowState());

echo("-- a path that is no shape");
showShapeLoad("shapes/skin.png");
echo("state: " @ testShowState() @ ", showSet holds " @ showSet.getCount());
showLists("no shape");
showNewThread();
showPlay();
showSequenceLoad("a.dsq");
echo("functions without a shape are silent");

echo("-- the shape without sequences");
showShapeLoad("shapes/plain.dts");
echo("state: " @ testShowState());
showNewThread();
echo("new thread: " @ testShowState());
showLists("plain");

echo("-- a path of 300 characters");
%long = "shapes/";
for (%i = 0; %i < 293; %i++)
   %long = %long @ "x";
showShapeLoad(%long);
echo("state: " @ testShowState() @ ", showSet holds " @ showSet.getCount());

echo("-- delete");
showShapeLoad("shapes/plain.dts");
showDeleteShape();
echo("deleted: " @ testShowState() @ ", showSet holds " @ showSet.getCount());
showDeleteShape();
