// The two copies of an instance: which update groups a change marks, the
// client copy following the server's state names with its own clock, the
// joint flag, hiding, contexts and self-deletion.
exec("./setup.cs");

datablock StatePropState(ShortState) { name = "short"; lifeTime = 100; nextStateName = "after"; };
datablock StatePropState(AfterState) { name = "after"; };
datablock StateProp(Crate) { shapeName = "shapes/crate.dts"; states[0] = ShortState; states[1] = AfterState; };
datablock ContextDatablock(Open) { icon = "open"; };

new StatePropInstance(Box) { prop = Crate; };
echo("marked at creation: " @ testNetDirtyMask(Box));
schedule(100, 0, states);

function states()
{
   $copy = ghostOf(Box);
   echo("linked: " @ (testStatePropCopy(Box) == $copy) SPC (testStatePropCopy($copy) == Box.getId()));
   Box.stateName = "after";
   echo("a state change marks " @ testNetDirtyMask(Box) @ ", sent " @ getWord(testStatePropClock(Box), 5));
   schedule(200, 0, again);
}

function again()
{
   echo("client after 200 ms: " @ testStatePropClock($copy));
   Box.stateName = "after";
   schedule(40, 0, restarted);
}

function restarted()
{
   echo("the same name restarts the client's clock: " @ (getWord(testStatePropClock($copy), 1) < 100));
   Box.stateName = "short";
   watch(6);
}

// The client copy alone in a state that ends: it waits, ended, for the
// server's next state.
function clientAlone()
{
   echo("the client copy alone in short:");
   $copy.stateName = "short";
   $waits = 6;
   watch(6);
}

// Each frame: the server's and the client's state and ended flag.
function watch(%frames)
{
   %server = testStatePropClock(Box);
   %client = testStatePropClock($copy);
   echo("  server " @ getWord(%server, 0) SPC getWord(%server, 3) @ ", client " @ getWord(%client, 0) SPC
        getWord(%client, 3));
   if (%frames > 0)
      schedule(32, 0, watch, %frames - 1);
   else if ($waits $= "")
      clientAlone();
   else if ($waits > 0)
   {
      echo("the server sends after");
      $waits = 0;
      Box.stateName = "after";
      watch(2);
   }
   else
      flags();
}

function flags()
{
   Box.toggleJointDisplay();
   echo("toggleJointDisplay marks " @ testNetDirtyMask(Box));
   schedule(64, 0, flagsAgain);
}

function flagsAgain()
{
   echo("client joint/hidden: " @ testStatePropFlags($copy));
   Box.toggleJointDisplay();
   Box.setHidden(true);
   echo("marked " @ testNetDirtyMask(Box));
   Box.Contexts[1] = Open;
   echo("a context marks " @ testNetDirtyMask(Box));
   schedule(64, 0, contexts);
}

function contexts()
{
   echo("client joint/hidden: " @ testStatePropFlags($copy));
   echo("client contexts: " @ $copy.getContext(0) SPC ($copy.getContext(1) == Open.getId()) SPC
        $copy.getNumContexts() SPC $copy.getMaxContexts());
   Box.setHidden(false);
   Box.addContext(Open);
   Box.addContext(Crate);
   Box.setContext(7, Open);
   Box.removeContext(Crate.getId());
   echo("server contexts: " @ Box.getNumContexts() SPC Box.getContext(4) @ ", added without marking " @ testNetDirtyMask(Box));
   $start = getSimTime();
   testStatePropSelfDelete(Box, 0.5);
   gone(20);
}

function gone(%frames)
{
   if (!isObject(Box))
   {
      echo("deleted itself after " @ getSimTime() - $start @ " ms; client copy gone " @ !isObject($copy));
      return;
   }
   if (%frames > 0)
      schedule(32, 0, gone, %frames - 1);
}
