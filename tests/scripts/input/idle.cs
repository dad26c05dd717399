// The controller counts as idle 30 s after the last input record.  Keys
// pushed into SDL's queue become input records at the next frame, unless
// input is disabled: then SDL's events are not read at all.
function check(%label)
{
   echo(%label @ ": idle " @ IsControllerIdle() @ ", input enabled " @ isInputEnabled());
}

function press(%symbol)
{
   pushSdlEvent("keydown", %symbol, %symbol);
   pushSdlEvent("keyup", %symbol);
}

schedule(29000, 0, "check", "29 s, no input yet");
schedule(31000, 0, "check", "31 s, no input yet");
schedule(31001, 0, "press", 120);
schedule(31010, 0, "check", "a key 9 ms ago");
schedule(40000, 0, "disableInput");
schedule(40001, 0, "press", 121);
schedule(70000, 0, "check", "30 s after the last key, one pressed while disabled");
schedule(70001, 0, "enableInput");
schedule(70002, 0, "press", 122);
schedule(70010, 0, "check", "enabled again, a key 8 ms ago");
echo("bad: " @ pushSdlEvent("keydown") @ pushSdlEvent("wiggle", 1));
