// The texture manager's side of the render device: its textures are handles
// of the device's table, its format words and sampler values the device's own.
#include "dgl/textureManager.h"
#include "render/renderDevice_local.h"

namespace {

// Lets the texture manager work through its TextureDevice interface on the render device's own
// handle table. Calls are forwarded to the global functions with handles and format words
// unchanged; only the sampler parameter names are translated. The adapter keeps no state, so one
// static instance serves everyone.
constexpr bool sameFormat(TextureDevice::Format a, TextureFormat b) { return U32(a) == U32(b); }

// Format words are passed on without conversion, so a value changed on one side only must stop the
// build.
static_assert(sameFormat(TextureDevice::FormatRGB, TexFormatRGB) &&
                 sameFormat(TextureDevice::FormatRGBA, TexFormatRGBA) &&
                 sameFormat(TextureDevice::FormatAlpha, TexFormatAlpha) &&
                 sameFormat(TextureDevice::FormatLuminance, TexFormatLuminance) &&
                 sameFormat(TextureDevice::FormatBGR, TexFormatBGR) &&
                 sameFormat(TextureDevice::FormatBGRA, TexFormatBGRA) &&
                 sameFormat(TextureDevice::FormatDXT1, TexFormatDXT1) &&
                 sameFormat(TextureDevice::FormatDXT5, TexFormatDXT5) &&
                 sameFormat(TextureDevice::FormatCubeMapFlag, TexFormatCubeMap),
              "the texture manager's format words are the device's");

class RenderTextureDevice : public TextureDevice
{
public:
   U32 createTexture(U32 format, U32 width, U32 height, U32 faces, U32 levels) override
   {
      // The :: is needed: the plain name would find this member and call itself without end.
      return ::createTexture(format, width, height, faces, levels);
   }
   // Gives 0 for a handle that is no longer in the table.
   U32 lockTexture(U32 handle) override { return lockResource(handle); }
   U32 uploadTexture(const void* pixels, U32 byteSize, U32 face, U32 level, U32 handle) override
   {
      return ::uploadTexture(pixels, byteSize, face, level, handle);
   }
   void unlockTexture(U32 handle) override { unlockResource(handle); }
   void setTextureParam(U32 handle, Param param, ParamValue value) override
   {
      // Indexed by Param, so the entries must keep the order of that enumeration.
      static const U32 params[] = {TexParamWrap, TexParamFilter, TexParamMipMode};
      ::setTextureParam(handle, params[param], value);
   }
   void setTextureAnisotropy(U32 handle, F32 degree) override
   {
      setTextureParamFloat(handle, TexParamAnisotropy, degree);
   }
   bool getTextureSizes(U32 handle, U32* deviceWidth, U32* deviceHeight, U32* width,
                        U32* height) override
   {
      return ::getTextureSizes(handle, deviceWidth, deviceHeight, width, height);
   }
   void releaseTexture(U32 handle) override { releaseResource(handle); }
   bool supportsNonPowerOfTwo() override { return gGLCaps.ARB_texture_non_power_of_two; }
};

RenderTextureDevice sTextureDevice;

} // namespace

// The object is static: callers must not delete it.
TextureDevice* getRenderTextureDevice() { return &sTextureDevice; }
