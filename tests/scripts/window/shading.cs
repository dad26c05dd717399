// The shading functions on Mesa's software OpenGL, which runs the toon
// shader's ARB programs: both shading modes are on offer.
echo("supported 0 1 2: " @ isShadingModeSupported(0) SPC isShadingModeSupported(1) SPC
     isShadingModeSupported(2));
echo("hint at start: " @ getShadingModeHint());
setShadingModeHint(1);
echo("after asking for 1: " @ getShadingModeHint());
setShadingModeHint(3);
echo("after asking for 3: " @ getShadingModeHint());
setShadingModeHint(0);
echo("after asking for 0: " @ getShadingModeHint());
