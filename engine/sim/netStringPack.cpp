// The compact string encodings of a connection: script string arguments
// (remote commands) and tagged-string handles (object updates).
//
// A string argument, in bit order:
//
//   type (2)  0 empty
//             1 text: the stream's string form, at most 255 characters
//             2 string slot: the text is byte 1 and a decimal number; the
//               number's low 5 bits follow
//             3 integer: the text is exactly the "%d" form of an integer
//               whose magnitude fits 31 bits; a sign flag (1 negative), then
//               a flag for magnitudes below 128 (7 bits follow), else a flag
//               for magnitudes below 32768 (15 bits follow), else 31 bits
//
// A tagged-string handle: a flag (a handle is present), then a flag (the
// peer knows its slot) and the slot in 5 bits, or its text.
#include "core/bitStream.h"
#include "platform/platform.h"
#include "sim/connectionStringTable.h"
#include "sim/netConnection.h"

#include <cerrno>
#include <cstdlib>

namespace {

enum StringType : U32
{
   NullString = 0,
   CString = 1,
   TagString = 2,
   Integer = 3,
};
constexpr S32 TypeBits = 2;

/// The value of an integer text that travels as a number: the text must be
/// what "%d" prints for the value the C library reads from it, and the
/// magnitude must fit 31 bits (so -2147483648 travels as text).
bool readWireInteger(const char* text, S32* value)
{
   errno = 0;
   char* end;
   long long parsed = std::strtoll(text, &end, 10);
   if (errno == ERANGE || parsed <= -0x80000000ll || parsed > 0x7FFFFFFFll)
      return false;
   char printed[16];
   strFormat(printed, sizeof(printed), "%d", S32(parsed));
   if (strCompare(printed, text) != 0)
      return false;
   *value = S32(parsed);
   return true;
}

} // namespace

void NetConnection::setTranslatesStrings(bool on)
{
   mTranslatesStrings = on;
   if (on && !mStringTable)
      mStringTable = new ConnectionStringTable(this);
}

void NetConnection::packString(BitStream* stream, const char* text)
{
   if (!text[0])
   {
      stream->writeInt(NullString, TypeBits);
      return;
   }
   if (text[0] == NetStringTable::TagPrefix)
   {
      stream->writeInt(TagString, TypeBits);
      stream->writeInt(S32(strtoll(text + 1, nullptr, 10)), ConnectionStringTable::EntryBitSize);
      return;
   }
   S32 value;
   if ((text[0] == '-' || (text[0] >= '0' && text[0] <= '9')) && readWireInteger(text, &value))
   {
      stream->writeInt(Integer, TypeBits);
      U32 magnitude = value < 0 ? U32(-value) : U32(value);
      stream->writeFlag(value < 0);
      if (stream->writeFlag(magnitude < 128))
         stream->writeInt(S32(magnitude), 7);
      else if (stream->writeFlag(magnitude < 32768))
         stream->writeInt(S32(magnitude), 15);
      else
         stream->writeInt(S32(magnitude), 31);
      return;
   }
   stream->writeInt(CString, TypeBits);
   stream->writeString(text);
}

void NetConnection::unpackString(BitStream* stream, char* buffer)
{
   buffer[0] = 0;
   switch (stream->readInt(TypeBits))
   {
   case CString:
      stream->readString(buffer);
      break;
   case TagString:
      strFormat(buffer, 1024, "%c%d", NetStringTable::TagPrefix,
                stream->readInt(ConnectionStringTable::EntryBitSize));
      break;
   case Integer:
   {
      bool negative = stream->readFlag();
      S32 magnitude;
      if (stream->readFlag())
         magnitude = stream->readInt(7);
      else if (stream->readFlag())
         magnitude = stream->readInt(15);
      else
         magnitude = stream->readInt(31);
      strFormat(buffer, 1024, "%d", negative ? -magnitude : magnitude);
      break;
   }
   default:
      break;
   }
}

void NetConnection::packNetStringHandle(BitStream* stream, const NetStringHandle& handle)
{
   if (!stream->writeFlag(!handle.isNull()))
      return;
   bool confirmed = false;
   U32 slot = mStringTable ? mStringTable->checkString(handle.getIndex(), &confirmed) : 0;
   if (stream->writeFlag(confirmed))
   {
      stream->writeInt(S32(slot), ConnectionStringTable::EntryBitSize);
      return;
   }
   const char* text = handle.getString();
   stream->writeString(text ? text : "");
}

NetStringHandle NetConnection::unpackNetStringHandle(BitStream* stream)
{
   if (!stream->readFlag())
      return NetStringHandle();
   if (stream->readFlag())
   {
      U32 slot = U32(stream->readInt(ConnectionStringTable::EntryBitSize));
      // Without a map the peer's slots name nothing here.
      return mStringTable ? NetStringHandle(mStringTable->lookupString(slot)) : NetStringHandle();
   }
   char text[256];
   stream->readString(text);
   return NetStringHandle(text);
}

void NetConnection::validateSendString(const char* text)
{
   if (text[0] != NetStringTable::TagPrefix || !mStringTable)
      return;
   // The reference keeps the string alive while the map takes it in.
   NetStringHandle hold(NetStringTable::parseId(text + 1));
   if (!hold.isNull())
      mStringTable->checkString(hold.getIndex());
}
