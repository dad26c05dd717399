// The start-up test of the OpenGL driver.
#include "platformSDL/glCapabilities.h"

#include "console/console.h"

#include <GL/glew.h>

#include <initializer_list>

// Asks GLEW which extensions the driver offers and turns the answers into one record and a console
// report. Two tables drive the work: Requirements can end the test early, while Extensions pairs
// each name with the record's flag and fixes the order of the report. Both are looked up through
// isSupported, which has meaning only after glewInit has succeeded. The results gather in a local
// record that is copied to gGLCaps once nothing can fail any more, and the report is then printed
// from gGLCaps.
GLCapabilities gGLCaps;

namespace {

/// One line of the report, in the record's order: the extension's name, its
/// flag (none for ARB_transpose_matrix, which is required and not kept) and
/// the names GLEW knows it by (the first one present sets the flag).
struct Extension
{
   const char* name;
   // A pointer to member, so one loop can fill every flag; a null one must be tested for before it
   // is applied to a record.
   bool GLCapabilities::*flag;
   const char* glew;
   // Defaults to null, so entries with a single GLEW name can leave it out.
   const char* alternative = nullptr;
};

// A new flag in GLCapabilities stays false until it has an entry here. Listing an extension here
// does not make it required; that takes an entry in Requirements as well.
const Extension Extensions[] = {
   {"ARB_vertex_buffer_object", &GLCapabilities::ARB_vertex_buffer_object,
    "GL_ARB_vertex_buffer_object"},
   {"ARB_multitexture", &GLCapabilities::ARB_multitexture, "GL_ARB_multitexture"},
   {"ARB_texture_compression", &GLCapabilities::ARB_texture_compression,
    "GL_ARB_texture_compression"},
   {"ARB_texture_env_combine", &GLCapabilities::ARB_texture_env_combine,
    "GL_ARB_texture_env_combine"},
   {"ARB_texture_env_add", &GLCapabilities::ARB_texture_env_add, "GL_ARB_texture_env_add"},
   {"ARB_texture_env_dot3", &GLCapabilities::ARB_texture_env_dot3, "GL_ARB_texture_env_dot3"},
   {"ARB_vertex_program", &GLCapabilities::ARB_vertex_program, "GL_ARB_vertex_program"},
   {"ARB_fragment_program", &GLCapabilities::ARB_fragment_program, "GL_ARB_fragment_program"},
   {"ARB_shader_objects", &GLCapabilities::ARB_shader_objects, "GL_ARB_shader_objects"},
   {"ARB_vertex_shader", &GLCapabilities::ARB_vertex_shader, "GL_ARB_vertex_shader"},
   {"ARB_fragment_shader", &GLCapabilities::ARB_fragment_shader, "GL_ARB_fragment_shader"},
   {"ARB_shading_language_100", &GLCapabilities::ARB_shading_language_100,
    "GL_ARB_shading_language_100"},
   {"ARB_texture_cube_map", &GLCapabilities::ARB_texture_cube_map, "GL_ARB_texture_cube_map"},
   {"ARB_multisample", &GLCapabilities::ARB_multisample, "GL_ARB_multisample"},
   // Never used: the engine pads its textures to powers of two.
   {"ARB_texture_non_power_of_two", &GLCapabilities::ARB_texture_non_power_of_two, nullptr},
   {"ARB_transpose_matrix", nullptr, "GL_ARB_transpose_matrix"},
   {"EXT_compiled_vertex_array", &GLCapabilities::EXT_compiled_vertex_array,
    "GL_EXT_compiled_vertex_array"},
   {"EXT_fog_coord", &GLCapabilities::EXT_fog_coord, "GL_EXT_fog_coord"},
   {"EXT_texture_filter_anisotropic", &GLCapabilities::EXT_texture_filter_anisotropic,
    "GL_EXT_texture_filter_anisotropic"},
   {"EXT_texture_edge_clamp", &GLCapabilities::EXT_texture_edge_clamp,
    "GL_EXT_texture_edge_clamp", "GL_SGIS_texture_edge_clamp"},
   {"EXT_texture_compression_s3tc", &GLCapabilities::EXT_texture_compression_s3tc,
    "GL_EXT_texture_compression_s3tc"},
   {"EXT_paletted_texture", &GLCapabilities::EXT_paletted_texture, "GL_EXT_paletted_texture"},
   {"EXT_blend_color", &GLCapabilities::EXT_blend_color, "GL_EXT_blend_color"},
   {"EXT_blend_minmax", &GLCapabilities::EXT_blend_minmax, "GL_EXT_blend_minmax"},
   {"EXT_blend_subtract", &GLCapabilities::EXT_blend_subtract, "GL_EXT_blend_subtract"},
   {"EXT_packed_pixels", &GLCapabilities::EXT_packed_pixels, "GL_EXT_packed_pixels"},
   {"NV_vertex_array_range", &GLCapabilities::NV_vertex_array_range,
    "GL_NV_vertex_array_range"},
   {"3DFX_texture_compression_FXT1", &GLCapabilities::TDFX_texture_compression_FXT1,
    "GL_3DFX_texture_compression_FXT1"},
};

// Null names are skipped, so an entry with neither name counts as absent:
// ARB_texture_non_power_of_two therefore stays false and is reported as disabled. Two calls are
// needed for the either-or, because GLEW reads several names in one string as all being required.
bool isSupported(const char* glew, const char* alternative)
{
   return (glew && glewIsSupported(glew)) || (alternative && glewIsSupported(alternative));
}

bool isPresent(const Extension& extension)
{
   return isSupported(extension.glew, extension.alternative);
}

/// What every frame depends on, in the order the test asks for it, with the
/// line that reports its absence.
const struct
{
   const char* glew;
   // Either name satisfies the requirement. This table gives the member no default, yet each entry
   // spells out its null.
   const char* alternative;
   const char* missing;
} Requirements[] = {
   {"GL_VERSION_1_2", nullptr, "  ! OpenGL version be at least 1.2."},
   {"GL_ARB_multitexture", nullptr, "  ! Missing OpenGL extension ARB_multitexture."},
   {"GL_ARB_texture_env_combine", nullptr,
    "  ! Missing OpenGL extension ARB_texture_env_combine."},
   {"GL_ARB_texture_env_dot3", nullptr, "  ! Missing OpenGL extension ARB_texture_env_dot3."},
   {"GL_ARB_texture_compression", nullptr,
    "  ! Missing OpenGL extension ARB_texture_compression."},
   {"GL_ARB_transpose_matrix", nullptr, "  ! Missing OpenGL extension ARB_transpose_matrix."},
   {"GL_ARB_vertex_buffer_object", nullptr,
    "  ! Missing OpenGL extension ARB_vertex_buffer_object."},
   {"GL_EXT_texture_compression_s3tc", nullptr,
    "  ! Missing OpenGL extensions EXT_texture_compression_s3tc."},
   {"GL_EXT_blend_minmax", nullptr, "  ! Missing OpenGL extension EXT_blend_minmax."},
   {"GL_EXT_blend_subtract", nullptr, "  ! Missing OpenGL extension EXT_blend_subtract."},
   {"GL_EXT_blend_color", nullptr, "  ! Missing OpenGL extension EXT_blend_color."},
   {"GL_EXT_texture_edge_clamp", "GL_SGIS_texture_edge_clamp",
    "  ! Missing OpenGL extension (EXT/SGIS)_texture_edge_clamp."},
};

void printDriverString(const char* label, GLenum which)
{
   // glGetString gives null on an error, such as no current context; the line is then left out
   // instead of passing null to %s.
   if (const GLubyte* text = glGetString(which))
      Con::printf("     %s: %s", label, reinterpret_cast<const char*>(text));
}

void printExtension(const Extension& extension)
{
   // Comparing member pointers picks out the two extensions that have a limit to show. The limits
   // come from gGLCaps, so the record must be stored before anything is printed.
   if (extension.flag == &GLCapabilities::ARB_multitexture)
      Con::printf("     %s (Max Texture Units: %d)", extension.name, gGLCaps.textureUnits);
   else if (extension.flag == &GLCapabilities::EXT_texture_filter_anisotropic)
      Con::printf("     %s (Max anisotropy: %f)", extension.name, gGLCaps.maxAnisotropy);
   else
      Con::printf("     %s", extension.name);
}

} // namespace

bool initGLCapabilities()
{
   // The driver's names come first, so the console shows them even when GLEW fails or a
   // requirement is missing. glGetString is a base OpenGL function and does not need GLEW.
   Con::printf("  > OpenGL driver information:");
   printDriverString("Vendor", GL_VENDOR);
   printDriverString("Renderer", GL_RENDERER);
   printDriverString("Version", GL_VERSION);

   Con::printf("  > Intializing glew.");
   // Needs the context to be current, since GLEW looks up its entry points and extension flags
   // through it. Every isSupported call below relies on this result.
   GLenum status = glewInit();
   if (status != GLEW_OK)
   {
      Con::errorf("  ! Failed to initialize glew: %s",
                  reinterpret_cast<const char*>(glewGetErrorString(status)));
      return false;
   }

   Con::printf("  > Testing OpenGL extensions.");
   // Stops at the first missing entry, so a driver lacking both ARB_multitexture and
   // EXT_blend_color is reported for ARB_multitexture alone.
   for (const auto& requirement : Requirements)
   {
      if (!isSupported(requirement.glew, requirement.alternative))
      {
         // Passed as an argument, not as the format, so a percent sign in a message would be
         // printed as it stands.
         Con::errorf("%s", requirement.missing);
         return false;
      }
   }

   // Filled apart from gGLCaps, so a refusal above leaves the global record as it was.
   GLCapabilities caps;
   // ARB_transpose_matrix has no flag and is skipped here, as applying a null member pointer is
   // undefined.
   for (const Extension& extension : Extensions)
      if (extension.flag)
         caps.*extension.flag = isPresent(extension);
   caps.initialised = true;
   caps.textureUnits = 1;
   if (caps.ARB_multitexture)
   {
      // OpenGL leaves the variable untouched when a query fails, so the starting value of 1
      // doubles as the fallback.
      GLint units = 1;
      glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
      caps.textureUnits = units;
   }
   // The limit is an enum of the extension itself; asking without the extension would raise an
   // OpenGL error. Without it maxAnisotropy keeps its default of 0.
   if (caps.EXT_texture_filter_anisotropic)
   {
      GLfloat anisotropy = 0.0f;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
      caps.maxAnisotropy = anisotropy;
   }
   GLint lights = 0;
   glGetIntegerv(GL_MAX_LIGHTS, &lights);
   caps.lightCount = lights;
   gGLCaps = caps;

   // Two passes over the same table, enabled first. A driver with just the SGIS form of edge
   // clamping has EXT_texture_edge_clamp listed in the first pass, and
   // ARB_texture_non_power_of_two falls to the second.
   for (bool enabled : {true, false})
   {
      Con::printf(enabled ? "  > Enabled extensions:" : "  > Disabled extensions:");
      for (const Extension& extension : Extensions)
      {
         // An entry without a flag is asked of GLEW again, since the record holds no answer for
         // it.
         bool present = extension.flag ? gGLCaps.*extension.flag : isPresent(extension);
         if (present == enabled)
            printExtension(extension);
      }
   }
   return true;
}
