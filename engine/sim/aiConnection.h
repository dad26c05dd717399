#pragma once
// AIConnection: a game connection without a peer, through which a script
// drives a character exactly as a player's connection would.  The server
// puts it in "ClientGroup"; instead of a queue fed by packets it holds one
// move that scripts set field by field, and its control object processes
// that same move every tick until a script changes it.  The move's angles
// and axes are kept as set, never quantised.
//
// It never connects, so no packets, events or ghosts flow: events posted
// on it are discarded at once.

#include "sim/gameConnection.h"

class AIConnection : public GameConnection
{
   typedef GameConnection Parent;

public:
   AIConnection();

   /// The one move, whatever the credit.
   void getMoveList(Move** moves, U32* count) override;
   /// The move stays until a script changes it.
   void clearMoves(U32 count) override {}

   Move& getMove() { return mMove; }

   DECLARE_CONOBJECT(AIConnection);

private:
   Move mMove = NullMove;
};
