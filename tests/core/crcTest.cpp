/*
 * Checks the CRC routines against a known value, against a sum computed in two parts and against a
 * stream read piece by piece.
 */
#include "core/crc.h"
#include "core/memStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Crc, CheckValueAndContinuation)
{
   const char* text = "123456789";
   U32 crc = calculateCRC(text, 9, 0xFFFFFFFF);
   // The routine returns the sum without the final inversion, so its complement is the standard
   // CRC-32 check value.
   EXPECT_EQ(crc, 0x340BC6D9u);
   EXPECT_EQ(~crc, 0xCBF43926u);
   EXPECT_EQ(calculateCRC(text + 4, 5, calculateCRC(text, 4, 0xFFFFFFFF)), crc);
   EXPECT_EQ(calculateCRC(text, 0, 1234u), 1234u);
   EXPECT_EQ(calculateCRC(text, -5, 1234u), 1234u);
}

TEST(Crc, WholeStreamAcrossReads)
{
   // Longer than two 4096-byte reads, so the short last read is covered.
   std::vector<U8> data(9000);
   for (size_t i = 0; i < data.size(); ++i)
      data[i] = U8(i * 7 + 3);
   MemStream stream(U32(data.size()), data.data());
   // Starting at 123 shows that the sum covers the whole stream wherever it stands, and that the
   // position ends at 0.
   stream.setPosition(123);
   EXPECT_EQ(calculateCRCStream(&stream, 0xFFFFFFFF),
             calculateCRC(data.data(), S32(data.size()), 0xFFFFFFFF));
   EXPECT_EQ(stream.getPosition(), 0u);

   U8 none = 0;
   MemStream empty(0, &none);
   EXPECT_EQ(calculateCRCStream(&empty, 0xFFFFFFFF), 0xFFFFFFFFu);
   EXPECT_EQ(empty.getPosition(), 0u);
}

} // namespace
