// Shared by the canvas tests: the GUI content of the build (the fallback font
// in fonts/, the cursors in ui/), pushed SDL events and numbered steps.
// step1, step2, ... each run in a frame of their own, 10 ms apart, so the
// events one step pushes have become input records by the next step.
$fontPath = "fonts";

// The global map the game's initialisation makes: the canvas hears input only
// while another map is active above it.
new ActionMap(GlobalActionMap);
GlobalActionMap.push();

// A mode change asks the game to lay its screens out again.
function resetCanvas() {}

function runSteps()
{
   for (%i = 1; isFunction("step" @ %i); %i++)
      schedule(%i * 10, 0, "step" @ %i);
   schedule(%i * 10, 0, "stepsDone");
}
function stepsDone() {}

function keyDown(%symbol) { pushSdlEvent("keydown", %symbol, %symbol); }
function keyUp(%symbol) { pushSdlEvent("keyup", %symbol); }
function tap(%symbol)
{
   keyDown(%symbol);
   keyUp(%symbol);
}
function clickAt(%x, %y, %button)
{
   pushSdlEvent("motion", %x, %y, 0, 0);
   pushSdlEvent("mousedown", %button);
   pushSdlEvent("mouseup", %button);
}

/// The name of a control, or "none".
function nameOf(%id)
{
   if (!isObject(%id))
      return "none";
   return %id.getName() $= "" ? %id : %id.getName();
}

/// One pixel of a screenshot against a colour "r g b", each channel within
/// 3: prints "<what>: near <want>", or the pixel it found instead.
function checkPixel(%image, %what, %x, %y, %want)
{
   %pixel = testImagePixel(%image, %x, %y);
   for (%i = 0; %i < 3; %i++)
      if (mAbs(getWord(%pixel, %i) - getWord(%want, %i)) > 3)
      {
         echo(%what @ ": " @ %pixel @ ", not near " @ %want);
         return;
      }
   echo(%what @ ": near " @ %want);
}
