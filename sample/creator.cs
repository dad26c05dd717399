// A new game's character creator: N shows the creator screen over the
// title, where the third party member, Vorn, is built on the creator's
// body models (shapes/creator/): arrows step the hair, clothes and face,
// buttons colour the hair and switch the body, and the character walks in.
// "Done" writes the choices into the game state, where Vorn's looks come
// from: a Vorn made afterwards wears them.  Name plates follow the party over the world
// view, and sparkles rise over the title.

/// One row of the creator: a label between a back and a forward arrow.
function sampleCreatorRow(%label, %back, %forward, %y)
{
   SampleCreator.add(new GuiButtonCtrl() { Profile = SampleButtonProfile; text = "<";
      Position = "80" SPC %y; Extent = "40 32"; Command = %back; });
   SampleCreator.add(new GuiTextCtrl() { text = %label; Position = "130" SPC %y; Extent = "100 32"; });
   SampleCreator.add(new GuiButtonCtrl() { Profile = SampleButtonProfile; text = ">";
      Position = "240" SPC %y; Extent = "40 32"; Command = %forward; });
}

function makeSampleCreator()
{
   new GuiControl(SampleCreator) {
      Profile = SamplePanelProfile;
      Extent = "1280 800";
      new GuiCrapTSCtrl(SampleCreatorView) {
         Position = "320 40"; Extent = "640 640";
         resourcePath = "shapes/creator";
         hairPivot = "hair_JNT";
         pivotAngle = 20;
         animationSequenceNames[0] = "fidget_hair";
         animationSequenceNames[2] = "wave";
         animationNames[2] = "_wave.dsq";
         animationSequenceNames[3] = "fidget_hands";
         animationSequenceNames[6] = "idle";
         animationSequenceNames[7] = "walkin";
         minCameraZoom = -0.5;
         maxCameraZoom = 2;
         // Each part framed from the front, a little from above: the
         // distance and the height looked at, and the pitch.
         cameraOffsets[0] = "0 1.6 1.9";  targetOffsets[0] = 0.3;
         cameraOffsets[1] = "0 1.6 1.7";  targetOffsets[1] = 0.2;
         cameraOffsets[2] = "0 2.2 1.2";  targetOffsets[2] = 0.15;
         cameraOffsets[3] = "0 2 1";      targetOffsets[3] = 0.15;
         cameraOffsets[4] = "0 2.4 0.6";  targetOffsets[4] = 0.1;
         cameraOffsets[5] = "0 2 0.2";    targetOffsets[5] = 0.2;
         cameraOffsets[6] = "0 4 1";      targetOffsets[6] = 0.1;
      };
   };
   %y = 80;
   for (%w = 0; %w < getWordCount("hair torso hands legs feet"); %w++)
   {
      %type = getWord("hair torso hands legs feet", %w);
      sampleCreatorRow(%type, "sampleCreatorStep(" @ %type @ ", false);", "sampleCreatorStep(" @ %type @ ", true);",
                       %y);
      %y += 48;
   }
   for (%w = 0; %w < getWordCount("Eyebrow Eye Nose Mouth"); %w++)
   {
      %face = getWord("Eyebrow Eye Nose Mouth", %w);
      sampleCreatorRow(%face, "SampleCreatorView.setNext" @ %face @ "Type(false);",
                       "SampleCreatorView.setNext" @ %face @ "Type(true);", %y);
      %y += 48;
   }
   %colours = "255 64 32" TAB "240 200 80" TAB "90 60 40" TAB "30 30 30";
   for (%i = 0; %i < getFieldCount(%colours); %i++)
      SampleCreator.add(new GuiButtonCtrl() { Profile = SampleButtonProfile; text = "Hair " @ getField(%colours, %i);
         Position = "1000" SPC 80 + %i * 48; Extent = "200 32";
         Command = "SampleCreatorView.setItemColorIRGB(hair, 0, \"" @ getField(%colours, %i) @ "\");"; });
   %y = 80 + getFieldCount(%colours) * 48;
   SampleCreator.add(new GuiButtonCtrl() { Profile = SampleButtonProfile; text = "Gloves";
      Position = "1000" SPC %y; Extent = "200 32"; Command = "SampleCreatorView.toggleGloves();"; });
   SampleCreator.add(new GuiButtonCtrl() { Profile = SampleButtonProfile; text = "Other body";
      Position = "1000" SPC %y + 48; Extent = "200 32"; Command = "sampleCreatorBody();"; });
   SampleCreator.add(new GuiButtonCtrl() { Profile = SampleButtonProfile; text = "Done";
      Position = "1000" SPC %y + 96; Extent = "200 32"; Command = "sampleCreatorDone();"; });
}

// The creator's wake loads the first body at random; script supplies the
// random pick.
function randomizeCrap()
{
   SampleCreatorView.randomizeCrap();
}

// Bound to N: a new game starts in the creator, the character walking in.
function toggleSampleCreator(%pressed)
{
   if (!%pressed)
      return;
   if (!isObject(SampleCreator))
      makeSampleCreator();
   if (SampleCreator.isAwake())
   {
      Canvas.popDialog(SampleCreator);
      return;
   }
   Canvas.pushDialog(SampleCreator, 3);
   SampleCreatorView.initCrapWithSaveGame();
   SampleCreatorView.beginWalkIn();
   echo("The creator is up: " @ SampleCreatorView.getBodyTypeString(SampleCreatorView.bodyType) @ " wearing" @
        SampleCreatorView.enumerateCrap());
}

function sampleCreatorStep(%type, %forward)
{
   SampleCreatorView.setNextItemType(%type, %forward);
   SampleCreatorView.currentPart = %type;
}

function sampleCreatorBody()
{
   SampleCreatorView.bodyType = SampleCreatorView.bodyType $= "male1" ? "female2" : "male1";
   SampleCreatorView.newCrapBodyType();
   SampleCreatorView.beginWalkIn();
}

// The choices go to the game state: item numbers, colours and the body; the
// Vorn made next takes them from there.
function sampleCreatorDone()
{
   KXAGameState.updateCrap(SampleCreatorView.enumerateCrap());
   SampleCreatorView.enumerateCrapColors();
   KXAGameState.bodyType = SampleCreatorView.bodyType $= "male1" ? 1 : 16;
   KXAGameState.isMale = SampleCreatorView.bodyType $= "male1";
   echo("The creator's choices are in the game state: " @ KXAGameState.NumCrapParts @ " parts, hair colour " @
        KXAGameState.Crap_ColorR[SampleCreatorView.getPartIndex("hair")]);
   Canvas.popDialog(SampleCreator);
   commandToServer('MakeVorn');
}

// Vorn on the creator's body of the game state: the character named Vorn
// dresses itself from the game state when it joins.
datablock PlayerData(VornMaleData)
{
   shapeFile = "shapes/creator/maleSkinnyCrAP/maleSkinnyCrAP.dts";
   characterType = "hero";
   boundingBox = "1 1 2";
   hairPivot = "hair_JNT";
   pivotAngle = 20;
   category = "sample";
};
datablock PlayerData(VornFemaleData : VornMaleData)
{
   shapeFile = "shapes/creator/femaleChubbyCrAP/femaleChubbyCrAP.dts";
};
function serverCmdMakeVorn(%client)
{
   if (isObject(Vorn))
      Vorn.delete();
   %obj = new Player(Vorn) { dataBlock = KXAGameState.bodyType == 16 ? VornFemaleData : VornMaleData; };
   %obj.setTransformOnGround("-4 2 5 0 0 1 0");
   %obj.setHitPoints(%obj.getMaxHitPoints());
   echo("Server: Vorn joins wearing " @ %obj.getCurrentCrapItemType("hair") @ " hair.");
   if (isObject(SamplePlateVorn))
      SamplePlateVorn.setControlObject(%obj);
}

// Name plates over the party, through the world view behind the title;
// sparkles rising from the title; N for the creator.
function showSampleCreatorParts()
{
   sampleMap.bind(keyboard, "n", toggleSampleCreator);
   if (!isObject(SampleScreen))
      return;
   SampleScreen.add(new GuiParticleEffect(SampleTitleSparkles) { Position = "640 150"; Extent = "4 4";
      emitterData = SampleSparkles; direction = "0 -1 0"; });
   new GuiControlProfile(SamplePlateProfile) { fontSize = 16; justify = "center"; fontColor = "255 255 220 255"; };
   for (%w = 0; %w < getWordCount("Oskel Prane Vorn"); %w++)
   {
      %name = getWord("Oskel Prane Vorn", %w);
      %plate = new GuiPlayerFollowingCtrl("SamplePlate" @ %name) {
         Profile = SamplePlateProfile; Extent = "120 20"; TSControl = "SampleView";
         useTopOfBoundingBox = true; heightCap = 2.2; offset = "0 -16"; depthTest = true;
         new GuiTextCtrl() { Profile = SamplePlateProfile; text = %name; Extent = "120 20"; };
      };
      SampleScreen.add(%plate);
   }
   schedule(500, 0, followSampleParty, 0);
}

// Oskel and Prane appear once the server has made them (Vorn when the
// creator is done); a plate whose character is not there yet looks again,
// for ten seconds at most.
function followSampleParty(%tries)
{
   %waiting = false;
   for (%w = 0; %w < getWordCount("Oskel Prane"); %w++)
   {
      %name = getWord("Oskel Prane", %w);
      %plate = "SamplePlate" @ %name;
      if (isObject(%plate) && %plate.getControlObject() == 0)
      {
         if (isObject(%name))
            %plate.setControlObject(%name);
         else
            %waiting = true;
      }
   }
   if (%waiting && %tries < 20)
      schedule(500, 0, followSampleParty, %tries + 1);
}

// Sparkles rising from the title.
datablock SpriteParticleDataBlock(SampleSparkle)
{
   textureName[0] = "dovik/data/particles/sparkle";
   lifetime = 1200;
   lifetimeVariance = 400;
   period = 60;
   ejectionVelocity = 60;
   sizeX[0] = 12;
   sizeX[1] = 4;
   lockScaleToX = true;
   color[0] = "1 1 0.8 1";
   color[1] = "1 0.9 0.5 0";
};
datablock NewParticleEmitterDataBlock(SampleSparkles) { name[0] = "SampleSparkle"; };
