#pragma once
// GuiPresentationManager: what the game's presentation screens tell the
// rest of the engine.  So far one thing: whether the 3-D world is drawn
// (the screens turn it off while they cover the whole window).

class GuiPresentationManager
{
public:
   static GuiPresentationManager* getInstance();

   bool isWorldDrawing() const { return mDrawWorld; }
   void setWorldDrawing(bool on) { mDrawWorld = on; }

private:
   bool mDrawWorld = true;
};
