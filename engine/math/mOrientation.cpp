// Orientation helpers: yaw and pitch of a direction and back, orientations
// from a facing or an up direction, and random directions inside a cone.

#include "math/mOrientation.h"

#include "math/mQuat.h"
#include "math/mRandom.h"

void getAnglesFromVector(const Point3F& v, F32& yaw, F32& pitch)
{
   yaw = F32(std::atan2(F64(v.x), F64(v.y)));
   if (yaw < 0.0f)
      yaw = F32(F64(yaw) + M_2PI_D);
   const F32 ax = std::fabs(v.x), ay = std::fabs(v.y);
   const F32 horizontal = ax > ay ? ax : ay;
   pitch = F32(std::atan2(F64(std::fabs(v.z)), F64(horizontal)));
   if (v.z < 0.0f)
      pitch = -pitch;
}

void getVectorFromAngles(Point3F& direction, const F32& yaw, const F32& pitch)
{
   MatrixF tilt(Point3F(-pitch, 0.0f, 0.0f));
   MatrixF turn(Point3F(0.0f, 0.0f, yaw));
   direction = turn.mulV(tilt.mulV(Point3F(0.0f, 1.0f, 0.0f)));
}

namespace {

/// Straight up, down or zero: the fixed results that do not carry the
/// direction in a column.  False when the direction is anything else.
bool verticalOrient(const Point3F& d, MatrixF* out)
{
   if (d.x != 0.0f || d.y != 0.0f)
      return false;
   if (d.z == 1.0f || d.z == 0.0f)
   {
      out->identity();
      return true;
   }
   if (d.z == -1.0f)
   {
      for (S32 i = 0; i < 16; ++i)
         out->m[i] = 0.0f;
      out->m[0] = -1.0f;
      out->m[5] = 1.0f;
      out->m[10] = -1.0f;
      out->m[15] = 1.0f;
      return true;
   }
   return false;
}

/// The horizontal side vector (e, f, 0) perpendicular to d.
void sideVector(const Point3F& d, F32* e, F32* f)
{
   // Squares in single precision, compared in double.
   const F64 dx2 = d.x * d.x, dy2 = d.y * d.y;
   if ((dy2 > 0.0001 || dx2 > 0.0001) && std::sqrt(d.x * d.x + d.y * d.y) != 0.0f)
   {
      *e = d.y;
      *f = -d.x;
   }
   else
   {
      *e = 0.0f;
      *f = -1.0f;
   }
   F32 len = 0.0f;
   if (F64(*e * *e) > 0.0001 || F64(*f * *f) > 0.0001)
      len = std::sqrt(*e * *e + *f * *f);
   if (len > 0.0001f)
   {
      *e /= len;
      *f /= len;
   }
}

MatrixF fromColumns(const Point3F& x, const Point3F& y, const Point3F& z)
{
   MatrixF m;
   m.setColumn3(0, x);
   m.setColumn3(1, y);
   m.setColumn3(2, z);
   m.setPosition(Point3F(0.0f, 0.0f, 0.0f));
   return m;
}

} // namespace

MatrixF createOrientFromDir(const Point3F& d)
{
   MatrixF result;
   if (verticalOrient(d, &result))
      return result;
   F32 e, f;
   sideVector(d, &e, &f);
   return fromColumns(Point3F(e, f, 0.0f), d,
                      Point3F(f * d.z, -e * d.z, e * d.y - f * d.x));
}

MatrixF createOrientFromUpDir(const Point3F& u)
{
   MatrixF result;
   if (verticalOrient(u, &result))
      return result;
   F32 e, f;
   sideVector(u, &e, &f);
   return fromColumns(Point3F(e, f, 0.0f), Point3F(-f * u.z, e * u.z, f * u.x - e * u.y), u);
}

Point3F randomDirInCone(const Point3F& axis, F32 thetaMin, F32 thetaMax, F32 phiMin,
                        F32 phiMax)
{
   const Point3F side = createOrientFromDir(axis).getColumn3(0);
   const F32 r1 = coneRandom.randF();
   const F32 r2 = coneRandom.randF();
   const F32 theta = F32((thetaMin + r1 * (thetaMax - thetaMin)) * M_DEG2RAD_D);
   const F32 phi = F32((phiMin + r2 * (phiMax - phiMin)) * M_DEG2RAD_D);

   MatrixF rot;
   AngAxisF(side, theta).setMatrix(&rot);
   Point3F v = rot.mulP(axis);
   AngAxisF(axis, phi).setMatrix(&rot);
   v = rot.mulP(v);
   point3FNormalize(&v);
   return v;
}
