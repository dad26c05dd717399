#pragma once
// CrapHandler: the character creator's catalogue over one shape instance.
//
// A creator shape holds every piece a character can wear as mesh objects
// named "TYPE_ITEM" (the item ends at the next "_", or without one at the
// first "-"): "shirt_red" and "shirt_red-lod" are two meshes of the item
// red of the type shirt.  A mesh whose name has no "_", or starts with one,
// is no part of the catalogue.  Types and items keep the order in which the
// shape's meshes first name them; an item name that is contained in an
// earlier item's name joins that item (items are found by containment).
//
// Each type selects at most one item, whose meshes are visible (the shape
// instance's mesh-object visibility), and keeps three colours in hue,
// saturation and value.  A colour recolours the toon shaders of the type's
// meshes whose "name" parameter is the type: colour 0 their "redColor",
// 1 "greenColor", 2 "blueColor"; a component of -1 keeps the shader's own.
// A colour that keeps all three leaves the shader's colour exactly as it
// is (the turn to HSV and back would move it by rounding).
//
// Names are compared without regard to case, at most 127 characters of
// them.  Types, items and mesh indices live as long as the shape instance,
// which the owner keeps alive.
//
// packChanges writes what changed since the last call, for the ghost:
//   count of changed types          8 bits
//   per type: type index            8 bits
//             selected item         8 bits (255: none, the receiver keeps its own)
//             3 colours x (h, s, v) 8 bits each, component x 255 (negative as 0)

#include "core/stringTable.h"
#include "platform/types.h"

#include <vector>

class BitStream;
class TSShapeInstance;

/// A creator colour: hue (0 to 1), saturation, value, alpha.  -1 in a
/// component means "keep the shader's own".
struct CrapColor
{
   F32 h = -1.0f, s = -1.0f, v = -1.0f, a = 1.0f;
};

class CrapHandler
{
public:
   /// Body-type bits, the values of the game state's bodyType.
   enum BodyType : U32
   {
      MaleSkinny = 1,
      MaleMuscular = 2,
      MaleChubby = 4,
      FemaleSkinny = 8,
      FemaleChubby = 16,
      MaleBodyTypes = MaleSkinny | MaleMuscular | MaleChubby,
   };
   static constexpr U32 NumColors = 3;
   /// The shaders looked at per mesh or per material list.
   static constexpr S32 MaxShaders = 256;

   struct CrapItem
   {
      /// Body types the item is not offered for.
      U32 excludedBodyTypes = 0;
      StringTableEntry name = nullptr;
      std::vector<S32> objects;
      /// The compared part of the name: its length (at most 127) and one bit
      /// per lowered character (c & 63), a quick test that a text cannot be
      /// contained in it.
      U32 nameLength = 0;
      U64 nameChars = 0;
   };
   struct CrapType
   {
      StringTableEntry name = nullptr;
      /// The character bits of the name's compared part (as CrapItem's).
      U64 nameChars = 0;
      std::vector<CrapItem> items;
      CrapColor colors[NumColors];
      S32 selected = -1;
      /// Set by every change of selection or colours, cleared when sent.
      bool changed = false;
   };
   struct CrapItemSave
   {
      StringTableEntry typeName = nullptr;
      StringTableEntry itemName = nullptr; ///< null: the type had no selection
      CrapColor colors[NumColors];
   };
   /// The game state's creator record: per type the item number and the
   /// three colours, count entries each.
   struct StoryChoices
   {
      const S32* parts = nullptr;
      const CrapColor* colors[NumColors] = {};
      U32 count = 0;
   };

   CrapHandler();

   /// Rebuilds the catalogue from the instance's mesh names (the saved
   /// choices stay); every catalogued mesh starts hidden.  Null empties it.
   void setShapeInstance(TSShapeInstance* instance);
   TSShapeInstance* getShapeInstance() const { return mShapeInstance; }

   S32 getNumItemTypes() const { return S32(mItemTypes.size()); }
   StringTableEntry getItemTypeName(S32 type) const;
   S32 findItemType(const char* typeName) const;
   bool hasItemType(const char* typeName) const { return findItemType(typeName) >= 0; }
   const CrapType* getItemType(S32 type) const;
   S32 getNumItems(const char* typeName) const;
   StringTableEntry getItemName(S32 type, S32 item) const;
   StringTableEntry getItemName(const char* typeName, S32 item) const;
   /// The first item whose name contains itemName, or -1.
   S32 findItem(const char* typeName, const char* itemName) const;
   bool hasItem(const char* typeName, const char* itemName) const { return findItem(typeName, itemName) >= 0; }
   S32 getSelectedIndex(const char* typeName) const;
   StringTableEntry getSelectedItemName(const char* typeName) const;

   bool selectItem(const char* typeName, const char* itemName);
   bool selectItemByIndex(const char* typeName, S32 item);
   void deselectItemType(S32 type);
   void deselectItemType(const char* typeName);
   /// The next (or previous) item from the index not excluded for the body
   /// types, wrapping; false when the type has no items or all are excluded.
   bool stepItem(const char* typeName, S32 from, U32 bodyTypes, bool forward);
   bool stepSelectedItem(const char* typeName, U32 bodyTypes, bool forward);
   void randomize(U32 bodyTypes);
   /// Wrapping; an item the type lacks gives the last (prev) or the first
   /// (next) item; null for a type not catalogued or without items.
   StringTableEntry getPrevItemName(const char* typeName, const char* itemName) const;
   StringTableEntry getNextItemName(const char* typeName, const char* itemName) const;

   bool getItemTypeColors(const char* typeName, CrapColor colors[NumColors]) const;
   bool setItemTypeColors(const char* typeName, const CrapColor colors[NumColors]);
   /// Colour n as the selected item's shaders show it (the brightest).
   CrapColor getItemColor(const char* typeName, S32 n) const;
   CrapColor getItemTypeColor(const char* typeName, const char* itemName, S32 n) const;
   bool isItemTypeHidden(S32 type) const;
   bool isItemTypeHidden(const char* typeName) const;

   /// Snapshots the choices into the saved list and keeps one list per sex.
   void saveChoices(bool isMale);
   void applySavedItems(U32 bodyTypes);
   const std::vector<CrapItemSave>& getSavedItems() const { return mSavedItems; }
   /// Takes the story's item numbers and colours (only the hues when asked).
   void syncWithGameState(const StoryChoices& story, bool huesOnly);
   /// Gives every toon shader whose base texture is "NAME_COUNT_N" a random
   /// variant N below COUNT.
   void randomizeToonTextures();

   /// packChanges writes a count in ChangeCountBits bits, then each change.
   void packChanges(BitStream* stream);
   void unpackChanges(BitStream* stream);
   static constexpr S32 ChangeCountBits = 8;
   /// Whether packChanges has any change to write (most updates have none,
   /// and then it writes a count of 0 alone).
   bool hasChanges() const
   {
      for (const CrapType& type : mItemTypes)
         if (type.changed)
            return true;
      return false;
   }
   /// Lists the types and items on the console.
   void dump() const;

   static const char* getBodyTypeString(U32 bits);
   /// Components in 0..1 (the hue wraps into 0..1).
   static CrapColor rgbToHsv(F32 r, F32 g, F32 b);
   static void hsvToRgb(const CrapColor& hsv, F32 rgb[3]);

private:
   CrapType* typeNamed(const char* typeName);
   const CrapType* typeNamed(const char* typeName) const;
   /// The first of the type's first count items whose name contains the
   /// length (at most 127) characters at itemName, of character bits bits.
   static S32 findItemIn(const CrapType& type, size_t count, const char* itemName, size_t length, U64 bits);
   /// Makes slot t of the catalogue being built the type named by the length
   /// characters at name, reusing the storage the slot held.
   CrapType& startType(size_t t, const char* name, size_t length);
   /// Appends an item with one mesh to type t being built; bits are the
   /// character bits of the name's compared part.
   void addItem(CrapType& type, size_t t, const char* name, size_t length, U64 bits, S32 mesh);
   void showItem(CrapType& type, S32 item);
   void setMeshVisible(S32 mesh, bool visible);
   void recolorType(const CrapType& type);
   bool isExcluded(const CrapType& type, S32 item, U32 bodyTypes) const;
   CrapColor readItemColor(const CrapType& type, const CrapItem& item, S32 n) const;

   TSShapeInstance* mShapeInstance = nullptr;
   std::vector<CrapType> mItemTypes;
   /// While the catalogue is built: how many items of each type are built
   /// (the rest of the type's items are the last catalogue's storage).
   std::vector<size_t> mBuiltItems;
   StringTableEntry mBodyTypeNames[5];
   std::vector<CrapItemSave> mSavedItems;
   std::vector<CrapItemSave> mMaleSavedItems;
   std::vector<CrapItemSave> mFemaleSavedItems;
   bool mIsMale = true;
};
