// Health bars drawn over a black screen: the length follows the maximum
// (1 gives meterLengthMin, 100000 the whole room), the fill the shown hit
// points with its colour ramp, the status icons their row above the bar
// (a white square where a texture is missing; a character carries one
// buff at a time; stunned is known once the fighter has a client copy), a fighter at 0 draws nothing
// and one of 0 maximum draws an empty bar of the minimum length.  Every bar
// is 640 x 64 with its anchor at a quarter of its width and half its height
// (cx = left + 160, cy = top + 32); its meter is 16 high without a border,
// so halfway down (cy + 8) the fill runs from cx + 8 over the inner length.
// Every frame is 32 ms ($timeAdvance).
exec("./canvasSteps.cs");
createCanvas("Health bars");
$timeAdvance = 32;

new GuiControlProfile(GuiDefaultProfile) { modal = true; };
new GuiControlProfile(BackProfile) { opaque = true; fillColor = "0 0 0 255"; modal = true; };
new GuiControlProfile(BarProfile) { modal = true; fontType = "Blambot Casual"; fontSize = 24; };
datablock PlayerData(HeroData) { shapeFile = "shapes/plain.dts"; };

function fighter(%name, %maxBonus, %hp)
{
   %p = new Player(%name) { dataBlock = HeroData; };
   %p.setHPMaxBonus(%maxBonus);
   %p.setHitPoints(%hp);
   return %p;
}
fighter(One, -99, 1);
fighter(Full, 99900, 100000);
fighter(Half, 0, 50);
fighter(Dead, 0, 0);
fighter(NoMax, 0, 1);
NoMax.setHPMaxBonus(-100);
fighter(Buffed, 0, 100);
Buffed.addDamageBuff(5, 100);
Buffed.numBleedEffects = 1;
Buffed.numMustardGasEffects = 2;

function bar(%name, %x, %y)
{
   return new GuiHealthBar(%name) { Profile = BarProfile; Position = %x SPC %y; Extent = "640 64";
      drawCentre = "0.25 0.5"; meterLengthMin = 80; meterAdjustRate = 0; drawTextLabel = false;
      drawStatusIcons = false; backgroundColor = "0 0 128 255"; };
}
$long = "";
for (%i = 0; %i < 100; %i++)
   $long = $long @ "test/none/";
new GuiControl(Screen) { Profile = BackProfile; Extent = "1280 800"; };
Screen.add(bar(OneBar, 0, 0));
Screen.add(bar(FullBar, 0, 80));
Screen.add(bar(HalfBar, 0, 160));
Screen.add(bar(DeadBar, 0, 240));
Screen.add(bar(NoMaxBar, 0, 320));
Screen.add(bar(Unbound, 0, 400));
Screen.add(bar(IconBar, 640, 0));
IconBar.drawStatusIcons = true;
IconBar.statusIconSpacing = 8;
IconBar.posAttackIcon = "test/particles/red";
IconBar.negAttackIcon = $long;
IconBar.stunnedIcon = "test/particles/green";
IconBar.bleedingIcon = "test/none";
IconBar.mustardGassedIcon = "test/particles/blue";
echo("a 1000-character icon name is kept whole: " @ (strlen(IconBar.negAttackIcon) == 1000));
Canvas.setContent(Screen);
OneBar.setControlObject(One);
FullBar.setControlObject(Full);
HalfBar.setControlObject(Half);
DeadBar.setControlObject(Dead);
NoMaxBar.setControlObject(NoMax);
Unbound.setControlObject(NoSuchFighter);
IconBar.setControlObject(Buffed);

function px(%x) { return mFloor(%x * 0.625); }
function py(%y) { return mFloor(%y * 0.625); }
function check(%what, %x, %y, %want) { checkPixel("bars.png", %what, px(%x), py(%y), %want); }

// A stunned character is told so through its client copy: the buffed one
// is stunned once its ghost has arrived.
function onGhostAlwaysStarted(%count) {}
function onGhostAlwaysObjectReceived() {}
new GameConnection(ServerConnection);
ServerConnection.connectLocal();
LocalClientConnection.activateGhosting();
LocalClientConnection.setCameraObject(Buffed);
schedule(32, 0, stun);
function stun()
{
   if (!isObject(ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(Buffed))))
      return schedule(32, 0, stun);
   Buffed.setStunned(true);
   schedule(32, 0, shoot);
   schedule(64, 0, look);
}
function shoot() { screenShot("bars.png", "PNG"); }
function look()
{
   echo("maximum of 1 hit point: the minimum length, 80");
   check("  inside", 160 + 80, 40, "0 255 0");
   check("  beyond", 160 + 96, 40, "0 0 0");
   echo("maximum of 100000: the whole room, 0.75 x 640 - 16 = 464");
   check("  inside", 160 + 464, 120, "0 255 0");
   check("  beyond", 160 + 480, 120, "0 0 0");
   echo("half of 100: the middle colour over half of 80 + 384 x 0.4 = 233.6");
   check("  fill", 160 + 64, 200, "255 255 0");
   check("  background past the half", 160 + 192, 200, "0 0 128");
   check("  beyond", 160 + 256, 200, "0 0 0");
   check("at 0 hit points nothing is drawn", 160 + 64, 280, "0 0 0");
   echo("a maximum of 0: an empty bar of the minimum length");
   check("  background", 160 + 64, 360, "0 0 128");
   check("  beyond", 160 + 96, 360, "0 0 0");
   check("a name that finds no fighter binds none: nothing drawn", 160 + 64, 440, "0 0 0");
   echo("icons from the anchor rightwards, 32 wide and 8 apart, in their order:");
   check("  attack up", 800 + 16, 16, "255 0 0");
   check("  the gap", 800 + 36, 16, "0 0 0");
   check("  stunned", 800 + 56, 16, "0 255 0");
   check("  bleeding, its texture missing", 800 + 96, 16, "255 255 255");
   check("  mustard gas", 800 + 136, 16, "0 0 255");
   check("  nothing after", 800 + 176, 16, "0 0 0");
   ServerConnection.delete();
   quit();
}
