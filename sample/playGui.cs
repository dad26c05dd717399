// The play screen "PlayGui": the world through the client's camera, where
// the mouse plays.  Once the client controls Oskel the play screen replaces
// the title screen.  The view casts the pointer into the world every frame
// and asks for one of five cursors (made by mkskin from tools/skins): the
// ground (a held button walks Oskel there, his companions following), a
// person with something to do (a click opens a pop-up with the context's
// icon: Prane offers TalkCtx, Vorn UseCtx), a guard while Oskel's punch
// waits for its target in the fight at the dock (a click on a guard sends
// Oskel's punch at it, initiative.cs), the plain arrow and the disabled one.
// The health bars and Oskel's initiative buttons (initiative.cs) lie over
// the view.  The client asks the server through commands: the server moves
// and fights the characters.

new GuiCursor(GroundCursor) { bitmapName = "./ui/GroundCursor"; hotSpot = "16 24"; };
new GuiCursor(ContextCursor) { bitmapName = "./ui/ContextCursor"; hotSpot = "4 28"; };
new GuiCursor(AttackCursor) { bitmapName = "./ui/AttackCursor"; hotSpot = "16 16"; };
new GuiCursor(DisabledCursor) { bitmapName = "./ui/DisabledCursor"; hotSpot = "16 16"; };

// Talking with Prane is no door to go through: the view blinks no border
// for it.
datablock ContextDatablock(TalkCtx) { Icon = "./ui/talkIcon"; Direction = "map"; };
datablock ContextDatablock(UseCtx) { Icon = "./ui/useIcon"; Direction = "door"; };

// Server: the two people who offer something to do.
function offerSampleContexts()
{
   Prane.addContext(TalkCtx);
   Vorn.addContext(UseCtx);
}

function makeSamplePlayScreen()
{
   if (!isObject(Canvas))
      return;
   // Only a modal control hears the mouse.
   new GuiControlProfile(SamplePlayProfile) { modal = true; };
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
         };
      };
   };
}

// The client's first view of the world it plays in, opened by the level
// intro (intro.cs).
function showSamplePlayScreen()
{
   $SamplePlayWanted = true;
   if (!isObject(PlayGuiBase) || $SampleIntroStarted || sampleSplashScreensUp())
      return;
   beginSampleLevelIntro();
}

function PlayGui::onSleep(%this)
{
   SampleContextPopup.setVisible(false);
   // At shutdown the cursors may be gone already.
   if (isObject(DefaultCursor))
      Canvas.setCursor(DefaultCursor);
}

function PlayGui::setContextCursor(%this, %object) { Canvas.setCursor(ContextCursor); }
function PlayGui::setGroundCursor(%this) { Canvas.setCursor(GroundCursor); }
function PlayGui::setAttackCursor(%this) { Canvas.setCursor(AttackCursor); }
function PlayGui::setDefaultCursor(%this) { Canvas.setCursor(DefaultCursor); }
function PlayGui::setDisabledCursor(%this) { Canvas.setCursor(DisabledCursor); }

// Raised every frame while the button is held over the ground: the server
// hears of each new point only.
function PlayGui::clientClickedMoveTo(%this, %point)
{
   if (%point $= $SampleMovePoint)
      return;
   $SampleMovePoint = %point;
   commandToServer('SampleMoveTo', %point);
}

function serverCmdSampleMoveTo(%client, %point)
{
   %hero = %client.getControlObject();
   if (!isObject(%hero) || %hero.getClassName() !$= "Player" || SampleDirector.combatIsActive())
      return;
   %hero.setMoveDestination(%point);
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

// In the fight a click on a guard sends Oskel's waiting attacks at it;
// out of it a click on Prane, who offers her talk, plays the cut scene
// (presentation.cs).
function PlayGui::onPlayerClicked(%this, %player, %x, %y)
{
   if (!isObject(%player))
      return;
   if (SampleDirector.combatIsActive())
      commandToServer('SampleAttack', %player.getGhostID());
   else if (isObject(%player.getContext(0)) && %player.getContext(0).getId() == TalkCtx.getId())
      playSampleCutScene();
}

function serverCmdSampleAttack(%client, %ghostIndex)
{
   %target = %client.resolveObjectFromGhostIndex(%ghostIndex);
   if (!isObject(%target) || %target.getClassName() !$= "Player" || !%target.isEnemy() ||
       %target.getHitPoints() <= 0)
      return;
   sendOskelAttacks(%target);
}

// The demo's player: walks Oskel to the dock and clicks the first guard
// still standing whenever Oskel's attack waits, through the view's own
// click on its selected player.
function sampleDemoWalk(%point)
{
   // The player waits for the level intro, which holds the party still.
   if (PresentationManager_DoingPresentation())
      return schedule(32, 0, sampleDemoWalk, %point);
   if (isObject(PlayGui) && PlayGui.isAwake())
      PlayGui.clientClickedMoveTo(%point);
}

function sampleDemoClick()
{
   %guard = firstLivingGuard();
   if (!isObject(%guard) || !isObject(PlayGui) || !PlayGui.isAwake())
      return;
   %ghost = ServerConnection.resolveGhostID(LocalClientConnection.getGhostID(%guard));
   if (!isObject(%ghost))
      return;
   echo("Client: the player clicks " @ %guard.getName() @ ".");
   PlayGui.setSelectedPlayer(%ghost);
   PlayGui.clickSelectedPlayer();
}
