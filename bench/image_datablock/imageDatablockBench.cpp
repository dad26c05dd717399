// The mounted image datablock on the wire against protobuf, and the per-tick
// cost of 4,000 image slots.
//
// An image with 31 named states (transitions, timings, sequences, every
// third state with an emitter, every seventh a firing state, a light) is
// written with packData and read back with unpackData into a second
// datablock, round after round; protobuf encodes the same fields (copied
// from the datablock into a reused message, serialized into a reused
// string) and decodes them (parsed, copied back into a datablock with the
// names interned and the emitter looked up, as unpackData does).  Reported:
// bytes per image and nanoseconds per encode and per decode, the fastest
// of seven runs each, the two sides taking turns.  Targets: no more bytes than protobuf, within 2x its
// time.
//
// Then 1,000 static shapes carry four images each whose states cycle on
// their timeouts (Ready, Fire, Reload): every tick runs each shape's
// processTick as the server's process list does; heap allocations during
// 1,000 ticks are counted after 100 ticks of warm-up.  Target: none.
#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "game/fx/particleEmitterData.h"
#include "game/staticShape.h"
#include "sim/netStringTable.h"
#include "shapes/shapeDesc.h"

#include "../benchCounting.h"
#include "imageBenchMessage.pb.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Repetitions inside one timed run. nsPerRound divides the whole interval by this, so the cost of
// reading the clock twice is spread over 20,000 rounds.
constexpr U32 Rounds = 20000;
constexpr U32 Runs = 7;
constexpr U32 TickShapes = 1000;
// These ticks run before the counter is read, so allocations the shapes make only while starting
// up stay out of the count.
constexpr U32 WarmUpTicks = 100;
constexpr U32 CountedTicks = 1000;

// Both images use this shape. Their states name its sequences "fire" and "reload", and the wire
// image's emitter states name its node MountFX, so a rename here has to be repeated in
// makeWireImage and makeTickImage.
const char* const GunShape = R"(
node root
node mountPoint parent root translate 0 -0.1 -0.05
node MountFX parent root translate 0 0.5 0.05
node ejectPoint parent root translate 0.05 0.1 0.05
object body node root
mesh box 0.1 0.6 0.1
detail detail64 64
sequence fire keys 4 duration 0.2
spin root 0 0 1
sequence reload keys 4 duration 0.5
spin root 1 0 0
)";

const char* const PostShape = R"(
node root
node mount0 parent root translate 0.5 0 1
node mount1 parent root translate -0.5 0 1
node mount2 parent root translate 0 0.5 1
node mount3 parent root translate 0 -0.5 1
object body node root
mesh box 1 1 2 at 0 0 1
detail detail64 64
)";

// Builds a shape from its text and puts it in the shared resource manager under the path that
// datablocks give as shapeName, so no shape file is needed. It has to run before a datablock that
// names the path is preloaded. A text that doesn't build prints its error and returns false, which
// ends main with 1.
bool installShape(const char* path, const char* text)
{
   std::string error;
   TSShape* shape = buildShapeFromText(text, error);
   if (!shape)
   {
      std::fprintf(stderr, "%s: %s\n", path, error.c_str());
      return false;
   }
   // The path is set before add, because add is handed only the shape and no name to file it
   // under.
   shape->setPath(path);
   ResourceMgr::getShared()->add(shape);
   return true;
}

// Interns the text, so the result doesn't depend on the caller's buffer. That matters for
// makeWireImage, which formats each state name into the same 32 characters.
StringTableEntry st(const char* text) { return StringTable->insert(text, true); }

// Takes a new datablock through id, registration and, if asked, preload; the || chain stops at the
// first step that fails. The error buffer starts zeroed, so a failure before preload prints an
// empty message instead of stray memory.
template <class T>
bool addDataBlock(T* block, bool preload)
{
   char error[SimDataBlock::PreloadErrorSize] = {};
   if (!block->assignId() || !block->registerObject() || (preload && !block->preload(true, error)))
   {
      std::fprintf(stderr, "datablock: %s\n", error);
      return false;
   }
   return true;
}

// Fills the per-field state arrays; addDataBlock then has the datablock turn them into the state
// records that toMessage reads. The emitter must already be registered, since it crosses the wire
// as its id. Returns null if the datablock can't be added.
ShapeBaseImageData* makeWireImage(NewParticleEmitterDataBlock* smoke)
{
   auto* image = new ShapeBaseImageData;
   image->shapeName = st("shapes/benchgun.dts");
   image->lightType = ShapeBaseImageData::WeaponFireLight;
   image->mountOffset.setPosition(Point3F(0.1f, 0.2f, 0.0f));
   char name[32];
   // The index wraps at MaxStates, so with 31 states the timeout of State30 leads to "State31 %
   // 31", that is State0, and the timeouts form a closed ring.
   auto stateName = [&](S32 i) {
      std::snprintf(name, sizeof(name), "State%d", i % ShapeBaseImageData::MaxStates);
      return st(name);
   };
   for (S32 i = 0; i < ShapeBaseImageData::MaxStates; ++i)
   {
      image->stateName[i] = stateName(i);
      image->stateTransitionTimeout[i] = stateName(i + 1);
      image->stateTransitionTriggerDown[i] = st("State0");
      // Eight states, 0 to 28 in steps of four, get this extra transition. The last one wraps: 28
      // + 5 = 33, which becomes State2.
      if (i % 4 == 0)
         image->stateTransitionNoAmmo[i] = stateName(i + 5);
      // Values repeat with different periods so that neighbouring states differ. State8, for
      // example, has a timeout of 0.3, fires and ejects a shell (8 % 7 is 1), plays "reload", and
      // has spin 3 and loaded 2.
      image->stateTimeoutValue[i] = 0.1f * F32(i % 5);
      image->stateFire[i] = i % 7 == 1;
      image->stateEjectShell[i] = i % 7 == 1;
      image->stateSequence[i] = st(i % 2 ? "fire" : "reload");
      image->stateScript[i] = st("onState");
      image->stateSpin[i] = i % 5;
      image->stateLoaded[i] = i % 3;
      // Eleven states, 0 to 30 in steps of three, share the one emitter.
      if (i % 3 == 0)
      {
         image->stateEmitter[i] = smoke;
         image->stateEmitterTime[i] = 0.5f;
         image->stateEmitterNode[i] = st("MountFX");
         image->stateEmitterDirection[i] = Point3F(0.0f, 1.0f, 0.0f);
      }
   }
   return addDataBlock(image, true) ? image : nullptr;
}

// --- protobuf's side ----------------------------------------------------------------------

void putMatrix(const MatrixF& m, google::protobuf::RepeatedField<float>* out)
{
   // The message is reused round after round, so the previous values must go first. A matrix equal
   // to MatrixF() leaves the field empty, which getMatrix turns back into the identity.
   out->Clear();
   if (m == MatrixF())
      return;
   // Only the first 12 of the 16 elements are sent; the receiver keeps the identity's last four.
   for (S32 i = 0; i < 12; ++i)
      out->Add(m[i]);
}

void getMatrix(const google::protobuf::RepeatedField<float>& in, MatrixF* m)
{
   // The target is reused too, so it is reset before the size is looked at. Any size other than
   // 12, including the empty field, leaves the identity.
   m->identity();
   if (in.size() == 12)
      for (S32 i = 0; i < 12; ++i)
         (*m)[i] = in.Get(i);
}

void toMessage(const ShapeBaseImageData& d, ImageBenchData* m)
{
   m->set_compute_crc(d.computeCRC);
   m->set_crc(d.mCRC);
   m->set_emap(d.emap);
   m->set_shape_file(d.shapeName ? d.shapeName : "");
   m->set_mount_point(d.mountPoint);
   putMatrix(d.mountOffset, m->mutable_mount_offset());
   putMatrix(d.eyeOffset, m->mutable_eye_offset());
   m->set_correct_muzzle_vector(d.correctMuzzleVector);
   m->set_first_person(d.firstPerson);
   m->set_mass(d.mass);
   m->set_uses_energy(d.usesEnergy);
   m->set_min_energy(d.minEnergy);
   m->set_has_flash(d.hasFlash);
   m->set_cloakable(d.cloakable);
   m->set_light_type(U32(d.lightType));
   // Cleared even when there is no light, so the colour count tells the reader whether a colour
   // was sent: fromMessage takes one only when it finds four values.
   m->mutable_light_color()->Clear();
   if (d.lightType != ShapeBaseImageData::NoLight)
   {
      m->set_light_radius(d.lightRadius);
      m->set_light_time(d.lightTime);
      for (F32 c : {d.lightColor.red, d.lightColor.green, d.lightColor.blue, d.lightColor.alpha})
         m->add_light_color(c);
   }
   m->set_shell_exit_x(d.shellExitDir.x);
   m->set_shell_exit_y(d.shellExitDir.y);
   m->set_shell_exit_z(d.shellExitDir.z);
   m->set_shell_exit_variance(d.shellExitVariance);
   m->set_shell_velocity(d.shellVelocity);
   m->set_bullet_hit_decal_name(d.bulletHitDecalName ? d.bulletHitDecalName : "");
   m->set_bullet_glass_hit_decal_name(d.bulletGlassHitDecalName ? d.bulletGlassHitDecalName : "");
   m->set_glass_emitter(d.glassEmitter ? d.glassEmitter : "");
   m->set_casing_id(0);

   auto* states = m->mutable_states();
   // Counts the state messages filled this time. It can fall behind the position in d.state,
   // because unnamed states are skipped, so each message also carries its own index.
   S32 used = 0;
   for (const ShapeBaseImageData::StateData& s : d.state)
   {
      if (!s.name || !s.name[0])
         continue;
      // Reuses the messages left from the round before and adds one only when they run out: 31
      // additions in the first round for the wire image, then none.
      ImageBenchState* out = used < states->size() ? states->Mutable(used) : states->Add();
      ++used;
      out->set_name(s.name);
      out->set_index(s.index);
      auto* t = out->mutable_transitions();
      t->Clear();
      // Eleven targets in a fixed order, with the timeout last at position 10. fromMessage assigns
      // them by position, so both lists must change together.
      for (S32 to : {s.transition.loaded[0], s.transition.loaded[1], s.transition.ammo[0], s.transition.ammo[1],
                     s.transition.target[0], s.transition.target[1], s.transition.wet[0], s.transition.wet[1],
                     s.transition.trigger[0], s.transition.trigger[1], s.transition.timeout})
         t->Add(to);
      out->set_timeout_value(s.timeoutValue);
      out->set_wait_for_timeout(s.waitForTimeout);
      out->set_fire(s.fire);
      out->set_eject_shell(s.ejectShell);
      out->set_scale_animation(s.scaleAnimation);
      out->set_direction(s.direction);
      out->set_energy_drain(s.energyDrain);
      out->set_loaded(U32(s.loaded));
      out->set_spin(U32(s.spin));
      out->set_recoil(U32(s.recoil));
      out->set_sequence(s.sequence);
      out->set_sequence_vis(s.sequenceVis);
      out->set_flash_sequence(s.flashSequence);
      out->set_ignore_loaded_for_ready(s.ignoreLoadedForReady);
      // A pointer means nothing on the wire, so the id goes instead, with 0 for no emitter.
      out->set_emitter_id(s.emitter ? U32(s.emitterId) : 0);
      out->set_emitter_time(s.emitterTime);
      out->set_emitter_node(s.emitterNode);
      out->set_emitter_direction_x(s.emitterDirection.x);
      out->set_emitter_direction_y(s.emitterDirection.y);
      out->set_emitter_direction_z(s.emitterDirection.z);
   }
   // Drops what an earlier image with more named states left behind. With 31 messages present and
   // 28 used, the last three go.
   while (states->size() > used)
      states->RemoveLast();
}

// The reverse of toMessage. Strings are interned again and emitter ids are looked up, so the timed
// decode includes that work. State records that the message doesn't mention keep what they held.
void fromMessage(const ImageBenchData& m, ShapeBaseImageData* d)
{
   d->computeCRC = m.compute_crc();
   d->mCRC = m.crc();
   d->emap = m.emap();
   d->shapeName = st(m.shape_file().c_str());
   d->mountPoint = m.mount_point();
   getMatrix(m.mount_offset(), &d->mountOffset);
   getMatrix(m.eye_offset(), &d->eyeOffset);
   d->correctMuzzleVector = m.correct_muzzle_vector();
   d->firstPerson = m.first_person();
   d->mass = m.mass();
   d->usesEnergy = m.uses_energy();
   d->minEnergy = m.min_energy();
   d->hasFlash = m.has_flash();
   d->cloakable = m.cloakable();
   d->lightType = S32(m.light_type());
   d->lightRadius = m.light_radius();
   d->lightTime = m.light_time();
   if (m.light_color_size() == 4)
      d->lightColor = ColorF(m.light_color(0), m.light_color(1), m.light_color(2), m.light_color(3));
   d->shellExitDir.set(m.shell_exit_x(), m.shell_exit_y(), m.shell_exit_z());
   d->shellExitVariance = m.shell_exit_variance();
   d->shellVelocity = m.shell_velocity();
   d->bulletHitDecalName = st(m.bullet_hit_decal_name().c_str());
   d->bulletGlassHitDecalName = st(m.bullet_glass_hit_decal_name().c_str());
   d->glassEmitter = st(m.glass_emitter().c_str());
   d->casingId = S32(m.casing_id());
   for (const ImageBenchState& in : m.states())
   {
      const S32 index = in.index();
      // The index selects an element of d->state and the loop below reads transitions 0 to 10, so
      // a state that fails either condition is skipped whole, before anything is written.
      if (index < 0 || index >= ShapeBaseImageData::MaxStates || in.transitions_size() != 11)
         continue;
      ShapeBaseImageData::StateData& s = d->state[index];
      s.name = st(in.name().c_str());
      s.index = index;
      // Same order as the list in toMessage.
      S32* t[] = {&s.transition.loaded[0], &s.transition.loaded[1], &s.transition.ammo[0], &s.transition.ammo[1],
                  &s.transition.target[0], &s.transition.target[1], &s.transition.wet[0], &s.transition.wet[1],
                  &s.transition.trigger[0], &s.transition.trigger[1], &s.transition.timeout};
      for (S32 k = 0; k < 11; ++k)
         *t[k] = in.transitions(k);
      s.timeoutValue = in.timeout_value();
      s.waitForTimeout = in.wait_for_timeout();
      s.fire = in.fire();
      s.ejectShell = in.eject_shell();
      s.scaleAnimation = in.scale_animation();
      s.direction = in.direction();
      s.energyDrain = in.energy_drain();
      s.loaded = S32(in.loaded());
      s.spin = S32(in.spin());
      s.recoil = S32(in.recoil());
      s.sequence = in.sequence();
      s.sequenceVis = in.sequence_vis();
      s.flashSequence = in.flash_sequence();
      s.ignoreLoadedForReady = in.ignore_loaded_for_ready();
      s.emitterId = S32(in.emitter_id());
      // Id 0 skips the lookup. An id that finds nothing, or an object of another type, gives null
      // through the cast.
      s.emitter = s.emitterId ? dynamic_cast<NewParticleEmitterDataBlock*>(Sim::findObject(SimObjectId(s.emitterId)))
                              : nullptr;
      s.emitterTime = in.emitter_time();
      s.emitterNode = in.emitter_node();
      s.emitterDirection.set(in.emitter_direction_x(), in.emitter_direction_y(), in.emitter_direction_z());
   }
   d->statesLoaded = true;
}

// --- timing -------------------------------------------------------------------------------

struct WireResult
{
   // Starts far above any real time, so the first run's std::min always takes the measured value.
   double encodeNs = 1e30;
   double decodeNs = 1e30;
   size_t bytes = 0;
};

// The body is a template parameter, so the compiler can inline the lambda into the loop. A run of
// 0.02 s gives 0.02 * 1e9 / 20,000 = 1,000 ns a round.
template <class Body>
double nsPerRound(Body body)
{
   const auto start = std::chrono::steady_clock::now();
   for (U32 i = 0; i < Rounds; ++i)
      body();
   return secondsSince(start) * 1e9 / Rounds;
}

/// One timed run of each side's encoding and decoding.
struct EngineSide
{
   // Allocated once, outside the timed loops. One packed image has to fit in it.
   std::vector<U8> buffer = std::vector<U8>(16384);
   ShapeBaseImageData received;

   void run(ShapeBaseImageData* image, WireResult* best)
   {
      BitStream out(buffer.data(), S32(buffer.size()));
      best->encodeNs = std::min(best->encodeNs, nsPerRound([&] {
                                   // Rewinds, so each round overwrites the last one and the
                                   // position after the loop is the size of a single image.
                                   // Decoding then reads exactly those bytes, which is why
                                   // encoding must come first.
                                   out.setPosition(0);
                                   image->packData(&out);
                                }));
      best->bytes = out.getPosition();
      BitStream in(buffer.data(), S32(best->bytes));
      best->decodeNs = std::min(best->decodeNs, nsPerRound([&] {
                                   in.setPosition(0);
                                   received.unpackData(&in);
                                }));
   }
};

struct ProtobufSide
{
   // Kept as members so that the messages and the string hold on to their storage between rounds
   // and runs.
   ImageBenchData out, in;
   std::string wire;
   ShapeBaseImageData received;

   void run(ShapeBaseImageData* image, WireResult* best)
   {
      best->encodeNs = std::min(best->encodeNs, nsPerRound([&] {
                                   toMessage(*image, &out);
                                   out.SerializeToString(&wire);
                                }));
      best->bytes = wire.size();
      best->decodeNs = std::min(best->decodeNs, nsPerRound([&] {
                                   // Parsing clears the message first, so states don't pile up
                                   // over the rounds.
                                   in.ParseFromString(wire);
                                   fromMessage(in, &received);
                                }));
   }
};

// --- 4,000 slots --------------------------------------------------------------------------

ShapeBaseImageData* makeTickImage()
{
   auto* image = new ShapeBaseImageData;
   image->shapeName = st("shapes/benchgun.dts");
   const char* names[] = {"Ready", "Fire", "Reload"};
   const F32 timeouts[] = {0.1f, 0.05f, 0.2f};
   // Each state times out into the next and Reload returns to Ready, a cycle of 0.1 + 0.05 + 0.2 =
   // 0.35 s.
   for (S32 i = 0; i < 3; ++i)
   {
      image->stateName[i] = st(names[i]);
      image->stateTransitionTimeout[i] = st(names[(i + 1) % 3]);
      image->stateTimeoutValue[i] = timeouts[i];
      image->stateSequence[i] = st(i == 2 ? "reload" : "fire");
   }
   // Index 1 is "Fire" in names.
   image->stateFire[1] = true;
   return addDataBlock(image, true) ? image : nullptr;
}

void runSlots(ShapeBaseImageData* image)
{
   auto* data = new StaticShapeData;
   data->shapeName = st("shapes/benchpost.dts");
   if (!addDataBlock(data, true))
      return;
   std::vector<StaticShape*> shapes;
   for (U32 i = 0; i < TickShapes; ++i)
   {
      auto* shape = new StaticShape;
      shape->setDataBlock(data);
      if (!shape->registerObject())
      {
         std::fprintf(stderr, "a shape did not register\n");
         return;
      }
      NetStringHandle skin;
      for (U32 slot = 0; slot < ShapeBase::MaxMountedImages; ++slot)
         shape->mountImage(image, slot, true, skin);
      shapes.push_back(shape);
   }
   for (U32 tick = 0; tick < WarmUpTicks; ++tick)
      for (StaticShape* shape : shapes)
         shape->processTick(nullptr);
   // Read as a difference, since setup and warm-up have already raised the counter. The second
   // reading comes before printf and the deletions, so neither is counted.
   const U64 before = gNews.load();
   const auto start = std::chrono::steady_clock::now();
   for (U32 tick = 0; tick < CountedTicks; ++tick)
      for (StaticShape* shape : shapes)
         shape->processTick(nullptr);
   const double seconds = secondsSince(start);
   const U64 allocations = gNews.load() - before;
   // 1,000 ticks of 1,000 shapes with four slots make 4,000,000 slot ticks, so one second in total
   // would print as 250 ns.
   const double slotTicks = double(CountedTicks) * TickShapes * ShapeBase::MaxMountedImages;
   std::printf("%u slots, %u ticks: %.1f ns per slot and tick (the shape's whole tick), %llu heap allocations\n",
               TickShapes * ShapeBase::MaxMountedImages, CountedTicks, seconds * 1e9 / slotTicks,
               (unsigned long long)allocations);
   for (StaticShape* shape : shapes)
      shape->deleteObject();
}

} // namespace

int main()
{
   // The string table comes first because later steps intern names. The shapes are installed
   // before any image is made, as preloading an image needs its shape's path to resolve.
   StringTable::create();
   Con::init();
   Sim::init();
   NetStringTable::create();
   if (!installShape("shapes/benchgun.dts", GunShape) || !installShape("shapes/benchpost.dts", PostShape))
      return 1;
   // Registered without preload: here it serves as an object with an id that both decoders can
   // find.
   auto* smoke = new NewParticleEmitterDataBlock;
   if (!addDataBlock(smoke, false))
      return 1;
   ShapeBaseImageData* image = makeWireImage(smoke);
   ShapeBaseImageData* ticking = makeTickImage();
   if (!image || !ticking)
      return 1;

   // The sides take turns, so that other work on the machine disturbs both
   // alike; the fastest run of each counts.
   WireResult engine, proto;
   EngineSide engineSide;
   ProtobufSide protobufSide;
   for (U32 run = 0; run < Runs; ++run)
   {
      engineSide.run(image, &engine);
      protobufSide.run(image, &proto);
   }
   // Spot check on the last state, whose timeout wraps round to State0. A mismatch is reported,
   // but the figures are still printed.
   if (engineSide.received.state[30].transition.timeout != image->state[30].transition.timeout ||
       protobufSide.received.state[30].transition.timeout != image->state[30].transition.timeout)
      std::fprintf(stderr, "the states differ after the round trip\n");
   std::printf("an image of 31 named states, %u rounds, fastest of %u runs:\n", Rounds, Runs);
   std::printf("  engine:   %5zu bytes  encode %8.1f ns  decode %8.1f ns\n", engine.bytes, engine.encodeNs,
               engine.decodeNs);
   std::printf("  protobuf: %5zu bytes  encode %8.1f ns  decode %8.1f ns\n", proto.bytes, proto.encodeNs,
               proto.decodeNs);
   // Below 1 the engine is smaller or faster.
   std::printf("  engine / protobuf: bytes %.2f, encode %.2f, decode %.2f\n", double(engine.bytes) / double(proto.bytes),
               engine.encodeNs / proto.encodeNs, engine.decodeNs / proto.decodeNs);
   runSlots(ticking);
   return 0;
}
