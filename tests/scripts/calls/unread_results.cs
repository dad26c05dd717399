// A function whose result nobody reads need not write it: a method ending
// in a field store, called as a statement, leaves its text unwritten when
// the code after the call replaces the current text before reading it, or
// ends the caller whose own result is unread.  These are the places where
// the text is still read: a call that fails afterwards and leaves it
// current, a caller whose result is used (as text or as a number), a
// function with no result of its own, tracing, a declared field.

function Counter::add(%this, %amount)
{
   %this.total = %this.total + %amount;
}

%c = new ScriptObject(UnreadCounter) { class = "Counter"; total = 0; };

// The loop replaces nothing before the failed call reads the text.
function leftAfterLoop(%c)
{
   for (%i = 0; %i < 3; %i++)
      %c.add(2);
   %left = noSuchUnreadFunction();
   return %left;
}
echo("after a loop: [", leftAfterLoop(%c), "]");

// The method's text is the caller's result, two callers up.
function lastCall(%c) { %c.add(1); }
function outerCall(%c) { lastCall(%c); }
echo("as the result: ", lastCall(%c), " ", outerCall(%c));
echo("as a number: ", lastCall(%c) + 100);
%sum = outerCall(%c) * 2;
echo("through a variable: ", %sum);
echo("through eval: ", eval("lastCall(" @ %c.getId() @ ");"));

// A function that makes no text of its own, called after the method.
function nothing() {}
function inherited(%c) { %c.add(1); return nothing(); }
echo("inherited: ", inherited(%c));

// A method call after it that finds no object (a deleted one).
%gone = new ScriptObject(UnreadGone) { class = "Counter"; total = 0; };
%goneId = %gone.getId();
%gone.delete();
function onDeleted(%c, %d) { %c.add(5); %d.add(1); }
echo("deleted object: ", onDeleted(%c, %goneId));

// A store replaced right away, and one into a declared field.
function replaced(%c) { %c.total = %c.total + 1; return "replaced " @ %c.total; }
echo(replaced(%c));
function Counter::name(%this, %n) { %this.internalName = %n + 1; }
function named(%c) { %c.name(4); }
named(%c);
echo("declared field: ", %c.internalName);

// Statements whose results nobody reads, then the field: nothing lost.
function statements(%c)
{
   for (%i = 0; %i < 10; %i++)
      %c.add(10);
   %done = "done";
   return %done;
}
%c.total = 0;
echo(statements(%c), " ", %c.total);
outerCall(%c);
echo("top level: ", %c.total);

// Tracing prints the result of each call it sees.
function traced(%c) { trace(1); %c.add(1); trace(0); }
traced(%c);
echo("traced: ", %c.total);
%c.delete();
