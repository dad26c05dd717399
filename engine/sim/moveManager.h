#pragma once
// Moves: one quantised input sample sent from client to server every tick.

class MoveManager
{
public:
   /// Binds the move-action script variables.
   static void init();
};
