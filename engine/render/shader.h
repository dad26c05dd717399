#pragma once
// Shaders decide how the render device's pending state reaches OpenGL when
// something is drawn.  Exactly one shader is bound at a time.  bindShader
// activates a shader only when its kind (getTypeId) differs from the bound
// one's, and then lets it apply the pending state: binding a second object
// of the bound kind runs only its applyState.  The graphics shader is the
// default kind, bound by every draw of the device; meshes bind the others
// themselves.
//
// Shader kinds and parameter names are compared by hashNameNoCase values,
// computed once, never by text.
//
// The shader stack lets code force one shader on everything a shape draws
// while the stack is not empty (its top is the last one pushed).
//
// Main thread only.

#include "platform/types.h"

/// The value handed to setParameter and getParameter; the caller sets type.
struct ShaderParameter
{
   enum Type : U32
   {
      Bool = 0,
      Int = 1,
      Float = 2,
      Float3 = 4,     ///< red, green, blue
      Float4 = 7,     ///< red, green, blue, alpha
      TexturePath = 8,
      Text = 9,
   };

   U32 type = Int;
   union
   {
      bool boolValue;
      S32 intValue;
      F32 floatValue;
      F32 floats[4];
   };
   /// TexturePath and Text: the caller's text, valid for the call.
   const char* text = nullptr;

   ShaderParameter() : floats{0, 0, 0, 0} {}
};

class Shader
{
public:
   virtual ~Shader();

   /// A new shader of the same class with the same settings (may be null).
   virtual Shader* clone() const = 0;
   /// The class name.
   virtual const char* getName() const = 0;
   /// hashNameNoCase of the class name.
   virtual U32 getTypeId() const = 0;
   /// How many times a mesh is drawn with this shader.
   virtual S32 getPassCount() const = 0;
   /// Sets the OpenGL state the kind needs; called when another kind was bound.
   virtual void activate() = 0;
   /// Carries pending state to OpenGL before a draw.
   virtual void applyState(S32 pass) = 0;
   /// Undoes what activate set.
   virtual void deactivate() = 0;
   /// Unknown names and types are ignored.
   virtual void setParameter(U32 nameHash, const ShaderParameter& parameter) = 0;
   /// Fills the value of a named parameter; true when it did.
   virtual bool getParameter(ShaderParameter& parameter, U32 nameHash) = 0;

protected:
   /// Every derived destructor calls this first: a bound shader is unbound
   /// (deactivated) while its class is still whole.
   void unbindIfBound();
};

/// h = h x 31 + c over the bytes (signed), upper-case ASCII letters lowered;
/// wraps at 32 bits.  0 for null.
U32 hashNameNoCase(const char* text);

/// Null unbinds (deactivating the bound shader, if any).
void bindShader(Shader* shader, S32 pass);
void unbindShader();
/// The bound shader, or null.
Shader* getBoundShader();

void pushShaderStack(Shader* shader);
/// Nothing on an empty stack.
void popShaderStack();
/// Null on an empty stack.
Shader* topShaderStack();

/// The shader system's start-up, after the OpenGL device is up: the toon
/// and planar-shadow shaders, the graphics shader and the shading-mode hint
/// from "$pref::Video::shading".  False when the toon shaders cannot start.
bool initShaders();
/// Before the OpenGL device shuts down.
void shutdownShaders();
/// Hands initShaders and shutdownShaders to the video manager, which runs
/// them when its device opens and closes.  Start-up calls it before the
/// first window opens.
void installShaderHooks();

enum ShadingMode : S32
{
   ShadingFixedFunction = 0,
   ShadingARBPrograms = 1,
};
/// Mode 1 needs the program form of the toon shader; every other mode is.
bool isShadingModeAvailable(S32 mode);
S32 getShadingModeHint();
/// 0 always takes; 1 takes only when available; any other mode changes nothing.
void setShadingModeHint(S32 mode);
