// The four context slots of a game object from script: a fifth context is
// refused, a removed one leaves a hole the next add fills, slots outside
// 0..3 (negative and huge ones too) are errors, and the Contexts field
// refuses several words and datablocks of another class.
datablock ContextDatablock(TalkContext) { Command = "talk"; Direction = "map"; };
datablock ContextDatablock(LookContext) { Command = "look"; };
datablock ContextDatablock(UseContext) { Command = "use"; };
datablock StaticShapeData(PropData) { category = "prop"; };
new StaticShape(Prop) { dataBlock = PropData; };

function slots()
{
   %text = "";
   for (%i = 0; %i < 4; %i++)
      %text = %text @ " " @ (Prop.getContext(%i) == -1 ? "-" : Prop.getContext(%i).getName());
   return "[" @ trim(%text) @ "] count " @ Prop.getNumContexts();
}

Prop.addContext(TalkContext);
Prop.addContext(LookContext);
Prop.addContext(UseContext);
Prop.addContext(TalkContext);
echo("four: " @ slots());
echo("a fifth:");
Prop.addContext(LookContext);
echo(slots());

Prop.removeContext(TalkContext.getId());
Prop.removeContext(LookContext.getId());
echo("removed slot 0 and 1: " @ slots());
Prop.addContext(UseContext);
echo("the next add fills slot 0: " @ slots());

echo("slots -1, 4 and 2147483647:");
echo(Prop.getContext(-1) @ " " @ Prop.getContext(4) @ " " @ Prop.getContext(2147483647));
Prop.setContext(-1, LookContext);
echo(slots());

echo("Contexts[1] = \"a b\":");
Prop.Contexts[1] = "a b";
echo(slots());
echo("Contexts[1] = PropData:");
Prop.Contexts[1] = PropData;
echo(slots());
Prop.Contexts[1] = LookContext;
echo("Contexts[1] = LookContext: " @ slots() @ ", reads " @ Prop.Contexts[1]);
Prop.delete();
