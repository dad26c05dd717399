// Connecting over the loopback device: the challenge request goes to the
// device's slot 0, which nothing has taken, so no answer comes.  The request
// is sent again every 2.5 to 4 seconds, five times in all, and then the
// attempt times out.

function GameConnection::onConnectRequestTimedOut(%this)
{
   echo("onConnectRequestTimedOut at " @ getSimTime() @ ", pending object still there: " @ isObject(%this));
   $timedOut = true;
}

$connection = new GameConnection();
$connection.connect("loopback");
echo("connecting, address " @ $connection.getAddress());

// Time passes frame by frame while something is scheduled.
function wait(%n)
{
   if ($timedOut)
   {
      echo("deleted after the time-out: " @ !isObject($connection));
      return;
   }
   if (%n < 40)
      schedule(1000, 0, wait, %n + 1);
}
wait(0);
