// The seam between the engine's F32 matrices and ODE's dReal positions and
// 3 x 4 rotations, the steering velocities game objects give their bodies,
// and the way from a server object to its ghost on the local client.
#include "physics/vode_local.h"

#include "console/console.h"
#include "sim/gameConnection.h"
#include "sim/sceneObject.h"

#include <cmath>

namespace vode {

bool isUsableVector(const Point3F& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool isUsablePosition(const dReal* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Rows are four numbers apart, and the fourth of each is padding that is not tested. A geom
// without a body needs finite numbers only.
bool isUsableRotation(const dReal* r, bool forBody)
{
   for (S32 row = 0; row < 3; ++row)
      for (S32 col = 0; col < 3; ++col)
         if (!std::isfinite(r[row * 4 + col]))
            return false;
   if (!forBody)
      return true;
   // ODE builds a body's orientation from the first two rows: they must
   // span a plane.
   const dReal cx = r[1] * r[6] - r[2] * r[5];
   const dReal cy = r[2] * r[4] - r[0] * r[6];
   const dReal cz = r[0] * r[5] - r[1] * r[4];
   const dReal cross = cx * cx + cy * cy + cz * cz;
   const dReal rows = (r[0] * r[0] + r[1] * r[1] + r[2] * r[2]) * (r[4] * r[4] + r[5] * r[5] + r[6] * r[6]);
   // The squared cross product equals the product of the squared row lengths times the squared
   // sine of their angle, so the test does not depend on scale: rows (1,0,0) and (0,1,0) give 1
   // against 1e-12 and pass, (1,0,0) and (2,0,0) give 0 and fail. The finite checks catch products
   // that overflow.
   return cross > rows * 1e-12 && cross > 0 && std::isfinite(cross) && std::isfinite(rows);
}

// Only reports: the caller must itself return before handing the value to ODE, which is what keeps
// the last good one in place.
void refuseValue(const SceneObject* object, const char* what)
{
   Con::errorf("%s %d: a physics %s that ODE cannot take is refused (a number is not finite or "
               "out of range); the last good one stays",
               object ? object->getClassName() : "(none)", object ? S32(object->getId()) : 0, what);
}

void makeTransform(MatrixF* out, const dReal* position, const dReal* rotation)
{
   for (S32 row = 0; row < 3; ++row)
   {
      for (S32 col = 0; col < 3; ++col)
         (*out)(row, col) = F32(rotation[row * 4 + col]);
      (*out)(row, 3) = F32(position[row]);
   }
   (*out)(3, 0) = (*out)(3, 1) = (*out)(3, 2) = 0.0f;
   (*out)(3, 3) = 1.0f;
}

// The matrix's columns are the object's axes. Normalising strips any scale from them; without it
// they pass through unchanged. Only the first three numbers of position are written.
void matrixToOdeRotation(dReal* position, dReal* rotation, const MatrixF& matrix, bool normalise)
{
   dReal columns[3][3];
   for (S32 col = 0; col < 3; ++col)
   {
      dReal* c = columns[col];
      for (S32 row = 0; row < 3; ++row)
         c[row] = matrix(row, col);
      if (!normalise)
         continue;
      const dReal length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
      // A column of no length cannot be divided, so it becomes (0, 0, 1). If that leaves the first
      // two rows without a plane, as a zero x axis beside z = (0, 0, 1) does, isUsableRotation
      // refuses the result for a body.
      if (length == 0)
      {
         c[0] = c[1] = 0;
         c[2] = 1;
      }
      else
         for (S32 row = 0; row < 3; ++row)
            c[row] /= length;
   }
   for (S32 row = 0; row < 3; ++row)
   {
      position[row] = matrix(row, 3);
      for (S32 col = 0; col < 3; ++col)
         rotation[row * 4 + col] = columns[col][row];
      rotation[row * 4 + 3] = 0;
   }
}

// The axes become the columns, the layout axesFromRotation reads back.
void rotationFromAxes(dReal* rotation, const Point3F& x, const Point3F& y, const Point3F& z)
{
   for (S32 row = 0; row < 3; ++row)
   {
      rotation[row * 4 + 0] = x[row];
      rotation[row * 4 + 1] = y[row];
      rotation[row * 4 + 2] = z[row];
      rotation[row * 4 + 3] = 0;
   }
}

void axesFromRotation(const dReal* rotation, Point3F* x, Point3F* y, Point3F* z)
{
   x->set(F32(rotation[0]), F32(rotation[4]), F32(rotation[8]));
   y->set(F32(rotation[1]), F32(rotation[5]), F32(rotation[9]));
   z->set(F32(rotation[2]), F32(rotation[6]), F32(rotation[10]));
}

namespace {

/// The vector scaled down to the limit when that is above 0 and it is longer.
Point3F limitLength(Point3F v, F32 limit)
{
   // A limit of 0 or less means no limit. A vector of length 10 with a limit of 4 is scaled by 0.4
   // and keeps its direction.
   if (limit > 0.0f)
   {
      const F32 length = v.len();
      if (length > limit)
         v *= limit / length;
   }
   return v;
}

} // namespace

// With gain 1 the velocity closes the gap in exactly the given time: 10 units in 0.5 gives 20, and
// a gain of 0.5 gives 10. The time divides, so it must not be 0.
Point3F computeSeekVelocity(const Point3F& target, const Point3F& current, F32 gain, F32 time,
                            F32 maxSpeed)
{
   return limitLength((target - current) / time * gain, maxSpeed);
}

Point3F computeSeekVelocity(const Point3F& target, const Point3F& current, F32 time,
                            F32 maxSpeed)
{
   return computeSeekVelocity(target, current, 1.0f, time, maxSpeed);
}

// Both axes are expected at unit length, so that their dot product is the cosine of the angle
// between them; 0.9999 is about 0.8 degrees.
Point3F computeTurnVelocity(const Point3F& axis, const Point3F& targetAxis, F32 time,
                            F32 maxRate)
{
   const F32 c = mDot(axis, targetAxis);
   // Parallel or opposite axes (or no number) give no turn.
   if (!(c <= 0.9999f && c >= -0.9999f))
      return Point3F(0.0f, 0.0f, 0.0f);
   // The cross product is not normalised, so the rate is angle x sine / time: over a time of 1, 90
   // degrees gives about 1.57 and 30 degrees about 0.26.
   return limitLength(mCross(targetAxis, axis) * (std::acos(c) / time), maxRate);
}

// Works only where server and local client share the process: the server's connection gives the
// ghost index, and the client's connection turns that index into its own object.
SceneObject* getClientGhost(SceneObject* object)
{
   GameConnection* server = dynamic_cast<GameConnection*>(NetConnection::getLocalClientConnection());
   GameConnection* client = GameConnection::getConnectionToServer();
   if (!object || !server || !client)
      return nullptr;
   const S32 index = server->getGhostIndex(object);
   // A negative index means the object has no ghost on that connection.
   if (index < 0)
      return nullptr;
   return dynamic_cast<SceneObject*>(client->resolveGhost(index));
}

} // namespace vode
