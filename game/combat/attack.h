#pragma once
// Attack: one action a fighter can perform in combat.  Script declares each
// attack once as a named object and drives it through every use; the
// attack remembers its current use between the calls: the characters and
// props it hits (each reference cleared when its object is deleted) and
// the point, character and prop it is aimed at.
//
// So far it holds that state and setTargetPoint, which the state props'
// attack event uses to aim an attack at a point of their own.

#include "console/simObject.h"
#include "math/mPoint.h"

class Player;
class SceneObject;

class Attack : public SimObject
{
   typedef SimObject Parent;

public:
   static constexpr U32 MaxTargets = 8;

   /// Empties the lists of characters and props and aims at the point.
   void setTargetPoint(const Point3F& point);

   U32 getTargetCount() const { return targetCount; }
   U32 getPropCount() const { return propCount; }

   /// Lets state props' attack events aim attacks (combatHooks.h).
   static void consoleInit();
   DECLARE_CONOBJECT(Attack);

   SimObjectPtr<SimObject> targets[MaxTargets];
   U32 targetCount = 0;
   /// Combat's state props.
   SimObjectPtr<SimObject> props[MaxTargets];
   U32 propCount = 0;
   Point3F targetPosition = Point3F(0.0f, 0.0f, 0.0f);
   SimObjectPtr<SimObject> targetedPlayer;
   SimObjectPtr<SimObject> targetedProp;
};
