// The event base class and the kinds that act once: audio, camera shake,
// attack and script events.
#include "game/fx/statePropEvent.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "game/cameraFX.h"
#include "game/combatHooks.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "game/fx/statePropStream_local.h"

// Defines what all events share and the four kinds whose work is done within a single fire call.
// Fields travel from packData to unpackData in one fixed order, with the Parent part first in each
// class, and preload turns down an event that lacks a state name or a trigger.
// StatePropInstance::dispatchEvents calls fire, which tests isGhost to pick the copy that acts:
// audio and shakes run on the client, attacks and scripts on the server. The fire methods here
// leave their slot untouched, so one datablock can serve many instances. The shared smChangeCount
// tells instances that trigger times they have cached may be stale.
IMPLEMENT_CO_DATABLOCK(StatePropEvent);
IMPLEMENT_CO_DATABLOCK(StatePropAudioEvent);
IMPLEMENT_CO_DATABLOCK(StatePropCameraShakeEvent);
IMPLEMENT_CO_DATABLOCK(StatePropAttackEvent);
IMPLEMENT_CO_DATABLOCK(StatePropScriptEvent);

// --- base ------------------------------------------------------------------------------

StatePropEvent::StatePropEvent() = default;

void StatePropEvent::addEventFields()
{
   addField("stateName", TypeString, Offset(stateName, StatePropEvent));
   addField("triggerFrame", TypeS32, Offset(triggerFrame, StatePropEvent));
   addField("triggerTime", TypeS32, Offset(triggerTime, StatePropEvent));
   addField("stateChangeKill", TypeBool, Offset(stateChangeKill, StatePropEvent));
}

void StatePropEvent::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addEventFields();
}

// One counter serves all events, so a change to one event makes each instance work out its due
// time again. Instances compare it for inequality, so wrapping round to 0 does no harm.
U32 StatePropEvent::smChangeCount = 0;

void StatePropEvent::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   ++smChangeCount;
}

bool StatePropEvent::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   // Counted before the checks, so a preload that fails still makes instances read the triggers
   // again.
   ++smChangeCount;
   if (!Parent::preload(server, errorBuffer))
      return false;
   if (!stateName || !stateName[0])
   {
      Con::errorf("StatePropEvent:%s: Field stateName must be defined.", getObjectLabel(this).c_str());
      return false;
   }
   // -1 means "not used". One trigger is enough; with both set, isDue accepts whichever is reached
   // first.
   if (triggerFrame == -1 && triggerTime == -1)
   {
      Con::errorf("StatePropEvent:%s: Field triggerFrame or triggerTime must be defined.",
                  getObjectLabel(this).c_str());
      return false;
   }
   return true;
}

void StatePropEvent::packData(BitStream* stream)
{
   Parent::packData(stream);
   writeStatePropText(stream, stateName);
   stream->write(triggerFrame);
   stream->write(triggerTime);
   stream->write(kind);
   stream->writeFlag(stateChangeKill);
}

void StatePropEvent::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   // The reads below write the fields directly, without passing through onStaticModified, so the
   // change has to be counted here.
   ++smChangeCount;
   stateName = readStatePropName(stream);
   stream->read(&triggerFrame);
   stream->read(&triggerTime);
   // The kind travels for the record; each class keeps its own.
   S32 sentKind = 0;
   // The value is dropped, but its 32 bits must still be consumed, or the flag after it would be
   // read from the wrong place in the stream.
   stream->read(&sentKind);
   stateChangeKill = stream->readFlag();
}

// --- audio -----------------------------------------------------------------------------

void StatePropAudioEvent::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("soundEventName", TypeString, Offset(soundEventName, StatePropAudioEvent));
}

void StatePropAudioEvent::packData(BitStream* stream)
{
   Parent::packData(stream);
   writeStatePropText(stream, soundEventName);
}

void StatePropAudioEvent::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   soundEventName = readStatePropText(stream);
}

void StatePropAudioEvent::fire(EventSlot&, StatePropInstance* instance)
{
   if (!instance->isGhost())
      return;
   // Taken before the name is tested, so an audio event that names no sound still uses up the
   // skip. The server copy has returned by now and leaves its own flag alone.
   if (instance->takeSkipNextAudio())
      return;
   if (!soundEventName || !soundEventName[0])
      return;
   // Played where the prop's transform puts it.
   const Point3F position = instance->getPosition();
   SoundSystem::playEvent(soundEventName, &position);
}

// --- camera shake ----------------------------------------------------------------------

StatePropCameraShakeEvent::StatePropCameraShakeEvent() { kind = CameraShakeKind; }

void StatePropCameraShakeEvent::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("duration", TypeF32, Offset(duration, StatePropCameraShakeEvent));
   addField("frequency", TypeF32, Offset(frequency, StatePropCameraShakeEvent));
   addField("amplitude", TypeF32, Offset(amplitude, StatePropCameraShakeEvent));
   addField("falloff", TypeF32, Offset(falloff, StatePropCameraShakeEvent));
}

void StatePropCameraShakeEvent::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->write(duration);
   stream->write(frequency);
   stream->write(amplitude);
   stream->write(falloff);
}

void StatePropCameraShakeEvent::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   stream->read(&duration);
   stream->read(&frequency);
   stream->read(&amplitude);
   stream->read(&falloff);
}

// The instance's position is not passed on, so the shake is set up the same way wherever the prop
// stands.
void StatePropCameraShakeEvent::fire(EventSlot&, StatePropInstance* instance)
{
   if (!instance->isGhost())
      return;
   auto* shake = new CameraShake;
   shake->mDuration = duration;
   // The one frequency and the one amplitude each drive x and y equally; z stays at 0, so nothing
   // shakes along that axis.
   shake->mFrequency.set(frequency, frequency, 0.0f);
   shake->mStartAmplitude.set(amplitude, amplitude, 0.0f);
   shake->mFalloff = falloff;
   // Runs once the fields above are filled in and before the manager gets the shake. Nothing here
   // deletes the shake after addFX.
   shake->init();
   gCameraFXManager.addFX(shake);
}

// --- attack ----------------------------------------------------------------------------

StatePropAttackEvent::StatePropAttackEvent() { kind = AttackKind; }

void StatePropAttackEvent::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("attackObjectName", TypeString, Offset(attackObjectName, StatePropAttackEvent));
}

void StatePropAttackEvent::packData(BitStream* stream)
{
   Parent::packData(stream);
   writeStatePropText(stream, attackObjectName);
}

void StatePropAttackEvent::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   attackObjectName = readStatePropText(stream);
}

void StatePropAttackEvent::fire(EventSlot&, StatePropInstance* instance)
{
   if (instance->isGhost() || !attackObjectName || !attackObjectName[0])
      return;
   // Looked up by name at each firing rather than once at load, so the attack object may be
   // created or replaced after this datablock.
   SimObject* attack = Sim::findObject(attackObjectName);
   if (!CombatHooks::aimAttack(attack, instance->getPosition()))
      return;
   // Reached when aimAttack accepts the object. The script callback gets the attack's id as its
   // argument, not its name.
   Con::executefObject(instance, "onStatePropAttackEvent", Con::getIntArg(S32(attack->getId())));
}

// --- script ----------------------------------------------------------------------------

StatePropScriptEvent::StatePropScriptEvent()
{
   kind = ScriptKind;
   funcName = StringTable->insert("");
   userData = funcName;
}

void StatePropScriptEvent::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("funcName", TypeString, Offset(funcName, StatePropScriptEvent));
   addField("userData", TypeString, Offset(userData, StatePropScriptEvent));
}

void StatePropScriptEvent::packData(BitStream* stream)
{
   Parent::packData(stream);
   writeStatePropText(stream, funcName);
   writeStatePropText(stream, userData);
}

void StatePropScriptEvent::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   funcName = readStatePropText(stream);
   userData = readStatePropText(stream);
}

// Calls funcName as a method of the instance, with userData as its argument. That script may
// choose another state or delete the instance, so nothing here touches the instance after the
// call; dispatchEvents guards itself in the same way.
void StatePropScriptEvent::fire(EventSlot&, StatePropInstance* instance)
{
   if (instance->isGhost())
      return;
   Con::executefObject(instance, funcName ? funcName : "", userData ? userData : "");
}
