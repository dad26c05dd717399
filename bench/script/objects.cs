// Short-lived objects: made with two fields, one field updated and read,
// then deleted, as a script does with a turn's records.  The total
// stays below 1e6, which "%g" prints exactly.
function run()
{
   // New objects join the instant group, as a game keeps its records together.
   %records = new SimGroup(Records);
   $instantGroup = %records;
   %total = 0;
   for (%i = 0; %i < 300000; %i++)
   {
      %item = new ScriptObject() { kind = "potion"; count = %i % 5; };
      %item.count = %item.count + 1;
      %total += %item.count;
      %item.delete();
   }
   %records.delete();
   return %total;
}
echo(run());
