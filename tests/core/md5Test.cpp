// The MD5 block function against OpenSSL's on the same words.
#include "core/md5.h"
#include "math/mRandom.h"

#include <gtest/gtest.h>

// OpenSSL keeps its block function for callers such as this one; its own
// headers mark it as deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

#include <cstring>

namespace {

void opensslBlock(const U32 words[16], U32 digest[4])
{
   unsigned char bytes[64];
   for (U32 i = 0; i < 16; ++i)
      for (U32 b = 0; b < 4; ++b)
         bytes[4 * i + b] = (unsigned char)(words[i] >> (8 * b));
   MD5_CTX context;
   MD5_Init(&context);
   MD5_Transform(&context, bytes);
   digest[0] = context.A;
   digest[1] = context.B;
   digest[2] = context.C;
   digest[3] = context.D;
}

TEST(Md5Block, MatchesOpenSSLOnTheSameWords)
{
   U32 zero[16] = {};
   U32 ones[16];
   for (U32& word : ones)
      word = 0xFFFFFFFFu;
   // A handshake's words: address type, network bytes, port, sequence, secret.
   U32 handshake[16] = {2, 0x0A000001, 28000, 0};
   MRandomR250 random(1234);
   for (U32 i = 4; i < 16; ++i)
      handshake[i] = U32(random.randI());

   for (const U32* words : {zero, ones, handshake})
   {
      U32 ours[4];
      U32 theirs[4];
      md5Block(words, ours);
      opensslBlock(words, theirs);
      EXPECT_EQ(std::memcmp(ours, theirs, sizeof(ours)), 0);
   }
   for (U32 round = 0; round < 100; ++round)
   {
      U32 words[16];
      for (U32& word : words)
         word = U32(random.randI()) ^ (U32(random.randI()) << 1);
      U32 ours[4];
      U32 theirs[4];
      md5Block(words, ours);
      opensslBlock(words, theirs);
      ASSERT_EQ(std::memcmp(ours, theirs, sizeof(ours)), 0) << round;
   }
}

} // namespace
