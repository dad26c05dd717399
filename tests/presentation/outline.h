#pragma once
// What the controls draw as their placeholder: the outline of their
// rectangle, in lines only.

#include "render/drawCapture.h"

#include <GL/gl.h>
#include <vector>

/// True when something was drawn and all of it is lines in the colour's red.
inline bool onlyOutline(const std::vector<CapturedPrimitive>& drawn, unsigned char red)
{
   if (drawn.empty())
      return false;
   for (const CapturedPrimitive& p : drawn)
   {
      if (p.mode != GL_LINES && p.mode != GL_LINE_STRIP && p.mode != GL_LINE_LOOP)
         return false;
      for (const CapturedVertex& v : p.vertices)
         if (v.r != red)
            return false;
   }
   return true;
}
