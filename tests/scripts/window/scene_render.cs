// The client scene graph drawn from a camera at the origin looking along +y
// into 200 x 200 pixels over black: translucent boxes blend far first, or
// by their keys; an opaque box behind them draws before them; a box whose
// nearest point lies beyond the visible distance (5000) is not drawn,
// although it lies well before the far clip plane along the view.
$camera = "0 0 0 1 0 0 0";

exec("./pixelChecks.cs");

function box(%name, %position, %color, %translucent)
{
   return new TestBoxObject(%name) {
      clientCopy = true;
      position = %position;
      objectBox = "-2 -1 -2 2 1 2";
      color = %color;
      translucent = %translucent;
      sortType = 3;
   };
}

box(Red, "0 20 0", "1 0 0 0.5", true);
box(Blue, "0 10 0", "0 0 1 0.5", true);
echo("drawn: " @ testRenderScene($camera, 90, 200, 200, "far_first.png"));
check("far first", "far_first.png", 100, 100, "64 0 128");

Blue.translucentKey = 0;
Red.translucentKey = 255;
testRenderScene($camera, 90, 200, 200, "by_key.png");
check("near key first", "by_key.png", 100, 100, "128 0 64");

Blue.translucentKey = 65535;
Red.translucentKey = 65535;
new TestBoxObject(Green) {
   clientCopy = true;
   position = "0 30 0";
   objectBox = "-2 -1 -2 2 1 2";
   color = "0 1 0 1";
};
testRenderScene($camera, 90, 200, 200, "opaque_first.png");
check("opaque behind", "opaque_first.png", 100, 100, "64 64 128");
check("background", "opaque_first.png", 5, 5, "0 0 0");

Red.delete();
Blue.delete();
Green.delete();
// Three quarters to the right, 200 units wide: its nearest point lies
// about 4860 units away, then about 5010 (its depth along y is 4020).
new TestBoxObject(Far) {
   clientCopy = true;
   position = "3000 4000 0";
   objectBox = "-100 -100 -100 100 100 100";
   color = "1 1 1 1";
};
testRenderScene($camera, 90, 200, 200, "within.png");
check("within the visible distance", "within.png", 175, 100, "255 255 255");
Far.setTransform("3090 4120 0 1 0 0 0");
testRenderScene($camera, 90, 200, 200, "beyond.png");
check("beyond the visible distance", "beyond.png", 175, 100, "0 0 0");

echo("without a size: " @ testRenderScene($camera, 90, 0, 200, "none.png"));
