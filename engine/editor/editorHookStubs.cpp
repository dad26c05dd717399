// The tools' hooks before the tools exist: no shape viewer and no editor
// tables.
#include "editor/editorHooks.h"

void updateShapeViewer() {}

void initEditorRandomTable() {}
