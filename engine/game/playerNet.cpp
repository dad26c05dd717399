// Player networking: what of the character's game state travels to the
// ghost, the operations that mark it, and the speech commands the ghost
// turns into script calls.
#include "game/player.h"

#include "console/callbackName.h"
#include "console/console.h"
#include "console/sim.h"
#include "console/simChanges.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/aiNavigator.h"
#include "gui/core/guiControl.h"
#include "math/mRandom.h"
#include "platform/formatNumber.h"
#include "platform/platform.h"
#include "sim/netConnection.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

/// Ghost indices above this name no ghost.
constexpr U32 MaxGhostIndex = 4095;

/// The speech functions every speaking ghost calls, found without their
/// texts being compared each time.
Con::CallbackName sSpeakTS{"SpeakTS"};
Con::CallbackName sShutUp{"ShutUp"};
Con::CallbackName sUpdateBubblePosTS{"UpdateBubblePosTS"};

/// The ghost an index names, or null with the error line.
NetObject* resolveGhostIndex(NetConnection* connection, U32 index, const char* missing)
{
   NetObject* object = index <= MaxGhostIndex ? connection->resolveGhost(S32(index)) : nullptr;
   if (!object)
      Con::errorf("%s", missing);
   return object;
}

/// The ghost the next index names, or null with the error line.
NetObject* readGhostIndex(NetConnection* connection, BitStream* stream, const char* missing)
{
   return resolveGhostIndex(connection, U32(stream->readInt(32)), missing);
}

/// The ghost a flagged index names, or null (with the error line when the
/// index names none).
NetObject* readGhostRef(NetConnection* connection, BitStream* stream, const char* missing)
{
   return stream->readFlag() ? readGhostIndex(connection, stream, missing) : nullptr;
}

/// Empty for a name never set.
const char* text(StringTableEntry name) { return name ? name : ""; }

/// Reads a name into *name; an unchanged name keeps its entry without
/// interning the text again (most updates resend the same names).
void readName(BitStream* stream, StringTableEntry* name)
{
   char buffer[256];
   stream->readString(buffer);
   const char* old = *name;
   if (!old || old[0] != buffer[0] || (buffer[0] && strcmp(old + 1, buffer + 1) != 0))
      *name = StringTable->insert(buffer, true);
}

/// readName of each; a run of empty names is read in one step, and the
/// names it finds already empty are left alone.
template <std::size_t Count>
void readNames(BitStream* stream, StringTableEntry* const (&names)[Count])
{
   // Where all of them can be looked at inside the read limit at once.
   BitStream::RoomyReader roomy(stream, S32(Count) * 10);
   if (roomy.fits() && roomy.skipEmptyStrings(S32(Count)))
   {
      roomy.done();
#pragma GCC unroll 8
      for (StringTableEntry* name : names)
         if (!*name || **name)
            *name = StringTable->insert("", true);
      return;
   }
   const S32 empty = stream->emptyStringsAhead(S32(Count));
   stream->skipEmptyStrings(empty);
#pragma GCC unroll 8
   for (S32 i = 0; i < empty; ++i)
      if (!*names[i] || **names[i])
         *names[i] = StringTable->insert("", true);
#pragma GCC unroll 8
   for (S32 i = empty; i < S32(Count); ++i)
      readName(stream, names[i]);
}

/// Reads a raw 32-bit field; a short packet leaves *value as it was.
void readRaw(BitStream* stream, S32* value)
{
   const U32 before = stream->getCurPos();
   const S32 read = stream->readInt(32);
   if (stream->getCurPos() != before)
      *value = read;
}

/// At most size - 1 characters of text, terminated (the rest of the
/// buffer is left as it is).
void copyName(char* buffer, std::size_t size, const char* text)
{
   const std::size_t length = strnlen(text, size - 1);
   memmove(buffer, text, length);
   buffer[length] = 0;
}

/// A point as "%f %f %f" in a buffer of at least 128 bytes.  Texts of 21
/// characters at most come out of formatFixed below 2^40, so only larger
/// coordinates ever reach the C library.
void formatPoint(char (&buffer)[128], const Point3F& point)
{
   std::size_t at = 0;
   const F32 coordinates[3] = {point.x, point.y, point.z};
   for (U32 i = 0; i < 3; ++i)
   {
      if (i && at + 1 < sizeof(buffer))
         buffer[at++] = ' ';
      const int length = formatFixed(buffer + at, sizeof(buffer) - at, coordinates[i]);
      at += std::min<std::size_t>(std::size_t(length), sizeof(buffer) - at - 1);
   }
}

/// A point's "%f %f %f" text, formatted again only when a coordinate
/// changed bit for bit (so -0 and 0, and every NaN, keep their own texts).
struct PointText
{
   U32 bits[3] = {};
   bool made = false;
   char text[128];

   const char* of(const Point3F& point)
   {
      U32 now[3];
      static_assert(sizeof(now) == sizeof(F32) * 3);
      const F32 coordinates[3] = {point.x, point.y, point.z};
      memcpy(now, coordinates, sizeof(now));
      if (!made || memcmp(now, bits, sizeof(now)) != 0)
      {
         formatPoint(text, point);
         memcpy(bits, now, sizeof(now));
         made = true;
      }
      return text;
   }
};

/// An integer's "%d" text, with a fixed suffix, formatted again only when
/// the integer changed.
template <std::size_t Size>
struct IntegerText
{
   S32 value = 0;
   bool made = false;
   char text[Size];

   const char* of(S32 now, const char* suffix = "")
   {
      if (!made || now != value)
      {
         // An integer takes at most 11 characters.
         const int length = formatInteger(text, Size, now);
         copyName(text + length, Size - std::size_t(length), suffix);
         value = now;
         made = true;
      }
      return text;
   }
};

} // namespace

/// "SpeakTS" is called with these texts themselves.  While the call runs
/// they are its own: script may delete the character, or make it speak
/// again, meanwhile, so a character deleted then leaves them to the call to
/// free, and one that needs texts meanwhile gets new ones (speechTexts).
struct Player::SpeechTexts
{
   PointText anchor;
   PointText position;
   IntegerText<16> values[2];
   /// "%d.clearSpeechBubble();" of the character's id.
   IntegerText<64> clear;
   /// The bubble's id, for its position updates.
   IntegerText<16> bubble;
   /// The bubble name the call gets.
   char bubbleName[Player::SpeechNameSize];
   /// A call holds them; the character let go of them meanwhile.
   bool inCall = false;
   bool dropped = false;
};

void Player::SpeechTextsDeleter::operator()(SpeechTexts* texts) const
{
   if (texts->inCall)
      texts->dropped = true;
   else
      delete texts;
}

namespace {

/// Whether two names, each clear past its end, are the same: where their
/// first 16 bytes are and the text ends among them, so are the rest.
bool sameSpeechName(const char (&a)[Player::SpeechNameSize], const char (&b)[Player::SpeechNameSize])
{
   if (memcmp(a, b, 16) != 0)
      return false;
   return a[15] == 0 || memcmp(a + 16, b + 16, sizeof(a) - 16) == 0;
}

} // namespace

// --- marking -----------------------------------------------------------------------------

void Player::setInParty(bool inParty)
{
   mInParty = inParty;
   setMaskBits(PartyMask);
}

void Player::setOskel(bool on)
{
   mIsOskel = on;
   setMaskBits(PartyMask);
}

void Player::setPrane(bool on)
{
   mIsPrane = on;
   setMaskBits(PartyMask);
}

void Player::setIsEnemy(bool enemy)
{
   mIsEnemy = enemy;
   setMaskBits(CombatMask);
}

void Player::setInCombat(bool inCombat)
{
   mInCombat = inCombat;
   // The idle changes between its combat and its normal form.
   if (!isGhost())
      playAnimState(getRandomFloat(0.0f, 1.0f));
   setMaskBits(CombatMask);
   // Perfect special kills count per combat; navigation rests meanwhile.
   if (inCombat)
   {
      if (Player* server = getServerObject())
         server->mPerfectSpecialKills = 0;
      if (mNavigator)
         mNavigator->onDisablingNavigation(this);
   }
}

void Player::setRingMode(S32 mode)
{
   mRingMode = mode;
   setMaskBits(CombatMask);
}

void Player::markContextIconsEnabled(bool enabled)
{
   mContextIconsEnabled = enabled;
   setMaskBits(ContextIconsMask);
}

void Player::setSpeechCommand(S32 command, const char* bubbleName, S32 value1, S32 value2)
{
   mSpeechCommand = command;
   // The name kept clear past its end, so that it is copied and compared whole.
   static_assert(sizeof(mSpeechNameCode.text()) == SpeechNameSize);
   mSpeechNameCode.set(bubbleName ? bubbleName : "");
   memcpy(mSpeechBubbleName, mSpeechNameCode.text(), sizeof(mSpeechBubbleName));
   mSpeechBubbleLookedUp = false;
   mSpeechValue1 = value1;
   mSpeechValue2 = value2;
   setMaskBits(SpeechMask);
}

void Player::setOpponent(Player* opponent)
{
   mOpponent = opponent;
   setMaskBits(CombatMask);
}

void Player::setOpponentProp(SimObject* prop)
{
   mOpponentProp = prop;
   setMaskBits(CombatMask);
}

GuiControl* Player::getSpeechBubble() const { return dynamic_cast<GuiControl*>(mSpeechBubble.getObject()); }

// --- updates -----------------------------------------------------------------------------

/// The most bits of a quiet update (the parents' clear flags, no look
/// changes, every name empty): the flags and fields of each group at their
/// longest, the speech name raw.
constexpr S32 MaxQuietUpdateBits = (ShapeBase::QuietFlagCount + 7) + (3 + BitStream::MaxCodedTextBits + 64) +
                                   (4 + CrapHandler::ChangeCountBits) + 4 * 10 + 1 + 5 * 10 + (5 + 32) +
                                   (32 + 3) + 32 + (1 + 32);

template <class Out>
inline void Player::packGroups(NetConnection* connection, U32 mask, Out& out, bool quietParents)
{
   // A writer of a quiet update has room for all of it and is only given
   // empty names and no look changes.
   constexpr bool checked = std::is_same_v<Out, BitStream>;
   // Each run of flags goes out as one field (the same bits as one by one);
   // the flag that guards a field ends its run.  A quiet update's parent
   // part is clear flags only, so they lead this run.
   BitStream::FlagWord head;
   if (quietParents)
      for (S32 i = 0; i < QuietFlagCount; ++i)
         head.add(false);
   if (head.add(mask & InitialUpdateMask))
      head.add(spawnAsleep);
   if (head.add(mask & PartyMask))
   {
      head.add(mInParty);
      head.add(mIsOskel);
      head.add(mIsPrane);
   }
   head.add((mask & SpeechMask) && !(mask & InitialUpdateMask) && mSpeechCommand != NoSpeech);
   if (out.writeFlags(head))
   {
      out.writeSignedInt(mSpeechCommand, 3);
      out.writeString(mSpeechNameCode);
      out.writeSignedInt(mSpeechValue1, 32);
      out.writeSignedInt(mSpeechValue2, 32);
   }
   BitStream::FlagWord middle;
   middle.add(mHasSomethingToSay);
   if (middle.add(mask & ContextIconsMask))
      middle.add(mContextIconsEnabled);
   const bool crap = middle.add(mask & CrapMask);
   // A count of no changes goes out with the flags.
   const bool quietCrap = crap && !mCrap.hasChanges();
   if (quietCrap)
      middle.addInt(0, CrapHandler::ChangeCountBits);
   out.writeFlags(middle);
   if (crap)
   {
      if constexpr (checked)
      {
         if (!quietCrap)
            mCrap.packChanges(&out);
         out.writeStrings({mEyebrowsPart, mEyesPart, mNosePart, mMouthPart});
      }
      else
         out.writeEmptyStrings(4);
   }
   if (!out.writeFlag(mask & CombatMask))
      return;
   if constexpr (checked)
      out.writeStrings({text(mCurrentMountPropName), text(mAltCurrentMountPropName), text(mPersistentPropName),
                        text(combatItemDistributor), text(adventureItemDistributor)});
   else
      out.writeEmptyStrings(5);
   // The counters are raw 32-bit fields that share a word with the flags.
   BitStream::FlagWord state;
#pragma GCC unroll 8
   for (bool flag : {mInCombat, mIsSummon, mIsEnemy, mSelected, mSelectable})
      state.add(flag);
   state.addInt(U32(mHitCounter), 32);
   out.writeFlags(state);
   BitStream::FlagWord tail;
   tail.addInt(U32(mRingMode), 32);
   tail.add(manualDeathAnimation);
   tail.add(mChangeableAnimReverse);
   tail.add(mOpponent != nullptr);
   if (out.writeFlags(tail))
      out.writeInt(connection->getGhostIndex(mOpponent), 32);
   NetObject* prop = dynamic_cast<NetObject*>(mOpponentProp.getObject());
   if (out.writeFlag(prop != nullptr))
      out.writeInt(connection->getGhostIndex(prop), 32);
}

inline bool Player::sendsEmptyNames(U32 mask) const
{
   auto empty = [](StringTableEntry name) { return !name || !*name; };
   if ((mask & CrapMask) &&
       !(empty(mEyebrowsPart) && empty(mEyesPart) && empty(mNosePart) && empty(mMouthPart)))
      return false;
   return !(mask & CombatMask) ||
          (empty(mCurrentMountPropName) && empty(mAltCurrentMountPropName) && empty(mPersistentPropName) &&
           empty(combatItemDistributor) && empty(adventureItemDistributor));
}

U32 Player::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   // Most updates are quiet ones: where the stream has room for the
   // longest, they go out with one check of the limit, their bits gathered
   // in a register.
   const bool quiet = !(mask & QuietUpdateExcludes);
   if (quiet && !((mask & CrapMask) && mCrap.hasChanges()) && sendsEmptyNames(mask))
   {
      BitStream::WordWriter words(stream, MaxQuietUpdateBits);
      if (words.fits())
      {
         packGroups(connection, mask, words, true);
         words.done();
         return 0;
      }
   }
   const U32 retMask = quiet ? 0 : Parent::packUpdate(connection, mask, stream);
   packGroups(connection, mask, *stream, quiet);
   return retMask;
}

void Player::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   // The clear flags of a quiet parent part read as the parents would read
   // them (on a sound stream: a failed one reads them differently), in the
   // same look as the flags after them.
   BitStream::FlagReader head(stream);
   if (head.peek(QuietFlagCount) == 0 && stream->isValid() && !NetConnection::hasLastError())
      head.skip(QuietFlagCount);
   else
   {
      Parent::unpackUpdate(connection, stream);
      head = BitStream::FlagReader(stream);
   }
   if (head.take())
      spawnAsleep = head.take();
   if (head.take())
   {
      mInParty = head.take();
      mIsOskel = head.take();
      mIsPrane = head.take();
   }
   // The speech calls go into script, which may delete this ghost: they
   // wait until the whole update is read.
   const bool speech = head.take();
   head.end();
   S32 command = NoSpeech;
   S32 values[2] = {};
   if (speech)
   {
      // Most commands repeat the name: where it is the last one received
      // and the group lies inside the read limit, read with one check of it.
      BitStream::RoomyReader roomy(stream, 3 + 1 + BitStream::MaxCodedTextBits + 64);
      bool read = false;
      if (roomy.fits())
      {
         command = roomy.readSignedInt(3);
         read = roomy.skipString(mSpeechNameCode);
         if (read)
         {
            values[0] = roomy.readSignedInt(32);
            values[1] = roomy.readSignedInt(32);
         }
         roomy.done();
      }
      else
         command = stream->readSignedInt(3);
      if (!read)
      {
         readSpeechName(stream);
         values[0] = stream->readSignedInt(32);
         values[1] = stream->readSignedInt(32);
      }
      mSpeechCommand = command;
      mSpeechValue1 = values[0];
      mSpeechValue2 = values[1];
   }
   BitStream::FlagReader middle(stream);
   mHasSomethingToSay = middle.take();
   if (middle.take())
      mContextIconsEnabled = middle.take();
   const bool crap = middle.take();
   middle.end();
   if (crap)
   {
      // A count of no changes (inside the read limit) reads as nothing.
      if (stream->nextBitsAreClear(CrapHandler::ChangeCountBits))
         stream->skipBits(CrapHandler::ChangeCountBits);
      else
         mCrap.unpackChanges(stream);
      readNames(stream, {&mEyebrowsPart, &mEyesPart, &mNosePart, &mMouthPart});
   }
   if (stream->readFlag())
      readCombatGroup(connection, stream);
   if (speech && stream->isValid())
      runSpeechCommand(command, values[0], values[1]);
}

void Player::readSpeechName(BitStream* stream)
{
   char name[256];
   if (!stream->readString(name, mSpeechNameCode) && strcmp(name, mSpeechNameCode.text()) != 0)
      mSpeechNameCode.set(name);
}

void Player::readCombatGroup(NetConnection* connection, BitStream* stream)
{
   static const char* const missingOpponent = "Player::unpackUpdate tried to find non-existant player.";
   static const char* const missingProp = "Player::unpackUpdate tried to find non-existant prop.";
   // Empty names and the fields after them at their longest: where they lie
   // inside the read limit (most updates), read with one check of it.
   constexpr S32 QuietGroupBits = 5 * 10 + 5 + 32 + 32 + 3 + 32 + 1 + 32;
   BitStream::RoomyReader roomy(stream, QuietGroupBits);
   if (roomy.fits() && roomy.skipEmptyStrings(5))
   {
#pragma GCC unroll 8
      for (StringTableEntry* name : {&mCurrentMountPropName, &mAltCurrentMountPropName, &mPersistentPropName,
                                     &combatItemDistributor, &adventureItemDistributor})
         if (!*name || **name)
            *name = StringTable->insert("", true);
      const U32 state = roomy.readBits(5);
      mInCombat = state & 1;
      mIsSummon = state >> 1 & 1;
      mIsEnemy = state >> 2 & 1;
      mSelected = state >> 3 & 1;
      mSelectable = state >> 4 & 1;
      mHitCounter = S32(roomy.readBits(32));
      mRingMode = S32(roomy.readBits(32));
      const U32 tail = roomy.readBits(3);
      manualDeathAnimation = tail & 1;
      mChangeableAnimReverse = tail >> 1 & 1;
      const bool opponent = tail >> 2 & 1;
      const U32 opponentIndex = opponent ? roomy.readBits(32) : 0;
      const bool prop = roomy.readFlag();
      const U32 propIndex = prop ? roomy.readBits(32) : 0;
      roomy.done();
      mOpponent =
          opponent ? dynamic_cast<Player*>(resolveGhostIndex(connection, opponentIndex, missingOpponent)) : nullptr;
      mOpponentProp = prop ? resolveGhostIndex(connection, propIndex, missingProp) : nullptr;
      return;
   }
   readNames(stream, {&mCurrentMountPropName, &mAltCurrentMountPropName, &mPersistentPropName,
                      &combatItemDistributor, &adventureItemDistributor});
   BitStream::FlagReader state(stream);
#pragma GCC unroll 8
   for (bool* flag : {&mInCombat, &mIsSummon, &mIsEnemy, &mSelected, &mSelectable})
      *flag = state.take();
   state.end();
   readRaw(stream, &mHitCounter);
   readRaw(stream, &mRingMode);
   BitStream::FlagReader tail(stream);
   manualDeathAnimation = tail.take();
   mChangeableAnimReverse = tail.take();
   const bool opponent = tail.take();
   tail.end();
   mOpponent = opponent ? dynamic_cast<Player*>(readGhostIndex(connection, stream, missingOpponent)) : nullptr;
   mOpponentProp = readGhostRef(connection, stream, missingProp);
}

void Player::runSpeechCommand(S32 command, S32 value1, S32 value2)
{
   // Both names are clear past their ends: whole copies and comparisons.
   // "ShutUp" runs script, which may change the name received: where it is
   // called, the command goes on with a copy of the name it came with.
   const bool shutUpFirst = command != Speak || mSpeechBubble;
   char newName[SpeechNameSize];
   const char(&received)[SpeechNameSize] = shutUpFirst ? newName : mSpeechNameCode.text();
   if (shutUpFirst)
      memcpy(newName, mSpeechNameCode.text(), sizeof(newName));
   if (command == Speak)
   {
      if (mSpeechBubble && !callShutUp())
         return;
      const bool sameName = mSpeechBubbleLookedUp && sameSpeechName(received, mSpeechBubbleName);
      if (!sameName)
         memcpy(mSpeechBubbleName, received, sizeof(mSpeechBubbleName));
      GuiControl* bubble = findSpeechBubble(sameName);
      if (mSpeechBubble.getObject() != bubble)
         mSpeechBubble = bubble;

      SpeechTexts& texts = speechTexts();
      const Point3F position = getPosition();
      const Point3F anchor = position + (mDataBlock ? mDataBlock->bubbleOffset : Point3F(0.0f, 0.0f, 0.0f));
      texts.anchor.of(anchor);
      texts.position.of(position);
      texts.values[0].of(value1);
      texts.values[1].of(value2);
      texts.clear.of(S32(getId()), ".clearSpeechBubble();");
      memcpy(texts.bubbleName, mSpeechBubbleName, sizeof(texts.bubbleName));
      SpeechTexts* const held = &texts;
      held->inCall = true;
      Con::executef(sSpeakTS, held->anchor.text, held->position.text, held->bubbleName, held->values[0].text,
                    held->values[1].text, held->clear.text);
      if (held->dropped)
         delete held;
      else
         held->inCall = false;
   }
   else if (command == StopSpeaking && callShutUp())
   {
      memcpy(mSpeechBubbleName, received, sizeof(mSpeechBubbleName));
      mSpeechBubbleLookedUp = false;
   }
}

Player::SpeechTexts& Player::speechTexts()
{
   if (!mSpeechTexts || mSpeechTexts->inCall) [[unlikely]]
      makeSpeechTexts();
   return *mSpeechTexts;
}

void Player::makeSpeechTexts()
{
   if (mSpeechTexts)
   {
      // A call still reads these: it frees them when it returns.
      mSpeechTexts->dropped = true;
      mSpeechTexts.release();
   }
   mSpeechTexts.reset(new SpeechTexts);
}

bool Player::callShutUp()
{
   char oldName[SpeechNameSize];
   memcpy(oldName, mSpeechBubbleName, sizeof(oldName));
   SimObjectPtr<Player> self(this);
   Con::executef(sShutUp, oldName);
   return self.getObject() != nullptr;
}

GuiControl* Player::findSpeechBubble(bool sameName)
{
   // Only a plain name is marked as looked up: ids and paths are looked up
   // every time, as registering any object can change what they find.
   if (sameName && mSpeechBubbleFoundAt == Sim::gSetChanges)
      return mSpeechBubbleFound;
   const char* name = mSpeechBubbleName;
   GuiControl* found = dynamic_cast<GuiControl*>(Sim::findObject(name));
   mSpeechBubbleFound = found;
   mSpeechBubbleFoundAt = Sim::gSetChanges;
   mSpeechBubbleLookedUp = !isDigitChar(name[0]) && !strchr(name, '/');
   return found;
}

// --- speech bubbles ----------------------------------------------------------------------

bool Player::requestSpeak(const char* bubble, S32 value1, S32 value2)
{
   SimObject* object = Sim::findObject(bubble);
   if (!object)
   {
      Con::errorf("No speech bubble with the name: %s.", bubble);
      return false;
   }
   // The client finds its control by this name (an unnamed object gives none).
   setSpeechCommand(Speak, object->getName(), value1, value2);
   return true;
}

void Player::clearSpeak() { setSpeechCommand(StopSpeaking, "", 0, 0); }

void Player::setSpeechBubble(const char* control)
{
   mSpeechBubble = dynamic_cast<GuiControl*>(Sim::findObject(control));
}

void Player::clearSpeechBubble()
{
   mSpeechBubble = nullptr;
   if (!isGhost() && mClientObject)
      mClientObject->mSpeechBubble = nullptr;
}

void Player::setHasSomethingToSay(bool say)
{
   mHasSomethingToSay = say;
   setMaskBits(SpeechMask);
}

void Player::updateBubblePosition()
{
   GuiControl* bubble = getSpeechBubble();
   Player* server = getServerObject();
   if (!bubble || !server)
      return;
   const Point3F position = server->getPosition();
   const Point3F anchor = position + (mDataBlock ? mDataBlock->bubbleOffset : Point3F(0.0f, 0.0f, 0.0f));
   SpeechTexts& texts = speechTexts();
   // Copies, as for "SpeakTS".
   char anchorText[sizeof(PointText::text)];
   char positionText[sizeof(PointText::text)];
   char id[sizeof(texts.bubble.text)];
   memcpy(anchorText, texts.anchor.of(anchor), sizeof(anchorText));
   memcpy(positionText, texts.position.of(position), sizeof(positionText));
   memcpy(id, texts.bubble.of(S32(bubble->getId())), sizeof(id));
   Con::executef(sUpdateBubblePosTS, anchorText, positionText, id);
}
