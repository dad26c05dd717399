// The shading functions without a window: no OpenGL, so the program form of
// the toon shader never started and only fixed-function shading is on offer.
echo("supported 0 1 2 -1: " @ isShadingModeSupported(0) SPC isShadingModeSupported(1) SPC
     isShadingModeSupported(2) SPC isShadingModeSupported(-1));
echo("hint: " @ getShadingModeHint());
setShadingModeHint(1);
echo("after asking for 1: " @ getShadingModeHint());
setShadingModeHint(0);
setShadingModeHint(5);
echo("after 0 and 5: " @ getShadingModeHint());

echo("-- the debug shaders do not exist");
pushLightCountShader();
pushMeshShader();
pushOverDrawShader();
echo("-- popping an empty stack does nothing");
popShader();
popShader();

echo("-- switches and offsets take their arguments silently");
toggleMissingShaderMarking();
toggleMissingShaderMarking();
setPlanarShadowShaderPolygonOffset(0, -600);
setToonShaderPolygonOffset(1, 150);
setToonShaderNormalIntensity(1);
setToonShaderNormalSaturation(1);
setToonShaderNormalHue(0);
setToonShaderIntensity(0.5, 1, 2, 1);
setToonShaderSaturation(0, 0.5, 0, 0.5);
setToonShaderHue(180, 1, 1, 1);

echo("-- wrong argument counts");
setShadingModeHint();
isShadingModeSupported(1, 2);
setToonShaderIntensity(0.5, 1, 2);
setPlanarShadowShaderPolygonOffset(1);
