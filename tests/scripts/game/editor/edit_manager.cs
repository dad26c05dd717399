// The edit manager's wake and sleep: $editingMission follows them, and every
// object hears onEditorEnable and onEditorDisable (a marker joins the scene
// only while the world is edited, so a container search finds it then).

function markersNear()
{
   %count = 0;
   // 64: the marker type bit
   initContainerRadiusSearch("0 0 0", 5, 64);
   while (containerSearchNext())
      %count++;
   return %count;
}

new SimGroup(Editables) {
   new Marker(Nearby) { position = "1 0 0"; };
};
echo("before: editing " @ $editingMission @ ", markers found " @ markersNear());
testSetEditorAwake(true);
echo("awake: editing " @ $editingMission @ ", markers found " @ markersNear());
testSetEditorAwake(false);
echo("asleep: editing " @ $editingMission @ ", markers found " @ markersNear());
Editables.delete();
