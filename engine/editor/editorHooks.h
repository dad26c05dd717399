#pragma once
// What the frame loop and game initialisation call of the in-game tools.

/// The shape viewer's per-frame update; nothing while its GUI objects are
/// absent.
void updateShapeViewer();
/// Fills the editors' table of pseudo-random values (seed 5150).
void initEditorRandomTable();
