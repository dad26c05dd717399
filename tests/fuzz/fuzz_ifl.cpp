// Any bytes as the image-file list of a generated shape (made from a
// description by the content tools' builder).  Every line with a name
// becomes one frame material named without its extension (a name that is
// all extension leaves none); the frames' end times grow; a list that cannot
// be opened gives no frames.
#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "fuzzFiles.h"
#include "shapes/shapeDesc.h"
#include "ts/tsMaterialList.h"

#include <cstring>
#include <memory>

namespace {

void quiet(U32, const char*) {}

ScratchFile* sList = nullptr;
std::string sFolder, sDescription;

bool start()
{
   StringTable::create();
   FrameAllocator::init();
   TextureManager::create();
   Con::addOutputListener(quiet);
   sList = new ScratchFile("/tmp/fuzziflXXXXXX");
   const size_t slash = sList->path.rfind('/');
   sFolder = sList->path.substr(0, slash);
   sDescription = "version 29\nmaterial skin\nifl list \"" + sList->path.substr(slash + 1) +
                  "\"\nifl missing \"missing list.ifl\"\n";
   return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = start();
   (void)started;
   if (size > 1 << 16)
      return 0;
   sList->write(data, size);
   ShapeDesc desc;
   std::string error;
   if (!parseShapeDesc(sDescription.c_str(), desc, error))
      abort();
   std::unique_ptr<TSShape> shape(buildShape(desc, error));
   if (!shape)
      abort();
   shape->readIflMaterials(sFolder.c_str());

   const TSShape::IflMaterial& list = shape->iflMaterials[0];
   const TSShape::IflMaterial& missing = shape->iflMaterials[1];
   const TSMaterialList& materials = *shape->materialList;
   // Lines longer than a line buffer (512 bytes) are read in pieces.
   size_t lines = 1 + size / 511;
   for (size_t i = 0; i < size; ++i)
      lines += data[i] == '\n' || data[i] == '\r';
   if (list.firstFrame != 3 || list.numFrames < 0 || size_t(list.numFrames) > lines ||
       materials.size() != U32(3 + list.numFrames) ||
       shape->iflFrameOffTimes.size() != size_t(list.numFrames) ||
       missing.numFrames != 0 || missing.firstFrame != missing.materialSlot ||
       !(shape->flags & TSShape::IflInit))
      abort();
   F32 previous = 0.0f;
   for (S32 f = 0; f < list.numFrames; ++f)
   {
      const F32 end = shape->iflFrameOffTimes[f];
      const char* name = materials.getMaterialName(U32(3 + f));
      if (!(end >= previous) || end <= 0.0f || std::strchr(name, '.') ||
          materials.getFlags(U32(3 + f)) != TSMaterialList::IflFrame)
         abort();
      previous = end;
   }
   return 0;
}
