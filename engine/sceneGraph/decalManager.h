#pragma once
// The decal manager: the one scene object of the client world that keeps,
// ages and draws every decal (textured quads laid on surfaces that fade and
// may grow over their life).
//
// Records come from blocks of 256 kept for the manager's life and return to
// a free list, so adding and expiring allocate nothing after warm-up.  At
// most DecalLimit decals live at once: one more evicts the lowest priority,
// nearest to expiry.  Ageing happens while the manager is prepared for a
// render pass: decals that are not drawn are not aged.  One image per pass,
// drawn right after the opaque images, draws every decal, sorted by
// datablock so that each texture is bound once.
//
// Ageing, for a life L and age a (simulation ms): opaque up to floor(3L/4),
// then fading linearly over floor(L/4) (a life below 4 has no fade and stays
// opaque until it expires), gone at the first preparation after L.  Growth:
// t = a / (L x scaleOverTimeLifePCT), at most 1 (a fraction of 0 or less
// counts as growth complete), scale = max(scaleOverTime x t, 1).

#include "math/mColor.h"
#include "math/mPoint.h"
#include "platform/tVector.h"
#include "sim/sceneObject.h"

class DecalData;

struct DecalInstance
{
   DecalData* dataBlock = nullptr;
   /// World space: centre + right + up, + right - up, - right - up, - right + up.
   Point3F corners[4];
   U32 birthTime = 0;
   /// 1 opaque .. 0 gone.
   F32 fade = 1.0f;
   /// Growth about the quad's centre.
   F32 scale = 1.0f;
   ColorF color;
   /// Free-list link.
   DecalInstance* next = nullptr;
};

class DecalManager : public SceneObject
{
   typedef SceneObject Parent;

public:
   enum : U32
   {
      DecalLimit = 256,
      BlockSize = 256,
   };
   /// How far a decal lies above its surface.
   static constexpr F32 SurfaceOffset = 0.008f;
   /// An up hint whose cosine with the normal reaches this is refused.
   static constexpr F32 MaxUpDot = 0.98f;

   DecalManager();
   ~DecalManager() override;

   /// A quad at position along the plane of the normal, its up axis from
   /// the hint, sized by the datablock and the scale vector (per world axis).
   void addDecalScaled(const Point3F& position, const Point3F& upHint, const Point3F& normal,
                       const Point3F& scale, DecalData* data, const ColorF& color);
   void addDecal(const Point3F& position, const Point3F& upHint, const Point3F& normal,
                 DecalData* data, const ColorF& color);
   /// A quad on a surface, its axes chosen from the normal; normalises the
   /// caller's normal.  The datablock's size variance applies.
   void addSurfaceDecal(const Point3F& position, Point3F& normal, DecalData* data,
                        const ColorF& color);
   /// Every decal returns to the free list.
   void clear();
   /// The datablock's decals go; the others keep their order.
   void removeDecalsOf(const DecalData* data);

   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;

   U32 getDecalCount() const { return mActiveDecals.size(); }
   const DecalInstance& getDecal(U32 index) const { return *mActiveDecals[index]; }

   /// Whether decals are drawn (and so aged) at all.
   static bool smDecalsOn;

   DECLARE_CONOBJECT(DecalManager);

private:
   DecalInstance* allocateDecal();
   void freeDecal(DecalInstance* decal);
   /// Makes room at the limit.
   void evictDecal();
   /// The record for a new decal, evicting one at the limit.
   DecalInstance* takeDecal(DecalData* data, const ColorF& color);
   void appendDecal(DecalInstance* decal, const Point3F& centre, const Point3F& right,
                    const Point3F& up);
   void ageDecals();
   void drawDecals();

   Vector<DecalInstance*> mActiveDecals;
   bool mNeedsSort = false;
   Vector<DecalInstance*> mBlocks;
   DecalInstance* mFreeList = nullptr;
};

/// Null outside game initialisation .. shutdown.
extern DecalManager* gDecalManager;
