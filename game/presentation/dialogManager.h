#pragma once
// DialogManager: the shared state of the game's dialogue scripts, two flags
// (a conversation runs, the conversation waits) that only the scripts read
// and write, and "shake", which shakes the camera during a conversation.  The
// game expects one object of this class named "DialogManager".

#include "console/simObject.h"

class DialogManager : public SimObject
{
   typedef SimObject Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(DialogManager);

   /// The object named "DialogManager" when it is one, else none.
   static DialogManager* findInstance();

   /// Hands the camera-effects manager a new shake; its amplitude and
   /// frequency on each axis are the given ones times a random fraction.
   void shake(F32 duration, F32 amplitude, F32 frequency, F32 falloff);

   bool inDialog = false;
   bool waiting = false;
};
