// The play screen "PlayGui": the world through the follow camera, where the
// mouse plays.  The view casts the pointer into the world every frame and
// asks for one of five cursors (made by mkskin from tools/skins): the ground
// (a click walks Oskel there, a held button steers him, Vorn following), a
// person with something to do (Prane: a click shows her talk icon and, once
// the gate is open, starts the talk, talk.cs), a guard while Oskel's attack
// waits for its target in a fight (initiative.cs), the plain arrow and the
// disabled one.  A hint line along the bottom says what to do next; in a
// fight the combat HUD takes its place.  The client asks the server through
// commands: the server moves and fights the characters.

new GuiCursor(GroundCursor) { bitmapName = "./ui/GroundCursor"; hotSpot = "16 24"; };
new GuiCursor(ContextCursor) { bitmapName = "./ui/ContextCursor"; hotSpot = "4 28"; };
new GuiCursor(AttackCursor) { bitmapName = "./ui/AttackCursor"; hotSpot = "16 16"; };
new GuiCursor(DisabledCursor) { bitmapName = "./ui/DisabledCursor"; hotSpot = "16 16"; };

// Talking with Prane is no door to go through: the view blinks no border
// for it.
datablock ContextDatablock(TalkCtx) { Icon = "./ui/talkIcon"; Direction = "map"; };

// Server: Prane offers her talk.
function offerSampleContexts()
{
   Prane.addContext(TalkCtx);
}

function makeSamplePlayScreen()
{
   if (!isObject(Canvas))
      return;
   // Only a modal control hears the mouse.
   new GuiControlProfile(SamplePlayProfile) { modal = true; };
   new GuiControlProfile(SampleHintProfile) { opaque = true; fillColor = "16 24 48 200";
      border = 1; borderColor = "150 190 255"; };
   new GuiControlProfile(SampleHintTextProfile) { fontType = "DejaVu Sans"; fontSize = 16;
      fontColor = "255 245 210"; justify = "center"; };
   // The play screen is PlayGuiBase, which the level intro makes the
   // content; the view slides inside PlayGuiSlider when the presentation
   // manager stages a screen (presentation.cs).
   new GuiControl(PlayGuiBase) { Position = "0 0"; Extent = "1280 800";
      new GuiSlideInCtrl(PlayGuiSlider) { Position = "0 0"; Extent = "1280 800";
         new GameTSCtrl(PlayGui)
         {
            Profile = SamplePlayProfile;
            Position = "0 0";
            Extent = "1280 800";
            new GuiBitmapCtrl(SampleContextPopup) { Position = "0 0"; Extent = "48 48"; Visible = false; };
            new GuiControl(SampleHintBar) { Profile = SampleHintProfile; Position = "190 744";
               Extent = "900 36";
               new GuiTextCtrl(SampleHintText) { Profile = SampleHintTextProfile; Position = "8 6";
                  Extent = "884 24"; };
            };
         };
      };
   };
}

// Client: the hint line.
function setSampleHint(%text)
{
   SampleHintText.setText(%text);
}

// Client: the title's Start button.  The server gives the client Oskel and
// the follow camera; the cut scene and the level intro lead into play.
function sampleStart()
{
   if (!$SampleWorldReady || $SampleStage !$= "title")
      return;
   $SampleStage = "intro";
   echo("Start: the story begins.");
   Canvas.pushDialog(SamplePresentationLayer, 4);
   commandToServer('SampleBegin');
   playSampleCutScene();
}

function serverCmdSampleBegin(%client)
{
   startSampleStory(%client);
}

// Client: the level intro is over.
function beginSamplePlay()
{
   $SampleStage = "play";
   echo("Client: play begins: the camera follows Oskel.");
   setSampleHint("Click the ground to walk; hold the button to steer.  A chest lies east of the path.");
}

function PlayGui::onSleep(%this)
{
   SampleContextPopup.setVisible(false);
   // At shutdown the cursors may be gone already.
   if (isObject(DefaultCursor))
      Canvas.setCursor(DefaultCursor);
}

// The view names the person or thing with something to do only through
// the context cursor; the inspector (I) takes it from here while the
// cursor is over it.
function PlayGui::setContextCursor(%this, %object)
{
   $SampleCursorObject = %object;
   Canvas.setCursor(ContextCursor);
}
function PlayGui::setGroundCursor(%this)
{
   $SampleCursorObject = "";
   Canvas.setCursor(GroundCursor);
}
// A health bar asks for this cursor by the name returned.
function PlayGui::setAttackCursor(%this)
{
   $SampleCursorObject = "";
   Canvas.setCursor(AttackCursor);
   return "AttackCursor";
}
function PlayGui::setDefaultCursor(%this)
{
   $SampleCursorObject = "";
   Canvas.setCursor(DefaultCursor);
}
function PlayGui::setDisabledCursor(%this)
{
   $SampleCursorObject = "";
   Canvas.setCursor(DisabledCursor);
}

// Raised every frame while the button is held over the ground: the server
// hears of each new point; a press after a pause begins a new walk.
function PlayGui::clientClickedMoveTo(%this, %point)
{
   %now = getSimTime();
   %newWalk = %now - $SampleLastMoveTime > 150;
   $SampleLastMoveTime = %now;
   if (%point $= $SampleMovePoint && !%newWalk)
      return;
   $SampleMovePoint = %point;
   commandToServer('SampleMoveTo', %point, %newWalk);
}

function serverCmdSampleMoveTo(%client, %point, %newWalk)
{
   %hero = %client.getControlObject();
   if (!isObject(%hero) || %hero.getClassName() !$= "Player" || SampleDirector.combatIsActive() ||
       !%hero.isPlayerMovementLocked())
      return;
   %hero.setMoveDestination(%point);
   if (%newWalk)
      echo("Server: " @ %hero.getName() @ " walks to " @ %point @ ".");
}

// The pop-up beside the pointer shows the icon of the person's first
// context; it closes when the pointer leaves the person.
function PlayGui::enableContext(%this, %x, %y, %height, %mouseX, %mouseY, %object)
{
   if (!isObject(%object))
      return;
   %context = %object.getContext(0);
   if (!isObject(%context))
      return;
   SampleContextPopup.setBitmap(%context.Icon);
   SampleContextPopup.resize(%mouseX + 16, %mouseY - 56, 48, 48);
   SampleContextPopup.setVisible(true);
   %this.setPopupContext(%object);
}

function PlayGui::disableContext(%this)
{
   SampleContextPopup.setVisible(false);
}

// In a fight a click on a guard sends Oskel's chosen attack at it
// (initiative.cs); out of one a click on Prane asks for her talk.
function PlayGui::onPlayerClicked(%this, %player, %x, %y)
{
   if (!isObject(%player))
      return;
   if (SampleDirector.combatIsActive())
      sampleTargetClicked(%player);
   else if (isObject(%player.getContext(0)) && %player.getContext(0).getId() == TalkCtx.getId())
      commandToServer('SampleTalk');
}
