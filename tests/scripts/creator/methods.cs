// The creator view's script methods over the generated bodies: face-part
// steps, item steps and the glove toggle, the body-type labels, the colour
// edits and texts with their bad indexes and texts, and the choices carried
// to the game state and back.
setRandomSeed(11);
function randomizeCrap() { View.randomizeCrap(); }

new GameState(Story);
new GuiCrapTSCtrl(View) { resourcePath = "shapes"; hairPivot = "hair_JNT"; animationSequenceNames[6] = "idle"; };
testWakeControl(View);

echo("-- body-type labels");
%labels = "male1 male2 MALE3 female1 FEMALE2 female3 bogus";
for (%w = 0; %w < getWordCount(%labels); %w++)
   echo("  " @ getWord(%labels, %w) @ " -> " @ View.getBodyTypeString(getWord(%labels, %w)));

echo("-- face parts step through the base type's items, wrapping");
View.setCurrentCrapMouth("Smile");
View.setCurrentCrapMouth("NoSuchMouth");
echo("  a missing mouth keeps the selection: " @ View.getCurrentCrapMouth());
// The nose's items are Small and Big.
%start = View.getCurrentCrapNose();
View.setNextNoseType();
%next = View.getCurrentCrapNose();
View.setNextNoseType(1);
%again = View.getCurrentCrapNose();
View.setNextNoseType(false);
%back = View.getCurrentCrapNose();
View.setNextNoseType(false);
echo("  nose " @ %start @ ", forward " @ %next @ ", forward " @ %again @ ", back " @ %back @ ", back " @
     View.getCurrentCrapNose());
View.setNextEyebrowType();
View.setNextEyeType(false);
View.setNextMouthType();
echo("  one item each: " @ View.getCurrentCrapEyebrows() @ " " @ View.getCurrentCrapEyes() @ " " @
     View.getCurrentCrapMouth());

echo("-- items");
View.setCrapItemType("hair", "Short");
View.setNextItemType("hair");
%forward = View.getCurrentCrapItemType("hair");
View.setNextItemType("hair", false);
echo("  hair Short, forward " @ %forward @ ", back " @ View.getCurrentCrapItemType("hair"));
View.setCrapItemType("hair", "NoSuchHair");
View.setCrapItemType("coat", "Long");
echo("  missing names change nothing: " @ View.getCurrentCrapItemType("hair") @ ", [" @
     View.getCurrentCrapItemType("coat") @ "]");
View.setCrapItemType("hands", "Bare");
View.toggleGloves();
%on = View.getCurrentCrapItemType("hands");
View.toggleGloves();
echo("  gloves on: " @ %on @ ", off: " @ View.getCurrentCrapItemType("hands"));

echo("-- colours");
View.setItemColorIRGB("hair", 0, "255 0 0");
echo("  red: " @ View.getItemColorIRGB("hair", 0) @ ", hue " @ View.getItemColorHue("hair", 0) @
     ", at half " @ View.getItemColorIRGB("hair", 0, 0.5) @ ", twice " @ View.getItemColorIRGB("hair", 0, 2));
View.setItemColorIRGB("hair", 1, "0 255 0");
View.setItemColorIRGB("hair", 2, "0 0 255");
echo("  green hue " @ View.getItemColorHue("hair", 1) @ ", blue hue " @ View.getItemColorHue("hair", 2) @
     ", red kept " @ View.getItemColorIRGB("hair", 0));
View.setItemColorIRGB("hair", 0, "300 0 0");
echo("  red 300 is 44: " @ View.getItemColorIRGB("hair", 0));
View.setItemColorIRGB("hair", 0, "128 128 128");
View.enumerateCrapColors();
echo("  grey 128 stored as " @ Story.Crap_ColorR[View.getPartIndex("hair")]);
View.setItemColorIRGB("hair", 0, "77");
echo("  missing numbers read 0: " @ View.getItemColorIRGB("hair", 0));
View.setItemColorIRGB("hair", 0, "255 0 0");
View.setItemColorHue("hair", 0, 1.0);
echo("  hue 1 shows as hue 0: " @ View.getItemColorIRGB("hair", 0));
View.setItemColorHue("hair", 0, 0.5);
echo("  hue 0.5 on the stored colour: " @ View.getItemColorIRGB("hair", 0) @ ", item's own: " @
     View.getItemTypeColorIRGB("hair", "Long", 0) @ " hue " @ View.getItemTypeColorHue("hair", "Long", 0));
for (%w = 0; %w < getWordCount("-1 3"); %w++)
{
   %n = getWord("-1 3", %w);
   View.setItemColorIRGB("hair", %n, "0 0 0");
   View.setItemColorHue("hair", %n, 0.25);
   echo("  index " @ %n @ ": hue " @ View.getItemColorHue("hair", %n) @ ", " @ View.getItemColorIRGB("hair", %n) @
        ", " @ View.getItemTypeColorIRGB("hair", "Long", %n) @ ", colour 0 still " @ View.getItemColorIRGB("hair", 0));
}
echo("  missing type: hue " @ View.getItemColorHue("coat", 0) @ ", " @ View.getItemColorIRGB("coat", 0) @
     ", item hue " @ View.getItemTypeColorHue("hair", "Bald", 0));

echo("-- the choices to the game state and back");
View.setCrapItemType("hair", "Long");
View.setCrapItemType("hands", "Glove");
%parts = View.enumerateCrap();
echo("  enumerateCrap [" @ %parts @ "]");
Story.updateCrap(%parts);
View.setItemColorIRGB("torso", 0, "0 255 0");
echo("  enumerateCrapColors returns [" @ View.enumerateCrapColors() @ "], torso " @
     Story.Crap_ColorR[View.getPartIndex("torso")]);
View.setCrapItemType("hair", "Short");
View.setCrapItemType("hands", "Bare");
View.setItemColorIRGB("torso", 0, "0 0 255");
View.initCrapWithSaveGame();
echo("  back: [" @ View.enumerateCrap() @ "], torso " @ View.getItemColorIRGB("torso", 0));

echo("-- twenty item types: the game state carries the first sixteen");
View.bodyType = male3;
View.newCrapBodyType();
echo("  no sequences, no thread: " @ testCrapView(View));
echo("  types:" @ View.enumerateCrap());
for (%i = 0; %i < 20; %i++)
   View.setCrapItemType("t" @ (%i < 10 ? "0" : "") @ %i, "b");
View.setItemColorIRGB("t17", 0, "0 255 0");
View.enumerateCrapColors();
echo("  entry 15 " @ Story.Crap_ColorR[15]);
Story.updateCrap("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
View.initCrapWithSaveGame();
echo("  back: " @ View.enumerateCrap());
