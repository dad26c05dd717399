// Comparisons that decide jumps, loads that follow a selection, and results
// that go straight to text (arguments, return values, fields).

%inf = 1 / 0;
%nan = %inf - %inf;
function check(%label, %value)
{
   if (%value < 1) echo(%label, " <1"); else echo(%label, " !<1");
   if (%value >= 1) echo(%label, " >=1"); else echo(%label, " !>=1");
   if (%value == 1) echo(%label, " ==1");
   if (%value != 1) echo(%label, " !=1");
   %kept = %value <= 1;
   echo(%label, " kept <= ", %kept);
}
check("nan", %nan);
check("one", 1);
check("two", "2");

// Loops test at the bottom (jump when true) and at the top (jump when false).
for (%i = 0; %i < 3; %i++)
   %line = %line @ %i;
%j = 5;
while (%j > 2)
   %j--;
echo("loops: ", %line, " ", %j);

// A local read before it is set, with the warning on and off.
function unset()
{
   $Con::warnUndefinedVariables = 1;
   if (%never < 1) echo("unset reads 0");
   $Con::warnUndefinedVariables = 0;
   return %never + 1;
}
echo("unset: ", unset());

// Arithmetic results as arguments, return values and field values.
function half(%x) { return %x / 2; }
function twice(%x) { return %x * 2 - 0.5; }
%o = new ScriptObject(Holder);
%o.value = half(7) + twice(-3);
echo("results: ", half(7), " ", twice(-3), " ", %o.value, " ", half(2000000) * 1);
%o.delete();
