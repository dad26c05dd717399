#pragma once
// The character the player controls: the Player that the server-side game
// connection controls, else the registered player character; none when
// there is neither.  The character layer answers the question once it
// exists (it installs its query at start-up); until then there is none.

class SceneObject;

SceneObject* getControlPlayer();

typedef SceneObject* (*ControlPlayerQuery)();
/// nullptr: no controlled character.
void setControlPlayerQuery(ControlPlayerQuery query);
