#pragma once
// The drawing path of particles: the few render-device operations an
// emitter and its particles use, behind one interface so that tests and the
// benchmark can record them instead of drawing.
//
// The device path is the default.  An emitter pushes one render state around
// each sorted list (pushBatchState: alpha blending, modulated textures,
// depth writes off, depth test less-or-equal, no culling) and the particles
// open one quad batch per run of equal draw keys (beginBatch with the blend
// mode, the texture and the number of quads that may follow), write their
// quads and close it.  A quad written while no batch is open is dropped.

#include "math/mColor.h"
#include "math/mPoint.h"

class ParticleDrawPath
{
public:
   virtual ~ParticleDrawPath() = default;
   virtual void pushBatchState() = 0;
   virtual void popBatchState() = 0;
   /// blendMode 1 alpha, 2 additive; texture 0 draws untextured.
   virtual void beginBatch(S32 blendMode, U32 texture, U32 quadCount) = 0;
   virtual void endBatch() = 0;
   /// Corners in drawing order with their texture coordinates.
   virtual void quad(const Point3F corners[4], const Point2F texCoords[4], const ColorI& color) = 0;
};

/// The path particles draw through now.
ParticleDrawPath& getParticleDrawPath();
/// Replaces the path (null returns to the render device's).
void setParticleDrawPath(ParticleDrawPath* path);
