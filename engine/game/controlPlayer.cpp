#include "game/controlPlayer.h"

namespace {
ControlPlayerQuery sQuery = nullptr;
}

SceneObject* getControlPlayer() { return sQuery ? sQuery() : nullptr; }

void setControlPlayerQuery(ControlPlayerQuery query) { sQuery = query; }
