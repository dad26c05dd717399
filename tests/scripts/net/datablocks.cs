// Datablock transmission over a local pair: the server end sends what the
// client lacks and hears "onDataBlocksDone" once the client has loaded it.

function GameConnection::onDataBlocksDone(%this, %sequence)
{
   echo("onDataBlocksDone(" @ %sequence @ ") on the server end: " @ (%this == LocalClientConnection.getId()) @ " at " @ getSimTime());
}

new GameConnection(ServerConnection);
echo("connect: [" @ ServerConnection.connectLocal() @ "]");

// No datablocks at all: only the end of the transmission goes, and the
// client answers it at once.
LocalClientConnection.transmitDataBlocks(1);

function declareAndSend()
{
   datablock SimDataBlock(FirstBlock) { kind = "first"; };
   datablock SimDataBlock(SecondBlock) { kind = "second"; };
   datablock SimDataBlock(ThirdBlock) { kind = "third"; };
   echo("datablocks: " @ DataBlockGroup.getCount());
   LocalClientConnection.transmitDataBlocks(7);
   schedule(200, 0, sendAgain);
}

// Nothing changed since: again only the end goes.
function sendAgain()
{
   LocalClientConnection.transmitDataBlocks(8);
   schedule(200, 0, finish);
}

function finish()
{
   echo("blocks still " @ DataBlockGroup.getCount() @ ", SecondBlock is " @ SecondBlock.kind);
   ServerConnection.delete();
}

schedule(200, 0, declareAndSend);
