// The map-cell slide on screen: the old view (red) is frozen into the
// screenshot, the party is teleported, and the new view (blue) slides in
// from the top while the screenshot slides out at the bottom, 64 pixel
// rows a 32 ms frame (500 rows in 250 ms).  Two screenshots of the window
// during the slide give the row where blue ends and red begins: it moves
// down from one to the other (a screenshot shows the frame drawn before
// it).  The window is 800 x 600, so the canvas's 1280 x 800 units fill
// 800 x 500 pixels of the screenshot.
exec("./mission.cs");
new GuiControlProfile(OldViewProfile) { opaque = true; fillColor = "255 0 0 255"; };
new GuiControlProfile(NewViewProfile) { opaque = true; fillColor = "0 0 255 255"; };
PlayGuiBase.setProfile(OldViewProfile);

function isRed(%image, %row) { return getWord(testImagePixel(%image, 400, %row), 0) > 200; }
// The first red row from the top in the middle column (blue above it).
function firstRedRow(%image)
{
   %low = 0;
   %high = 500;
   while (%low < %high)
   {
      %mid = mFloor((%low + %high) / 2);
      if (isRed(%image, %mid))
         %high = %mid;
      else
         %low = %mid + 1;
   }
   return %low;
}
function describe(%image)
{
   return "the first red row " @ firstRedRow(%image) @ " (row 0 " @ getWords(testImagePixel(%image, 400, 0), 0, 2) @
          ", row 499 " @ getWords(testImagePixel(%image, 400, 499), 0, 2) @ ")";
}

function frame2()
{
   screenShot("before.png", "PNG");
   TriggerCellTransition("10 20 0 0 0 1 0", "up", "dovik_ep2/test/whoosh");
}
function onPresentationFrame(%frame, %state)
{
   watchFrame(%frame, %state);
   if (%state == 8 && !$newView)
   {
      $newView = true;
      PlayGuiBase.setProfile(NewViewProfile);
   }
   if (%state == 10)
   {
      $slideFrame++;
      if ($slideFrame == 3 || $slideFrame == 6)
         screenShot("slide" @ $slideFrame @ ".png", "PNG");
   }
}
function DoneCellTransition()
{
   echo("before the transition: " @ describe("before.png"));
   echo("slide frame 3: " @ describe("slide3.png"));
   echo("slide frame 6: " @ describe("slide6.png"));
   screenShot("after.png", "PNG");
   echo("after the transition: row 250 " @ getWords(testImagePixel("after.png", 400, 250), 0, 2));
   quit();
}
