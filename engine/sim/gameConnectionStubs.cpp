// The game connection and moves before they exist: the frame loop's calls
// into them do nothing.
#include "sim/gameConnection.h"
#include "sim/moveManager.h"

GameConnection* GameConnection::getConnectionToServer() { return nullptr; }

void GameConnection::checkLagIndicator() {}

void MoveManager::init() {}
