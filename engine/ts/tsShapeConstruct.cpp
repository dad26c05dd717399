/*
 * Collects a shape path, sequence entries and trigger texts as datablock fields, carries them over
 * a bit stream, and applies them to the loaded shape in preload. Repeated animTrigger assignments
 * pass through onStaticModified into one sorted list; unpackData fills its slots in arrival order,
 * so the sorting survives the transfer. preload takes a reference to the shape, then imports
 * sequences and attaches triggers, in that order, because a trigger finds its sequence by name.
 * The sequencesConstructed flag lives on the shape, so constructors that name the same shape share
 * it.
 */
#include "ts/tsShapeConstruct.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/resourceManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/formatNumber.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "ts/tsShape.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

IMPLEMENT_CO_DATABLOCK(TSShapeConstructor);

namespace {

bool isSeparator(char c)
{
   return c == ' ' || c == '\t';
}

/// Up to five words separated by blanks or tabs; a sixth and beyond are dropped.
S32 splitWords(const char* text, std::string (&words)[5])
{
   S32 count = 0;
   for (const char* at = text; *at && count < 5;)
   {
      while (isSeparator(*at))
         ++at;
      const char* end = at;
      while (*end && !isSeparator(*end))
         ++end;
      // Trailing blanks leave end equal to at, so they add no empty word: "run 0.5 foot " gives 3.
      if (end != at)
         words[count++].assign(at, end);
      at = end;
   }
   return count;
}

/// The count of non-null entries, then each of them as a string.
template <size_t N>
void packEntries(BitStream* stream, const StringTableEntry (&entries)[N], S32 countBits)
{
   // Counted ahead of the writing because the reader needs the number first. Null slots are not
   // sent, so the entries behind a gap move down on the receiving side.
   S32 count = 0;
   for (StringTableEntry entry : entries)
      count += entry != nullptr;
   stream->writeInt(count, countBits);
   for (StringTableEntry entry : entries)
      if (entry)
         stream->writeString(entry);
}

/// The shape's sequence called name, or -1.
S32 findSequenceByName(const TSShape& shape, const char* name)
{
   // Two lookups: text to name index, then name index to sequence. The name table also holds node
   // names, so a known name may still belong to no sequence.
   const S32 nameIndex = shape.findName(name);
   return nameIndex >= 0 ? shape.findSequence(nameIndex) : -1;
}

} // namespace

TSShapeConstructor::TSShapeConstructor() = default;

TSShapeConstructor::~TSShapeConstructor()
{
   // Gives back the one reference that preload retained.
   if (mShapeResource)
      mShapeResource->release();
}

void TSShapeConstructor::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Media");
   addField("baseShape", TypeFilename, Offset(mShape, TSShapeConstructor));
   endGroup("Media");

   // Field names must outlive the class representation.
   static char sequenceNames[MaxSequences][16];
   addGroup("Sequences");
   for (S32 i = 0; i < MaxSequences; ++i)
   {
      char number[12];
      formatInteger(number, sizeof(number), i);
      strCopyList(sequenceNames[i], sizeof(sequenceNames[i]), "sequence", number, nullptr);
      // Each numbered field points at its own element of mSequence: sequence3 lies three
      // StringTableEntry sizes past the array's start.
      addField(sequenceNames[i], TypeFilename,
               Offset(mSequence, TSShapeConstructor) + size_t(i) * sizeof(StringTableEntry));
   }
   endGroup("Sequences");

   addField("animTrigger", TypeString, Offset(mAnimTrigger, TSShapeConstructor));
}

void TSShapeConstructor::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   if (std::strcmp(slotName, "animTrigger") != 0 || !mAnimTrigger)
      return;
   // The field is only a mailbox. Emptying it before the capacity check means a refused value does
   // not linger there either.
   const StringTableEntry value = mAnimTrigger;
   mAnimTrigger = nullptr;
   if (mTriggerCount >= MaxTriggers)
   {
      if (!mWarnedFullTriggers)
         Con::warnf("TSShapeConstructor %s: more than %d animTrigger entries; the rest are "
                    "ignored.",
                    getName() ? getName() : "", MaxTriggers);
      mWarnedFullTriggers = true;
      return;
   }
   // Insertion into sorted order: with "run 0.1 a" and "walk 0.2 b" stored, "Run 0.5 c" stops at
   // slot 1 and moves the walk entry to slot 2. An equal text goes in front of the one already
   // stored.
   S32 at = 0;
   while (at < mTriggerCount && strCompareNoCase(mTriggers[at], value) < 0)
      ++at;
   // Runs from the end downwards so that no entry is overwritten before it has been copied.
   for (S32 i = mTriggerCount; i > at; --i)
      mTriggers[i] = mTriggers[i - 1];
   mTriggers[at] = value;
   ++mTriggerCount;
}

void TSShapeConstructor::packData(BitStream* stream)
{
   Parent::packData(stream);
   // The write order here must match the read order in unpackData, field for field and with the
   // same bit widths.
   stream->writeString(mShape ? mShape : "");
   // Seven bits hold 0 to 127, exactly the range up to MaxSequences; raising that limit needs a
   // wider count here and in unpackData.
   packEntries(stream, mSequence, 7);
   packEntries(stream, mTriggers, 32);
}

void TSShapeConstructor::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   char buffer[256];
   stream->readString(buffer);
   mShape = StringTable->insert(buffer);
   const S32 sequences = stream->readInt(7);
   for (S32 i = 0; i < MaxSequences; ++i)
   {
      // Slots past the received count are cleared, so unpacking again leaves no older entries
      // behind.
      mSequence[i] = nullptr;
      if (i < sequences)
      {
         stream->readString(buffer);
         mSequence[i] = StringTable->insert(buffer);
      }
   }
   // A forged count reads no more than the list holds.
   const U32 triggers = U32(stream->readInt(32));
   mTriggerCount = S32(triggers < U32(MaxTriggers) ? triggers : U32(MaxTriggers));
   for (S32 i = 0; i < MaxTriggers; ++i)
   {
      mTriggers[i] = nullptr;
      if (i < mTriggerCount)
      {
         stream->readString(buffer);
         mTriggers[i] = StringTable->insert(buffer);
      }
   }
}

bool TSShapeConstructor::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   ResourceObj* resource = mShape && mShape[0] ? ResourceMgr::getShared()->load(mShape) : nullptr;
   // A null resource and one of another type both come out null here, so one test covers both.
   TSShape* shape = dynamic_cast<TSShape*>(resource);
   if (!shape)
      return false;
   if (shape != mShapeResource)
   {
      // Retains the new shape before releasing the old one; when preload runs again with the same
      // shape, the count stays unchanged.
      shape->retain();
      if (mShapeResource)
         mShapeResource->release();
      mShapeResource = shape;
   }
   if (shape->sequencesConstructed)
      return true;

   // Triggers are attached even if some sequence failed, so those whose sequences are present
   // still work.
   const bool loaded = loadSequences(errorBuffer);
   attachTriggers();
   shape->sequencesConstructed = loaded;
   return loaded;
}

bool TSShapeConstructor::loadSequences(char error[PreloadErrorSize])
{
   TSShape& shape = *mShapeResource;
   bool loaded = true;
   // Stops at the first empty slot; entries after a gap are not reached.
   for (S32 i = 0; i < MaxSequences && mSequence[i]; ++i)
   {
      const std::string entry = mSequence[i];
      const size_t separator = entry.find_first_of(" \t");
      if (separator == std::string::npos)
      {
         // A typo in a datablock names no sequence; it must not end the game.
         AssertWarn(false, "Bad shape constructor sequence.");
         continue;
      }
      // Splits at the first blank or tab: "a/run.dsq run" gives file "a/run.dsq" and name "run".
      // Everything after the separators belongs to the name, inner blanks included.
      const std::string file = entry.substr(0, separator);
      const size_t nameAt = entry.find_first_not_of(" \t", separator);
      const std::string name = nameAt == std::string::npos ? "" : entry.substr(nameAt);
      if (findSequenceByName(shape, name.c_str()) >= 0)
         continue;

      std::unique_ptr<Stream> stream(ResourceMgr::getShared()->openStream(file.c_str(), false));
      if (!stream || stream->getStatus() != Stream::StreamOk)
      {
         // Carries on with the remaining entries after a failure. Each failure overwrites the
         // buffer, so the caller sees the last one.
         strFormat(error, PreloadErrorSize, "Missing sequence %s for %s", entry.c_str(), mShape);
         loaded = false;
         continue;
      }
      // The size before the import shows whether the file brought any sequence; without that
      // check, back() could rename one that was there already.
      const size_t before = shape.sequences.size();
      if (!shape.importSequences(*stream) || stream->getStatus() == Stream::StreamIOError)
      {
         strFormat(error, PreloadErrorSize, "Load sequence %s failed for %s", entry.c_str(),
                   mShape);
         loaded = false;
         continue;
      }
      if (shape.sequences.size() == before || name.empty())
         continue;
      // When a file holds several sequences, the entry's name goes to the last of them.
      TSShape::Sequence& sequence = shape.sequences.back();
      if (sequence.nameCount >= TSShape::MaxSequenceNames)
      {
         Con::warnf("TSShapeConstructor: sequence %s has %d names; %s is not added.", name.c_str(),
                    TSShape::MaxSequenceNames, name.c_str());
         continue;
      }
      S32 nameIndex = shape.findName(name.c_str());
      if (nameIndex < 0)
      {
         shape.names.push_back(StringTable->insert(name.c_str(), false));
         nameIndex = S32(shape.names.size()) - 1;
      }
      sequence.nameIndices[sequence.nameCount++] = nameIndex;
   }
   return loaded;
}

void TSShapeConstructor::attachTriggers()
{
   TSShape& shape = *mShapeResource;
   // Grows the table with switched-off entries so that slot i exists for each trigger text; a
   // longer table keeps its length.
   if (shape.triggers.size() < size_t(MaxTriggers))
      shape.triggers.resize(MaxTriggers, TSShape::Trigger{false, false, 0, 0.0f, nullptr, nullptr});
   for (S32 i = 0; i < MaxTriggers; ++i)
   {
      if (!mTriggers[i])
         continue;
      std::string words[5];
      // Sequence, position and name are required; the two strings after them are optional and
      // become null when absent.
      if (splitWords(mTriggers[i], words) < 3)
         continue;
      const S32 s = findSequenceByName(shape, words[0].c_str());
      if (s < 0)
         continue;
      TSShape::Trigger& trigger = shape.triggers[i];
      trigger.on = true;
      trigger.invertOnReverse = false;
      trigger.index = i;
      // Text that does not start with a number gives position 0.
      trigger.pos = F32(std::atof(words[1].c_str()));
      trigger.stringA = words[3].empty() ? nullptr : StringTable->insert(words[3].c_str());
      trigger.stringB = words[4].empty() ? nullptr : StringTable->insert(words[4].c_str());

      // A sequence's own run starts at its first named trigger, also when
      // its file brought triggers of its own.
      TSShape::Sequence& sequence = shape.sequences[s];
      if (!sequence.hasNamedTriggers)
      {
         // With "run 0.2 left" in slot 4 and "run 0.7 right" in slot 5, the first sets
         // firstTrigger to 4 and the count ends at 2.
         sequence.firstTrigger = i;
         sequence.numTriggers = 0;
         sequence.flags |= TSShape::MakePath;
         sequence.hasNamedTriggers = true;
      }
      ++sequence.numTriggers;
      // Only the hash of the trigger's name is kept on the shape, in the same slot as the trigger.
      shape.triggerNameHashes[i] = TSShape::animTriggerNameHash(words[2].c_str());
   }
}
