// The demo ("-demo" on the command line): the game plays itself from the
// title to the ending and back, by input alone; it loses its first fight
// at the gate on purpose and wins the second.  Each step waits until the
// screen shows what a player would wait for (a button, a prompt, a guard in
// reach) and then queues what a player's hand would do there, mouse moves,
// clicks, drags and keys, into the platform's event queue
// (queueInputEvent), never calling the game's own functions to move on.
// The steps read positions from the screen's controls and, for the world,
// project the characters into the play screen; both are in the layout's
// 1280 x 800 units and become window pixels where the window differs.  At
// each stage, once it has drawn, a screenshot goes to the user folder:
// demo-1-title.png to demo-8-ending.png.  A step that waits for more than
// two minutes ends the demo with a message, and the game quits.

$SampleDemoStepLimit = 120000;

function startSampleDemo()
{
   echo("Demo: the game plays itself by queued input.");
   $SampleDemoStep = 0;
   $SampleDemoStepStart = getRealTime();
   schedule(100, 0, sampleDemoTick);
}

// One look at the screen every 50 ms: the current step either waits or
// acts and hands over to the next.
function sampleDemoTick()
{
   %step = "sampleDemoStep" @ $SampleDemoStep;
   if (!isFunction(%step))
      return;
   if (getRealTime() - $SampleDemoStepStart > $SampleDemoStepLimit)
   {
      echo("Demo: stuck at step " @ $SampleDemoStep @ "; giving up.");
      quit();
      return;
   }
   if (call(%step))
   {
      $SampleDemoStep++;
      $SampleDemoStepStart = getRealTime();
      $SampleDemoWait = 0;
      $SampleDemoHeldSince = "";
   }
   schedule(50, 0, sampleDemoTick);
}

// --- what the hand does -------------------------------------------------------------------

// A layout point as window pixels: the canvas fits the layout into the
// window, centred.
function sampleDemoWindowPoint(%point)
{
   %res = getRes();
   %w = getWord(%res, 0);
   %h = getWord(%res, 1);
   %scale = %w * 800 < %h * 1280 ? %w / 1280 : %h / 800;
   %x = mFloor(getWord(%point, 0) * %scale + (%w - 1280 * %scale) / 2);
   %y = mFloor(getWord(%point, 1) * %scale + (%h - 800 * %scale) / 2);
   %x = %x < 0 ? 0 : (%x >= %w ? %w - 1 : %x);
   %y = %y < 0 ? 0 : (%y >= %h ? %h - 1 : %y);
   return %x SPC %y;
}

function sampleDemoMove(%layoutPoint)
{
   %p = sampleDemoWindowPoint(%layoutPoint);
   queueInputEvent("move", getWord(%p, 0), getWord(%p, 1));
}

// A press now; the release two look-ups later, as a hand's click lasts a
// moment (the world view sees a button that is down over a frame).
function sampleDemoClick(%layoutPoint)
{
   %p = sampleDemoWindowPoint(%layoutPoint);
   queueInputEvent("down", 0, getWord(%p, 0), getWord(%p, 1));
   schedule(100, 0, queueInputEvent, "up", 0, getWord(%p, 0), getWord(%p, 1));
}

function sampleDemoClickControl(%control)
{
   sampleDemoClick(%control.getGlobalCenter());
}

function sampleDemoKey(%key)
{
   queueInputEvent("key", %key);
   queueInputEvent("keyup", %key);
}

// Where a world point shows on the play screen (layout units), or "" when
// it is behind the camera or off the screen.
function sampleDemoProject(%worldPoint)
{
   %p = PlayGui.project(getWord(%worldPoint, 0), getWord(%worldPoint, 1), getWord(%worldPoint, 2));
   %x = getWord(%p, 0);
   %y = getWord(%p, 1);
   if (getWord(%p, 2) < 0 || getWord(%p, 2) > 1 || %x < 8 || %x > 1272 || %y < 8 || %y > 792)
      return "";
   return %x SPC %y;
}

// A click on the ground at a world point, when it shows; true when clicked.
function sampleDemoClickGround(%x, %y)
{
   %p = sampleDemoProject(%x SPC %y SPC sampleDemoGroundHeight(%x, %y));
   if (%p $= "")
      return false;
   sampleDemoClick(%p);
   return true;
}

// The height of the hills under a point, as the hills' shapes are made.
function sampleDemoGroundHeight(%x, %y)
{
   %u = %x + 32;
   if (%x > 60)
      %u = %x - 68;
   %v = %y + 27;
   return 2 * mSin(%u * 0.2) * mCos(%v * 0.15) + 0.5 * mSin(%v * 0.4);
}

// The pixel a character shows at (its middle), or "".
function sampleDemoCharacterPoint(%character)
{
   %pos = %character.getPosition();
   return sampleDemoProject(getWord(%pos, 0) SPC getWord(%pos, 1) SPC getWord(%pos, 2) + 1);
}

function sampleDemoShot(%number, %stage)
{
   %name = "demo-" @ %number @ "-" @ %stage @ ".png";
   screenShot(%name, "PNG");
   echo("Demo: screenshot " @ %name);
}

// True once a condition has held for %ms: the screen has drawn it.
function sampleDemoHeld(%condition, %ms)
{
   if (!%condition)
   {
      $SampleDemoHeldSince = "";
      return false;
   }
   if ($SampleDemoHeldSince $= "")
      $SampleDemoHeldSince = getRealTime();
   if (getRealTime() - $SampleDemoHeldSince < %ms)
      return false;
   $SampleDemoHeldSince = "";
   return true;
}

// Walks Oskel towards a world point: a click on the ground there, again
// every three seconds while %arrived is not true.
function sampleDemoWalk(%x, %y, %arrived)
{
   if (%arrived)
      return true;
   if (getRealTime() - $SampleDemoWalkClick > 3000 && ($SampleStage $= "play" || $SampleStage $= "cell") &&
       !PresentationManager_DoingPresentation())
   {
      if (sampleDemoClickGround(%x, %y))
         $SampleDemoWalkClick = getRealTime();
   }
   return false;
}

// --- the steps ----------------------------------------------------------------------------

// The splash screens: a key skips them once the first has shown.
function sampleDemoStep0()
{
   if (!sampleDemoHeld(isObject(TWSplashScreenGui) && TWSplashScreenGui.isAwake(), 1500))
      return $SampleStage $= "title";
   sampleDemoKey("space");
   return true;
}

// The title: once the menu has slid in, the pointer rests on Options until
// it has grown and shows its tooltip, then the screenshot.
function sampleDemoStep1()
{
   if ($SampleDemoWait == 0 && !sampleDemoHeld($SampleStage $= "title" && $SampleWorldReady, 1200))
      return false;
   if ($SampleDemoWait == 0)
   {
      sampleDemoMove(SampleButtonB.getGlobalCenter());
      $SampleDemoWait = getRealTime();
   }
   if (getRealTime() - $SampleDemoWait < 1500)
      return false;
   sampleDemoShot(1, "title");
   sampleDemoClickControl(SampleButtonB);
   return true;
}

// The options: up, then put away by their Close button.
function sampleDemoStep2()
{
   if (!sampleDemoHeld(isObject(SampleOptions) && SampleOptions.isAwake(), 500))
      return false;
   sampleDemoClickControl(SampleOptionsClose);
   return true;
}

// Start by the keys: Options, clicked last, has the keys; Shift+Tab moves
// them back to Start and Return presses it.
function sampleDemoStep3()
{
   if (!sampleDemoHeld(isObject(SampleOptions) && !SampleOptions.isAwake(), 300))
      return false;
   sampleDemoMove("640 760");
   queueInputEvent("key", "tab", "shift");
   queueInputEvent("keyup", "tab", "shift");
   sampleDemoKey("return");
   return true;
}

// Play: Oskel walks to the chest, first a click on the ground beside it.
function sampleDemoStep4()
{
   if (!sampleDemoHeld($SampleStage $= "play" && !PresentationManager_DoingPresentation(), 500))
      return false;
   $SampleDemoWalkClick = 0;
   return true;
}

function sampleDemoStep5()
{
   if ($SampleDemoWait == 0)
   {
      if (sampleDemoClickGround(9.5, -13))
      {
         $SampleDemoWait = getRealTime();
         $SampleDemoWalkClick = $SampleDemoWait;
      }
      return false;
   }
   if (getRealTime() - $SampleDemoWait < 800)
      return false;
   sampleDemoShot(2, "walking");
   return true;
}

// The chest's charm: the screenshot once its prompt shows, then Space.
function sampleDemoStep6()
{
   sampleDemoWalk(9.5, -13, $SampleChestOpened);
   if (!sampleDemoHeld(InGameItemPresentationClickToContinue.isVisible(), 800))
      return false;
   sampleDemoShot(3, "chest");
   sampleDemoKey("space");
   return true;
}

// To the gate: the button held down on the ground and dragged towards the
// guards, steering Oskel, until the fight begins.
function sampleDemoStep7()
{
   if (InGameItemPresentationBar.isVisible() || PresentationManager_DoingPresentation())
      return false;
   %from = sampleDemoProject("6 -10" SPC sampleDemoGroundHeight(6, -10));
   %to = sampleDemoProject("0 -7" SPC sampleDemoGroundHeight(0, -7));
   if (%from $= "" || %to $= "")
      return false;
   %a = sampleDemoWindowPoint(%from);
   %b = sampleDemoWindowPoint(%to);
   queueInputEvent("down", 0, getWord(%a, 0), getWord(%a, 1));
   for (%i = 1; %i <= 10; %i++)
   {
      %x = mFloor(getWord(%a, 0) + (getWord(%b, 0) - getWord(%a, 0)) * %i / 10);
      %y = mFloor(getWord(%a, 1) + (getWord(%b, 1) - getWord(%a, 1)) * %i / 10);
      schedule(%i * 100, 0, queueInputEvent, "move", %x, %y);
   }
   schedule(1100, 0, queueInputEvent, "up", 0, getWord(%b, 0), getWord(%b, 1));
   $SampleDemoWalkClick = getRealTime();
   return true;
}

function sampleDemoStep8()
{
   return sampleDemoWalk(0, -7, SampleDirector.combatIsActive());
}

// The fights: the first one the demo loses, standing still while the
// guards strike, to show that a lost fight sends Oskel back down the road;
// in the second, whenever an attack lights up, a click on its button (or
// its key) and then on the first guard still standing.  The screenshot is
// taken in the first, once a blow has landed.
function sampleDemoStep9()
{
   if (!SampleDirector.combatIsActive())
      return $SampleDemoInFight;
   $SampleDemoInFight = true;
   if (!$SampleDemoFought && Oskel.getHitPoints() < Oskel.getMaxHitPoints() && SampleCombatHud.isVisible())
   {
      $SampleDemoFought = true;
      sampleDemoShot(4, "battle");
   }
   if (getRealTime() - $SampleDemoWait < 400 || !SampleCombatHud.isVisible() || !$SampleDemoLostOnce)
      return false;
   if ($SampleChosenAttack !$= "")
   {
      %guard = firstLivingGuard();
      %p = isObject(%guard) ? sampleDemoCharacterPoint(%guard) : "";
      if (%p !$= "")
         sampleDemoClick(%p);
   }
   else if (SampleAttack1.isActive())
      sampleDemoClickControl(SampleAttack1);
   else if (SampleAttack0.isActive())
      sampleDemoKey("1");
   $SampleDemoWait = getRealTime();
   return false;
}

// The victory screen: the screenshot once the items are in and the prompt
// shows, then a key at every prompt, and the pop-up's OK button clicked.
// A lost fight ends back in play, the gate still shut: to the gate again.
function sampleDemoStep10()
{
   if (!$SampleVictoryRunning && !$SampleGateOpen && $SampleStage $= "play" &&
       !SampleDirector.combatIsActive() && !PresentationManager_DoingPresentation())
   {
      echo("Demo: the fight was lost; back to the gate.");
      $SampleDemoLostOnce = true;
      $SampleDemoInFight = false;
      $SampleDemoStep = 7;
      $SampleDemoStepStart = getRealTime();
      $SampleDemoHeldSince = "";
      return false;
   }
   if (!sampleDemoHeld(CombatVictoryGui.isVisible() && CombatVictoryClickToContinue.isVisible() &&
                       CombatVictoryGuiItems.isVisible(), 600))
      return false;
   sampleDemoShot(5, "victory");
   sampleDemoKey("space");
   return true;
}

function sampleDemoStep11()
{
   if (SampleItemPopup.isVisible())
   {
      if (sampleDemoHeld(true, 600))
         sampleDemoClickControl(SampleItemPopupOK);
      return false;
   }
   if (CombatVictoryGui.isVisible())
   {
      if (sampleDemoHeld(CombatVictoryClickToContinue.isVisible(), 600))
         sampleDemoKey("return");
      return false;
   }
   return $SampleGateOpen && !PresentationManager_DoingPresentation();
}

// The talk: Oskel walks up to Prane; the screenshot once her first line
// shows, then a click for each line.
function sampleDemoStep12()
{
   if (sampleDemoWalk(3, 6, SampleTalkClick.isVisible()) && sampleDemoHeld(true, 800))
   {
      sampleDemoShot(6, "talk");
      return true;
   }
   return false;
}

function sampleDemoStep13()
{
   if (SampleTalkClick.isVisible())
   {
      if (sampleDemoHeld(true, 700))
         sampleDemoClick("640 400");
      return false;
   }
   $SampleDemoWalkClick = 0;
   return $SampleTalked;
}

// North, to the exit: first to the campfire's side, then into the exit.
function sampleDemoStep14()
{
   return sampleDemoWalk(1, 18, getWord(Oskel.getPosition(), 1) > 15);
}

function sampleDemoStep15()
{
   return sampleDemoWalk(0, 29.5, $SampleInSecondCell);
}

// The second cell: the screenshot with its banner, then to the door.
function sampleDemoStep16()
{
   if (!sampleDemoHeld($SampleStage $= "cell" && SamplePlaceBanner.isVisible(), 600))
      return false;
   sampleDemoShot(7, "cell");
   $SampleDemoWalkClick = 0;
   return true;
}

function sampleDemoStep17()
{
   return sampleDemoWalk(100, -4, $SampleStage $= "ending");
}

// The ending: the screenshot, then Return presses its button.
function sampleDemoStep18()
{
   if (!sampleDemoHeld($SampleStage $= "ending" && SampleEndingGui.isAwake(), 800))
      return false;
   sampleDemoShot(8, "ending");
   sampleDemoKey("return");
   return true;
}

// Back at the title: Escape quits.
function sampleDemoStep19()
{
   if (!sampleDemoHeld($SampleStage $= "title", 800))
      return false;
   echo("Demo: back at the title; Escape quits.");
   sampleDemoKey("escape");
   return true;
}
