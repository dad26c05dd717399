#pragma once
// The shape viewer's program-wide state: shapes, camera, head light, panel
// values and the background table.  One object, made by
// ShowTSCtrl::initViewer (and on first use by anything that needs it before
// that, as a test program may).

#include "editor/showTSShape.h"
#include "math/mColor.h"
#include "render/lightManager.h"

#include <memory>

class MaterialList;
class SimSet;

struct ShowViewer
{
   // --- shapes ---------------------------------------------------------------------------
   ShowTSShape* currentShow = nullptr;
   ShowTSShape* loadedShape = nullptr;
   /// The environment map made with the latest shape ("emap.bmp"; a cube
   /// map, "emap.dds", is what the toon materials can mix in).
   std::unique_ptr<MaterialList> envMapList;
   bool renderSkeleton = false;

   // --- camera and light -----------------------------------------------------------------
   Point3F cameraRot{0, 0, 0};       ///< x pitch, z yaw; y never changes
   MatrixF cameraMatrix;             ///< column 0 right, 1 forward, 2 up
   Point3F cameraPos{10, 10, 10};
   Point3F orbitFocus{0, 0, 0};
   F32 orbitDist = 10.0f;
   F32 minOrbitDist = 1.0f;
   F32 moveSpeed = 1.0f;
   F32 zoomIn = 0.0f;
   F32 zoomOut = 0.0f;
   F32 turnLeft = 0.0f;
   F32 turnRight = 0.0f;
   Lighting::Light viewLight;
   Point3F lightAxes[3] = {Point3F(1, 0, 0), Point3F(0, 1, 0), Point3F(0, 0, 1)};
   /// Set by showSetLightDirection; nothing reads it.
   F32 lightDirection[4] = {0.57f, 0.57f, -0.57f, 0.0f};
   ColorF backgroundColors[256];

   // --- panel values ---------------------------------------------------------------------
   F32 envMapAlpha = 0.0f;
   F32 ambientLevel = 0.3f;
   ColorF ambientColor{0.3f, 0.3f, 0.3f, 0.0f};
   F32 directionalLevel = 0.3f;
   ColorF diffuseColor{0.3f, 0.3f, 0.3f, 1.0f};
   /// The first-frame push of the panel values, once per program run.
   bool panelInitialised = false;

   ShowViewer();
   ~ShowViewer();

   /// The orbit around a newly added shape.
   void focusOnNewShape(const ShowTSShape& shape);
   /// Rz(cameraRot.z) x Rx(cameraRot.x).
   MatrixF cameraRotation() const;
};

/// The viewer's state, made when first needed.
ShowViewer& showViewer();

/// The named panel control of that class, or none.
template <class T>
T* findPanelControl(const char* name);

#include "console/sim.h"

template <class T>
T* findPanelControl(const char* name)
{
   T* control = nullptr;
   Sim::findObject(name, control);
   return control;
}
