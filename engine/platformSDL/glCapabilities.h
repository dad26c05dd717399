#pragma once
// What the OpenGL driver of the current context offers, tested at every mode
// change (initGLCapabilities) and read by the render device and the shaders.
//
// One flag per extension the engine uses, named after the extension; the
// record is all false until the first test passes.  ARB_texture_non_power_of_two
// is never used, whatever the driver says.  The test refuses a driver that
// lacks OpenGL 1.2 or one of the extensions every frame depends on (see
// initGLCapabilities); the other flags only choose between drawing paths.

#include "platform/types.h"

struct GLCapabilities
{
   bool ARB_vertex_buffer_object = false;
   bool ARB_multitexture = false;
   bool ARB_texture_compression = false;
   bool ARB_texture_env_combine = false;
   bool ARB_texture_env_add = false;
   bool ARB_texture_env_dot3 = false;
   bool ARB_vertex_program = false;
   bool ARB_fragment_program = false;
   bool ARB_shader_objects = false;
   bool ARB_vertex_shader = false;
   bool ARB_fragment_shader = false;
   bool ARB_shading_language_100 = false;
   bool ARB_texture_cube_map = false;
   bool ARB_multisample = false;
   bool ARB_texture_non_power_of_two = false;
   bool EXT_compiled_vertex_array = false;
   bool EXT_fog_coord = false;
   bool EXT_texture_filter_anisotropic = false;
   bool EXT_texture_edge_clamp = false;  ///< the EXT or the SGIS form
   bool EXT_texture_compression_s3tc = false;
   bool EXT_paletted_texture = false;
   bool EXT_blend_color = false;
   bool EXT_blend_minmax = false;
   bool EXT_blend_subtract = false;
   bool EXT_packed_pixels = false;
   bool NV_vertex_array_range = false;
   bool TDFX_texture_compression_FXT1 = false;  ///< 3DFX_texture_compression_FXT1

   S32 textureUnits = 0;      ///< GL_MAX_TEXTURE_UNITS, 1 without ARB_multitexture
   F32 maxAnisotropy = 0.0f;  ///< with EXT_texture_filter_anisotropic only
   S32 lightCount = 0;        ///< GL_MAX_LIGHTS
   bool initialised = false;  ///< set once a test passed
};
extern GLCapabilities gGLCaps;

/// Tests the current context's driver: prints the driver's names, starts
/// GLEW, refuses (one "  ! " line, false) a driver without OpenGL 1.2 or a
/// required extension, fills gGLCaps and prints the enabled and disabled
/// extensions.  Needs a current OpenGL context.
bool initGLCapabilities();
