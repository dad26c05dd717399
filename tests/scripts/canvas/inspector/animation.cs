// Collapsing and expanding a section by a click on its header: each tick
// the height moves by half the distance it had to go (at least 1), the
// sections below follow every tick, and clicks in the box column or during
// an animation do nothing.
exec("./inspectorSteps.cs");

new InspectorTestObject(Thing);
Insp.inspect(Thing);
$look = sectionNamed("Appearance");
$files = sectionNamed("Files");

function clickHeader(%x)
{
   %p = $look.getGlobalPosition();
   clickAt(getWord(%p, 0) + %x, getWord(%p, 1) + 9);
}
function show(%label)
{
   echo(%label @ ": Appearance " @ getWord($look.getExtent(), 1) @ " high, Files at y " @
        getWord($files.getPosition(), 1));
}

// One step a frame (32 ms, one tick each); a click pushed in one step
// reaches the section in the next frame.
$steps = "start clickBox collapse clickDuring tick tick tick expand tick tick tick " @
         "collapseAgain tick tick tick oneShort tick tick tick " @
         "collapseOnceMore tick tick tick tooTall tick tick tick afterShrinking tick tick";
function start()
{
   show("expanded");
   clickHeader(5);
   next();
}
function clickBox()
{
   show("after a click in the box column");
   clickHeader(100);
   next();
}
function collapse()
{
   show("a click on the header");
   next();
}
function clickDuring()
{
   clickHeader(100);
   show("  tick, and a click during the animation");
   next();
}
function tick()
{
   show("  tick");
   next();
}
function expand()
{
   clickHeader(100);
   show("a click on the collapsed header");
   next();
}
function collapseAgain()
{
   clickHeader(100);
   show("a click on the expanded header");
   next();
}
function oneShort()
{
   // One unit below the expanded height: half of 1 is 0, which moves by 1.
   $look.setExtent(380, 81);
   clickHeader(100);
   show("collapsed, made 81 high, a click");
   next();
}
function collapseOnceMore()
{
   clickHeader(100);
   show("a click on the expanded header");
   next();
}
function tooTall()
{
   // Collapsed but higher than its rows: opening it shrinks it, and a
   // section that finishes shrinking is marked collapsed.
   $look.setExtent(380, 100);
   clickHeader(100);
   show("collapsed, made 100 high, a click");
   next();
}
function afterShrinking()
{
   // Marked collapsed at its expanded height: a click opens it to the
   // height it has, which changes nothing.
   clickHeader(100);
   show("a click after it shrank");
   next();
}
next();
