function Counter::add(%this, %amount)
{
   %this.total = %this.total + %amount;
}

function run()
{
   %counter = new ScriptObject(TheCounter) { class = "Counter"; total = 0; };
   for (%round = 0; %round < 30; %round++)
   {
      %counter.total = 0;
      for (%i = 0; %i < 300000; %i++)
         %counter.add(2);
   }
   echo(%counter.total);
   %counter.delete();
}
run();
