// MessageVector: lines, spectators, the dump file and the script methods.
#include "gui/controls/messageVector.h"

#include "console/console.h"
#include "console/escapeSequences.h"
#include "console/fileObject.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_CONOBJECT(MessageVector);

bool MessageVector::onAdd() { return Parent::onAdd(); }

void MessageVector::onRemove()
{
   // A spectator may unregister while it is told; each round works on a copy.
   const std::vector<Spectator> spectators = mSpectators;
   for (U32 i = getNumLines(); i-- > 0;)
      for (const Spectator& spectator : spectators)
         spectator.callback(spectator.key, LineRemoved, i);
   for (const Spectator& spectator : spectators)
      spectator.callback(spectator.key, VectorRemoved, 0);
   mSpectators.clear();
   Parent::onRemove();
}

void MessageVector::notifyAll(MessageCode code, U32 argument)
{
   // A view told of a line may run script (its scroll control's scrolledTo)
   // that deletes another view or this vector: the walk goes over a copy,
   // skips a spectator that left meanwhile and stops when the vector went.
   const std::vector<Spectator> spectators = mSpectators;
   for (const Spectator& spectator : spectators)
   {
      const bool stillWatching =
         std::any_of(mSpectators.begin(), mSpectators.end(),
                     [&](const Spectator& current) { return current.key == spectator.key; });
      if (stillWatching &&
          !Sim::survives(this, [&] { spectator.callback(spectator.key, code, argument); }))
         return;
   }
}

void MessageVector::insertLine(U32 index, const char* text, S32 tag)
{
   const std::size_t length = std::strlen(text);
   Line line;
   line.text.reset(new char[length + 1]);
   std::memcpy(line.text.get(), text, length + 1);
   line.tag = tag;
   mLines.insert(mLines.begin() + index, std::move(line));
   notifyAll(LineAdded, index);
}

void MessageVector::deleteLine(U32 index)
{
   mLines.erase(mLines.begin() + index);
   notifyAll(LineRemoved, index);
}

void MessageVector::registerSpectator(SpectatorCallback callback, void* key)
{
   for (const Spectator& spectator : mSpectators)
      if (spectator.key == key)
         return;
   mSpectators.push_back({callback, key});
   for (U32 i = 0; i < getNumLines(); ++i)
      callback(key, LineAdded, i);
}

void MessageVector::unregisterSpectator(void* key)
{
   for (std::size_t s = 0; s < mSpectators.size(); ++s)
   {
      if (mSpectators[s].key != key)
         continue;
      const Spectator spectator = mSpectators[s];
      for (U32 i = getNumLines(); i-- > 0;)
         spectator.callback(key, LineRemoved, i);
      // The callbacks may have changed the list: find the entry again.
      for (std::size_t t = 0; t < mSpectators.size(); ++t)
         if (mSpectators[t].key == key)
         {
            mSpectators.erase(mSpectators.begin() + std::ptrdiff_t(t));
            break;
         }
      return;
   }
   Con::errorf("MessageVector::unregisterSpectator: tried to unregister a spectator that isn't "
               "subscribed!");
}

S32 MessageVector::findLineByTag(S32 tag) const
{
   for (U32 i = 0; i < getNumLines(); ++i)
      if (mLines[i].tag == tag)
         return S32(i);
   return -1;
}

bool MessageVector::dump(const char* fileName, const char* header)
{
   Con::printf("Dumping message vector %s to %s...", getName() ? getName() : "", fileName);
   FileObject file;
   if (!file.openForWrite(fileName))
      return false;
   if (header)
      file.writeLine(header);
   char count[16];
   std::snprintf(count, sizeof(count), "%u", getNumLines());
   file.writeLine(count);
   for (const Line& line : mLines)
   {
      // An escape sequence takes up to four bytes per byte ("\xNN").
      const std::size_t length = std::strlen(line.text.get());
      std::unique_ptr<char[]> expanded(new char[length * 4 + 1]);
      expandEscapeSequences(expanded.get(), line.text.get());
      std::unique_ptr<char[]> out(new char[length * 4 + 16]);
      std::snprintf(out.get(), length * 4 + 16, "%d %s", line.tag, expanded.get());
      file.writeLine(out.get());
   }
   file.close();
   return true;
}

// --- script methods -----------------------------------------------------------------------------------

namespace {

/// Positions are compared unsigned, so a negative one is out of range.
U32 readPosition(const char* text) { return U32(strToInt(text)); }

} // namespace

ConsoleMethod(MessageVector, clear, void, 2, 2, "")
{
   while (object->getNumLines() > 0)
      object->deleteLine(object->getNumLines() - 1);
}

ConsoleMethod(MessageVector, pushBackLine, void, 4, 4, "")
{
   object->insertLine(object->getNumLines(), argv[2], strToInt(argv[3]));
}

ConsoleMethod(MessageVector, popBackLine, bool, 2, 2, "")
{
   if (object->getNumLines() == 0)
   {
      Con::errorf("MessageVector::popBackLine(): underflow");
      return false;
   }
   object->deleteLine(object->getNumLines() - 1);
   return true;
}

ConsoleMethod(MessageVector, pushFrontLine, void, 3, 4, "")
{
   object->insertLine(0, argv[2], argc > 3 ? strToInt(argv[3]) : 0);
}

ConsoleMethod(MessageVector, popFrontLine, bool, 2, 2, "")
{
   if (object->getNumLines() == 0)
   {
      Con::errorf("MessageVector::popFrontLine(): underflow");
      return false;
   }
   object->deleteLine(0);
   return true;
}

ConsoleMethod(MessageVector, insertLine, bool, 4, 5, "")
{
   const U32 position = readPosition(argv[2]);
   if (position > object->getNumLines())
      return false;
   object->insertLine(position, argv[3], argc > 4 ? strToInt(argv[4]) : 0);
   return true;
}

ConsoleMethod(MessageVector, deleteLine, bool, 3, 3, "")
{
   const U32 position = readPosition(argv[2]);
   if (position >= object->getNumLines())
      return false;
   object->deleteLine(position);
   return true;
}

ConsoleMethod(MessageVector, dump, void, 3, 4, "")
{
   object->dump(argv[2], argc > 3 ? argv[3] : nullptr);
}

ConsoleMethod(MessageVector, getNumLines, S32, 2, 2, "") { return S32(object->getNumLines()); }

ConsoleMethod(MessageVector, getLineTextByTag, const char*, 3, 3, "")
{
   const S32 index = object->findLineByTag(strToInt(argv[2]));
   return index < 0 ? "" : object->getLine(U32(index)).text.get();
}

ConsoleMethod(MessageVector, getLineIndexByTag, S32, 3, 3, "")
{
   return object->findLineByTag(strToInt(argv[2]));
}

ConsoleMethod(MessageVector, getLineText, const char*, 3, 3, "")
{
   const U32 position = readPosition(argv[2]);
   if (position >= object->getNumLines())
   {
      Con::errorf("MessageVector::getLineText(con): out of bounds line");
      return "";
   }
   return object->getLine(position).text.get();
}

ConsoleMethod(MessageVector, getLineTag, S32, 3, 3, "")
{
   const U32 position = readPosition(argv[2]);
   if (position >= object->getNumLines())
   {
      Con::errorf("MessageVector::getLineTag(con): out of bounds line");
      return 0;
   }
   return object->getLine(position).tag;
}
