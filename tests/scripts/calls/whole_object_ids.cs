// A number passed as an argument names an object by its id only when it
// has no sign; a negative one is a name.  The parameter's cell held a text
// of digits the call before, so nothing it held then may decide.
new ScriptObject("-5") { kind = "named -5"; };
%first = new ScriptObject(FirstRecord) { kind = "by id"; };

function kindOf(%o)
{
   return %o.kind;
}

function run(%id)
{
   // Texts first (a joined text is bound as a text), then numbers.
   echo("text " @ kindOf(%id @ ""));
   echo("negative " @ kindOf("-5"));
   echo("text " @ kindOf(%id @ ""));
   echo("id " @ kindOf(%id));
   echo("word " @ kindOf("t" @ ""));
   echo("id " @ kindOf(%id));
   echo("negative " @ kindOf("-5"));
}
run(%first);
