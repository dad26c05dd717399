// The mouse grab on a real window (the build's Xvfb): grabbed, the pointer's
// motion arrives as relative axis moves; released, the pointer is back where
// the grab began.
#include "window/windowFixture.h"

#include "platform/gameInterface.h"

namespace {

struct MoveCounter : GameInterface
{
   S32 pointerMoves = 0;
   S32 axisMoves = 0;
   void handleMouseMoveEvent(const GameEvent*) override { ++pointerMoves; }
   void handleInputEvent(const GameEvent* header) override
   {
      if (reinterpret_cast<const InputEvent*>(header)->action == InputActionMove)
         ++axisMoves;
   }
};

struct MouseGrab : WindowTest
{
   MoveCounter game;

   /// Pumps frames until SDL's pointer is at (x, y); false after 2 seconds.
   bool pointerReaches(int x, int y)
   {
      for (int frame = 0; frame < 200; ++frame)
      {
         pumpPlatformEvents();
         game.processEvents();
         int atX = -1, atY = -1;
         SDL_GetMouseState(&atX, &atY);
         if (atX == x && atY == y)
            return true;
         SDL_Delay(10);
      }
      return false;
   }
};

TEST_F(MouseGrab, ReleasePutsThePointerBack)
{
   warpMouse(100, 120);
   ASSERT_TRUE(pointerReaches(100, 120));
   EXPECT_GT(game.pointerMoves, 0);

   lockMouseInput(true);
   game.pointerMoves = game.axisMoves = 0;
   warpMouse(500, 400);
   // A loaded X server may take a while to deliver the motion: wait for it.
   for (int frame = 0; frame < 400 && game.axisMoves == 0; ++frame)
   {
      pumpPlatformEvents();
      game.processEvents();
      SDL_Delay(5);
   }
   EXPECT_EQ(game.pointerMoves, 0);
   EXPECT_GT(game.axisMoves, 0);

   lockMouseInput(false);
   EXPECT_TRUE(pointerReaches(100, 120));
}

} // namespace
