#pragma once
// The mesh generators of the shape descriptions; only tools/shapes uses this.
//
// Every generator appends one frame of vertices (positions, normals,
// texture coordinates) and one triangle-list primitive.  Triangles face
// outward by the engine's rule: (a - b) x (c - b) points out, that is they
// run clockwise seen from outside.

#include "shapeDesc.h"

#include <functional>
#include <string>

namespace ShapeGen {

/// A height for a grid point (x, y in cells from the grid's corner).
typedef std::function<F32(F32 x, F32 y)> HeightFunction;

/// Centred on the origin; size is the whole extent.
void box(ShapeDesc::Mesh& mesh, const Point3F& size);
void sphere(ShapeDesc::Mesh& mesh, F32 radius, S32 slices, S32 stacks);
/// Along +z from 0 to height, closed at both ends.
void cylinder(ShapeDesc::Mesh& mesh, F32 radius, F32 height, S32 slices);
/// A cylinder of the height along +z with half spheres on both ends.
void capsule(ShapeDesc::Mesh& mesh, F32 radius, F32 height, S32 slices, S32 stacks);
/// Centred on the origin in the xy plane, facing +z; one primitive of the
/// kind (list, strip or fan).
void quad(ShapeDesc::Mesh& mesh, F32 width, F32 height, U32 kind);
/// cellsX x cellsY cells of sizeX x sizeY in the xy plane from the origin,
/// heights along +z.
void grid(ShapeDesc::Mesh& mesh, S32 cellsX, S32 cellsY, F32 sizeX, F32 sizeY,
          const HeightFunction& height);
/// Repeats the first frame until there are frames of them, frame f scaled
/// by 1 + f / 4.
void addFrames(ShapeDesc::Mesh& mesh, S32 frames);

/// A height formula over x and y: numbers, + - * / ^, parentheses and
/// sin, cos, sqrt, abs; false with the reason in error.
bool parseFormula(const std::string& text, HeightFunction& out, std::string& error);
/// Heights from a grey-scale PNG image (0 to scale), sampled per grid
/// point; false with the reason in error.
bool loadHeightMap(const std::string& path, S32 cellsX, S32 cellsY, F32 scale,
                   HeightFunction& out, std::string& error);

} // namespace ShapeGen
