#pragma once
// EditManager: switches the world into and out of editing.  Waking sets the
// script variable $editingMission (the program's world-editing flag, which
// cameras, markers and the sound emitters read) and calls onEditorEnable on
// every object under the root group; sleeping clears the flag and calls
// onEditorDisable.  Script may delete objects from either call: the walk
// goes over a list of ids taken first.

class EditManager
{
public:
   void onWake();
   void onSleep();
};
