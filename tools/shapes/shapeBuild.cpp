// buildShape: a ShapeDesc made into the TSShape that reading its file gives.
//
// Layout decisions: subtree k holds the k-th tree of nodes in node order
// (its nodes declared together), with the objects on its nodes (objects
// without a node name their subtree); meshes are numbered object by object,
// one per object detail, then one absent slot per decal mesh; a sequence's
// keys are laid out member by member in node (object, decal) order, and
// every object and decal first gets its default state.
#include "core/stringTable.h"
#include "platform/platform.h"
#include "shapeDesc_local.h"
#include "ts/tsMesh.h"
#include "ts/tsShapeInstance.h"
#include "ts/tsSkinMesh.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdarg>
#include <cstring>
#include <map>
#include <new>

namespace {

// Turns one ShapeDesc into one TSShape, and serves for a single build. The resolve and build steps
// check the description and gather everything into vectors, and layOut then copies most of it into
// one memory block. Later steps lean on what earlier ones proved: sorted subtree numbers, names
// that resolve, parents that come before their children. A step that finds a fault records it
// through fail and returns false, which ends the chain in build.
class Builder
{
public:
   // Both arguments are kept by reference, so the description and the error string must outlive
   // the builder.
   Builder(const ShapeDesc& desc, std::string& error) : d(desc), mError(error) {}

   // Returns the finished shape, which the caller then owns, or null with the error text set.
   TSShape* build()
   {
      mShape = new TSShape;
      // The order matters: objects need the nodes' subtree numbers, mesh primitives and sequences
      // need material and node lookups, and layOut needs every vector filled. The && chain stops
      // at the first failure, so the error text is that of the first fault found.
      if (!(resolveNodes() && resolveObjects() && buildMaterials() && buildDetails() &&
            buildMeshTable() && buildSequences() && layOut()))
      {
         delete mShape;
         return nullptr;
      }
      TSShape* shape = mShape;
      shape->exporterVersion = d.exporterVersion;
      shape->smallestVisibleSize = d.smallestVisibleSize;
      // init runs only once the arrays are in the block. The bounds and the bind transforms come
      // after it because both work on the whole shape.
      shape->init();
      computeBounds();
      bindSkins();
      return shape;
   }

private:
   // Always returns false, so a check can report and leave in one statement. The format attribute
   // counts the hidden this pointer as argument 1, which makes the format argument 3 and its
   // values start at 4.
   bool fail(S32 line, const char* format, ...) __attribute__((format(printf, 3, 4)))
   {
      char text[512];
      va_list args;
      va_start(args, format);
      // Text beyond 511 characters is cut off, not overrun.
      std::vsnprintf(text, sizeof(text), format, args);
      va_end(args);
      // Faults that belong to no single line pass 0 and get no "line N: " prefix.
      mError = line > 0 ? "line " + std::to_string(line) + ": " + text : std::string(text);
      return false;
   }

   // Gates a feature on the file version being built. It sets the error itself, so callers write
   // "uses the feature && !needVersion(...)" and just return false.
   bool needVersion(S32 line, S32 version, const char* what)
   {
      if (d.version >= version)
         return true;
      return fail(line, "%s: only in version %d and later", what, version);
   }

   // Finds or adds a name in the shape's name list and gives its index. Asking twice for a name
   // gives the same index and adds nothing, which lets place() call it in both of its passes.
   S32 nameIndex(const std::string& name)
   {
      StringTableEntry entry = StringTable->insert(name.c_str(), false);
      // Comparing pointers is enough because the string table hands out one entry per string.
      for (size_t i = 0; i < mShape->names.size(); ++i)
         if (mShape->names[i] == entry)
            return S32(i);
      mShape->names.push_back(entry);
      return S32(mShape->names.size() - 1);
   }

   /// A node by name (the first of that name) or "@index"; -1 when absent.
   S32 findNode(const std::string& ref) const { return findDescNode(d, ref); }

   // The first record of that name wins, so a later record with the same name cannot be reached by
   // name. Returns -1 when there is none.
   template <class Record>
   static S32 findByName(const std::vector<Record>& records, const std::string& name)
   {
      for (size_t i = 0; i < records.size(); ++i)
         if (records[i].name == name)
            return S32(i);
      return -1;
   }

   // --- nodes, objects, decals and their subtrees ------------------------------------

   bool resolveNodes()
   {
      // The count is checked before anything is sized by it. The back() below is reached only with
      // more than MaxNodes nodes, so never on an empty list.
      const S32 count = S32(d.nodes.size());
      if (count > TSShape::MaxNodes)
         return fail(d.nodes.back().line, "a shape has at most %d nodes", TSShape::MaxNodes);
      // -1 marks a root. Parents are looked up among all the nodes, so a node may name a parent
      // declared after it.
      mParents.assign(size_t(count), -1);
      for (S32 i = 0; i < count; ++i)
      {
         const ShapeDesc::Node& node = d.nodes[i];
         if (node.scale != Point3F(1, 1, 1) && !needVersion(node.line, 25, "a node's scale"))
            return false;
         if (node.parent.empty())
            continue;
         mParents[i] = findNode(node.parent);
         if (mParents[i] < 0)
            return fail(node.line, "no node '%s'", node.parent.c_str());
      }
      // Subtrees: numbered by their first node in node order, their nodes
      // declared together.
      mNodeSubTree.assign(size_t(count), -1);
      // Maps a root node to its subtree number. Numbers are handed out in order of first
      // appearance, so with the roots of nodes 0 to 4 being 0, 0, 0, 3, 3 the subtrees are 0, 0,
      // 0, 1, 1.
      std::map<S32, S32> rootSubTree;
      for (S32 i = 0; i < count; ++i)
      {
         S32 root = i;
         // Walks up to the root. A chain without a loop has fewer hops than there are nodes, so
         // going past count steps proves a cycle; without this limit the walk would never end.
         for (S32 steps = 0; mParents[root] >= 0; ++steps)
         {
            if (steps > count)
               return fail(d.nodes[i].line, "node '%s' is its own ancestor", d.nodes[i].name.c_str());
            root = mParents[root];
         }
         auto found = rootSubTree.find(root);
         // The size is read before the new entry goes in, so the first root gets 0, the next 1,
         // and so on.
         if (found == rootSubTree.end())
            found = rootSubTree.emplace(root, S32(rootSubTree.size())).first;
         mNodeSubTree[i] = found->second;
         // A new tree always gets a higher number than those before it, so a drop means the node
         // returns to a tree already left: 0, 1, 0 fails at the third node. This keeps
         // mNodeSubTree sorted, as the binary searches in place() require.
         if (i > 0 && mNodeSubTree[i] < mNodeSubTree[i - 1])
            return fail(d.nodes[i].line, "the nodes of a tree are declared together");
         if (d.nodes[i].visibility != 1.0f && !needVersion(d.nodes[i].line, 27, "a node's visibility"))
            return false;
      }
      // Only the trees of nodes so far; resolveObjects may raise it.
      mSubTreeCount = S32(rootSubTree.size());
      return true;
   }

   // Gives each object its node and subtree and each decal its object. It must follow
   // resolveNodes, whose subtree numbers it reads.
   bool resolveObjects()
   {
      if (d.objects.size() > size_t(TSShape::MaxNodes) || d.decals.size() > size_t(TSShape::MaxNodes))
         return fail(0, "a shape has at most %d objects and decals", TSShape::MaxNodes);
      for (const ShapeDesc::Object& object : d.objects)
      {
         // An object with no node keeps node -1 and uses its own subtree number, with negative
         // numbers taken as 0. A named node overrides that number.
         S32 node = -1, subTree = std::max(object.subTree, 0);
         if (!object.node.empty())
         {
            node = findNode(object.node);
            if (node < 0)
               return fail(object.line, "no node '%s'", object.node.c_str());
            subTree = mNodeSubTree[node];
         }
         // Keeps mObjectSubTree in rising order, so that each subtree's objects are one unbroken
         // range. Gaps are allowed: 0, 0, 2 passes and leaves subtree 1 without objects.
         if (!mObjectSubTree.empty() && subTree < mObjectSubTree.back())
            return fail(object.line, "the objects of a subtree are declared together");
         mObjectNode.push_back(node);
         mObjectSubTree.push_back(subTree);
         // An object without a node may name a subtree beyond the trees of nodes, and the
         // per-subtree arrays must reach it.
         mSubTreeCount = std::max(mSubTreeCount, subTree + 1);
      }
      for (const ShapeDesc::Decal& decal : d.decals)
      {
         const S32 object = findByName(d.objects, decal.object);
         if (object < 0)
            return fail(decal.line, "no object '%s'", decal.object.c_str());
         if (decal.numMeshes < 0)
            return fail(decal.line, "a decal has no fewer than 0 meshes");
         // A decal belongs to the subtree of its object, so the rising order is checked through
         // the objects.
         if (!mDecalObject.empty() && mObjectSubTree[object] < mObjectSubTree[mDecalObject.back()])
            return fail(decal.line, "the decals of a subtree are declared together");
         mDecalObject.push_back(object);
      }
      // A detail may also point at a subtree that holds neither nodes nor objects; it still needs
      // its entry, with counts of 0. Billboard details name no subtree.
      for (const ShapeDesc::Detail& detail : d.details)
         if (!detail.billboard)
            mSubTreeCount = std::max(mSubTreeCount, detail.subTree + 1);
      return true;
   }

   // --- materials ------------------------------------------------------------------------

   S32 findMaterial(const std::string& name) const { return findByName(d.materials, name); }

   // Fills the material list in description order, so an index found in d.materials also serves as
   // the slot that maps and primitives refer to.
   bool buildMaterials()
   {
      TSMaterialList* list = new TSMaterialList;
      mShape->materialList = list;
      for (const ShapeDesc::Material& material : d.materials)
      {
         // Resolves the name of another material to its index. An empty name means no map and
         // gives the passed default, while an unknown name is an error. The search covers the
         // whole description, so a material may refer to a later one.
         auto mapIndex = [&](const std::string& name, S32 none, S32& out) {
            if (name.empty())
            {
               out = none;
               return true;
            }
            out = findMaterial(name);
            return out >= 0 || fail(material.line, "no material '%s'", name.c_str());
         };
         S32 reflectance, bump, detail;
         if (!mapIndex(material.reflectance, -1, reflectance) || !mapIndex(material.bump, -1, bump) ||
             !mapIndex(material.detail, -1, detail))
            return false;
         if (material.reflectionAmount != 1.0f &&
             !needVersion(material.line, 21, "a reflection amount"))
            return false;
         // A placeholder keeps no name of its own: its list's name is written.
         const U32 index = list->pushMaterial(material.ifl ? "" : material.name.c_str(), material.flags,
                                              reflectance, bump, detail, material.detailScale,
                                              material.reflectionAmount);
         // -1 means no shader. Any other value must index d.shaders, so the remaining negative
         // numbers are refused below.
         if (material.shader != -1)
         {
            if (!needVersion(material.line, 28, "a shader"))
               return false;
            if (material.shader < 0 || size_t(material.shader) >= d.shaders.size())
               return fail(material.line, "no shader %d", material.shader);
            list->shaderIndices[index] = material.shader;
         }
         if (material.ifl)
         {
            // mIflMaterials and mIfl grow together: entry k of both describes the k-th image-file
            // list. Sequences refer to k, not to the material slot.
            mIflMaterials.push_back(S32(index));
            TSShape::IflMaterial ifl{nameIndex(material.iflFile), S32(index), 0, 0, 0};
            mIfl.push_back(ifl);
         }
      }
      // Shaders need version 28 even when no material uses them.
      if (!d.shaders.empty() && !needVersion(0, 28, "a shader"))
         return false;
      for (const TSMaterialList::ShaderText& shader : d.shaders)
         list->addShader(shader, nullptr);
      return true;
   }

   // --- details --------------------------------------------------------------------------

   bool buildDetails()
   {
      // Ends as the index of the last detail whose size is not negative. Sizes 100, 20, -1 give 1;
      // with no such detail it stays -1.
      S32 coarsestVisible = -1;
      for (size_t i = 0; i < d.details.size(); ++i)
      {
         const ShapeDesc::Detail& detail = d.details[i];
         if (!detail.billboard && (detail.subTree < 0 || detail.objectDetail < 0))
            return fail(detail.line, "a detail's subtree and object detail are not negative");
         // A billboard detail is marked by subtree -1 and keeps its properties where an ordinary
         // detail keeps its object detail number.
         mDetails.push_back(TSShape::Detail{nameIndex(detail.name),
                                            detail.billboard ? -1 : detail.subTree,
                                            detail.billboard ? detail.billboardProps
                                                             : detail.objectDetail,
                                            detail.size, detail.averageError, detail.maxError, 0});
         if (detail.size >= 0.0f)
            coarsestVisible = S32(i);
      }
      // -2 in the description asks for the value found above. Any other value is taken as given
      // and must be -1 or the index of a detail.
      mShape->smallestVisibleDL = d.smallestVisibleDL == -2 ? coarsestVisible : d.smallestVisibleDL;
      if (mShape->smallestVisibleDL < -1 || mShape->smallestVisibleDL >= S32(d.details.size()))
         return fail(0, "the smallest visible detail %d is not one of the %zu details",
                     mShape->smallestVisibleDL, d.details.size());
      return true;
   }

   // --- meshes ---------------------------------------------------------------------------

   /// Every mesh of the shape in table order; null for absent slots.
   bool buildMeshTable()
   {
      // This order fixes the mesh numbers, and place() counts through it again when it gives
      // objects and decals their first mesh. Two objects with 2 and 1 meshes and a decal with 2
      // take slots 0-1, 2 and 3-4.
      for (const ShapeDesc::Object& object : d.objects)
         for (const ShapeDesc::Mesh& mesh : object.meshes)
            mMeshes.push_back(mesh.absent ? nullptr : &mesh);
      for (const ShapeDesc::Decal& decal : d.decals)
         mMeshes.insert(mMeshes.end(), size_t(decal.numMeshes), nullptr);

      for (size_t i = 0; i < mMeshes.size(); ++i)
      {
         const ShapeDesc::Mesh* mesh = mMeshes[i];
         if (!mesh)
            continue;
         // The mesh whose vertex arrays are used: the mesh itself, or its parent when it shares.
         const ShapeDesc::Mesh* source = mesh;
         if (mesh->parent >= 0)
         {
            // A parent must come earlier in the table, be present and have no parent of its own.
            // placeMesh relies on this: sharing is one step deep, and the parent is already placed
            // when its child needs it.
            if (size_t(mesh->parent) >= i || !mMeshes[mesh->parent] ||
                mMeshes[mesh->parent]->parent >= 0)
               return fail(mesh->line, "mesh %d shares the arrays of an earlier mesh that has its own",
                           S32(i));
            source = mMeshes[mesh->parent];
         }
         const size_t n = source->verts.size();
         // A mesh without vertices of its own takes the frame layout of its source; placeMesh
         // makes the same choice when it stores the numbers.
         const S32 perFrame = mesh->verts.empty() ? source->vertsPerFrame : mesh->vertsPerFrame;
         const S32 frames = mesh->verts.empty() ? source->numFrames : mesh->numFrames;
         if (n > 0xFFFF * 64 || (!source->norms.empty() && source->norms.size() != n) ||
             (!source->tverts.empty() && source->tverts.size() != n) ||
             (!source->colors.empty() && source->colors.size() != n))
            return fail(mesh->line, "normals, texture coordinates and colours are one per vertex");
         // All the frames lie one after another in the vertex array, so 3 frames of 8 vertices
         // need at least 24. A frame count of 0 is checked as one frame. The 64-bit product keeps
         // large counts from wrapping.
         if (U64(perFrame) * U64(std::max(frames, 1)) > n)
            return fail(mesh->line, "%d frames of %d vertices need more than %zu vertices", frames,
                        perFrame, n);
         if (!source->colors.empty() && !needVersion(mesh->line, 26, "vertex colours"))
            return false;
         // A primitive's first index and index count are 16-bit in the file.
         size_t start = 0;
         for (const ShapeDesc::Primitive& primitive : mesh->primitives)
         {
            if (start > 0xFFFF || primitive.indices.size() > 0xFFFF)
               return fail(mesh->line,
                           "a primitive starts within and holds at most 65535 indices");
            start += primitive.indices.size();
            // Indices are relative to a frame, so the limit is the vertex count of one frame and
            // not of the whole array.
            for (U16 index : primitive.indices)
               if (index >= perFrame)
                  return fail(mesh->line, "index %d is not below the %d vertices of a frame", index,
                              perFrame);
            if (primitive.kind == TSMesh::Primitive::Triangles && primitive.indices.size() % 3)
               return fail(mesh->line, "a triangle list holds whole triangles");
            if (!primitive.material.empty() && findMaterial(primitive.material) < 0)
               return fail(mesh->line, "no material '%s'", primitive.material.c_str());
         }
         for (U16 index : mesh->mergeIndices)
            if (index >= perFrame)
               return fail(mesh->line, "merge index %d is not below the %d vertices of a frame",
                           index, perFrame);
         // The last check for a mesh, as it needs the source settled above.
         if (!checkSkin(*mesh, *source))
            return false;
      }
      return true;
   }

   /// A skinned mesh's bones name nodes and carry finite weights; a mesh
   /// shares arrays only with one of its own kind.
   bool checkSkin(const ShapeDesc::Mesh& mesh, const ShapeDesc::Mesh& source)
   {
      // A rigid mesh has no bone tables to share. For a mesh without a parent the source is the
      // mesh itself, so this cannot fail.
      if (mesh.skinned != source.skinned)
         return fail(mesh.line, "a skinned mesh and a rigid one share no arrays");
      if (!mesh.skinned)
         return true;
      // Older files keep skins in a section of their own, where they
      // index only skins: they cannot share another mesh's tables there.
      if (mesh.parent >= 0 && !needVersion(mesh.line, 23, "a skinned mesh with a parent"))
         return false;
      for (const auto& pairs : mesh.influences)
         for (const auto& [node, weight] : pairs)
         {
            // skinTables looks up the same names later without checking them, so each must resolve
            // here.
            if (findNode(node) < 0)
               return fail(mesh.line, "no node '%s' for a bone", node.c_str());
            if (!std::isfinite(weight))
               return fail(mesh.line, "a bone's weight is not a finite number");
         }
      return true;
   }

   /// The skin tables of a mesh: bones in the order vertices first name
   /// their nodes, pairs in vertex order.
   struct SkinTables
   {
      // The node of each bone. A bone number is a position in this list, and initialTransforms
      // runs parallel to it.
      std::vector<S32> nodeIndices;
      std::vector<MatrixF> initialTransforms;
      // This list, boneIndices and weights are parallel: entry i says that a vertex follows a bone
      // with a weight.
      std::vector<S32> vertexIndices;
      std::vector<S32> boneIndices;
      std::vector<F32> weights;
   };

   // If vertex 0 follows nodes 7 and 4 by half each and vertex 1 follows node 4 alone, nodeIndices
   // is 7, 4, vertexIndices 0, 0, 1, boneIndices 0, 1, 1 and weights 0.5, 0.5, 1. It depends on
   // the description alone, so both passes of place() get tables of the same size.
   SkinTables skinTables(const ShapeDesc::Mesh& mesh) const
   {
      SkinTables tables;
      // Influences listed past the last vertex are left out.
      for (size_t v = 0; v < mesh.influences.size() && v < mesh.verts.size(); ++v)
         for (const auto& [name, weight] : mesh.influences[v])
         {
            const S32 node = findNode(name);
            auto found = std::find(tables.nodeIndices.begin(), tables.nodeIndices.end(), node);
            if (found == tables.nodeIndices.end())
            {
               tables.nodeIndices.push_back(node);
               // push_back may move the vector's storage, so the iterator is taken afresh instead
               // of being reused.
               found = tables.nodeIndices.end() - 1;
            }
            tables.vertexIndices.push_back(S32(v));
            tables.boneIndices.push_back(S32(found - tables.nodeIndices.begin()));
            tables.weights.push_back(weight);
         }
      // Bind transforms are set once the shape is whole (bindSkins).
      tables.initialTransforms.resize(tables.nodeIndices.size());
      return tables;
   }

   /// Each bone's bind transform is the inverse of its node's default
   /// transform, so that the default pose shows the mesh as described.
   void bindSkins()
   {
      // An instance of the finished shape supplies the node transforms, which is why this waits
      // until init has run.
      TSShapeInstance pose(mShape, false);
      for (TSMesh* mesh : mShape->meshes)
      {
         // Absent slots, rigid meshes and skins with a parent are passed over; placeMesh gave the
         // last of these their parent's tables.
         if (!mesh || (mesh->meshType & TSMesh::TypeMask) != TSMesh::SkinMeshType ||
             mesh->parentMesh >= 0)
            continue;
         TSSkinMesh* skin = static_cast<TSSkinMesh*>(mesh);
         for (S32 k = 0; k < skin->nodeIndices.size(); ++k)
         {
            MatrixF bind = pose.nodeTransforms[size_t(skin->nodeIndices[k])];
            skin->initialTransforms[k] = bind.inverse();
         }
      }
   }

   // --- sequences ------------------------------------------------------------------------

   bool buildSequences()
   {
      // Every object and decal starts with its default state.
      for (const ShapeDesc::Object& object : d.objects)
         mObjectStates.push_back({object.visibility, object.frame, object.matFrame});
      for (const ShapeDesc::Decal& decal : d.decals)
         mDecalStates.push_back({decal.frame});

      for (const ShapeDesc::Sequence& desc : d.sequences)
      {
         TSShape::Sequence sequence;
         sequence.nameIndices[0] = nameIndex(desc.name);
         sequence.nameCount = 1;
         sequence.numKeyframes = desc.numKeyframes;
         sequence.duration = desc.duration;
         sequence.priority = desc.priority;
         sequence.toolBegin = desc.toolBegin;
         sequence.flags = desc.flags;
         // Each of the three appends to arrays that all the sequences share and notes the array's
         // size beforehand as the sequence's base. A sequence's keys are therefore one run per
         // kind.
         if (!(nodeKeys(desc, sequence) && objectKeys(desc, sequence) && otherKeys(desc, sequence)))
            return false;
         // Comes after the key steps because they set the bits that say which nodes, objects and
         // decals the sequence animates.
         sequence.computeDirtyFlags();
         mShape->sequences.push_back(sequence);
      }
      return true;
   }

   /// The keys of one kind by node, in node order.
   bool keysByNode(const ShapeDesc::Sequence& desc, ShapeDesc::NodeKeys::Kind kind,
                   std::map<S32, const ShapeDesc::NodeKeys*>& out)
   {
      // The map sorts by node index, which gives the key order of the file whatever the order in
      // the description. Its pointers refer into desc.
      for (const ShapeDesc::NodeKeys& keys : desc.nodeKeys)
      {
         // Asking for any of the three scale kinds gathers all of them, since a sequence stores a
         // single kind. A node with both uniform and aligned keys thus counts as having them
         // twice.
         const bool isScale = kind >= ShapeDesc::NodeKeys::UniformScale &&
                              kind <= ShapeDesc::NodeKeys::ArbitraryScale;
         const bool keysScale = keys.kind >= ShapeDesc::NodeKeys::UniformScale &&
                                keys.kind <= ShapeDesc::NodeKeys::ArbitraryScale;
         if (isScale ? !keysScale : keys.kind != kind)
            continue;
         const S32 node = findNode(keys.node);
         if (node < 0)
            return fail(keys.line, "no node '%s'", keys.node.c_str());
         if (!out.emplace(node, &keys).second)
            return fail(keys.line, "node '%s' has these keys twice", keys.node.c_str());
      }
      return true;
   }

   // Each key list is read up to numKeyframes entries, so it must hold that many. Key j of the
   // n-th animated node lies at base + n * count + j: with base 10 and 4 keyframes, key 1 of the
   // third node is entry 19.
   bool nodeKeys(const ShapeDesc::Sequence& desc, TSShape::Sequence& sequence)
   {
      typedef ShapeDesc::NodeKeys Keys;
      const S32 count = desc.numKeyframes;
      std::map<S32, const Keys*> rotations, translations, scales, visibilities;
      if (!keysByNode(desc, Keys::Rotation, rotations) ||
          !keysByNode(desc, Keys::Translation, translations) ||
          !keysByNode(desc, Keys::UniformScale, scales) ||
          !keysByNode(desc, Keys::Visibility, visibilities))
         return false;
      // Older files animate rotations and translations of the same nodes.
      if (d.version < 22)
      {
         // After both loops the two maps hold the same nodes. A null pointer marks a node added
         // this way, whose default is then repeated for every key. Rotations on node 1 and
         // translations on node 3 become both kinds on nodes 1 and 3; emplace leaves real keys
         // untouched.
         for (const auto& entry : rotations)
            translations.emplace(entry.first, nullptr);
         for (const auto& entry : translations)
            rotations.emplace(entry.first, nullptr);
      }

      sequence.baseRotation = S32(mShape->nodeRotations.size());
      for (const auto& [node, keys] : rotations)
      {
         sequence.rotationMatters.set(node);
         for (S32 j = 0; j < count; ++j)
         {
            Quat16 q;
            q.set(keys ? keys->rotations[j] : d.nodes[node].rotation);
            mShape->nodeRotations.push_back(q);
         }
      }
      sequence.baseTranslation = S32(mShape->nodeTranslations.size());
      for (const auto& [node, keys] : translations)
      {
         sequence.translationMatters.set(node);
         for (S32 j = 0; j < count; ++j)
         {
            Point3F p = d.nodes[node].translation;
            // Keys are either offsets or whole positions. With a default of (1, 2, 3), the key (0,
            // 0, 1) gives (1, 2, 4) as an offset and (0, 0, 1) otherwise.
            if (keys)
               p = keys->offsetsFromDefault ? p + keys->points[j] : keys->points[j];
            mShape->nodeTranslations.push_back(p);
         }
      }

      if (!scales.empty())
      {
         if (!needVersion(scales.begin()->second->line, 22, "scale keys"))
            return false;
         // One kind for the sequence: the richest its keys use.
         Keys::Kind kind = Keys::UniformScale;
         // Relies on the kinds being numbered from uniform through aligned to arbitrary. One
         // aligned key list among uniform ones makes the whole sequence aligned.
         for (const auto& entry : scales)
            kind = std::max(kind, entry.second->kind);
         sequence.flags |= kind == Keys::UniformScale   ? TSShape::UniformScale
                           : kind == Keys::AlignedScale ? TSShape::AlignedScale
                                                        : TSShape::ArbitraryScale;
         // The base counts in the array of the chosen kind alone. For arbitrary scales the
         // rotations and factors grow in step, so one base serves both.
         sequence.baseScale = S32(kind == Keys::UniformScale   ? mShape->nodeUniformScales.size()
                                  : kind == Keys::AlignedScale ? mShape->nodeAlignedScales.size()
                                                               : mShape->nodeArbitraryScaleFactors.size());
         for (const auto& [node, keys] : scales)
         {
            sequence.scaleMatters.set(node);
            for (S32 j = 0; j < count; ++j)
            {
               const bool uniform = keys->kind == Keys::UniformScale;
               // Widens a uniform key for use in a richer sequence: 2 becomes (2, 2, 2).
               const Point3F factors = uniform ? Point3F(keys->values[j], keys->values[j], keys->values[j])
                                               : keys->points[j];
               if (kind == Keys::UniformScale)
                  mShape->nodeUniformScales.push_back(keys->values[j]);
               else if (kind == Keys::AlignedScale)
                  mShape->nodeAlignedScales.push_back(factors);
               else
               {
                  Quat16 q;
                  // Only arbitrary keys carry a rotation; uniform and aligned ones are stored with
                  // a default QuatF.
                  q.set(keys->kind == Keys::ArbitraryScale ? keys->rotations[j] : QuatF());
                  mShape->nodeArbitraryScaleRots.push_back(q);
                  mShape->nodeArbitraryScaleFactors.push_back(factors);
               }
            }
         }
      }

      sequence.baseNodeVisibility = S32(mShape->nodeVisibilities.size());
      if (!visibilities.empty() && !needVersion(visibilities.begin()->second->line, 27,
                                                "node visibility keys"))
         return false;
      for (const auto& [node, keys] : visibilities)
      {
         sequence.nodeVisibilityMatters.set(node);
         mShape->nodeVisibilities.insert(mShape->nodeVisibilities.end(), keys->values.begin(),
                                         keys->values.end());
      }
      // Maps a node to its place among the nodes with visibility keys, or -1. With keys on nodes 2
      // and 5 of six nodes it reads -1, -1, 0, -1, -1, 1.
      sequence.nodeToVisibilityKeyIndex.assign(d.nodes.size(), -1);
      S32 next = 0;
      for (const auto& entry : visibilities)
         sequence.nodeToVisibilityKeyIndex[entry.first] = next++;
      return true;
   }

   // Stores full states: an object with keys of any one kind gets a state per keyframe holding
   // visibility, frame and material frame together. The matters bits tell which of the three are
   // really animated.
   bool objectKeys(const ShapeDesc::Sequence& desc, TSShape::Sequence& sequence)
   {
      typedef ShapeDesc::ObjectKeys Keys;
      std::map<S32, std::array<const Keys*, 3>> byObject;
      for (const Keys& keys : desc.objectKeys)
      {
         const S32 object = findByName(d.objects, keys.object);
         if (object < 0)
            return fail(keys.line, "no object '%s'", keys.object.c_str());
         // A new map entry starts with three null pointers, one for each kind, and null goes on to
         // mean "no keys of this kind".
         auto& slot = byObject[object];
         if (slot[keys.kind])
            return fail(keys.line, "object '%s' has these keys twice", keys.object.c_str());
         slot[keys.kind] = &keys;
      }
      sequence.baseObjectState = S32(mObjectStates.size());
      for (const auto& [object, keys] : byObject)
      {
         if (keys[Keys::Visibility])
            sequence.visibilityMatters.set(object);
         if (keys[Keys::Frame])
            sequence.frameMatters.set(object);
         if (keys[Keys::MatFrame])
            sequence.matFrameMatters.set(object);
         for (S32 j = 0; j < desc.numKeyframes; ++j)
         {
            // Starts from a copy of the object's default, so members without keys keep their
            // default value. A reference would not do, because the push_back below can move the
            // array.
            TSShape::ObjectState state = mObjectStates[object];
            if (keys[Keys::Visibility])
               state.visibility = keys[Keys::Visibility]->values[j];
            // Keys of every kind are held as floats; the conversion drops any fraction, so 2.9
            // becomes frame 2.
            if (keys[Keys::Frame])
               state.frameIndex = S32(keys[Keys::Frame]->values[j]);
            if (keys[Keys::MatFrame])
               state.matFrameIndex = S32(keys[Keys::MatFrame]->values[j]);
            mObjectStates.push_back(state);
         }
      }

      std::map<S32, const std::vector<S32>*> byDecal;
      for (const auto& [name, frames] : desc.decalKeys)
      {
         const S32 decal = findByName(d.decals, name);
         if (decal < 0)
            return fail(desc.line, "no decal '%s'", name.c_str());
         byDecal[decal] = &frames;
      }
      sequence.baseDecalState = S32(mDecalStates.size());
      for (const auto& [decal, frames] : byDecal)
      {
         // Decal frames are appended as the description lists them, one state per entry.
         sequence.decalMatters.set(decal);
         for (S32 frame : *frames)
            mDecalStates.push_back({frame});
      }
      return true;
   }

   // Adds the ground frames, triggers and image-file lists of a sequence.
   bool otherKeys(const ShapeDesc::Sequence& desc, TSShape::Sequence& sequence)
   {
      if (!desc.groundTranslations.empty() && (d.version == 22 || d.version == 23))
         return fail(desc.groundLine, "versions 22 and 23 hold no ground frames");
      sequence.firstGroundFrame = S32(mShape->groundTranslations.size());
      // One first index and count cover both ground arrays, so the description must give as many
      // rotations as translations.
      sequence.numGroundFrames = S32(desc.groundTranslations.size());
      mShape->groundTranslations.insert(mShape->groundTranslations.end(),
                                        desc.groundTranslations.begin(),
                                        desc.groundTranslations.end());
      for (const QuatF& rotation : desc.groundRotations)
      {
         Quat16 q;
         q.set(rotation);
         mShape->groundRotations.push_back(q);
      }

      sequence.firstTrigger = S32(mShape->triggers.size());
      sequence.numTriggers = S32(desc.triggers.size());
      mShape->triggers.insert(mShape->triggers.end(), desc.triggers.begin(), desc.triggers.end());
      // Set again after each sequence, so it ends as the total for the shape.
      mShape->fileTriggerCount = S32(mShape->triggers.size());

      for (const std::string& name : desc.iflMatters)
      {
         const S32 material = findMaterial(name);
         // The bit is the position in the image-file lists: if materials 1 and 4 are lists,
         // material 4 sets bit 1. A name that is no material gives -1, which is never in the list
         // and so fails too.
         const auto found = std::find(mIflMaterials.begin(), mIflMaterials.end(), material);
         if (found == mIflMaterials.end())
            return fail(desc.line, "no image-file list '%s'", name.c_str());
         sequence.iflMatters.set(S32(found - mIflMaterials.begin()));
      }
      return true;
   }

   // --- the memory block ----------------------------------------------------------------

   /// Places every fixed array and mesh; base null only measures.
   size_t place(U8* base)
   {
      // Both passes must take the same sizes in the same order, or the second would run past the
      // block the first measured. Whatever is added here has to call take whether or not base is
      // null.
      size_t used = 0;
      auto take = [&](size_t bytes, size_t alignment) -> U8* {
         // Rounds up to a multiple of the alignment, which must be a power of two: at 13 with
         // alignment 8, (13 + 7) & ~7 is 16. Only the offset is rounded, so the block itself must
         // start suitably aligned.
         used = (used + alignment - 1) & ~(alignment - 1);
         U8* at = base ? base + used : nullptr;
         used += bytes;
         return at;
      };
      // Copies a vector into the block and points the fixed array at the copy. The bytes are
      // copied raw, so the vector's elements must be of the fixed array's own type. When
      // measuring, the fixed array is left as it was.
      auto array = [&](auto& fixed, const auto& values) {
         typedef std::remove_reference_t<decltype(fixed[0])> T;
         U8* at = take(values.size() * sizeof(T), 8);
         if (at)
         {
            if (!values.empty())
               std::memcpy(at, values.data(), values.size() * sizeof(T));
            fixed.set(at, S32(values.size()));
         }
      };

      std::vector<TSShape::Node> nodes;
      std::vector<Quat16> rotations;
      std::vector<Point3F> translations, scales;
      std::vector<F32> visibilities;
      for (size_t i = 0; i < d.nodes.size(); ++i)
      {
         nodes.push_back({nameIndex(d.nodes[i].name), mParents[i], -1, -1, -1});
         Quat16 q;
         q.set(d.nodes[i].rotation);
         rotations.push_back(q);
         translations.push_back(d.nodes[i].translation);
         scales.push_back(d.nodes[i].scale);
         visibilities.push_back(d.nodes[i].visibility);
      }
      std::vector<TSShape::Object> objects;
      // Runs on from the objects into the decals, repeating the slot order of buildMeshTable.
      S32 nextMesh = 0;
      for (size_t i = 0; i < d.objects.size(); ++i)
      {
         const S32 meshCount = S32(d.objects[i].meshes.size());
         objects.push_back({nameIndex(d.objects[i].name), meshCount, nextMesh, mObjectNode[i], -1, -1});
         nextMesh += meshCount;
      }
      std::vector<TSShape::Decal> decals;
      for (size_t i = 0; i < d.decals.size(); ++i)
      {
         decals.push_back({nameIndex(d.decals[i].name), d.decals[i].numMeshes, nextMesh,
                           mDecalObject[i], -1});
         nextMesh += d.decals[i].numMeshes;
      }
      const size_t subTrees = size_t(mSubTreeCount);
      std::vector<S32> firstNode(subTrees), firstObject(subTrees), firstDecal(subTrees),
         numNodes(subTrees), numObjects(subTrees), numDecals(subTrees);
      for (S32 s = 0; s < mSubTreeCount; ++s)
      {
         // Finds a subtree's range in a sorted list: in 0, 0, 0, 1, 1 subtree 1 starts at 3 and
         // has 2 entries. A subtree with no entries gets count 0.
         auto range = [s](const std::vector<S32>& subTrees, S32& first, S32& count) {
            first = S32(std::lower_bound(subTrees.begin(), subTrees.end(), s) - subTrees.begin());
            count = S32(std::upper_bound(subTrees.begin(), subTrees.end(), s) - subTrees.begin()) - first;
         };
         range(mNodeSubTree, firstNode[s], numNodes[s]);
         range(mObjectSubTree, firstObject[s], numObjects[s]);
         // mDecalObject holds objects and not subtrees, so the sorted list the search needs is
         // derived here.
         std::vector<S32> decalSubTrees;
         for (S32 object : mDecalObject)
            decalSubTrees.push_back(mObjectSubTree[object]);
         range(decalSubTrees, firstDecal[s], numDecals[s]);
      }

      TSShape& shape = *mShape;
      array(shape.nodes, nodes);
      array(shape.objects, objects);
      array(shape.decals, decals);
      array(shape.iflMaterials, mIfl);
      array(shape.objectStates, mObjectStates);
      array(shape.decalStates, mDecalStates);
      array(shape.subTreeFirstNode, firstNode);
      array(shape.subTreeFirstObject, firstObject);
      array(shape.subTreeFirstDecal, firstDecal);
      array(shape.subTreeNumNodes, numNodes);
      array(shape.subTreeNumObjects, numObjects);
      array(shape.subTreeNumDecals, numDecals);
      array(shape.subTreeFirstTranslucentObject, firstNode);
      array(shape.details, mDetails);
      array(shape.defaultRotations, rotations);
      array(shape.defaultTranslations, translations);
      array(shape.defaultScales, scales);
      array(shape.defaultNodeVisibilities, visibilities);
      // The table starts out all null and must be placed before the meshes, since placeMesh writes
      // its pointers into it. Absent slots simply stay null.
      std::vector<TSMesh*> none(mMeshes.size(), nullptr);
      array(shape.meshes, none);

      for (size_t i = 0; i < mMeshes.size(); ++i)
         if (mMeshes[i])
            placeMesh(S32(i), *mMeshes[i], take);
      return used;
   }

   // Places one mesh and its arrays. In the measuring pass mesh stays null and only the sizes are
   // taken; in the placing pass the object is constructed in the block itself.
   template <class Take>
   void placeMesh(S32 index, const ShapeDesc::Mesh& desc, Take& take)
   {
      TSMesh* mesh = nullptr;
      if (desc.skinned)
      {
         U8* room = take(sizeof(TSSkinMesh), alignof(TSSkinMesh));
         mesh = room ? new (room) TSSkinMesh : nullptr;
      }
      else
      {
         U8* room = take(sizeof(TSMesh), alignof(TSMesh));
         mesh = room ? new (room) TSMesh : nullptr;
      }
      // Recorded at once, because later meshes that share these arrays find their parent through
      // this table.
      if (mesh)
         mShape->meshes[index] = mesh;
      auto array = [&](auto& fixed, const auto& values) {
         typedef std::remove_reference_t<decltype(fixed[0])> T;
         U8* at = take(values.size() * sizeof(T), 8);
         if (at)
         {
            if (!values.empty())
               std::memcpy(at, values.data(), values.size() * sizeof(T));
            fixed.set(at, S32(values.size()));
         }
      };

      const bool shares = desc.parent >= 0;
      const ShapeDesc::Mesh& source = shares ? *mMeshes[desc.parent] : desc;
      std::vector<Point3F> norms = source.norms;
      // A mesh described without normals gets (0, 0, 1) for each vertex, so the normals are always
      // one per vertex.
      if (norms.empty())
         norms.assign(source.verts.size(), Point3F(0.0f, 0.0f, 1.0f));
      std::vector<TSMesh::Primitive> primitives;
      std::vector<U16> indices;
      for (const ShapeDesc::Primitive& primitive : desc.primitives)
      {
         const S32 material = findMaterial(primitive.material);
         // A primitive's start is the number of indices before it: primitives of 6 and 9 indices
         // start at 0 and 6. buildMeshTable checked that both numbers fit 16 bits. The kind and
         // the material index share one word, with NoMaterial in place of an index when no
         // material is found.
         primitives.push_back({U16(indices.size()), U16(primitive.indices.size()),
                               primitive.kind | (material >= 0 ? U32(material)
                                                               : TSMesh::Primitive::NoMaterial)});
         indices.insert(indices.end(), primitive.indices.begin(), primitive.indices.end());
      }
      // Only reserves the space; the boxes are worked out below, once the mesh can read its
      // vertices and indices.
      std::vector<Box3F> boxes(primitives.size());

      if (shares)
      {
         if (mesh)
         {
            // A sharing mesh takes no room for these arrays in either pass, so the two passes
            // still agree.
            const TSMesh* parent = mShape->meshes[desc.parent];
            mesh->verts = parent->verts;
            mesh->norms = parent->norms;
            mesh->tverts = parent->tverts;
            mesh->colors = parent->colors;
         }
      }
      else
      {
         // The scratch array stands in when there is no mesh, so that the element type, and with
         // it the size, is the same in both passes.
         array(mesh ? mesh->verts : mScratchPoints, source.verts);
         array(mesh ? mesh->norms : mScratchPoints, norms);
         array(mesh ? mesh->tverts : mScratchUvs, source.tverts);
         array(mesh ? mesh->colors : mScratchColors, source.colors);
      }
      if (desc.skinned)
      {
         // The cast keeps a null pointer null, so the measuring pass can go through the same
         // branches.
         TSSkinMesh* skin = static_cast<TSSkinMesh*>(mesh);
         if (shares)
         {
            if (skin)
            {
               const TSSkinMesh* parent = static_cast<const TSSkinMesh*>(mShape->meshes[desc.parent]);
               skin->nodeIndices = parent->nodeIndices;
               skin->initialTransforms = parent->initialTransforms;
               skin->vertexIndices = parent->vertexIndices;
               skin->boneIndices = parent->boneIndices;
               skin->weights = parent->weights;
            }
         }
         else
         {
            const SkinTables tables = skinTables(source);
            array(skin ? skin->nodeIndices : mScratchInts, tables.nodeIndices);
            array(skin ? skin->initialTransforms : mScratchMatrices, tables.initialTransforms);
            array(skin ? skin->vertexIndices : mScratchInts, tables.vertexIndices);
            array(skin ? skin->boneIndices : mScratchInts, tables.boneIndices);
            array(skin ? skin->weights : mScratchFloats, tables.weights);
         }
      }
      array(mesh ? mesh->primitives : mScratchPrimitives, primitives);
      array(mesh ? mesh->indices : mScratchIndices, indices);
      array(mesh ? mesh->mergeIndices : mScratchIndices, desc.mergeIndices);
      array(mesh ? mesh->primitiveBoxes : mScratchBoxes, boxes);
      if (!mesh)
         return;

      mesh->parentMesh = desc.parent;
      // A sharing mesh with no vertices of its own takes its parent's frame numbers, the same ones
      // its indices were checked against in buildMeshTable.
      mesh->numFrames = desc.verts.empty() && shares ? source.numFrames : desc.numFrames;
      mesh->numMatFrames = 1;
      mesh->vertsPerFrame = desc.verts.empty() && shares ? source.vertsPerFrame : desc.vertsPerFrame;
      for (S32 p = 0; p < mesh->primitives.size(); ++p)
         mesh->primitiveBoxes[p] = mesh->primitiveBox(mesh->primitives[p]);
      // Needs the vertices and frame numbers set above. The cull box is then simply the mesh's own
      // bounds.
      mesh->computeOwnBounds();
      mesh->cullBox = mesh->bounds;
   }

   // Measures, allocates once, then places for real. It has no failure of its own and returns true
   // so that it can end the chain in build.
   bool layOut()
   {
      const size_t size = place(nullptr);
      // An empty layout still asks for one byte, so that a zero size is never requested.
      mShape->memoryBlock = static_cast<U8*>(memAlloc(size ? size : 1));
      // Clears the alignment gaps between arrays, so the block's contents depend only on the
      // description.
      std::memset(mShape->memoryBlock, 0, size ? size : 1);
      mShape->memoryBlockSize = U32(size);
      place(mShape->memoryBlock);
      return true;
   }

   void computeBounds()
   {
      TSShape& shape = *mShape;
      // Values given in the description are taken as they are, without comparing them to the
      // meshes.
      if (d.explicitBounds)
      {
         shape.radius = d.radius;
         shape.tubeRadius = d.tubeRadius;
         shape.center = d.center;
         shape.bounds = d.bounds;
         return;
      }
      // Starts inside out, with min far above max, so the first real box replaces it entirely.
      Box3F box(Point3F(1e31f, 1e31f, 1e31f), Point3F(-1e31f, -1e31f, -1e31f));
      for (S32 detail = 0; detail < shape.details.size(); ++detail)
      {
         Box3F detailBox;
         shape.computeBounds(detail, detailBox);
         // A detail whose box is still inside out has no extent and must not be merged.
         if (detailBox.min.x > detailBox.max.x)
            continue;
         box.min.set(std::min(box.min.x, detailBox.min.x), std::min(box.min.y, detailBox.min.y),
                     std::min(box.min.z, detailBox.min.z));
         box.max.set(std::max(box.max.x, detailBox.max.x), std::max(box.max.y, detailBox.max.y),
                     std::max(box.max.z, detailBox.max.z));
      }
      // No detail had any extent, so the inside-out start value is replaced before a centre and
      // radius are taken from it.
      if (box.min.x > box.max.x)
         box = Box3F();
      shape.bounds = box;
      shape.center = box.getCenter();
      // The radius is half the box's diagonal and the tube radius leaves out z. A box from (-1,
      // -2, -2) to (1, 2, 2) has half (1, 2, 2), hence radius 3 and tube radius about 2.24.
      const Point3F half = box.max - shape.center;
      shape.radius = half.len();
      shape.tubeRadius = Point3F(half.x, half.y, 0.0f).len();
   }

   const ShapeDesc& d;
   std::string& mError;
   // Set by build and used by every step; meaningful only while build runs.
   TSShape* mShape = nullptr;
   std::vector<S32> mParents;
   // The subtree of each node, never falling from one node to the next.
   std::vector<S32> mNodeSubTree;
   // One more than the highest subtree used by a node, object or ordinary detail; it sizes the six
   // per-subtree arrays.
   S32 mSubTreeCount = 0;
   std::vector<S32> mObjectNode;
   // Parallel to mObjectNode, and also in rising order.
   std::vector<S32> mObjectSubTree;
   // The object each decal lies on, ordered by that object's subtree.
   std::vector<S32> mDecalObject;
   std::vector<S32> mIflMaterials; ///< the material slot of each image-file list
   std::vector<TSShape::IflMaterial> mIfl;
   std::vector<TSShape::Detail> mDetails;
   // The defaults of all the objects first, then the keys of each sequence in turn; mDecalStates
   // is laid out the same way.
   std::vector<TSShape::ObjectState> mObjectStates;
   std::vector<TSShape::DecalState> mDecalStates;
   // Points into the description; the index is the mesh number in the finished shape.
   std::vector<const ShapeDesc::Mesh*> mMeshes;
   // Targets of the measuring pass, which places nothing.
   TSFixedArray<Point3F> mScratchPoints;
   TSFixedArray<Point2F> mScratchUvs;
   TSFixedArray<U32> mScratchColors;
   TSFixedArray<TSMesh::Primitive> mScratchPrimitives;
   TSFixedArray<U16> mScratchIndices;
   TSFixedArray<Box3F> mScratchBoxes;
   TSFixedArray<S32> mScratchInts;
   TSFixedArray<F32> mScratchFloats;
   TSFixedArray<MatrixF> mScratchMatrices;
};

} // namespace

// Returns null with the reason in error when the description is faulty; on success error is left
// untouched.
TSShape* buildShape(const ShapeDesc& desc, std::string& error)
{
   return Builder(desc, error).build();
}

// A reference starting with '@' is always an index: "@12" is node 12 of 20, but -1 in a shape of
// 10. A node whose own name begins with '@' can therefore be reached only by index.
S32 findDescNode(const ShapeDesc& desc, const std::string& ref)
{
   if (!ref.empty() && ref[0] == '@')
   {
      const S32 index = std::atoi(ref.c_str() + 1);
      return index >= 0 && size_t(index) < desc.nodes.size() ? index : -1;
   }
   for (size_t i = 0; i < desc.nodes.size(); ++i)
      if (desc.nodes[i].name == ref)
         return S32(i);
   return -1;
}

// Parsing and building report through the same error string, so a null result leaves the reason
// there whichever of them failed.
TSShape* buildShapeFromText(const char* text, std::string& error)
{
   ShapeDesc desc;
   return parseShapeDesc(text, desc, error) ? buildShape(desc, error) : nullptr;
}
