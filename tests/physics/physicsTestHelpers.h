#pragma once
// What the physics tests share: a scene object whose box, side and physics
// switches a test sets, and which records what the physics layer asks of
// it; and a listener that keeps what the console prints.

#include "physics/vode.h"
#include "sim/sceneObject.h"

#include <string>
#include <vector>

class PhysicsObject : public SceneObject
{
public:
   explicit PhysicsObject(const Box3F& box = Box3F(-1, -1, -1, 1, 1, 1)) { setBox(box); }
   ~PhysicsObject() override { vode::removeCollider(this); }

   void setBox(const Box3F& box)
   {
      mObjBox = box;
      resetWorldBox();
   }
   void makeClientCopy() { mNetFlags |= IsGhost; }
   void setPhysicsEnabled(bool enabled) { mPhysicsEnabled = enabled; }
   vode::GeomHolder& holder() { return mPhysicsGeom; }

   /// Every contact this object is asked about, as the number of steps it
   /// had heard of when it was asked.
   std::vector<U32> contactSteps;
   std::vector<F32> stepTimes;
   std::vector<F32> stepsDoneTimes;
   bool refuseContacts = false;
   /// Run after every step it hears of.
   void (*afterStep)(PhysicsObject* self) = nullptr;

   void onPhysicsStep(F32 seconds) override
   {
      stepTimes.push_back(seconds);
      if (afterStep)
         afterStep(this);
   }
   void onPhysicsStepsDone(F32 seconds) override { stepsDoneTimes.push_back(seconds); }
   bool onPhysicsContact(dContact*, dxGeom*, bool) override
   {
      contactSteps.push_back(U32(stepTimes.size()));
      return !refuseContacts;
   }
};

/// The console's lines while it lives, each with its level.
class ConsoleCapture
{
public:
   ConsoleCapture();
   ~ConsoleCapture();
   struct Line
   {
      U32 level;
      std::string text;
   };
   std::vector<Line> lines;
   /// Every line's text, one per line.
   std::string text() const;
};
