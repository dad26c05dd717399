// Network class ids on a bit stream, against a registry holding a few
// network classes of its own (a program of its own, so that no other test
// sees these classes).
#include "console/consoleEnvironment.h"
#include "console/consoleObject.h"
#include "core/bitStream.h"

#include <gtest/gtest.h>

// Registers four small network classes and checks how their ids travel: one test writes ids into a
// fixed buffer through a bit stream, rewinds it and reads them back in the same order. Good ids
// must come back unchanged, and ids beyond the registered count must come back as -1. The console
// environment is handed to googletest, which owns it, sets it up before the first test and tears
// it down after the last.
[[maybe_unused]] static ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);

// The registering macro is itself a parameter, so one class body serves for net objects and data
// blocks.
#define TEST_NET_CLASS(name, implement)                                                           \
   class name : public ConsoleObject                                                              \
   {                                                                                              \
      typedef ConsoleObject Parent;                                                               \
                                                                                                  \
   public:                                                                                        \
      DECLARE_CONOBJECT(name);                                                                    \
   };                                                                                             \
   implement(name)

TEST_NET_CLASS(ClassIdGhostA, IMPLEMENT_CO_NETOBJECT);
TEST_NET_CLASS(ClassIdGhostB, IMPLEMENT_CO_NETOBJECT);
TEST_NET_CLASS(ClassIdGhostC, IMPLEMENT_CO_NETOBJECT);
TEST_NET_CLASS(ClassIdData, IMPLEMENT_CO_DATABLOCK);

namespace {

constexpr U32 kGroup = AbstractClassRep::NetClassGroupGame;
constexpr U32 kObject = AbstractClassRep::NetClassTypeObject;
constexpr U32 kData = AbstractClassRep::NetClassTypeDataBlock;

TEST(BitStreamClassId, WidthsAndRange)
{
   const U32 objects = AbstractClassRep::getNetClassCount(kGroup, kObject);
   // The three ghost classes make the count at least 3, so objects - 1 below is a real id.
   ASSERT_GE(objects, 3u);
   const U32 width = AbstractClassRep::getNetClassBitSize(kGroup, kObject);

   U8 buf[32] = {};
   BitStream s(buf, sizeof(buf));
   const S32 idB = ClassIdGhostB::getStaticClassRep()->getClassId(kGroup);
   AbstractClassRep::writeClassId(&s, U32(idB), kObject, kGroup);
   EXPECT_EQ(s.getCurPos(), width);
   AbstractClassRep::writeClassId(&s, 0, kData, kGroup);
   // An id at or beyond the count, as a damaged packet could carry.
   s.writeInt(S32((1u << width) - 1), S32(width));
   s.writeInt(S32(objects), S32(width));
   s.writeInt(S32(objects - 1), S32(width));

   // Ids carry no separators, so the reads must follow the writes one for one.
   s.setCurPos(0);
   EXPECT_EQ(AbstractClassRep::readClassId(&s, kObject, kGroup), idB);
   EXPECT_EQ(AbstractClassRep::readClassId(&s, kData, kGroup), 0);
   // With 3 objects in 2 bits, all ones is 3, which is no id, so -1 is due; with 8 objects in 3
   // bits it would be 7, a real one.
   EXPECT_EQ(AbstractClassRep::readClassId(&s, kObject, kGroup), (1u << width) - 1 < objects ? S32((1u << width) - 1) : -1);
   EXPECT_EQ(AbstractClassRep::readClassId(&s, kObject, kGroup), -1);
   EXPECT_EQ(AbstractClassRep::readClassId(&s, kObject, kGroup), S32(objects - 1));
   // Refused ids still use up their bits and leave the stream valid.
   EXPECT_TRUE(s.isValid());

   // Groups and types outside the registry's tables.
   EXPECT_EQ(AbstractClassRep::readClassId(&s, kObject, 7), -1);
   EXPECT_EQ(AbstractClassRep::readClassId(&s, 9, kGroup), -1);
}

} // namespace
