/*
 * Publishes two conversation flags to the scripts and turns a script's shake call into a camera
 * effect. The console method converts its four text arguments, and shake fills a CameraShake from
 * them and hands it to the camera-effects manager. The flags play no part in that.
 */
#include "game/presentation/dialogManager.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "game/cameraFX.h"
#include "math/mRandom.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(DialogManager);

void DialogManager::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("inDialog", TypeBool, Offset(inDialog, DialogManager));
   addField("waiting", TypeBool, Offset(waiting, DialogManager));
}

DialogManager* DialogManager::findInstance()
{
   // The cast gives null both when no object has the name and when it belongs to another class.
   return dynamic_cast<DialogManager*>(Sim::findObject("DialogManager"));
}

void DialogManager::shake(F32 duration, F32 amplitude, F32 frequency, F32 falloff)
{
   auto* shake = new CameraShake;
   shake->init();
   shake->mDuration = duration;
   // The fractions are drawn z first, the amplitudes before the frequencies.
   for (S32 axis = 2; axis >= 0; --axis)
      shake->mStartAmplitude[axis] = amplitude * globalRandom.randF();
   // With a frequency of 10 and a draw of 0.3, the axis gets 3.
   for (S32 axis = 2; axis >= 0; --axis)
      shake->mFrequency[axis] = frequency * globalRandom.randF();
   shake->mFalloff = falloff;
   // The manager owns the shake and frees it when it has run out.
   gCameraFXManager.addFX(shake);
}

ConsoleMethod(DialogManager, shake, void, 6, 6, "")
{
   object->shake(strToFloat(argv[2]), strToFloat(argv[3]), strToFloat(argv[4]),
                 strToFloat(argv[5]));
}
