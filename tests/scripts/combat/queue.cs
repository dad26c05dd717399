// The combat director's queue: where each kind of request goes, the pace at
// which the director hands them back (one attack under way at a time, a
// pause of MinTimeBetweenAttacks between two), records used again, removal
// of a fighter's requests, and texts that are too long or name no object.
$timeAdvance = 32;
new CombatDirector(Director);

// Each request is labelled by its attacker text; "AttackDequeued" also
// echoes its auxiliary name.  With $answer set every handed-back request is
// over at once and the next one is due without the pause.
function AttackDequeued(%button, %attackers, %opponent, %aux, %flag, %deferred, %ai)
{
   report("AttackDequeued(" @ %button @ ", " @ %attackers @ ", " @ %opponent @ ", " @ %aux @ ", " @
          %flag @ ", " @ %deferred @ ", " @ %ai @ ")", %attackers);
}
function ImmediateAttackStart(%button, %attackers, %opponent, %deferred)
{
   report("ImmediateAttackStart(" @ %button @ ", " @ %attackers @ ", " @ %opponent @ ", " @ %deferred @ ")",
          %attackers);
}
function FleeCombat() { report("FleeCombat()", "flight"); }
function onAttackRemovedFromQueue(%id) { echo("  onAttackRemovedFromQueue " @ nameOf(%id)); }

function report(%call, %label)
{
   if ($verbose)
      echo("  " @ %call);
   if ($timed)
      echo("  " @ %label @ " at " @ (getSimTime() - $start) @ " ms");
   $order = trim($order SPC nameOf(%label));
   if ($answer)
   {
      Director.doNextAttack();
      Director.eraseAttackDelay();
   }
}

function nameOf(%id)
{
   if (%id $= Anna.getId())
      return "Anna";
   return %id $= Bert.getId() ? "Bert" : %id;
}

// --- placement ------------------------------------------------------------------------------

function plain(%label) { Director.addCombatQueueItem(1, %label, 2, %label, false, false, false); }
function deferred(%label) { Director.addCombatQueueItem(1, %label, 2, %label, false, true, false); }
function frontRun(%label) { Director.addCombatQueueItem(1, %label, 2, %label, false, false, true); }
function immediate(%label) { Director.addImmediateCombatQueueItem(1, %label, 2, false); }
function effect(%label, %target) { Director.addEffectCombatQueueItem(1, %label, 2, false, %target); }

$rows = 8;
$row[0] = "plain(A); deferred(D); plain(B); deferred(E);";
$row[1] = "plain(A); plain(B); immediate(I); Director.addFleeingQueueItem();";
$row[2] = "frontRun(R1); plain(A); frontRun(R2);";
$row[3] = "Director.addFleeingQueueItem(); plain(A); frontRun(R);";
$row[4] = "effect(E, 7);";
$row[5] = "effect(E1, 7); effect(E2, 7);";
$row[6] = "effect(E7a, 7); plain(A); plain(B); effect(E7b, 7);";
$row[7] = "effect(E7, 7); plain(A); effect(E5, 5);";

function placeRow(%i)
{
   if (%i == $rows)
      return pacing();
   // Nothing is handed back while the combat is paused.
   Director.pauseCombat(true);
   eval($row[%i]);
   $order = "";
   Director.pauseCombat(false);
   schedule(500, 0, showRow, %i);
}

function showRow(%i)
{
   echo($row[%i] @ "  =>  " @ $order);
   placeRow(%i + 1);
}

$answer = true;
$verbose = true;
echo("the arguments handed back:");
Director.addAICombatQueueItem(12, "7 8", 9, "aux", true, false, "Punch");
Director.addImmediateCombatQueueItem(5, 7, 9, true);
schedule(200, 0, reuse);

// The record of the last request handed back serves the next request: none
// of its fields may show through.  The immediate request's record goes to
// an AI request, whose record then goes to a plain one.
function reuse()
{
   echo("records used again:");
   Director.addAICombatQueueItem(12, "7 8", 9, "aux", true, true, "Punch");
   schedule(100, 0, reuseAgain);
}

function reuseAgain()
{
   Director.addCombatQueueItem(4, 6, 9, "", false, false, false);
   schedule(100, 0, placement);
}

function placement()
{
   $verbose = false;
   echo("placement:");
   placeRow(0);
}

// --- pacing ---------------------------------------------------------------------------------

function pacing()
{
   echo("pacing (MinTimeBetweenAttacks " @ Director.MinTimeBetweenAttacks @ "):");
   $answer = false;
   $timed = true;
   $start = getSimTime();
   plain(X);
   plain(Y);
   schedule(100, 0, finishX);
}

function finishX()
{
   echo("  doNextAttack at " @ (getSimTime() - $start) @ " ms; a counterattack arrives while X runs");
   Director.addCounterattackQueueItem(3, C, 2, "counter", false, false);
   Director.doNextAttack();
   schedule(100, 0, finishC);
}

function finishC()
{
   echo("  doNextAttack at " @ (getSimTime() - $start) @ " ms");
   Director.doNextAttack();
   schedule(1000, 0, erased);
}

function erased()
{
   echo("eraseAttackDelay skips one pause:");
   Director.doNextAttack();
   Director.eraseAttackDelay();
   $start = getSimTime();
   plain(P);
   plain(Q);
   plain(R);
   schedule(50, 0, finishAll);
}

function finishAll()
{
   echo("  doNextAttack at " @ (getSimTime() - $start) @ " ms");
   Director.doNextAttack();
   schedule(100, 0, finishQ);
}

function finishQ()
{
   echo("  doNextAttack at " @ (getSimTime() - $start) @ " ms, then pauseCombat(true)");
   Director.doNextAttack();
   Director.pauseCombat(true);
   schedule(1500, 0, unpause);
}

function unpause()
{
   echo("  pauseCombat(false) at " @ (getSimTime() - $start) @ " ms");
   Director.pauseCombat(false);
   schedule(1000, 0, removal);
}

// --- removing a fighter's requests ------------------------------------------------------------

datablock PlayerData(FighterData) { shapeFile = "shapes/figure.dts"; };
new Player(Anna) { dataBlock = FighterData; };
new Player(Bert) { dataBlock = FighterData; };

function removal()
{
   $timed = false;
   $answer = true;
   Director.flushCombatQueue();
   Director.doNextAttack();
   echo("removePlayerAttacks:");
   Director.pauseCombat(true);
   %a = Anna.getId();
   %b = Bert.getId();
   Director.addCombatQueueItem(1, %a SPC %b, %b, "team", false, false, false);
   Director.addCombatQueueItem(1, %b, %a, "Bert alone", false, false, false);
   Director.addCombatQueueItem(1, %a, %b, "Anna alone", false, false, false);
   Director.addEffectCombatQueueItem(1, %a, %b, false, 7);
   echo("  queued for Bert " @ Director.isAttackInQueue(Bert) @ ", Bert against Anna " @
        Director.isAttackInQueue(Bert, Anna) @ ", against Bert " @ Director.isAttackInQueue(Bert, Bert) @
        ", against a missing object " @ Director.isAttackInQueue(Bert, NoSuchFighter) @
        ", for a missing object " @ Director.isAttackInQueue(NoSuchFighter));
   Director.removePlayerAttacks(Anna);
   echo("  after removal: Anna " @ Director.isAttackInQueue(Anna) @ ", Bert " @ Director.isAttackInQueue(Bert));
   Director.removePlayerAttacks(Anna);
   Director.removePlayerAttacks(NoSuchFighter);
   Director.addEffectCombatQueueItem(1, %b, %b, false, 7);
   echo("  an effect counts: Bert against Bert " @ Director.isAttackInQueue(Bert, Bert));
   $order = "";
   Director.pauseCombat(false);
   schedule(300, 0, badInput);
}

// --- bad input --------------------------------------------------------------------------------

function badInput()
{
   echo("  handed back: " @ $order);
   echo("bad input:");
   $verbose = true;
   Director.pauseCombat(true);
   %long = "";
   for (%i = 0; %i < 30; %i++)
      %long = %long @ "0123456789";
   // Only the first ten ids of an attacker text are read.
   %ids = Bert.getId();
   for (%i = 1; %i <= 19; %i++)
      %ids = %ids SPC %i;
   Director.addCombatQueueItem(1, %ids, 2, "many ids", false, false, false);
   Director.addCombatQueueItem(1, "Anna Bert", "Anna", "names", false, false, false);
   echo("  names read as 0: Anna queued " @ Director.isAttackInQueue(Anna));
   Director.removePlayerAttacks(Bert);
   Director.addCombatQueueItem(%long, %long, %long, %long, %long, false, false);
   Director.addAICombatQueueItem();
   Director.removePlayerAttacks(Anna, Bert);
   Director.pauseCombat(false);
   schedule(200, 0, deleteDirector);
}

function deleteDirector()
{
   echo("a director deleted by the callback of its own tick:");
   $answer = false;
   $verbose = false;
   Director.flushCombatQueue();
   Director.doNextAttack();
   Director.addCombatQueueItem(1, "last", 2, "last", false, false, false);
   Director.addCombatQueueItem(1, "never", 2, "never", false, false, false);
   $deleteOnDequeue = true;
   schedule(200, 0, done);
}

package DeleteOnDequeue
{
   function report(%call, %label)
   {
      Parent::report(%call, %label);
      if ($deleteOnDequeue)
      {
         Director.delete();
         echo("  deleted in the callback of " @ %label);
      }
   }
};
activatePackage(DeleteOnDequeue);

function done() { echo("  director left: " @ isObject(Director)); }
