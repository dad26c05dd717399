// ShapeBaseImageData: fields, the state records built at add, preload and
// the datablock stream.
#include "game/shapeBaseImageData.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "math/mQuat.h"
#include "platform/platform.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"
#include "ts/tsTransform.h"


// Turns the per-state script fields of a mounted image into state records, ties them to the nodes
// and sequences of a loaded shape, and carries the records to clients. On the server, onAdd builds
// the records, preload adds shape indices and the CRC, and packData then sends what both left
// behind. On a client, unpackData fills the records first and sets statesLoaded, so that onAdd
// leaves them alone and preload looks up datablocks that could not be found while reading.
// packData and unpackData have to agree on the order, width and condition of each field, since the
// stream has no field markers.
IMPLEMENT_CO_DATABLOCK(ShapeBaseImageData);

// The hooks start out null. asEmitterData and preload test them before calling, so a lookup made
// before they are filled in gives no datablock.
ShapeBaseImageData::EmitterHooks ShapeBaseImageData::smEmitterHooks;

namespace {

/// Datablock ids on the stream: the id minus the first datablock id.
constexpr S32 DataBlockIdBits = 12;

// The text is what scripts use for lightType. The stream carries the number, so changing a text
// leaves the stream format alone while renumbering the enum does not.
const EnumTable::Enums LightTypeEnums[] = {
   {ShapeBaseImageData::NoLight, "NoLight"},
   {ShapeBaseImageData::ConstantLight, "ConstantLight"},
   {ShapeBaseImageData::PulsingLight, "PulsingLight"},
   {ShapeBaseImageData::WeaponFireLight, "WeaponFireLight"},
   {ShapeBaseImageData::WeaponFireConstantLight, "WeaponFireConstantLight"},
};
// The count is given by hand and has to match the rows above. A further LightType also has to fit
// the 3 bits packData gives it, which hold values up to 7.
const EnumTable LightTypeTable(5, LightTypeEnums);

typedef ShapeBaseImageData::StateData StateData;
// Some script words differ from the constants: "Empty" is NotLoaded here, and in the spin table
// "Stop" is NoSpin and "FullSpeed" is FullSpin.
const EnumTable::Enums LoadedEnums[] = {
   {StateData::IgnoreLoaded, "Ignore"},
   {StateData::Loaded, "Loaded"},
   {StateData::NotLoaded, "Empty"},
};
const EnumTable LoadedTable(3, LoadedEnums);
// unpackData turns values above FullSpin into IgnoreSpin, so a spin state added after FullSpin
// needs that limit moved as well as a row and the count here.
const EnumTable::Enums SpinEnums[] = {
   {StateData::IgnoreSpin, "Ignore"}, {StateData::NoSpin, "Stop"},     {StateData::SpinUp, "SpinUp"},
   {StateData::SpinDown, "SpinDown"}, {StateData::FullSpin, "FullSpeed"},
};
const EnumTable SpinTable(5, SpinEnums);
const EnumTable::Enums RecoilEnums[] = {
   {StateData::NoRecoil, "NoRecoil"},
   {StateData::LightRecoil, "LightRecoil"},
   {StateData::MediumRecoil, "MediumRecoil"},
   {StateData::HeavyRecoil, "HeavyRecoil"},
};
const EnumTable RecoilTable(4, RecoilEnums);

/// An index read from a stream, -1 unless it lies in 0..count-1.
S32 checkedIndex(S32 index, S32 count) { return index >= 0 && index < count ? index : -1; }

// Looks up in two steps, name to name index and then name index to node, because the shape's nodes
// refer to its name table. A name missing from that table stops at -1 instead of passing a
// negative index on.
S32 findNode(const TSShape* shape, const char* name)
{
   S32 nameIndex = shape->findName(name);
   return nameIndex < 0 ? -1 : shape->findNode(nameIndex);
}

// Same two steps as findNode. Nodes and sequences share the name table, so finding the name does
// not yet mean that a sequence uses it.
S32 findSequence(const TSShape* shape, const char* name)
{
   S32 nameIndex = shape->findName(name);
   return nameIndex < 0 ? -1 : shape->findSequence(nameIndex);
}

// Covers both forms of "not set" in this class: the constructor leaves some strings null and gives
// others the empty string.
bool hasText(StringTableEntry text) { return text && text[0]; }

/// A state's transitions on the stream, sent in two runs of whole fields.
constexpr S32 TransitionCount = 11;
// Eleven transitions of 5 bits need 55 bits, too many for one 32-bit run. Split after six they
// take 30 and 25 bits. Both ends use this constant, so the split cannot differ between writer and
// reader.
constexpr S32 FirstTransitionRun = 6;
// packData and unpackData use NumLoadedBits as the width of all three settings, so unequal widths
// would cut off or misplace the spin and recoil values.
static_assert(S32(ShapeBaseImageData::StateData::NumLoadedBits) == S32(ShapeBaseImageData::StateData::NumSpinBits) &&
                  S32(ShapeBaseImageData::StateData::NumSpinBits) ==
                      S32(ShapeBaseImageData::StateData::NumRecoilBits),
              "the loaded, spin and recoil settings travel as one run of equal fields");

/// Consecutive small fields of one width as one integer.  Values go least
/// significant bit first, so the run lies in the stream exactly as the
/// fields written one by one would (the width times the count stays within
/// 32 bits); it only saves the calls.
void writeFieldRun(BitStream* stream, const S32* values, S32 count, S32 bits)
{
   // Unsigned, so that shifting into the high bits is well defined. Example with 5-bit fields:
   // values 0, 0, 3 put 3 at bit 10, giving 3072.
   U32 word = 0;
   // The mask keeps a value that is too large or negative from spilling into its neighbours; such
   // a value is cut to its low bits.
   for (S32 k = 0; k < count; ++k)
      word |= (U32(values[k]) & ((1u << bits) - 1)) << (k * bits);
   stream->writeInt(S32(word), count * bits);
}

/// The reverse of writeFieldRun; a run past the end of the stream reads as
/// zeros (and sets the stream's error).
void readFieldRun(BitStream* stream, S32* values, S32 count, S32 bits)
{
   // Unsigned, so that the right shifts below bring in zeros. With 5-bit fields, 3072 gives 0, 0
   // and (3072 >> 10) & 31 = 3.
   const U32 word = U32(stream->readInt(count * bits));
   for (S32 k = 0; k < count; ++k)
      values[k] = S32((word >> (k * bits)) & ((1u << bits) - 1));
}

} // namespace

// One shared record, built on the first call. packData leaves out a value equal to this record's
// and unpackData puts the same value back, so changing a default in StateData changes what an
// omitted field means to both ends.
const ShapeBaseImageData::StateData& ShapeBaseImageData::defaultState()
{
   static const StateData record;
   return record;
}

// Sets what has no initializer in the class, mainly the per-state arrays. Their defaults are not
// those of StateData: stateDirection is true and stateBillboardScale 1, while a fresh record has
// false and 0. A record made by buildStates from an undeclared state therefore differs from an
// untouched one.
ShapeBaseImageData::ShapeBaseImageData()
{
   StringTableEntry empty = StringTable->insert("");
   shapeName = empty;
   // The vector (1, 0, 1) has length of about 1.414, so normalizing gives about (0.707, 0, 0.707).
   shellExitDir.set(1.0f, 0.0f, 1.0f);
   shellExitDir.normalize();
   bulletHitDecalName = StringTable->insert("BulletHitData", true);
   bulletGlassHitDecalName = StringTable->insert("BulletGlassHitData", true);
   glassEmitter = StringTable->insert("GlassEmitter", true);
   for (S32 i = 0; i < MaxStates; ++i)
   {
      // A null name marks the state as undeclared: lookupState passes over it and packData sends a
      // single clear flag for it.
      stateName[i] = nullptr;
      stateTransitionLoaded[i] = stateTransitionNotLoaded[i] = nullptr;
      stateTransitionAmmo[i] = stateTransitionNoAmmo[i] = nullptr;
      stateTransitionTarget[i] = stateTransitionNoTarget[i] = nullptr;
      stateTransitionWet[i] = stateTransitionNotWet[i] = nullptr;
      stateTransitionTriggerUp[i] = stateTransitionTriggerDown[i] = nullptr;
      stateTransitionTimeout[i] = nullptr;
      stateTimeoutValue[i] = 0.0f;
      stateWaitForTimeout[i] = true;
      stateFire[i] = false;
      stateEjectShell[i] = false;
      stateEnergyDrain[i] = 0.0f;
      stateAllowImageChange[i] = true;
      stateDirection[i] = true;
      // These three are S32 rather than their enum types, since the console's enum fields store
      // through a plain integer.
      stateLoaded[i] = StateData::IgnoreLoaded;
      stateSpin[i] = StateData::IgnoreSpin;
      stateRecoil[i] = StateData::NoRecoil;
      stateSequence[i] = nullptr;
      stateSequenceRandomFlash[i] = false;
      stateScript[i] = nullptr;
      stateEmitter[i] = nullptr;
      stateEmitterTime[i] = 0.0f;
      stateEmitterNode[i] = nullptr;
      stateEmitterDirection[i].set(0.0f, 0.0f, 0.0f);
      stateIgnoreLoadedForReady[i] = false;
      stateBillboardTexture[i] = empty;
      stateBillboardScale[i] = 1.0f;
      stateBillboardColor[i] = ColorI(255, 255, 255, 255);
      stateBillboardColorFade[i] = 0.0f;
      stateBillboardNodeName[i] = empty;
      stateBillboardClampAll[i] = false;
      stateBillboardZRot[i] = 0.0f;
      stateBillboardClampZ[i] = false;
      stateBillboardOffsetToCamera[i] = 0.0f;
   }
}

// Gives back the one reference preload took. mShape stays null when no preload got as far as
// loading a shape.
ShapeBaseImageData::~ShapeBaseImageData()
{
   if (mShape)
      mShape->release();
}

// Binds script names to members by offset, so scripts write straight into the arrays. Transitions,
// timings and flags reach the records when onAdd calls buildStates; a later change to those arrays
// does not alter the records by itself.
void ShapeBaseImageData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   typedef ShapeBaseImageData D;
   addField("emap", TypeBool, Offset(emap, D));
   addField("shapeFile", TypeFilename, Offset(shapeName, D));
   // Keeps scripts that set this field loading, with no member behind the name.
   addDeprecatedField("projectile");
   addField("cloakable", TypeBool, Offset(cloakable, D));
   addField("mountPoint", TypeS32, Offset(mountPoint, D));
   addField("offset", TypeMatrixPosition, Offset(mountOffset, D));
   addField("rotation", TypeMatrixRotation, Offset(mountOffset, D));
   addField("eyeOffset", TypeMatrixPosition, Offset(eyeOffset, D));
   addField("eyeRotation", TypeMatrixRotation, Offset(eyeOffset, D));
   addField("correctMuzzleVector", TypeBool, Offset(correctMuzzleVector, D));
   addField("firstPerson", TypeBool, Offset(firstPerson, D));
   addField("mass", TypeF32, Offset(mass, D));
   addField("usesEnergy", TypeBool, Offset(usesEnergy, D));
   addField("minEnergy", TypeF32, Offset(minEnergy, D));
   addField("accuFire", TypeBool, Offset(accuFire, D));
   addField("lightType", TypeEnum, Offset(lightType, D), 1, &LightTypeTable);
   addField("lightColor", TypeColorF, Offset(lightColor, D));
   addField("lightTime", TypeS32, Offset(lightTime, D));
   addField("lightRadius", TypeF32, Offset(lightRadius, D));
   addField("casing", TypeDebrisDataPtr, Offset(casing, D));
   addField("shellExitDir", TypePoint3F, Offset(shellExitDir, D));
   addField("shellExitVariance", TypeF32, Offset(shellExitVariance, D));
   addField("shellVelocity", TypeF32, Offset(shellVelocity, D));
   addField("bulletHitDecalName", TypeString, Offset(bulletHitDecalName, D));
   addField("bulletGlassHitDecalName", TypeString, Offset(bulletGlassHitDecalName, D));
   addField("glassEmitter", TypeString, Offset(glassEmitter, D));

   // Fields that pass this count are arrays with one element per state, and the element number is
   // what joins them: stateName[3] and stateTimeoutValue[3] describe the same state.
   const S32 n = MaxStates;
   addField("stateName", TypeCaseString, Offset(stateName, D), n, nullptr);
   addField("stateTransitionOnLoaded", TypeString, Offset(stateTransitionLoaded, D), n, nullptr);
   addField("stateTransitionOnNotLoaded", TypeString, Offset(stateTransitionNotLoaded, D), n, nullptr);
   addField("stateTransitionOnAmmo", TypeString, Offset(stateTransitionAmmo, D), n, nullptr);
   addField("stateTransitionOnNoAmmo", TypeString, Offset(stateTransitionNoAmmo, D), n, nullptr);
   addField("stateTransitionOnTarget", TypeString, Offset(stateTransitionTarget, D), n, nullptr);
   addField("stateTransitionOnNoTarget", TypeString, Offset(stateTransitionNoTarget, D), n, nullptr);
   addField("stateTransitionOnWet", TypeString, Offset(stateTransitionWet, D), n, nullptr);
   addField("stateTransitionOnNotWet", TypeString, Offset(stateTransitionNotWet, D), n, nullptr);
   addField("stateTransitionOnTriggerUp", TypeString, Offset(stateTransitionTriggerUp, D), n, nullptr);
   addField("stateTransitionOnTriggerDown", TypeString, Offset(stateTransitionTriggerDown, D), n,
            nullptr);
   addField("stateTransitionOnTimeout", TypeString, Offset(stateTransitionTimeout, D), n, nullptr);
   addField("stateTimeoutValue", TypeF32, Offset(stateTimeoutValue, D), n, nullptr);
   addField("stateWaitForTimeout", TypeBool, Offset(stateWaitForTimeout, D), n, nullptr);
   addField("stateFire", TypeBool, Offset(stateFire, D), n, nullptr);
   addField("stateEjectShell", TypeBool, Offset(stateEjectShell, D), n, nullptr);
   addField("stateEnergyDrain", TypeF32, Offset(stateEnergyDrain, D), n, nullptr);
   addField("stateAllowImageChange", TypeBool, Offset(stateAllowImageChange, D), n, nullptr);
   addField("stateDirection", TypeBool, Offset(stateDirection, D), n, nullptr);
   addField("stateLoadedFlag", TypeEnum, Offset(stateLoaded, D), n, &LoadedTable);
   addField("stateSpinThread", TypeEnum, Offset(stateSpin, D), n, &SpinTable);
   addField("stateRecoil", TypeEnum, Offset(stateRecoil, D), n, &RecoilTable);
   addField("stateSequence", TypeString, Offset(stateSequence, D), n, nullptr);
   addField("stateSequenceRandomFlash", TypeBool, Offset(stateSequenceRandomFlash, D), n, nullptr);
   addField("stateScript", TypeCaseString, Offset(stateScript, D), n, nullptr);
   addField("stateEmitter", TypeNewParticleEmitterDataBlockPtr, Offset(stateEmitter, D), n, nullptr);
   addField("stateEmitterTime", TypeF32, Offset(stateEmitterTime, D), n, nullptr);
   addField("stateEmitterNode", TypeString, Offset(stateEmitterNode, D), n, nullptr);
   addField("stateEmitterDirection", TypePoint3F, Offset(stateEmitterDirection, D), n, nullptr);
   addField("stateIgnoreLoadedForReady", TypeBool, Offset(stateIgnoreLoadedForReady, D), n, nullptr);
   addField("stateBillboardTexture", TypeString, Offset(stateBillboardTexture, D), n, nullptr);
   addField("stateBillboardScale", TypeF32, Offset(stateBillboardScale, D), n, nullptr);
   addField("stateBillboardColor", TypeColorI, Offset(stateBillboardColor, D), n, nullptr);
   addField("stateBillboardColorFade", TypeF32, Offset(stateBillboardColorFade, D), n, nullptr);
   addField("stateBillboardNodeName", TypeString, Offset(stateBillboardNodeName, D), n, nullptr);
   addField("stateBillboardClampAll", TypeBool, Offset(stateBillboardClampAll, D), n, nullptr);
   addField("stateBillboardZRot", TypeF32, Offset(stateBillboardZRot, D), n, nullptr);
   addField("stateBillboardClampZ", TypeBool, Offset(stateBillboardClampZ, D), n, nullptr);
   addField("stateBillboardOffsetToCamera", TypeF32, Offset(stateBillboardOffsetToCamera, D), n,
            nullptr);

   addField("computeCRC", TypeBool, Offset(computeCRC, D));
}

// Used by buildStates to turn transition names into indices. It searches the stateName array
// rather than the records, so the result does not depend on how many records have been filled.
S32 ShapeBaseImageData::lookupState(const char* name) const
{
   // A transition left unset is normal, so it gives -1 without an error message.
   if (!name || !name[0])
      return -1;
   // The first match wins, so of two states with the same name the one with the lower index is
   // reached. The null test passes over undeclared states.
   for (S32 i = 0; i < MaxStates; ++i)
      if (stateName[i] && !strCompareNoCase(stateName[i], name))
         return i;
   Con::errorf("ShapeBaseImageData:: Could not resolve state \"%s\" for image \"%s\"", name,
               getName() ? getName() : "");
   // An unknown name becomes a real transition to the first state, not "none". On the stream it is
   // sent as 1, while none is sent as 0.
   return 0;
}

// Copies element i of the arrays into record i for all 31 slots, declared or not. Because names
// are resolved against the arrays, a state can name a later one: state 0 can go to state 5 before
// record 5 is filled.
void ShapeBaseImageData::buildStates()
{
   for (S32 i = 0; i < MaxStates; ++i)
   {
      StateData& s = state[i];
      s.name = stateName[i];
      s.index = i;
      // In the paired transitions, slot 0 is for the condition being false and slot 1 for it being
      // true, so a bool can select the entry. Swapping a pair would reverse the reaction.
      s.transition.loaded[0] = lookupState(stateTransitionNotLoaded[i]);
      s.transition.loaded[1] = lookupState(stateTransitionLoaded[i]);
      s.transition.ammo[0] = lookupState(stateTransitionNoAmmo[i]);
      s.transition.ammo[1] = lookupState(stateTransitionAmmo[i]);
      s.transition.target[0] = lookupState(stateTransitionNoTarget[i]);
      s.transition.target[1] = lookupState(stateTransitionTarget[i]);
      s.transition.wet[0] = lookupState(stateTransitionNotWet[i]);
      s.transition.wet[1] = lookupState(stateTransitionWet[i]);
      s.transition.trigger[0] = lookupState(stateTransitionTriggerUp[i]);
      s.transition.trigger[1] = lookupState(stateTransitionTriggerDown[i]);
      s.transition.timeout = lookupState(stateTransitionTimeout[i]);
      s.waitForTimeout = stateWaitForTimeout[i];
      s.timeoutValue = stateTimeoutValue[i];
      s.fire = stateFire[i];
      s.ejectShell = stateEjectShell[i];
      s.energyDrain = stateEnergyDrain[i];
      s.allowImageChange = stateAllowImageChange[i];
      // No script field sets this, so records built here have it on, although a fresh record has
      // it off.
      s.scaleAnimation = true;
      s.direction = stateDirection[i];
      s.loaded = stateLoaded[i];
      s.spin = stateSpin[i];
      s.recoil = stateRecoil[i];
      s.script = stateScript[i];
      s.emitter = stateEmitter[i];
      // Id 0 stands for no emitter, and preload relies on that to tell "none" from "not found
      // yet".
      s.emitterId = s.emitter ? S32(s.emitter->getId()) : 0;
      s.emitterTime = stateEmitterTime[i];
      s.emitterDirection = stateEmitterDirection[i];
      s.billboardScale = stateBillboardScale[i];
      s.billboardColor = stateBillboardColor[i];
      s.billboardColorFade = stateBillboardColorFade[i];
      s.billboardClampAll = stateBillboardClampAll[i];
      s.billboardZRot = stateBillboardZRot[i];
      s.billboardClampZ = stateBillboardClampZ[i];
      s.billboardOffsetToCamera = stateBillboardOffsetToCamera[i];
      // The shape is not loaded at this point, so the shape indices start as none and preload
      // fills them in.
      s.sequence = -1;
      s.sequenceVis = -1;
      s.emitterNode = -1;
      s.billboardNode = -1;
   }
}

// Registers the datablock and settles the state records before preload needs them. Records that
// came from the stream are kept, because the script arrays are not sent and rebuilding from them
// would overwrite what was received.
bool ShapeBaseImageData::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (!statesLoaded)
      buildStates();
   // Works on the records, so it covers both built and received states. The loop ends at the first
   // match: with fire set in states 3 and 5, fireState is 3.
   fireState = -1;
   for (S32 i = 0; i < MaxStates && fireState < 0; ++i)
      if (state[i].fire)
         fireState = i;
   return true;
}

// Resolves what needs other objects: emitters, the shape with its nodes and sequences, textures
// and the casing. A bad shape name, a failed load or a CRC mismatch returns false with a message
// in errorBuffer; a missing emitter, texture or casing is reported on the console and loading goes
// on.
bool ShapeBaseImageData::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;

   // An emitter can be absent when unpackData looks for it, for example because its datablock
   // arrives later, so the kept id is tried again here. The server takes its emitters straight
   // from the script fields.
   if (!server)
      for (StateData& s : state)
         if (!s.emitter && s.emitterId != 0)
         {
            s.emitter = asEmitterData(Sim::findObject(SimObjectId(s.emitterId)));
            if (!s.emitter)
               Con::errorf("Error, unable to load emitter for image datablock");
         }

   // A default MatrixF is the identity, so this is true as soon as either eyeOffset or eyeRotation
   // moves it away from that.
   useEyeOffset = eyeOffset != MatrixF();

   if (!hasText(shapeName))
   {
      strFormat(errorBuffer, PreloadErrorSize, "Bad Datablock from server");
      return false;
   }
   // The cast gives null both for a failed load and for a resource of another type, so a file that
   // is not a shape ends in the same error.
   TSShape* shape = dynamic_cast<TSShape*>(ResourceMgr::getShared()->load(shapeName));
   if (!shape)
   {
      strFormat(errorBuffer, PreloadErrorSize, "Unable to load shape: %s", shapeName);
      return false;
   }
   // A datablock read again from the server keeps one reference.
   if (shape != mShape)
   {
      shape->retain();
      if (mShape)
         mShape->release();
      mShape = shape;
   }

   // The server records the CRC of its own file for packData to send. A client already holds that
   // value from unpackData and compares its local file with it, so preload must not overwrite mCRC
   // there.
   if (computeCRC)
   {
      Con::printf("Validation required for shape: %s", shapeName);
      if (server)
         mCRC = shape->mCRC;
      else if (mCRC != shape->mCRC)
      {
         strFormat(errorBuffer, PreloadErrorSize, "Shape \"%s\" does not match version on server.",
                   shapeName);
         return false;
      }
   }

   // Each of these is -1 when the shape has no node of that name. muzzleNode has to be found
   // before the state loop below, which falls back to it.
   ejectNode = findNode(shape, "ejectPoint");
   muzzleNode = findNode(shape, "MountFX");
   retractNode = findNode(shape, "retractionPoint");

   // Starts from the script offset alone, which is the final value for a shape without a
   // "mountPoint" node.
   mountTransform = mountOffset;
   S32 node = findNode(shape, "mountPoint");
   if (node != -1)
   {
      MatrixF total;
      // Gathers the default transforms from the mount node up to its root. The limit on the number
      // of steps ends the walk even if the parent indices form a loop, since a proper chain cannot
      // be longer than the node count.
      for (S32 walked = 0; node >= 0 && walked < S32(shape->nodes.size()); ++walked)
      {
         MatrixF local;
         shape->defaultRotations[node].getQuatF().setMatrix(&local);
         local.setPosition(shape->defaultTranslations[node]);
         total.mul(local);
         node = shape->nodes[node].parentIndex;
      }
      mountTransform.mul(total.inverse());
   }

   // Both are worked out afresh from the states, so a second preload does not keep an old result.
   // This also replaces the hasFlash value read from the stream.
   isAnimated = false;
   hasFlash = false;
   for (S32 i = 0; i < MaxStates; ++i)
   {
      StateData& s = state[i];
      // The sequence names are not sent, so on a client this is skipped and the indices received
      // in the record stay in place.
      if (hasText(stateSequence[i]))
      {
         s.sequence = findSequence(shape, stateSequence[i]);
         if (stateSequenceRandomFlash[i])
         {
            char visName[128];
            // A sequence named "fire" is paired with "fire_vis". The name is cut at 100
            // characters, so with the suffix and the terminator it needs at most 105 of the 128
            // bytes.
            strFormat(visName, sizeof(visName), "%.100s_vis", stateSequence[i]);
            s.sequenceVis = findSequence(shape, visName);
         }
      }
      // Outside the name test above, so that an index received from the stream counts as well as
      // one found by name.
      if (s.sequence != -1)
         isAnimated = true;
      s.flashSequence = s.sequenceVis != -1;
      if (s.flashSequence)
         hasFlash = true;
      s.ignoreLoadedForReady = stateIgnoreLoadedForReady[i];

      // An empty name and a name the shape lacks both end at the muzzle node. That can itself be
      // -1, so code using emitterNode still has to allow for none.
      s.emitterNode = hasText(stateEmitterNode[i]) ? findNode(shape, stateEmitterNode[i]) : -1;
      if (s.emitterNode == -1)
         s.emitterNode = muzzleNode;
      s.billboardNode = hasText(stateBillboardNodeName[i]) ? findNode(shape, stateBillboardNodeName[i]) : -1;
      if (s.billboardNode == -1)
         s.billboardNode = muzzleNode;

      // Cleared first, so that preloading again does not leave an earlier texture in the record.
      s.billboardTexture = TextureRef();
      if (hasText(stateBillboardTexture[i]))
      {
         // packData uses this reference to decide whether the billboard settings are sent, so a
         // texture that fails to load also keeps its settings off the stream.
         s.billboardTexture = TextureRef(stateBillboardTexture[i], BitmapTexture);
         if (!s.billboardTexture)
            Con::errorf("Missing shapeImage billboard texture: %s", stateBillboardTexture[i]);
      }
   }

   // Optional sequences with fixed names; -1 when the shape does not have them.
   ambientSequence = findSequence(shape, "ambient");
   spinSequence = findSequence(shape, "spin");

   // Scripts set casing directly and leave casingId at 0, so this serves datablocks read from the
   // stream. Without the asDebrisData hook the casing stays null and the error is printed.
   if (!casing && casingId != 0)
   {
      SimObject* found = Sim::findObject(SimObjectId(casingId));
      casing = found && smEmitterHooks.asDebrisData ? smEmitterHooks.asDebrisData(found) : nullptr;
      if (!casing)
         Con::errorf("ShapeBaseImageData::preload: Invalid packet, bad datablockId(casing): 0x%x", U32(casingId));
   }

   // Loads the shape's materials before the first image is shown.
   TSShapeInstance warmUp(shape, !server);
   return true;
}

// Needs onAdd and the server's preload to have run, since it sends indices and a CRC found there.
// Common values are replaced by one flag bit. accuFire, and the script and allowImageChange of a
// state, are not written, so the receiver keeps its own values for them.
void ShapeBaseImageData::packData(BitStream* stream)
{
   Parent::packData(stream);
   if (stream->writeFlag(computeCRC))
      stream->write(mCRC);
   stream->writeFlag(emap);
   stream->writeString(shapeName, 255);
   stream->write(mountPoint);
   // A set flag means identity and nothing follows; otherwise the transform comes next. Most of
   // the saving is for images with no offset.
   if (!stream->writeFlag(mountOffset == MatrixF()))
      stream->writeAffineTransform(mountOffset);
   if (!stream->writeFlag(eyeOffset == MatrixF()))
      stream->writeAffineTransform(eyeOffset);
   stream->writeFlag(correctMuzzleVector);
   stream->writeFlag(firstPerson);
   stream->write(mass);
   stream->writeFlag(usesEnergy);
   stream->write(minEnergy);
   stream->writeFlag(hasFlash);
   stream->writeFlag(cloakable);
   stream->writeInt(lightType, 3);
   // The reader makes the same test on the type it has just read, so an image without a light
   // costs 3 bits here.
   if (lightType != NoLight)
   {
      stream->write(lightRadius);
      stream->write(lightTime);
      // Seven bits for each channel, so the receiver gets a rounded color, not the exact one.
      stream->writeFloat(lightColor.red, 7);
      stream->writeFloat(lightColor.green, 7);
      stream->writeFloat(lightColor.blue, 7);
      stream->writeFloat(lightColor.alpha, 7);
   }
   stream->write(shellExitDir.x);
   stream->write(shellExitDir.y);
   stream->write(shellExitDir.z);
   stream->write(shellExitVariance);
   stream->write(shellVelocity);
   stream->writeString(bulletHitDecalName, 255);
   stream->writeString(bulletGlassHitDecalName, 255);
   stream->writeString(glassEmitter, 255);
   // Sent as the distance from the first datablock id, which has to lie in 0..4095 to fit in 12
   // bits. The flag in front tells "no casing" from distance 0.
   const S32 casingToSend = casing ? S32(casing->getId()) : 0;
   if (stream->writeFlag(casingToSend != 0))
      stream->writeInt(casingToSend - DataBlockObjectIdFirst, DataBlockIdBits);

   const StateData& base = defaultState();
   for (const StateData& s : state)
   {
      // One flag for each of the 31 slots, sent or not, so the reader can tell from its own loop
      // counter which state the data belongs to.
      if (!stream->writeFlag(hasText(s.name)))
         continue;
      stream->writeString(s.name, 255);
      stream->write(s.index);
      const S32 transitions[] = {s.transition.loaded[0], s.transition.loaded[1], s.transition.ammo[0],
                                 s.transition.ammo[1],   s.transition.target[0], s.transition.target[1],
                                 s.transition.wet[0],    s.transition.wet[1],    s.transition.trigger[0],
                                 s.transition.trigger[1], s.transition.timeout};
      // Each transition plus 1, so that none (-1) is 0.
      S32 sent[TransitionCount];
      // Indices -1..30 become 0..31, which exactly fills the 5 bits. Raising MaxStates above 31
      // would need a wider StateBits and another split of the runs.
      for (S32 k = 0; k < TransitionCount; ++k)
         sent[k] = transitions[k] + 1;
      writeFieldRun(stream, sent, FirstTransitionRun, StateBits);
      writeFieldRun(stream, sent + FirstTransitionRun, TransitionCount - FirstTransitionRun, StateBits);
      if (stream->writeFlag(s.timeoutValue != base.timeoutValue))
         stream->write(s.timeoutValue);
      // The first entry is the lowest bit. With waitForTimeout, scaleAnimation and direction set,
      // the run is 1 + 8 + 16 = 25.
      const S32 flags[] = {s.waitForTimeout, s.fire, s.ejectShell, s.scaleAnimation, s.direction};
      writeFieldRun(stream, flags, 5, 1);
      if (stream->writeFlag(s.energyDrain != base.energyDrain))
         stream->write(s.energyDrain);
      // Three bits each, lowest first: NotLoaded, SpinUp and HeavyRecoil give 2 + 2 * 8 + 3 * 64 =
      // 210.
      const S32 settings[] = {s.loaded, s.spin, s.recoil};
      writeFieldRun(stream, settings, 3, StateData::NumLoadedBits);
      // The default is -1, so a state without a sequence costs one bit. A real index has to fit a
      // signed 16-bit number.
      if (stream->writeFlag(s.sequence != base.sequence))
         stream->writeSignedInt(s.sequence, 16);
      if (stream->writeFlag(s.sequenceVis != base.sequenceVis))
         stream->writeSignedInt(s.sequenceVis, 16);
      // The last flag announces the emitter block below and has to follow the same test as the
      // branch that writes it, or the reader would lose its place.
      const S32 more[] = {s.flashSequence, s.ignoreLoadedForReady, s.emitter != nullptr};
      writeFieldRun(stream, more, 3, 1);
      if (s.emitter)
      {
         stream->writeInt(s.emitterId - DataBlockObjectIdFirst, DataBlockIdBits);
         stream->write(s.emitterTime);
         stream->write(s.emitterNode);
         stream->write(s.emitterDirection.x);
         stream->write(s.emitterDirection.y);
         stream->write(s.emitterDirection.z);
      }
      // The texture's name is not part of the stream; these are the settings that go with it.
      if (stream->writeFlag(bool(s.billboardTexture)))
      {
         stream->write(s.billboardScale);
         stream->write(s.billboardColor.red);
         stream->write(s.billboardColor.green);
         stream->write(s.billboardColor.blue);
         stream->write(s.billboardColor.alpha);
         stream->write(s.billboardColorFade);
         stream->write(s.billboardNode);
         stream->writeFlag(s.billboardClampAll);
         stream->write(s.billboardZRot);
         stream->writeFlag(s.billboardClampZ);
         stream->write(s.billboardOffsetToCamera);
      }
   }
}

// Mirrors packData step by step. Values later used as indices or enum numbers are checked here,
// because they are used without a further range test once stored.
void ShapeBaseImageData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   computeCRC = stream->readFlag();
   if (computeCRC)
      stream->read(&mCRC);
   emap = stream->readFlag();
   shapeName = stream->readSTString();
   stream->read(&mountPoint);
   // Reset before the flag is read, so the short form really gives identity when the datablock is
   // read a second time.
   mountOffset.identity();
   if (!stream->readFlag())
      stream->readAffineTransform(&mountOffset);
   eyeOffset.identity();
   if (!stream->readFlag())
      stream->readAffineTransform(&eyeOffset);
   correctMuzzleVector = stream->readFlag();
   firstPerson = stream->readFlag();
   stream->read(&mass);
   usesEnergy = stream->readFlag();
   stream->read(&minEnergy);
   hasFlash = stream->readFlag();
   cloakable = stream->readFlag();
   lightType = stream->readInt(3);
   // Three bits can hold 5, 6 and 7, which are no light type; they become NoLight before anything
   // depends on the value.
   if (lightType >= NumLightTypes)
      lightType = NoLight;
   if (lightType != NoLight)
   {
      stream->read(&lightRadius);
      stream->read(&lightTime);
      lightColor.red = stream->readFloat(7);
      lightColor.green = stream->readFloat(7);
      lightColor.blue = stream->readFloat(7);
      lightColor.alpha = stream->readFloat(7);
   }
   stream->read(&shellExitDir.x);
   stream->read(&shellExitDir.y);
   stream->read(&shellExitDir.z);
   stream->read(&shellExitVariance);
   stream->read(&shellVelocity);
   bulletHitDecalName = stream->readSTString(true);
   bulletGlassHitDecalName = stream->readSTString(true);
   glassEmitter = stream->readSTString(true);
   // Only the id is kept here. preload looks up the datablock, which may not exist yet.
   casingId = stream->readFlag()
                  ? stream->readInt(DataBlockIdBits) + DataBlockObjectIdFirst
                  : 0;

   const StateData& base = defaultState();
   // Before the first preload there is no shape to check against: preload
   // finds the sequences and nodes again by name.
   const S32 sequenceCount = mShape ? S32(mShape->sequences.size()) : S32_MAX;
   const S32 nodeCount = mShape ? S32(mShape->nodes.size()) : S32_MAX;
   for (S32 i = 0; i < MaxStates; ++i)
   {
      // A clear flag leaves the record as it is; for a new datablock that means the defaults of
      // StateData.
      if (!stream->readFlag())
         continue;
      StateData& s = state[i];
      s.name = stream->readSTString(true);
      // Read to stay in step with the writer, then replaced by the slot number, so that a record's
      // index always matches its place in the array.
      stream->read(&s.index);
      s.index = i;
      S32* const transitions[] = {&s.transition.loaded[0], &s.transition.loaded[1], &s.transition.ammo[0],
                                  &s.transition.ammo[1],   &s.transition.target[0], &s.transition.target[1],
                                  &s.transition.wet[0],    &s.transition.wet[1],    &s.transition.trigger[0],
                                  &s.transition.trigger[1], &s.transition.timeout};
      // Sized for the transitions and used again below for shorter runs of flags and settings.
      S32 fields[TransitionCount];
      readFieldRun(stream, fields, FirstTransitionRun, StateBits);
      readFieldRun(stream, fields + FirstTransitionRun, TransitionCount - FirstTransitionRun, StateBits);
      // Undoes the plus 1 of packData: 0 becomes -1, and 31 becomes 30, the last state.
      for (S32 k = 0; k < TransitionCount; ++k)
         *transitions[k] = checkedIndex(fields[k] - 1, MaxStates);
      // The default is stored first, so an omitted value replaces whatever an earlier read left in
      // the record.
      s.timeoutValue = base.timeoutValue;
      if (stream->readFlag())
         stream->read(&s.timeoutValue);
      readFieldRun(stream, fields, 5, 1);
      s.waitForTimeout = fields[0];
      s.fire = fields[1];
      s.ejectShell = fields[2];
      s.scaleAnimation = fields[3];
      s.direction = fields[4];
      s.energyDrain = base.energyDrain;
      if (stream->readFlag())
         stream->read(&s.energyDrain);
      readFieldRun(stream, fields, 3, StateData::NumLoadedBits);
      // The 3-bit fields can hold numbers beyond the last constant: 3..7 for loaded, 5..7 for spin
      // and 4..7 for recoil. These fall back to the neutral setting.
      s.loaded = fields[0] > StateData::NotLoaded ? S32(StateData::IgnoreLoaded) : fields[0];
      s.spin = fields[1] > StateData::FullSpin ? S32(StateData::IgnoreSpin) : fields[1];
      s.recoil = fields[2] > StateData::HeavyRecoil ? S32(StateData::NoRecoil) : fields[2];
      // An index that is negative or beyond the loaded shape becomes -1, which means no sequence.
      // While no shape is loaded the limit is S32_MAX, so just the negative ones are refused.
      s.sequence = stream->readFlag() ? checkedIndex(stream->readSignedInt(16), sequenceCount) : base.sequence;
      s.sequenceVis =
         stream->readFlag() ? checkedIndex(stream->readSignedInt(16), sequenceCount) : base.sequenceVis;
      readFieldRun(stream, fields, 3, 1);
      s.flashSequence = fields[0];
      s.ignoreLoadedForReady = fields[1];
      if (fields[2])
      {
         s.emitterId = stream->readInt(DataBlockIdBits) + DataBlockObjectIdFirst;
         // May give null if the emitter datablock is not there yet. The id is stored beforehand so
         // that preload can try again.
         s.emitter = asEmitterData(Sim::findObject(SimObjectId(s.emitterId)));
         stream->read(&s.emitterTime);
         stream->read(&s.emitterNode);
         s.emitterNode = checkedIndex(s.emitterNode, nodeCount);
         stream->read(&s.emitterDirection.x);
         stream->read(&s.emitterDirection.y);
         stream->read(&s.emitterDirection.z);
      }
      else
      {
         // The id has to be cleared along with the reference; an old id would make preload look up
         // an emitter this state no longer has.
         s.emitter = nullptr;
         s.emitterId = 0;
      }
      if (stream->readFlag())
      {
         stream->read(&s.billboardScale);
         stream->read(&s.billboardColor.red);
         stream->read(&s.billboardColor.green);
         stream->read(&s.billboardColor.blue);
         stream->read(&s.billboardColor.alpha);
         stream->read(&s.billboardColorFade);
         stream->read(&s.billboardNode);
         s.billboardNode = checkedIndex(s.billboardNode, nodeCount);
         s.billboardClampAll = stream->readFlag();
         stream->read(&s.billboardZRot);
         s.billboardClampZ = stream->readFlag();
         stream->read(&s.billboardOffsetToCamera);
      }
   }
   // Tells onAdd that the records are filled, so it does not build over them from script arrays
   // that were not received.
   statesLoaded = true;
}
