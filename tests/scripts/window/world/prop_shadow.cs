// The planar shadow of a state prop held by the Player figure: with the
// figure hidden on the client, the prop (a cube 1.2 to 1.8 above the
// figure's feet) darkens the ground 2 units right of the figure under a
// light on the left, at half strength 10 units from the camera; unmounted
// it casts none, and a spot light casts it only while the prop lies in its
// cone.
exec("./figureScene.cs");

datablock StatePropState(HeldState) { name = "held"; };
datablock StateProp(HeldCube) { shapeName = "shapes/held.dts"; states[0] = HeldState; };

startFigureScene();
new StatePropInstance(Cube) { prop = HeldCube; stateName = "held"; };
echo("mounted: " @ Hero.mountStateProp(Cube, 0));
schedule(300, 0, shadows);

function shadows()
{
   // The figure itself neither shows nor casts a shadow.
   $ghost = ghostOf(Hero);
   $ghost.setHidden(true);
   lightFrom(0, "0 0 0", "1 1 1", 0);
   echo("held, point light, 10 units: " @ propShadow(10));
   echo("held, point light, 20 units: " @ propShadow(20));
   lightFrom(1, "0.8 0 -0.6", "1 1 1", 30);
   echo("held, spot at it: " @ propShadow(10));
   lightFrom(1, "-1 0 -1", "1 1 1", 30);
   echo("held, spot away from it: " @ propShadow(10));
   lightFrom(0, "0 0 0", "1 1 1", 0);
   Hero.unmountStateProp(Cube);
   echo("unmounted: " @ propShadow(10));
   lightFrom(3, "0 0 0", "0 0 0", 0);
}

// The ground 2 units right of the figure with the prop as a fraction of it
// without the prop.
function propShadow(%d)
{
   %x = columnOf(2, %d);
   %copy = ghostOf(Cube);
   %copy.setHidden(true);
   render(%d, "bare.png");
   %copy.setHidden(false);
   render(%d, "prop.png");
   return mFloatLength(brightness("prop.png", %x, 100) / brightness("bare.png", %x, 100), 2);
}
