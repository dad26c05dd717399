// The dock: the encounter "Dock" with the sample's two guards and the marks
// they stand on.  Once the client sees the world, Oskel becomes the
// character the client controls (the view stays with the circling camera)
// and walks to the dock: the guards taunt him as he comes near, the first
// one he reaches starts the encounter, and the encounter's script begins a
// combat that a loop of queued requests fights out until one side is dead.

new ScriptObject(DockFight);
new CombatDirector(SampleDirector);
new Party(SampleHeroes);
new Party(SampleEnemies);
SampleEnemies.setEnemyParty(true);
SampleDirector.setParties(SampleHeroes, SampleEnemies);

// The guards join the encounter's group; each stands on its mark, which is
// also where it goes back to during a fight.
function placeDock()
{
   new SimGroup(DockArea) {
      new Encounter(Dock) { active = true; };
      new SimGroup(DockGuards);
      new Marker(DockMark1) { position = SampleGuard1.getPosition(); rotation = "0 0 1 90"; };
      new Marker(DockMark2) { position = SampleGuard2.getPosition(); rotation = "0 0 1 90"; };
      new SimGroup(DockCover);
   };
   // A crate beside the second guard's mark covers it (weapons.cs).
   DockCover.add(placeSampleCover(DockCrate, DockMark2, "1.5 0 0"));
   Dock.setScript(DockFight);
   DockGuards.add(SampleGuard1);
   DockGuards.add(SampleGuard2);
   SampleGuard1.setReturnMarker(DockMark1);
   SampleGuard2.setReturnMarker(DockMark2);
}

function startDockTour(%client)
{
   $SampleDockTour = true;
   SampleHeroes.addMember(Oskel);
   %client.setControlObject(Oskel);
   %client.setCameraObject(SampleCamera);
   Oskel.setMoveDestination(SampleGuard1.getPosition());
   echo("Server: Oskel is the controlled character now and walks to the dock.");
}

function GuardData::onTaunt(%data, %id)
{
   echo("Server: " @ %id.getName() @ " taunts Oskel.");
}

function DockFight::beginTransition(%this, %group, %player)
{
   echo("Server: " @ %player.getName() @ " starts the encounter of " @ %group.getName() @ ".");
   %player.stop();
   SampleDirector.beginCombat(DockGuards);
}

function CombatDirector::onCombatStart(%director)
{
   echo("Server: the fight at the dock begins, " @ SampleHeroes.getPartySize() @ " against " @
        SampleEnemies.getPartySize() @ ".");
   queueDockRequest();
}

// Oskel and the guards take turns: each request goes into the director's
// queue, and the director hands it back (AttackDequeued) when it is due.
function queueDockRequest()
{
   if (SampleHeroes.areAllPlayersDead() || SampleEnemies.areAllPlayersDead())
   {
      SampleDirector.endCombat();
      return;
   }
   // Oskel goes through his attacks, his heal among them; the guards punch.
   $SampleDockTurn++;
   %attack = getWord("Punch Sweep Blast Mend Combo", mFloor($SampleDockTurn / 2) % 5);
   if ($SampleDockTurn % 2 == 0)
      SampleDirector.addCombatQueueItem(0, SampleEnemies.getLiveRandomMember(), Oskel.getId(), "Punch",
                                        false, false, false);
   else
      SampleDirector.addCombatQueueItem(1, Oskel.getId(),
                                        %attack $= "Mend" ? Oskel.getId() : SampleEnemies.getLiveRandomMember(),
                                        %attack, false, false, false);
}

function AttackDequeued(%button, %attackers, %opponent, %aux, %flag, %deferred, %ai)
{
   performAttack(SampleDirector, %aux, %attackers, %opponent, DockCover);
   echo("Server: " @ %attackers.getName() @ " uses " @ %aux @ " on " @ %opponent.getName() @ ", " @
        %opponent.getHitPoints() @ " hit points left.");
   SampleDirector.doNextAttack();
   queueDockRequest();
}

function CombatDirector::onCombatEnd(%director)
{
   echo("Server: the fight at the dock is over; the guards are " @
        (SampleEnemies.areAllPlayersDead() ? "beaten." : "standing."));
   $SampleDockDone = true;
}
