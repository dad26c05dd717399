// The pointer on a real window (the build's Xvfb).  The mouse grab:
// grabbed, the pointer's motion arrives as relative axis moves; released,
// the pointer is back where the grab began.  A window that opens under the
// pointer reports it only at the centre it puts it at.
#include "window/windowFixture.h"

#include "platform/gameInterface.h"

#include <utility>
#include <vector>

namespace {

struct MoveCounter : GameInterface
{
   S32 pointerMoves = 0;
   S32 axisMoves = 0;
   std::vector<std::pair<S32, S32>> positions;
   void handleMouseMoveEvent(const GameEvent* header) override
   {
      ++pointerMoves;
      const auto* move = reinterpret_cast<const MouseMoveEvent*>(header);
      positions.emplace_back(move->xPos, move->yPos);
   }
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

TEST_F(MouseGrab, ANewWindowUnderThePointerReportsItOnlyAtTheCentre)
{
   warpMouse(100, 120);
   ASSERT_TRUE(pointerReaches(100, 120));

   // The next window maps where the last one was, under the pointer; the
   // window system reports the pointer there before the warp to the centre.
   {
      ConsoleCapture quiet;
      Video::destroy();
      Video::init();
      Video::installDevice(new SDLDevice);
      ASSERT_TRUE(Video::setDevice("OpenGL"));
   }
   game.positions.clear();
   for (int frame = 0; frame < 200 && game.positions.empty(); ++frame)
   {
      pumpPlatformEvents();
      game.processEvents();
      SDL_Delay(10);
   }
   // Late reports of the opening would come now.
   for (int frame = 0; frame < 20; ++frame)
   {
      pumpPlatformEvents();
      game.processEvents();
      SDL_Delay(5);
   }
   const Point2I size = Video::getWindowSize();
   ASSERT_FALSE(game.positions.empty());
   for (const auto& position : game.positions)
      EXPECT_EQ(position, std::make_pair(size.x / 2, size.y / 2));
}

} // namespace
