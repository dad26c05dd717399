// Shared by the container tests, after canvasSteps.cs and createCanvas: a
// cursor (the mouse reaches controls only while one shows) and a second
// action map (the canvas hears input only while one is active).  The window
// is 800 x 600, so the canvas's 1280 x 800 units map into (0, 50, 800, 500)
// and one window pixel is 1.6 units.  mouseTo takes canvas units; the pointer
// lands on the window pixel below them (a multiple of 8 units is exact).
new GuiCursor(DefaultCursor) { bitmapName = "ui/DefaultCursor"; hotSpot = "1 1"; };
Canvas.setCursor(DefaultCursor);
new ActionMap(PlayMap);
PlayMap.push();

function mouseTo(%x, %y) { pushSdlEvent("motion", %x * 0.625, %y * 0.625 + 50, 0, 0); }

/// "x y w h" of a control.
function rectOf(%control) { return %control.getPosition() SPC %control.getExtent(); }
