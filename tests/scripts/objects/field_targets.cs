// Which object a field access reaches through a variable, whatever the
// variable holds: an id as text, as a number, a name, or something that only
// looks like an id.

new ScriptObject(Target) { tag = "target"; };
%id = Target.getId();

function show(%label, %holder)
{
   echo(%label, ": [", %holder.tag, "]");
}

%text = "" @ %id;
show("id text", %text);
show("leading zeros", "00" @ %id);
show("plus sign", "+" @ %id);
show("minus sign", "-" @ %id);
show("trailing space", %id @ " ");
show("name", "Target");
show("ten digits", "4294967295");
%number = %id + 0;
show("id number", %number);
%float = %id + 0.5;
show("fraction", %float);
%int = %id | 0;
show("id integer", %int);
%negative = -1 | 0;
show("negative integer", %negative);
%zero = 0;
show("zero", %zero);

// A field read straight from a variable (not through a parameter).
%held = %id;
echo("direct: [", %held.tag, "]");
%held.tag = "changed";
echo("written: [", Target.tag, "]");

Target.delete();
show("deleted", %text);
