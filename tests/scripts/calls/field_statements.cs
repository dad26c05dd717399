// A whole number assigned to a field of the object a local names
// (%obj.field = %a + 1;) is stored as that number without its text being
// read back.  These are the places where that step does not apply or must
// agree with the ordinary one: numbers whose text is not their "%d", an
// object named otherwise than by its id, a missing object, declared
// fields, indexed fields and the text such a statement leaves behind.

function Counter::add(%this, %amount)
{
   %this.total = %this.total + %amount;
}

function Counter::addTwice(%this, %amount)
{
   // Ends with the assignment: the result is the field's new text.
   %this.total = %this.total + %amount;
   %this.total = %this.total + %amount;
}

%c = new ScriptObject(FieldCounter) { class = "Counter"; total = 0; };
%c.add(2);
%c.add(-5);
echo("whole: ", %c.total, " ", %c.getFieldValue("total"));
%c.total = 999998;
%c.add(1);
echo("below a million: ", %c.total);
%c.add(1);
echo("a million: ", %c.total);
%c.add(1);
echo("past it: ", %c.total);
%c.total = 0.25;
%c.add(1);
echo("fraction: ", %c.total);
%c.total = 1;
%c.add(-1);
echo("zero: ", %c.total);
%c.total = -0.5;
%c.add(0.5);
echo("negative zero: ", %c.total);
function negate(%obj, %n) { %obj.total = %n * -1; }
negate(%c, 0);
echo("negated zero: ", %c.total);
%c.total = 3;
echo("result text: ", %c.addTwice(4), " ", %c.total);

// The object by name, by an id held as text, by an id computed as a
// float, and by an id whose object is gone.
function setThrough(%obj, %value) { %obj.total = %value + 1; return %obj.total; }
echo("by name: ", setThrough("FieldCounter", 10), " ", FieldCounter.total);
%idText = "" @ %c.getId();
echo("by id text: ", setThrough(%idText, 20), " ", %c.total);
function setThroughSum(%base) { %obj = %base + 0; %obj.total = 30 + 1; return %obj.total; }
echo("by float id: ", setThroughSum(%c.getId()), " ", %c.total);
%gone = new ScriptObject(GoneCounter);
%goneId = %gone.getId();
%gone.delete();
echo("missing: [", setThrough(%goneId, 40), "] ", %c.total);

// A field the object did not have yet, declared fields of two types, and
// a field with an index.
function fields(%obj, %n)
{
   %obj.fresh = %n + 1;
   %obj.canSaveDynamicFields = %n - 2;
   %obj.internalName = %n * 2;
   %obj.slot[%n] = %n + 3;
   return %obj.fresh SPC %obj.canSaveDynamicFields SPC %obj.internalName SPC %obj.slot[%n] SPC %obj.slot[7];
}
echo("fields: ", fields(%c, 7));

// The assignment as a value, and the text it leaves for a call that finds
// no function to read.
function asValue(%obj, %n) { %copy = (%obj.total = %n + 1); return %copy; }
echo("as value: ", asValue(%c, 5), " ", %c.total);
function leftText(%obj, %n) { %obj.total = %n + 1; %missing = noSuchFieldFunction(); return %missing; }
echo("left text: [", leftText(%c, 8), "]");

// Code outside functions has no numbered locals: the ordinary steps.
%v = 41;
%c.total = %v + 1;
echo("top level: ", %c.total);
// A field updated from itself (%obj.f = %obj.f op x;) in a function body
// runs as one step only for an object named by its id, a field holding a
// whole number and a whole result: every other case must agree with the
// instructions.
function Counter::scale(%this, %by) { %this.total = %this.total * %by; }
function Counter::less(%this) { %this.total = %this.total - 3; }
function Counter::half(%this) { %this.total = %this.total / 2; }
function bump(%obj) { %obj.total = %obj.total + 1; }
function bumpName(%obj) { %obj.internalName = %obj.internalName + 1; }
%c.total = 6;
%c.scale(7);
echo("times: ", %c.total);
%c.less();
echo("less: ", %c.total);
%c.half();
echo("half: ", %c.total);
%c.half();
echo("half again: ", %c.total);
%c.scale(0.1);
echo("tenth: ", %c.total);
%c.total = "seven";
bump(%c);
echo("from text: ", %c.total);
%c.total = "";
bump(%c);
echo("from nothing: ", %c.total);
%c.total = 999999;
bump(%c);
echo("past a million: ", %c.total, " ", %c.getFieldValue("total"));
%c.total = 4;
bump("FieldCounter");
echo("by name: ", %c.total);
bump(%c.getId() @ "");
echo("by id text: ", %c.total);
bump(%c.getId() + 0);
echo("by float id: ", %c.total);
bump(%goneId);
echo("missing: ", %c.total);
%c.internalName = 5;
bumpName(%c);
echo("declared: ", %c.internalName, " ", %c.total);
%c.scale(%c.total);
echo("by itself: ", %c.total);
echo("result text: ", %c.less(), " ", %c.total);
function bumped(%obj) { %v = (%obj.total = %obj.total + 1); return %v; }
echo("as value: ", bumped(%c), " ", %c.total);
%c.delete();
