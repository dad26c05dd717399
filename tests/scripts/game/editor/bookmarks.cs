// The edit manager's transform bookmarks of the local client's control
// object, its script functions by object name, and the cell group's file
// name.

function EditManager::describe(%this) { return "an edit manager"; }
function WorldEdit::describe(%this) { return "WorldEdit, by name"; }
new EditManager(WorldEdit);
new EditManager(Other);
echo("named: " @ WorldEdit.describe() @ "; unnamed: " @ Other.describe());

echo("-- without a local connection both are silent");
WorldEdit.setBookmark(0);
WorldEdit.gotoBookmark(0);

datablock CameraData(CamData) { category = "cameras"; };
new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");
echo("-- without a control object both are silent");
WorldEdit.setBookmark(1);
WorldEdit.gotoBookmark(1);

new Camera(Cam) { dataBlock = CamData; position = "5 6 7"; };
LocalClientConnection.setControlObject(Cam);
echo("control at " @ Cam.getPosition());
WorldEdit.gotoBookmark(9);
echo("slot 9 never set: at " @ Cam.getTransform());

Cam.setTransform("1 2 3 0 0 1 0.5");
WorldEdit.setBookmark(4);
WorldEdit.setBookmark(10);
WorldEdit.setBookmark(-1);
WorldEdit.setBookmark("x");
Cam.setTransform("-4 -5 -6 0 0 1 0");
WorldEdit.gotoBookmark(10);
WorldEdit.gotoBookmark(-1);
echo("slots 10 and -1 change nothing: at " @ Cam.getTransform());
WorldEdit.gotoBookmark(4);
echo("back to slot 4: at " @ Cam.getTransform());
WorldEdit.gotoBookmark("x");
echo("slot x reads as slot 0, which setBookmark(x) filled: at " @ Cam.getTransform());
Other.gotoBookmark(4);
echo("another manager has its own slots: at " @ Cam.getTransform());

echo("-- cell group");
new CellGroup(Cell);
echo("new: fileName [" @ Cell.fileName @ "]");
Cell.fileName = "cells/a.mis";
echo("set: fileName [" @ Cell.fileName @ "]");

Cam.delete();
ServerConnection.delete();
WorldEdit.delete();
Other.delete();
Cell.delete();
