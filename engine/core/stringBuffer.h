#pragma once
// StringBuffer: the editable text of the text-entry controls.
//
// A growable array of UTF-16 units, one unit per character (the conversion
// keeps to the BMP), always ending in a 0 unit that the element count
// includes: length() is the element count minus one.  Ranges are given by
// unit index; ranges that run past the text are cut at its end, so the
// terminator is never removed.

#include "platform/tVector.h"
#include "platform/types.h"

class StringBuffer
{
public:
   /// The empty text.
   StringBuffer();
   StringBuffer(const UTF8* text);
   StringBuffer(const UTF16* text);
   StringBuffer(const StringBuffer& other);
   StringBuffer& operator=(const StringBuffer& other);
   ~StringBuffer() = default;

   void set(const StringBuffer& other);
   void setUTF16(const UTF16* text);
   /// Null or empty text (or text that gives no unit) sets the empty text.
   void setUTF8(const UTF8* text);

   void append(const StringBuffer& other);
   /// Inserts other before unit pos; pos at or beyond the length appends.
   void insert(U32 pos, const StringBuffer& other);
   /// Removes units start to start + len - 1 and gives them back.
   StringBuffer cut(U32 start, U32 len);
   /// Units start to start + len - 1; the empty text when start is at or
   /// beyond the length or len is 0.
   StringBuffer substring(U32 start, U32 len) const;

   U32 length() const { return mBuffer.size() - 1; }
   /// The unit at index; 0 at or beyond the length.
   UTF16 getChar(U32 index) const { return index < mBuffer.size() ? mBuffer[index] : 0; }
   /// The units and their terminator, valid until the next change.
   const UTF16* getPtr() const { return mBuffer.address(); }
   /// Copies up to count units from the start into dst, the last of them
   /// replaced by the terminator.
   void getCopy(UTF16* dst, U32 count) const;
   /// The text as UTF-8 in dst of size bytes, always terminated.
   void getCopy8(UTF8* dst, U32 size) const;

private:
   void setEmpty();
   /// Sets count + 1 elements: count units from src and the terminator.
   void assignUnits(const UTF16* src, U32 count);

   Vector<UTF16> mBuffer;
};
