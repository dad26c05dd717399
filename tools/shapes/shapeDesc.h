#pragma once
// ShapeDesc: a shape as the content tools describe it (tools/mkshape.md has
// the text form).  parseShapeDesc reads the text form, buildShape makes the
// TSShape it describes (what reading its file would give), and
// writeShapeContent writes the textures and image-file lists it names.
//
// The description is plain data: names instead of indices, meshes as
// vertex lists, animation as per-node key lists.  buildShape lays the keys
// out member by member as sequences index them, groups nodes into
// subtrees, numbers the meshes object by object, and checks what the
// chosen version can hold.  Every error names the description line.

#include "math/mBox.h"
#include "math/mQuat.h"
#include "ts/tsMaterialList.h"
#include "ts/tsShape.h"

#include <string>
#include <vector>


struct ShapeDesc
{
   struct Node
   {
      S32 line = 0;
      std::string name;
      std::string parent; ///< a node name or "@index"; empty for a root
      QuatF rotation;
      Point3F translation;
      Point3F scale = Point3F(1.0f, 1.0f, 1.0f);
      F32 visibility = 1.0f;
   };

   struct Primitive
   {
      U32 kind = 0;       ///< TSMesh::Primitive::Triangles, Strip or Fan
      std::string material; ///< empty: no material
      std::vector<U16> indices;
      S32 line = 0;       ///< its tris, strip or fan line (0: generated)
   };

   struct Mesh
   {
      S32 line = 0;
      bool absent = false;
      S32 numFrames = 1;
      S32 vertsPerFrame = 0;
      S32 parent = -1;    ///< a mesh index of the shape whose arrays it shares
      std::vector<Point3F> verts;
      std::vector<Point3F> norms;
      std::vector<Point2F> tverts;
      std::vector<U32> colors;
      std::vector<Primitive> primitives;
      std::vector<U16> mergeIndices;
      /// A skinned mesh: per vertex, its (bone node, weight) pairs; a vertex
      /// beyond the list, or with no pair, follows no bone.
      bool skinned = false;
      std::vector<std::vector<std::pair<std::string, F32>>> influences;
   };

   struct Object
   {
      S32 line = 0;
      std::string name;
      std::string node; ///< empty: no node
      S32 subTree = -1; ///< for an object without a node
      F32 visibility = 1.0f;
      S32 frame = 0;
      S32 matFrame = 0;
      std::vector<Mesh> meshes;
   };

   struct Decal
   {
      S32 line = 0;
      std::string name;
      std::string object;
      S32 numMeshes = 0;
      S32 frame = 0;
   };

   struct Detail
   {
      S32 line = 0;
      std::string name;
      F32 size = 0.0f;
      S32 subTree = 0;
      S32 objectDetail = 0;
      /// Negative: no error data, the detail is chosen by its size.
      F32 averageError = -1.0f;
      F32 maxError = -1.0f;
      bool billboard = false;
      S32 billboardProps = 0;
   };

   struct Texture
   {
      enum Kind
      {
         Flat,
         Checker,
         Quadrants
      };
      S32 line = 0;
      std::string file;
      Kind kind = Flat;
      S32 cells = 2;
      U8 colors[4][3] = {};
      S32 width = 64;
      S32 height = 64;
   };

   struct Material
   {
      S32 line = 0;
      std::string name;
      U32 flags = 0;
      std::string reflectance; ///< a material name; empty: itself
      std::string bump, detail; ///< empty: none
      F32 detailScale = 1.0f;
      F32 reflectionAmount = 1.0f;
      S32 shader = -1;
      /// An image-file list's placeholder: the list file and its lines.
      bool ifl = false;
      std::string iflFile;
      std::vector<std::string> iflLines;
   };

   struct NodeKeys
   {
      enum Kind
      {
         Rotation,
         Translation,
         UniformScale,
         AlignedScale,
         ArbitraryScale,
         Visibility
      };
      S32 line = 0;
      Kind kind = Rotation;
      std::string node;
      std::vector<QuatF> rotations;    ///< rotation keys, or arbitrary scale rotations
      std::vector<Point3F> points;     ///< translations, aligned or arbitrary scales
      std::vector<F32> values;         ///< uniform scales, visibilities
      /// Translations are offsets from the node's default translation.
      bool offsetsFromDefault = false;
   };

   struct ObjectKeys
   {
      enum Kind
      {
         Visibility,
         Frame,
         MatFrame
      };
      S32 line = 0;
      Kind kind = Visibility;
      std::string object;
      std::vector<F32> values;
   };

   struct Sequence
   {
      S32 line = 0;
      std::string name;
      U32 flags = 0;
      S32 priority = 0;
      F32 duration = 1.0f;
      S32 numKeyframes = 4;
      F32 toolBegin = 0.0f;
      /// Only in the sequence files: the shape file leaves it out.
      bool separate = false;
      std::vector<NodeKeys> nodeKeys;
      std::vector<ObjectKeys> objectKeys;
      std::vector<std::pair<std::string, std::vector<S32>>> decalKeys;
      /// The first `ground` or `walk` line (0: none).
      S32 groundLine = 0;
      std::vector<Point3F> groundTranslations;
      std::vector<QuatF> groundRotations;
      std::vector<std::string> iflMatters;
      std::vector<TSShape::Trigger> triggers;
   };

   /// A sequence file written beside the shape: the chosen sequences (all
   /// when none is named) with all of the shape's nodes.
   struct SequenceFile
   {
      S32 line = 0;
      std::string file;
      S32 version = 29;
      std::vector<std::string> sequences;
      /// Node references (names or @I); empty for all of the shape's nodes.
      std::vector<std::string> nodes;
   };

   S32 version = 29;
   S32 exporterVersion = 0;
   F32 smallestVisibleSize = 0.0f;
   S32 smallestVisibleDL = -2; ///< -2: the coarsest detail of size 0 or more
   bool explicitBounds = false;
   F32 radius = 0.0f;
   F32 tubeRadius = 0.0f;
   Point3F center;
   Box3F bounds;

   std::vector<Node> nodes;
   std::vector<Object> objects;
   std::vector<Decal> decals;
   std::vector<Detail> details;
   std::vector<Texture> textures;
   std::vector<Material> materials;
   std::vector<TSMaterialList::ShaderText> shaders;
   std::vector<Sequence> sequences;
   std::vector<SequenceFile> sequenceFiles;
   /// The folder of the description (grey-scale height maps are found there).
   std::string folder;
};

/// The node a reference names (a name: its first node; "@I": node I), or -1.
S32 findDescNode(const ShapeDesc& desc, const std::string& ref);
/// Reads the text form; false with "line N: why" in error.
bool parseShapeDesc(const char* text, ShapeDesc& out, std::string& error);
/// What the reader would drop from the written file, refused at its line
/// ("line N: why" in error): strips and fans of fewer than three indices.
/// mkshape writes only shapes that read back as described; the shape tests
/// may build such meshes on purpose.
bool checkReadsBack(const ShapeDesc& desc, std::string& error);
/// The shape the description holds, set up as a read shape is; null with
/// "line N: why" in error.
TSShape* buildShape(const ShapeDesc& desc, std::string& error);
/// parseShapeDesc then buildShape: the shape a text describes, or null with
/// "line N: why" in error.
TSShape* buildShapeFromText(const char* text, std::string& error);
/// Writes the textures and image-file lists into folder; false with the
/// failing file's name in error.
bool writeShapeContent(const ShapeDesc& desc, const char* folder, std::string& error);

/// Writes the description's sequence files from its built shape into
/// folder; false with "line N: why" or the failing file's name in error.
bool writeSequenceFiles(const ShapeDesc& desc, const TSShape& shape, const char* folder,
                        std::string& error);

/// The file form of a shape in a version (TSShape::writeVersion).
std::vector<U8> writeShapeBytes(const TSShape& shape, S32 version);
/// A shape read from file bytes (TSShape::read); null when refused.
TSShape* readShapeBytes(const std::vector<U8>& bytes);
