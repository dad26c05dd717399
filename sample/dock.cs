// The dock: the encounter "Dock" with the sample's two guards and the marks
// they stand on.  Once the client sees the world, Oskel becomes the
// character the client controls (the view stays with the circling camera)
// and walks to the dock where the player clicks (playGui.cs), Prane and
// Vorn following him: the guards taunt
// him as he comes near, the first one he reaches starts the encounter, and
// the encounter's script opens the combat transition, whose end begins the
// combat (and the fight's end runs the exit transition): Oskel throws a lure bottle that
// draws both guards, then the fighters' initiative timers (initiative.cs)
// fight it out through the director's queue, with the attacks of
// attacks.cs (Oskel's punches walked up and landed by his attack
// animation), until one side is dead.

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
         new Marker(DockMark1) { position = SampleGuard1.getPosition(); rotation = "0 0 1 90"; };
         new Marker(DockMark2) { position = SampleGuard2.getPosition(); rotation = "0 0 1 90"; };
         new CombatChoreographer(DockStaging) { dataBlock = DockStagingData; jumpPlayers = "SampleGuard*";
                                                jumpTime = 0.5; };
         new AIBehaviourModifier(DockTactics) { dataBlock = DockGuardTactics; };
      };
      new SimGroup(DockCover);
   };
   // A crate beside the second guard's mark covers it (weapons.cs).
   DockCover.add(placeSampleCover(DockCrate, DockMark2, "1.5 0 0"));
   Dock.setScript(DockFight);
   DockGuards.add(SampleGuard1);
   DockGuards.add(SampleGuard2);
   SampleGuard1.setReturnMarker(DockMark1);
   SampleGuard2.setReturnMarker(DockMark2);
   prepareInitiative();
}

function startDockTour(%client)
{
   $SampleDockTour = true;
   SampleHeroes.addMember(Oskel);
   %client.setControlObject(Oskel);
   %client.setCameraObject(SampleCamera);
   // On the play screen the player walks him there; the demo clicks the
   // ground at the first guard.
   if (!isObject(PlayGui))
      Oskel.setMoveDestination(SampleGuard1.getPosition());
   else if ($SampleDemo)
      schedule(100, 0, sampleDemoWalk, SampleGuard1.getPosition());
   // Prane and Vorn follow him as companions until the fight.
   SampleHeroes.addMember(Prane);
   SampleHeroes.addMember(Vorn);
   Prane.setAsComrade();
   Vorn.setAsComrade();
   echo("Server: Oskel is the controlled character now and walks to the dock; Prane and Vorn follow him.");
}

function GuardData::onTaunt(%data, %id)
{
   echo("Server: " @ %id.getName() @ " taunts Oskel.");
}

// The encounter opens with the combat-entry transition: the world freezes,
// a caption is unveiled over a screenshot, and "start" begins the fight.
function DockFight::beginTransition(%this, %group, %player)
{
   echo("Server: " @ %player.getName() @ " starts the encounter of " @ %group.getName() @ ".");
   %player.stop();
   PresentationManager_BeginCombatEncounterTransition(%this, %group, %player);
}

function DockFight::start(%this, %group, %player)
{
   echo("Server: the combat transition hands over to the fight.");
   // Prane and Vorn wait while Oskel fights alone.
   Prane.disableAIFollowMode();
   Vorn.disableAIFollowMode();
   SampleHeroes.removeMember(Prane);
   SampleHeroes.removeMember(Vorn);
   // Seeded, so that the guards' choices of attack do not hang on what
   // the particles and the caption drew before.
   setRandomSeed(65);
   SampleDirector.beginCombat(DockGuards);
   DockStaging.enable();
}

function DockStaging::onAttackPhaseStart(%this)
{
   echo("Server: the guards stand on their marks.");
}

// Before the timers run, Oskel throws a lure bottle between the guards:
// the "throwItem" of his throw animation lets go of the bottle in his hand,
// and where it comes to rest it draws both guards.
function CombatDirector::onCombatStart(%director)
{
   echo("Server: the fight at the dock begins, " @ SampleHeroes.getPartySize() @ " against " @
        SampleEnemies.getPartySize() @ "; the guards chose " @ nameOfChoice(SampleGuard1) @ " and " @
        nameOfChoice(SampleGuard2) @ ".");
   SampleDirector.stopInitiative();
   // The guards' outlines show they can be picked; the one Oskel goes for
   // wears the selection rings.
   SampleGuard1.showSelectibleHighlight(true);
   SampleGuard2.showSelectibleHighlight(true);
   Oskel.mountImage(BottleImage, 1);
   Oskel.setThrowState();
}

function HeroData::throwItem(%data, %id, %position)
{
   new CombatItem(SampleLureBottle) { dataBlock = Lure; };
   %aim = VectorScale(VectorAdd(SampleGuard1.getPosition(), SampleGuard2.getPosition()), 0.5);
   %id.throwItem(SampleLureBottle, %position, %aim);
   echo("Server: Oskel throws a lure bottle between the guards.");
}

function Lure::onCombatItemStop(%data, %item)
{
   echo("Server: the bottle lands and lures " @ SampleEnemies.lureMembersToItem(%item, 1) @ " guards to it.");
   SampleDirector.maxInitiative();
   SampleDirector.restartInitiative();
}

function nameOfChoice(%guard)
{
   %attack = %guard.getNextAttackID();
   return isObject(%attack) ? %attack.getName() : "nothing";
}

// A ready fighter's request comes back from the director's queue when it
// is due; a fighter or target that fell meanwhile makes it go by.
// A ready fighter's request comes back from the director's queue when it
// is due; a fighter or target that fell meanwhile makes it go by.  Oskel's
// punch plays out on his animations (below); every other attack lands at
// once.
function AttackDequeued(%button, %attackers, %opponent, %aux, %flag, %deferred, %ai)
{
   if (isObject(%opponent) && %opponent.isEnemy() && %opponent.getHitPoints() <= 0)
      %opponent = firstLivingGuard();
   if (isObject(%attackers) && %attackers.getHitPoints() > 0 && isObject(%opponent))
   {
      if (%attackers == Oskel.getId() && %aux $= "Punch")
      {
         startSampleMelee(%opponent);
         return;
      }
      performAttack(SampleDirector, %aux, %attackers, %opponent, DockCover);
      echo("Server: " @ %attackers.getName() @ " uses " @ %aux @ " on " @ %opponent.getName() @ ", " @
           %opponent.getHitPoints() @ " hit points left.");
      chargeInitiative(%attackers);
   }
   nextSampleAttack();
}

function nextSampleAttack()
{
   SampleDirector.doNextAttack();
   if (SampleHeroes.areAllPlayersDead() || SampleEnemies.areAllPlayersDead())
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
   echo("Server: Oskel walks up to " @ %opponent.getName() @ ".");
}

function Punch::onAnticipateStart(%attack, %id) { %id.setAttackState(); }

function HeroData::onHitOpponent(%data, %lastHit, %zero)
{
   %target = $SampleMeleeTarget;
   if (%lastHit $= "true" || !isObject(%target))
      return;
   performAttack(SampleDirector, Punch, Oskel, %target, DockCover, true);
   echo("Server: Oskel uses Punch on " @ %target.getName() @ ", " @ %target.getHitPoints() @
        " hit points left; blood sprays.");
}

function HeroData::animationDone(%data, %id)
{
   if (%id != Oskel.getId())
      return;
   if (%id.getState() $= "CombatAttack")
      %id.finishMeleeAttack(400);
   else if (%id.getState() $= "CombatThrow")
      %id.setIdleState();
}

function HeroData::onAttackComplete(%data, %id)
{
   echo("Server: Oskel is back from the exchange.");
   if (isObject($SampleMeleeTarget))
      $SampleMeleeTarget.markAsSelected(false, true);
   $SampleMeleeTarget = "";
   chargeInitiative(%id);
   nextSampleAttack();
}

function onCoverDestroyed() { echo("Server: the crate at the dock breaks."); }

// A fallen fighter's requests leave the queue; nothing waits on them here.
function onAttackRemovedFromQueue(%id) {}

// The fight closes with the combat-exit transition, which reports back
// through combatEndPresentationDone.
function CombatDirector::onCombatEnd(%director)
{
   echo("Server: the fight at the dock is over; the guards are " @
        (SampleEnemies.areAllPlayersDead() ? "beaten." : "standing."));
   PresentationManager_EndOfCombatEncounterTransition(!SampleEnemies.areAllPlayersDead() ? 0 : 1);
}

// A won fight goes on to the victory screen (victory.cs), whose end calls
// this again.
function combatEndPresentationDone(%won)
{
   if (sampleVictoryEnded())
   {
      $SampleDockDone = true;
      return;
   }
   echo("Server: the combat transition is over (won " @ %won @ ").");
   if (%won)
      sampleShowVictory();
   else
      $SampleDockDone = true;
}
