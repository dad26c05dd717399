#pragma once
// Tokenizer: splits a whole text file, held in memory, into tokens.
//
// A token is a run of characters ended by a blank, tab or line break, or the
// text between two double quotes (blanks included).  Line comments starting
// with two slashes are skipped; a single slash is an ordinary character.
// Lines are counted for messages, one per run of line-break bytes, so blank
// lines do not count.  A quote left open at a line break or at the end of
// the file, and a missing token where one is required, are reported as
// fatal assertions naming the file and line; reading then goes on.
//
// Tokens keep at most MaxTokenLength characters; the rest of a longer one is
// read past and dropped, with a console warning.

#include "platform/types.h"

class Stream;

class Tokenizer
{
public:
   enum : U32
   {
      MaxTokenLength = 1023,
      FileNameSize = 1024,
   };

   Tokenizer();
   ~Tokenizer();
   Tokenizer(const Tokenizer&) = delete;
   Tokenizer& operator=(const Tokenizer&) = delete;

   /// Loads the whole file; false (and nothing changed) when it cannot be read.
   bool openFile(const char* fileName);
   /// Loads the whole of an open stream; the file name stays.
   bool openFile(Stream* stream);

   /// Back to the start of the buffer.
   bool reset();

   /// Reads the next token.  With crossLine false a line break ends the
   /// search with an empty token.  assertAvail reports a missing token.
   /// True when a token was read and the buffer has not been used up.
   bool advanceToken(bool crossLine, bool assertAvail = false);
   /// Moves to pos and reads the token there.
   bool setCurrentPos(U32 pos);
   /// Reads the token before the current one again.
   bool stepBack();
   /// Passes over the token at start, then reads on until a token equals
   /// text without regard to case; that one becomes current.
   bool findToken(U32 start, const char* text);
   bool findToken(const char* text);

   bool tokenAvailable() const { return mCurrToken[0] != 0; }
   const char* getToken() const { return mCurrToken; }
   bool tokenICmp(const char* text) const;
   bool endOfFile() const { return mCurrPos >= mBufferSize; }

   const char* getFileName() const { return mFileName; }
   U32 getCurrentLine() const { return mCurrLine; }
   U32 getCurrentPos() const { return mCurrPos; }

private:
   /// Takes ownership of a new buffer of size bytes and rewinds.
   void setBuffer(U8* buffer, U32 size);
   void appendToToken(U8 c, U32& length);

   char mFileName[FileNameSize];
   U8* mBuffer;
   U32 mBufferSize;
   U32 mCurrPos;
   U32 mCurrLine;
   U32 mPrevTokenStart;
   U32 mCurrTokenStart;
   char mCurrToken[MaxTokenLength + 1];
   bool mTokenWaiting;
};
