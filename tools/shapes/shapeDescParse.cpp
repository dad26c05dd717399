// The text form of shape descriptions (tools/mkshape.md): one statement a
// line, words separated by blanks, "quoted text" as one word, "#" to the end
// of the line a comment.  Statements that belong to something (a mesh to an
// object, a parameter to a shader, keys to a sequence, raw vertices to a
// mesh) belong to the last one declared.
#include "shapeDesc_local.h"
#include "ts/tsMesh.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Angles in the text are in degrees and AngAxisF takes radians: 90 becomes about 1.5708.
constexpr F32 DegreesToRadians = 3.14159265358979f / 180.0f;

// Cuts a line at blanks, tabs and carriage returns, so text with Windows line ends reads the same.
// An unclosed quote sets error and returns no words; the caller must look at error, because an
// empty result alone also means a blank or comment line.
std::vector<std::string> splitWords(const std::string& line, std::string& error)
{
   std::vector<std::string> words;
   size_t i = 0;
   while (i < line.size())
   {
      const char c = line[i];
      if (c == ' ' || c == '\t' || c == '\r')
      {
         ++i;
         continue;
      }
      // A "#" starts a comment where a word could begin, not inside one: "arm#2" stays a single
      // word, while "arm #2" gives "arm".
      if (c == '#')
         break;
      // Quotes count at the start of a word. The text between them is taken as it stands, blanks
      // and "#" included, and "" gives an empty word. There is no escape for a quote inside. The
      // quotes are not kept, so later code cannot tell a quoted word from a plain one.
      if (c == '"')
      {
         const size_t end = line.find('"', i + 1);
         if (end == std::string::npos)
         {
            error = "a quoted word has no end";
            return {};
         }
         words.push_back(line.substr(i + 1, end - i - 1));
         i = end + 1;
         continue;
      }
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
         ++end;
      words.push_back(line.substr(i, end - i));
      i = end;
   }
   return words;
}

// Makes the rotation for node lines, rotation keys, arbitrary scales and ground frames alike. The
// axis is brought to unit length first, so "0 0 5" turns as "0 0 1" does and its length never
// changes the angle.
QuatF axisAngle(const Point3F& axis, F32 degrees)
{
   Point3F unit = axis;
   unit.normalize();
   return QuatF(AngAxisF(unit, degrees * DegreesToRadians));
}

// Reads the text a line at a time with a cursor over the words of the current line. The small
// readers take a word, move the cursor and report what is missing or malformed; the statement
// methods combine them with && so that the first failure ends the line. Statements that belong to
// an earlier one find it as the last element of its vector in the description, so the order of
// lines carries meaning.
class Parser
{
public:
   Parser(ShapeDesc& desc, std::string& error) : d(desc), mError(error) {}

   // Stops at the first bad line. What the earlier lines described stays in the description then,
   // so a caller should use it only after a true result.
   bool parse(const char* text)
   {
      const std::string all(text);
      size_t start = 0;
      while (start <= all.size())
      {
         size_t end = all.find('\n', start);
         if (end == std::string::npos)
            end = all.size();
         // Counted before anything else is done with the line, and for blank and comment lines
         // too, so that errors and the stored line members match the text, starting from 1.
         ++mLine;
         std::string why;
         w = splitWords(all.substr(start, end - start), why);
         mNext = 0;
         // The reason is passed as an argument rather than as the format, so a percent sign in it
         // could not be taken for a conversion.
         if (!why.empty())
            return fail("%s", why.c_str());
         if (!w.empty() && !statement())
            return false;
         // Without a final newline, end is the text's size and start moves past it, which ends the
         // loop. With one, start equals the size once and an empty last line is read, which does
         // nothing.
         start = end + 1;
      }
      return true;
   }

private:
   // --- words ---------------------------------------------------------------------

   bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
   {
      // Longer messages, such as one quoting a very long word, are cut to 511 characters by
      // vsnprintf instead of running over.
      char text[512];
      va_list args;
      va_start(args, format);
      std::vsnprintf(text, sizeof(text), format, args);
      va_end(args);
      mError = "line " + std::to_string(mLine) + ": " + text;
      return false;
   }
   bool more() const { return mNext < w.size(); }
   bool peek(const char* word) const { return more() && w[mNext] == word; }
   // Takes the next word only when it matches; otherwise the cursor stays put, so a chain of
   // accept calls can try one option after another.
   bool accept(const char* word)
   {
      if (!peek(word))
         return false;
      ++mNext;
      return true;
   }
   bool word(std::string& out, const char* what)
   {
      if (!more())
         return fail("%s is missing", what);
      out = w[mNext++];
      return true;
   }
   bool number(F32& out, const char* what)
   {
      if (!more())
         return fail("%s is missing", what);
      char* end = nullptr;
      out = std::strtof(w[mNext].c_str(), &end);
      // strtof stops at the first character it cannot use, so anything left over, as in "1.5m",
      // makes the word an error. An empty quoted word leaves nothing over and needs its own test.
      // The cursor moves only on success, which lets the message quote the bad word.
      if (!end || *end || w[mNext].empty())
         return fail("%s: '%s' is not a number", what, w[mNext].c_str());
      ++mNext;
      return true;
   }
   bool integer(S32& out, const char* what)
   {
      if (!more())
         return fail("%s is missing", what);
      char* end = nullptr;
      // Base 0 lets strtol choose by prefix: "0x10" is 16, "010" is octal 8 and "10" is ten. A
      // fraction such as "2.5" leaves ".5" over and is refused.
      const long value = std::strtol(w[mNext].c_str(), &end, 0);
      if (!end || *end || w[mNext].empty())
         return fail("%s: '%s' is not a whole number", what, w[mNext].c_str());
      out = S32(value);
      ++mNext;
      return true;
   }
   bool point(Point3F& out, const char* what)
   {
      return number(out.x, what) && number(out.y, what) && number(out.z, what);
   }
   // Succeeds when the line is used up. The option loops call it in their last branch, where a
   // word is known to be left, so there it reports that word and returns false.
   bool end()
   {
      if (more())
         return fail("'%s' is not understood here", w[mNext].c_str());
      return true;
   }
   /// The rest of the line as numbers.
   bool numbers(std::vector<F32>& out, const char* what)
   {
      // Takes everything to the end of the line, so nothing can follow such a list. An empty rest
      // is accepted here; the callers check the count.
      while (more())
      {
         F32 value;
         if (!number(value, what))
            return false;
         out.push_back(value);
      }
      return true;
   }

   // --- statements --------------------------------------------------------------------

   bool statement()
   {
      // parse calls this only for a line with at least one word, so the first one can be read
      // unchecked.
      const std::string keyword = w[mNext++];
      // Built once, on the first statement. Several keywords may share a method: tris, strip and
      // fan go to rawPrimitive, and objectvis, frame and matframe to objectKeys.
      static const std::map<std::string, bool (Parser::*)()> kStatements = {
         {"version", &Parser::version},     {"smallest", &Parser::smallest},
         {"bounds", &Parser::bounds},       {"node", &Parser::node},
         {"object", &Parser::object},       {"mesh", &Parser::mesh},
         {"vertex", &Parser::rawVertex},    {"normal", &Parser::rawNormal},
         {"uv", &Parser::rawUv},            {"color", &Parser::rawColor},
         {"tris", &Parser::rawPrimitive},   {"strip", &Parser::rawPrimitive},
         {"bone", &Parser::rawBone},
         {"fan", &Parser::rawPrimitive},    {"merge", &Parser::merge},
         {"decal", &Parser::decal},         {"detail", &Parser::detail},
         {"texture", &Parser::texture},     {"material", &Parser::material},
         {"ifl", &Parser::ifl},             {"shader", &Parser::shader},
         {"param", &Parser::param},         {"sequence", &Parser::sequence},
         {"rotate", &Parser::rotate},       {"spin", &Parser::spin},
         {"translate", &Parser::translate}, {"move", &Parser::move},
         {"scale", &Parser::scale},         {"pulse", &Parser::pulse},
         {"visibility", &Parser::visibility}, {"objectvis", &Parser::objectKeys},
         {"frame", &Parser::objectKeys},    {"matframe", &Parser::objectKeys},
         {"decalstate", &Parser::decalState}, {"ground", &Parser::ground},
         {"walk", &Parser::walk},           {"iflmatters", &Parser::iflMatters},
         {"trigger", &Parser::trigger},     {"sequencefile", &Parser::sequenceFile},
      };
      auto found = kStatements.find(keyword);
      if (found == kStatements.end())
         return fail("unknown statement '%s'", keyword.c_str());
      // Kept for the methods that serve several keywords and for the messages that name the
      // statement.
      mKeyword = keyword;
      return (this->*found->second)();
   }

   bool version()
   {
      if (!integer(d.version, "the version"))
         return false;
      // The limits come from TSShape, so a change of the versions it writes moves this check and
      // its message along.
      if (d.version < TSShape::oldestWrittenVersion || d.version > TSShape::currentVersion)
         return fail("version %d: only %d to %d are written", d.version,
                     TSShape::oldestWrittenVersion, TSShape::currentVersion);
      // The exporter version is optional: without the word, accept is false and the default stays.
      // With it, a number must follow.
      if (accept("exporter") && !integer(d.exporterVersion, "the exporter version"))
         return false;
      return end();
   }

   bool smallest()
   {
      if (!number(d.smallestVisibleSize, "the smallest visible size"))
         return false;
      // The second number may be left out; smallestVisibleDL then keeps the value that asks for
      // the coarsest fitting detail.
      if (more() && !integer(d.smallestVisibleDL, "the smallest visible detail"))
         return false;
      return end();
   }

   bool bounds()
   {
      d.explicitBounds = true;
      // The order is fixed: radius, tube radius, centre, lower corner, upper corner, which makes
      // eleven numbers in all.
      return number(d.radius, "the radius") && number(d.tubeRadius, "the tube radius") &&
             point(d.center, "the centre") && point(d.bounds.min, "the bounds") &&
             point(d.bounds.max, "the bounds") && end();
   }

   bool node()
   {
      ShapeDesc::Node node;
      node.line = mLine;
      if (!word(node.name, "the node's name"))
         return false;
      // Options come in any order, and a later one of the same kind replaces the earlier. A word
      // that is no option leaves through end() with an error, so the push after the loop is
      // reached only when the whole line was understood.
      while (more())
      {
         if (accept("parent"))
         {
            if (!word(node.parent, "the parent"))
               return false;
         }
         else if (accept("rotate"))
         {
            Point3F axis;
            F32 degrees;
            if (!point(axis, "the rotation axis") || !number(degrees, "the rotation angle"))
               return false;
            node.rotation = axisAngle(axis, degrees);
         }
         else if (accept("quat"))
         {
            if (!number(node.rotation.x, "the quaternion") || !number(node.rotation.y, "the quaternion") ||
                !number(node.rotation.z, "the quaternion") || !number(node.rotation.w, "the quaternion"))
               return false;
            // Brings the four numbers to unit length, so a quaternion typed with rounded digits
            // still stands for a plain rotation: "0 0 0 2" becomes 0 0 0 1.
            node.rotation.normalize();
         }
         else if (accept("translate"))
         {
            if (!point(node.translation, "the translation"))
               return false;
         }
         else if (accept("scale"))
         {
            if (!point(node.scale, "the scale"))
               return false;
         }
         else if (accept("visibility"))
         {
            if (!number(node.visibility, "the visibility"))
               return false;
         }
         else
            return end();
      }
      d.nodes.push_back(node);
      return true;
   }

   bool object()
   {
      // Filled locally and added after the options, so an object whose line fails never becomes
      // the one that later meshes attach to. The parent node is kept as text and is not looked up
      // here.
      ShapeDesc::Object object;
      object.line = mLine;
      if (!word(object.name, "the object's name"))
         return false;
      while (more())
      {
         if (accept("node"))
         {
            if (!word(object.node, "the node"))
               return false;
         }
         else if (accept("subtree"))
         {
            if (!integer(object.subTree, "the subtree"))
               return false;
         }
         else if (accept("visibility"))
         {
            if (!number(object.visibility, "the visibility"))
               return false;
         }
         else if (accept("frame"))
         {
            if (!integer(object.frame, "the frame"))
               return false;
         }
         else if (accept("matframe"))
         {
            if (!integer(object.matFrame, "the material frame"))
               return false;
         }
         else
            return end();
      }
      d.objects.push_back(object);
      return true;
   }

   // The kind and its sizes come first and the options after them, because at, skin and color work
   // on the vertices that generate has made by then. The mesh joins the last object declared.
   bool mesh()
   {
      if (d.objects.empty())
         return fail("a mesh needs an object before it");
      ShapeDesc::Mesh mesh;
      mesh.line = mLine;
      std::string kind;
      if (!word(kind, "the mesh's kind"))
         return false;
      if (kind == "none")
      {
         // An absent mesh still takes a place in the object's list, so the meshes after it keep
         // their positions.
         mesh.absent = true;
         d.objects.back().meshes.push_back(mesh);
         return end();
      }
      if (!generate(kind, mesh))
         return false;

      std::string material;
      bool hasMaterial = false;
      S32 frames = 1;
      while (more())
      {
         if (accept("material"))
         {
            if (!word(material, "the material"))
               return false;
            // The word "none" stands for no material, which the description holds as an empty
            // name. A material really called "none" therefore cannot be chosen here.
            hasMaterial = material != "none";
            if (!hasMaterial)
               material.clear();
         }
         else if (accept("frames"))
         {
            if (!integer(frames, "the frame count"))
               return false;
            if (frames < 1)
               return fail("a mesh has at least one frame");
         }
         else if (accept("parent"))
         {
            if (!integer(mesh.parent, "the parent mesh"))
               return false;
         }
         else if (accept("at"))
         {
            // A generated mesh moved from the origin (before any skin binding).
            Point3F offset;
            if (!point(offset, "the mesh's place"))
               return false;
            for (Point3F& v : mesh.verts)
               v += offset;
         }
         else if (accept("skin"))
         {
            // Every vertex so far follows one bone, or none yet.
            mesh.skinned = true;
            std::string bone;
            // The bone is optional, so the next word is taken as one unless it is a mesh option.
            // In "skin frames 2" the mesh has no bone yet, and a node named like an option cannot
            // be given here.
            if (more() && !peekKeyword())
            {
               if (!word(bone, "the bone node"))
                  return false;
               // Binds each vertex present to the bone with full weight. For a raw mesh there are
               // none yet, so its bindings come from bone lines after its vertices.
               mesh.influences.assign(mesh.verts.size(), {{bone, 1.0f}});
            }
         }
         else if (accept("color"))
         {
            S32 c[4];
            for (S32& channel : c)
               if (!integer(channel, "the colour"))
                  return false;
            // Packs the four channels with the first in the lowest byte: 255 0 0 255 gives
            // 0xFF0000FF. Each channel keeps its low 8 bits, so 256 turns into 0. All the vertices
            // get the same colour.
            mesh.colors.assign(mesh.verts.size(), U32(c[0] & 0xFF) | U32(c[1] & 0xFF) << 8 |
                                                     U32(c[2] & 0xFF) << 16 | U32(c[3] & 0xFF) << 24);
         }
         else
            return end();
      }
      // Done after the loop, so the material may stand anywhere among the options. A raw mesh has
      // no primitives at this point; its tris, strip and fan lines name their own.
      for (ShapeDesc::Primitive& primitive : mesh.primitives)
         primitive.material = material;
      // For a raw mesh the count is only noted, since its vertices are listed frame by frame on
      // later lines. A generated mesh gets its further frames made now, after the options have
      // moved, coloured or bound its first one.
      if (kind == "raw")
         mesh.numFrames = frames;
      else if (frames > 1)
         ShapeGen::addFrames(mesh, frames);
      d.objects.back().meshes.push_back(mesh);
      return true;
   }

   // Reads the sizes that belong to the kind and has ShapeGen fill the mesh. It leaves the cursor
   // at the first option, which mesh then reads. A raw mesh starts out empty.
   bool generate(const std::string& kind, ShapeDesc::Mesh& mesh)
   {
      if (kind == "raw")
         return true;
      if (kind == "box")
      {
         Point3F size;
         if (!point(size, "the box's size"))
            return false;
         ShapeGen::box(mesh, size);
         return true;
      }
      if (kind == "sphere" || kind == "capsule" || kind == "cylinder")
      {
         F32 radius, height = 0.0f;
         S32 slices = 12, stacks = 6;
         if (!number(radius, "the radius") ||
             (kind != "sphere" && !number(height, "the height")))
            return false;
         // Slices and stacks may be left out, so a number is expected only if the next word is not
         // a mesh option: "sphere 1 material skin" keeps 12 and 6, "sphere 1 16 8" sets both.
         // Stacks can be given only after slices, and a cylinder takes none.
         if (more() && !peekKeyword() && !integer(slices, "the slices"))
            return false;
         if (kind != "cylinder" && more() && !peekKeyword() && !integer(stacks, "the stacks"))
            return false;
         // Also checks the stacks of a cylinder, which keep their default of 6 and pass.
         if (slices < 3 || stacks < 2 || slices > 256 || stacks > 256)
            return fail("slices from 3 and stacks from 2, at most 256");
         if (kind == "sphere")
            ShapeGen::sphere(mesh, radius, slices, stacks);
         else if (kind == "capsule")
            ShapeGen::capsule(mesh, radius, height, slices, stacks);
         else
            ShapeGen::cylinder(mesh, radius, height, slices);
         return true;
      }
      if (kind == "quad")
      {
         F32 width, height;
         if (!number(width, "the width") || !number(height, "the height"))
            return false;
         U32 primitive = TSMesh::Primitive::Triangles;
         if (accept("as"))
         {
            std::string as;
            if (!word(as, "the primitive kind"))
               return false;
            if (as == "strip")
               primitive = TSMesh::Primitive::Strip;
            else if (as == "fan")
               primitive = TSMesh::Primitive::Fan;
            else if (as != "tris")
               return fail("a quad is drawn as tris, strip or fan");
         }
         ShapeGen::quad(mesh, width, height, primitive);
         return true;
      }
      if (kind == "grid")
      {
         S32 cellsX, cellsY;
         F32 sizeX, sizeY;
         if (!integer(cellsX, "the cells across") || !integer(cellsY, "the cells along") ||
             !number(sizeX, "the cell width") || !number(sizeY, "the cell depth"))
            return false;
         // A grid has one more point than cells each way, and the count must stay within 65535:
         // 254 by 256 cells make 255 * 257 = 65535 points and pass, 255 by 255 make 65536 and do
         // not. The product is taken in 64 bits so that huge counts cannot wrap round into the
         // allowed range.
         if (cellsX < 1 || cellsY < 1 || (S64(cellsX) + 1) * (S64(cellsY) + 1) > 65535)
            return fail("a grid has at least one cell and at most 65535 points");
         // Flat ground unless a formula or a height map replaces the function.
         ShapeGen::HeightFunction height = [](F32, F32) { return 0.0f; };
         std::string why;
         if (accept("height"))
         {
            std::string formula;
            if (!word(formula, "the height formula"))
               return false;
            if (!ShapeGen::parseFormula(formula, height, why))
               return fail("%s", why.c_str());
         }
         else if (accept("heightmap"))
         {
            std::string file;
            F32 scale;
            if (!word(file, "the height map") || !number(scale, "the height scale"))
               return false;
            // A path that does not start with a slash is taken from the description's folder, so
            // folder must be set before parsing. An empty name is no problem for file[0], which
            // then reads the terminating null.
            const std::string path = file[0] == '/' ? file : d.folder + "/" + file;
            if (!ShapeGen::loadHeightMap(path, cellsX, cellsY, scale, height, why))
               return fail("%s", why.c_str());
         }
         ShapeGen::grid(mesh, cellsX, cellsY, sizeX, sizeY, height);
         return true;
      }
      return fail("unknown mesh kind '%s'", kind.c_str());
   }

   // Tells an optional value from the option after it. It must list the words the option loop in
   // mesh accepts: one missing here would be read as a bone name or as a number of slices.
   bool peekKeyword() const
   {
      return peek("material") || peek("frames") || peek("parent") || peek("color") ||
             peek("skin") || peek("at");
   }

   // Finds the mesh that raw data goes to: the last mesh of the last object. On null the error is
   // already set, so callers just return false. The pointer holds until another mesh or object is
   // added, so it is fetched anew for each line.
   ShapeDesc::Mesh* rawMesh()
   {
      if (d.objects.empty() || d.objects.back().meshes.empty() ||
          d.objects.back().meshes.back().absent)
      {
         fail("'%s' needs a raw mesh before it", mKeyword.c_str());
         return nullptr;
      }
      return &d.objects.back().meshes.back();
   }

   bool rawVertex()
   {
      ShapeDesc::Mesh* mesh = rawMesh();
      Point3F p;
      if (!mesh || !point(p, "the vertex") || !end())
         return false;
      mesh->verts.push_back(p);
      // Worked out again after each vertex, since the total is not known beforehand. With two
      // frames, five vertices give 2 for the moment and the sixth brings it to 3.
      mesh->vertsPerFrame = S32(mesh->verts.size()) / std::max(mesh->numFrames, 1);
      return true;
   }

   /// The last vertex's (bone node, weight) pairs.
   bool rawBone()
   {
      ShapeDesc::Mesh* mesh = rawMesh();
      if (!mesh)
         return false;
      if (!mesh->skinned || mesh->verts.empty())
         return fail("'bone' follows a vertex of a skinned mesh");
      // Gives the list an entry for each vertex so far, so back() is the last vertex's. Vertices
      // passed without a bone line get empty entries and follow no bone.
      mesh->influences.resize(mesh->verts.size());
      // The body runs before the test, so a bone line without any pair is an error. More pairs on
      // the same line, or on another bone line before the next vertex, add to the same vertex.
      do
      {
         std::string node;
         F32 weight;
         if (!word(node, "the bone node") || !number(weight, "the weight"))
            return false;
         mesh->influences.back().emplace_back(node, weight);
      } while (more());
      return true;
   }

   bool rawNormal()
   {
      ShapeDesc::Mesh* mesh = rawMesh();
      Point3F n;
      if (!mesh || !point(n, "the normal") || !end())
         return false;
      mesh->norms.push_back(n);
      return true;
   }

   bool rawUv()
   {
      ShapeDesc::Mesh* mesh = rawMesh();
      Point2F uv;
      if (!mesh || !number(uv.x, "the texture coordinate") ||
          !number(uv.y, "the texture coordinate") || !end())
         return false;
      mesh->tverts.push_back(uv);
      return true;
   }

   bool rawColor()
   {
      ShapeDesc::Mesh* mesh = rawMesh();
      S32 c[4];
      if (!mesh)
         return false;
      for (S32& channel : c)
         if (!integer(channel, "the colour"))
            return false;
      mesh->colors.push_back(U32(c[0] & 0xFF) | U32(c[1] & 0xFF) << 8 | U32(c[2] & 0xFF) << 16 |
                             U32(c[3] & 0xFF) << 24);
      return end();
   }

   bool rawPrimitive()
   {
      ShapeDesc::Mesh* mesh = rawMesh();
      if (!mesh)
         return false;
      ShapeDesc::Primitive primitive;
      // The three keywords share this method, so the kind comes from the keyword; the table in
      // statement sends no others here, which makes the last case a fan.
      primitive.kind = mKeyword == "tris"    ? TSMesh::Primitive::Triangles
                       : mKeyword == "strip" ? TSMesh::Primitive::Strip
                                             : TSMesh::Primitive::Fan;
      if (accept("material"))
      {
         if (!word(primitive.material, "the material"))
            return false;
         if (primitive.material == "none")
            primitive.material.clear();
      }
      while (more())
      {
         S32 index;
         if (!integer(index, "an index"))
            return false;
         // Indices are stored as U16, so a larger value would be cut to a different vertex: 65536
         // would become 0. Whether the vertex exists is not checked here.
         if (index < 0 || index > 0xFFFF)
            return fail("index %d is not a 16-bit index", index);
         primitive.indices.push_back(U16(index));
      }
      // Stored so that checkReadsBack can name this line when a strip or fan is too short.
      primitive.line = mLine;
      mesh->primitives.push_back(primitive);
      return true;
   }

   bool merge()
   {
      ShapeDesc::Mesh* mesh = rawMesh();
      if (!mesh)
         return false;
      // Several merge lines add to one list, so a long one can be split over lines.
      while (more())
      {
         S32 index;
         if (!integer(index, "a merge index"))
            return false;
         if (index < 0 || index > 0xFFFF)
            return fail("merge index %d is not a 16-bit index", index);
         mesh->mergeIndices.push_back(U16(index));
      }
      return true;
   }

   bool decal()
   {
      ShapeDesc::Decal decal;
      decal.line = mLine;
      if (!word(decal.name, "the decal's name"))
         return false;
      // The word "object" must come right after the name; it is not one of the free options that
      // follow.
      if (!accept("object"))
         return fail("a decal names its object: decal NAME object OBJECT");
      if (!word(decal.object, "the decal's object"))
         return false;
      while (more())
      {
         if (accept("meshes"))
         {
            if (!integer(decal.numMeshes, "the mesh count"))
               return false;
         }
         else if (accept("frame"))
         {
            if (!integer(decal.frame, "the frame"))
               return false;
         }
         else
            return end();
      }
      d.decals.push_back(decal);
      return true;
   }

   bool detail()
   {
      ShapeDesc::Detail detail;
      detail.line = mLine;
      if (!word(detail.name, "the detail's name") || !number(detail.size, "the detail's size"))
         return false;
      while (more())
      {
         if (accept("subtree"))
         {
            if (!integer(detail.subTree, "the subtree"))
               return false;
         }
         else if (accept("objectdetail"))
         {
            if (!integer(detail.objectDetail, "the object detail"))
               return false;
         }
         else if (accept("error"))
         {
            if (!number(detail.averageError, "the average error") ||
                !number(detail.maxError, "the largest error"))
               return false;
         }
         else if (accept("billboard"))
         {
            detail.billboard = true;
            // Whatever follows "billboard" is read as its number, so other options go before it or
            // after that number.
            if (more() && !integer(detail.billboardProps, "the billboard's properties"))
               return false;
         }
         else
            return end();
      }
      d.details.push_back(detail);
      return true;
   }

   bool colors(ShapeDesc::Texture& texture, S32 count)
   {
      for (S32 i = 0; i < count; ++i)
         for (S32 c = 0; c < 3; ++c)
         {
            S32 value = 0;
            if (!integer(value, "a colour"))
               return false;
            // Limits each channel to 0 to 255, unlike the vertex colours, which keep the low byte:
            // 300 becomes 255 here and 44 there.
            texture.colors[i][c] = U8(std::clamp(value, 0, 255));
         }
      return true;
   }

   // The kind decides how many colours must follow: one for flat, two for checker, four for
   // quadrants. The size, if given, comes after them.
   bool texture()
   {
      ShapeDesc::Texture texture;
      texture.line = mLine;
      std::string kind;
      if (!word(texture.file, "the texture's file") || !word(kind, "the texture's kind"))
         return false;
      if (kind == "flat")
      {
         texture.kind = ShapeDesc::Texture::Flat;
         if (!colors(texture, 1))
            return false;
      }
      else if (kind == "checker")
      {
         texture.kind = ShapeDesc::Texture::Checker;
         if (!integer(texture.cells, "the checker's cells") || !colors(texture, 2))
            return false;
         if (texture.cells < 1)
            return fail("a checker has at least one cell");
      }
      else if (kind == "quadrants")
      {
         texture.kind = ShapeDesc::Texture::Quadrants;
         if (!colors(texture, 4))
            return false;
      }
      else
         return fail("a texture is flat, checker or quadrants");
      if (accept("size") &&
          (!integer(texture.width, "the width") || !integer(texture.height, "the height")))
         return false;
      // paintTexture divides by both sides, so zero must not get through. The upper limit keeps
      // the bitmap to at most 4096 * 4096 * 3 bytes.
      if (texture.width < 1 || texture.height < 1 || texture.width > 4096 || texture.height > 4096)
         return fail("a texture is 1 to 4096 pixels on each side");
      d.textures.push_back(texture);
      return end();
   }

   bool material()
   {
      ShapeDesc::Material material;
      material.line = mLine;
      if (!word(material.name, "the material's name"))
         return false;
      static const std::pair<const char*, U32> kFlags[] = {
         {"swrap", TSMaterialList::SWrap},
         {"twrap", TSMaterialList::TWrap},
         {"translucent", TSMaterialList::Translucent},
         {"additive", TSMaterialList::Additive},
         {"subtractive", TSMaterialList::Subtractive},
         {"neverenvmap", TSMaterialList::NeverEnvMap},
         {"nomipmap", TSMaterialList::NoMipMap},
         {"alphatest", TSMaterialList::AlphaTest},
         {"iflframe", TSMaterialList::IflFrame},
         {"detailmaponly", TSMaterialList::DetailMapOnly},
         {"bumpmaponly", TSMaterialList::BumpMapOnly},
         {"reflectancemaponly", TSMaterialList::ReflectanceMapOnly},
      };
      while (more())
      {
         bool flag = false;
         // The loop goes on after a match, so flags that follow in table order are taken in the
         // same pass; others wait for the next round of the outer loop. Flags add up, and naming
         // one twice changes nothing.
         for (const auto& entry : kFlags)
            if (accept(entry.first))
            {
               material.flags |= entry.second;
               flag = true;
            }
         if (flag)
            continue;
         if (accept("flags"))
         {
            S32 bits;
            if (!integer(bits, "the flags"))
               return false;
            // Adds raw bits to the named flags instead of replacing them, so both forms can stand
            // on one line. Hexadecimal works here, as in "flags 0x10".
            material.flags |= U32(bits);
         }
         else if (accept("reflectance"))
         {
            if (!word(material.reflectance, "the reflectance map"))
               return false;
         }
         else if (accept("bump"))
         {
            if (!word(material.bump, "the bump map"))
               return false;
         }
         else if (accept("detailmap"))
         {
            if (!word(material.detail, "the detail map"))
               return false;
         }
         else if (accept("detailscale"))
         {
            if (!number(material.detailScale, "the detail scale"))
               return false;
         }
         else if (accept("reflection"))
         {
            if (!number(material.reflectionAmount, "the reflection amount"))
               return false;
         }
         else if (accept("shader"))
         {
            if (!integer(material.shader, "the shader"))
               return false;
         }
         else
            return end();
      }
      d.materials.push_back(material);
      return true;
   }

   // Declares a material whose textures come from a list file. It goes into the same vector as the
   // plain materials, in the order of the text, and writeShapeContent writes the list because of
   // the ifl member.
   bool ifl()
   {
      ShapeDesc::Material material;
      material.line = mLine;
      material.ifl = true;
      material.flags = TSMaterialList::IflMaterial;
      if (!word(material.name, "the list's material name") ||
          !word(material.iflFile, "the list's file"))
         return false;
      while (more())
      {
         std::string line;
         // Cannot fail, as the loop has just seen that a word is left. Each word becomes one line
         // of the list, so a line with blanks in it, such as a name and a count, must be quoted.
         word(line, "a frame");
         material.iflLines.push_back(line);
      }
      d.materials.push_back(material);
      return true;
   }

   bool shader()
   {
      TSMaterialList::ShaderText shader;
      if (!word(shader.type, "the shader's type") || !end())
         return false;
      d.shaders.push_back(shader);
      return true;
   }

   // Name, type and value are kept as text; nothing here checks that the value suits the type. A
   // value of several numbers must be quoted to count as one word.
   bool param()
   {
      if (d.shaders.empty())
         return fail("a parameter needs a shader before it");
      TSMaterialList::ParameterText parameter;
      if (!word(parameter.name, "the parameter's name") ||
          !word(parameter.type, "the parameter's type") ||
          !word(parameter.value, "the parameter's value") || !end())
         return false;
      d.shaders.back().parameters.push_back(parameter);
      return true;
   }

   // --- sequences ---------------------------------------------------------------------

   bool sequence()
   {
      ShapeDesc::Sequence sequence;
      sequence.line = mLine;
      if (!word(sequence.name, "the sequence's name"))
         return false;
      while (more())
      {
         if (accept("cyclic"))
            sequence.flags |= TSShape::Cyclic;
         else if (accept("blend"))
            sequence.flags |= TSShape::Blend;
         else if (accept("path"))
            sequence.flags |= TSShape::MakePath;
         else if (accept("separate"))
            sequence.separate = true;
         else if (accept("priority"))
         {
            if (!integer(sequence.priority, "the priority"))
               return false;
         }
         else if (accept("duration"))
         {
            if (!number(sequence.duration, "the duration"))
               return false;
         }
         else if (accept("keys"))
         {
            if (!integer(sequence.numKeyframes, "the key count"))
               return false;
            // The keys statements that follow must match this count, and spin, move and pulse make
            // that many keys, so the limit bounds their work as well. The lower limit keeps their
            // divisions by the count away from zero.
            if (sequence.numKeyframes < 1 || sequence.numKeyframes > 10000)
               return fail("a sequence has 1 to 10000 keys");
         }
         else if (accept("toolbegin"))
         {
            if (!number(sequence.toolBegin, "the tool begin"))
               return false;
         }
         else
            return end();
      }
      d.sequences.push_back(sequence);
      return true;
   }

   // On null the error has been set, so callers only pass the failure on.
   ShapeDesc::Sequence* currentSequence()
   {
      if (d.sequences.empty())
      {
         fail("'%s' needs a sequence before it", mKeyword.c_str());
         return nullptr;
      }
      return &d.sequences.back();
   }

   /// Starts the keys of one node; values must number the sequence's keys.
   ShapeDesc::NodeKeys* nodeKeys(ShapeDesc::NodeKeys::Kind kind)
   {
      ShapeDesc::Sequence* sequence = currentSequence();
      if (!sequence)
         return nullptr;
      ShapeDesc::NodeKeys keys;
      keys.line = mLine;
      keys.kind = kind;
      if (!word(keys.node, "the node"))
         return nullptr;
      // The entry is added before its values are read; a failure afterwards ends the whole parse.
      // The pointer returned stays good until the next key list is added to this sequence.
      sequence->nodeKeys.push_back(keys);
      return &sequence->nodeKeys.back();
   }

   // Must follow a successful currentSequence or nodeKeys call, since it reads the last sequence
   // without checking that there is one.
   bool countKeys(size_t count)
   {
      const S32 expected = d.sequences.back().numKeyframes;
      if (count != size_t(expected))
         return fail("%zu keys given, the sequence has %d", count, expected);
      return true;
   }

   bool rotate()
   {
      ShapeDesc::NodeKeys* keys = nodeKeys(ShapeDesc::NodeKeys::Rotation);
      Point3F axis;
      std::vector<F32> degrees;
      if (!keys || !point(axis, "the axis") || !numbers(degrees, "an angle") ||
          !countKeys(degrees.size()))
         return false;
      for (F32 angle : degrees)
         keys->rotations.push_back(axisAngle(axis, angle));
      return true;
   }

   bool spin()
   {
      ShapeDesc::NodeKeys* keys = nodeKeys(ShapeDesc::NodeKeys::Rotation);
      Point3F axis;
      F32 turns = 1.0f;
      if (!keys || !point(axis, "the axis") || (more() && !number(turns, "the turns")) || !end())
         return false;
      const S32 count = d.sequences.back().numKeyframes;
      // Divides by the count, not by count - 1, so the last key stops one step short of the full
      // turn: one turn over 4 keys gives 0, 90, 180 and 270 degrees. In a cyclic sequence the step
      // back to the first key then completes the circle.
      for (S32 j = 0; j < count; ++j)
         keys->rotations.push_back(axisAngle(axis, 360.0f * turns * F32(j) / F32(count)));
      return true;
   }

   bool translate()
   {
      ShapeDesc::NodeKeys* keys = nodeKeys(ShapeDesc::NodeKeys::Translation);
      std::vector<F32> values;
      if (!keys || !numbers(values, "a coordinate"))
         return false;
      if (values.size() % 3)
         return fail("translations are three numbers each");
      // The count was found to be a multiple of 3 above, so i + 2 stays inside the list. countKeys
      // then compares points, not single numbers.
      for (size_t i = 0; i < values.size(); i += 3)
         keys->points.push_back(Point3F(values[i], values[i + 1], values[i + 2]));
      return countKeys(keys->points.size());
   }

   bool move()
   {
      ShapeDesc::NodeKeys* keys = nodeKeys(ShapeDesc::NodeKeys::Translation);
      Point3F distance;
      if (!keys || !point(distance, "the distance") || !end())
         return false;
      keys->offsetsFromDefault = true;
      const S32 count = d.sequences.back().numKeyframes;
      // Divides by count - 1 so that the last key reaches the full distance: over 4 keys the parts
      // are 0, 1/3, 2/3 and 1. A single key would divide by zero, so it gets no offset.
      for (S32 j = 0; j < count; ++j)
         keys->points.push_back(distance * (count > 1 ? F32(j) / F32(count - 1) : 0.0f));
      return true;
   }

   bool scale()
   {
      ShapeDesc::Sequence* sequence = currentSequence();
      if (!sequence)
         return false;
      std::string node, kind;
      if (!word(node, "the node") || !word(kind, "the scale's kind"))
         return false;
      // Filled locally instead of through nodeKeys, because the kind is known only after the word
      // behind the node has been read.
      ShapeDesc::NodeKeys keys;
      keys.line = mLine;
      keys.node = node;
      std::vector<F32> values;
      if (!numbers(values, "a scale"))
         return false;
      if (kind == "uniform")
      {
         keys.kind = ShapeDesc::NodeKeys::UniformScale;
         keys.values = values;
      }
      else if (kind == "aligned" || kind == "arbitrary")
      {
         // An aligned key is the three scales; an arbitrary one adds an axis and an angle in
         // degrees for the rotation, which makes seven. With 4 keys the line needs 12 or 28
         // numbers.
         const size_t per = kind == "aligned" ? 3 : 7;
         if (values.size() % per)
            return fail("%s scales are %zu numbers each", kind.c_str(), per);
         keys.kind = kind == "aligned" ? ShapeDesc::NodeKeys::AlignedScale
                                       : ShapeDesc::NodeKeys::ArbitraryScale;
         for (size_t i = 0; i < values.size(); i += per)
         {
            keys.points.push_back(Point3F(values[i], values[i + 1], values[i + 2]));
            if (per == 7)
               keys.rotations.push_back(
                  axisAngle(Point3F(values[i + 3], values[i + 4], values[i + 5]), values[i + 6]));
         }
      }
      else
         return fail("a scale is uniform, aligned or arbitrary");
      // Uniform scales are held in values, the other two kinds in points, so the count comes from
      // the member that was filled.
      const size_t count = keys.kind == ShapeDesc::NodeKeys::UniformScale ? keys.values.size()
                                                                         : keys.points.size();
      if (!countKeys(count))
         return false;
      sequence->nodeKeys.push_back(keys);
      return true;
   }

   bool pulse()
   {
      ShapeDesc::NodeKeys* keys = nodeKeys(ShapeDesc::NodeKeys::UniformScale);
      F32 amount;
      if (!keys || !number(amount, "the pulse") || !end())
         return false;
      const S32 count = d.sequences.back().numKeyframes;
      // One full sine wave around scale 1: with amount 0.5 and 4 keys the scales are about 1, 1.5,
      // 1 and 0.5. As in spin, the last key stops short of the first so that a loop does not hold
      // it twice.
      for (S32 j = 0; j < count; ++j)
         keys->values.push_back(1.0f + amount * std::sin(2.0f * 3.14159265f * F32(j) / F32(count)));
      return true;
   }

   bool visibility()
   {
      ShapeDesc::NodeKeys* keys = nodeKeys(ShapeDesc::NodeKeys::Visibility);
      return keys && numbers(keys->values, "a visibility") && countKeys(keys->values.size());
   }

   bool objectKeys()
   {
      ShapeDesc::Sequence* sequence = currentSequence();
      if (!sequence)
         return false;
      ShapeDesc::ObjectKeys keys;
      keys.line = mLine;
      // Only the three keywords of the table reach this method, so the last case is matframe.
      keys.kind = mKeyword == "objectvis" ? ShapeDesc::ObjectKeys::Visibility
                  : mKeyword == "frame"   ? ShapeDesc::ObjectKeys::Frame
                                          : ShapeDesc::ObjectKeys::MatFrame;
      if (!word(keys.object, "the object") || !numbers(keys.values, "a key") ||
          !countKeys(keys.values.size()))
         return false;
      sequence->objectKeys.push_back(keys);
      return true;
   }

   bool decalState()
   {
      ShapeDesc::Sequence* sequence = currentSequence();
      std::string decal;
      std::vector<F32> values;
      if (!sequence || !word(decal, "the decal") || !numbers(values, "a frame") ||
          !countKeys(values.size()))
         return false;
      // Frames are read as numbers with a possible fraction and cut towards zero here: 1.7 becomes
      // 1.
      std::vector<S32> frames(values.begin(), values.end());
      sequence->decalKeys.push_back({decal, frames});
      return true;
   }

   bool ground()
   {
      ShapeDesc::Sequence* sequence = currentSequence();
      std::vector<F32> values;
      if (!sequence || !numbers(values, "a ground frame"))
         return false;
      // Ground frames have a count of their own, so this does not call countKeys. Eight numbers
      // make two frames, and further ground lines add theirs to the end.
      if (values.empty() || values.size() % 4)
         return fail("ground frames are x y z and a turn in degrees each");
      if (!sequence->groundLine)
         sequence->groundLine = mLine;
      for (size_t i = 0; i < values.size(); i += 4)
      {
         sequence->groundTranslations.push_back(Point3F(values[i], values[i + 1], values[i + 2]));
         // The turn is about the z axis, the up direction that walk uses too.
         sequence->groundRotations.push_back(axisAngle(Point3F(0, 0, 1), values[i + 3]));
      }
      return true;
   }

   bool walk()
   {
      ShapeDesc::Sequence* sequence = currentSequence();
      F32 distance, turn;
      S32 frames;
      if (!sequence || !number(distance, "the distance") || !number(turn, "the turn") ||
          !integer(frames, "the ground frames") || !end())
         return false;
      if (frames < 1 || frames > 10000)
         return fail("a walk has 1 to 10000 ground frames");
      if (!sequence->groundLine)
         sequence->groundLine = mLine;
      // Starts at 1, so the resting place at distance 0 gets no frame and the last frame reaches
      // the full distance. A distance of 2 with a turn of 90 in 2 frames gives y = 1 at 45
      // degrees, then y = 2 at 90.
      for (S32 f = 1; f <= frames; ++f)
      {
         const F32 t = F32(f) / F32(frames);
         sequence->groundTranslations.push_back(Point3F(0.0f, distance * t, 0.0f));
         sequence->groundRotations.push_back(axisAngle(Point3F(0, 0, 1), turn * t));
      }
      return true;
   }

   bool sequenceFile()
   {
      ShapeDesc::SequenceFile file;
      file.line = mLine;
      if (!word(file.file, "the file's name"))
         return false;
      if (accept("version") && !integer(file.version, "the version"))
         return false;
      if (file.version < 22 || file.version > 29)
         return fail("sequence files are written in versions 22 to 29");
      // Names run up to the word "nodes" or the end of the line, so a sequence called "nodes"
      // cannot be listed. Names are not looked up here; writeSequenceFiles reports an unknown one
      // with this line's number.
      for (std::string name; more() && !peek("nodes");)
      {
         if (!word(name, "a sequence"))
            return false;
         file.sequences.push_back(name);
      }
      if (accept("nodes"))
         for (std::string node; more();)
         {
            if (!word(node, "a node"))
               return false;
            file.nodes.push_back(node);
         }
      d.sequenceFiles.push_back(file);
      return true;
   }

   // Takes one material a line; repeated lines collect in the last sequence.
   bool iflMatters()
   {
      ShapeDesc::Sequence* sequence = currentSequence();
      std::string name;
      if (!sequence || !word(name, "the list's material") || !end())
         return false;
      sequence->iflMatters.push_back(name);
      return true;
   }

   bool trigger()
   {
      ShapeDesc::Sequence* sequence = currentSequence();
      TSShape::Trigger trigger{true, false, 0, 0.0f, nullptr, nullptr};
      if (!sequence || !number(trigger.pos, "the position") ||
          !integer(trigger.index, "the trigger's number"))
         return false;
      // Written as a negated range test so that a position of "nan", which strtof accepts, is
      // refused as well: comparisons with it are false.
      if (!(trigger.pos >= 0.0f && trigger.pos <= 1.0f) || trigger.index < 0 || trigger.index > 255)
         return fail("a trigger lies at 0 to 1 and is numbered 0 to 255");
      while (more())
      {
         if (accept("on"))
            trigger.on = true;
         else if (accept("off"))
            trigger.on = false;
         else if (accept("invert"))
            trigger.invertOnReverse = true;
         else
            return end();
      }
      sequence->triggers.push_back(trigger);
      return true;
   }

   // Filled in place; its last object, mesh, shader and sequence serve as the current ones, so no
   // separate pointers are needed.
   ShapeDesc& d;
   std::string& mError;
   S32 mLine = 0;
   std::vector<std::string> w;
   // Index in w of the next word to read; it equals w.size() when the line is used up.
   size_t mNext = 0;
   std::string mKeyword;
};

} // namespace

bool parseShapeDesc(const char* text, ShapeDesc& out, std::string& error)
{
   return Parser(out, error).parse(text);
}

bool checkReadsBack(const ShapeDesc& desc, std::string& error)
{
   for (const ShapeDesc::Object& object : desc.objects)
      for (const ShapeDesc::Mesh& mesh : object.meshes)
         for (const ShapeDesc::Primitive& primitive : mesh.primitives)
            if (primitive.kind != TSMesh::Primitive::Triangles && primitive.indices.size() < 3)
            {
               error = "line " + std::to_string(primitive.line) + ": a " +
                       (primitive.kind == TSMesh::Primitive::Strip ? "strip" : "fan") +
                       " has at least three indices";
               return false;
            }
   return true;
}
