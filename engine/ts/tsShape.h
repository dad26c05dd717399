#pragma once
// Shape resources (".dts").

class TSShape
{
public:
   /// The folder shapes take their textures from instead of their own.
   static void setTexturePath(const char* path);
};
