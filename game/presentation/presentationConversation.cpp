// What the manager lends script-run conversations: levelIntroCam flown from
// the current camera to a conversation marker and back to the follow camera
// afterwards (only the way back is a state, 125, with the cursor off and
// input disabled until it arrives), and the characters walked to their
// dialogue markers.
//
// Both flights use the intro's two-marker interpolation path and leave
// levelIntroCam the connection's camera until the game's
// "setNormalGameplayCamera" changes it.
#include "game/presentation/presentationManager.h"

#include "console/console.h"
#include "console/sim.h"
#include "game/camera.h"
#include "game/followCamera.h"
#include "game/player.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"
#include "sceneGraph/simPath.h"
#include "sim/gameConnection.h"

#include <cmath>
#include <string>

bool GuiPresentationManager::conversationCamInPosition()
{
   Camera* camera = bound<Camera>(LevelIntroCam);
   return !camera || camera->reachedEndOfPath();
}

void GuiPresentationManager::setConversationCamera(Marker* marker)
{
   GameConnection* connection = localClientConnection();
   SceneObject* current = connection ? connection->getCameraObject() : nullptr;
   Camera* camera = bound<Camera>(LevelIntroCam);
   if (!marker || !current || !camera)
      return;
   const MatrixF from = current->getTransform();
   if (!buildInterpolationPath(from, marker->getTransform(), "2000"))
      return;
   camera->setFollowMode(S32(bound<Path>(LevelStartInterpolationPath)->getId()));
   camera->snapToPathStart();
   camera->setTransform(from);
   // An intro cut short may have left the path held; this flight starts now.
   camera->setPathPaused(false);
   camera->lockVornUntilPathEnd();
   connection->setCameraObject(camera);
}

void GuiPresentationManager::restoreCameraAfterConversation()
{
   GameConnection* connection = localClientConnection();
   if (!connection)
      return;
   S32 id = 0;
   if (const SimFieldDictionary* fields = connection->getFieldDictionary())
      id = strToInt(fields->getFieldValue(StringTable->insert("Camera")));
   FollowCamera* follow = dynamic_cast<FollowCamera*>(Sim::findObjectById(SimObjectId(id)));
   if (!follow)
      return;
   follow->updatePose();
   Camera* camera = bound<Camera>(LevelIntroCam);
   if (!camera || connection->getCameraObject() != camera)
      return;
   startRun();
   if (!buildInterpolationPath(camera->getTransform(), follow->getTransform(), "1000"))
      return;
   camera->setFollowMode(S32(bound<Path>(LevelStartInterpolationPath)->getId()));
   // A held path would keep input disabled for good.
   camera->setPathPaused(false);
   state = 125;
   setCursorShown(false);
   if (InputManager* input = getInputManager())
      input->deactivate();
}

void GuiPresentationManager::advanceCameraRestore(F32)
{
   // A levelIntroCam deleted on the way counts as arrived, so the cursor and
   // input always come back.
   Camera* camera = need<Camera>(LevelIntroCam);
   if (camera && !camera->reachedEndOfPath())
      return;
   finishCameraRestore();
}

void GuiPresentationManager::finishCameraRestore()
{
   state = 0;
   Con::executef("HACK_ProtectPauseMenuFromGuiPresentationManager");
   setCursorShown(true);
   if (InputManager* input = getInputManager())
      input->activate();
   Con::executef("setNormalGameplayCamera");
}

// --- dialogue positions ----------------------------------------------------------------------

namespace {

F32 distanceSquared(const Player* character, const Marker* marker)
{
   const Point3F d = character->getPosition() - marker->getPosition();
   return d.x * d.x + d.y * d.y + d.z * d.z;
}

/// Who goes where, in the order they are sent: characters[i] to markers[i].
struct DialogPlan
{
   S32 count = 0;
   S32 character[3];
   S32 marker[3];
   void add(S32 c, S32 m)
   {
      character[count] = c;
      marker[count] = m;
      count++;
   }
};

/// Two characters a, b and two markers ma, mb (indices): the one with
/// further to go in total chooses first (a tie lets b), taking ma only when
/// it is strictly nearer.
void planTwo(Player* const* characters, Marker* const* markers, S32 a, S32 b, S32 ma, S32 mb,
             DialogPlan& plan)
{
   const F32 sa = distanceSquared(characters[a], markers[ma]) + distanceSquared(characters[a], markers[mb]);
   const F32 sb = distanceSquared(characters[b], markers[ma]) + distanceSquared(characters[b], markers[mb]);
   const S32 chooser = sa > sb ? a : b;
   const S32 other = chooser == a ? b : a;
   const bool firstNearer =
      distanceSquared(characters[chooser], markers[ma]) < distanceSquared(characters[chooser], markers[mb]);
   plan.add(chooser, firstNearer ? ma : mb);
   plan.add(other, firstNearer ? mb : ma);
}

/// Three: the character with the largest total chooses first (ties go to
/// the later one), taking a marker only when it is strictly nearer than
/// both others, else the third; the other two pairs are planned as two.
void planThree(Player* const* characters, Marker* const* markers, DialogPlan& plan)
{
   F32 total[3];
   for (S32 c = 0; c < 3; c++)
   {
      total[c] = 0.0f;
      for (S32 m = 0; m < 3; m++)
         total[c] += distanceSquared(characters[c], markers[m]);
   }
   S32 chooser = 2;
   if (total[0] > total[1] && total[0] > total[2])
      chooser = 0;
   else if (total[1] > total[0] && total[1] > total[2])
      chooser = 1;
   F32 d[3];
   for (S32 m = 0; m < 3; m++)
      d[m] = distanceSquared(characters[chooser], markers[m]);
   S32 taken = 2;
   if (d[0] < d[1] && d[0] < d[2])
      taken = 0;
   else if (d[1] < d[0] && d[1] < d[2])
      taken = 1;
   plan.add(chooser, taken);

   S32 rest[2], restMarkers[2];
   S32 nc = 0, nm = 0;
   for (S32 i = 0; i < 3; i++)
   {
      if (i != chooser)
         rest[nc++] = i;
      if (i != taken)
         restMarkers[nm++] = i;
   }
   planTwo(characters, markers, rest[0], rest[1], restMarkers[0], restMarkers[1], plan);
}

/// Walks the character to the marker and has it face the marker's heading
/// on arrival; a movement-locked character stays where it is.
void sendToMarker(const SimObjectPtr<Player>& character, const Marker* marker)
{
   const Point3F position = marker->getPosition();
   const F32 heading = marker->computeZRotation();
   character->setMoveDestination(position, false, true);
   // The destination's callback may have deleted it.
   if (!character)
      return;
   character->setDestinationFacing(Point3F(std::sin(heading), std::cos(heading), 0.0f));
}

} // namespace

void GuiPresentationManager::moveCharactersIntoDialogPosition(const char* const* names,
                                                              S32 pairCount)
{
   // The names may live in the caller's argument buffer, which the callback
   // reuses: copied first.
   const S32 pairs = pairCount < 3 ? pairCount : 3;
   std::string copies[6];
   for (S32 i = 0; i < 2 * pairs; i++)
      copies[i] = names[i] ? names[i] : "";
   Con::executef("resetJoystickInput");
   // Looked up after the callback, which may have changed the world; a pair
   // with a name that names nothing is left out.
   Player* characters[3];
   Marker* markers[3];
   S32 count = 0;
   for (S32 pair = 0; pair < pairs; pair++)
   {
      Player* character = dynamic_cast<Player*>(Sim::findObject(copies[2 * pair].c_str()));
      Marker* marker = dynamic_cast<Marker*>(Sim::findObject(copies[2 * pair + 1].c_str()));
      if (!character || !marker)
         continue;
      character->suspendNavigator();
      character->setFallResetPosition(marker->getPosition());
      characters[count] = character;
      markers[count] = marker;
      count++;
   }
   DialogPlan plan;
   if (count == 1)
      plan.add(0, 0);
   else if (count == 2)
      planTwo(characters, markers, 0, 1, 0, 1, plan);
   else if (count == 3)
      planThree(characters, markers, plan);

   // Each walk raises a script callback that may delete any of them.
   SimObjectPtr<Player> sent[3];
   SimObjectPtr<Marker> targets[3];
   for (S32 i = 0; i < plan.count; i++)
   {
      sent[i] = characters[plan.character[i]];
      targets[i] = markers[plan.marker[i]];
   }
   for (S32 i = 0; i < plan.count; i++)
      if (sent[i] && targets[i])
         sendToMarker(sent[i], targets[i]);
}
