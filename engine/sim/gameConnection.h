#pragma once
// The game's connection.  The frame loop asks the client's connection to the
// server to check its lag indicator once per frame; until connections exist
// there is none.

class GameConnection
{
public:
   /// The client's connection to the server, or null.
   static GameConnection* getConnectionToServer();

   /// Raises the script method "setLagIcon" when the silence from the
   /// server starts or stops exceeding the lag threshold.
   void checkLagIndicator();
};
