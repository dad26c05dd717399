// The character's creator looks: dressing it from its catalogue when it is
// bound to a datablock, the hair pivot that shows the face for the side the
// camera sees, and the script methods over the catalogue.
//
// Changes the ghost must see mark CrapMask; the catalogue sends only the
// types whose selection or colours changed since the last update.
#include "game/player.h"

#include "console/console.h"
#include "game/playerScriptTable.h"
#include "math/mQuat.h"
#include "math/mRandom.h"
#include "platform/platform.h"
#include "sim/gameConnection.h"

#include <cmath>
#include <cstring>
#include <string>

bool (*Player::smCreatorStory)(CreatorStory* story) = nullptr;

namespace {

/// The face-part types drawn from the face-part names, each with its second variant.
const char* const FaceTypes[4] = {"eyebrows", "eyes", "nose", "mouth"};
const char* const FaceTypeVariants[4] = {"eyebrows1", "eyes1", "nose1", "mouth1"};

void hairPivotCallback(TSShapeInstance*, MatrixF* transform, S32, void* data)
{
   Player* player = static_cast<Player*>(data);
   if (PlayerData* block = player->getDataBlock())
      player->updateFaceSide(transform, block->pivotAngle);
}

bool readStory(Player::CreatorStory* story) { return Player::smCreatorStory && Player::smCreatorStory(story); }

/// The story's body type, the first male one without a story.
U32 storyBodyType()
{
   Player::CreatorStory story;
   return readStory(&story) ? story.bodyType : U32(CrapHandler::MaleSkinny);
}

const char* text(StringTableEntry name) { return name ? name : ""; }

/// The catalogue whose shaders hold the colours: the server copy loads no
/// materials, so it reads them from its client copy once there is one.
const CrapHandler& shaderCatalogue(Player* player)
{
   Player* copy = player->getEffectsCopy();
   return (copy ? copy : player)->getCrap();
}

/// Colour n of the HSV as "R G B 255": each channel x 255 truncated and
/// held to 0..255, then with a factor scaled and rounded.
const char* formatIRGB(const CrapColor& hsv, const F32* factor)
{
   F32 rgb[3];
   CrapHandler::hsvToRgb(hsv, rgb);
   S32 channels[3];
   for (S32 c = 0; c < 3; ++c)
   {
      const F32 scaled = rgb[c] * 255.0f;
      channels[c] = scaled >= 255.0f ? 255 : scaled > 0.0f ? S32(scaled) : 0;
      if (factor)
      {
         // A factor above 1 may give numbers above 255, as the arithmetic says.
         const F32 value = F32(channels[c]) * *factor + 0.5f;
         channels[c] = std::isfinite(value) && std::fabs(value) < 2.0e9f ? S32(value) : 0;
      }
   }
   char* out = Con::getReturnBuffer(48);
   snprintf(out, 48, "%d %d %d 255", channels[0], channels[1], channels[2]);
   return out;
}

} // namespace

bool Player::bindCreatorLooks()
{
   TSShapeInstance* instance = getShapeInstance();
   if (instance && mHairPivotNode >= 0)
   {
      instance->setNodeAnimationState(mHairPivotNode, 0x40 | 0x10);
      instance->setNodeCallback(hairPivotCallback, this);
   }

   mCrap.setShapeInstance(instance);
   if (isGhost())
   {
      if (mDataBlock->isPedestrian)
         mCrap.randomizeToonTextures();
      return true;
   }
   if (mCrap.getNumItemTypes() == 0)
      return true;

   const char* name = getName();
   if (name && strcasecmp(name, "Vorn") == 0)
   {
      CreatorStory story;
      const bool told = readStory(&story);
      const S32 parts = told ? std::min(story.numParts, S32(story.choices.count)) : 0;
      if (parts > 0)
      {
         for (S32 j = 0; j < parts; ++j)
         {
            StringTableEntry typeName = mCrap.getItemTypeName(j);
            if (!typeName)
            {
               Con::errorf("Error initializing crap parts.");
               continue;
            }
            mCrap.selectItemByIndex(typeName, story.choices.parts[j]);
            const CrapColor colors[CrapHandler::NumColors] = {
               story.choices.colors[0][j], story.choices.colors[1][j], story.choices.colors[2][j]};
            mCrap.setItemTypeColors(typeName, colors);
         }
      }
      else
         mCrap.randomize(told ? story.bodyType : U32(CrapHandler::MaleSkinny));
      StringTableEntry* members[4] = {&mEyebrowsPart, &mEyesPart, &mNosePart, &mMouthPart};
      for (S32 i = 0; i < 4; ++i)
         *members[i] = mCrap.getSelectedItemName(FaceTypes[i]);
      for (const char* typeName : {"eyebrows", "eyebrows1", "eyes", "eyes1", "nose", "nose1", "mouth", "mouth1",
                                   "accessories"})
         mCrap.deselectItemType(typeName);
      setMaskBits(CrapMask);
      return true;
   }

   setMaskBits(CrapMask);
   StringTableEntry damage = mDataBlock->damageCrapItems();
   if (!damage || !damage[0])
   {
      Con::errorf("Neoplayer %s missing crap setup.  He's gone, Orrin.", text(name));
      return true;
   }
   // Script may delete the character here.
   SimObjectPtr<Player> self(this);
   Con::executefObject(this, "SetCRAPDamageUnhurt");
   return !self.isNull();
}

void Player::randomCrap()
{
   if (isGhost())
      return;
   mCrap.randomize(storyBodyType());
   StringTableEntry* members[4] = {&mEyebrowsPart, &mEyesPart, &mNosePart, &mMouthPart};
   for (S32 i = 0; i < 4; ++i)
   {
      const S32 count = mCrap.getNumItems(FaceTypes[i]);
      if (count > 0)
         *members[i] = mCrap.getItemName(FaceTypes[i], S32(U32(globalRandom.randI()) % U32(count)));
   }
   setMaskBits(CrapMask);
}

S32 Player::getCameraSide()
{
   NetConnection* connection =
      isGhost() ? GameConnection::getConnectionToServer() : NetConnection::getLocalClientConnection();
   auto* game = dynamic_cast<GameConnection*>(connection);
   SceneObject* camera = game ? game->getCameraObject() : nullptr;
   if (!camera)
      return 0;
   const MatrixF& transform = getTransform();
   const Point3F d = camera->getPosition() - getPosition();
   const F32 a = mDot(d, transform.getColumn3(0));
   const F32 b = mDot(d, transform.getColumn3(1));
   const S32 c = a >= 0.0f ? -1 : 1;
   return b >= 0.0f ? c : -c;
}

void Player::updateFaceSide(MatrixF* transform, F32 pivotAngle)
{
   const S32 side = getCameraSide();
   if (!mEyebrowsPart || !mEyebrowsPart[0])
   {
      // A character without creator face parts shows one of its face meshes.
      for (U32 i = 0; i < mRightFaceMeshCount; ++i)
         mRightFaceMeshes[i]->visibility = side >= 0 ? 1.0f : 0.0f;
      for (U32 i = 0; i < mLeftFaceMeshCount; ++i)
         mLeftFaceMeshes[i]->visibility = side >= 0 ? 0.0f : 1.0f;
   }
   else
   {
      const StringTableEntry parts[4] = {mEyebrowsPart, mEyesPart, mNosePart, mMouthPart};
      for (S32 i = 0; i < 4; ++i)
      {
         // A face type the created member had no selection in stays as it is.
         if (!parts[i])
            continue;
         const char* underscore = strchr(parts[i], '_');
         const char* name = underscore ? underscore + 1 : parts[i];
         if (side >= 0)
         {
            mCrap.deselectItemType(FaceTypes[i]);
            mCrap.selectItem(FaceTypeVariants[i], name);
         }
         else
         {
            mCrap.selectItem(FaceTypes[i], name);
            mCrap.deselectItemType(FaceTypeVariants[i]);
         }
      }
   }
   if (side == 0)
      return;
   MatrixF rotation;
   AngAxisF(transform->getColumn3(2), F32(side) * pivotAngle * F32(M_PI) / 180.0f).setMatrix(&rotation);
   transform->mul(rotation);
}

// --- script methods ------------------------------------------------------------------------

PlayerMethod(randomCrap, void) { object->randomCrap(); }

PlayerMethod(setCrap, void)
{
   if (object->isGhost())
      return;
   object->getCrap().selectItem(argv[2], argv[3]);
   object->setMaskBits(Player::CrapMask);
}

PlayerMethod(setNextCrapItemType, void)
{
   if (object->isGhost())
      return;
   object->getCrap().stepSelectedItem(argv[2], storyBodyType(), argc < 4 || strToBool(argv[3]));
   object->setMaskBits(Player::CrapMask);
}

PlayerMethod(dumpCrap, void)
{
   if (!object->isGhost())
      object->getCrap().dump();
}

PlayerMethod(getCrapItems, const char*)
{
   // The names joined by blanks, cut at 255 characters.
   constexpr U32 Size = 256;
   char* out = Con::getReturnBuffer(Size);
   std::string list;
   const CrapHandler& crap = object->getCrap();
   for (S32 t = 0; t < crap.getNumItemTypes(); ++t)
   {
      if (t > 0)
         list += ' ';
      list += crap.getItemTypeName(t);
   }
   strFormat(out, Size, "%s", list.c_str());
   return out;
}

PlayerMethod(getCurrentCrapItemType, const char*)
{
   return text(object->getCrap().getSelectedItemName(argv[2]));
}

PlayerMethod(getCurrentCrapMouth, const char*) { return text(object->getMouthPart()); }

PlayerMethod(getCurrentCrapNose, const char*) { return text(object->getNosePart()); }

PlayerMethod(getCurrentCrapEyes, const char*) { return text(object->getEyesPart()); }

PlayerMethod(getCurrentCrapEyebrows, const char*) { return text(object->getEyebrowsPart()); }

PlayerMethod(getItemColorIRGB, const char*)
{
   return formatIRGB(shaderCatalogue(object).getItemColor(argv[2], atoi(argv[3])), nullptr);
}

PlayerMethod(getItemTypeColorHue, const char*)
{
   char* out = Con::getReturnBuffer(32);
   strFormat(out, 32, "%g", double(shaderCatalogue(object).getItemTypeColor(argv[2], argv[3], atoi(argv[4])).h));
   return out;
}

PlayerMethod(getItemTypeColorIRGB, const char*)
{
   const F32 factor = argc > 5 ? F32(atof(argv[5])) : 1.0f;
   return formatIRGB(shaderCatalogue(object).getItemTypeColor(argv[2], argv[3], atoi(argv[4])),
                     argc > 5 ? &factor : nullptr);
}

PlayerMethod(SyncCrapWithGameState, void)
{
   Player::CreatorStory story;
   if (readStory(&story))
      object->getCrap().syncWithGameState(story.choices, false);
   object->setMaskBits(Player::CrapMask);
}
