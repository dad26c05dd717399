// Datablock pick lists: every named datablock of the field's class and its
// subclasses, Z to a ignoring case, a pick assigning by name and inspecting
// again; context rows pick through setContext; emitter rows list the
// emitters of "FEParticleGroup" first.
exec("./inspectorSteps.cs");

datablock CameraData(alphaCam) { category = "cameras"; };
datablock CameraData(BetaCam) { category = "cameras"; };
datablock FlyCameraData(zetaFly) { category = "cameras"; };
datablock PathCameraData(Middle) { category = "cameras"; };
datablock ContextDatablock(TalkContext) { category = "talk"; };
datablock ContextDatablock(openContext) { category = "talk"; };
new Camera(Cam) { dataBlock = BetaCam; };

Insp.inspect(Cam);
%row = rowNamed("dataBlock");
%popUp = %row.getObject(0);
echo("dataBlock row: " @ %row.getClassName() @ " showing " @ %popUp.getText());
echo("  lists " @ testPopUpEntries(%popUp));
echo("  command " @ labelled(%popUp.command, Cam, "CAM", %popUp, "POPUP", Insp, "INSP"));
%expected = Cam.getId() @ ".dataBlock = " @ %popUp.getId() @ ".getText();" @ Insp.getId() @
            ".inspect(" @ Cam.getId() @ ");";
echo("  as formatted " @ (%popUp.command $= %expected));

%context = rowNamed("Contexts2");
%contextPopUp = %context.getObject(0);
echo("Contexts2 row: " @ %context.getClassName() @ " lists " @ testPopUpEntries(%contextPopUp));
echo("  command " @ labelled(%contextPopUp.command, Cam, "CAM", %contextPopUp, "POPUP", Insp, "INSP"));
%expected = Cam.getId() @ ".setContext(2, " @ %contextPopUp.getId() @ ".getText());" @
            Insp.getId() @ ".inspect(" @ Cam.getId() @ ");";
echo("  as formatted " @ (%contextPopUp.command $= %expected));

echo("a pick:");
%rowsBefore = rowsOf("General");
%popUp.setText("zetaFly");
eval(%popUp.command);
echo("  dataBlock is " @ Cam.dataBlock.getName() @ ", rows kept " @ (%rowsBefore $= rowsOf("General")) @
     ", the pop-up shows " @ %popUp.getText());

datablock NewParticleEmitterDataBlock(alphaFire) { lifetime = 0; };
datablock NewParticleEmitterDataBlock(ZedSmoke) { lifetime = 0; };
datablock NewParticleEmitterDataBlock(midFog) { lifetime = 0; };
datablock NewParticleEmitterDataBlock(BigSpark) { lifetime = 0; };
new InspectorTestObject(Thing);
Insp.inspect(Thing);
%row = rowNamed("emitter");
echo("emitter row without FEParticleGroup: " @ %row.getClassName() @ " lists " @
     testPopUpEntries(%row.getObject(0)));
new SimGroup(FEParticleGroup);
FEParticleGroup.add(midFog);
FEParticleGroup.add(BigSpark);
Insp.inspect(Cam);
Insp.inspect(Thing);
echo("with two in FEParticleGroup: " @ testPopUpEntries(rowNamed("emitter").getObject(0)));
