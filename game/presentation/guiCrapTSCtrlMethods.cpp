// GuiCrapTSCtrl's script interface: stepping, randomising and colouring the
// items, the face parts, the body type, the camera speeds, and the choices
// carried to and from the game state; with the conversions between the
// catalogue's hue-saturation-value colours and the scripts' "R G B" texts.
#include "game/presentation/guiCrapTSCtrl.h"

#include "console/console.h"
#include "game/combat/gameState.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

/// Room of the texts the methods return.
constexpr U32 ResultSize = 256;

// The catalogue and the face cache may hold null for a name, while a console method must hand back
// a string, so null becomes "".
const char* text(StringTableEntry name) { return name ? name : ""; }

// Script passes colour indices as text, so each setter and getter tests them here before indexing
// an array of NumColors entries or asking the catalogue.
bool validColorIndex(S32 n) { return n >= 0 && n < S32(CrapHandler::NumColors); }

/// A channel from 0..1 (or beyond) to 0..255, the integer part.
S32 channelByte(F32 value)
{
   // Written as a negated test so that a value that is not a number also gives 0; converting one
   // to an integer would be undefined.
   if (!(value > 0.0f))
      return 0;
   // The upper test comes before the cast, so huge or infinite values never reach it either. 127.9
   // gives 127.
   return value >= 255.0f ? 255 : S32(value);
}

const char* hueText(const CrapColor& color)
{
   // The text lives in a console return buffer because it has to outlast this function.
   char* out = Con::getReturnBuffer(ResultSize);
   std::snprintf(out, ResultSize, "%g", F64(color.h));
   return out;
}

// A null factor means no scaling; formatIRGB then skips its rounding step as well.
const char* irgbText(const CrapColor& color, const F32* factor)
{
   char* out = Con::getReturnBuffer(ResultSize);
   GuiCrapTSCtrl::formatIRGB(color, factor, out, ResultSize);
   return out;
}

/// Steps a face part's cached name through the items of its base type.
void stepFacePart(GuiCrapTSCtrl* view, S32 face, bool forward)
{
   // Only the view's cached name moves. The catalogue's selection is left alone here and catches
   // up when enumerateCrap selects the cached names.
   CrapHandler& crap = view->getCrap();
   const char* type = GuiCrapTSCtrl::FaceTypes[face];
   const char* name = GuiCrapTSCtrl::faceItemName(view->getFaceName(face));
   StringTableEntry next = forward ? crap.getNextItemName(type, name) : crap.getPrevItemName(type, name);
   // Null means the catalogue offers no neighbour, and the cached name then stays.
   if (next)
      view->setFaceName(face, next);
}

// argv[0] and argv[1] are the method and the object, so the script's own arguments start at 2. A
// direction left out counts as forward.
bool forwardArgument(S32 argc, const char** argv, S32 at) { return argc <= at || strToBool(argv[at]); }

} // namespace

CrapColor GuiCrapTSCtrl::colorFromIRGB(const char* rgbText)
{
   // sscanf leaves the variables it cannot fill untouched, so these zeros are what missing numbers
   // read as.
   S32 red = 0, green = 0, blue = 0;
   std::sscanf(rgbText, "%d %d %d", &red, &green, &blue);
   constexpr F32 ByteToUnit = 0.003921569f;
   // The mask wraps rather than clamps: "300 -1 256" is read as 44, 255, 0.
   return CrapHandler::rgbToHsv(F32(red & 0xFF) * ByteToUnit, F32(green & 0xFF) * ByteToUnit,
                                F32(blue & 0xFF) * ByteToUnit);
}

void GuiCrapTSCtrl::formatIRGB(const CrapColor& hsv, const F32* factor, char* out, U32 size)
{
   F32 rgb[3];
   CrapHandler::hsvToRgb(hsv, rgb);
   S32 channels[3];
   for (S32 c = 0; c < 3; ++c)
   {
      // Truncates, so a channel of 0.5 (127.5) becomes 127. The factor below works on this whole
      // number, not on the exact channel.
      channels[c] = channelByte(rgb[c] * 255.0f);
      // Adding a half before truncating rounds to nearest: 127 with factor 0.5 is 63.5 + 0.5, so
      // 64. A negative factor gives 0 and a large one stops at 255.
      if (factor)
         channels[c] = channelByte(*factor * F32(channels[c]) + 0.5f);
   }
   std::snprintf(out, size, "%d %d %d 255", channels[0], channels[1], channels[2]);
}

ConsoleMethod(GuiCrapTSCtrl, setNextEyebrowType, void, 2, 3, "") { stepFacePart(object, 0, forwardArgument(argc, argv, 2)); }

ConsoleMethod(GuiCrapTSCtrl, setNextEyeType, void, 2, 3, "") { stepFacePart(object, 1, forwardArgument(argc, argv, 2)); }

ConsoleMethod(GuiCrapTSCtrl, setNextNoseType, void, 2, 3, "") { stepFacePart(object, 2, forwardArgument(argc, argv, 2)); }

ConsoleMethod(GuiCrapTSCtrl, setNextMouthType, void, 2, 3, "") { stepFacePart(object, 3, forwardArgument(argc, argv, 2)); }

// Steps the catalogue's own selection, unlike the four face methods above, which step the view's
// cached names.
ConsoleMethod(GuiCrapTSCtrl, setNextItemType, void, 3, 4, "")
{
   object->getCrap().stepSelectedItem(argv[2], object->getBodyType(), forwardArgument(argc, argv, 3));
}

ConsoleMethod(GuiCrapTSCtrl, randomizeCrap, void, 2, 2, "")
{
   object->getCrap().randomize(object->getBodyType());
   // The cache has to follow the new selections, or the next enumerateCrap would select the old
   // face again.
   object->refreshFaceNames();
}

ConsoleMethod(GuiCrapTSCtrl, initCrapWithSaveGame, void, 2, 2, "")
{
   if (GameState* state = GameState::instance)
   {
      // The game state keeps 16 entries: later types keep their own.
      CrapHandler::StoryChoices story;
      story.parts = state->Crap_Parts;
      story.colors[0] = state->Crap_ColorR;
      story.colors[1] = state->Crap_ColorG;
      story.colors[2] = state->Crap_ColorB;
      // Tells the catalogue how many entries the part and colour arrays hold.
      story.count = GameState::CrapPartCount;
      object->getCrap().syncWithGameState(story, true);
   }
   // Runs without a game state too; the names are then simply read again from the present
   // selections.
   object->refreshFaceNames();
}

// Returns the selected index of each item type in catalogue order, each with a space before it: 3,
// 0 and 12 give " 3 0 12". It also changes the catalogue, as the cached face is selected first so
// that the indices describe it.
ConsoleMethod(GuiCrapTSCtrl, enumerateCrap, const char*, 2, 2, "")
{
   CrapHandler& crap = object->getCrap();
   // Both face sets carry the current face.
   for (const char* const* types : {GuiCrapTSCtrl::FaceTypes, GuiCrapTSCtrl::FaceSetTypes})
      for (S32 i = 0; i < GuiCrapTSCtrl::FaceCount; ++i)
         crap.selectItem(types[i], GuiCrapTSCtrl::faceItemName(object->getFaceName(i)));

   char* out = Con::getReturnBuffer(ResultSize);
   // Ends the text at once, so an empty catalogue returns "".
   out[0] = '\0';
   U32 length = 0;
   for (S32 t = 0; t < crap.getNumItemTypes(); ++t)
   {
      char entry[16];
      // A space, at most 11 characters of number and the terminator fit the 16 bytes, so `written`
      // is the true length. The test below keeps a byte for the terminator: at length 253 a
      // three-character entry makes 256 and is dropped.
      const S32 written = std::snprintf(entry, sizeof(entry), " %d", crap.getSelectedIndex(crap.getItemTypeName(t)));
      // Cut between entries, never inside one.
      if (length + U32(written) >= ResultSize)
         break;
      // Copies the terminator too, so the text is complete after each pass; the next entry
      // overwrites it.
      std::memcpy(out + length, entry, size_t(written) + 1);
      length += U32(written);
   }
   return out;
}

// The result is the change to the game state, which receives three colours per type; the returned
// text is "" in either case.
ConsoleMethod(GuiCrapTSCtrl, enumerateCrapColors, const char*, 2, 2, "")
{
   GameState* state = GameState::instance;
   if (!state)
      return "";
   CrapHandler& crap = object->getCrap();
   // The game state has room for CrapPartCount types, so later ones are not stored.
   const S32 count = std::min(crap.getNumItemTypes(), S32(GameState::CrapPartCount));
   for (S32 t = 0; t < count; ++t)
   {
      StringTableEntry type = crap.getItemTypeName(t);
      state->setCrapColors(U32(t), crap.getItemColor(type, 0), crap.getItemColor(type, 1), crap.getItemColor(type, 2));
   }
   return "";
}

ConsoleMethod(GuiCrapTSCtrl, getCurrentCrapItemType, const char*, 3, 3, "")
{
   return text(object->getCrap().getSelectedItemName(argv[2]));
}

ConsoleMethod(GuiCrapTSCtrl, getPartIndex, S32, 3, 3, "") { return object->getCrap().findItemType(argv[2]); }

ConsoleMethod(GuiCrapTSCtrl, getCurrentCrapMouth, const char*, 2, 2, "") { return text(object->getFaceName(3)); }

ConsoleMethod(GuiCrapTSCtrl, setCurrentCrapMouth, void, 3, 3, "")
{
   CrapHandler& crap = object->getCrap();
   crap.selectItem("mouth", argv[2]);
   // Reads the selection back instead of caching argv[2], so the cache holds a name the catalogue
   // knows and not a pointer to the script's argument.
   StringTableEntry selected = crap.getSelectedItemName("mouth");
   object->setFaceName(3, selected ? selected : StringTable->insert(""));
}

ConsoleMethod(GuiCrapTSCtrl, getCurrentCrapNose, const char*, 2, 2, "") { return text(object->getFaceName(2)); }

ConsoleMethod(GuiCrapTSCtrl, getCurrentCrapEyes, const char*, 2, 2, "") { return text(object->getFaceName(1)); }

ConsoleMethod(GuiCrapTSCtrl, getCurrentCrapEyebrows, const char*, 2, 2, "") { return text(object->getFaceName(0)); }

// Steps forward through the hands items until one of the other kind, gloved or bare, is selected.
ConsoleMethod(GuiCrapTSCtrl, toggleGloves, void, 2, 2, "")
{
   CrapHandler& crap = object->getCrap();
   // Asks the catalogue afresh at each call, so it sees the result of every step. No selection
   // counts as bare.
   auto gloved = [&] {
      StringTableEntry name = crap.getSelectedItemName("hands");
      return name && std::strstr(name, GuiCrapTSCtrl::GloveMark) != nullptr;
   };
   // Fixed before the first step, since stepping changes what gloved() answers.
   const bool wantGloves = !gloved();
   // One pass over the items at most: the type may hold none of the other kind.
   const S32 items = crap.getNumItems("hands");
   for (S32 i = 0; i < items; ++i)
   {
      // The catalogue could not step, so further passes would not help.
      if (!crap.stepSelectedItem("hands", object->getBodyType(), true))
         break;
      if (gloved() == wantGloves)
         break;
   }
}

ConsoleMethod(GuiCrapTSCtrl, setCrapItemType, void, 4, 4, "") { object->getCrap().selectItem(argv[2], argv[3]); }

// The load may end with the view deleted, so nothing may use `object` after this call.
ConsoleMethod(GuiCrapTSCtrl, newCrapBodyType, void, 2, 2, "") { object->loadModel(object->getBodyType(), false); }

ConsoleMethod(GuiCrapTSCtrl, getBodyTypeString, const char*, 3, 3, "")
{
   static const struct
   {
      const char* label;
      U32 bits;
   } labels[] = {{"male1", CrapHandler::MaleSkinny},     {"male2", CrapHandler::MaleMuscular},
                 {"male3", CrapHandler::MaleChubby},     {"female1", CrapHandler::FemaleSkinny},
                 {"female2", CrapHandler::FemaleChubby}};
   // Labels match in any letter case; an unknown one falls through to the skinny male.
   for (const auto& entry : labels)
      if (strcasecmp(argv[2], entry.label) == 0)
         return CrapHandler::getBodyTypeString(entry.bits);
   return CrapHandler::getBodyTypeString(CrapHandler::MaleSkinny);
}

ConsoleMethod(GuiCrapTSCtrl, setItemColorHue, void, 5, 5, "")
{
   const S32 n = strToInt(argv[3]);
   CrapColor colors[CrapHandler::NumColors];
   CrapHandler& crap = object->getCrap();
   // The condition also fills `colors` with the type's stored colours, so the assignment below
   // replaces one hue and leaves its saturation, its value and the other colours as they were.
   if (!validColorIndex(n) || !crap.getItemTypeColors(argv[2], colors))
      return;
   colors[n].h = strToFloat(argv[4]);
   crap.setItemTypeColors(argv[2], colors);
}

ConsoleMethod(GuiCrapTSCtrl, setItemColorIRGB, void, 5, 5, "")
{
   const S32 n = strToInt(argv[3]);
   CrapHandler& crap = object->getCrap();
   // getItemColor returns a colour and no sign of failure, so an unknown type has to be turned
   // away first.
   if (!validColorIndex(n) || !crap.hasItemType(argv[2]))
      return;
   // The other two colours are the item's current ones, not the stored ones.
   CrapColor colors[CrapHandler::NumColors];
   for (U32 k = 0; k < CrapHandler::NumColors; ++k)
      colors[k] = crap.getItemColor(argv[2], S32(k));
   colors[n] = GuiCrapTSCtrl::colorFromIRGB(argv[4]);
   crap.setItemTypeColors(argv[2], colors);
}

ConsoleMethod(GuiCrapTSCtrl, getItemColorHue, const char*, 4, 4, "")
{
   const S32 n = strToInt(argv[3]);
   // A bad index answers with the hue of a default colour instead of an error.
   return hueText(validColorIndex(n) ? object->getCrap().getItemColor(argv[2], n) : CrapColor());
}

ConsoleMethod(GuiCrapTSCtrl, getItemTypeColorHue, const char*, 5, 5, "")
{
   const S32 n = strToInt(argv[4]);
   return hueText(validColorIndex(n) ? object->getCrap().getItemTypeColor(argv[2], argv[3], n) : CrapColor());
}

ConsoleMethod(GuiCrapTSCtrl, getItemColorIRGB, const char*, 4, 5, "")
{
   const S32 n = strToInt(argv[3]);
   const F32 factor = argc > 4 ? strToFloat(argv[4]) : 1.0f;
   // The factor is passed only when script gave one; the 1.0 above is a mere placeholder. The
   // pointer to a local is fine because the text is finished before the call returns.
   return irgbText(validColorIndex(n) ? object->getCrap().getItemColor(argv[2], n) : CrapColor(),
                   argc > 4 ? &factor : nullptr);
}

ConsoleMethod(GuiCrapTSCtrl, getItemTypeColorIRGB, const char*, 5, 6, "")
{
   const S32 n = strToInt(argv[4]);
   const F32 factor = argc > 5 ? strToFloat(argv[5]) : 1.0f;
   return irgbText(validColorIndex(n) ? object->getCrap().getItemTypeColor(argv[2], argv[3], n) : CrapColor(),
                   argc > 5 ? &factor : nullptr);
}

ConsoleMethod(GuiCrapTSCtrl, beginWalkIn, void, 2, 2, "") { object->beginWalkIn(); }

ConsoleMethod(GuiCrapTSCtrl, setZoom, void, 3, 3, "")
{
   const F32 x = strToFloat(argv[2]);
   // Cubing keeps the sign and softens small inputs: 1 gives 0.12, 0.5 gives 0.015 and -1 gives
   // -0.12. The speed holds until the next call, so script must send 0 to stop.
   object->setZoomSpeed(0.6f * x * x * x * 0.2f);
}

ConsoleMethod(GuiCrapTSCtrl, setRotation, void, 3, 3, "")
{
   const F32 x = strToFloat(argv[2]);
   // The same curve with a peak of 0.09 at 1; 0.5 gives 0.01125.
   object->setRotationSpeed(0.6f * x * x * x * 0.15f);
}

ConsoleMethod(GuiCrapTSCtrl, releaseModels, void, 2, 2, "") { object->releaseModels(); }
