// A method calling another method of its object, which extends its
// superclass's method through Parent::.
function Base::value(%this, %x)
{
   return %this.scale * %x;
}

function Child::value(%this, %x)
{
   return Parent::value(%this, %x) + 1;
}

function Child::step(%this, %x)
{
   return %this.value(%x) % 7;
}

function run()
{
   %child = new ScriptObject(TheChild) { class = "Child"; superClass = "Base"; scale = 3; };
   %sum = 0;
   for (%i = 0; %i < 300000; %i++)
      %sum += %child.step(%i % 100);
   %child.delete();
   return %sum;
}
for (%round = 0; %round < 4; %round++)
   %result = run();
echo(%result);
