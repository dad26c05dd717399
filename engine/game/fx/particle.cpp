/*
 * Gives a particle its random start, moves it step by step, and works out its current size, spin
 * rate and colour from the datablock's curves. init draws the random shares once and stores them
 * in the particle; the later calls read the curves at the current life fraction and apply those
 * shares. init has to run first, because it sets the datablock that update and the getters read
 * through. The wind is one value shared by all particles and read at each step.
 */
#include "game/fx/particle.h"

#include "game/fx/particleEmitter.h"
#include "math/mQuat.h"
#include "math/mRandom.h"

namespace {

constexpr F64 RadiansPerDegree = 0.017453292519943295;
constexpr F32 Gravity = 9.81f;

Point3F sWindVelocity(0.0f, 0.0f, 0.0f);

Point3F emitterScale(const NewParticle& particle)
{
   return particle.emitter ? particle.emitter->getScale() : Point3F(1.0f, 1.0f, 1.0f);
}

} // namespace

void setWindVelocity(const Point3F& velocity) { sWindVelocity = velocity; }

const Point3F& getWindVelocity() { return sWindVelocity; }

void NewParticle::init(const MatrixF& emission, const Point3F& emitterVelocity,
                       NewParticleDataBlock* db, SimSet*)
{
   transform = emission;

   // With positive variances the angles spread to both sides of their base, while distance and
   // speed only grow from theirs: rho 1 with rhoVariance 2 gives 1 to 3.
   const F32 phiDeg = db->phi + (2.0f * globalRandom.randF() - 1.0f) * db->phiVariance;
   const F32 thetaDeg = db->theta + (2.0f * globalRandom.randF() - 1.0f) * db->thetaVariance;
   const F32 distance = db->rho + globalRandom.randF() * db->rhoVariance;

   // Tilt the up axis away by phi about the side axis, then swing it round
   // the up axis by theta.
   const Point3F up = emission.getColumn3(2);
   const Point3F side = emission.getColumn3(0);
   MatrixF turn;
   AngAxisF(side, F32(phiDeg * RadiansPerDegree)).setMatrix(&turn);
   Point3F direction = turn.mulV(up);
   AngAxisF(up, F32(thetaDeg * RadiansPerDegree)).setMatrix(&turn);
   direction = turn.mulV(direction);
   // A direction of almost no length stays as it is, since normalising it would divide by nearly
   // zero.
   if (direction.len() > 0.0001f)
      direction.normalize();

   const F32 speed = db->ejectionVelocity + globalRandom.randF() * db->ejectionVelocityVariance;
   const Point3F scale = emitterScale(*this);
   transform.setPosition(emission.getPosition() + direction * scale * distance);
   velocity = emitterVelocity * db->inheritedVelocityFactor + direction * (speed * scale.z);
   initialVelocity = velocity;
   overrideColor.set(0.0f, 0.0f, 0.0f, 0.0f);

   // The variance counts as unsigned; the sum wraps in the 16-bit field.
   // (Computed wide: a float product near 2^32 would not fit a U32.)
   const F64 share = F64(globalRandom.randF()) * F64(U32(db->lifetimeVariance));
   const U32 extra = share < 4294967295.0 ? U32(share) : 0xFFFFFFFFu;
   // A lifetime of 65000 plus an extra of 1000 is stored as 464. A sum of exactly 65536 becomes 0,
   // which holds getLifeFraction at 0.
   lifetime = U16(U32(db->lifetime) + extra);
   age = 0;

   // The toggle costs one random draw, so setting it shifts the numbers the two shares below
   // receive.
   if (db->randomInitialSpin)
      spin = initialSpin = globalRandom.randF() * 6.2831855f;
   else
      spin = initialSpin = 0.0f;
   sizeFactor = globalRandom.randF() * db->sizeVariance;
   spinRateOffset = (2.0f * globalRandom.randF() - 1.0f) * db->spinRateVariance;
   dataBlock = db;
}

void NewParticle::update(U32 ms)
{
   const F32 dt = F32(ms) * 0.001f;
   const NewParticleDataBlock& db = *dataBlock;
   const Point3F tangent = transform.mulV(db.tangentAxis);
   // Every term reads the velocity before the step.
   const Point3F acceleration = getVelocityTerm() - velocity * db.drag - sWindVelocity * db.wind +
                                Point3F(0.0f, 0.0f, -Gravity * db.gravity) +
                                mCross(tangent, velocity) * getTangentCoeff();
   // The position moves by the new velocity, not the old one. The velocity curve acts as an
   // acceleration: with a curve and a drag of 1 and no other force, it cancels the drag and the
   // particle keeps its initial velocity.
   velocity += acceleration * dt;
   transform.setPosition(transform.getPosition() + velocity * dt);
   updateSpin(dt);
}

F32 NewParticle::getSizeX() const
{
   const F32 t = getLifeFraction();
   return dataBlock->evalCurve(dataBlock->sizeX, t) * dataBlock->baseSizeX * (1.0f + sizeFactor) *
          emitterScale(*this).x;
}

F32 NewParticle::getSizeY() const
{
   const F32 t = getLifeFraction();
   // The lock replaces both the curve and the base size with those of x, but the emitter's own y
   // scale still applies.
   const F32 size = dataBlock->lockScaleToX
                        ? dataBlock->evalCurve(dataBlock->sizeX, t) * dataBlock->baseSizeX
                        : dataBlock->evalCurve(dataBlock->sizeY, t) * dataBlock->baseSizeY;
   return size * (1.0f + sizeFactor) * emitterScale(*this).y;
}

F32 NewParticle::getSizeZ() const
{
   const F32 t = getLifeFraction();
   const F32 size = dataBlock->lockScaleToX
                        ? dataBlock->evalCurve(dataBlock->sizeX, t) * dataBlock->baseSizeX
                        : dataBlock->evalCurve(dataBlock->sizeZ, t) * dataBlock->baseSizeZ;
   return size * (1.0f + sizeFactor) * emitterScale(*this).z;
}

F32 NewParticle::getSpinRate() const
{
   return dataBlock->evalCurve(dataBlock->spinRate, getLifeFraction()) + spinRateOffset;
}

F32 NewParticle::getTangentCoeff() const
{
   return dataBlock->evalCurve(dataBlock->tangentCoeff, getLifeFraction());
}

Point3F NewParticle::getVelocityTerm() const
{
   return initialVelocity * dataBlock->evalCurve(dataBlock->velocity, getLifeFraction());
}

ColorF NewParticle::getColor() const
{
   if (overrideColor.alpha > 0.0f)
      return overrideColor;
   return dataBlock->evalColor(getLifeFraction());
}
