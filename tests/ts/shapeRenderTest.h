#pragma once
// ShapeRenderTest: the fixture of the tests that draw shapes with every
// OpenGL call recorded.  Textures go to the recording device, an override
// shader draws every primitive once (material or not), and the camera at
// the origin looks along -y through a frustum of 90 degrees.

#include "dgl/textureManager.h"
#include "noteShader.h"
#include "render/draw2D.h"
#include "render/drawCapture.h"
#include "render/renderTest.h"

class ShapeRenderTest : public RenderTest
{
protected:
   void SetUp() override
   {
      RenderTest::SetUp();
      TextureManager::setDevice(getRenderTextureDevice());
      pushShaderStack(&mOverride);
      setFrustum(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 100.0f);
      MatrixF view(Point3F(0, 0, 0), Point3F(0, -10, 0));
      view.affineInverse();
      setMatrix(MatrixView, &view);
   }
   void TearDown() override
   {
      while (topShaderStack())
         popShaderStack();
      TextureManager::setDevice(nullptr);
      RenderTest::TearDown();
   }

   NoteShader mOverride{1};
};
