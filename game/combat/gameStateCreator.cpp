// The game state tells characters the created member's choices: the item
// numbers, the three colours per type and the body type.
#include "game/combat/gameState.h"
#include "game/player.h"

namespace {

bool readCreatorStory(Player::CreatorStory* story)
{
   GameState* state = GameState::instance;
   if (!state)
      return false;
   story->choices.parts = state->Crap_Parts;
   story->choices.colors[0] = state->Crap_ColorR;
   story->choices.colors[1] = state->Crap_ColorG;
   story->choices.colors[2] = state->Crap_ColorB;
   story->choices.count = GameState::CrapPartCount;
   story->numParts = state->NumCrapParts;
   story->bodyType = U32(state->bodyType);
   return true;
}

const struct RegisterCreatorStory
{
   RegisterCreatorStory() { Player::smCreatorStory = readCreatorStory; }
} gRegisterCreatorStory;

} // namespace
