#pragma once
// The fixed Huffman code of packet strings.  The tree is built on first use
// from a fixed table of character frequencies (every byte value counts one
// more than the table says, so every byte has a code) and then serves for the
// life of the process.  Codes are 4 to 15 bits long.

#include "platform/tVector.h"
#include "platform/types.h"

class BitStream;

class HuffmanStringCoder
{
public:
   /// A flag (Huffman-coded or raw), the length in 8 bits, then the codes or
   /// the raw bytes, whichever is strictly shorter being coded.  At most
   /// maxLength (0 to 255) characters of text are sent; null sends the empty
   /// text.
   void encode(BitStream* stream, const char* text, S32 maxLength);
   /// encode of a text whose length is known: len (at most 255) characters,
   /// none of them 0.
   void encodeText(BitStream* stream, const char* text, U32 len);
   /// Reads one text into dst (256 bytes) and terminates it; gives its length.
   U32 decode(BitStream* stream, char* dst);

   /// The flag, the length and the codes of at most maxLength characters of
   /// text in 32-bit words (the first bit in bit 0 of words[0]), as encode
   /// writes them where the code is the shorter form; gives their bit count,
   /// or 0 where raw bytes would be sent.  words holds (255 * 15 + 9) / 32 + 1
   /// entries, or enough for maxLength characters.
   U32 codeWords(const char* text, S32 maxLength, U32* words, U32* len);

   /// The code of a byte value, bits in stream order (the first in bit 0).
   U32 getCode(U8 symbol);
   U8 getCodeLength(U8 symbol);

private:
   struct Leaf
   {
      U32 population;
      U8 numBits;
      U8 symbol;
      U32 code;
   };
   struct Node
   {
      U32 population;
      S16 index0;  ///< >= 0 a node, -(i + 1) leaf i
      S16 index1;
   };

   void buildTree();
   /// The codes of len characters of text (with the flag and the length)
   /// in separate writes, where the stream has no room for them in one go.
   void writeCodesPieceByPiece(BitStream* stream, const char* text, U32 len);
   friend class BitStream;
   /// Texts of at most InPlaceMost characters are coded straight into the
   /// stream's buffer where InPlaceBytes lie ahead of the position: their
   /// codes and the 8 bytes after them stay inside.
   enum : U32
   {
      InPlaceMost = 28,
      InPlaceBytes = 64,
   };
   /// The flag, the length and the codes of len (at most InPlaceMost)
   /// characters of text into data from bit start; gives their bit count.
   /// The bits below start are kept, and InPlaceBytes bytes from start's
   /// byte may change.
   U32 writeCodesInPlace(U8* data, U32 start, const char* text, U32 len);
   /// Words from codeWords where the stream has room for all bits.
   static void writeWords(BitStream* stream, const U32* words, U32 bits);
   void assignCodes(S16 index, U32 code, U8 depth);
   U32 populationOf(S16 index) const;
   void buildDecodeTable();

   bool mBuilt = false;
   Vector<Node> mNodes;
   Vector<Leaf> mLeaves;
   /// Indexed by the next mMaxCodeBits bits of a stream: the length of the
   /// code they begin with (low byte, so that the decoder shifts its bits out
   /// by the entry itself) and the code's symbol (high byte).
   Vector<U16> mDecodeTable;
   U32 mMaxCodeBits = 0;
   /// Indexed by the next PairCodeBits bits, small enough to stay in the
   /// first-level cache: the one or two whole codes they begin with, so that
   /// most looks at the stream give two characters.  The bits of the codes
   /// together are in bits 0-7 (the shift by the entry itself, one step less
   /// on the decoder's chain of looks), the first symbol in bits 8-15, the
   /// second (where one fits) in bits 16-23 and how many there are (1 or 2)
   /// in bits 24-31.  0 where the first code is longer than PairCodeBits.
   enum : U32
   {
      PairCodeBits = 12,
   };
   U32 mPairDecodeTable[1u << PairCodeBits];
   /// Per byte value: its code (low 16 bits) and the code's length (high 16).
   U32 mEncodeTable[256];
   /// Indexed by two bytes of text as they lie in memory (the first in the
   /// low byte): both codes, the first in the low bits (PairCodeFieldBits),
   /// and how many bits they take together above them; 0 where they take
   /// more than the field holds.  A text's pairs touch few entries.
   enum : U32
   {
      PairCodeFieldBits = 27,
   };
   Vector<U32> mPairEncodeTable;
};

extern HuffmanStringCoder gHuffmanStringCoder;
