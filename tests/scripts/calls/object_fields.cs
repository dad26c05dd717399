// Field access through a variable that holds an object's id selects the
// object by that id without making the id's text.  Every form of access
// (read, write, an operator assignment, an indexed field, a chained or
// nested assignment, a field added at run time, an object gone between two
// accesses) must act as with the text, whatever kind of value the variable
// holds: a number parameter, an id text, an integer or a float.

new ScriptObject(Holder) { count = 1; };
%id = Holder.getId();

function touch(%label, %o)
{
   %o.count = %o.count + 1;
   %o.count += 10;
   %o.count++;
   %o.slot[%o.count % 3] = "at " @ %o.count;
   %o.first = %o.second = %o.count * 2;
   %sum = (%o.third = 5) + %o.third;
   %o.late = %o.late @ "+";
   echo(%label, ": ", %o.count, " ", %o.slot0, %o.slot1, %o.slot2, " ", %o.first, " ", %o.second,
        " ", %sum, " [", %o.late, "] ", %o.getName(), " ", %o $= Holder.getId());
}
touch("number parameter", %id + 0);
touch("text parameter", "" @ %id);
%int = %id | 0;
%int.count = %int.count + 100;
echo("integer variable: ", %int.count, " ", %int == %id);
%float = %id * 1;
%float.count = %float.count + 1000;
echo("float variable: ", %float.count, " ", %float == %id);
%text = "0" @ %id;
%text.count = %text.count - 1;
echo("leading zero: ", %text.count, " ", getSubStr(%text, 0, 1));

// The object goes between two accesses through the same parameter.
function twice(%o)
{
   echo("before: [", %o.count, "]");
   %o.delete();
   %o.count = 5;
   echo("after: [", %o.count, "] ", isObject(%o));
}
twice(%id + 0);
