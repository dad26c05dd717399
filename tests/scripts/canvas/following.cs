// A name plate following a character through the game view seen straight
// down (gameViewSetup.cs: one unit is 20 canvas units): centred on the
// projected point plus its offset, the band test, the box top and its cap,
// a view named before it exists, a deleted character, and the depth test
// against a blue box between the camera and the plate (pixels; the world's
// shapes draw black here, unlit).
exec("./gameViewSetup.cs");
new GuiControlProfile(PlateProfile) { opaque = true; fillColor = "255 0 0 255"; };
new GuiControlProfile(ClearProfile) { opaque = false; };
function plate() { return Plate.position SPC testFollowing(Plate); }
/// The canvas point and depth (3 places) a world point projects to.
function projected(%x, %y, %z)
{
   %p = PlayGui.project(%x, %y, %z);
   return mFloor(getWord(%p, 0) + 0.5) SPC mFloor(getWord(%p, 1) + 0.5) SPC mFloor(getWord(%p, 2) * 1000 + 0.5) / 1000;
}

new GuiControl(Plates) { Position = "0 0"; Extent = "1280 800"; Profile = ClearProfile;
   new GuiPlayerFollowingCtrl(Plate) { Profile = PlateProfile; Extent = "100 20"; offset = "0 -40";
      TSControl = "PlayGui"; };
   new GuiPlayerFollowingCtrl(Later) { Profile = PlateProfile; Extent = "10 10"; TSControl = "LaterView"; };
};
Screen.add(Plates);
// Hero stands 10 units north: its feet project to canvas (640, 200).
Hero.setTransform("0 10 0 1 0 0 0");

function step1()
{
   echo("-- nothing followed: " @ Plate.getControlObject());
   Plate.setControlObject(Floor);
   echo("a static shape is no character: " @ Plate.getControlObject());
   Plate.setControlObject(NoSuchThing);
   echo("nor is nothing: " @ Plate.getControlObject());
   Plate.setControlObject(Hero);
   echo("the hero: " @ (Plate.getControlObject() == Hero.getId()));
   Later.setControlObject(Hero);
}
function step2() {}
function step3()
{
   echo("-- placed: feet at " @ projected(0, 10, 0) @ ", plate at " @ plate());
   Plate.useTopOfBoundingBox = true;
}
function step4()
{
   echo("box top (2 high), no cap: depth of " @ projected(0, 10, 2) @ ", plate " @ plate());
   Plate.heightCap = 1.5;
}
function step5()
{
   echo("capped at 1.5: depth of " @ projected(0, 10, 1.5) @ ", plate " @ plate());
   Plate.heightCap = 3;
}
function step6()
{
   echo("a cap above the height: " @ plate());
   Plate.useTopOfBoundingBox = false;
   Plate.heightCap = -1;
   // The plate's top would be 15 above the canvas: the band moves it.
   Hero.setTransform("0 17.75 0 1 0 0 0");
}
function step7()
{
   echo("-- a placed y of -15 becomes 300: " @ plate());
   Hero.setTransform("0 10 0 1 0 0 0");
   echo("-- a view named before it exists: " @ testFollowing(Later) @ " at " @ Later.position);
   new TestParticleView(LaterView) { Position = "0 0"; Extent = "10 10"; };
   Screen.add(LaterView);
}
function step8() {}
function step9()
{
   echo("the view made later is held from the next frame: " @ testFollowing(Later));
   Plate.TSControl = "LaterView";
   Plate.depthTest = true;
}
function step10() { screenShot("open.png", "PNG"); }
function step11()
{
   echo("renaming the view changes nothing while one is held: " @ testFollowing(Plate));
   echo("with the depth test and nothing in front the plate is drawn: " @ red("open.png"));
   // A blue slab 4 x 4 at height 10, halfway to the camera, 4 to 8 north:
   // in front of the plate's place (at that height a unit is 40 canvas units).
   new TestBoxObject(Roof) { clientCopy = true; position = "0 6 10"; objectBox = "-2 -2 -0.5 2 2 0.5";
      color = "0 0 1 1"; };
}
function step12() {}
function step13() { screenShot("tested.png", "PNG"); }
function step14()
{
   %p = testImagePixel("tested.png", 400, 100);
   echo("a wall in front hides it, the wall shows: " @ (getWord(%p, 2) > 200 && getWord(%p, 0) < 60));
   Plate.depthTest = false;
}
function step15() { screenShot("plain.png", "PNG"); }
function step16()
{
   echo("without the depth test it is drawn over the wall: " @ red("plain.png"));
   Hero.delete();
}
function step17() {}
function step18() { screenShot("deleted.png", "PNG"); }
function stepsDone()
{
   echo("-- the character deleted: " @ Plate.getControlObject() @ ", drawn no more: " @ !red("deleted.png"));
   quit();
}
// The plate's centre, canvas (640, 160), is pixel (400, 100) of the
// screenshot, which holds the canvas at 0.625 pixels a unit.
function red(%image)
{
   %p = testImagePixel(%image, 400, 100);
   return getWord(%p, 0) > 200 && getWord(%p, 1) < 60 && getWord(%p, 2) < 60;
}
// Steps 150 ms apart: the server's moves reach the client copies in between.
for (%i = 1; isFunction("step" @ %i); %i++)
   schedule(%i * 150, 0, "step" @ %i);
schedule(%i * 150, 0, "stepsDone");
