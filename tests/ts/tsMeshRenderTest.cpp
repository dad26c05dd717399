// Drawing meshes with every OpenGL call recorded: their buffers, the texture
// manager's kill and resurrection, and the shaders each primitive draws with.
#include "dgl/textureManager.h"
#include "render/renderTest.h"
#include "render/shader.h"
#include "noteShader.h"
#include "shapeTestUtil.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"

#include <cstring>

namespace {

/// Two primitives: the first with a material, the second without.
const char* const kTwoPrimitives = R"(version 29
material m
object o subtree 0
mesh raw
vertex 0 0 0
vertex 1 0 0
vertex 0 1 0
vertex 1 1 0
tris material m 0 1 2
strip 1 3 2
)";

// Installs the render test's texture device in the texture manager for the length of each test,
// inside the base fixture's own set-up and tear-down, so that a mesh finds a device as soon as it
// is read.
class MeshRenderTest : public RenderTest
{
protected:
   void SetUp() override
   {
      RenderTest::SetUp();
      TextureManager::setDevice(getRenderTextureDevice());
   }
   void TearDown() override
   {
      TextureManager::setDevice(nullptr);
      // The shader stack is not a member of the fixture, so whatever a test leaves on it is popped
      // here and the next one starts without an override.
      while (topShaderStack())
         popShaderStack();
      RenderTest::TearDown();
   }

   /// A shape read with the device up, so that its meshes have buffers.
   std::unique_ptr<TSShape> read(const char* text)
   {
      ReadResult result = readBytes(describedBytes(text));
      // An ASSERT cannot be used in a function that returns a value, so a failed read is only
      // noted here. Callers must check the pointer themselves before using it.
      EXPECT_TRUE(result.shape);
      return std::move(result.shape);
   }
};

} // namespace

TEST_F(MeshRenderTest, MeshesHaveOneBufferOfEachKindAcrossAKill)
{
   std::unique_ptr<TSShape> shape =
      read("version 29\nobject a subtree 0\nmesh box 1 1 1\nmesh sphere 1\n");
   ASSERT_TRUE(shape);
   for (const TSMesh* mesh : shape->meshes)
   {
      EXPECT_EQ(mesh->vertexBuffers.size(), 1u);
      EXPECT_NE(mesh->indexBuffer, 0u);
   }
   // Killing has to clear the handles as well as the buffers: an empty vector and a zero index are
   // how a mesh shows that it has nothing to draw from.
   TextureManager::killDeviceResources();
   for (const TSMesh* mesh : shape->meshes)
   {
      EXPECT_TRUE(mesh->vertexBuffers.empty());
      EXPECT_EQ(mesh->indexBuffer, 0u);
   }
   TextureManager::resurrectDeviceResources();
   // The second call must change nothing. If it built buffers again, the size below would be 2
   // instead of 1.
   TextureManager::resurrectDeviceResources();
   for (const TSMesh* mesh : shape->meshes)
   {
      EXPECT_EQ(mesh->vertexBuffers.size(), 1u);
      EXPECT_NE(mesh->indexBuffer, 0u);
   }

   // A mesh destroyed while killed leaves no registration behind.
   TextureManager::killDeviceResources();
   shape.reset();
   // Nothing is expected of this call except that it returns. A registration that outlived its
   // mesh would lead it to a destroyed object.
   TextureManager::resurrectDeviceResources();
}

TEST_F(MeshRenderTest, WithoutADeviceBuffersWaitForTheFirstDraw)
{
   // Undoes what the fixture installed, so the shape is read with no device present.
   TextureManager::setDevice(nullptr);
   std::unique_ptr<TSShape> shape = read(kTwoPrimitives);
   ASSERT_TRUE(shape);
   TSMesh& mesh = *shape->meshes[0];
   EXPECT_TRUE(mesh.vertexBuffers.empty());
   // With no device the getter gives 0 and creates nothing. Once there is a device, the same
   // getter makes the buffer on demand, and exactly one.
   EXPECT_EQ(mesh.getVertexBuffer(), 0u);
   TextureManager::setDevice(getRenderTextureDevice());
   EXPECT_NE(mesh.getVertexBuffer(), 0u);
   EXPECT_EQ(mesh.vertexBuffers.size(), 1u);
}

TEST_F(MeshRenderTest, VerticesWithoutColoursAreWhite)
{
   std::unique_ptr<TSShape> shape = read(kTwoPrimitives);
   ASSERT_TRUE(shape);
   TSMesh& mesh = *shape->meshes[0];
   // Writes the vertices into the mapped memory that the loop below reads back from rec.mapped.
   mesh.createVertexBuffer();
   // Position, colour, normal, texture coordinate: 36 bytes a vertex.
   for (S32 v = 0; v < 4; ++v)
   {
      U32 color;
      Point3F position;
      // Copied out rather than cast, since the mapped memory is plain bytes. Vertex 2, for
      // example, starts at byte 72, with its position in 72 to 83 and its colour from 84.
      std::memcpy(&position, &rec.mapped[v * 36], 12);
      std::memcpy(&color, &rec.mapped[v * 36 + 12], 4);
      EXPECT_EQ(position, mesh.verts[v]);
      EXPECT_EQ(color, 0xFFFFFFFFu);
   }
}

TEST_F(MeshRenderTest, PrimitivesDrawWithTheirShaderOrTheOverride)
{
   std::unique_ptr<TSShape> shape = read(kTwoPrimitives);
   ASSERT_TRUE(shape);
   TSMesh& mesh = *shape->meshes[0];
   TSMaterialList& materials = *shape->materialList;
   // Two passes, so one triangle drawn with this shader gives two draw calls.
   NoteShader* material = new NoteShader(2);
   materials.shaders.push_back(material);
   materials.shaderIndices[0] = 0;

   TSMesh::beginMeshRender();
   rec.clear();
   mesh.render(0, 0, &materials);
   // The primitive without a material is skipped: one triangle, twice.
   EXPECT_EQ(rec.count("glDrawElements"), 2u);
   EXPECT_EQ(material->notes, (std::vector<std::string>{"useVertexColors false", "pass 0", "pass 1"}));

   NoteShader override(1);
   // The override also draws the primitive that has no material: two primitives of one pass each
   // give two draw calls. It is told the mesh index before each primitive, which the material's
   // own shader was not.
   pushShaderStack(&override);
   rec.clear();
   mesh.render(0, 0, &materials);
   popShaderStack();
   TSMesh::endMeshRender();
   EXPECT_EQ(rec.count("glDrawElements"), 2u);
   const std::string index = "meshIndex " + std::to_string(mesh.serialNumber);
   EXPECT_EQ(override.notes, (std::vector<std::string>{index, "useVertexColors false", "pass 0",
                                                       index, "useVertexColors false", "pass 0"}));
   // The override is a local variable, so it is unbound before it goes out of scope.
   unbindShader();

   // Without materials or shaders nothing is drawn.
   rec.clear();
   mesh.render(0, 0, nullptr);
   // An index of -1 means that the material has no shader, which leaves the mesh with nothing to
   // draw, just like a null material list.
   materials.shaderIndices[0] = -1;
   mesh.render(0, 0, &materials);
   EXPECT_EQ(rec.count("glDrawElements"), 0u);

   Shader* list[4] = {};
   materials.shaderIndices[0] = 0;
   // The second argument is how many shaders the list already holds, the third its capacity, and
   // the result the new count. Starting from 1 the count stays 1 because the shader is already
   // listed, and with no room it stays 0.
   EXPECT_EQ(mesh.collectShaders(list, 0, 4, &materials), 1);
   EXPECT_EQ(list[0], material);
   EXPECT_EQ(mesh.collectShaders(list, 1, 4, &materials), 1);
   EXPECT_EQ(mesh.collectShaders(list, 0, 0, &materials), 0);
}
