#pragma once
// The player's value types: colours, points, rectangles, the 2x3 affine
// matrix, the colour transform, counted references and the three image kinds.
//
// Movie coordinates are twips (twentieths of a pixel), y growing downward.
// A matrix maps (x, y) to (sx x + shx y + tx, shy x + sy y + ty), stored as
// m_[0] = (a, b, tx) and m_[1] = (c, d, ty).  A colour transform holds a
// multiplier and an addend per channel (red, green, blue, alpha): a channel
// becomes value x m_[i][0] + m_[i][1], clamped to a byte.

#include "platform/types.h"

#include <vector>

namespace gameswf {

struct rgba
{
   U8 m_r = 255, m_g = 255, m_b = 255, m_a = 255;
   rgba() = default;
   rgba(U8 r, U8 g, U8 b, U8 a) : m_r(r), m_g(g), m_b(b), m_a(a) {}
   bool operator==(const rgba& o) const
   {
      return m_r == o.m_r && m_g == o.m_g && m_b == o.m_b && m_a == o.m_a;
   }
};

struct point
{
   F32 m_x = 0, m_y = 0;
   point() = default;
   point(F32 x, F32 y) : m_x(x), m_y(y) {}
};

struct rect
{
   F32 m_x_min = 0, m_x_max = 0, m_y_min = 0, m_y_max = 0;
};

struct matrix
{
   F32 m_[2][3] = {{1, 0, 0}, {0, 1, 0}};

   void set_identity() { *this = matrix(); }
   bool is_identity() const;
   /// this = this x other: other is applied first.
   void concatenate(const matrix& other);
   point transform(const point& p) const;
   /// The inverse; a singular matrix gives the identity with its translation negated.
   matrix inverse() const;
   bool operator==(const matrix& o) const;
};

struct cxform
{
   F32 m_[4][2] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}};

   /// this = this x other: other is applied first.
   void concatenate(const cxform& other);
   rgba transform(const rgba& in) const;
   /// Multipliers to 0..1, addends to -255..255.
   void clamp();
   bool is_identity() const;
};

/// An intrusive count: objects start at 0 and delete themselves when the
/// last drop_ref brings it back to 0.
class ref_counted
{
public:
   virtual ~ref_counted() = default;
   void add_ref() const { ++m_ref_count; }
   void drop_ref() const
   {
      if (--m_ref_count <= 0)
         delete this;
   }
   S32 get_ref_count() const { return m_ref_count; }

private:
   mutable S32 m_ref_count = 0;
};

template <class T> class smart_ptr
{
public:
   smart_ptr() = default;
   smart_ptr(T* p) : m_ptr(p)
   {
      if (m_ptr)
         m_ptr->add_ref();
   }
   smart_ptr(const smart_ptr& o) : smart_ptr(o.m_ptr) {}
   ~smart_ptr()
   {
      if (m_ptr)
         m_ptr->drop_ref();
   }
   smart_ptr& operator=(const smart_ptr& o)
   {
      set(o.m_ptr);
      return *this;
   }
   smart_ptr& operator=(T* p)
   {
      set(p);
      return *this;
   }
   T* get_ptr() const { return m_ptr; }
   T* operator->() const { return m_ptr; }
   T& operator*() const { return *m_ptr; }
   explicit operator bool() const { return m_ptr != nullptr; }

private:
   void set(T* p)
   {
      if (p == m_ptr)
         return;
      if (p)
         p->add_ref();
      if (m_ptr)
         m_ptr->drop_ref();
      m_ptr = p;
   }
   T* m_ptr = nullptr;
};

namespace image {

/// Pixels in rows of m_pitch bytes, top row first.
struct image_base
{
   enum id_image
   {
      RGB = 1,
      RGBA = 2,
      ALPHA = 3,
   };
   id_image m_type;
   std::vector<U8> m_data;
   S32 m_width, m_height, m_pitch;

   image_base(id_image type, S32 width, S32 height, S32 bytesPerPixel)
      : m_type(type), m_data(size_t(width) * height * bytesPerPixel), m_width(width),
        m_height(height), m_pitch(width * bytesPerPixel)
   {
   }
   virtual ~image_base() = default;
   U8* scanline(S32 y) { return m_data.data() + size_t(y) * m_pitch; }
};

struct rgb : image_base
{
   rgb(S32 width, S32 height) : image_base(RGB, width, height, 3) {}
};
struct rgba : image_base
{
   rgba(S32 width, S32 height) : image_base(RGBA, width, height, 4) {}
};
struct alpha : image_base
{
   alpha(S32 width, S32 height) : image_base(ALPHA, width, height, 1) {}
};

} // namespace image

/// A bitmap as the render handler keeps it.  The player holds each one of a
/// definition's bitmaps until the definition goes.
class bitmap_info : public ref_counted
{
public:
   U32 m_texture_id = 0;        ///< the render device's texture, 0 for none
   S32 m_original_width = 0;    ///< the image's size before any resampling
   S32 m_original_height = 0;

   virtual void layout_image(image::image_base* im) {}
   /// Drops the device texture; the next use makes it again where it can.
   virtual void reload() {}
};

} // namespace gameswf
