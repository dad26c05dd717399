// The creator catalogue: building it from mesh names, selections, colours,
// stepping, saving and the ghost's changes.
#include "game/crapHandler.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "math/mRandom.h"
#include "render/shader.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

/// How many characters of a name take part in a comparison.
constexpr size_t CompareLength = 127;

/// Names compare as the "C" locale lowers them: ASCII letters only.
constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

/// Whether a name equals the n characters at b (none of them NUL; b need
/// not end there), over the first CompareLength characters.
bool sameName(const char* a, const char* b, size_t n)
{
   // A null on either side matches nothing, so looking up a null type name ends in "not found".
   if (!a || !b)
      return false;
   // Mostly the very same text, which needs no lowering.
   if (strncmp(a, b, n) == 0 && a[n] == '\0')
      return true;
   // The end of b counts as a NUL at n, so both lengths must agree: "Hat" against "HATS" fails at
   // the fourth character. A shorter a fails at its own NUL, so nothing past its end is read.
   for (size_t i = 0; i < CompareLength; ++i)
   {
      const char wanted = i < n ? b[i] : '\0';
      if (lowerAscii(a[i]) != lowerAscii(wanted))
         return false;
      if (wanted == '\0')
         return true;
   }
   // The first 127 characters agree, so the names count as equal whatever follows.
   return true;
}

bool sameName(const char* a, const char* b) { return b && sameName(a, b, strlen(b)); }

/// The bit of a character in a name's character bits: letters of either
/// case share one, and letters, digits and "-" each have one of their own
/// (other characters share the rest).
constexpr std::array<U8, 256> makeCharBitTable()
{
   // The shared values 37 to 63 are laid down first and the loops below overwrite those of letters
   // (0 to 25), digits (26 to 35) and "-" (36). The largest is 63, so each fits a bit of a U64.
   std::array<U8, 256> table{};
   for (U32 c = 0; c < 256; ++c)
      table[c] = U8(37 + c % 27);
   for (U32 c = 0; c < 26; ++c)
      table['a' + c] = table['A' + c] = U8(c);
   for (U32 c = 0; c < 10; ++c)
      table['0' + c] = U8(26 + c);
   table['-'] = 36;
   return table;
}
constexpr std::array<U8, 256> CharBit = makeCharBitTable();

/// The character bits of the first length characters: a text whose bits
/// are not all among a name's cannot be contained in it.
U64 nameCharBits(const char* text, size_t length)
{
   // "Hat1" sets bits 7, 0, 19 and 27. Order and repeats are lost, so the bits can rule out a
   // match but never prove one.
   U64 bits = 0;
   for (size_t i = 0; i < length; ++i)
      bits |= U64(1) << CharBit[U8(text[i])];
   return bits;
}

/// Whether the first CompareLength characters of an item's name contain the
/// n characters at part (n at most CompareLength, partBits their bits), in
/// any case.
bool containsName(const CrapHandler::CrapItem& item, const char* part, size_t n, U64 partBits)
{
   // A cheap rejection before the scan: "hat" cannot be in "Boots", which lacks the bit of "h".
   // The bits fold case just as lowerAscii does, so no real match is lost.
   if ((partBits & ~item.nameChars) != 0)
      return false;
   const char* name = item.name;
   const size_t length = item.nameLength;
   // The sum at + n is compared, not length - n, which would wrap around for a part longer than
   // the name. An empty part matches at once, so an empty name finds the first item.
   for (size_t at = 0; at + n <= length; ++at)
   {
      size_t i = 0;
      while (i < n && lowerAscii(name[at + i]) == lowerAscii(part[i]))
         ++i;
      if (i == n)
         return true;
   }
   return false;
}

/// The interned form of the length characters at text; a held entry of
/// exactly that text is the one interning would give again.
StringTableEntry internName(StringTableEntry held, const char* text, size_t length)
{
   // A successful strncmp proves that held has at least length characters, which makes reading
   // held[length] valid. Longer texts than 255 go to the string table each time.
   if (held && length <= 255 && strncmp(held, text, length) == 0 && held[length] == '\0')
      return held;
   return StringTable->insertn(text, S32(length));
}

/// The parameter names the catalogue reads and writes, hashed once.
struct CrapParameterNames
{
   U32 name = hashNameNoCase("name");
   U32 baseTexture = hashNameNoCase("baseTexture");
   U32 colors[CrapHandler::NumColors] = {hashNameNoCase("redColor"), hashNameNoCase("greenColor"),
                                         hashNameNoCase("blueColor")};
   U32 toonShader = hashNameNoCase("ToonShader");
};

const CrapParameterNames& names()
{
   // A local static is built at the first call, so the hashes do not depend on the order in which
   // global objects are initialized.
   static const CrapParameterNames sNames;
   return sNames;
}

bool shaderNamed(Shader* shader, const char* typeName)
{
   // A shader belongs to a type when its "name" text equals the type's name in any case. A mesh
   // may carry other shaders too, which recolouring and colour reading pass over.
   ShaderParameter parameter;
   parameter.type = ShaderParameter::Text;
   return shader->getParameter(parameter, names().name) && sameName(parameter.text, typeName);
}

// The count must not be 0; callers test for empty lists and zero variants first. The cast before
// the modulo keeps a negative draw from giving a negative index.
U32 nextRandom(U32 count) { return U32(globalRandom.randI()) % count; }

/// A colour component on the wire: x 255, negative as 0, at most 255.
U32 componentByte(F32 value)
{
   // The negated test also sends NaN to 0. The rest truncates: 0.5 gives 127.5 and so 127, while
   // 1.0 gives 255.
   if (!(value > 0.0f))
      return 0;
   return U32(std::min(value * 255.0f, 255.0f));
}

} // namespace

CrapHandler::CrapHandler()
{
   // Entry i is the name of the body type whose bit is 1 << i.
   for (U32 i = 0; i < 5; ++i)
      mBodyTypeNames[i] = StringTable->insert(getBodyTypeString(1u << i));
}

const char* CrapHandler::getBodyTypeString(U32 bits)
{
   switch (bits)
   {
   case MaleMuscular: return "maleMuscular";
   case MaleChubby: return "maleChubby";
   case FemaleSkinny: return "femaleSkinny";
   case FemaleChubby: return "femaleChubby";
   // Also the answer for 0 and for several bits together, since the cases compare whole values and
   // not single bits.
   default: return "maleSkinny";
   }
}

// --- colours ---------------------------------------------------------------------------

CrapColor CrapHandler::rgbToHsv(F32 r, F32 g, F32 b)
{
   CrapColor hsv;
   hsv.a = 1.0f;
   // Hue, saturation and value all run from 0 to 1. Value is the largest component, saturation the
   // spread relative to it, and hue a fraction of the colour circle starting at red.
   const F32 value = std::max({r, g, b});
   const F32 delta = value - std::min({r, g, b});
   hsv.v = value;
   // A grey has no hue. Leaving here also avoids dividing by delta, and by value when the colour
   // is black.
   if (delta == 0.0f)
   {
      hsv.h = hsv.s = 0.0f;
      return hsv;
   }
   hsv.s = delta / value;
   // Each term tells how far a component lies below the largest, from 1/2 for the largest itself
   // to 2/3 for the smallest. For (1, 0.5, 0) they are 0.5, 0.583 and 0.667, and the hue is db -
   // dg = 0.083.
   const F32 dr = ((value - r) / 6.0f + delta / 2.0f) / delta;
   const F32 dg = ((value - g) / 6.0f + delta / 2.0f) / delta;
   const F32 db = ((value - b) / 6.0f + delta / 2.0f) / delta;
   F32 hue = r == value ? db - dg : g == value ? 1.0f / 3.0f + dr - db : 2.0f / 3.0f + dg - dr;
   // Reds leaning to blue come out below 0: (1, 0, 1) gives 0.5 - 0.667 = -0.167, which wraps to
   // 0.833.
   if (hue < 0.0f)
      hue += 1.0f;
   if (hue > 1.0f)
      hue -= 1.0f;
   hsv.h = hue;
   return hsv;
}

void CrapHandler::hsvToRgb(const CrapColor& hsv, F32 rgb[3])
{
   const F32 value = hsv.v;
   const F32 saturation = hsv.s;
   // Without saturation the hue has no effect, and the result is a grey of the given value.
   if (saturation == 0.0f)
   {
      rgb[0] = rgb[1] = rgb[2] = value;
      return;
   }
   F32 h = hsv.h * 6.0f;
   // Hue 1 is the same red as hue 0 and belongs in the first sector.
   if (h == 6.0f)
      h = 0.0f;
   // The whole part picks one of six sectors of the circle and the fraction f the place within it.
   // For hue 1/12 with saturation and value 1, h is 0.5, so i = 0, f = 0.5, p = 0, t = 0.5 and row
   // 0 gives (1, 0.5, 0), undoing rgbToHsv.
   const F32 i = std::floor(h);
   const F32 f = h - i;
   const F32 p = value * (1.0f - saturation);
   const F32 q = value * (1.0f - saturation * f);
   const F32 t = value * (1.0f - saturation * (1.0f - f));
   const F32 table[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                            {p, q, value}, {t, p, value}, {value, p, q}};
   // Anything outside 0 to 4, such as a negative hue, one above 1 or NaN, falls to row 5, so the
   // table is never indexed out of bounds.
   const S32 row = i >= 0.0f && i <= 4.0f ? S32(i) : 5;
   for (S32 c = 0; c < 3; ++c)
      rgb[c] = table[row][c];
}

void CrapHandler::recolorType(const CrapType& type)
{
   if (!mShapeInstance)
      return;
   // What each colour does is the same for every shader of the type: a
   // colour that keeps all three components leaves the shader's own as it
   // is, and one that sets all three gives one result whatever the shader held.
   bool keepAll[NumColors], setAll[NumColors];
   F32 setRgb[NumColors][3];
   bool anyChange = false;
   for (U32 n = 0; n < NumColors; ++n)
   {
      const CrapColor& wanted = type.colors[n];
      // A component of -1 means "keep the shader's own". A colour with some components at -1 and
      // some set has neither flag and is worked out per shader below.
      keepAll[n] = wanted.h == -1.0f && wanted.s == -1.0f && wanted.v == -1.0f;
      setAll[n] = wanted.h != -1.0f && wanted.s != -1.0f && wanted.v != -1.0f;
      if (setAll[n])
         hsvToRgb(CrapColor{wanted.h, wanted.s, wanted.v, 1.0f}, setRgb[n]);
      anyChange = anyChange || !keepAll[n];
   }
   if (!anyChange)
      return;
   // Reused for each mesh; MaxShaders limits how many shaders of one mesh are looked at.
   Shader* shaders[MaxShaders];
   for (const CrapItem& item : type.items)
      for (S32 mesh : item.objects)
      {
         const S32 count = mShapeInstance->getMeshObjectShaders(shaders, MaxShaders, mesh);
         for (S32 s = 0; s < count; ++s)
         {
            if (!shaderNamed(shaders[s], type.name))
               continue;
            for (U32 n = 0; n < NumColors; ++n)
            {
               if (keepAll[n])
                  continue;
               ShaderParameter parameter;
               parameter.type = ShaderParameter::Float4;
               // The read matters even when all three components are set: only the first three
               // floats are replaced, and the fourth goes back as the shader had it. A shader
               // without this parameter is left alone.
               if (!shaders[s]->getParameter(parameter, names().colors[n]))
                  continue;
               if (setAll[n])
                  std::copy(setRgb[n], setRgb[n] + 3, parameter.floats);
               else
               {
                  const CrapColor& wanted = type.colors[n];
                  // The shader's present colour supplies the components that are kept. Setting
                  // only the hue to 2/3 on (1, 0, 0) keeps saturation and value at 1 and gives (0,
                  // 0, 1).
                  CrapColor hsv = rgbToHsv(parameter.floats[0], parameter.floats[1], parameter.floats[2]);
                  if (wanted.h != -1.0f)
                     hsv.h = wanted.h;
                  if (wanted.s != -1.0f)
                     hsv.s = wanted.s;
                  if (wanted.v != -1.0f)
                     hsv.v = wanted.v;
                  hsvToRgb(hsv, parameter.floats);
               }
               shaders[s]->setParameter(names().colors[n], parameter);
            }
         }
      }
}

CrapColor CrapHandler::readItemColor(const CrapType& type, const CrapItem& item, S32 n) const
{
   CrapColor best;
   // n indexes the hashed parameter names below, so it is checked here for the public getters that
   // pass it on.
   if (!mShapeInstance || n < 0 || n >= S32(NumColors))
      return best;
   Shader* shaders[MaxShaders];
   for (S32 mesh : item.objects)
   {
      const S32 count = mShapeInstance->getMeshObjectShaders(shaders, MaxShaders, mesh);
      for (S32 s = 0; s < count; ++s)
      {
         ShaderParameter parameter;
         parameter.type = ShaderParameter::Float4;
         if (!shaderNamed(shaders[s], type.name) || !shaders[s]->getParameter(parameter, names().colors[n]))
            continue;
         const CrapColor hsv = rgbToHsv(parameter.floats[0], parameter.floats[1], parameter.floats[2]);
         // Of all matching shaders on the item's meshes the one with the highest value wins, and
         // the first one on a tie. When none matches, the default colour is returned with only its
         // alpha set.
         if (hsv.v > best.v)
            best = hsv;
      }
   }
   best.a = 1.0f;
   return best;
}

// --- building --------------------------------------------------------------------------

void CrapHandler::setShapeInstance(TSShapeInstance* instance)
{
   mShapeInstance = instance;
   // Items hold mesh indices of the instance they were built from, so the catalogue cannot outlive
   // it.
   if (!instance || !instance->getShape())
   {
      mItemTypes.clear();
      return;
   }
   const TSShape* shape = instance->getShape();
   // The catalogue being replaced lends its storage to the new one, slot by
   // slot, and its names where they are the same text: building again over
   // the same shape allocates and interns nothing.  A new type's colours
   // keep all their components, so its shaders keep the shape's colours and
   // nothing is recoloured here.  Meshes of one type mostly stand together:
   // the type of the mesh before is tried first.
   size_t builtTypes = 0;
   mBuiltItems.clear();
   S32 lastType = -1;
   for (S32 i = 0; i < S32(instance->meshObjects.size()); ++i)
   {
      // "TYPE_ITEM": the item ends at the next "_", or without one at the
      // first "-".
      const char* meshName = instance->meshObjects[size_t(i)].getName(shape);
      // A leading "_" would give an empty type name, and a name without any "_" is no catalogue
      // mesh; both are skipped and keep their visibility.
      if (!meshName || meshName[0] == '_')
         continue;
      const char* underscore = strchrnul(meshName, '_');
      if (*underscore != '_')
         continue;
      const size_t typeLength = size_t(underscore - meshName);
      const char* itemStart = underscore + 1;
      // "hair_Long-a_1" is type "hair" and item "Long-a". In "hair_Long-a" no second "_" follows,
      // so the "-" ends the item and it is "Long".
      const char* itemEnd = strchrnul(itemStart, '_');
      if (*itemEnd != '_')
      {
         if (const void* dash = memchr(itemStart, '-', size_t(itemEnd - itemStart)))
            itemEnd = static_cast<const char*>(dash);
      }
      const size_t itemLength = size_t(itemEnd - itemStart);
      const size_t comparedLength = std::min(itemLength, CompareLength);
      const U64 itemBits = nameCharBits(itemStart, comparedLength);

      S32 t = lastType;
      // The name is compared without its terminator, since in meshName an "_" follows it.
      if (t < 0 || !sameName(mItemTypes[size_t(t)].name, meshName, typeLength))
      {
         t = -1;
         const U64 typeBits = nameCharBits(meshName, std::min(typeLength, CompareLength));
         // Only the first builtTypes slots belong to the new catalogue; those after them still
         // hold old types. Equal names have equal bits, so differing bits spare the text
         // comparison.
         for (size_t k = 0; k < builtTypes && t < 0; ++k)
            if (mItemTypes[k].nameChars == typeBits && sameName(mItemTypes[k].name, meshName, typeLength))
               t = S32(k);
      }
      if (t < 0)
      {
         startType(builtTypes, meshName, typeLength);
         t = S32(builtTypes++);
      }
      lastType = t;
      // The reference is taken after startType, which may grow mItemTypes and move its elements.
      CrapType& type = mItemTypes[size_t(t)];
      // An item matches when its name is contained in one already built, so mesh order counts:
      // "Hat" after "TopHat" adds its mesh to "TopHat", whereas "TopHat" after "Hat" becomes an
      // item of its own.
      const S32 found = findItemIn(type, mBuiltItems[size_t(t)], itemStart, comparedLength, itemBits);
      if (found < 0)
         addItem(type, size_t(t), itemStart, itemLength, itemBits, i);
      else
         type.items[size_t(found)].objects.push_back(i);
      // Every catalogued mesh starts hidden, matching the selection of -1; showItem makes meshes
      // visible again.
      setMeshVisible(i, false);
   }
   // What the last catalogue held beyond the new one goes.
   mItemTypes.erase(mItemTypes.begin() + std::ptrdiff_t(builtTypes), mItemTypes.end());
   for (size_t t = 0; t < builtTypes; ++t)
   {
      std::vector<CrapItem>& items = mItemTypes[t].items;
      items.erase(items.begin() + std::ptrdiff_t(mBuiltItems[t]), items.end());
   }
}

CrapHandler::CrapType& CrapHandler::startType(size_t t, const char* name, size_t length)
{
   // Types are started in slot order, so t is at most the size: either an old slot is reused or
   // exactly one is appended.
   if (t == mItemTypes.size())
      mItemTypes.emplace_back();
   CrapType& type = mItemTypes[t];
   type.name = internName(type.name, name, length);
   type.nameChars = nameCharBits(name, std::min(length, CompareLength));
   std::fill(type.colors, type.colors + NumColors, CrapColor());
   type.selected = -1;
   type.changed = false;
   // Types start in order, so this entry lands at index t and counts the items built for that type
   // so far.
   mBuiltItems.push_back(0);
   return type;
}

void CrapHandler::addItem(CrapType& type, size_t t, const char* name, size_t length, U64 bits, S32 mesh)
{
   // The counter, not items.size(), tells where the new items end, because the vector may still
   // hold items of the former catalogue. It is a reference, so the increment below is kept.
   size_t& built = mBuiltItems[t];
   if (built == type.items.size())
      type.items.emplace_back();
   CrapItem& item = type.items[built++];
   item.excludedBodyTypes = 0;
   item.name = internName(item.name, name, length);
   // Clearing keeps the allocated storage for the meshes to come.
   item.objects.clear();
   item.objects.push_back(mesh);
   // The interned name is the text or a case variant of it, cut at 255.
   item.nameLength = U32(std::min(length, CompareLength));
   item.nameChars = bits;
}

void CrapHandler::setMeshVisible(S32 mesh, bool visible)
{
   // Without an instance, or for an index it does not have, nothing happens. Visibility is used as
   // a switch, fully on or fully off.
   if (mShapeInstance && mesh >= 0 && size_t(mesh) < mShapeInstance->meshObjects.size())
      mShapeInstance->meshObjects[size_t(mesh)].visibility = visible ? 1.0f : 0.0f;
}

// --- finding ---------------------------------------------------------------------------

S32 CrapHandler::findItemType(const char* typeName) const
{
   for (size_t t = 0; t < mItemTypes.size(); ++t)
      if (sameName(mItemTypes[t].name, typeName))
         return S32(t);
   return -1;
}

CrapHandler::CrapType* CrapHandler::typeNamed(const char* typeName)
{
   // The pointer goes into mItemTypes and holds only until the catalogue is built again.
   const S32 t = findItemType(typeName);
   return t >= 0 ? &mItemTypes[size_t(t)] : nullptr;
}

const CrapHandler::CrapType* CrapHandler::typeNamed(const char* typeName) const
{
   const S32 t = findItemType(typeName);
   return t >= 0 ? &mItemTypes[size_t(t)] : nullptr;
}

const CrapHandler::CrapType* CrapHandler::getItemType(S32 type) const
{
   return type >= 0 && size_t(type) < mItemTypes.size() ? &mItemTypes[size_t(type)] : nullptr;
}

StringTableEntry CrapHandler::getItemTypeName(S32 type) const
{
   const CrapType* found = getItemType(type);
   return found ? found->name : nullptr;
}

S32 CrapHandler::getNumItems(const char* typeName) const
{
   const CrapType* type = typeNamed(typeName);
   return type ? S32(type->items.size()) : 0;
}

StringTableEntry CrapHandler::getItemName(S32 type, S32 item) const
{
   const CrapType* found = getItemType(type);
   if (!found || item < 0 || size_t(item) >= found->items.size())
      return nullptr;
   return found->items[size_t(item)].name;
}

StringTableEntry CrapHandler::getItemName(const char* typeName, S32 item) const
{
   // An unknown type gives -1, which the index form answers with null.
   return getItemName(findItemType(typeName), item);
}

S32 CrapHandler::findItem(const char* typeName, const char* itemName) const
{
   const CrapType* type = typeNamed(typeName);
   if (!type || !itemName)
      return -1;
   // Cut to 127 characters because containsName accepts no longer part. The search gives the first
   // item containing the text, in any case, not necessarily one that equals it.
   const size_t length = std::min(strlen(itemName), CompareLength);
   return findItemIn(*type, type->items.size(), itemName, length, nameCharBits(itemName, length));
}

S32 CrapHandler::findItemIn(const CrapType& type, size_t count, const char* itemName, size_t length, U64 bits)
{
   // The count is passed separately because during building the entries beyond it are leftovers of
   // the former catalogue.
   for (size_t i = 0; i < count; ++i)
      if (containsName(type.items[i], itemName, length, bits))
         return S32(i);
   return -1;
}

S32 CrapHandler::getSelectedIndex(const char* typeName) const
{
   const CrapType* type = typeNamed(typeName);
   return type ? type->selected : -1;
}

StringTableEntry CrapHandler::getSelectedItemName(const char* typeName) const
{
   const CrapType* type = typeNamed(typeName);
   // With nothing selected the index is -1, which getItemName turns into null.
   return type ? getItemName(findItemType(typeName), type->selected) : nullptr;
}

// --- selecting -------------------------------------------------------------------------

void CrapHandler::showItem(CrapType& type, S32 item)
{
   // The old item is hidden before the new one is shown, so selecting the current item again
   // leaves it visible; the other way round would hide it. The caller guarantees that item is a
   // valid index.
   if (type.selected >= 0 && size_t(type.selected) < type.items.size())
      for (S32 mesh : type.items[size_t(type.selected)].objects)
         setMeshVisible(mesh, false);
   for (S32 mesh : type.items[size_t(item)].objects)
      setMeshVisible(mesh, true);
   type.selected = item;
   // Set even when the selection stays the same; packChanges writes the types so marked.
   type.changed = true;
}

bool CrapHandler::selectItem(const char* typeName, const char* itemName)
{
   CrapType* type = typeNamed(typeName);
   const S32 item = findItem(typeName, itemName);
   if (!type || item < 0)
      return false;
   showItem(*type, item);
   return true;
}

bool CrapHandler::selectItemByIndex(const char* typeName, S32 item)
{
   StringTableEntry name = getItemName(typeName, item);
   if (!name)
   {
      Con::errorf("Error selecting CRaP item type");
      return false;
   }
   // Going by name still ends at the same index: building never adds an item whose name is
   // contained in an earlier one, so the first match is the item itself.
   return selectItem(typeName, name);
}

void CrapHandler::deselectItemType(S32 type)
{
   if (type < 0 || size_t(type) >= mItemTypes.size())
      return;
   CrapType& found = mItemTypes[size_t(type)];
   // Hides the meshes of every item, not just the selected one, so the type is hidden whatever was
   // shown before.
   for (const CrapItem& item : found.items)
      for (S32 mesh : item.objects)
         setMeshVisible(mesh, false);
   found.selected = -1;
   found.changed = true;
}

void CrapHandler::deselectItemType(const char* typeName) { deselectItemType(findItemType(typeName)); }

bool CrapHandler::isExcluded(const CrapType& type, S32 item, U32 bodyTypes) const
{
   // One shared bit is enough to exclude. With bodyTypes 0 nothing is excluded.
   return (type.items[size_t(item)].excludedBodyTypes & bodyTypes) != 0;
}

bool CrapHandler::stepItem(const char* typeName, S32 from, U32 bodyTypes, bool forward)
{
   const CrapType* type = typeNamed(typeName);
   if (!type || type->items.empty())
      return false;
   const S32 n = S32(type->items.size());
   S32 d = from;
   // At most n steps: with every item excluded and nothing selected the
   // start is never met again.
   for (S32 steps = 0; steps < n; ++steps)
   {
      // Wraps at both ends: with 4 items, forward from 3 gives 0 and backward from 0 gives 3.
      // Forward from -1, where nothing is selected, begins at item 0.
      d = forward ? (d + 1) % n : (d + n - 1) % n;
      // C++ keeps the sign in a remainder, so a start below -1 needs this: with n = 4 and from =
      // -7, forward gives -2 and this makes it 2.
      d = (d % n + n) % n;
      // Coming round to the start ends the search even if that item is excluded, so a type whose
      // other items are all excluded keeps it. With 4 items, from 3 and only item 0 excluded,
      // forward picks 1.
      if (!isExcluded(*type, d, bodyTypes) || d == from)
         return selectItem(typeName, type->items[size_t(d)].name);
   }
   return false;
}

bool CrapHandler::stepSelectedItem(const char* typeName, U32 bodyTypes, bool forward)
{
   return stepItem(typeName, getSelectedIndex(typeName), bodyTypes, forward);
}

void CrapHandler::randomize(U32 bodyTypes)
{
   for (CrapType& type : mItemTypes)
   {
      if (type.items.empty())
         continue;
      const S32 k = S32(nextRandom(U32(type.items.size())));
      // An excluded draw moves on to the next allowed item. Since k is a valid index, the walk
      // ends at k itself when every item is excluded, so each type with items gets a selection.
      if (isExcluded(type, k, bodyTypes))
         stepItem(type.name, k, bodyTypes, true);
      else
         showItem(type, k);
   }
}

StringTableEntry CrapHandler::getPrevItemName(const char* typeName, const char* itemName) const
{
   const CrapType* type = typeNamed(typeName);
   if (!type || type->items.empty())
      return nullptr;
   const S32 n = S32(type->items.size());
   const S32 at = findItem(typeName, itemName);
   // Steps back with wrap-around. An unknown name counts as standing before the first item and
   // gives the last.
   return type->items[size_t(at < 0 ? n - 1 : (at + n - 1) % n)].name;
}

StringTableEntry CrapHandler::getNextItemName(const char* typeName, const char* itemName) const
{
   const CrapType* type = typeNamed(typeName);
   if (!type || type->items.empty())
      return nullptr;
   const S32 n = S32(type->items.size());
   // An unknown name is -1, so adding 1 gives the first item; after the last item the modulo wraps
   // to the first as well.
   return type->items[size_t((findItem(typeName, itemName) + 1) % n)].name;
}

// --- colours of types and items --------------------------------------------------------

bool CrapHandler::getItemTypeColors(const char* typeName, CrapColor colors[NumColors]) const
{
   const CrapType* type = typeNamed(typeName);
   if (!type)
      return false;
   // These are the wanted colours, where -1 marks a component that is kept; getItemColor reads the
   // colours actually in the shaders.
   std::copy(type->colors, type->colors + NumColors, colors);
   return true;
}

bool CrapHandler::setItemTypeColors(const char* typeName, const CrapColor colors[NumColors])
{
   CrapType* type = typeNamed(typeName);
   if (!type)
      return false;
   // Stored before recolorType, which takes the wanted colours from the type. Components at -1
   // leave the shaders' current values, not the ones they were loaded with.
   std::copy(colors, colors + NumColors, type->colors);
   recolorType(*type);
   type->changed = true;
   return true;
}

CrapColor CrapHandler::getItemColor(const char* typeName, S32 n) const
{
   const CrapType* type = typeNamed(typeName);
   if (!type)
      return CrapColor();
   // With nothing selected there are no meshes to read from. Only "mouth" still answers, with its
   // stored first colour whatever n is.
   if (type->selected < 0 || size_t(type->selected) >= type->items.size())
      return sameName(type->name, "mouth") ? type->colors[0] : CrapColor();
   return readItemColor(*type, type->items[size_t(type->selected)], n);
}

CrapColor CrapHandler::getItemTypeColor(const char* typeName, const char* itemName, S32 n) const
{
   const CrapType* type = typeNamed(typeName);
   // The item need not be selected, because shaders are read from hidden meshes too.
   const S32 item = findItem(typeName, itemName);
   if (!type || item < 0)
      return CrapColor();
   return readItemColor(*type, type->items[size_t(item)], n);
}

bool CrapHandler::isItemTypeHidden(S32 type) const
{
   // An unknown type or a missing instance counts as hidden. One visible mesh in any item is
   // enough for "not hidden".
   const CrapType* found = getItemType(type);
   if (!found || !mShapeInstance)
      return true;
   for (const CrapItem& item : found->items)
      for (S32 mesh : item.objects)
         if (mShapeInstance->meshObjects[size_t(mesh)].visibility > 0.0f)
            return false;
   return true;
}

bool CrapHandler::isItemTypeHidden(const char* typeName) const
{
   return isItemTypeHidden(findItemType(typeName));
}

// --- saved choices and the story -------------------------------------------------------

void CrapHandler::saveChoices(bool isMale)
{
   mSavedItems.clear();
   for (size_t t = 0; t < mItemTypes.size(); ++t)
   {
      const CrapType& type = mItemTypes[t];
      CrapItemSave save;
      save.typeName = type.name;
      // Null when nothing is selected; applySavedItems takes that as a wish to leave the selection
      // alone.
      save.itemName = getItemName(S32(t), type.selected);
      std::copy(type.colors, type.colors + NumColors, save.colors);
      mSavedItems.push_back(save);
   }
   // mIsMale still tells the former body, to which the choices just collected belong. On a change
   // they are stored in that body's list, and the new body's own list, if it has one, becomes
   // current. Without one the choices just made carry over.
   if (isMale && !mIsMale)
   {
      mFemaleSavedItems = mSavedItems;
      if (!mMaleSavedItems.empty())
         mSavedItems = mMaleSavedItems;
   }
   else if (!isMale && mIsMale)
   {
      mMaleSavedItems = mSavedItems;
      if (!mFemaleSavedItems.empty())
         mSavedItems = mFemaleSavedItems;
   }
   // Updated last, since the tests above compare the new value with the former one.
   mIsMale = isMale;
}

void CrapHandler::applySavedItems(U32 bodyTypes)
{
   for (size_t t = 0; t < mItemTypes.size(); ++t)
   {
      CrapType& type = mItemTypes[t];
      S32 chosen = -1;
      bool keepNone = false;
      for (const CrapItemSave& save : mSavedItems)
      {
         if (!sameName(save.typeName, type.name))
            continue;
         // Colours are restored before the item is looked at, so they apply even when the save
         // names no item or one that no longer exists.
         setItemTypeColors(type.name, save.colors);
         if (!save.itemName)
         {
            // A save without an item name leaves the type's selection as it is and, unlike a name
            // that is not found, leads to no random pick.
            keepNone = true;
            break;
         }
         // For "hands" only gloved or bare is carried over: a save naming any "Glove" item picks
         // the first item with "Glove" in its name, and any other save the first without. These
         // tests are case-sensitive, unlike the other name searches here.
         if (strcmp(type.name, "hands") == 0)
         {
            const bool gloved = strstr(save.itemName, "Glove") != nullptr;
            for (size_t i = 0; i < type.items.size() && chosen < 0; ++i)
               if ((strstr(type.items[i].name, "Glove") != nullptr) == gloved)
                  chosen = S32(i);
         }
         else
            chosen = findItem(type.name, save.itemName);
      }
      if (keepNone || type.items.empty())
         continue;
      // Reached when no save names this type or its item was not found.
      if (chosen < 0)
         chosen = S32(nextRandom(U32(type.items.size())));
      // A saved item may be excluded for the body types given now; the next allowed one then
      // replaces it.
      if (isExcluded(type, chosen, bodyTypes))
         stepItem(type.name, chosen, bodyTypes, true);
      else
         showItem(type, chosen);
   }
}

void CrapHandler::syncWithGameState(const StoryChoices& story, bool huesOnly)
{
   // The story keeps a fixed number of entries: later types keep theirs.
   const size_t count = std::min(mItemTypes.size(), size_t(story.count));
   for (size_t t = 0; t < count; ++t)
   {
      CrapType& type = mItemTypes[t];
      const S32 part = story.parts ? story.parts[t] : -1;
      // A negative or too large part leaves the selection unchanged but the colours below are
      // still applied.
      if (part >= 0 && size_t(part) < type.items.size())
         showItem(type, part);
      CrapColor colors[NumColors];
      for (U32 n = 0; n < NumColors; ++n)
      {
         const CrapColor stored = story.colors[n] ? story.colors[n][t] : CrapColor();
         // With huesOnly the type's saturation and value stay and only the hue comes from the
         // story. Where the story has no array for a colour, the default colour stands in.
         colors[n] = huesOnly ? type.colors[n] : stored;
         if (huesOnly)
            colors[n].h = stored.h;
      }
      setItemTypeColors(type.name, colors);
   }
}

void CrapHandler::randomizeToonTextures()
{
   if (!mShapeInstance)
      return;
   Shader* shaders[MaxShaders];
   const S32 count = mShapeInstance->getMaterialShaders(shaders, MaxShaders, names().toonShader);
   for (S32 s = 0; s < count; ++s)
   {
      ShaderParameter parameter;
      parameter.type = ShaderParameter::TexturePath;
      if (!shaders[s]->getParameter(parameter, names().baseTexture) || !parameter.text)
         continue;
      const std::string texture = parameter.text;
      size_t underscores[16];
      size_t found = 0;
      // Notes the first sixteen underscores; the last two noted enclose the count.
      for (size_t at = texture.find('_'); at != std::string::npos && found < 16; at = texture.find('_', at + 1))
         underscores[found++] = at;
      if (found < 2)
         continue;
      // "head_4_2" has its underscores at 4 and 6, giving prefix "head", count 4 and suffix "2".
      // The new name is "head_4_" followed by 0 to 3. Count and suffix must be digits only, or the
      // texture is left as it is.
      const size_t second = underscores[found - 2], last = underscores[found - 1];
      const std::string prefix = texture.substr(0, std::min<size_t>(second, 255));
      const std::string countText = texture.substr(second + 1, std::min<size_t>(last - second - 1, 3));
      const std::string suffix = texture.substr(last + 1, 3);
      // The cast is needed because isdigit is undefined for negative values, which a plain char
      // can hold.
      auto digits = [](const std::string& text) {
         return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isdigit((unsigned char)c); });
      };
      const S32 variants = digits(countText) ? atoi(countText.c_str()) : 0;
      // A count of 0 offers no variant to pick.
      if (variants <= 0 || !digits(suffix))
         continue;
      // Large enough for the longest result: 255 characters of prefix, two underscores, a count
      // and a pick of up to three digits each, and the terminator.
      char name[300];
      snprintf(name, sizeof(name), "%s_%i_%i", prefix.c_str(), variants, S32(nextRandom(U32(variants))));
      parameter.text = name;
      shaders[s]->setParameter(names().baseTexture, parameter);
   }
}

// --- the ghost's changes ---------------------------------------------------------------

void CrapHandler::packChanges(BitStream* stream)
{
   // Counted in a pass of its own, because the count precedes the entries in the stream.
   U32 changed = 0;
   for (const CrapType& type : mItemTypes)
      changed += type.changed ? 1 : 0;
   // Eight bits hold the count: later changes wait for the next update.
   changed = std::min(changed, 255u);
   stream->writeInt(S32(changed), ChangeCountBits);
   U32 written = 0;
   for (size_t t = 0; t < mItemTypes.size() && written < changed; ++t)
   {
      CrapType& type = mItemTypes[t];
      if (!type.changed)
         continue;
      stream->writeInt(S32(t), 8);
      // 255 stands for no selection. Where the reader's type has no item of that number, it shows
      // nothing new and takes only the colours.
      stream->writeInt(type.selected < 0 ? 255 : type.selected, 8);
      for (const CrapColor& color : type.colors)
         for (F32 component : {color.h, color.s, color.v})
            stream->writeInt(S32(componentByte(component)), 8);
      // Cleared only for types actually written; those beyond the limit keep their mark.
      type.changed = false;
      ++written;
   }
}

void CrapHandler::unpackChanges(BitStream* stream)
{
   const U32 count = U32(stream->readInt(ChangeCountBits));
   // The count comes from the stream, so the loop also ends as soon as the stream runs short.
   for (U32 e = 0; e < count && stream->isValid(); ++e)
   {
      const U32 index = U32(stream->readInt(8));
      const U32 item = U32(stream->readInt(8));
      CrapColor colors[NumColors];
      for (CrapColor& color : colors)
      {
         // Undoes the scaling with a small loss: 0.5 travels as 127 and returns as about 0.498.
         // The result lies in 0 to 1 and is never -1, so recolorType replaces all three
         // components.
         color.h = F32(stream->readInt(8)) / 255.0f;
         color.s = F32(stream->readInt(8)) / 255.0f;
         color.v = F32(stream->readInt(8)) / 255.0f;
         color.a = 1.0f;
      }
      // Tested only after the entry's eleven bytes are read, so an unknown type is skipped and the
      // next entry still starts at the right place.
      if (!stream->isValid() || index >= mItemTypes.size())
         continue;
      CrapType& type = mItemTypes[index];
      if (item < type.items.size())
         showItem(type, S32(item));
      std::copy(colors, colors + NumColors, type.colors);
      recolorType(type);
   }
}

void CrapHandler::dump() const
{
   const char* rule = "=============================================";
   Con::printf("%s", rule);
   for (const CrapType& type : mItemTypes)
   {
      Con::printf("%s", type.name);
      for (const CrapItem& item : type.items)
         Con::printf("  %s", item.name);
   }
   Con::printf("%s", rule);
}
