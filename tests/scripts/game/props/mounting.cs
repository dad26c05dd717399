// State props mounted on a shape: the mount node's transform and the
// scale times mountScale on both copies, a non-prop refused, unmounting,
// and a deleted shape letting its props go.
exec("./setup.cs");

datablock ScopeAlwaysShapeData(BoxData) { shapeFile = "shapes/box.dts"; };
datablock StatePropState(RestState) { name = "rest"; };
datablock StateProp(Lamp) { shapeName = "shapes/crate.dts"; states[0] = RestState; mountScale = "2 1 0.5"; };

new ScopeAlwaysShape(Holder) { dataBlock = BoxData; position = "10 0 0"; scale = "2 2 2"; };
new StatePropInstance(Lantern) { prop = Lamp; stateName = "rest"; };
new StatePropInstance(Torch) { prop = Lamp; stateName = "rest"; };
echo("mountStateProp " @ Holder.mountStateProp(Lantern, 2) @ ", a non-prop " @ Holder.mountStateProp(Holder, 2) @
     ", slot 40 " @ Holder.mountStateProp(Torch, 40));
echo("mount: " @ testStatePropMount(Lantern) @ ", Torch " @ testStatePropMount(Torch));
schedule(100, 0, placed);

function placed()
{
   %copy = ghostOf(Lantern);
   echo("server: " @ Lantern.position @ " scale " @ Lantern.scale);
   echo("client: " @ %copy.position @ " scale " @ %copy.scale);
   Holder.mountStateProp(Torch, 0);
   echo("unmountStateProp " @ Holder.unmountStateProp(Lantern) @ ", a non-prop " @ Holder.unmountStateProp(Holder));
   echo("mounts: " @ testStatePropMount(Lantern) @ ", " @ testStatePropMount(Torch));
   Holder.mountStateProp(Lantern, 3);
   Holder.delete();
   echo("after the shape's deletion: " @ testStatePropMount(Lantern) @ ", " @ testStatePropMount(Torch));
}
