#pragma once
// vode::CollisionShape: physics geometry made of a shape's own collision
// meshes.  It copies the triangle lists of the objects drawn by the shape's
// details named "collision-..." (any case) and makes one ODE triangle-mesh
// geom per primitive, all in one simple space of its own that
// updateGeomSpace files among the world's spaces.
//
// In surface-material mode (static shapes) each geom's category bits name
// the surface of its material ("concrete" 0x2, "dirt" 0x4, "grass" 0x8,
// "water" 0x10, "wood" 0x20, "metal" 0x40, "glass" 0x80, first match in
// that order within the lower-cased name, 0x1 for none; a name containing
// "terrain" adds 0x200 and one containing "decal" 0x100), so a physics ray
// reports what it hit; the shape's and its space's bits are the union.
// Otherwise (state props) every geom takes the owner's bits.
//
// ODE keeps pointers to the vertex and index copies, so they live exactly as
// long as the triangle-mesh data.  Every triangle (a, b, c) is copied as
// (a, c, b): the engine's triangles run clockwise seen from the side they
// face, ODE's counter-clockwise.  The geoms have no bodies and carry no
// object scale; they move only when updateTransforms places them at owner x
// node transform (shapes built to follow nodes).  Main thread only.
//
// Shapes are a layer above physics: the shape layer lends its instances'
// meshes through a ShapeReader it installs at start-up.

#include "math/mMatrix.h"
#include "physics/vode.h"

#include <vector>

class TSShapeInstance;
struct dxTriMeshData;

namespace vode {

/// One primitive of a mesh as the reader lends it: bits 30-31 of the word
/// its kind (0 triangle list), bits 0-26 its material.
struct ShapePrimitive
{
   U32 firstIndex = 0;
   U32 indexCount = 0;
   U32 word = 0;
};

/// One mesh of a shape object as the reader lends it; the arrays stay the
/// shape's.
struct ShapeMesh
{
   U32 type = 0; ///< bits 0-2: the mesh kind, 0 a plain mesh
   const Point3F* vertices = nullptr;
   U32 vertexCount = 0; ///< every frame's vertices
   const U16* indices = nullptr;
   U32 indexCount = 0;
   std::vector<ShapePrimitive> primitives;
};

/// What a collision shape reads of a shape instance.
class ShapeReader
{
public:
   virtual ~ShapeReader() = default;
   /// The objects of the subtrees of the details whose name begins with
   /// "collision-" (any case), detail by detail, in order.
   virtual void getCollisionObjects(TSShapeInstance* instance, std::vector<U32>& objects) const = 0;
   /// The instance's current transform of the object's node (the identity
   /// for an object without one).
   virtual MatrixF getNodeTransform(TSShapeInstance* instance, U32 object) const = 0;
   /// How many mesh slots (detail levels) the object has.
   virtual U32 getMeshCount(TSShapeInstance* instance, U32 object) const = 0;
   /// The mesh in a slot; false for an empty slot.
   virtual bool getMesh(TSShapeInstance* instance, U32 object, U32 slot, ShapeMesh& mesh) const = 0;
   /// A material's name; "" for none.
   virtual const char* getMaterialName(TSShapeInstance* instance, U32 material) const = 0;
};

/// Installed by the shape layer; null leaves every collision shape empty.
void setShapeReader(const ShapeReader* reader);

/// The surface bits of a material name (the table above, with the terrain
/// and decal bits).
U32 getSurfaceMaterialBits(const char* materialName);

class CollisionShape
{
public:
   struct PrimGroup
   {
      /// Into the mesh's index copy.
      U32 firstIndex = 0;
      U32 indexCount = 0;
      U8 color[3] = {128, 128, 128};
      U32 categoryBits = 0;
      /// Null for a primitive without a whole triangle.
      dxTriMeshData* data = nullptr;
      dGeomID geom = nullptr;
   };

   struct Mesh
   {
      std::vector<Point3F> vertices;
      std::vector<U32> indices;
      std::vector<PrimGroup> groups;
   };

   struct Object
   {
      U32 objectIndex = 0;
      /// Owner x node transform at the last update.
      MatrixF transform;
      std::vector<Mesh> meshes;
   };

   CollisionShape() = default;
   ~CollisionShape() { clear(); }
   CollisionShape(const CollisionShape&) = delete;
   CollisionShape& operator=(const CollisionShape&) = delete;

   /// Rebuilds from the instance (none, or no world: the shape stays empty).
   /// The category bits start at 0 in surface-material mode, else at the
   /// owner's; the instance is kept only to follow its nodes.
   void build(SceneObject* owner, TSShapeInstance* instance, bool followNodes,
              bool surfaceMaterials);
   /// Destroys every geom, its data and the space.
   void clear();
   /// Places every geom at owner x node transform; nothing unless built to
   /// follow nodes.  A transform that is not finite is not given to ODE.
   void updateTransforms();
   /// Outside surface-material mode, gives every geom and the space the
   /// owner's category bits and re-files the space.
   void updateCategoryBits();
   /// Debug drawing: each group filled (in its surface colour in
   /// surface-material mode) when asked, then as lines.
   void render(const ColorF& lineColor, bool drawFilled, const ColorF& fillColor) const;

   U32 getCategoryBits() const { return mCategoryBits; }
   dSpaceID getSpace() const { return mSpace; }
   const std::vector<Object>& getObjects() const { return mObjects; }

private:
   void addObject(U32 object);
   void addMesh(Object& object, const ShapeMesh& source);
   void addGroup(Mesh& mesh, const ShapePrimitive& primitive, const dReal* position,
                 const dReal* rotation);
   MatrixF objectTransform(U32 object) const;

   SceneObject* mOwner = nullptr;
   TSShapeInstance* mInstance = nullptr;
   /// The instance while building (kept in mInstance only to follow nodes).
   TSShapeInstance* mSource = nullptr;
   dSpaceID mSpace = nullptr;
   std::vector<Object> mObjects;
   U32 mCategoryBits = 0;
   bool mSurfaceMaterials = false;
};

} // namespace vode
