#pragma once
// The character the player controls: the Player that the server-side game
// connection controls, else the registered player character; none when
// there is neither.  The character layer answers the question once it
// exists (it installs its query and its movement lock at start-up); until
// then there is none and nothing is locked.

class SceneObject;

SceneObject* getControlPlayer();

typedef SceneObject* (*ControlPlayerQuery)();
/// nullptr: no controlled character.
void setControlPlayerQuery(ControlPlayerQuery query);

/// Sets the movement lock of a character: a locked one ignores new move
/// destinations.
typedef void (*MovementLockSetter)(SceneObject* player, bool locked);
void setMovementLockSetter(MovementLockSetter setter);
/// Locks or frees the controlled character's movement, when there is one.
void lockControlPlayerMovement(bool locked);
