// Shared by the input tests: pushing SDL events and running numbered steps.
// step1, step2, ... each run in a frame of their own, 10 ms apart, so the
// events one step pushes have become input records by the next step.
function runSteps()
{
   for (%i = 1; isFunction("step" @ %i); %i++)
      schedule(%i * 10, 0, "step" @ %i);
   // One more frame for what the last step pushed.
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

/// A binding's callback prints its name and arguments.
function show(%name, %value, %repeat)
{
   echo("  " @ %name @ "(\"" @ %value @ "\"" @
        (%repeat $= "" ? "" : ", \"" @ %repeat @ "\"") @ ")");
}
function f(%value, %repeat) { show("f", %value, %repeat); }
function g(%value, %repeat) { show("g", %value, %repeat); }
function h(%value, %repeat) { show("h", %value, %repeat); }
function k(%value, %repeat) { show("k", %value, %repeat); }

function repeatText(%text, %count)
{
   %result = "";
   for (%i = 0; %i < %count; %i++)
      %result = %result @ %text;
   return %result;
}
