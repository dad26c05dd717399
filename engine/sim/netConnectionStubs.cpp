// Connections and moves before the networking layer exists:
// the frame loop's calls into it do nothing.
#include "sim/gameConnection.h"
#include "sim/moveManager.h"
#include "sim/netConnection.h"

void NetConnection::checkSendToClients() {}

void NetConnection::checkSendToServer() {}

GameConnection* GameConnection::getConnectionToServer() { return nullptr; }

void GameConnection::checkLagIndicator() {}

void MoveManager::init() {}

