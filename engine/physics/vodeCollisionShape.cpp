// Collision shapes: copying a shape's collision meshes into ODE triangle
// meshes, keeping them where the owner and its nodes are, and drawing them.
#include "physics/vodeCollisionShape.h"

#include "physics/vode_local.h"
#include "render/renderDevice.h"
#include "sim/sceneObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace vode {

namespace {

// Turns the collision meshes of a shape instance into ODE triangle meshes, one geom per primitive
// group, gathered in a space of the shape's own. build walks objects, meshes and groups through
// the shared reader, which must be set beforehand, then files the space by the category bits the
// groups gave it. Afterwards updateTransforms and updateCategoryBits bring the geoms in line with
// the owner, and render draws the same copied triangles. clear undoes it all and also starts each
// build.
const ShapeReader* sShapeReader = nullptr;

// A primitive's word holds its kind in the top two bits, both clear for a triangle list, and its
// material index in the low 27.
constexpr U32 TriangleListMask = 0xC0000000;
constexpr U32 MaterialMask = 0x07FFFFFF;
constexpr U32 MeshKindMask = 0x7;
// Stands only while no surface name matches; a match replaces it instead of adding to it.
constexpr U32 NoSurfaceBits = 0x1;
constexpr U32 DecalBit = 0x100;
constexpr U32 TerrainBit = 0x200;

struct SurfaceMaterial
{
   const char* name;
   U32 bits;
   U8 color[3];
};

/// Matched in this order; the first match names the surface.
constexpr SurfaceMaterial SurfaceMaterials[] = {
   {"concrete", 0x2, {75, 75, 75}},  {"dirt", 0x4, {128, 100, 0}},
   {"grass", 0x8, {0, 128, 0}},      {"water", 0x10, {0, 0, 200}},
   {"wood", 0x20, {200, 100, 0}},    {"metal", 0x40, {119, 158, 160}},
   {"glass", 0x80, {0, 64, 128}},
};

// Takes the colour of the first table entry whose bit is set, so the table order decides when
// several are; bits that match no entry give mid grey.
void setSurfaceColor(U8* color, U32 bits)
{
   for (const SurfaceMaterial& surface : SurfaceMaterials)
      if (bits & surface.bits)
      {
         std::memcpy(color, surface.color, 3);
         return;
      }
   color[0] = color[1] = color[2] = 128;
}

bool isFiniteTransform(const MatrixF& m)
{
   for (S32 i = 0; i < 16; ++i)
      if (!std::isfinite(m[i]))
         return false;
   return true;
}

} // namespace

void setShapeReader(const ShapeReader* reader) { sShapeReader = reader; }

// One surface at most, plus the terrain and decal flags, which are independent of it.
// "Metal_Decal" gives 0x40 | 0x100 = 0x140, and "terrain_rock" gives 0x1 | 0x200 = 0x201. A null
// name counts as empty.
U32 getSurfaceMaterialBits(const char* materialName)
{
   // Material names used here are short; a longer one is matched on its
   // first 255 characters.
   std::string lower(materialName ? materialName : "");
   if (lower.size() > 255)
      lower.resize(255);
   // tolower is undefined for negative values other than EOF, which a plain char above 127 can be,
   // hence the cast.
   for (char& c : lower)
      c = char(std::tolower(static_cast<unsigned char>(c)));
   U32 bits = NoSurfaceBits;
   for (const SurfaceMaterial& surface : SurfaceMaterials)
      if (lower.find(surface.name) != std::string::npos)
      {
         bits = surface.bits;
         break;
      }
   if (lower.find("terrain") != std::string::npos)
      bits |= TerrainBit;
   if (lower.find("decal") != std::string::npos)
      bits |= DecalBit;
   return bits;
}

// --- building --------------------------------------------------------------------------

void CollisionShape::build(SceneObject* owner, TSShapeInstance* instance, bool followNodes,
                           bool surfaceMaterials)
{
   // Frees the geoms of an earlier build, so build may be called again on the same shape.
   clear();
   mSurfaceMaterials = surfaceMaterials;
   // With surface materials the bits start empty and addGroup gathers them from the material
   // names; otherwise all groups share the owner's.
   mCategoryBits = surfaceMaterials || !owner ? 0 : owner->getCategoryBits();
   mOwner = owner;
   if (!instance || !sShapeReader || !getWorld())
      return;

   mSpace = dSimpleSpaceCreate(CreationSpace);
   dGeomSetData(reinterpret_cast<dGeomID>(mSpace), owner);
   // Starts without bits; addGroup adds those of each geom it makes. The collide bits stay 0, so
   // the shape is only ever met by others and does not itself search for contacts.
   dGeomSetCategoryBits(reinterpret_cast<dGeomID>(mSpace), 0);
   dGeomSetCollideBits(reinterpret_cast<dGeomID>(mSpace), 0);
   // The space is emptied by clear, geom by geom.
   dSpaceSetCleanup(mSpace, 0);

   // Lets the helpers reach the instance during the build, while mInstance is still null.
   mSource = instance;
   std::vector<U32> objects;
   sShapeReader->getCollisionObjects(instance, objects);
   for (U32 object : objects)
      addObject(object);
   mSource = nullptr;

   // Has to come after the objects are added, because the space is chosen from the bits their
   // geoms contributed.
   updateGeomSpace(reinterpret_cast<dGeomID>(mSpace));
   // Without followNodes mInstance stays null, which makes updateTransforms return at once: the
   // geoms stay where they were built, even if the owner moves.
   if (followNodes)
      mInstance = instance;
}

// The object's node transform carried into the world by the owner's, or the node's alone without
// an owner. It needs mInstance or mSource set, so it works only during a build or on a shape that
// follows its nodes.
MatrixF CollisionShape::objectTransform(U32 object) const
{
   TSShapeInstance* instance = mInstance ? mInstance : mSource;
   const MatrixF node = sShapeReader->getNodeTransform(instance, object);
   if (!mOwner)
      return node;
   MatrixF transform;
   transform.mul(mOwner->getTransform(), node);
   return transform;
}

// Records the object's transform before its meshes are added, since addMesh places the geoms from
// it. A slot for which the reader gives no mesh is skipped.
void CollisionShape::addObject(U32 objectIndex)
{
   Object& object = mObjects.emplace_back();
   object.objectIndex = objectIndex;
   object.transform = objectTransform(objectIndex);
   const U32 slots = sShapeReader->getMeshCount(mSource, objectIndex);
   ShapeMesh mesh;
   for (U32 slot = 0; slot < slots; ++slot)
      if (sShapeReader->getMesh(mSource, objectIndex, slot, mesh))
         addMesh(object, mesh);
}

// Copies the vertices and indices because ODE keeps pointers to the arrays it is given; the copies
// must stay unchanged in place while the geoms exist.
void CollisionShape::addMesh(Object& object, const ShapeMesh& source)
{
   // Only plain meshes made wholly of triangle lists: one strip or fan
   // leaves the whole mesh out.
   if ((source.type & MeshKindMask) != 0)
      return;
   for (const ShapePrimitive& primitive : source.primitives)
      if (primitive.word & TriangleListMask)
         return;

   Mesh& mesh = object.meshes.emplace_back();
   mesh.vertices.assign(source.vertices, source.vertices + source.vertexCount);
   mesh.indices.assign(source.indices, source.indices + source.indexCount);
   for (const ShapePrimitive& primitive : source.primitives)
   {
      // Reverses the winding of each whole triangle, so 0, 1, 2 becomes 0, 2, 1 and faces the
      // other way. With first index 6 and count 7, end is 13: the triangles at 6 and 9 are swapped
      // and the leftover index 12 is not touched.
      const U32 end = std::min(primitive.firstIndex + primitive.indexCount, source.indexCount);
      for (U32 k = primitive.firstIndex; k + 2 < end; k += 3)
         std::swap(mesh.indices[k + 1], mesh.indices[k + 2]);
   }

   dReal position[3];
   dReal rotation[12];
   matrixToOdeRotation(position, rotation, object.transform, false);
   // A null position tells addGroup not to place the geom, and the rotation is then not read.
   const bool placed = isFiniteTransform(object.transform);
   for (const ShapePrimitive& primitive : source.primitives)
      addGroup(mesh, primitive, placed ? position : nullptr, rotation);
}

void CollisionShape::addGroup(Mesh& mesh, const ShapePrimitive& primitive, const dReal* position,
                              const dReal* rotation)
{
   PrimGroup& group = mesh.groups.emplace_back();
   // Recorded before the checks below, so a group that gets no geom can still be drawn and
   // coloured.
   group.firstIndex = primitive.firstIndex;
   group.indexCount = primitive.indexCount;

   U32 bits = mCategoryBits;
   if (mSurfaceMaterials)
   {
      bits = getSurfaceMaterialBits(
         sShapeReader->getMaterialName(mSource, primitive.word & MaterialMask));
      // The shape's own bits become the union of its groups' surfaces.
      mCategoryBits |= bits;
   }
   group.categoryBits = bits;
   setSurfaceColor(group.color, bits);

   // ODE refuses a mesh without a triangle; the group stays without a geom.
   const U32 triangles = primitive.indexCount / 3;
   // Leftover indices do not count: 7 indices make 2 triangles, and only 6 must lie within the
   // array.
   if (triangles == 0 || primitive.firstIndex + triangles * 3 > mesh.indices.size() ||
       mesh.vertices.empty())
      return;
   group.data = dGeomTriMeshDataCreate();
   // The index pointer starts at the group, but the indices count from the mesh's first vertex, so
   // the whole vertex array is passed.
   dGeomTriMeshDataBuildSingle(group.data, mesh.vertices.data(), sizeof(Point3F),
                               int(mesh.vertices.size()), mesh.indices.data() + group.firstIndex,
                               int(triangles * 3), 3 * sizeof(U32));
   group.geom = dCreateTriMesh(mSpace, group.data, nullptr, nullptr, nullptr);
   dGeomSetData(group.geom, mOwner);
   dGeomSetCategoryBits(group.geom, bits);
   dGeomSetCollideBits(group.geom, 0);
   dGeomID space = reinterpret_cast<dGeomID>(mSpace);
   // The space carries the bits of all its geoms: concrete (0x2) and wood (0x20) together give
   // 0x22.
   dGeomSetCategoryBits(space, dGeomGetCategoryBits(space) | bits);
   // An owner whose transform is not a number leaves the geom where ODE made it.
   if (position)
   {
      dGeomSetPosition(group.geom, position[0], position[1], position[2]);
      dGeomSetRotation(group.geom, rotation);
   }
}

// --- keeping up ------------------------------------------------------------------------

void CollisionShape::clear()
{
   // A geom refers to its mesh data, so it is destroyed first; the vertex and index arrays that
   // data points to go last, with mObjects. The space must be emptied here because its own cleanup
   // is off.
   for (Object& object : mObjects)
      for (Mesh& mesh : object.meshes)
         for (PrimGroup& group : mesh.groups)
         {
            if (group.geom)
               dGeomDestroy(group.geom);
            if (group.data)
               dGeomTriMeshDataDestroy(group.data);
         }
   mObjects.clear();
   if (mSpace)
      dSpaceDestroy(mSpace);
   mSpace = nullptr;
   mInstance = nullptr;
   mOwner = nullptr;
}

// Does nothing for a shape built without followNodes. An object whose new transform is not finite
// keeps its last one, while the others still move.
void CollisionShape::updateTransforms()
{
   if (!mInstance || !sShapeReader)
      return;
   for (Object& object : mObjects)
   {
      const MatrixF transform = objectTransform(object.objectIndex);
      // A transform that is not a number would reach ODE's assertions.
      if (!isFiniteTransform(transform))
         continue;
      // Kept for render too, so that the drawing matches the geoms.
      object.transform = transform;
      dReal position[3];
      dReal rotation[12];
      matrixToOdeRotation(position, rotation, transform, false);
      for (Mesh& mesh : object.meshes)
         for (PrimGroup& group : mesh.groups)
            if (group.geom)
            {
               dGeomSetPosition(group.geom, position[0], position[1], position[2]);
               dGeomSetRotation(group.geom, rotation);
            }
   }
}

void CollisionShape::updateCategoryBits()
{
   // Surface bits come from the materials, so a change of the owner's bits does not concern such a
   // shape.
   if (mSurfaceMaterials || !mOwner || !mSpace)
      return;
   mCategoryBits = mOwner->getCategoryBits();
   for (Object& object : mObjects)
      for (Mesh& mesh : object.meshes)
         for (PrimGroup& group : mesh.groups)
         {
            group.categoryBits = mCategoryBits;
            if (group.geom)
               dGeomSetCategoryBits(group.geom, mCategoryBits);
         }
   // The space's bits filter rays and collisions before its geoms are
   // reached, so they follow the geoms', and the space moves where they lead.
   dGeomSetCategoryBits(reinterpret_cast<dGeomID>(mSpace), mCategoryBits);
   updateGeomSpace(reinterpret_cast<dGeomID>(mSpace));
}

// --- debug drawing ---------------------------------------------------------------------

void CollisionShape::render(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor) const
{
   constexpr S32 FillLines = 1;
   constexpr S32 FillSolid = 2;
   constexpr S32 TexturingOff = 2;
   constexpr S32 DepthLessEqual = 4;
   pushRenderState();
   setBlendMode(0);
   setTextureCombineMode(TexturingOff);
   setCullMode(0);
   // Lines lie at the depth of the filled triangles they outline, so equal depth has to pass.
   setDepthFunc(DepthLessEqual);
   setLineWidth(3.0f);

   auto drawGroup = [](const Mesh& mesh, const PrimGroup& group, const ColorF& color) {
      // Rounds down to whole triangles and stops at the end of the array: first index 6 and count
      // 7 give 12.
      const U32 end = std::min<size_t>(group.firstIndex + group.indexCount / 3 * 3,
                                       mesh.indices.size());
      // Also keeps the unsigned count below from wrapping round.
      if (group.firstIndex >= end)
         return;
      beginPrimitive(PrimTriangles, VertexPC, end - group.firstIndex);
      for (U32 k = group.firstIndex; k < end; ++k)
      {
         const U32 index = mesh.indices[k];
         // An index beyond the vertices draws a default point, so the number of vertices sent
         // still equals the number announced.
         const Point3F& p = index < mesh.vertices.size() ? mesh.vertices[index] : Point3F();
         vertex3f(p.x, p.y, p.z);
         color4f(color.red, color.green, color.blue, color.alpha);
      }
      endPrimitive();
   };

   for (const Object& object : mObjects)
   {
      pushMatrix(MatrixWorld);
      // The copied vertices are in the node's space; the stored transform takes them into the
      // world.
      multMatrix(MatrixWorld, &object.transform);
      for (const Mesh& mesh : object.meshes)
         for (const PrimGroup& group : mesh.groups)
         {
            if (drawFilled)
            {
               setFillMode(FillSolid);
               // With surface materials each group is filled in its surface's colour, opaque, and
               // the caller's fill colour is ignored.
               const ColorF fill = mSurfaceMaterials
                                      ? ColorF(group.color[0] / 255.0f, group.color[1] / 255.0f,
                                               group.color[2] / 255.0f, 1.0f)
                                      : fillColor;
               drawGroup(mesh, group, fill);
            }
            setFillMode(FillLines);
            drawGroup(mesh, group, lineColor);
         }
      popMatrix(MatrixWorld);
   }
   popRenderState();
}

} // namespace vode
