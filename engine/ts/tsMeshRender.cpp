// Drawing meshes: their render-device buffers, the draw of each primitive
// with its material's shader (or the override shader), and the script
// switch toggleVertexBufferObjects.
#include "ts/tsMesh.h"

#include "console/console.h"
#include "dgl/textureManager.h"
#include "render/renderDevice.h"
#include "render/shader.h"
#include "ts/tsMaterialList.h"

#include <cstring>

namespace {

/// One vertex of a mesh's vertex buffer (VertexPCNT).
struct MeshVertex
{
   // Every field is four-byte aligned, so the members lie back to back at offsets 0, 12, 16 and
   // 28, with no padding.
   Point3F position;
   U32 color;
   Point3F normal;
   Point2F texCoord;
};
// 12 + 4 + 12 + 8 bytes make 36. A wider field would stop the build here instead of shearing every
// vertex after the first.
static_assert(sizeof(MeshVertex) == 36, "the stride of VertexPCNT");

constexpr U32 OpaqueWhite = 0xFFFFFFFF;

/// Distinct for every mesh made; the override shaders tell meshes apart by it.
S32 sNextSerialNumber = 1;

} // namespace

// The first mesh gets 1 and the next 2; a number is not handed back when its mesh goes.
TSMesh::TSMesh() : serialNumber(sNextSerialNumber++) {}

TSMesh::~TSMesh()
{
   releaseOwnBuffers();
   // The registration goes whatever became of the buffers: a mesh whose
   // buffers were released by a texture kill must not be resurrected.
   TextureManager::unregisterEventCallback(textureEntry);
   textureEntry = nullptr;
}

// Interleaves the separate vertex arrays. Colours and texture coordinates may be missing
// altogether, but an array that is present needs an entry for each vertex, and normals are read
// without such a test.
void TSMesh::createVertexBuffer()
{
   const U32 count = U32(verts.size());
   const U32 handle = ::createVertexBuffer(VertexPCNT, count, (meshType & TypeMask) == SkinMeshType);
   // The list stays empty after a failure, so getVertexBuffer() tries again at the next draw.
   if (!handle)
      return;
   std::vector<MeshVertex> data(count);
   for (U32 k = 0; k < count; ++k)
   {
      MeshVertex& vertex = data[k];
      vertex.position = verts[k];
      vertex.color = colors.empty() ? OpaqueWhite : colors[k];
      vertex.normal = norms[k];
      vertex.texCoord = tverts.empty() ? Point2F() : tverts[k];
   }
   if (lockResource(handle))
   {
      writeBufferData(data.data(), count, handle);
      unlockResource(handle);
   }
   vertexBuffers.push_back(handle);
}

void TSMesh::createBuffers(void* meshPointer)
{
   TSMesh* mesh = static_cast<TSMesh*>(meshPointer);
   // Without an OpenGL device the first draw makes them.
   if (!TextureManager::getDevice())
      return;
   // The old handles must go first: createVertexBuffer() appends while getVertexBuffer() returns
   // the front one, so a rebuild would otherwise go on drawing the stale buffer.
   mesh->releaseOwnBuffers();
   mesh->createVertexBuffer();
   const U32 count = U32(mesh->indices.size());
   mesh->indexBuffer =
      createIndexBuffer(Index16, count, (mesh->meshType & TypeMask) == SkinMeshType);
   if (mesh->indexBuffer && lockResource(mesh->indexBuffer))
   {
      // Indices are written unconverted, so the array must already hold the 16-bit values that
      // Index16 declares.
      writeBufferData(mesh->indices.address, count, mesh->indexBuffer);
      unlockResource(mesh->indexBuffer);
   }
}

void TSMesh::releaseBuffers(void* meshPointer)
{
   static_cast<TSMesh*>(meshPointer)->releaseOwnBuffers();
}

void TSMesh::releaseOwnBuffers()
{
   for (U32 handle : vertexBuffers)
      releaseResource(handle);
   vertexBuffers.clear();
   if (indexBuffer)
      releaseResource(indexBuffer);
   // With the list emptied and this at zero, a second release, such as the destructor's after
   // releaseBuffers(), finds nothing to free.
   indexBuffer = 0;
}

U32 TSMesh::getVertexBuffer()
{
   if (vertexBuffers.empty())
      createBuffers(this);
   return vertexBuffers.empty() ? 0 : vertexBuffers.front();
}

void TSMesh::render(S32 frame, S32 matFrame, TSMaterialList* materials)
{
   renderBuffer(frame, matFrame, materials, getVertexBuffer());
}

// Zero for vertexBuffer means the mesh's own. The index buffer is the mesh's own in either case,
// so a buffer passed in must keep the same vertex order.
void TSMesh::renderBuffer(S32 frame, S32 matFrame, TSMaterialList* materials, U32 vertexBuffer)
{
   // The buffer holds what is drawn: its first frame, whatever is asked.
   if (!vertexBuffer)
      vertexBuffer = getVertexBuffer();
   if (!vertexBuffer)
      return;
   bindVertexBuffer(vertexBuffer);
   bindIndexBuffer(indexBuffer);

   static const U32 useVertexColorsHash = hashNameNoCase("useVertexColors");
   static const U32 meshIndexHash = hashNameNoCase("meshIndex");
   // An override replaces every material's shader, so even primitives without a material are
   // drawn, and no material list is needed.
   Shader* override = topShaderStack();
   ShaderParameter vertexColors;
   vertexColors.type = ShaderParameter::Bool;
   vertexColors.boolValue = !colors.empty();
   for (const Primitive& primitive : primitives)
   {
      Shader* shader = override;
      if (shader)
      {
         ShaderParameter identity;
         identity.type = ShaderParameter::Int;
         identity.intValue = serialNumber;
         shader->setParameter(meshIndexHash, identity);
      }
      else
      {
         if (!primitive.hasMaterial() || !materials)
            continue;
         shader = materials->getShader(primitive.getMaterial());
         if (!shader)
            continue;
      }
      // Parameters are set before the passes begin, so each bindShader() below comes after them.
      shader->setParameter(useVertexColorsHash, vertexColors);
      for (S32 pass = 0; pass < shader->getPassCount(); ++pass)
      {
         bindShader(shader, pass);
         drawVertexBuffer(primitive.getDrawType(), primitive.start, primitive.numElements);
      }
   }
}

// Pairs with endMeshRender(), which must resume the same two states that are suspended here.
void TSMesh::beginMeshRender()
{
   suspendStateTracking(PrepareState | PrepareMatrices);
   setVertexSourceBuffer();
}

void TSMesh::endMeshRender()
{
   unbindVertexBuffer();
   resumeStateTracking(PrepareState | PrepareMatrices);
}

// Appends this mesh's shaders without repeats and returns the new count, so calls can be chained
// over several meshes: with 3 listed and 2 new ones it returns 5.
S32 TSMesh::collectShaders(Shader** list, S32 count, S32 capacity,
                           TSMaterialList* materials) const
{
   if (!materials)
      return count;
   for (const Primitive& primitive : primitives)
   {
      if (!primitive.hasMaterial())
         continue;
      Shader* shader = materials->getShader(primitive.getMaterial());
      // A full list drops further shaders quietly; nothing is written at or past capacity.
      if (!shader || count >= capacity)
         continue;
      bool listed = false;
      for (S32 i = 0; i < count && !listed; ++i)
         listed = list[i] == shader;
      if (!listed)
         list[count++] = shader;
   }
   return count;
}

ConsoleFunction(toggleVertexBufferObjects, void, 0, 0, "")
{
   TSMesh::smUseVertexBufferObjects = !TSMesh::smUseVertexBufferObjects;
   Con::printf("Using vertex buffer objects: %s",
               TSMesh::smUseVertexBufferObjects ? "true" : "false");
}
