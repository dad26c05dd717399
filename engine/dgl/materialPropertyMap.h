#pragma once
// MaterialPropertyMap: what the game's material scripts say about each
// material name (detail texture, environment map and factor, two colours, a
// sound number), filled by the script function addMaterialMapping.  The one
// map object is named "MaterialPropertyMap" and is made by game
// initialisation; entries are only added or overwritten.
//
// Names are matched without regard to case.  Each parameter of a mapping is
// one of "detail: NAME", "environment: NAME [FACTOR]", "color: R G B A A2"
// (missing numbers count 0) or "sound: NUMBER"; the prefixes are matched
// without regard to case.  A name or number longer than 255 characters is cut.

#include "console/simObject.h"
#include "math/mColor.h"

#include <vector>

class MaterialPropertyMap : public SimObject
{
   typedef SimObject Parent;

public:
   struct MapEntry
   {
      StringTableEntry name = nullptr;
      StringTableEntry detailTexture = nullptr;
      StringTableEntry environmentTexture = nullptr;
      F32 environmentFactor = 0.0f;
      S32 sound = -1;
      ColorF color = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
      ColorF color2 = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
   };

   MaterialPropertyMap() = default;
   DECLARE_CONOBJECT(MaterialPropertyMap);

   /// The entry's index, or -1.
   S32 getIndexFromName(const char* name) const;
   /// Null when absent or out of range.
   const MapEntry* getMapEntry(const char* name) const;
   const MapEntry* getMapEntryFromIndex(S32 index) const;
   U32 getEntryCount() const { return U32(mEntries.size()); }

   /// Sets (or overwrites, with a warning) the entry of a material name.
   void addMapping(const char* name, S32 paramCount, const char* const* params);

private:
   std::vector<MapEntry> mEntries;
};
