/*
 * Splits a text held wholly in memory into tokens, one at a time. Both openFile calls read the
 * stream to a buffer and hand it to setBuffer, which owns it and rewinds. advanceToken then scans
 * from mCurrPos, leaves the token in mCurrToken and notes where this scan and the one before it
 * began. The calls that jump about set mCurrPos and let advanceToken read from there, so a jump
 * replaces the current token.
 */
#include "core/tokenizer.h"

#include "core/fileStream.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformLog.h"

#include <new>

namespace {

inline bool isLineBreak(U8 c) { return c == '\n' || c == '\r'; }

// The whole of a stream's remaining bytes in a new buffer (null when empty);
// false when the stream cannot deliver them.
bool readWhole(Stream* stream, U8** buffer, U32* size)
{
   U32 bytes = stream->getStreamSize();
   U8* data = bytes ? new (std::nothrow) U8[bytes] : nullptr;
   // An empty stream succeeds with a null buffer and size 0; on failure the outputs are left
   // untouched.
   if (bytes && (!data || !stream->read(bytes, data)))
   {
      delete[] data;
      return false;
   }
   *buffer = data;
   *size = bytes;
   return true;
}

} // namespace

Tokenizer::Tokenizer()
    : mFileName(), mBuffer(nullptr), mBufferSize(0), mCurrPos(0), mCurrLine(0),
      mPrevTokenStart(0), mCurrTokenStart(0), mCurrToken(), mTokenWaiting(false)
{
}

Tokenizer::~Tokenizer() { delete[] mBuffer; }

// Takes ownership of buffer, which must come from new[]: the next load or the destructor frees it.
void Tokenizer::setBuffer(U8* buffer, U32 size)
{
   // A tokenizer that is loaded again drops its earlier file.
   delete[] mBuffer;
   mBuffer = buffer;
   mBufferSize = size;
   reset();
}

bool Tokenizer::openFile(const char* fileName)
{
   FileStream stream;
   if (!stream.open(fileName, FileStream::ModeRead))
      return false;
   U8* buffer;
   U32 size;
   if (!readWhole(&stream, &buffer, &size))
      return false;
   stream.close();
   // Reached only after a full read, so a failed open keeps the earlier text and name.
   strCopyN(mFileName, fileName, FileNameSize - 1);
   mFileName[FileNameSize - 1] = 0;
   setBuffer(buffer, size);
   return true;
}

bool Tokenizer::openFile(Stream* stream)
{
   U8* buffer;
   U32 size;
   if (!readWhole(stream, &buffer, &size))
      return false;
   setBuffer(buffer, size);
   return true;
}

bool Tokenizer::reset()
{
   mCurrPos = 0;
   mCurrLine = 0;
   mPrevTokenStart = 0;
   mCurrTokenStart = 0;
   mCurrToken[0] = 0;
   mTokenWaiting = false;
   return true;
}

void Tokenizer::appendToToken(U8 c, U32& length)
{
   if (length < MaxTokenLength)
      mCurrToken[length] = char(c);
   else if (length == MaxTokenLength)
      Log::warnf("%s (line %u): a token longer than %u characters was cut", mFileName, mCurrLine,
                 U32(MaxTokenLength));
   // Counting goes on past the limit, so the warning comes once per token, at the first dropped
   // character.
   ++length;
}

bool Tokenizer::advanceToken(bool crossLine, bool assertAvail)
{
   // A waiting token is handed out again without scanning. Calls that move mCurrPos clear the flag
   // first, or they would get the old token back.
   if (mTokenWaiting)
   {
      mTokenWaiting = false;
      return true;
   }

   mCurrToken[0] = 0;
   mPrevTokenStart = mCurrTokenStart;
   mCurrTokenStart = mCurrPos;
   U32 length = 0;  // characters read into the token, kept or not

   bool done = false;
   while (!done && mCurrPos < mBufferSize)
   {
      U8 c = mBuffer[mCurrPos];
      if (c == ' ' || c == '\t')
      {
         ++mCurrPos;
         // Blanks before a token are skipped; one after its characters ends it.
         done = length > 0;
      }
      else if (isLineBreak(c))
      {
         // The break stays unread, so calls with crossLine false keep stopping here until one with
         // crossLine true passes it.
         if (!crossLine || length > 0)
            done = true;
         else
         {
            // The run is taken in one go, so the pair \r\n adds one to mCurrLine, not two.
            while (mCurrPos < mBufferSize && isLineBreak(mBuffer[mCurrPos]))
               ++mCurrPos;
            ++mCurrLine;
         }
      }
      else if (c == '"')
      {
         U32 quoteLine = mCurrLine;
         ++mCurrPos;
         // Quoted text goes in as it stands, blanks and slashes included, and joins characters
         // already read: ab"c d" gives the single token abc d.
         while (mCurrPos < mBufferSize && mBuffer[mCurrPos] != '"')
         {
            if (isLineBreak(mBuffer[mCurrPos]))
               AssertISV(false, formatAssertText("End of line reached before end of quote.  Quote "
                                                 "started: (%s: %d)",
                                                 mFileName, S32(quoteLine)));
            appendToToken(mBuffer[mCurrPos++], length);
         }
         if (mCurrPos < mBufferSize)
            ++mCurrPos;  // the closing quote
         else
            AssertISV(false, formatAssertText("End of file before quote closed.  Quote started: "
                                              "(%s: %d)",
                                              mFileName, S32(quoteLine)));
         done = true;
      }
      else if (c == '/' && mCurrPos + 1 < mBufferSize && mBuffer[mCurrPos + 1] == '/')
      {
         while (mCurrPos < mBufferSize && !isLineBreak(mBuffer[mCurrPos]))
            ++mCurrPos;
         // x//note gives x. With nothing read yet, the scan goes on to the line break, where
         // crossLine decides.
         done = length > 0;
      }
      else
      {
         appendToToken(c, length);
         ++mCurrPos;
      }
   }

   // length may exceed what was stored, so the terminator's place is capped at MaxTokenLength.
   mCurrToken[length < MaxTokenLength ? length : U32(MaxTokenLength)] = 0;
   if (assertAvail && length == 0)
      AssertISV(false, formatAssertText("Error parsing: %s at or around line: %d", mFileName,
                                        S32(mCurrLine)));
   return length > 0 && mCurrPos < mBufferSize;
}

bool Tokenizer::setCurrentPos(U32 pos)
{
   mTokenWaiting = false;
   mCurrPos = pos;
   return advanceToken(true);
}

// Scans again from the previous start. In "a b c" with b current, that start is 0, so a is read
// again. Only one earlier start is kept.
bool Tokenizer::stepBack()
{
   mTokenWaiting = false;
   mCurrPos = mPrevTokenStart;
   return advanceToken(true);
}

// Passing over the token at start lets a search resume from an earlier match without finding it
// again. On success the match is the current token.
bool Tokenizer::findToken(U32 start, const char* text)
{
   mTokenWaiting = false;
   mCurrPos = start;
   advanceToken(true);  // the token at start is passed over
   while (advanceToken(true))
      if (tokenICmp(text))
         return true;
   return false;
}

bool Tokenizer::findToken(const char* text) { return findToken(0, text); }

bool Tokenizer::tokenICmp(const char* text) const { return strCompareNoCase(mCurrToken, text) == 0; }
