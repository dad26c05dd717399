// The order in which an object's dynamic fields are listed, as fields come
// and go on an object with a few of them and one that outgrows a few: the
// same bucket order, creation order within a bucket, whatever the count.
function listFields(%label, %o)
{
   %line = "";
   %count = %o.getDynamicFieldCount();
   for (%i = 0; %i < %count; %i++)
      %line = %line @ getField(%o.getDynamicField(%i), 0) @ "=" @ getField(%o.getDynamicField(%i), 1) @ " ";
   echo(%label, " ", %count, ": ", %line);
}

new SimGroup(Records);
$instantGroup = Records;
%names = "kind count colour weight owner price slot rank level hidden tag name2 extra";
%o = new ScriptObject();
for (%i = 0; %i < getWordCount(%names); %i++)
{
   %o.setFieldValue(getWord(%names, %i), %i);
   listFields("add", %o);
}
%o.delete();

// Removed and set again while few, then grown past a few and pruned.
%p = new ScriptObject() { kind = "potion"; count = 3; colour = "red"; weight = 2; };
%p.count = "";
listFields("removed", %p);
%p.count = 4;
%p.kind = "";
%p.kind = "elixir";
listFields("back", %p);
%p.owner = "Oskel";
%p.price = 10;
%p.slot = 1;
%p.rank = "b";
%p.level = 7;
listFields("grown", %p);
%p.colour = "";
%p.owner = "";
%p.colour = "blue";
listFields("pruned", %p);
%p.tag = "t";
listFields("grown again", %p);

// Copies: onto an object with fields of its own, from a few and from many.
%few = new ScriptObject() { weight = 1; rank = "a"; };
%q = new ScriptObject() { price = 5; hidden = 0; };
%q.assignFieldsFrom(%few);
listFields("copy of few", %q);
%q.assignFieldsFrom(%p);
listFields("copy of many", %q);
%r = new ScriptObject() { extra = "x"; };
%r.assignFieldsFrom(%p);
listFields("many onto one", %r);
%few.delete();
%p.delete();
%q.delete();
%r.delete();

// Names that share a bucket: one removed and set again goes after the
// other, before and after the object outgrows a few fields.
%s = new ScriptObject() { weight = 1; mana = 2; slot = 3; hidden = 4; };
listFields("shared", %s);
%s.weight = "";
%s.weight = 5;
listFields("shared, one set again", %s);
%s.extra = 6;
%s.tier = 7;
%s.kind = 8;
%s.count = 9;
listFields("shared, full", %s);
%s.gold = 10;
listFields("shared, grown", %s);
%s.slot = "";
%s.slot = 11;
%s.tier = "";
%s.tier = 12;
listFields("shared, grown, set again", %s);
%s.delete();
