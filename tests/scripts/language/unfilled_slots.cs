// Sequences of statements on a function's locals that run as one step
// (%s += %r, %a < %r, return %r, %o.f = %o.f + %r) when the local they
// select first has not been found yet: it was never made, or it was made by
// name (by eval in the function's frame), so only a lookup by name finds it.
// Each runs as its instructions would, warnings included.

function fromEval(%obj)
{
   eval("%made = 5;");
   %sum = 1;
   %sum += %made;
   %product = %sum * %made;
   %below = 0;
   if (%sum < %made)
      %below = 1;
   for (%i = 0; %i < %made; %i++)
      %count++;
   %obj.total = %obj.total + %made;
   return %sum SPC %product SPC %below SPC %count SPC %obj.total SPC returnMade();
}
function returnMade()
{
   eval("%made = 9;");
   return %made;
}
function neverMade(%obj)
{
   %sum = 2;
   %sum += %never;
   %lower = %sum < %never;
   %obj.total = %obj.total + %never;
   return %sum SPC %lower SPC %obj.total SPC "[" @ returnNever() @ "]" SPC returnNever() + 1;
}
function returnNever() { return %never; }

%obj = new ScriptObject() { total = 10; };
for (%pass = 0; %pass < 2; %pass++)
   echo("pass " @ %pass @ ": " @ fromEval(%obj) @ " / " @ neverMade(%obj));
$Con::warnUndefinedVariables = true;
echo("warned: " @ neverMade(%obj));
$Con::warnUndefinedVariables = false;
%obj.delete();
