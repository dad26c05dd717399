#include "console/scriptVectors.h"

#include "console/console.h"
#include "platform/platform.h"

namespace Con {

Point3F scanVector(const char* text)
{
   Point3F v(0.0f, 0.0f, 0.0f);
   strScan(text, "%g %g %g", &v.x, &v.y, &v.z);
   return v;
}

MatrixF scanTransform(const char* text, Point3F position, AngAxisF rotation)
{
   strScan(text, "%g %g %g %g %g %g %g", &position.x, &position.y, &position.z,
           &rotation.axis.x, &rotation.axis.y, &rotation.axis.z, &rotation.angle);
   MatrixF m;
   rotation.setMatrix(&m);
   m.setPosition(position);
   return m;
}

const char* formatVector(const Point3F& v, U32 size)
{
   constexpr U32 BufferSize = 256;
   char* buffer = getReturnBuffer(BufferSize);
   strFormat(buffer, size < BufferSize ? size : BufferSize, "%g %g %g", v.x, v.y, v.z);
   return buffer;
}

const char* formatTransform(const MatrixF& transform)
{
   constexpr U32 BufferSize = 256;
   const Point3F position = transform.getPosition();
   const AngAxisF rotation(transform);
   char* buffer = getReturnBuffer(BufferSize);
   strFormat(buffer, BufferSize, "%g %g %g %g %g %g %g", position.x, position.y, position.z,
             rotation.axis.x, rotation.axis.y, rotation.axis.z, rotation.angle);
   return buffer;
}

} // namespace Con
