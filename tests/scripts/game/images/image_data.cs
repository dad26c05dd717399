// Image datablocks: state-name lookup at add, the fields' defaults, and
// what preload finds in the shape or refuses.

datablock ShapeBaseImageData(Gun)
{
   shapeFile = "shapes/gun.dts";
   stateName[0] = "ready";
   stateTransitionOnTriggerDown[0] = "Fire";
   stateTransitionOnNoAmmo[0] = "Rdy";
   stateName[1] = "Fire";
   stateFire[1] = true;
   stateSequence[1] = "fire";
   stateSequenceRandomFlash[1] = true;
   stateEmitterNode[1] = "nosuch";
   stateTransitionOnTimeout[1] = "Ready";
   stateName[2] = "Reload";
   stateSequence[2] = "reload";
   stateSequenceRandomFlash[2] = true;
   stateEmitterNode[2] = "ejectPoint";
   stateBillboardTexture[2] = "textures/nosuch";
   stateName[3] = "fire";
   stateFire[3] = true;
};
echo("Gun: " @ isObject(Gun) @ ", shellExitDir " @ Gun.shellExitDir @ ", lightType " @ Gun.lightType @
     ", decals " @ Gun.bulletHitDecalName @ " " @ Gun.bulletGlassHitDecalName @ " " @ Gun.glassEmitter);
echo("stateLoadedFlag " @ Gun.stateLoadedFlag[0] @ ", stateSpinThread " @ Gun.stateSpinThread[0] @
     ", stateRecoil " @ Gun.stateRecoil[0] @ ", stateWaitForTimeout " @ Gun.stateWaitForTimeout[5] @
     ", stateBillboardScale " @ Gun.stateBillboardScale[5] @ ", stateBillboardColor " @ Gun.stateBillboardColor[5]);

datablock ShapeBaseImageData(NoShape) { stateName[0] = "Ready"; };
echo("NoShape: " @ isObject(NoShape));
datablock ShapeBaseImageData(BadShape) { shapeFile = "shapes/nosuch.dts"; };
echo("BadShape: " @ isObject(BadShape));
datablock ShapeBaseImageData(Checked) { shapeFile = "shapes/gun.dts"; computeCRC = true; };
echo("Checked: " @ isObject(Checked));
