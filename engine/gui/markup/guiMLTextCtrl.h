#pragma once
// GuiMLTextCtrl: a marked-up text (guiMLTextMarkup.h) laid out into lines,
// drawn, selected, copied and clicked.
//
// Layout (reflow): the text is scanned once; text between tags and control
// characters becomes pending runs in the current style; tags that change
// the layout first place the pending runs.  Placing fits runs into the free
// stretches of the line between the margins and the floats (bitmaps that
// text flows around, listed left to right and ended by a sentinel as wide
// as the control that never runs out), wraps after the last space that
// fits, cuts a clipped run with "..." and justifies each stretch on its
// own.  Finished lines share one baseline.  The control then grows or
// shrinks its height to the text and raises onResize.
//
// Memory: styles, runs, lines, floats, links and markers live in the layout
// memory, freed whole by the next reflow; bitmap entries live in the
// resource memory and survive passes until the control sleeps.  Font
// entries are kept from one pass to the next while a pass still uses them;
// the rest are released when the pass ends, and one pass loads at most
// MaxTextFonts distinct fonts (a font tag beyond them leaves the font as it
// is), so a text that asks for ever new sizes (a chat message is markup from
// a peer) holds a bounded number of fonts.  Run texts are converted to UTF-8
// in frame-temporary memory.
//
// Positions are UTF-16 unit indexes of the text.  Main thread only.

#include "core/dataChunker.h"
#include "core/stringBuffer.h"
#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"
#include "math/mColor.h"
#include "platform/tVector.h"

class GFont;
class GuiScrollCtrl;

class GuiMLTextCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// The most distinct fonts one layout pass loads.
   static constexpr U32 MaxTextFonts = 32;

   struct FontEntry
   {
      char* faceName;  ///< new[]ed with the entry
      U32 faceLength;
      U32 size;
      U32 style;     ///< bit 0 bold, bit 1 italic
      GFont* font;   ///< one reference, the entry's
      bool used;     ///< asked for by the current pass
      FontEntry* next;
   };
   struct BitmapEntry
   {
      char* name;
      U32 nameLength;
      TextureRef texture;
      BitmapEntry* next;
   };
   struct LinkRange
   {
      bool pressed;
      U32 start;     ///< the target's text
      U32 length;
      bool gameLink; ///< the target begins with "gamelink": no underline
   };
   struct TextStyle
   {
      ColorI color, shadowColor, linkColor, linkColorHL;
      F32 shadowX, shadowY;
      F32 strikeWidth;        ///< 0: none
      ColorI strikeColor;     ///< alpha 0: the text drawer's default
      FontEntry* font;
      bool used;              ///< a run refers to it: changes make a new style
      TextStyle* parent;      ///< the style it was copied from
   };
   struct TextRun
   {
      U32 start, length;
      F32 x, y, width;
      F32 baseline, descent;
      TextStyle* style;
      bool ellipsis;
      LinkRange* link;
      TextRun* next;
   };
   struct LayoutLine
   {
      F32 y, height;
      F32 band;       ///< non-zero: the line's band is filled
      U32 textStart, textLength;
      TextRun* runs;
      LayoutLine* next;
   };
   struct FloatBlock
   {
      F32 x, y, width, height;
      FloatBlock* next;
   };
   struct PlacedBitmap : FloatBlock
   {
      BitmapEntry* bitmap;
      PlacedBitmap* nextBitmap;
   };
   struct LineMarker
   {
      S32 id;
      F32 y;
      LineMarker* next;
   };
   struct Caret
   {
      Point2F top, bottom;
      ColorI color;
   };

   GuiMLTextCtrl();
   ~GuiMLTextCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiMLTextCtrl);

   bool onAdd() override;
   void inspectPostApply() override;
   void parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   void onGotFocus(bool flag) override;

   /// Lays the text out again (clears the dirty flag); false when the
   /// script's onResize deleted the control.
   virtual bool reflow();

   // --- the text ----------------------------------------------------------------------

   /// The first min(length, maxChars) bytes; cursor 0, no selection, scrolled to the top.
   void setText(const char* text, U32 length);
   /// Appends only when length is below maxChars; reformat also resets as setText does.
   void addText(const char* text, U32 length, bool reformat);
   void setTextID(S32 id);
   /// The text as UTF-8 in a script return buffer.
   const char* getTextUTF8() const;
   const StringBuffer& getTextBuffer() const { return mTextBuffer; }
   U32 getTextLength() const { return mTextBuffer.length(); }

   /// True when p was clamped to either end.
   bool setCursorPosition(S32 p);
   U32 getCursorPosition() const { return mCursorPosition; }
   void selectAll();
   void clearSelection();
   bool isSelectionActive() const { return mSelectionActive; }
   U32 getSelectionStart() const { return mSelectionStart; }
   U32 getSelectionEnd() const { return mSelectionEnd; }
   /// Puts start through end (both included) on the clipboard.
   void copySelection(U32 start, U32 end);
   void setAlpha(F32 alpha) { mAlpha = alpha; }
   bool isDirty() const { return mDirty; }

   // --- layout queries ----------------------------------------------------------------

   /// The text position under a point in control coordinates; -1 for an
   /// empty layout or a point below the last line (callers clamp).
   S32 textPositionAt(const Point2F& point);
   Caret caretPosition() const;
   const LayoutLine* getLines() const { return mLines; }
   const PlacedBitmap* getPlacedBitmaps() const { return mBitmaps; }
   const LineMarker* getLineMarkers() const { return mMarkers; }

   // --- scrolling ----------------------------------------------------------------------

   void scrollToTag(S32 id);
   void scrollToTop();
   void scrollToBottom();
   void scrollCaretIntoView();

   /// A copy of the text without the tags players may not use (StripMLControlChars).
   static void stripControlChars(const char* text, char* out, U32 outSize);

protected:
   // Editing primitives of the editable form.
   void insertText(const char* text, U32 length, U32 position);
   void deleteRange(U32 first, U32 end);
   void deleteSelection();
   /// The line holding the cursor (the last line past the text); none without lines.
   const LayoutLine* cursorLine() const;
   GuiScrollCtrl* scrollParent() const;

   // Script fields.
   S32 mLineSpacing = 2;
   bool mAllowColorChars = false;
   S32 mMaxChars = -1;
   StringTableEntry mInitialText;
   bool mHiLightOnMouse = false;
   StringTableEntry mHiLighOnMouseScript;

   StringBuffer mTextBuffer;
   U32 mCursorPosition = 0;
   bool mSelectionActive = false;
   U32 mSelectionStart = 0;
   U32 mSelectionEnd = 0;
   U32 mSelectionAnchor = 0;
   Point2F mMouseDownPoint{0, 0};
   bool mVertMoveAnchorValid = false;
   S32 mVertMoveAnchor = 0;
   LinkRange* mPressedLink = nullptr;
   bool mDirty = true;
   F32 mAlpha = 1.0f;
   bool mEditable = false;

private:
   // --- markup scan (guiMLTextLayout.cpp) ----------------------------------------------
   FontEntry* findOrLoadFont(const char* face, U32 faceLength, U32 size, U32 style);
   /// The layout pass of reflow.
   void layoutText();
   /// Releases the font entries the last pass did not ask for (all of them
   /// when unusedOnly is false).
   void releaseFonts(bool unusedOnly);
   BitmapEntry* findOrLoadBitmap(const char* name, U32 nameLength);
   TextStyle* newStyleFrom(TextStyle* style);
   /// The current style, first copied when a run uses it.
   TextStyle* changeableStyle();
   void addLineMarker(S32 id, F32 y);
   /// Acts on the tag at the scan position; false when it is no tag.
   bool readTag();
   void setLeftMargin(F32 value);
   void setRightMargin(F32 value);
   void addPendingRun(U32 start, U32 length);
   void placePendingRuns();
   TextRun* fitRunsInSegment(TextRun* runs, F32 width);
   void finishLine(U32 textEnd);
   /// Finishes lines until no float is left beside the text.
   void breakPastFloats(U32 textEnd);
   void placeBitmap(BitmapEntry* bitmap, U32 textPosition, bool breakFirst);
   void sizeToText();
   void releaseResources();
   /// Forgets the layout (its memory, lines, bitmaps, markers, pressed link).
   void clearLayout();
   /// The run of a line under a point in control coordinates.
   TextRun* runAt(const Point2F& point) const;
   // Both give false when the script deleted this control.
   bool callHoverFunction(const char* state);
   bool raiseOnParent(const char* callback);
   void drawRunPiece(const TextRun& run, U32 from, U32 to, const LayoutLine& line,
                     Point2F origin, Point2F offset, bool selected);

   ChunkAllocator mLayoutMemory;
   ChunkAllocator mResourceMemory;
   FontEntry* mFonts = nullptr;
   BitmapEntry* mBitmapEntries = nullptr;
   LineMarker* mMarkers = nullptr;
   LayoutLine* mLines = nullptr;
   LayoutLine* mLastLine = nullptr;
   PlacedBitmap* mBitmaps = nullptr;

   // Layout state of one pass.
   U32 mScanPos = 0;
   TextStyle* mCurStyle = nullptr;
   F32 mLayoutWidth = 0;
   F32 mLeftMargin = 0;
   F32 mRightMargin = 0;
   S32 mJustify = 0;
   F32 mBand = 0;
   F32 mCurY = 0;
   F32 mClipX = 0;
   F32 mCurX = 0;
   F32 mMaxY = 0;
   LinkRange* mCurLink = nullptr;
   U32 mLineStart = 0;
   Vector<S32> mTabStops;
   U32 mNextTabStop = 0;
   TextRun* mPending = nullptr;
   TextRun* mPendingTail = nullptr;
   TextRun* mLineRuns = nullptr;
   TextRun* mLineRunsTail = nullptr;
   FloatBlock* mFloats = nullptr;
   FloatBlock* mSentinel = nullptr;
};
