// Mission lights in the drawn scene: a red point light reddens the near face
// of the Player figure (a red box 1 x 1 x 2 on a grey plate) and leaves the
// ground beyond its reach alone; toggleLightRender shows each light's grey range
// sphere and a second call hides it; a shadow-casting Light gives the figure
// its planar shadow, the same light without the flag none.  The camera looks
// down 45 degrees at the figure's foot from 10 units, 200 x 200 pixels.

exec("./figureScene.cs");

startFigureScene();
// An even grey fill that casts no shadow.
new Light(Fill) { type = "Ambient"; color = "0.4 0.4 0.4 1"; scale = "1000 1000 1000"; };
schedule(300, 0, redLight);

function redLight()
{
   render(10, "unlit.png");
   // In front of the figure's near face, 2 units toward the camera.
   new Light(Red) { color = "1 0 0 1"; position = "0 -2 1"; scale = "4 4 4"; };
   schedule(100, 0, redLit);
}

function redLit()
{
   render(10, "red.png");
   // The near face's middle, and the ground 4 units behind the figure
   // (beyond the light's reach).
   %face = testImagePixel("unlit.png", 100, 90) @ " -> " @ testImagePixel("red.png", 100, 90);
   echo("near face: " @ %face);
   %before = testImagePixel("unlit.png", 100, 60);
   %after = testImagePixel("red.png", 100, 60);
   echo("ground out of reach unchanged: " @ (%before $= %after));
   Red.delete();
   new Light(Marker) { position = "4 0 1"; scale = "1 1 1"; color = "0 0 0 1"; };
   schedule(100, 0, spheres);
}

function spheres()
{
   render(10, "nospheres.png");
   toggleLightRender();
   render(10, "spheres.png");
   toggleLightRender();
   render(10, "hidden.png");
   // The marker's sphere: 4 units right of the figure, 1 up.
   %x = 140;
   %y = 94;
   echo("range sphere: " @ testImagePixel("nospheres.png", %x, %y) @ " -> " @
        testImagePixel("spheres.png", %x, %y) @ " -> " @ testImagePixel("hidden.png", %x, %y));
   Marker.delete();
   new Light(Sun) { position = "-6 0 6"; scale = "50 50 50"; color = "1 1 1 1"; };
   schedule(100, 0, noShadow);
}

function noShadow()
{
   $ghost = ghostOf(Hero);
   echo("a light that casts none: " @ shadowFraction(10));
   Sun.shadowCaster = true;
   schedule(100, 0, shadow);
}

function shadow()
{
   echo("a shadow-casting light: " @ shadowFraction(10));
   ServerConnection.delete();
}
