// Game objects from script over a local pair: the datablock callbacks on the
// server object only, the datablock and context methods, and what the
// ghost receives.

datablock ContextDatablock(TalkContext) { Command = "talk"; Direction = "map"; };
datablock ContextDatablock(LookContext) { Command = "look"; };
datablock StaticShapeData(BoxData) { shapeFile = "shapes/box.dts"; className = "Crate"; };
datablock StaticShapeData(PlainData) { category = "plain"; className = "STATICSHAPEDATA"; };

function Crate::onAdd(%data, %obj) { echo("Crate::onAdd " @ %data.getName() @ " " @ %obj.getName()); }
function Crate::onRemove(%data, %obj) { echo("Crate::onRemove " @ %obj.getName()); }
function Crate::onNewDataBlock(%data, %obj) { echo("Crate::onNewDataBlock " @ %obj.getName()); }
function PlainData::onNewDataBlock(%data, %obj) { echo("PlainData::onNewDataBlock " @ %obj.getName()); }
function StaticShape::setControl(%this, %on) { echo("setControl " @ %on @ " on a ghost: " @ (%this.getId() != $BoxId)); }

echo("className kept: [" @ BoxData.className @ "] [" @ PlainData.className @ "]");
echo("PlainData links below its class: " @ (PlainData.getClassName() $= "StaticShapeData"));

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");

new StaticShape(Box) { dataBlock = BoxData; position = "1 2 3"; };
$BoxId = Box.getId();
echo("getDataBlock " @ (Box.getDataBlock() == BoxData.getId()) @ ", nameTag [" @ Box.nameTag @ "]");
echo("no datablock: " @ isObject(new StaticShape() {}));

// The datablock methods.
echo("same datablock: " @ Box.setDataBlock(BoxData));
echo("nosuch: " @ Box.setDataBlock("nosuch"));
echo("PlainData: " @ Box.setDataBlock(PlainData));
echo("back: " @ Box.setDataBlock(BoxData));
echo("a context is no datablock of the class: " @ Box.setDataBlock(TalkContext));

// The context methods change the slots only; the field sends them.
echo("getMaxContexts " @ Box.getMaxContexts() @ ", getNumContexts " @ Box.getNumContexts());
Box.addContext(12345);
Box.addContext(TalkContext);
Box.setContext(2, LookContext);
Box.setContext(4, LookContext);
Box.setContext(1, BoxData);
echo("contexts: " @ (Box.getContext(0) == TalkContext.getId()) @ " " @ Box.getContext(1) @ " " @
     (Box.getContext(2) == LookContext.getId()) @ " " @ Box.getContext(3) @ " [" @ Box.getContext(4) @ "]");
Box.addContext(LookContext);
Box.addContext(LookContext);
Box.addContext(LookContext);
echo("getNumContexts " @ Box.getNumContexts());
Box.removeContext(TalkContext.getId());
Box.removeContext(TalkContext.getId());
echo("getNumContexts " @ Box.getNumContexts());

LocalClientConnection.activateGhosting();
LocalClientConnection.setControlObject(Box);

function ghostOf(%obj)
{
   return ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%obj));
}

function afterGhosting()
{
   %ghost = ghostOf(Box);
   echo("ghost datablock " @ %ghost.getDataBlock().getName() @ ", ghost contexts " @ %ghost.getNumContexts());
   // The methods change the server's slots only.
   Box.removeContext(LookContext.getId());
   schedule(100, 0, afterMethods);
}

function afterMethods()
{
   %ghost = ghostOf(Box);
   echo("after a method: server " @ Box.getNumContexts() @ ", ghost " @ %ghost.getNumContexts());
   // A field assignment sends the slots.
   Box.Contexts[0] = LookContext;
   Box.Contexts[1] = "";
   Box.Contexts[2] = "";
   Box.Contexts[3] = TalkContext;
   echo("Contexts[0] reads " @ Box.Contexts[0] @ ", a wrong class:");
   Box.Contexts[1] = BoxData;
   schedule(100, 0, afterContexts);
}

function afterContexts()
{
   %ghost = ghostOf(Box);
   echo("ghost contexts " @ (%ghost.getContext(0) == LookContext.getId()) @ " " @ %ghost.getContext(1) @ " " @
        %ghost.getContext(2) @ " " @ (%ghost.getContext(3) == TalkContext.getId()));
   Box.delete();
   ServerConnection.delete();
}

schedule(200, 0, afterGhosting);
