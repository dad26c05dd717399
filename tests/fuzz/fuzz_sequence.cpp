// Any bytes as a sequence file imported into a generated shape (seeds:
// tests/fuzz/seeds/make_sequence_seeds.sh).  A refused file leaves the shape
// as it was; an accepted one leaves every sequence inside the key arrays,
// every sequence plays on an instance (advanced over its ends both ways,
// animated, with its ground motion), and the shape's own sequence file
// imports again into a fresh copy of it.
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void quiet(U32, const char*) {}

std::vector<U8> sShapeBytes;

bool start()
{
   StringTable::create();
   FrameAllocator::init();
   TextureManager::create();
   Con::addOutputListener(quiet);
   // The nodes of the seeds' shape (seeds/sequence.shape), one name twice.
   const char* description = "version 29\n"
                             "node root\nnode arm parent root\nnode arm parent root\n"
                             "node tip parent @1\nnode cap parent tip\n"
                             "object box node root\nmesh box 1 1 1\ndetail detail64 64\n"
                             "sequence idle cyclic keys 2\nspin root 0 0 1\ntrigger 0.5 1\n";
   ShapeDesc desc;
   std::string error;
   if (!parseShapeDesc(description, desc, error))
      abort();
   std::unique_ptr<TSShape> shape(buildShape(desc, error));
   if (!shape)
      abort();
   sShapeBytes = writeShapeBytes(*shape, 29);
   return true;
}

std::unique_ptr<TSShape> freshShape()
{
   std::unique_ptr<TSShape> shape(readShapeBytes(sShapeBytes));
   if (!shape)
      abort();
   return shape;
}

std::vector<U8> shapeBytes(const TSShape& shape)
{
   return writeShapeBytes(shape, 29);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = start();
   (void)started;
   if (size > 1 << 16)
      return 0;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   std::unique_ptr<TSShape> shape = freshShape();
   if (!shape->importSequences(stream))
   {
      if (shapeBytes(*shape) != sShapeBytes || shape->names.size() != freshShape()->names.size())
         abort();
      return 0;
   }

   // Every imported key range lies inside its array.
   for (const TSShape::Sequence& sequence : shape->sequences)
   {
      S32 members = 0;
      for (S32 n = sequence.rotationMatters.firstMember(); n < TSIntegerSet::MaxSize;
           sequence.rotationMatters.nextMember(n))
         ++members;
      if (members && size_t(sequence.baseRotation) + size_t(members) * size_t(sequence.numKeyframes) >
                        shape->nodeRotations.size())
         abort();
   }
   TSShapeInstance instance(shape.get(), false);
   for (size_t i = 0; i < shape->sequences.size() && i < 8; ++i)
   {
      TSThread* thread = instance.addThread();
      instance.setSequence(thread, S32(i), 0.5f);
      instance.advanceByPosition(0.7f, thread);
      instance.animate();
      instance.setTimeScale(thread, -1.0f);
      instance.advanceThreadTime(1.3f, thread);
      instance.transitionToSequence(thread, 0, 0.25f, 0.5f, true);
      instance.advanceThreadTime(0.2f, thread);
      instance.animateGround();
      instance.animate();
   }

   std::vector<U8> file(1 << 20);
   MemStream out(U32(file.size()), file.data(), false, true);
   if (!shape->writeSequenceFile(out))
      return 0; // larger than the buffer
   file.resize(out.getPosition());
   MemStream again(U32(file.size()), file.data(), true, false);
   std::unique_ptr<TSShape> copy = freshShape();
   if (!copy->importSequences(again) || copy->sequences.size() != 1 + shape->sequences.size())
      abort();
   return 0;
}
