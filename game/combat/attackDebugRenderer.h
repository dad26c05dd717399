#pragma once
// AttackDebugRenderer: a ghosted scene object that shows designers the
// ground an attack covers (the fan of an arc, the disc of an area) as flat
// triangles in ObjColor, at the attacker's position.  The server copy is
// told what to show (showAttack, from attackTrigger while the attack's
// "debugRenderingOn" is set) and when to stop (hide, also on removal); the
// client copy draws.
//
// Update (mask bit RenderMask only; numbers little-endian):
//   flag  RenderMask set; when clear nothing follows
//   flag  showing; when clear nothing follows
//   affine transform, ObjColor as bytes r g b a,
//   S32 point count, then x y z (F32) for each point.
// A count below 0, above MaxPoints or beyond what the packet holds is an
// invalid packet.  The client copy's object box is the points' bounding
// box, remade with every shown update, so each attack's shape is in view
// where it lies.

#include "math/mColor.h"
#include "platform/tVector.h"
#include "sim/sceneObject.h"

class Attack;
class Player;

class AttackDebugRenderer : public SceneObject
{
   typedef SceneObject Parent;

public:
   enum RendererMasks : U32
   {
      RenderMask = 0x2,
   };
   /// The most points an update may carry (a thousand triangles and more).
   static constexpr S32 MaxPoints = 3 * 1024;

   AttackDebugRenderer();

   bool onAdd() override;
   void onRemove() override;
   void inspectPostApply() override;
   void onEditorEnable() override {}
   void onEditorDisable() override {}
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   /// Shows the attack's shape for the attacker (nothing without either).
   void showAttack(Attack* attack, Player* attacker);
   /// Nothing when nothing is shown.
   void hide();

   bool isShowing() const { return mShowing; }
   const Vector<Point3F>& getPoints() const { return mPoints; }

   static void initPersistFields();
   DECLARE_CONOBJECT(AttackDebugRenderer);

private:
   /// The object box around the points (a point at the origin for none).
   void fitBoxToPoints();

   ColorI mObjColor = ColorI(255, 0, 0, 255);
   bool mShowing = false;
   /// Triangles, three points each, in the object's space.
   Vector<Point3F> mPoints;
};
