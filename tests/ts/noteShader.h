#pragma once
// NoteShader: a shader for drawing tests that writes down the parameters
// meshes set and the passes it applies.

#include "render/shader.h"

#include <string>
#include <vector>

/// A shader that writes down its parameters and passes.
class NoteShader : public Shader
{
public:
   explicit NoteShader(S32 passes) : mPasses(passes) {}
   ~NoteShader() override { unbindIfBound(); }

   Shader* clone() const override { return new NoteShader(mPasses); }
   const char* getName() const override { return "NoteShader"; }
   U32 getTypeId() const override { return hashNameNoCase("NoteShader"); }
   S32 getPassCount() const override { return mPasses; }
   void activate() override {}
   void applyState(S32 pass) override { notes.push_back("pass " + std::to_string(pass)); }
   void deactivate() override {}
   void setParameter(U32 name, const ShaderParameter& p) override
   {
      if (name == hashNameNoCase("useVertexColors"))
         notes.push_back(std::string("useVertexColors ") + (p.boolValue ? "true" : "false"));
      else if (name == hashNameNoCase("meshIndex"))
         notes.push_back("meshIndex " + std::to_string(p.intValue));
   }
   bool getParameter(ShaderParameter&, U32) override { return false; }

   std::vector<std::string> notes;

private:
   S32 mPasses;
};
