/*
 * Holds text as a vector of UTF-16 units that ends in a 0 unit. New text is converted if need be
 * and goes through assignUnits, which sizes the vector and writes the terminator. The editing
 * calls then move units within the vector and count the terminator in its size, since length() is
 * that size minus one and would wrap on a vector with no elements.
 */
#include "core/stringBuffer.h"

#include "core/frameAllocator.h"
#include "core/unicode.h"
#include "platform/platform.h"

StringBuffer::StringBuffer() { setEmpty(); }
StringBuffer::StringBuffer(const UTF8* text) { setUTF8(text); }
StringBuffer::StringBuffer(const UTF16* text) { setUTF16(text); }
StringBuffer::StringBuffer(const StringBuffer& other) { set(other); }

StringBuffer& StringBuffer::operator=(const StringBuffer& other)
{
   set(other);
   return *this;
}

void StringBuffer::setEmpty()
{
   mBuffer.setSize(1);
   mBuffer[0] = 0;
}

void StringBuffer::assignUnits(const UTF16* src, U32 count)
{
   mBuffer.setSize(count + 1);
   // memMove, because setUTF8 can pass this buffer's own address as src.
   memMove(mBuffer.address(), src, count * sizeof(UTF16));
   mBuffer[count] = 0;
}

void StringBuffer::set(const StringBuffer& other)
{
   if (this != &other)
      mBuffer = other.mBuffer;
}

void StringBuffer::setUTF16(const UTF16* text)
{
   assignUnits(text, utf16Length(text));
   mBuffer.compact();
}

void StringBuffer::setUTF8(const UTF8* text)
{
   U32 len = text ? U32(strLength(text)) : 0;
   if (len > 0)
   {
      FrameAllocatorMarker marker;
      UTF16* scratch = static_cast<UTF16*>(marker.alloc((len + 1) * U32(sizeof(UTF16))));
      // A multi-byte character gives fewer units than it has bytes, so len units are enough. A
      // conversion that gives none falls through to setEmpty.
      if (scratch && convertUTF8toUTF16(text, scratch, len) > 0)
      {
         setUTF16(scratch);
         return;
      }
      if (!scratch)
      {
         // No frame allocator yet: convert straight into the buffer.
         mBuffer.setSize(len + 1);
         convertUTF8toUTF16(text, mBuffer.address(), len);
         assignUnits(mBuffer.address(), utf16Length(mBuffer.address()));
         mBuffer.compact();
         return;
      }
   }
   setEmpty();
}

void StringBuffer::append(const StringBuffer& other)
{
   U32 start = length();
   U32 added = other.length();
   mBuffer.increment(added);
   // other may be this buffer: its units are read after the growth, and the
   // copy never overlaps them.
   memMove(mBuffer.address() + start, other.mBuffer.address(), added * sizeof(UTF16));
   mBuffer[start + added] = 0;
}

void StringBuffer::insert(U32 pos, const StringBuffer& other)
{
   if (pos >= length())
   {
      append(other);
      return;
   }
   if (this == &other)
   {
      // The moves below would shift this buffer's own units before they were read, so inserting a
      // buffer into itself works from a copy.
      StringBuffer copy(other);
      insert(pos, copy);
      return;
   }
   U32 added = other.length();
   U32 oldCount = mBuffer.size();
   mBuffer.increment(added);
   UTF16* units = mBuffer.address();
   // The tail moves first, terminator included: "XY" into "abc" at 1 moves three units from 1 to
   // 3, then fills 1 and 2, giving "aXYbc".
   memMove(units + pos + added, units + pos, (oldCount - pos) * sizeof(UTF16));
   memMove(units + pos, other.mBuffer.address(), added * sizeof(UTF16));
}

StringBuffer StringBuffer::substring(U32 start, U32 len) const
{
   StringBuffer part;
   if (start < length() && len > 0)
   {
      // Comparing len with what is left avoids start + len, which could wrap: start 3 and len 10
      // on five units give 2.
      U32 count = len < length() - start ? len : length() - start;
      part.assignUnits(mBuffer.address() + start, count);
   }
   return part;
}

StringBuffer StringBuffer::cut(U32 start, U32 len)
{
   StringBuffer part = substring(start, len);
   // len may run past the end, so the count comes from what was taken. Cutting 2 units at 1 from
   // "abcde" leaves a tail of 3: d, e and the terminator.
   U32 removed = part.length();
   if (removed > 0)
   {
      UTF16* units = mBuffer.address();
      U32 tail = mBuffer.size() - (start + removed);  // the terminator included
      memMove(units + start, units + start + removed, tail * sizeof(UTF16));
      mBuffer.setSize(mBuffer.size() - removed);
      mBuffer.compact();
   }
   return part;
}

void StringBuffer::getCopy(UTF16* dst, U32 count) const
{
   if (count > mBuffer.size())
      count = mBuffer.size();
   // Nothing is written here, not even a terminator; count - 1 below would wrap.
   if (count == 0)
      return;
   memCopy(dst, mBuffer.address(), count * sizeof(UTF16));
   // count includes the terminator: "abc" with count 3 gives "ab".
   dst[count - 1] = 0;
}

void StringBuffer::getCopy8(UTF8* dst, U32 size) const
{
   convertUTF16toUTF8(mBuffer.address(), dst, size);
}
