// The mesh generators of shape descriptions and the height formulas of
// their grids.
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "shapeDesc_local.h"
#include "ts/tsMesh.h"

#include <cctype>
#include <cmath>
#include <memory>

namespace ShapeGen {

namespace {

constexpr F32 Pi = 3.14159265358979f;

// Appends to three parallel arrays together, so one index addresses a vertex's position, normal
// and texture coordinates. Indices are U16, which gives the first frame room for 65536 vertices.
U16 addVertex(ShapeDesc::Mesh& mesh, const Point3F& p, const Point3F& n, const Point2F& uv)
{
   mesh.verts.push_back(p);
   mesh.norms.push_back(n);
   mesh.tverts.push_back(uv);
   return U16(mesh.verts.size() - 1);
}

// Returns the last primitive, adding one when the mesh has none. Parts built one after another
// therefore share it: the wall and both discs of a cylinder end up in the same index list.
ShapeDesc::Primitive& listPrimitive(ShapeDesc::Mesh& mesh)
{
   if (mesh.primitives.empty())
      mesh.primitives.push_back(ShapeDesc::Primitive());
   return mesh.primitives.back();
}

/// A triangle whose corners run counter-clockwise seen from outside,
/// emitted clockwise as the engine wants.
void addTriangle(ShapeDesc::Mesh& mesh, U16 a, U16 b, U16 c)
{
   std::vector<U16>& indices = listPrimitive(mesh).indices;
   // Swapping the last two corners reverses the winding, so corners 0, 1, 2 go out as 0, 2, 1.
   indices.insert(indices.end(), {a, c, b});
}

/// A quad of corners counter-clockwise seen from outside.
void addQuad(ShapeDesc::Mesh& mesh, U16 a, U16 b, U16 c, U16 d)
{
   // Splits along the diagonal from a to c. On an uneven grid cell that choice decides which way
   // the surface folds.
   addTriangle(mesh, a, b, c);
   addTriangle(mesh, a, c, d);
}

// Records everything appended so far as the first frame. It must come after the last vertex and
// before addFrames, which takes vertsPerFrame as the length of the frame to copy.
void finish(ShapeDesc::Mesh& mesh)
{
   mesh.vertsPerFrame = S32(mesh.verts.size());
   mesh.numFrames = 1;
}

/// A ring of rows of vertices around z: rows[r] = (radius, z) at row r;
/// each row wraps with a seam vertex.
void lathe(ShapeDesc::Mesh& mesh, const std::vector<std::pair<F32, F32>>& rows,
           const std::vector<Point3F>& rowNormals, S32 slices, bool perRowNormal)
{
   // Base for the indices below, so that the rows may follow vertices already in the mesh.
   const U16 first = U16(mesh.verts.size());
   // There must be at least two rows, as v is divided by rows.size() - 1, and they must run upward
   // in z for the quads below to face outward.
   for (size_t r = 0; r < rows.size(); ++r)
      for (S32 s = 0; s <= slices; ++s)
      {
         // s includes slices: the last vertex repeats the first position but has u = 1 instead of
         // 0, so the texture does not run backwards across the closing quad.
         const F32 a = 2.0f * Pi * F32(s) / F32(slices);
         const Point3F direction(std::cos(a), std::sin(a), 0.0f);
         const Point3F p(direction.x * rows[r].first, direction.y * rows[r].first, rows[r].second);
         Point3F n = perRowNormal ? rowNormals[r] : Point3F();
         if (!perRowNormal)
         {
            // Turns the row's normal, given in the xz plane, to the angle of this slice. For
            // example (0.6, 0, 0.8) at a quarter turn becomes (0, 0.6, 0.8).
            n = direction * rowNormals[r].x;
            n.z = rowNormals[r].z;
            n.normalize();
         }
         addVertex(mesh, p, n, Point2F(F32(s) / F32(slices), F32(r) / F32(rows.size() - 1)));
      }
   const U16 stride = U16(slices + 1);
   for (size_t r = 0; r + 1 < rows.size(); ++r)
      for (S32 s = 0; s < slices; ++s)
      {
         // Rows are stored one after another, stride vertices each. With 8 slices the stride is 9,
         // so row 1, slice 2 starts at first + 11 and its quad is 11, 12, 21, 20 counted from
         // first.
         const U16 a = U16(first + r * stride + s);
         // Counter-clockwise seen from outside: around, then up.
         addQuad(mesh, a, U16(a + 1), U16(a + 1 + stride), U16(a + stride));
      }
}

/// A flat disc at height z facing up (+z) or down.
void disc(ShapeDesc::Mesh& mesh, F32 radius, F32 z, S32 slices, bool up)
{
   const Point3F normal(0.0f, 0.0f, up ? 1.0f : -1.0f);
   // The disc has its own centre and rim vertices even where a wall shares the positions, because
   // its normal points along z while the wall's points sideways. That keeps the edge sharp in
   // lighting.
   const U16 centre = addVertex(mesh, Point3F(0.0f, 0.0f, z), normal, Point2F(0.5f, 0.5f));
   const U16 first = U16(mesh.verts.size());
   for (S32 s = 0; s <= slices; ++s)
   {
      const F32 a = 2.0f * Pi * F32(s) / F32(slices);
      // The texture coordinates map the rim onto the circle inscribed in the unit square, so the
      // texture is cut round rather than wrapped.
      addVertex(mesh, Point3F(std::cos(a) * radius, std::sin(a) * radius, z), normal,
                Point2F(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
   }
   for (S32 s = 0; s < slices; ++s)
   {
      const U16 a = U16(first + s), b = U16(first + s + 1);
      // Rising angles run counter-clockwise seen from +z. Seen from below the same order is
      // clockwise, so the lower disc swaps its rim corners.
      if (up)
         addTriangle(mesh, centre, a, b);
      else
         addTriangle(mesh, centre, b, a);
   }
}

} // namespace

void box(ShapeDesc::Mesh& mesh, const Point3F& size)
{
   const Point3F h = size * 0.5f;
   // Each face: its normal and its corners counter-clockwise seen from outside.
   struct Face
   {
      Point3F normal;
      Point3F corners[4];
   };
   // The corners start at the edge that gets v = 1 and go round in step with uvs; reordering a
   // face would turn its texture or its winding.
   const Face faces[6] = {
      {{1, 0, 0}, {{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}}},
      {{-1, 0, 0}, {{-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}}},
      {{0, 1, 0}, {{h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}}},
      {{0, -1, 0}, {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}}},
      {{0, 0, 1}, {{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}},
      {{0, 0, -1}, {{-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}}},
   };
   const Point2F uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
   for (const Face& face : faces)
   {
      // Corners are not shared between faces, since each face needs its own flat normal: 24
      // vertices for 8 positions.
      U16 v[4];
      for (S32 k = 0; k < 4; ++k)
         v[k] = addVertex(mesh, face.corners[k], face.normal, uvs[k]);
      addQuad(mesh, v[0], v[1], v[2], v[3]);
   }
   finish(mesh);
}

void sphere(ShapeDesc::Mesh& mesh, F32 radius, S32 slices, S32 stacks)
{
   std::vector<std::pair<F32, F32>> rows;
   std::vector<Point3F> normals;
   for (S32 r = 0; r <= stacks; ++r)
   {
      // The latitude goes from -90 to 90 degrees, bottom to top as lathe expects. With 4 stacks
      // and radius 2, row 1 is at -45 degrees, giving a ring of radius 1.414 at z = -1.414.
      const F32 a = -0.5f * Pi + Pi * F32(r) / F32(stacks);
      rows.push_back({std::cos(a) * radius, std::sin(a) * radius});
      // On a sphere the normal is the direction from the centre, so it is the row's point without
      // the radius.
      normals.push_back(Point3F(std::cos(a), 0.0f, std::sin(a)));
   }
   lathe(mesh, rows, normals, slices, false);
   finish(mesh);
}

void cylinder(ShapeDesc::Mesh& mesh, F32 radius, F32 height, S32 slices)
{
   // Two rows are enough for a straight wall; the row normals have no z part, so the wall is lit
   // as purely sideways.
   lathe(mesh, {{radius, 0.0f}, {radius, height}}, {Point3F(1, 0, 0), Point3F(1, 0, 0)}, slices,
         false);
   disc(mesh, radius, height, slices, true);
   disc(mesh, radius, 0.0f, slices, false);
   finish(mesh);
}

void capsule(ShapeDesc::Mesh& mesh, F32 radius, F32 height, S32 slices, S32 stacks)
{
   // Half spheres of stacks rows each around a cylinder part.
   std::vector<std::pair<F32, F32>> rows;
   std::vector<Point3F> normals;
   // The lower half sphere, from the pole at z = -radius up to its equator at z = 0.
   for (S32 r = 0; r <= stacks; ++r)
   {
      const F32 a = -0.5f * Pi + 0.5f * Pi * F32(r) / F32(stacks);
      rows.push_back({std::cos(a) * radius, std::sin(a) * radius});
      normals.push_back(Point3F(std::cos(a), 0.0f, std::sin(a)));
   }
   // The upper half starts with an equator of its own at z = height. The quads lathe puts between
   // the two equators are the cylinder part, so the capsule reaches from -radius to height +
   // radius.
   for (S32 r = 0; r <= stacks; ++r)
   {
      const F32 a = 0.5f * Pi * F32(r) / F32(stacks);
      rows.push_back({std::cos(a) * radius, height + std::sin(a) * radius});
      normals.push_back(Point3F(std::cos(a), 0.0f, std::sin(a)));
   }
   lathe(mesh, rows, normals, slices, false);
   finish(mesh);
}

void quad(ShapeDesc::Mesh& mesh, F32 width, F32 height, U32 kind)
{
   const F32 x = width * 0.5f, y = height * 0.5f;
   const Point3F up(0.0f, 0.0f, 1.0f);
   // Counter-clockwise seen from +z.
   const U16 a = addVertex(mesh, Point3F(-x, -y, 0), up, Point2F(0, 1));
   const U16 b = addVertex(mesh, Point3F(x, -y, 0), up, Point2F(1, 1));
   const U16 c = addVertex(mesh, Point3F(x, y, 0), up, Point2F(1, 0));
   const U16 d = addVertex(mesh, Point3F(-x, y, 0), up, Point2F(0, 0));
   ShapeDesc::Primitive& primitive = listPrimitive(mesh);
   primitive.kind = kind;
   // addQuad reverses the winding itself, while the strip and fan lists are written clockwise
   // already. Any kind other than list or strip gets the fan order.
   if (kind == TSMesh::Primitive::Triangles)
      addQuad(mesh, a, b, c, d);
   else if (kind == TSMesh::Primitive::Strip)
      primitive.indices = {a, d, b, c}; // triangles (a d b), (b d c)
   else
      primitive.indices = {a, d, c, b}; // drawn as (a d c), (a c b)
   finish(mesh);
}

void grid(ShapeDesc::Mesh& mesh, S32 cellsX, S32 cellsY, F32 sizeX, F32 sizeY,
          const HeightFunction& height)
{
   // The height function receives cell numbers, not distances: x runs from 0 to cellsX whatever
   // sizeX is.
   auto heightAt = [&](S32 i, S32 j) { return height(F32(i), F32(j)); };
   const U16 first = U16(mesh.verts.size());
   for (S32 j = 0; j <= cellsY; ++j)
      for (S32 i = 0; i <= cellsX; ++i)
      {
         // The normal from the slopes to the neighbours.
         const F32 dx = (heightAt(std::min(i + 1, cellsX), j) - heightAt(std::max(i - 1, 0), j)) /
                        (sizeX * F32(std::min(i + 1, cellsX) - std::max(i - 1, 0)));
         // At the border the missing neighbour is replaced by the point itself, and the divisor
         // counts the cells really spanned. With cellsY = 4, row 0 compares rows 0 and 1 over one
         // cell, row 2 compares rows 1 and 3 over two. Both directions need at least one cell.
         const F32 dy = (heightAt(i, std::min(j + 1, cellsY)) - heightAt(i, std::max(j - 1, 0))) /
                        (sizeY * F32(std::min(j + 1, cellsY) - std::max(j - 1, 0)));
         // A surface z = h(x, y) has the upward normal (-dh/dx, -dh/dy, 1). A slope of 1 along x
         // gives (-1, 0, 1) before normalizing.
         Point3F normal(-dx, -dy, 1.0f);
         normal.normalize();
         addVertex(mesh, Point3F(F32(i) * sizeX, F32(j) * sizeY, heightAt(i, j)), normal,
                   Point2F(F32(i) / F32(cellsX), F32(j) / F32(cellsY)));
      }
   const S32 stride = cellsX + 1;
   for (S32 j = 0; j < cellsY; ++j)
      for (S32 i = 0; i < cellsX; ++i)
      {
         const U16 a = U16(first + j * stride + i);
         addQuad(mesh, a, U16(a + 1), U16(a + 1 + stride), U16(a + stride));
      }
   finish(mesh);
}

void addFrames(ShapeDesc::Mesh& mesh, S32 frames)
{
   // Needs a finished mesh holding one frame. The primitives stay as they are, because their
   // indices count from the start of a frame.
   const S32 perFrame = mesh.vertsPerFrame;
   for (S32 f = 1; f < frames; ++f)
      for (S32 v = 0; v < perFrame; ++v)
      {
         // Reads from the first frame, so the scales do not build up: frame 1 is 1.25 times and
         // frame 2 is 1.5 times the original size.
         mesh.verts.push_back(mesh.verts[v] * (1.0f + F32(f) * 0.25f));
         mesh.norms.push_back(mesh.norms[v]);
         mesh.tverts.push_back(mesh.tverts[v]);
         // Colours are optional; when present they must be repeated too, to stay parallel to the
         // vertices.
         if (!mesh.colors.empty())
            mesh.colors.push_back(mesh.colors[v]);
      }
   mesh.numFrames = frames;
}

// --- height formulas ------------------------------------------------------------------

namespace {

/// A formula as a tree of nodes evaluated for each grid point.
struct Expression
{
   enum Kind
   {
      Number,
      VariableX,
      VariableY,
      Add,
      Subtract,
      Multiply,
      Divide,
      Power,
      Negate,
      Sin,
      Cos,
      Sqrt,
      Abs
   };
   Kind kind = Number;
   // Read for Number nodes alone.
   F32 value = 0.0f;
   // Negate and the functions use left and leave right null; the two-operand kinds need both.
   std::shared_ptr<Expression> left, right;

   // Walks the tree anew for each call. Arithmetic follows floating-point rules, so 1 / 0 yields
   // an infinity and sqrt(-1) a NaN as the height.
   F32 evaluate(F32 x, F32 y) const
   {
      switch (kind)
      {
      case Number: return value;
      case VariableX: return x;
      case VariableY: return y;
      case Add: return left->evaluate(x, y) + right->evaluate(x, y);
      case Subtract: return left->evaluate(x, y) - right->evaluate(x, y);
      case Multiply: return left->evaluate(x, y) * right->evaluate(x, y);
      case Divide: return left->evaluate(x, y) / right->evaluate(x, y);
      case Power: return std::pow(left->evaluate(x, y), right->evaluate(x, y));
      case Negate: return -left->evaluate(x, y);
      case Sin: return std::sin(left->evaluate(x, y));
      case Cos: return std::cos(left->evaluate(x, y));
      case Sqrt: return std::sqrt(left->evaluate(x, y));
      case Abs: return std::fabs(left->evaluate(x, y));
      }
      return 0.0f;
   }
};
typedef std::shared_ptr<Expression> ExpressionPtr;

/// sum := product (('+' | '-') product)*; product := power (('*' | '/') power)*;
/// power := unary ('^' power)?; unary := '-' unary | atom;
/// atom := number | x | y | name '(' sum ')' | '(' sum ')'
class FormulaParser
{
public:
   explicit FormulaParser(const std::string& text) : mText(text) {}

   // A tree that leaves text over is still an error: "2x" parses the number 2 and then reports the
   // x, as there is no implied multiplication.
   ExpressionPtr parse(std::string& error)
   {
      ExpressionPtr e = sum();
      skipBlanks();
      if (e && mPos != mText.size())
         mError = "unexpected '" + mText.substr(mPos, 1) + "'";
      if (!mError.empty())
      {
         error = "formula " + mText + ": " + mError;
         return nullptr;
      }
      return e;
   }

private:
   void skipBlanks()
   {
      // The cast to U8 matters, as isspace is undefined for negative char values.
      while (mPos < mText.size() && std::isspace(U8(mText[mPos])))
         ++mPos;
   }
   // Consumes c if it is the next character after blanks; otherwise only the blanks are passed, so
   // the caller can try another character.
   bool accept(char c)
   {
      skipBlanks();
      if (mPos < mText.size() && mText[mPos] == c)
      {
         ++mPos;
         return true;
      }
      return false;
   }
   static ExpressionPtr make(Expression::Kind kind, ExpressionPtr left, ExpressionPtr right = nullptr)
   {
      auto e = std::make_shared<Expression>();
      e->kind = kind;
      e->left = std::move(left);
      e->right = std::move(right);
      return e;
   }
   ExpressionPtr sum()
   {
      ExpressionPtr e = product();
      // Looping with the tree so far as the left operand groups to the left: 8 - 3 - 2 is (8 - 3)
      // - 2 = 3.
      for (;;)
      {
         if (!e)
            return nullptr;
         if (accept('+'))
            e = make(Expression::Add, e, product());
         else if (accept('-'))
            e = make(Expression::Subtract, e, product());
         else
            return e;
         // This is reached just after an operator, so a null right side means its operand failed
         // to parse.
         if (!e->right)
            return nullptr;
      }
   }
   ExpressionPtr product()
   {
      ExpressionPtr e = power();
      for (;;)
      {
         if (!e)
            return nullptr;
         if (accept('*'))
            e = make(Expression::Multiply, e, power());
         else if (accept('/'))
            e = make(Expression::Divide, e, power());
         else
            return e;
         if (!e->right)
            return nullptr;
      }
   }
   ExpressionPtr power()
   {
      ExpressionPtr e = unary();
      if (e && accept('^'))
      {
         // Calling itself for the exponent groups to the right: 2^3^2 is 2^9 = 512.
         e = make(Expression::Power, e, power());
         if (!e->right)
            return nullptr;
      }
      return e;
   }
   ExpressionPtr unary()
   {
      // The minus binds tighter than ^, so -x^2 is (-x)^2, which is 9 for x = 3. It also allows a
      // signed exponent, as in 2^-1.
      if (accept('-'))
      {
         ExpressionPtr operand = unary();
         return operand ? make(Expression::Negate, operand) : nullptr;
      }
      return atom();
   }
   ExpressionPtr atom()
   {
      skipBlanks();
      if (accept('('))
      {
         ExpressionPtr e = sum();
         if (e && !accept(')'))
            return failed("missing ')'");
         return e;
      }
      if (mPos < mText.size() && (std::isdigit(U8(mText[mPos])) || mText[mPos] == '.'))
      {
         size_t used = 0;
         auto e = std::make_shared<Expression>();
         // stof reads the longest number at the position and reports its length, so "2.5*x" moves
         // on by 3 to the star.
         e->value = std::stof(mText.substr(mPos), &used);
         mPos += used;
         return e;
      }
      size_t end = mPos;
      while (end < mText.size() && std::isalpha(U8(mText[end])))
         ++end;
      // Takes the whole run of letters before comparing, so "xy" is an unknown name and not x
      // followed by y. Names are case-sensitive.
      const std::string name = mText.substr(mPos, end - mPos);
      mPos = end;
      if (name == "x" || name == "y")
      {
         auto e = std::make_shared<Expression>();
         e->kind = name == "x" ? Expression::VariableX : Expression::VariableY;
         return e;
      }
      static const std::pair<const char*, Expression::Kind> kFunctions[] = {
         {"sin", Expression::Sin}, {"cos", Expression::Cos},
         {"sqrt", Expression::Sqrt}, {"abs", Expression::Abs}};
      for (const auto& function : kFunctions)
         if (name == function.first)
         {
            if (!accept('('))
               return failed("missing '(' after " + name);
            ExpressionPtr operand = sum();
            if (operand && !accept(')'))
               return failed("missing ')'");
            return operand ? make(function.second, operand) : nullptr;
         }
      return failed(name.empty() ? "missing value" : "unknown name " + name);
   }
   // Keeps the first reason, which is closest to the cause, and returns null so that callers can
   // fail in one statement.
   ExpressionPtr failed(const std::string& why)
   {
      if (mError.empty())
         mError = why;
      return nullptr;
   }

   // A reference, so the text must outlive the parser; parseFormula uses the parser within a
   // single statement.
   const std::string& mText;
   size_t mPos = 0;
   std::string mError;
};

} // namespace

bool parseFormula(const std::string& text, HeightFunction& out, std::string& error)
{
   ExpressionPtr expression = FormulaParser(text).parse(error);
   if (!expression)
   {
      if (error.empty())
         error = "formula " + text + ": incomplete";
      return false;
   }
   // The function shares ownership of the tree, so it can be copied and kept after the parser is
   // gone. On failure out is left unchanged.
   out = [expression](F32 x, F32 y) { return expression->evaluate(x, y); };
   return true;
}

bool loadHeightMap(const std::string& path, S32 cellsX, S32 cellsY, F32 scale,
                   HeightFunction& out, std::string& error)
{
   FileStream stream;
   // Shared because the height function keeps the image for later sampling, and std::function
   // needs a copyable callable.
   auto bitmap = std::make_shared<GBitmap>();
   if (!stream.open(path.c_str(), FileStream::ModeRead) || !bitmap->readPNG(stream))
   {
      error = "cannot read the height map " + path;
      return false;
   }
   // The last pixel's index rather than the size, so that the last grid point lands on the last
   // pixel.
   const F32 width = F32(bitmap->getWidth() - 1), height = F32(bitmap->getHeight() - 1);
   out = [bitmap, cellsX, cellsY, width, height, scale](F32 x, F32 y) {
      ColorI color;
      // Adding 0.5 before truncating picks the nearest pixel. In an image 5 pixels wide over 8
      // cells, x = 3 gives 3 / 8 * 4 + 0.5 = 2, so pixel 2.
      bitmap->getPixelColor(U32(x / F32(cellsX) * width + 0.5f),
                            U32(y / F32(cellsY) * height + 0.5f), color);
      // One channel is enough for a grey image. A value of 51 with a scale of 10 gives the height
      // 2.
      return F32(color.red) / 255.0f * scale;
   };
   return true;
}

} // namespace ShapeGen
