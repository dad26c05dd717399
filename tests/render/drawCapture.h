#pragma once
// Reads back what the render device draws while a GLRecorder runs: every
// glDrawArrays becomes one primitive with its vertices decoded from the
// arrays the device pointed OpenGL at (positions, colours, texture
// coordinates), so 2-D drawing can be checked vertex by vertex.

#include "glRecorder.h"

#include <cstring>
#include <vector>

struct CapturedVertex
{
   float x = 0, y = 0, z = 0;
   unsigned char r = 0, g = 0, b = 0, a = 0;
   float u = 0, v = 0;
};

struct CapturedPrimitive
{
   GLenum mode;
   std::vector<CapturedVertex> vertices;
};

class DrawCapture
{
public:
   explicit DrawCapture(GLRecorder& rec)
   {
      // The arrays stay as the device left them: it switches them only on
      // a change of vertex format.
      primitives().clear();
      rec.fake.VertexPointer = [](GLint, GLenum, GLsizei stride, const void* data) {
         arrays().position = {static_cast<const unsigned char*>(data), stride};
      };
      rec.fake.ColorPointer = [](GLint, GLenum, GLsizei stride, const void* data) {
         arrays().color = {static_cast<const unsigned char*>(data), stride};
      };
      rec.fake.TexCoordPointer = [](GLint, GLenum, GLsizei stride, const void* data) {
         arrays().texCoord = {static_cast<const unsigned char*>(data), stride};
      };
      rec.fake.EnableClientState = [](GLenum array) { enabled(array, true); };
      rec.fake.DisableClientState = [](GLenum array) { enabled(array, false); };
      rec.fake.DrawArrays = [](GLenum mode, GLint first, GLsizei count) {
         CapturedPrimitive primitive{mode, {}};
         const Arrays& a = arrays();
         for (GLsizei i = first; i < first + count; ++i)
         {
            CapturedVertex v;
            std::memcpy(&v.x, a.position.data + i * a.position.stride, 12);
            if (a.colorOn)
               std::memcpy(&v.r, a.color.data + i * a.color.stride, 4);
            if (a.texCoordOn)
               std::memcpy(&v.u, a.texCoord.data + i * a.texCoord.stride, 8);
            primitive.vertices.push_back(v);
         }
         primitives().push_back(primitive);
      };
   }

   static std::vector<CapturedPrimitive>& primitives()
   {
      static std::vector<CapturedPrimitive> drawn;
      return drawn;
   }

private:
   struct Pointer
   {
      const unsigned char* data = nullptr;
      GLsizei stride = 0;
   };
   struct Arrays
   {
      Pointer position, color, texCoord;
      bool colorOn = false, texCoordOn = false;
   };
   static Arrays& arrays()
   {
      static Arrays a;
      return a;
   }
   static void enabled(GLenum array, bool on)
   {
      if (array == GL_COLOR_ARRAY)
         arrays().colorOn = on;
      else if (array == GL_TEXTURE_COORD_ARRAY)
         arrays().texCoordOn = on;
   }
};
