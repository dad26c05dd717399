// Shapes drawn by the scene traversal: a Player figure (a red box 1 x 1 x 2
// standing on the origin) on a grey plate, seen from a camera looking down
// at 45 degrees at the figure's foot from a given distance, 200 x 200
// pixels.  Ground points right and left of the figure lie on the row through
// the view's centre.

exec("./figureScene.cs");

datablock CameraData(EditCamData) { shapeFile = "shapes/figure.dts"; };

startFigureScene();
schedule(300, 0, figure);

function figure()
{
   $ghost = ghostOf(Hero);
   render(10, "figure.png");
   %p = testImagePixel("figure.png", 100, 90);
   echo("figure drawn: " @ %p);
   echo("ground beside: " @ testImagePixel("figure.png", columnOf(2, 10), 100));

   // Lights up on the left, so that shadows fall to the right, with an
   // ambient light (which casts none) lighting the ground evenly.
   lightFrom(0, "0 0 0", "1 1 1", 0);
   echo("point light, 10 units: " @ shadowFraction(10));
   echo("point light, 18.5 units: " @ shadowFraction(18.5));
   echo("point light, 20 units: " @ shadowFraction(20));
   echo("left of the figure stays lit: " @
        (brightness("shadow.png", columnOf(-2, 20), 100) == brightness("lit.png", columnOf(-2, 20), 100)));
   lightFrom(0, "0 0 0", "0.09 0.09 0.09", 0);
   echo("dark light: " @ shadowFraction(10));
   lightFrom(3, "0 0 0", "1 1 1", 0);
   echo("ambient light: " @ shadowFraction(10));
   lightFrom(1, "1 0 -1", "1 1 1", 30);
   echo("spot at the figure: " @ shadowFraction(10));
   lightFrom(1, "-1 0 -1", "1 1 1", 30);
   echo("spot away from it: " @ shadowFraction(10));
   lightFrom(3, "0 0 0", "0 0 0", 0);
   schedule(100, 0, skeleton);
}

// Within the figure's part of the view: whether a pixel has its red (the
// ground is grey, the skeleton's lines pure red, green and blue).
function figureShows(%file)
{
   for (%y = 70; %y < 100; %y += 2)
      for (%x = 96; %x <= 104; %x += 2)
      {
         %p = testImagePixel(%file, %x, %y);
         %r = getWord(%p, 0);
         if (getWord(%p, 1) > 0 && %r > 4 * getWord(%p, 1))
            return true;
      }
   return false;
}

function skeleton()
{
   $ghost.toggleRenderSkeleton();
   schedule(100, 0, collisionView);
}

function collisionView()
{
   render(10, "skeleton.png");
   echo("skeleton: figure shows " @ figureShows("skeleton.png"));
   $ghost.toggleRenderSkeleton();
   vodeToggleCollisionRender();
   schedule(100, 0, physicsDrawn);
}

function physicsDrawn()
{
   render(10, "physics.png");
   // The character's physics sphere, drawn in the view's black outline.
   echo("physics view: figure shows " @ figureShows("physics.png") @ ", at its middle " @
        testImagePixel("physics.png", 100, 93));
   vodeToggleCollisionRender();
   render(10, "back.png");
   echo("views off: figure shows " @ figureShows("back.png"));

   // A camera with a shape: its unit box of white lines only while editing.
   new Camera(EditCam) { dataBlock = EditCamData; };
   EditCam.setTransform("4 0 1 1 0 0 0");
   schedule(100, 0, editBox);
}

// Whether a white pixel lies on the row between the columns.
function whiteOnRow(%file, %y, %from, %to)
{
   for (%x = %from; %x <= %to; %x++)
      if (testImagePixel(%file, %x, %y) $= "255 255 255 255")
         return true;
   return false;
}

function editBox()
{
   render(10, "noedit.png");
   testSetEditorAwake(true);
   render(10, "edit.png");
   testSetEditorAwake(false);
   // The box spans x 3 to 5 about the camera's place, 4 units right.
   echo("edit box while editing: " @ whiteOnRow("edit.png", 100, 120, 160) @
        ", otherwise: " @ whiteOnRow("noedit.png", 100, 120, 160));
   ServerConnection.delete();
}
