// GuiHealthBar: fields, easing, geometry, drawing, hit test and mouse.
#include "game/combat/guiHealthBar.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "game/player.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cmath>

// Shows one fighter's hit points as a slanted meter with an optional label, status icons and a
// short flash. onPreRender samples the bound fighter and eases mDisplayedHitPoints, which onRender
// then turns into the fill's length, its colour and the label, so it has to run first in a frame.
// meterLength serves both the drawing and the mouse test, which keeps the two in step. Reading the
// maximum goes through readMaxHitPoints; when that returns false, the caller must leave without
// touching the bar again.
IMPLEMENT_CONOBJECT(GuiHealthBar);

namespace {

/// The maximum that gets the whole length, as its logarithm.
const F32 FullLengthLog = std::log(100000.0f);

/// Size and alpha factor of the blocking pulse, steps 1 to 5.
constexpr F32 PulseFactors[GuiHealthBar::PulseSteps] = {0.25f, 0.5f, 1.0f, 0.5f, 0.25f};

const ColorI White(255, 255, 255, 255);

/// The HUD's icons are loaded as mesh textures.
constexpr U32 IconTextureType = MeshTexture;

/// A quad between two horizontal edges: the top at y from x0 over w0, the
/// bottom at y + h from x1 over w1 (a negative width reaches left).  The
/// corners at the edges' starts take the first colour, those at their ends
/// the second.
void drawEdgeQuad(F32 y, F32 h, F32 x0, F32 w0, F32 x1, F32 w1, const ColorI& first,
                  const ColorI& second)
{
   const F32 z = getDrawDepth();
   beginPrimitive(PrimQuads, VertexPC, 4);
   vertex3f(x0, y, z);
   color4ub(first.red, first.green, first.blue, first.alpha);
   vertex3f(x1, y + h, z);
   color4ub(first.red, first.green, first.blue, first.alpha);
   vertex3f(x1 + w1, y + h, z);
   color4ub(second.red, second.green, second.blue, second.alpha);
   vertex3f(x0 + w0, y, z);
   color4ub(second.red, second.green, second.blue, second.alpha);
   endPrimitive();
}

// Adding 0.5 rounds to the nearest step, as the cast truncates: 0 and 255 at t = 0.5 give 128. The
// clamp has to precede the cast, because a float out of range has no defined U8 value.
U8 mixChannel(U8 a, U8 b, F32 t)
{
   const F32 value = F32(a) * (1.0f - t) + F32(b) * t + 0.5f;
   return U8(std::clamp(value, 0.0f, 255.0f));
}

ColorI mix(const ColorI& a, const ColorI& b, F32 t)
{
   return ColorI(mixChannel(a.red, b.red, t), mixChannel(a.green, b.green, t), mixChannel(a.blue, b.blue, t),
                 mixChannel(a.alpha, b.alpha, t));
}

} // namespace

// --- fields ----------------------------------------------------------------------------

template <U32 Icon> bool GuiHealthBar::setIconField(void* object, const char* data)
{
   auto* bar = static_cast<GuiHealthBar*>(static_cast<SimObject*>(object));
   StringTableEntry name = StringTable->insert(data ? data : "");
   bar->mIconNames[Icon] = name;
   if (name[0])
      bar->mIconTextures[Icon].load(name, IconTextureType);
   else
      bar->mIconTextures[Icon].release();
   bar->setUpdate();
   // False tells the console not to store the value itself; the interned name is already in place.
   return false;
}

void GuiHealthBar::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   typedef GuiHealthBar C;
   addField("drawCentre", TypePoint2F, Offset(drawCentre, C));
   addField("drawTextLabel", TypeBool, Offset(drawTextLabel, C));
   addField("drawStatusIcons", TypeBool, Offset(drawStatusIcons, C));
   addGroup("HealthMeter");
   addField("meterAdjustRate", TypeF32, Offset(meterAdjustRate, C));
   addField("meterHeight", TypeF32, Offset(meterHeight, C));
   addField("meterBorder", TypeF32, Offset(meterBorder, C));
   addField("meterLengthMin", TypeF32, Offset(meterLengthMin, C));
   addField("meterLengthExp", TypeF32, Offset(meterLengthExp, C));
   addField("backgroundColor", TypeColorI, Offset(backgroundColor, C));
   addField("borderColor", TypeColorI, Offset(borderColor, C));
   addField("minHealthColor", TypeColorI, Offset(minHealthColor, C));
   addField("medHealthColor", TypeColorI, Offset(medHealthColor, C));
   addField("maxHealthColor", TypeColorI, Offset(maxHealthColor, C));
   addField("addHealthColor", TypeColorI, Offset(addHealthColor, C));
   addField("subHealthColor", TypeColorI, Offset(subHealthColor, C));
   endGroup("HealthMeter");
   addGroup("StatusIcons");
   addField("statusIconSize", TypePoint2F, Offset(statusIconSize, C));
   addField("statusIconSpacing", TypeF32, Offset(statusIconSpacing, C));
   struct IconField
   {
      const char* name;
      bool (*setter)(void*, const char*);
   };
   // The setter receives no index, so each icon gets its own instantiation. The rows have to
   // follow StatusIcon: the loop below derives the slot to read from the row number, while the
   // setter writes the slot of its template argument.
   static const IconField icons[IconCount] = {
       {"posAttackIcon", &setIconField<PosAttackIcon>},
       {"negAttackIcon", &setIconField<NegAttackIcon>},
       {"posDefenseIcon", &setIconField<PosDefenseIcon>},
       {"negDefenseIcon", &setIconField<NegDefenseIcon>},
       {"posInitiativeIcon", &setIconField<PosInitiativeIcon>},
       {"negInitiativeIcon", &setIconField<NegInitiativeIcon>},
       {"stunnedIcon", &setIconField<StunnedIcon>},
       {"bleedingIcon", &setIconField<BleedingIcon>},
       {"mustardGassedIcon", &setIconField<MustardGassedIcon>},
   };
   for (U32 i = 0; i < IconCount; ++i)
      addProtectedField(icons[i].name, TypeFilename, Offset(mIconNames, C) + i * sizeof(StringTableEntry),
                        icons[i].setter, &defaultProtectedGetFn);
   endGroup("StatusIcons");
}

// --- binding and easing ------------------------------------------------------------------

void GuiHealthBar::setControlObject(Player* player)
{
   if (player == mControlObject)
      return;
   mControlObject = nullptr;
   mControlObject = player;
}

bool GuiHealthBar::readMaxHitPoints(S32* maximum)
{
   // Both references are taken before the call because they clear on deletion; afterwards no
   // member could be read to find out whether the bar still exists.
   SimObjectPtr<GuiHealthBar> self = this;
   SimObjectPtr<Player> player = mControlObject;
   if (!player)
      return false;
   *maximum = player->getMaxHitPoints();
   return self && player;
}

void GuiHealthBar::onPreRender()
{
   Player* player = mControlObject;
   if (!player)
      return;
   const U32 now = getVirtualMilliseconds();
   const F32 dt = F32(now - mLastTime);
   mLastTime = now;
   const F32 hp = F32(player->getHitPoints());
   if (mFirstFrame)
      mTargetHitPoints = mDisplayedHitPoints = hp;
   else if (hp != mTargetHitPoints)
   {
      // The frame that notices a change leaves the shown value alone and loads the full time; a
      // further change during an ease loads it again.
      mTargetHitPoints = hp;
      mEaseTimeLeft = meterAdjustRate;
   }
   else
   {
      // With a rate of 10000 and frames of 100 ms, a drop from 100 to 60 has 9900 left on the next
      // frame, so 0.01 of the difference stays and 60.4 is shown; the frame after keeps 0.02 of
      // that, 60.008.
      mEaseTimeLeft = std::max(mEaseTimeLeft - dt, 0.0f);
      // An ease that has run out (or a rate of 0) shows the target: the
      // step alone would stop at whatever was left of the difference.
      if (meterAdjustRate > 0.0f && mEaseTimeLeft > 0.0f)
         mDisplayedHitPoints = mTargetHitPoints + (1.0f - mEaseTimeLeft / meterAdjustRate) *
                                                      (mDisplayedHitPoints - mTargetHitPoints);
      else
         mDisplayedHitPoints = mTargetHitPoints;
   }
   mFirstFrame = false;
}

// --- geometry ----------------------------------------------------------------------------

F32 GuiHealthBar::meterLength(S32 maxHitPoints) const
{
   // The top edge ends meterHeight further right than the bottom one, so that much is kept free. A
   // width of 200 with drawCentre.x 0.5 and height 16 leaves 84, and the longest top edge ends at
   // 100 + 84 + 16 = 200.
   const F32 room = (1.0f - drawCentre.x) * getExtent().x - meterHeight;
   // A maximum of 1 or less gets the minimum length (its logarithm is 0 or
   // has none).
   if (maxHitPoints <= 1)
      return meterLengthMin;
   // With exponent 1 and no minimum length, a maximum of 1000 gets ln 1000 / ln 100000 = 0.6 of
   // the room, 50.4 of 84.
   const F32 share = std::pow(std::log(F32(maxHitPoints)) / FullLengthLog, meterLengthExp);
   return meterLengthMin + (room - meterLengthMin) * share;
}

F32 GuiHealthBar::hitWidth()
{
   S32 maximum = 0;
   if (!readMaxHitPoints(&maximum))
      return 0.0f;
   F32 width = getExtent().x * drawCentre.x + meterLength(maximum);
   if (drawTextLabel && mProfile && mProfile->mFont)
   {
      char text[16];
      strFormat(text, sizeof(text), "%d", mControlObject->getHitPoints());
      width += F32(mProfile->mFont->getTextWidth(text));
   }
   return width;
}

bool GuiHealthBar::pointInControl(const Point2F& parentCoordPoint)
{
   const F32 x = parentCoordPoint.x - getPosition().x;
   const F32 y = parentCoordPoint.y - getPosition().y;
   if (x < 0.0f || y < 0.0f || y >= getExtent().y)
      return false;
   // Tested last because hitWidth may run script that deletes the bar; no member is read after it.
   return x < hitWidth();
}

void GuiHealthBar::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   // The old extent has to be read before the parent's resize replaces it. Going from 200 x 40 to
   // 400 x 40 doubles meterLengthMin and the icon width and leaves meterHeight as it is. An old
   // side of 0 gives no ratio, so its factor is 1.
   const Point2F old = getExtent();
   const F32 sx = old.x != 0.0f ? newExtent.x / old.x : 1.0f;
   const F32 sy = old.y != 0.0f ? newExtent.y / old.y : 1.0f;
   Parent::resize(newPosition, newExtent);
   meterHeight *= sy;
   statusIconSize.y *= sy;
   meterBorder *= sx;
   meterLengthMin *= sx;
   statusIconSize.x *= sx;
   statusIconSpacing *= sx;
}

// --- drawing ------------------------------------------------------------------------------

ColorI GuiHealthBar::fillColor(F32 fraction) const
{
   // 0.75 lies halfway from medium to maximum, which with the default colours gives (128, 255, 0);
   // 0.5 gives the medium colour itself. A fraction above 1 extrapolates, and mixChannel holds the
   // result in range.
   if (fraction > 0.5f)
      return mix(medHealthColor, maxHealthColor, (fraction - 0.5f) * 2.0f);
   return mix(minHealthColor, medHealthColor, fraction * 2.0f);
}

void GuiHealthBar::drawIcons(F32 cx, F32 cy, Player* player)
{
   bool shown[IconCount] = {};
   const S32 buffs[3] = {player->getBuffAmount(ShapeBase::DamageBuff),
                         player->getBuffAmount(ShapeBase::DefenseBuff),
                         player->getBuffAmount(ShapeBase::InitiativeBuff)};
   for (U32 k = 0; k < 3; ++k)
   {
      // Relies on StatusIcon listing positive and negative neighbours in the order of buffs: k = 2
      // addresses entries 4 and 5. An amount of 0 shows neither.
      shown[PosAttackIcon + 2 * k] = buffs[k] > 0;
      shown[NegAttackIcon + 2 * k] = buffs[k] < 0;
   }
   shown[StunnedIcon] = player->isStunned();
   shown[BleedingIcon] = player->getNumBleedEffects() != 0;
   shown[MustardGassedIcon] = player->getNumMustardGasEffects() != 0;

   F32 x = cx;
   // cy is the meter's top edge, so the icons reach down over it: with a height of 32, 24 lie
   // above the edge and 8 below.
   const F32 y = cy - 0.75f * statusIconSize.y;
   for (U32 i = 0; i < IconCount; ++i)
   {
      if (!shown[i])
         continue;
      const RectF rect(x, y, statusIconSize.x, statusIconSize.y);
      if (const TextureObject* texture = mIconTextures[i].getObject())
         drawBitmapStretch(texture, rect, FlipNone, 0.0f, false, -1, &White);
      else
         drawRectFill(rect, White);
      x += statusIconSize.x + statusIconSpacing;
   }
}

void GuiHealthBar::onRender(Point2F offset, const RectF& updateRect)
{
   Player* player = mControlObject;
   if (!player || player->isProtectedByScript())
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   if (player->getHitPoints() <= 0)
      return;
   S32 maximum = 0;
   // Has to come before pushRenderState and further use of members, as the bar may be deleted
   // here. Past this check the raw player pointer is still valid for drawIcons.
   if (!readMaxHitPoints(&maximum))
      return;

   const Point2F e = getExtent();
   const F32 cx = offset.x + e.x * drawCentre.x;
   const F32 cy = offset.y + e.y * drawCentre.y;
   const F32 L = meterLength(maximum);
   const F32 h = meterHeight, b = meterBorder;
   // The slant runs as far sideways as the part is high. For L = 84, h = 16 and b = 2 the inner
   // part is 12 high and 80 long: its top goes from cx + 14 to cx + 94, its bottom from cx + 2 to
   // cx + 82.
   const F32 hInner = h - 2.0f * b, lInner = L - 2.0f * b;
   const F32 f = maximum > 0 ? mDisplayedHitPoints / F32(maximum) : 0.0f;

   pushRenderState();
   setBlendMode(1);
   setTextureCombineMode(2);
   ColorI fadedBorder = borderColor;
   fadedBorder.alpha = 0;
   drawEdgeQuad(cy, h, cx, -h, cx, -h, borderColor, fadedBorder);
   drawEdgeQuad(cy, h, cx, L + h, cx, L, borderColor, borderColor);
   drawEdgeQuad(cy + b, hInner, cx + b + hInner, lInner, cx + b, lInner, backgroundColor, backgroundColor);
   const ColorI fill = fillColor(f);
   // Starts where the background does and shortens both edges alike, so the fill's end keeps the
   // slant at any fraction.
   drawEdgeQuad(cy + b, hInner, cx + b + hInner, f * lInner, cx + b, f * lInner, fill, fill);

   if (drawTextLabel && mProfile)
   {
      const F32 outline = mProfile->getOutlineWidth();
      const F32 pad = outline >= 1.0f ? 2.0f * outline : 2.0f;
      char text[16];
      strFormat(text, sizeof(text), "%d", S32(mDisplayedHitPoints));
      renderJustifiedText(Point2F(offset.x + pad, offset.y), Point2F(e.x * drawCentre.x, e.y), text);
   }
   if (drawStatusIcons)
      drawIcons(cx, cy, player);

   if (mPulseStep >= 1 && mPulseStep <= PulseSteps)
   {
      // Step 3 is the peak: s = 1 makes the flash opaque and extends it by 1 above and below.
      // Steps 1 and 5 use 0.25, which gives alpha 63.
      const F32 s = PulseFactors[mPulseStep - 1];
      const ColorI flash(255, 255, 255, U8(PulseFactors[mPulseStep - 1] * 255.0f));
      setBlendMode(2);
      // The label and the icons left texturing on.
      setTextureCombineMode(2);
      drawEdgeQuad(cy - s, h + 2.0f * s, cx - 2.0f * s, L + h + 4.0f * s, cx - 2.0f * s, L + 4.0f * s, flash,
                   flash);
      // Counted in drawn frames, not in time: a frame that returned early above does not advance
      // the pulse. After step 5 it becomes 0, which is idle.
      mPulseStep = mPulseStep < PulseSteps ? mPulseStep + 1 : 0;
   }
   popRenderState();
   Parent::onRender(offset, updateRect);
}

// --- mouse --------------------------------------------------------------------------------

void GuiHealthBar::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent&)
{
   showCursor = true;
   // The play screen decides which cursor aims an attack.
   const char* result = Con::evaluate("PlayGui.setAttackCursor();");
   // The script's result names the cursor object; if it finds none, or one of another type, cursor
   // becomes null.
   cursor = dynamic_cast<GuiCursor*>(Sim::findObject(result));
}

void GuiHealthBar::onMouseUp(const GuiEvent&) { raiseCallback("onMouseUp"); }
void GuiHealthBar::onMouseEnter(const GuiEvent&) { raiseCallback("onMouseEnter"); }
void GuiHealthBar::onMouseLeave(const GuiEvent&) { raiseCallback("onMouseLeave"); }

// --- script methods ----------------------------------------------------------------------

ConsoleMethod(GuiHealthBar, setControlObject, void, 3, 3, "(player)")
{
   object->setControlObject(dynamic_cast<Player*>(Sim::findObject(argv[2])));
}

ConsoleMethod(GuiHealthBar, startBlockingPulse, void, 2, 2, "()") { object->startBlockingPulse(); }
