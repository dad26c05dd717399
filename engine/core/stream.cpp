#include "core/stream.h"

#include "core/stringTable.h"
#include "platform/platform.h"

const char* Stream::getStatusString(Status status)
{
   switch (status)
   {
   case StreamOk:
      return "StreamOk";
   case StreamIOError:
      return "StreamIOError";
   case StreamEOS:
      return "StreamEOS";
   case StreamIllegalCall:
      return "StreamIllegalCall";
   case StreamClosed:
      return "StreamClosed";
   case StreamUnknownError:
      return "StreamUnknownError";
   }
   return "Invalid Stream::Status";
}

bool Stream::read(bool* value)
{
   U8 byte = 0;
   bool ok = _read(1, &byte);
   *value = byte != 0;
   return ok;
}

bool Stream::write(bool value)
{
   U8 byte = value ? 1 : 0;
   return _write(1, &byte);
}

void Stream::readString(char buffer[256])
{
   U8 length;
   if (!read(&length))
   {
      buffer[0] = 0;
      return;
   }
   // A stream that ends inside the string leaves zeros, never stale bytes.
   memFill(buffer, 0, length + 1);
   read(length, buffer);
}

bool Stream::writeString(const char* text, S32 maxLength)
{
   S32 length = text ? S32(strLength(text)) : 0;
   if (length > maxLength)
      length = maxLength;
   // The length must fit its byte whatever limit the caller passed.
   if (length > 255)
      length = 255;
   if (length < 0)
      length = 0;
   bool ok = write(U8(length));
   if (length > 0)
      ok = write(U32(length), text);
   return ok;
}

StringTableEntry Stream::readSTString(bool caseSensitive)
{
   char buffer[256];
   readString(buffer);
   return StringTable->insert(buffer, caseSensitive);
}

void Stream::readLongString(U32 maxLength, char* buffer)
{
   U32 length;
   if (!read(&length))
   {
      buffer[0] = 0;
      return;
   }
   if (length > maxLength)
   {
      setStatus(StreamIOError);
      return;
   }
   memFill(buffer, 0, std::size_t(length) + 1);
   read(length, buffer);
}

void Stream::writeLongString(U32 maxLength, const char* text)
{
   U32 length = text ? U32(strLength(text)) : 0;
   if (length > maxLength)
      length = maxLength;
   write(length);
   if (length > 0)
      write(length, text);
}

bool Stream::writeLine(const char* text)
{
   write(U32(strLength(text)), text);
   return write(2, "\r\n");
}

void Stream::readLine(U8* buffer, U32 bufferSize)
{
   if (bufferSize == 0)
      return;

   // A file stream reports its end through the status of a read that still
   // returns true and delivers nothing; such a read ends the line as a failed
   // one does, so no stale byte joins the line.
   auto readByte = [this](U8* cell) { return read(cell) && getStatus() != StreamEOS; };

   U8* cell = buffer;
   do
   {
      if (!readByte(cell) || *cell == '\n')
      {
         *cell = 0;
         return;
      }
   } while (*cell == '\r');

   U8* last = buffer + bufferSize - 1;
   while (++cell < last)
   {
      if (!readByte(cell) || *cell == '\n')
         break;
      if (*cell == '\r')
      {
         U32 before = getPosition();
         U8 next;
         if (readByte(&next) && next != '\n')
            setPosition(before);
         break;
      }
   }
   if (cell > last)
      cell = last;
   *cell = 0;
}

U32 nextPowerOfTwo(U32 n)
{
   S32 ones = 0;
   S32 shift = -1;
   for (U32 v = n; v; v >>= 1)
   {
      ones += v & 1;
      ++shift;
   }
   if (ones > 1)
      ++shift;
   // For 0 the shift is -1; taken modulo 32 it gives the top bit.
   return U32(1) << (U32(shift) & 31);
}

S32 floorLog2(U32 n)
{
   S32 log = -1;
   for (; n; n >>= 1)
      ++log;
   return log;
}
