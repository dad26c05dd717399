// GuiControlProfile: fields, inheritance from "GuiDefaultProfile", use
// references with their font and bitmap, and the bitmap array.
#include "gui/core/guiTypes.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "platformSDL/platformVideo.h"

#include <algorithm>

// Carries a profile from creation to last use: the constructor seeds it from "GuiDefaultProfile",
// initPersistFields exposes its members to scripts, and onAdd files it in the GUI data group.
// incRefCount and decRefCount tie the font and bitmap to use, loading them on the first and
// dropping them on the last. createFont relies on the cache directory that incRefCount stores
// beforehand, and constructBitmapArray on the bitmap loaded there. Controls that keep a font go
// through holdProfileFont, because a changed resolution scale can replace mFont while the profile
// is in use.
IMPLEMENT_CONOBJECT(GuiControlProfile);

namespace {

const EnumTable::Enums sFontStyles[] = {
   {GuiControlProfile::RegularFont, "Regular"},
   {GuiControlProfile::BoldFont, "Bold"},
   {GuiControlProfile::ItalicFont, "Italic"},
   {GuiControlProfile::BoldItalicFont, "Bold Italic"},
};
// The count is written by hand and has to match the array above; the same holds for the two tables
// that follow.
const EnumTable sFontStyleTable(4, sFontStyles);

const EnumTable::Enums sCharsets[] = {
   {0, "ANSI"},      {1, "SYMBOL"},    {2, "SHIFTJIS"},    {3, "HANGEUL"},  {4, "HANGUL"},
   {5, "GB2312"},    {6, "CHINESEBIG5"}, {7, "OEM"},       {8, "JOHAB"},    {9, "HEBREW"},
   {10, "ARABIC"},   {11, "GREEK"},    {12, "TURKISH"},    {13, "VIETNAMESE"}, {14, "THAI"},
   {15, "EASTEUROPE"}, {16, "RUSSIAN"}, {17, "MAC"},       {18, "BALTIC"},
};
const EnumTable sCharsetTable(19, sCharsets);

const EnumTable::Enums sJustifications[] = {
   {GuiControlProfile::LeftJustify, "left"},
   {GuiControlProfile::CenterJustify, "center"},
   {GuiControlProfile::RightJustify, "right"},
};
// Each entry carries its own value, so the order here need not follow the enum, where RightJustify
// is 1 and CenterJustify is 2.
const EnumTable sJustifyTable(3, sJustifications);

/// The texture's clamp argument for profile bitmaps.
constexpr U32 ProfileBitmapClamp = 4;

} // namespace

// The four colour references are bound to the first elements of mFontColors, so a write through
// mFontColorHL is a write to mFontColors[1]. Reference members also rule out the default
// assignment operator, so the body copies the default profile field by field.
GuiControlProfile::GuiControlProfile()
    : mFontColor(mFontColors[0]), mFontColorHL(mFontColors[1]), mFontColorNA(mFontColors[2]),
      mFontColorSEL(mFontColors[3])
{
   // These pointers have no initial value in the class, so they need a string table entry even
   // when no default profile is found below.
   mFontType = mBitmapName = mSoundButtonDown = mSoundButtonOver = mSoundOnActivate =
      StringTable->insert("");

   GuiControlProfile* def = nullptr;
   // Without a registered default profile the initial values from the class stand.
   if (!Sim::findObject("GuiDefaultProfile", def) || !def)
      return;
   mTabable = def->mTabable;
   mCanKeyFocus = def->mCanKeyFocus;
   mOpaque = def->mOpaque;
   mFillColor = def->mFillColor;
   mFillColorHL = def->mFillColorHL;
   mFillColorNA = def->mFillColorNA;
   mBorder = def->mBorder;
   mBorderThickness = def->mBorderThickness;
   mBorderColor = def->mBorderColor;
   mBorderColorHL = def->mBorderColorHL;
   mBorderColorNA = def->mBorderColorNA;
   mBevelColorHL = def->mBevelColorHL;
   mBevelColorLL = def->mBevelColorLL;
   mFontType = def->mFontType;
   mFontSize = def->mFontSize;
   mFontStyle = def->mFontStyle;
   mFontCharset = def->mFontCharset;
   // Copying the array also serves the colour references, which point into this object's own array
   // and not into the default's.
   std::copy(def->mFontColors, def->mFontColors + FontColorCount, mFontColors);
   mBitmapName = def->mBitmapName;
   mTextOffset = def->mTextOffset;
   mSoundButtonDown = def->mSoundButtonDown;
   mSoundButtonOver = def->mSoundButtonOver;
   mSoundOnActivate = def->mSoundOnActivate;
   mModal = def->mModal;
   mJustify = def->mJustify;
   mAutoSizeWidth = def->mAutoSizeWidth;
   mAutoSizeHeight = def->mAutoSizeHeight;
   mReturnTab = def->mReturnTab;
   mNumbersOnly = def->mNumbersOnly;
   mCursorColor = def->mCursorColor;
   mProfileForChildren = def->mProfileForChildren;
}

GuiControlProfile::~GuiControlProfile()
{
   // A profile destroyed while still in use gives its font back here. After the last decRefCount
   // mFont is null, so it is not released twice.
   if (mFont)
      mFont->release();
}

void GuiControlProfile::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("tab", TypeBool, Offset(mTabable, GuiControlProfile));
   addField("canKeyFocus", TypeBool, Offset(mCanKeyFocus, GuiControlProfile));
   addField("mouseOverSelected", TypeBool, Offset(mMouseOverSelected, GuiControlProfile));
   addField("canHaveFocus", TypeBool, Offset(mCanHaveFocus, GuiControlProfile));
   addField("modal", TypeBool, Offset(mModal, GuiControlProfile));
   addField("opaque", TypeBool, Offset(mOpaque, GuiControlProfile));
   addField("fillColor", TypeColorI, Offset(mFillColor, GuiControlProfile));
   addField("fillColorHL", TypeColorI, Offset(mFillColorHL, GuiControlProfile));
   addField("fillColorNA", TypeColorI, Offset(mFillColorNA, GuiControlProfile));
   addField("border", TypeS32, Offset(mBorder, GuiControlProfile));
   addField("borderThickness", TypeS32, Offset(mBorderThickness, GuiControlProfile));
   addField("borderColor", TypeColorI, Offset(mBorderColor, GuiControlProfile));
   addField("borderColorHL", TypeColorI, Offset(mBorderColorHL, GuiControlProfile));
   addField("borderColorNA", TypeColorI, Offset(mBorderColorNA, GuiControlProfile));
   addField("bevelColorHL", TypeColorI, Offset(mBevelColorHL, GuiControlProfile));
   addField("bevelColorLL", TypeColorI, Offset(mBevelColorLL, GuiControlProfile));
   addField("fontType", TypeString, Offset(mFontType, GuiControlProfile));
   addField("fontSize", TypeS32, Offset(mFontSize, GuiControlProfile));
   addField("fontStyle", TypeEnum, Offset(mFontStyle, GuiControlProfile), 1, &sFontStyleTable);
   addField("fontScaled", TypeBool, Offset(mFontScaled, GuiControlProfile));
   addField("fontDropShadow", TypePoint2F, Offset(mFontDropShadow, GuiControlProfile));
   addField("fontDropShadowColor", TypeColorI, Offset(mFontDropShadowColor, GuiControlProfile));
   addField("fontOutline", TypeF32, Offset(mFontOutline, GuiControlProfile));
   addField("fontOutlineColor", TypeColorI, Offset(mFontOutlineColor, GuiControlProfile));
   addField("fontCharset", TypeEnum, Offset(mFontCharset, GuiControlProfile), 1,
            &sCharsetTable);
   addField("fontColors", TypeColorI, Offset(mFontColors, GuiControlProfile), FontColorCount,
            nullptr);
   // These six names are aliases for elements 0 to 5 of "fontColors". Both routes write the same
   // storage, so the later assignment wins.
   addField("fontColor", TypeColorI, Offset(mFontColors[0], GuiControlProfile));
   addField("fontColorHL", TypeColorI, Offset(mFontColors[1], GuiControlProfile));
   addField("fontColorNA", TypeColorI, Offset(mFontColors[2], GuiControlProfile));
   addField("fontColorSEL", TypeColorI, Offset(mFontColors[3], GuiControlProfile));
   addField("fontColorLink", TypeColorI, Offset(mFontColors[4], GuiControlProfile));
   addField("fontColorLinkHL", TypeColorI, Offset(mFontColors[5], GuiControlProfile));
   addField("justify", TypeEnum, Offset(mJustify, GuiControlProfile), 1, &sJustifyTable);
   addField("textOffset", TypePoint2F, Offset(mTextOffset, GuiControlProfile));
   addField("autoSizeWidth", TypeBool, Offset(mAutoSizeWidth, GuiControlProfile));
   addField("autoSizeHeight", TypeBool, Offset(mAutoSizeHeight, GuiControlProfile));
   addField("returnTab", TypeBool, Offset(mReturnTab, GuiControlProfile));
   addField("numbersOnly", TypeBool, Offset(mNumbersOnly, GuiControlProfile));
   addField("cursorColor", TypeColorI, Offset(mCursorColor, GuiControlProfile));
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiControlProfile));
   addField("soundButtonDown", TypeString, Offset(mSoundButtonDown, GuiControlProfile));
   addField("soundButtonOver", TypeString, Offset(mSoundButtonOver, GuiControlProfile));
   addField("soundOnActivate", TypeString, Offset(mSoundOnActivate, GuiControlProfile));
   addField("profileForChildren", TypeSimObjectPtr,
            Offset(mProfileForChildren, GuiControlProfile));
}

bool GuiControlProfile::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Only a profile whose registration succeeded joins the group.
   Sim::getGuiDataGroup()->addObject(this);
   return true;
}

F32 GuiControlProfile::getOutlineWidth() const
{
   if (mFontOutline == 0.0f)
      return 0.0f;
   // A thin outline is raised to one pixel: 0.5 at scale 1 gives 1, while 2 at scale 1.5 gives 3.
   return std::max(mFontOutline * Video::getResolutionScale(), 1.0f);
}

U32 GuiControlProfile::getStringWidth(const UTF8* text) const
{
   if (!mFont)
      return 0;
   // The outline counts once on each side and the sum is cut to a whole number: a text 40 wide
   // with an outline of 1.25 gives 42.5, returned as 42.
   return U32(F32(mFont->getTextWidth(text)) + 2.0f * getOutlineWidth());
}

void GuiControlProfile::createFont(S32 size, const char* failure)
{
   // The old reference goes back before the pointer is overwritten. The failure message is a
   // format string and must take the font name (%s) and then the size (%d).
   if (mFont)
      mFont->release();
   mFont = GFont::create(mFontType, U32(size), U32(mFontStyle), mFontCacheDirectory,
                         U32(mFontCharset));
   if (!mFont)
      Con::errorf(failure, mFontType, size);
}

GFont* GuiControlProfile::incRefCount()
{
   // Only the step from 0 to 1 loads anything; later uses share what the first one made.
   if (mRefCount++ == 0)
   {
      // Must come before createFont, which passes this directory to GFont::create.
      mFontCacheDirectory = StringTable->insert(Con::getVariable("$GUI::fontCacheDirectory"));
      createFont(mFontSize, "Failed to load/create profile font (%s/%d)");
      if (mBitmapName && mBitmapName[0] &&
          !mTextureHandle.load(mBitmapName, BitmapTexture, ProfileBitmapClamp))
         Con::errorf("Failed to load profile bitmap (%s)", mBitmapName);
      // Borders -1 and -2 have their cells cut at once, which needs the bitmap loaded just above.
      // For other borders the cells wait until something calls constructBitmapArray.
      if (mBorder == -1 || mBorder == -2)
         constructBitmapArray();
   }
   // Stands outside the first-use branch so that a profile already in use picks up a new scale at
   // its next incRefCount. With font size 14 and scale 1.5 the wanted size is 21: the font of size
   // 14 is replaced, and a later call at the same scale finds 21 and keeps it.
   if (mFont && mFontScaled)
   {
      const S32 scaled = S32(std::max(F32(mFontSize) * Video::getResolutionScale(), 0.0f));
      if (U32(scaled) != mFont->getSize())
         createFont(scaled, "Failed to load/create scaled profile font (%s/%d)");
   }
   // No reference is added for the caller. One that keeps the pointer must retain it, as
   // holdProfileFont does.
   return mFont;
}

void GuiControlProfile::decRefCount()
{
   // Without this guard a surplus call would take the count to -1, and the next incRefCount would
   // then skip loading.
   if (mRefCount == 0)
      return;
   if (--mRefCount == 0)
   {
      if (mFont)
         mFont->release();
      // Cleared so that neither the destructor nor a later createFont releases the same reference
      // again.
      mFont = nullptr;
      mTextureHandle.release();
   }
}

S32 GuiControlProfile::constructBitmapArray()
{
   if (!mBitmapArrayRects.empty())
      return S32(mBitmapArrayRects.size());
   const TextureObject* texture = mTextureHandle.getObject();
   const GBitmap* bitmap = mTextureHandle.getBitmap();
   // Nothing is stored on this path, so a call made once the bitmap is loaded can still cut it.
   if (!texture || !bitmap)
      return 0;

   ColorI separator;
   if (!bitmap->getPixelColor(0, 0, separator))
   {
      Con::errorf("Failed to create bitmap array from %s for profile %s - couldn't ascertain "
                  "seperator color!",
                  mBitmapName, getName() ? getName() : "");
      return 0;
   }
   // The image as supplied: the texture's bitmap may be enlarged beyond it.
   const U32 width = U32(texture->bitmapWidth);
   const U32 height = U32(texture->bitmapHeight);
   // A pixel that cannot be read counts as cell content, so the width and height bounds are what
   // end the scans.
   auto isSeparator = [&](U32 x, U32 y) {
      ColorI color;
      return bitmap->getPixelColor(x, y, color) && color == separator;
   };

   U32 y = 0;
   // Column 0 decides whether a row separates, so cells have to begin at x = 0. Take a 6 by 5
   // image with separators in rows 0 and 4 and in column 2 of rows 1 to 3: row 0 is skipped, row 1
   // yields (0, 1, 2, 3) and (3, 1, 3, 3) as x, y, width, height, and the result is 2.
   while (y < height)
   {
      if (isSeparator(0, y))
      {
         ++y;
         continue;
      }
      for (U32 x = 0; x < width;)
      {
         if (isSeparator(x, y))
         {
            ++x;
            continue;
         }
         // Both scans stop one past the cell, so plain differences give its size.
         U32 right = x;
         while (right < width && !isSeparator(right, y))
            ++right;
         U32 bottom = y;
         while (bottom < height && !isSeparator(x, bottom))
            ++bottom;
         mBitmapArrayRects.push_back(RectF(F32(x), F32(y), F32(right - x), F32(bottom - y)));
         x = right;
      }
      // Skips the rest of this row of cells. Pixel (0, y) was no separator, so y moves on by at
      // least one and the outer loop ends.
      while (y < height && !isSeparator(0, y))
         ++y;
   }
   return S32(mBitmapArrayRects.size());
}

void holdProfileFont(const GuiControlProfile* profile, GFont*& held)
{
   GFont* font = profile ? profile->mFont : nullptr;
   // Retaining comes first for the case where the profile's font is already the held one:
   // releasing it first could drop the last reference to the font about to be kept.
   if (font)
      font->retain();
   if (held)
      held->release();
   held = font;
}
