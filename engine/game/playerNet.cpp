// Player networking: what of the character's game state travels to the
// ghost, the operations that mark it, and the speech commands the ghost
// turns into script calls.
#include "game/player.h"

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

namespace {

/// Ghost indices above this name no ghost.
constexpr U32 MaxGhostIndex = 4095;

void writeGhostRef(NetConnection* connection, BitStream* stream, NetObject* object)
{
   if (stream->writeFlag(object != nullptr))
      stream->writeInt(connection->getGhostIndex(object), 32);
}

/// The ghost a flagged index names, or null with the error line.
NetObject* readGhostRef(NetConnection* connection, BitStream* stream, const char* missing)
{
   if (!stream->readFlag())
      return nullptr;
   const U32 index = U32(stream->readInt(32));
   NetObject* object = index <= MaxGhostIndex ? connection->resolveGhost(S32(index)) : nullptr;
   if (!object)
      Con::errorf("%s", missing);
   return object;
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

/// A raw 32-bit field: its little-endian bytes are exactly the bits
/// writeInt writes, without the byte-copy round trip.
void writeRaw(BitStream* stream, S32 value) { stream->writeInt(value, 32); }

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
   copyName(mSpeechBubbleName, sizeof(mSpeechBubbleName), bubbleName ? bubbleName : "");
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

U32 Player::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   const U32 retMask = Parent::packUpdate(connection, mask, stream);
   if (stream->writeFlag(mask & InitialUpdateMask))
      stream->writeFlag(spawnAsleep);
   if (stream->writeFlag(mask & PartyMask))
   {
      stream->writeFlag(mInParty);
      stream->writeFlag(mIsOskel);
      stream->writeFlag(mIsPrane);
   }
   if (stream->writeFlag((mask & SpeechMask) && !(mask & InitialUpdateMask) && mSpeechCommand != NoSpeech))
   {
      stream->writeSignedInt(mSpeechCommand, 3);
      stream->writeString(mSpeechBubbleName, SpeechNameSize - 1);
      stream->writeSignedInt(mSpeechValue1, 32);
      stream->writeSignedInt(mSpeechValue2, 32);
   }
   stream->writeFlag(mHasSomethingToSay);
   if (stream->writeFlag(mask & ContextIconsMask))
      stream->writeFlag(mContextIconsEnabled);
   if (stream->writeFlag(mask & CrapMask))
   {
      mCrap.packChanges(stream);
      for (StringTableEntry part : {mEyebrowsPart, mEyesPart, mNosePart, mMouthPart})
         stream->writeString(part);
   }
   if (!stream->writeFlag(mask & CombatMask))
      return retMask;
   for (StringTableEntry name : {mCurrentMountPropName, mAltCurrentMountPropName, mPersistentPropName,
                                 combatItemDistributor, adventureItemDistributor})
      stream->writeString(text(name));
   for (bool flag : {mInCombat, mIsSummon, mIsEnemy, mSelected, mSelectable})
      stream->writeFlag(flag);
   writeRaw(stream, mHitCounter);
   writeRaw(stream, mRingMode);
   stream->writeFlag(manualDeathAnimation);
   stream->writeFlag(mChangeableAnimReverse);
   writeGhostRef(connection, stream, mOpponent);
   writeGhostRef(connection, stream, dynamic_cast<NetObject*>(mOpponentProp.getObject()));
   return retMask;
}

void Player::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (stream->readFlag())
      spawnAsleep = stream->readFlag();
   if (stream->readFlag())
   {
      mInParty = stream->readFlag();
      mIsOskel = stream->readFlag();
      mIsPrane = stream->readFlag();
   }
   // The speech calls go into script, which may delete this ghost: they
   // wait until the whole update is read.
   bool speech = false;
   S32 command = NoSpeech;
   char name[256] = {};
   S32 values[2] = {};
   if (stream->readFlag())
   {
      speech = true;
      command = stream->readSignedInt(3);
      stream->readString(name);
      values[0] = stream->readSignedInt(32);
      values[1] = stream->readSignedInt(32);
      mSpeechCommand = command;
      mSpeechValue1 = values[0];
      mSpeechValue2 = values[1];
   }
   mHasSomethingToSay = stream->readFlag();
   if (stream->readFlag())
      mContextIconsEnabled = stream->readFlag();
   if (stream->readFlag())
   {
      mCrap.unpackChanges(stream);
      for (StringTableEntry* part : {&mEyebrowsPart, &mEyesPart, &mNosePart, &mMouthPart})
         readName(stream, part);
   }
   if (stream->readFlag())
      readCombatGroup(connection, stream);
   if (speech && stream->isValid())
      runSpeechCommand(command, name, values[0], values[1]);
}

void Player::readCombatGroup(NetConnection* connection, BitStream* stream)
{
   for (StringTableEntry* name : {&mCurrentMountPropName, &mAltCurrentMountPropName, &mPersistentPropName,
                                  &combatItemDistributor, &adventureItemDistributor})
      readName(stream, name);
   for (bool* flag : {&mInCombat, &mIsSummon, &mIsEnemy, &mSelected, &mSelectable})
      *flag = stream->readFlag();
   readRaw(stream, &mHitCounter);
   readRaw(stream, &mRingMode);
   manualDeathAnimation = stream->readFlag();
   mChangeableAnimReverse = stream->readFlag();
   mOpponent = dynamic_cast<Player*>(
       readGhostRef(connection, stream, "Player::unpackUpdate tried to find non-existant player."));
   mOpponentProp = readGhostRef(connection, stream, "Player::unpackUpdate tried to find non-existant prop.");
}

void Player::runSpeechCommand(S32 command, const char* name, S32 value1, S32 value2)
{
   if (command == Speak)
   {
      if (mSpeechBubble && !callShutUp())
         return;
      char newName[SpeechNameSize];
      copyName(newName, sizeof(newName), name);
      const bool sameName = mSpeechBubbleLookedUp && strcmp(newName, mSpeechBubbleName) == 0;
      memcpy(mSpeechBubbleName, newName, sizeof(newName));
      GuiControl* bubble = findSpeechBubble(sameName);
      if (mSpeechBubble.getObject() != bubble)
         mSpeechBubble = bubble;

      const Point3F position = getPosition();
      const Point3F anchor = position + (mDataBlock ? mDataBlock->bubbleOffset : Point3F(0.0f, 0.0f, 0.0f));
      char anchorText[128];
      char positionText[128];
      char clear[64];
      char first[16];
      char second[16];
      formatPoint(anchorText, anchor);
      formatPoint(positionText, position);
      // An id takes at most 11 characters, so the command always fits.
      static constexpr char ClearCall[] = ".clearSpeechBubble();";
      const int idLength = formatInteger(clear, sizeof(clear), S32(getId()));
      static_assert(11 + sizeof(ClearCall) <= sizeof(clear));
      memcpy(clear + idLength, ClearCall, sizeof(ClearCall));
      formatInteger(first, sizeof(first), value1);
      formatInteger(second, sizeof(second), value2);
      // Script may change the member during the call.
      char bubbleName[SpeechNameSize];
      memcpy(bubbleName, mSpeechBubbleName, sizeof(bubbleName));
      Con::executef("SpeakTS", anchorText, positionText, bubbleName, first, second, clear);
   }
   else if (command == StopSpeaking && callShutUp())
   {
      copyName(mSpeechBubbleName, sizeof(mSpeechBubbleName), name);
      mSpeechBubbleLookedUp = false;
   }
}

bool Player::callShutUp()
{
   char oldName[SpeechNameSize];
   memcpy(oldName, mSpeechBubbleName, sizeof(oldName));
   SimObjectPtr<Player> self(this);
   Con::executef("ShutUp", oldName);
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
   char anchorText[128];
   char positionText[128];
   char id[16];
   formatPoint(anchorText, anchor);
   formatPoint(positionText, position);
   formatInteger(id, sizeof(id), S32(bubble->getId()));
   Con::executef("UpdateBubblePosTS", anchorText, positionText, id);
}
