#pragma once
// Runs the render device with no OpenGL context: while a GLRecorder lives,
// every OpenGL and GLU call the device makes is written down as text, e.g.
// "glBlendFunc(770, 1)", and then handed to the recorder's fake table, which
// does nothing by default except hand out object names, report 8 stencil
// bits and map buffers onto scratch memory.  A test replaces fake entries
// when it needs to see data (the pixels of an upload) or give some.
//
// Arguments are written in decimal (enumerants too: write the expected call
// with gl(), which formats its arguments the same way), floats with %g and
// pointers as hexadecimal addresses (0 for null).

#include "render/glDispatch.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace glrec {

template <class T>
std::string formatArg(T value)
{
   char text[64];
   if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
      std::snprintf(text, sizeof(text), "0x%llx", (unsigned long long)(uintptr_t)(value));
   else if constexpr (std::is_floating_point_v<T>)
      std::snprintf(text, sizeof(text), "%g", double(value));
   else if constexpr (std::is_signed_v<T>)
      std::snprintf(text, sizeof(text), "%lld", (long long)(value));
   else
      std::snprintf(text, sizeof(text), "%llu", (unsigned long long)(value));
   return text;
}

template <class... T>
std::string formatArgs(T... values)
{
   std::string out;
   ((out += (out.empty() ? "" : ", ") + formatArg(values)), ...);
   return out;
}

}  // namespace glrec

/// An expected call, formatted as the recorder writes it.
template <class... T>
std::string gl(const char* name, T... args)
{
   return std::string(name) + "(" + glrec::formatArgs(args...) + ")";
}

class GLRecorder
{
public:
   GLRecorder();
   ~GLRecorder();
   GLRecorder(const GLRecorder&) = delete;
   GLRecorder& operator=(const GLRecorder&) = delete;

   /// The live recorder.
   static GLRecorder& active();

   /// Every call so far, in order.
   std::vector<std::string> calls;
   /// What a recorded call does after it was written down.
   GLDispatch fake;
   /// The next name GenTextures, GenBuffers and GenPrograms give (counting up).
   GLuint nextName = 1;
   /// The stencil bits GetIntegerv reports.
   GLint stencilBits = 8;
   /// Where mapped buffers point.
   std::vector<unsigned char> mapped = std::vector<unsigned char>(1 << 16);

   void clear() { calls.clear(); }
   /// The calls of one function ("glEnable"), in order.
   std::vector<std::string> callsOf(const char* name) const;
   /// How many calls of one function were made.
   size_t count(const char* name) const { return callsOf(name).size(); }

   void log(const char* name, const std::string& args)
   {
      calls.push_back(std::string(name) + "(" + args + ")");
   }

private:
   GLDispatch mSaved;
};
