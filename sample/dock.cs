// The gate: the encounter "Dock" with the sample's two guards and the marks
// they stand on.  The guards taunt Oskel as he comes near; the first one he
// reaches starts the encounter, whose script opens the combat transition
// (the world freezes and darkens, a caption is unveiled), whose end begins
// the fight: Oskel against the two guards on initiative timers
// (initiative.cs), with the attacks of attacks.cs, until one side is down.
// A won fight goes on to the victory screen (victory.cs) and then back to
// play through the combat-exit transition; a lost one goes straight through
// that transition, and Oskel wakes up down the road with his hit points
// back, the guards on their marks, to try again.

new ScriptObject(DockFight);
new CombatDirector(SampleDirector);
new Party(SampleHeroes);
new Party(SampleEnemies);
SampleEnemies.setEnemyParty(true);
SampleDirector.setParties(SampleHeroes, SampleEnemies);

// The guards join the encounter's group; each stands on its mark, which is
// also where it goes back to during a fight.  When the fight begins the
// choreographer of the guards' group has them jump onto their marks, and
// the AI modifier gives them its table of attack chances.
datablock BehaviourBaseData(DockStagingData) { activeOnStartup = false; };
datablock AIBehaviourModifierData(DockGuardTactics) { activeOnStartup = true; AttackProbabilities[5] = "50 10 10 10 10 10"; };

function placeDock()
{
   new SimGroup(DockArea) {
      new Encounter(Dock) { active = true; };
      new SimGroup(DockGuards) {
         new Marker(DockMark1) { position = SampleGuard1.getPosition(); rotation = "0 0 1 180"; };
         new Marker(DockMark2) { position = SampleGuard2.getPosition(); rotation = "0 0 1 180"; };
         new CombatChoreographer(DockStaging) { dataBlock = DockStagingData; jumpPlayers = "SampleGuard*";
                                                jumpTime = 0.5; };
         new AIBehaviourModifier(DockTactics) { dataBlock = DockGuardTactics; };
      };
      new SimGroup(DockCover);
   };
   // A crate beside the second guard's mark covers it (weapons.cs).
   DockCover.add(placeSampleCover(DockCrate, DockMark2, "1.5 0.5 0"));
   Dock.setScript(DockFight);
   DockGuards.add(SampleGuard1);
   DockGuards.add(SampleGuard2);
   SampleGuard1.setReturnMarker(DockMark1);
   SampleGuard2.setReturnMarker(DockMark2);
   prepareInitiative();
}

// The guards on their marks, alive and well, and out of the enemy party
// (a party member never starts an encounter).
function resetSampleGuards()
{
   SampleEnemies.flush();
   for (%i = 1; %i <= 2; %i++)
   {
      %guard = "SampleGuard" @ %i;
      placeSampleCharacter(%guard, 3.1415927);
      %guard.setIdleState();
      %guard.hasTaunted = false;
   }
   Dock.active = true;
}

function GuardData::onTaunt(%data, %id)
{
   echo("Server: " @ %id.getName() @ " taunts Oskel.");
   setSampleHint("\"Turn back, or fight!\" shouts a guard at the gate.");
}

// The encounter opens with the combat-entry transition: the world freezes,
// darkens and a caption is unveiled over a screenshot; "start" begins the
// fight.  Vorn waits while Oskel fights.
function DockFight::beginTransition(%this, %group, %player)
{
   echo("Server: " @ %player.getName() @ " walks into the guards at the gate; the fight begins.");
   %player.stop();
   Vorn.disableAIFollowMode();
   SampleHeroes.removeMember(Vorn);
   PresentationManager_BeginCombatEncounterTransition(%this, %group, %player);
}

function DockFight::start(%this, %group, %player)
{
   SampleDirector.beginCombat(DockGuards);
   DockStaging.enable();
}

function DockStaging::onAttackPhaseStart(%this) {}

// The timers start full: the first blows come a few seconds in.
function CombatDirector::onCombatStart(%director)
{
   echo("Server: the fight at the gate begins, " @ SampleHeroes.getPartySize() @ " against " @
        SampleEnemies.getPartySize() @ ".");
   $SampleFightStart = getSimTime();
   $SampleOskelReady[Punch] = "";
   $SampleOskelReady[Sweep] = "";
   // The guards' outlines show they can be picked.
   SampleGuard1.showSelectibleHighlight(true);
   SampleGuard2.showSelectibleHighlight(true);
   SampleDirector.maxInitiative();
   SampleDirector.restartInitiative();
}

// A ready fighter's request comes back from the director's queue when it
// is due; a fighter or target that fell meanwhile makes it go by.  Oskel's
// punch plays out on his animations (below); every other attack lands at
// once.
function AttackDequeued(%button, %attackers, %opponent, %aux, %flag, %deferred, %ai)
{
   if (isObject(%opponent) && %opponent.isEnemy() && %opponent.getHitPoints() <= 0)
      %opponent = firstLivingGuard();
   if (isObject(%attackers) && %attackers.getHitPoints() > 0 && isObject(%opponent) &&
       %opponent.getHitPoints() > 0)
   {
      if (%attackers == Oskel.getId() && %aux $= "Punch")
      {
         startSampleMelee(%opponent);
         return;
      }
      performAttack(SampleDirector, %aux, %attackers, %opponent, DockCover);
      echo("Server: " @ %attackers.getName() @ " uses " @ %aux @ " on " @ %opponent.getName() @ ", " @
           %opponent.getHitPoints() @ " hit points left.");
   }
   nextSampleAttack();
}

function nextSampleAttack()
{
   SampleDirector.doNextAttack();
   if (SampleDirector.combatIsActive() &&
       (SampleHeroes.areAllPlayersDead() || SampleEnemies.areAllPlayersDead()))
   {
      SampleDirector.stopInitiative();
      SampleDirector.endCombat();
   }
}

// The melee exchange: Oskel walks up to the guard, his attack animation's
// "hit" lands the punch through script (the guard bleeds), and when the
// animation is done he walks back; the next request waits until he is back.
function startSampleMelee(%opponent)
{
   $SampleMeleeTarget = %opponent;
   %opponent.markAsSelected(true, true);
   Oskel.setCurrentAttack(Punch);
   Oskel.setOpponent(%opponent);
   Oskel.doAttackMove(400, 1.5, true, %opponent, false);
}

function Punch::onAnticipateStart(%attack, %id) { %id.setAttackState(); }

function HeroData::onHitOpponent(%data, %lastHit, %zero)
{
   %target = $SampleMeleeTarget;
   if (%lastHit $= "true" || !isObject(%target))
      return;
   performAttack(SampleDirector, Punch, Oskel, %target, DockCover, true);
   echo("Server: Oskel uses Punch on " @ %target.getName() @ ", " @ %target.getHitPoints() @
        " hit points left.");
}

function HeroData::animationDone(%data, %id)
{
   if (%id != Oskel.getId())
      return;
   if (%id.getState() $= "CombatAttack")
      %id.finishMeleeAttack(400);
}

function HeroData::onAttackComplete(%data, %id)
{
   if (isObject($SampleMeleeTarget))
      $SampleMeleeTarget.markAsSelected(false, true);
   $SampleMeleeTarget = "";
   nextSampleAttack();
}

function onCoverDestroyed() { echo("Server: the crate at the gate breaks."); }

// A fallen fighter's requests leave the queue; nothing waits on them here.
function onAttackRemovedFromQueue(%id) {}

// The fight's end: a won fight shows the victory screen first, a lost one
// goes straight through the combat-exit transition.  Either way the exit
// transition reports back through combatEndPresentationDone.
function CombatDirector::onCombatEnd(%director)
{
   %won = SampleEnemies.areAllPlayersDead();
   echo("Server: the fight at the gate is over after " @ mFloor((getSimTime() - $SampleFightStart) / 1000) @
        " seconds; " @ (%won ? "the guards are beaten." : "Oskel is down."));
   SampleGuard1.showSelectibleHighlight(false);
   SampleGuard2.showSelectibleHighlight(false);
   endSampleCombatInput();
   if (%won)
      sampleShowVictory();
   else
      PresentationManager_EndOfCombatEncounterTransition(0);
}

// Called by the victory screen's end (victory.cs), which then runs the exit
// transition, and by the exit transition's end, where play goes on.
function combatEndPresentationDone(%won)
{
   if (sampleVictoryEnded())
   {
      PresentationManager_EndOfCombatEncounterTransition(1);
      return;
   }
   if (%won)
      openSampleGate();
   else
      restoreSampleParty();
   Vorn.enableAIFollowMode();
   SampleHeroes.addMember(Vorn);
}

// Server: the gate is open for good.
function openSampleGate()
{
   $SampleGateOpen = true;
   Dock.active = false;
   KXAGameState.Encounter_Dock = 1;
   echo("Server: the gate is open; Prane waits by the campfire.");
   setSampleHint("The gate is open.  Prane waits by the campfire beyond it: walk up to her.");
}

// Server: a lost fight.  The party gets its hit points back (without a
// resurrection, as a new fight's start would give them), Oskel stands up
// down the road, and the guards go back to their marks.
function restoreSampleParty()
{
   SampleHeroes.refreshMemberHitPoints();
   Oskel.setIdleState();
   Oskel.setTransformOnGround("0 -14 3 0 0 1 0");
   resetSampleGuards();
   echo("Server: Oskel wakes up down the road with " @ Oskel.getHitPoints() @ " hit points.");
   setSampleHint("Oskel was beaten.  Try again: pick each attack as soon as its button lights.");
}
