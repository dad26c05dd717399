#pragma once
// What the pan and grid controls share: their background image, laid in one
// of three ways, and the fields that name a texture.

#include "console/consoleTypes.h"
#include "console/simObject.h"
#include "dgl/textureManager.h"
#include "math/mColor.h"
#include "math/mRect.h"

/// How a background texture covers a control.
enum BackgroundTileMode : S32
{
   BackgroundStretch = 0, ///< the whole texture over the whole control
   BackgroundBorder = 1,  ///< the texture along each border band, turned to face inward
   BackgroundTile = 2,    ///< copies side by side from the top-left corner
};
extern const EnumTable gBackgroundTileModeTable;

/// Interns the name into the field and loads it as a clamped bitmap texture
/// into the reference (an empty name releases it).
void setContainerTexture(TextureRef& texture, StringTableEntry& field, const char* name);

/// The setter of an image field: the name goes into the field and the
/// texture into its reference, and the control is redrawn.  The field never
/// takes the text as is (false).
template <class Control, TextureRef Control::*Texture, StringTableEntry Control::*Name>
bool setImageField(void* object, const char* data)
{
   Control* control = static_cast<Control*>(static_cast<SimObject*>(object));
   setContainerTexture(control->*Texture, control->*Name, data);
   control->setUpdate();
   return false;
}

/// Draws the background of a control at bounds (canvas units): nothing when
/// the colour is fully transparent; a fill in the colour without a texture;
/// otherwise the texture modulated by the colour, laid by the mode, with the
/// border bands of the Border mode and the tile size of the Tile mode.
void drawContainerBackground(const TextureObject* texture, const ColorI& color, S32 mode,
                             const RectF& bounds, const Point2F& border, const Point2F& tileSize);

class GuiControl;

/// The next (forward) or previous tabbable control inside root after
/// current, wrapping round inside root; none when current is not inside
/// root.  The control found becomes root's first responder.
GuiControl* findTabableWithin(GuiControl* root, GuiControl* current, bool forward, bool firstCall);

/// Whether the point lies in the rectangle, its left and top edges counting
/// as inside and its right and bottom edges not.
inline bool rectContains(const RectF& rect, const Point2F& p)
{
   return p.x >= rect.point.x && p.y >= rect.point.y && p.x < rect.point.x + rect.extent.x &&
          p.y < rect.point.y + rect.extent.y;
}
