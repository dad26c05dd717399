// How the physics layer's collision shapes read shape instances: the
// physics layer lies below the shapes, so it asks through a reader that this
// layer installs when the program starts.
#include "physics/vodeCollisionShape.h"
#include "ts/tsMaterialList.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include <strings.h>

namespace {

// Holds no state: each call names its instance, so one constant object serves all shapes.
class InstanceReader final : public vode::ShapeReader
{
public:
   // Yields indices into meshObjects, which the other methods take as their object argument
   // without checking it again.
   void getCollisionObjects(TSShapeInstance* instance, std::vector<U32>& objects) const override
   {
      objects.clear();
      const TSShape* shape = instance->getShape();
      if (!shape)
         return;
      for (const TSShape::Detail& detail : shape->details)
      {
         const S32 subTree = detail.subTreeNum;
         // Ten characters are compared, ignoring case: "Collision-1" passes, "collision" does not.
         // The subtree is checked before it is used as an index.
         if (detail.nameIndex < 0 || subTree < 0 || subTree >= shape->subTreeFirstObject.size() ||
             strncasecmp(shape->getName(detail.nameIndex), "collision-", 10) != 0)
            continue;
         const S32 first = std::max(shape->subTreeFirstObject[subTree], 0);
         // Clamped to the instance's objects: first 4 and count 3 with 6 objects give 4 and 5.
         const S32 end = std::min(shape->subTreeFirstObject[subTree] +
                                     shape->subTreeNumObjects[subTree],
                                  S32(instance->meshObjects.size()));
         for (S32 i = first; i < end; ++i)
            objects.push_back(U32(i));
      }
   }

   MatrixF getNodeTransform(TSShapeInstance* instance, U32 object) const override
   {
      const S32 node = instance->meshObjects[object].nodeIndex;
      return node >= 0 && size_t(node) < instance->nodeTransforms.size()
                ? instance->nodeTransforms[size_t(node)]
                : MatrixF();
   }

   U32 getMeshCount(TSShapeInstance* instance, U32 object) const override
   {
      // A negative count would turn into a huge unsigned one.
      return U32(std::max(instance->meshObjects[object].meshCount, 0));
   }

   // Vertices and indices are lent, not copied, so they must not be used after the mesh is gone;
   // primitives are copied. An empty slot returns false and leaves the result untouched.
   bool getMesh(TSShapeInstance* instance, U32 object, U32 slot,
                vode::ShapeMesh& mesh) const override
   {
      const TSMesh* source = instance->meshObjects[object].getMesh(S32(slot));
      if (!source)
         return false;
      mesh.type = source->meshType;
      mesh.vertices = source->verts.address;
      mesh.vertexCount = U32(source->verts.size());
      mesh.indices = source->indices.address;
      mesh.indexCount = U32(source->indices.size());
      mesh.primitives.clear();
      for (const TSMesh::Primitive& primitive : source->primitives)
         mesh.primitives.push_back({primitive.start, primitive.numElements, primitive.matIndex});
      return true;
   }

   const char* getMaterialName(TSShapeInstance* instance, U32 material) const override
   {
      const TSShape* shape = instance->getShape();
      const TSMaterialList* list = shape ? shape->materialList : nullptr;
      // A material out of range, or a shape without a list, gives an empty name.
      return list && material < list->size() ? list->getMaterialName(material) : "";
   }
};

// Defined before the installer below, because objects in one file are initialised in order.
const InstanceReader sReader;

// The comma expression makes the call during static initialisation and then yields true.
[[maybe_unused]] const bool sReaderInstalled = (vode::setShapeReader(&sReader), true);

} // namespace
