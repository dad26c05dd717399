/*
 * Does the string stack's slower work: growing its blocks, formatting numbers, comparing and
 * unwinding texts, and lending out memory for results and arguments. Growth swaps in a larger
 * block and moves the old one to mRetired, which the destructor empties along with the live
 * blocks. Since mBuffer may change there, room is ensured before an address in it is formed. The
 * Con functions at the end hand the same memory of gEvalState's stack to native code.
 */
#include "console/textStack.h"

#include "console/console.h"
#include "console/evalState.h"
#include "platform/formatNumber.h"
#include "platform/platform.h"

#include <cstdlib>

namespace {

/// Headroom left after a growth, so that growth stays rare.
constexpr U32 GrowthSlack = 2048;

char* allocateBlock(U32 size)
{
   char* block = static_cast<char*>(memAlloc(size));
   if (!block)
      std::abort();  // out of memory: nothing sensible is left to do
   return block;
}

// The larger of needed plus slack and twice the current size wins: from 10240, a need of 10300
// gives 20480 and a need of 30000 gives 32048. The 64-bit sums cannot wrap before the cap is
// applied.
U32 grownSize(U32 current, U32 needed)
{
   U64 size = U64(needed) + GrowthSlack;
   if (size < U64(current) * 2)
      size = U64(current) * 2;
   if (size > 0xFFFFFFF0u)
      size = 0xFFFFFFF0u;
   return U32(size);
}

/// "%g" of the value; gives the length.  Short whole numbers skip the C
/// library's formatter, since every number a script passes as an argument
/// is formatted this way.
U32 formatFloatText(char* out, U32 size, F64 value)
{
   S32 whole;
   if (TextStack::isShortWholeNumber(value, whole))
      return writeIntegerText(out, whole);
   S32 length = strFormat(out, size, "%g", value);
   return length < S32(size) ? U32(length) : size - 1;
}

} // namespace

void ItemStack::grow()
{
   const U32 capacity = mCapacity ? mCapacity * 2 : 64;
   U64* items = static_cast<U64*>(memRealloc(mItems, sizeof(U64) * capacity));
   if (!items)
      std::abort();  // out of memory: nothing sensible is left to do
   mItems = items;
   mCapacity = capacity;
}

TextStack::TextStack()
{
   mBuffer = allocateBlock(InitialSize);
   mBufferSize = InitialSize;
   mBuffer[0] = 0;
   mReturnBuffer = allocateBlock(InitialReturnSize);
   mReturnBufferSize = InitialReturnSize;
   mReturnBuffer[0] = 0;
   for (const char*& arg : mArgV)
      arg = nullptr;
}

TextStack::~TextStack()
{
   for (char* block : mRetired)
      memFree(block);
   memFree(mBuffer);
   memFree(mReturnBuffer);
}

void TextStack::growBuffer(U32 needed)
{
   U32 size = grownSize(mBufferSize, needed);
   char* block = allocateBlock(size);
   // The whole old block is copied, not just the part up to the current text, because scratch from
   // getArgBuffer lies above that.
   memCopy(block, mBuffer, mBufferSize);
   mRetired.push_back(mBuffer);
   mBuffer = block;
   mBufferSize = size;
}

void TextStack::setLongIntValue(S32 value)
{
   ensure(mStart + NumberSize);
   mLen = writeIntegerText(mBuffer + mStart, value);
}

void TextStack::setFloatValue(F64 value)
{
   ensure(mStart + NumberSize);
   mLen = formatFloatText(mBuffer + mStart, NumberSize, value);
}

// The earlier text is read up to its nul, so it must have been closed with one or be a number
// argument, whose text is written first. With no segment open the answer is false and the current
// text stays.
bool TextStack::compareTop()
{
   if (mSegments.empty())
      return false;
   U32 current = mStart;
   mStart = writeNumberAt(mSegments.size() - 1);
   mSegments.pop_back();
   bool equal = strCompareNoCase(mBuffer + mStart, mBuffer + current) == 0;
   mLen = 0;
   mBuffer[mStart] = 0;
   return equal;
}

void TextStack::restore(const Mark& mark)
{
   if (mFrameBases.size() > mark.frames)
      mFrameBases.setSize(mark.frames);
   if (mSegments.size() > mark.segments)
      mSegments.setSize(mark.segments);
   mStart = mark.start;
   mLen = 0;
   mBuffer[mStart] = 0;
}

char* TextStack::getReturnBuffer(U32 size)
{
   // A small result is built over the current text. A larger one shares a block with the previous
   // large result and overwrites it, unless growth has retired that block.
   if (size <= ResultRoom)
   {
      ensure(mStart + size);
      return mBuffer + mStart;
   }
   if (mReturnBufferSize < size)
   {
      U32 newSize = grownSize(mReturnBufferSize, size);
      char* block = allocateBlock(newSize);
      mRetired.push_back(mReturnBuffer);
      mReturnBuffer = block;
      mReturnBufferSize = newSize;
   }
   return mReturnBuffer;
}

char* TextStack::getArgBuffer(U32 size)
{
   ensure(mStart + mFunctionOffset + size);
   char* buffer = mBuffer + mStart + mFunctionOffset;
   // Successive requests lie side by side: after one of 32 bytes the next starts at offset 32,
   // until clearFunctionOffset resets the count.
   mFunctionOffset += size;
   return buffer;
}

namespace Con {

char* getReturnBuffer(U32 size) { return gEvalState.textStack.getReturnBuffer(size); }

char* getArgBuffer(U32 size) { return gEvalState.textStack.getArgBuffer(size); }

char* getIntArg(S32 value)
{
   char* buffer = gEvalState.textStack.getArgBuffer(TextStack::NumberSize);
   writeIntegerText(buffer, value);
   return buffer;
}

char* getFloatArg(F64 value)
{
   char* buffer = gEvalState.textStack.getArgBuffer(TextStack::NumberSize);
   formatFloatText(buffer, TextStack::NumberSize, value);
   return buffer;
}

} // namespace Con
