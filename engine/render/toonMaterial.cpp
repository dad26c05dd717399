// The toon material's parameters, shared by both forms of the shader.
#include "render/toonShader_local.h"

namespace {

// Maps hashed parameter names onto the fields of a ToonMaterial, for writing and for reading. Both
// set and get look for a switch first, then a tint colour, then the single fields, and return
// false with nothing changed when the name is unknown or the type tag does not fit. The two
// lookups return member pointers that serve both directions, so a switch or tint added there
// becomes settable and readable at once.
F32 clampUnit(F32 value)
{
   return value >= 0.0f ? (value > 1.0f ? 1.0f : value) : 0.0f;
}

F32 clampEnvContribution(F32 value)
{
   // Only the top is bounded: 1.5 becomes 1, while -0.5 passes unchanged. The negated test also
   // turns NaN into 1.
   return !(value < 1.0f) ? 1.0f : value;
}

} // namespace

const ToonParameterNames& toonParameterNames()
{
   // Hashed once, on the first call. The initialisers are positional, so their order must match
   // the fields of ToonParameterNames.
   static const ToonParameterNames names = {
      hashNameNoCase("name"),          hashNameNoCase("baseTexture"),
      hashNameNoCase("envTexture"),    hashNameNoCase("redColor"),
      hashNameNoCase("greenColor"),    hashNameNoCase("blueColor"),
      hashNameNoCase("lineColor"),     hashNameNoCase("lineWidth"),
      hashNameNoCase("envContribution"), hashNameNoCase("lineOn"),
      hashNameNoCase("useVertexColors"), hashNameNoCase("useBlending"),
      hashNameNoCase("useAlphaTest"),  hashNameNoCase("useAdditive"),
      hashNameNoCase("crapShader"),    hashNameNoCase("forceLines"),
   };
   return names;
}

bool readToonColor(const ShaderParameter& parameter, F32 color[4])
{
   // Checked before anything is written, so a wrong type leaves the caller's colour as it was.
   if (parameter.type != ShaderParameter::Float3 && parameter.type != ShaderParameter::Float4)
      return false;
   for (S32 i = 0; i < 3; ++i)
      color[i] = clampUnit(parameter.floats[i]);
   // Float3 carries no alpha, so the colour becomes opaque whatever floats[3] holds.
   color[3] = parameter.type == ShaderParameter::Float4 ? clampUnit(parameter.floats[3]) : 1.0f;
   return true;
}

bool writeToonColor(ShaderParameter& parameter, const F32 color[4])
{
   if (parameter.type != ShaderParameter::Float3 && parameter.type != ShaderParameter::Float4)
      return false;
   // Alpha is written for Float3 too; the union has room for all four floats.
   for (S32 i = 0; i < 4; ++i)
      parameter.floats[i] = color[i];
   return true;
}

namespace {

// Pointers to members: the lookup picks a field without needing a material, and set or get applies
// it to its own object.
typedef bool ToonMaterial::*FlagField;
typedef F32 (ToonMaterial::*ColorField)[4];

/// The switch a name sets, or null.
FlagField flagNamed(U32 nameHash)
{
   const ToonParameterNames& n = toonParameterNames();
   return nameHash == n.useVertexColors ? &ToonMaterial::useVertexColors
          : nameHash == n.useBlending   ? &ToonMaterial::useBlending
          : nameHash == n.useAlphaTest  ? &ToonMaterial::useAlphaTest
          : nameHash == n.useAdditive   ? &ToonMaterial::useAdditive
          : nameHash == n.crapShader    ? &ToonMaterial::crapShader
                                        : nullptr;
}

/// The tint colour a name sets, or null.
ColorField colorNamed(U32 nameHash)
{
   const ToonParameterNames& n = toonParameterNames();
   return nameHash == n.redColor     ? &ToonMaterial::redColor
          : nameHash == n.greenColor ? &ToonMaterial::greenColor
          : nameHash == n.blueColor  ? &ToonMaterial::blueColor
                                     : nullptr;
}

} // namespace

bool ToonMaterial::set(U32 nameHash, const ShaderParameter& parameter)
{
   const ToonParameterNames& n = toonParameterNames();
   const U32 type = parameter.type;
   if (FlagField flag = flagNamed(nameHash))
   {
      if (type != ShaderParameter::Bool)
         return false;
      this->*flag = parameter.boolValue;
      return true;
   }
   if (ColorField color = colorNamed(nameHash))
      return readToonColor(parameter, this->*color);
   if (nameHash == n.envContribution)
   {
      if (type != ShaderParameter::Float)
         return false;
      envContribution = clampEnvContribution(parameter.floatValue);
      return true;
   }
   if (nameHash == n.name)
   {
      if (type != ShaderParameter::Text)
         return false;
      // The caller's text is valid only for the call, so the material keeps the string table's
      // pointer instead. Null text clears the name.
      name = parameter.text ? StringTable->insert(parameter.text) : nullptr;
      return true;
   }
   if (nameHash == n.baseTexture || nameHash == n.envTexture)
   {
      if (type != ShaderParameter::TexturePath)
         return false;
      // The two textures differ in their flags: only the environment texture is loaded with
      // ClampFlag.
      if (nameHash == n.baseTexture)
         baseTexture.load(parameter.text, MeshTexture, 0);
      else
         envTexture.load(parameter.text, MeshTexture, TextureObject::ClampFlag);
      return true;
   }
   // The outline names (lineColor, lineWidth, lineOn, forceLines) also end here: they are in the
   // name table, but the material does not handle them.
   return false;
}

bool ToonMaterial::get(ShaderParameter& parameter, U32 nameHash) const
{
   const ToonParameterNames& n = toonParameterNames();
   const U32 type = parameter.type;
   if (FlagField flag = flagNamed(nameHash))
   {
      if (type != ShaderParameter::Bool)
         return false;
      parameter.boolValue = this->*flag;
      return true;
   }
   if (ColorField color = colorNamed(nameHash))
      return writeToonColor(parameter, this->*color);
   if (nameHash == n.envContribution)
   {
      if (type != ShaderParameter::Float)
         return false;
      parameter.floatValue = envContribution;
      return true;
   }
   if (nameHash == n.name)
   {
      if (type != ShaderParameter::Text)
         return false;
      // Null when no name was set, and the call still returns true.
      parameter.text = name;
      return true;
   }
   if (nameHash == n.baseTexture || nameHash == n.envTexture)
   {
      if (type != ShaderParameter::TexturePath)
         return false;
      parameter.text = (nameHash == n.baseTexture ? baseTexture : envTexture).getName();
      return true;
   }
   return false;
}
