#pragma once
// ShowTSShape: a shape shown by the shape viewer, a development tool that
// ships inside the game.  Script opens a GUI holding a ShowTSCtrl view and a
// panel of named controls and loads a shape by path (showShapeLoad); the
// viewer puts it in the client scene 20 units ahead of its camera, plays its
// sequences on any number of threads, loads extra sequences through
// generated script (showSequenceLoad) and reports detail and polygon counts.
//
// All viewer state is program-wide: one current shape (the one added last,
// which the camera, the panel and the thread functions act on), one loaded
// shape (made by the latest showShapeLoad, deleted by the next), one camera.
// It lives in one state object made by ShowTSCtrl::initViewer.  Threads are
// numbered by their place in the shape's thread list; out-of-range numbers
// are ignored by every function.
//
// The panel is not a class: its controls are found by object name at every
// use ("threadList", "sequenceList", "threadPosition", "showDetailSlider",
// ...), and a missing or wrongly typed control skips only its own step.
//
// Loading a path holding ".dts" first runs the ".cs" script of the same path
// (a developer's companion file).  A path of more than 255 characters loads
// nothing and prints one error.  showSequenceLoad writes each word of its
// list as a script string (quotes, backslashes and control characters
// escaped), so a word never ends its string and runs as script; at most 14
// entries, the text built whole.
//
// Every shape is drawn with the environment map "emap" (loaded as
// "emap.bmp": the textures' own search finds "emap.dds", the cube map the
// toon materials can mix in) by the panel's environment-map value.

#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "sim/sceneObject.h"

#include <memory>
#include <string>
#include <vector>

class TSShapeInstance;
class TSThread;
class MaterialList;

class ShowTSShape : public SceneObject
{
   typedef SceneObject Parent;

public:
   static constexpr U32 MaxPathLength = 255;
   /// How far ahead of the camera a new shape is placed.
   static constexpr F32 NewShapeDistance = 20.0f;

   explicit ShowTSShape(const char* path);
   ~ShowTSShape() override;

   bool onAdd() override;
   void onRemove() override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   void setPosition(const Point3F& point);
   /// shapeTransform = shapeTransform x m, then placed there.
   void applyTransform(const MatrixF& m);
   void newThread();
   void deleteThread(S32 index);
   /// Empties the shape's sequence table so a constructor adds its own again.
   void clearSequences();
   void advance(U32 milliseconds);

   /// The viewer's per-frame step, called first by the client time step:
   /// every viewed shape advances, then the panel and the camera follow.
   static void advanceAll(U32 milliseconds);

   // --- the panel (showPanel.cpp) --------------------------------------------------------

   /// Fills "threadList" and "sequenceList" from the current shape.
   static void updateThreadControl();
   static void selectSequence();
   static void setDetailSlider();
   /// Thread position and frame texts, transition signal, the lighting sliders.
   static void updatePanel();
   void chooseDetail();
   void writeDetailInfo();

   /// The script showSequenceLoad runs: a TSShapeConstructor for the shape
   /// with one entry "FILE nameI" for each of the first 14 words of the list.
   static std::string sequenceScript(const char* shapeName, const char* list);

   TSShapeInstance* getShapeInstance() const { return mShapeInstance.get(); }
   S32 getThreadCount() const { return S32(mThreads.size()); }
   TSThread* getThread(S32 index) const { return mThreads[index]; }
   bool isValidThread(S32 index) const { return index >= 0 && index < getThreadCount(); }
   const Point3F& getFocusPoint() const { return mFocusPoint; }
   const char* getShapeName() const { return mShapeName.c_str(); }
   /// The shape's bounding radius (0 without an instance).
   F32 getRadius() const;

   std::vector<bool> mPlay;
   std::vector<F32> mThreadScale;
   bool mAnimateRoot = false;
   bool mStick = true;

private:
   void renderShape();

   std::unique_ptr<TSShapeInstance> mShapeInstance;
   std::string mShapeName;
   std::vector<TSThread*> mThreads;
   MatrixF mShapeTransform;
   Point3F mFocusPoint{0, 0, 0};
   F32 mTimeScale = 1.0f;
};
