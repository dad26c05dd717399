#pragma once
// What controls share to look alike: profiles and cursors.
//
// A GuiControlProfile is a named record of how a kind of control looks and
// behaves: focus and mouse handling, fill, border and bevel colours, the font
// and its colours, text layout, a bitmap cut into an array of cells, and the
// sounds of its widgets.  A new profile starts as a copy of the fields of
// "GuiDefaultProfile" when one exists.  Its font and bitmap exist while it is
// in use: every awake control holds one use reference (incRefCount and
// decRefCount), the first loads them and the last releases them.  Profiles
// and cursors live in "GuiDataGroup".
//
// Bitmap array: pixel (0, 0) of the bitmap gives the separator colour; rows
// of cells lie between separator rows, cells within a row between separator
// columns, a cell's width read along its top row and its height down its
// leftmost column (see constructBitmapArray).
//
// A GuiCursor is one mouse cursor image: a bitmap loaded on first draw, its
// hot spot, an offset in fractions of its size, a flip, a tint and a blend.

#include "console/simObject.h"
#include "dgl/textureManager.h"
#include "math/mColor.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platform/tVector.h"

class GFont;

class GuiControlProfile : public SimObject
{
   typedef SimObject Parent;

public:
   enum FontStyle : S32
   {
      RegularFont = 0,
      BoldFont = 1,
      ItalicFont = 2,
      BoldItalicFont = 3,
   };
   enum Justification : S32
   {
      LeftJustify = 0,
      RightJustify = 1,
      CenterJustify = 2,
   };
   static constexpr U32 FontColorCount = 10;

   GuiControlProfile();
   ~GuiControlProfile() override;

   bool onAdd() override;
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiControlProfile);

   /// One use more; the first loads font and bitmap, and a scaled font follows
   /// the resolution scale.  Gives the font (null when none).
   GFont* incRefCount();
   /// One use less; the last releases font and bitmap (the cells stay).
   void decRefCount();
   S32 getRefCount() const { return mRefCount; }

   /// Cuts the bitmap into cells once; the number of cells.
   S32 constructBitmapArray();
   /// The font's width of the text plus twice the outline; 0 without a font.
   U32 getStringWidth(const UTF8* text) const;
   /// 0 without an outline, else at least one pixel.
   F32 getOutlineWidth() const;

   // Fields, in the order scripts declare them.
   bool mTabable = false;
   bool mCanKeyFocus = false;
   bool mModal = false;
   bool mOpaque = false;
   ColorI mFillColor, mFillColorHL, mFillColorNA;
   S32 mBorder = 0;
   S32 mBorderThickness = 1;
   ColorI mBorderColor, mBorderColorHL, mBorderColorNA;
   ColorI mBevelColorHL, mBevelColorLL;
   StringTableEntry mFontType;
   S32 mFontSize = 0;
   S32 mFontStyle = RegularFont;
   ColorI mFontColors[FontColorCount];
   /// The normal, highlighted, inactive and selected text colours.
   ColorI& mFontColor;
   ColorI& mFontColorHL;
   ColorI& mFontColorNA;
   ColorI& mFontColorSEL;
   S32 mFontCharset = 0;
   GFont* mFont = nullptr;  ///< one counted reference while in use
   bool mFontScaled = false;
   Point2F mFontDropShadow{0, 0};
   ColorI mFontDropShadowColor{0, 0, 0, 0};
   F32 mFontOutline = 0.0f;
   ColorI mFontOutlineColor{0, 0, 0, 0};
   S32 mJustify = LeftJustify;
   bool mAutoSizeWidth = false;
   bool mAutoSizeHeight = false;
   bool mReturnTab = false;
   bool mNumbersOnly = false;
   bool mMouseOverSelected = false;
   ColorI mCursorColor;
   Point2F mTextOffset{0, 0};
   StringTableEntry mBitmapName;
   TextureRef mTextureHandle;
   Vector<RectF> mBitmapArrayRects;
   StringTableEntry mSoundButtonDown;
   StringTableEntry mSoundButtonOver;
   StringTableEntry mSoundOnActivate;
   SimObject* mProfileForChildren = nullptr;
   bool mCanHaveFocus = false;

private:
   /// Makes the font of the given size; reports with the given message.
   void createFont(S32 size, const char* failure);

   S32 mRefCount = 0;
   StringTableEntry mFontCacheDirectory = nullptr;
};

/// Makes `held` the profile's font (none without a profile or font) with a
/// reference of its own, releasing the font it held before: how a control
/// keeps its profile's font while it is awake.
void holdProfileFont(const GuiControlProfile* profile, GFont*& held);

/// The value of a TypeGuiProfile field: a profile that reads none once the
/// profile is deleted.
typedef SimObjectPtr<GuiControlProfile> GuiProfilePtr;

class GuiCursor : public SimObject
{
   typedef SimObject Parent;

public:
   GuiCursor();
   ~GuiCursor() override;

   bool onAdd() override;
   void onRemove() override;
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiCursor);

   /// Draws at a position from which the caller took the hot spot, at a scale.
   void render(const Point2F& position, const Point2F& scale);

   const Point2F& getHotSpot() const { return mHotSpot; }
   /// The bitmap's size once loaded, (1, 1) before.
   const Point2F& getExtent() const { return mExtent; }

   StringTableEntry mBitmapName;
   Point2F mHotSpot{0, 0};
   Point2F mRenderOffset{0, 0};
   Point2F mExtent{1, 1};
   TextureRef mTextureHandle;
   S32 mFlip = 0;
   S32 mEffect = 0;
   ColorI mColor{255, 255, 255, 255};
   S32 mBlend = 0;
   S32 mSrcFactor = 2;
   S32 mDstFactor = 3;
};

/// The enumerations defined with the cursor, which the bitmap controls use too.
struct EnumTable;
namespace GuiEnums {
extern const EnumTable flipTable;
extern const EnumTable effectTable;
extern const EnumTable blendTable;
extern const EnumTable blendFactorTable;
} // namespace GuiEnums
