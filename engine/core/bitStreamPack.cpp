// BitStream encodings of numbers with meaning: quantised floats, positions
// relative to a compression point, rotation-and-translation matrices and unit
// vectors.

#include "core/bitStream.h"

#include "math/mMatrix.h"
#include "math/mQuat.h"

namespace {

/// The largest value of a quantised float of bitCount bits (1 to 32).
U32 quantMax(S32 bitCount) { return U32((U64(1) << bitCount) - 1); }

S32 clampFloatBits(S32 bitCount) { return bitCount < 1 ? 1 : (bitCount > 32 ? 32 : bitCount); }

/// v truncated toward zero into 0..max; NaN gives 0.  The float-to-integer
/// conversion of an out-of-range value would be undefined.
U32 quantize(F64 v, U32 max)
{
   if (!(v > 0.0))
      return 0;
   if (v >= F64(max))
      return max;
   return U32(v);
}

// Compressed point levels: 0 to 2 send each coordinate as a sign flag and a
// magnitude (16, 18 or 20 bits in all); level 3 sends three raw floats.
constexpr S32 kLevelBits[3] = {16, 18, 20};
constexpr F32 kLevelLimits[3] = {32768.0f, 131072.0f, 524288.0f};

} // namespace

void BitStream::writeFloat(F32 f, S32 bitCount)
{
   bitCount = clampFloatBits(bitCount);
   const U32 max = quantMax(bitCount);
   writeInt(S32(quantize(f * F32(max), max)), bitCount);
}

F32 BitStream::readFloat(S32 bitCount)
{
   bitCount = clampFloatBits(bitCount);
   return F32(U32(readInt(bitCount))) / F32(quantMax(bitCount));
}

void BitStream::writeSignedFloat(F32 f, S32 bitCount)
{
   bitCount = clampFloatBits(bitCount);
   const U32 max = quantMax(bitCount);
   writeInt(S32(quantize(F64(f + 1.0f) * max * 0.5, max)), bitCount);
}

F32 BitStream::readSignedFloat(S32 bitCount)
{
   bitCount = clampFloatBits(bitCount);
   return F32(U32(readInt(bitCount))) * 2.0f / F32(quantMax(bitCount)) - 1.0f;
}

void BitStream::writeCompressedPoint(const Point3F& p, F32 scale)
{
   const F32 inv = 1.0f / scale;
   S32 level = 3;
   Point3F d;
   if (mCompressRelative)
   {
      d = p - mCompressPoint;
      const F32 dist = d.len() * inv;
      // NaN and infinite distances fall through to the raw level.
      for (S32 i = 0; i < 3; ++i)
         if (dist < kLevelLimits[i])
         {
            level = i;
            break;
         }
   }
   writeInt(level, 2);
   if (level == 3)
   {
      write(p.x);
      write(p.y);
      write(p.z);
      return;
   }
   const S32 magnitudeBits = kLevelBits[level] - 1;
   const U32 maxMagnitude = (1u << magnitudeBits) - 1;
   for (S32 i = 0; i < 3; ++i)
   {
      // The level bounds the vector's length; the clamp only guards a
      // coordinate that rounding puts a hair past it.
      const F32 scaled = d[i] * inv;
      const U32 magnitude = quantize(std::fabs(scaled), maxMagnitude);
      writeFlag(scaled < 0.0f && magnitude != 0);
      writeInt(S32(magnitude), magnitudeBits);
   }
}

void BitStream::readCompressedPoint(Point3F* p, F32 scale)
{
   const S32 level = readInt(2);
   if (level == 3)
   {
      F32 v[3] = {0.0f, 0.0f, 0.0f};
      read(&v[0]);
      read(&v[1]);
      read(&v[2]);
      p->set(v[0], v[1], v[2]);
      return;
   }
   const S32 magnitudeBits = kLevelBits[level] - 1;
   for (S32 i = 0; i < 3; ++i)
   {
      const bool negative = readFlag();
      const S32 magnitude = readInt(magnitudeBits);
      const S32 v = negative ? -magnitude : magnitude;
      // The compression point is added whatever the relative flag says.
      (*p)[i] = scale * F32(v) + mCompressPoint[i];
   }
}

void BitStream::writeAffineTransform(const MatrixF& m)
{
   write(m[3]);
   write(m[7]);
   write(m[11]);
   QuatF q(m);
   q.normalize();
   write(q.x);
   write(q.y);
   write(q.z);
   writeFlag(q.w < 0.0f);
}

void BitStream::readAffineTransform(MatrixF* m)
{
   F32 v[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
   for (F32& value : v)
      read(&value);
   QuatF q(v[3], v[4], v[5], 0.0f);
   const F32 s = q.x * q.x + q.y * q.y + q.z * q.z;
   q.w = s <= 1.0f ? std::sqrt(1.0f - s) : 0.0f;
   if (readFlag())
      q.w = -q.w;
   q.setMatrix(m);
   (*m)[3] = v[0];
   (*m)[7] = v[1];
   (*m)[11] = v[2];
}

void BitStream::writeNormalVector(const Point3F& n, S32 bitCount)
{
   const F64 phi = std::atan2(F64(n.x), F64(n.y));
   const F64 theta = std::atan2(F64(n.z), std::sqrt(F64(n.x) * n.x + F64(n.y) * n.y));
   writeSignedFloat(F32(phi * 0.3183098861837907), bitCount + 1);
   writeSignedFloat(F32(theta * 0.6366197723675814), bitCount);
}

void BitStream::readNormalVector(Point3F* n, S32 bitCount)
{
   const F64 phi = F64(readSignedFloat(bitCount + 1)) * M_PI_D;
   const F64 theta = F64(readSignedFloat(bitCount)) * M_HALFPI_D;
   n->set(F32(std::sin(phi) * std::cos(theta)), F32(std::cos(phi) * std::cos(theta)),
          F32(std::sin(theta)));
}

void BitStream::writeNormalVector(const Point3F& n, S32 angleBitCount, S32 zBitCount)
{
   writeSignedFloat(n.z, zBitCount);
   // Straight up or down the heading means nothing: send zero bits for it.
   if (std::fabs(n.z) != 1.0f)
      writeSignedFloat(F32(std::atan2(F64(n.x), F64(n.y)) * 0.15915494309189535), angleBitCount);
   else
      writeInt(0, clampFloatBits(angleBitCount));
}

void BitStream::readNormalVector(Point3F* n, S32 angleBitCount, S32 zBitCount)
{
   const F32 z = readSignedFloat(zBitCount);
   const F64 angle = F64(readSignedFloat(angleBitCount)) * M_2PI_D;
   const F64 r = std::sqrt(1.0 - F64(z) * z);
   n->set(F32(std::sin(angle) * r), F32(std::cos(angle) * r), z);
}

Point3F BitStream::quantizeNormal(const Point3F& n, S32 bitCount)
{
   U8 buffer[128];
   BitStream scratch(buffer, sizeof(buffer));
   scratch.writeNormalVector(n, bitCount);
   scratch.setPosition(0);
   Point3F out;
   scratch.readNormalVector(&out, bitCount);
   return out;
}
