// The text of an object's id as script receives it from the engine: in the
// onAdd and onRemove callbacks and from a native method that passes it on
// (schedule), for ids given one after another, across carries (...9 to
// ...0, ...99 to ...00) and into a new digit.
$wrong = 0;
$added = 0;
$checked = 0;
$removed = 0;
function Counted::onAdd(%this)
{
   $added++;
   if (!(%this $= %this.getId()))
      $wrong++;
}
function Counted::onRemove(%this)
{
   $removed++;
   if (!(%this $= %this.getId()))
      $wrong++;
}
function Counted::check(%this, %id)
{
   $checked++;
   if (!(%this $= %id))
   {
      $wrong++;
      echo("scheduled on " @ %this @ " for " @ %id);
   }
}

// Enough objects that the ids pass 9999 wherever they start.
$made = new SimGroup(Made);
$instantGroup = $made;
function make(%n)
{
   for (%i = 0; %i < %n; %i++)
   {
      %o = new ScriptObject() { class = "Counted"; };
      %o.schedule(0, "check", %o.getId());
      // One object in a hundred is deleted at once, its event with it.
      if (%i % 100 == 50)
         %o.delete();
   }
   return $made.getCount();
}
echo("kept: ", make(6100));

function finish()
{
   $made.delete();
   echo("added ", $added, ", checked ", $checked, ", removed ", $removed, ", wrong ", $wrong);
}
schedule(10, 0, "finish");
