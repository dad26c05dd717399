// GuiMLTextCtrl: the markup scan, runs, lines, floats and the layout queries.
#include "gui/markup/guiMLTextCtrl.h"

#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/unicode.h"
#include "dgl/gFont.h"
#include "gui/controls/guiMLTextMarkup.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "platformSDL/platformVideo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

/// The sentinel float never runs out.
constexpr F32 SentinelHeight = 8388607.0f;

/// The text of a run as UTF-8 in frame-temporary memory for one scope.
class RunText
{
public:
   // The marker gives both buffers back when the object goes out of scope, so the pointer from
   // text() must not outlive it.
   RunText(const UTF16* units, U32 count)
   {
      // One UTF-16 unit becomes at most three UTF-8 bytes (a surrogate pair is two units and four
      // bytes), so count * 3 is enough and the rest leaves room for the terminator.
      const U32 size = count * 3 + 4;
      mText = static_cast<UTF8*>(mMarker.alloc(size));
      // The converter stops at a terminator: copy the run's units first.
      UTF16* copy = static_cast<UTF16*>(mMarker.alloc((count + 1) * sizeof(UTF16)));
      std::memcpy(copy, units, count * sizeof(UTF16));
      copy[count] = 0;
      convertUTF16toUTF8(copy, mText, size);
   }
   const UTF8* text() const { return mText; }

private:
   FrameAllocatorMarker mMarker;
   UTF8* mText = nullptr;
};

// The object is value-initialized, so plain fields start at zero. Its destructor does not run when
// the chunk memory is freed.
template <class T>
T* allocIn(ChunkAllocator& memory)
{
   return new (memory.alloc(sizeof(T))) T();
}

} // namespace

// --- records ----------------------------------------------------------------------------------

GuiMLTextCtrl::FontEntry* GuiMLTextCtrl::findOrLoadFont(const char* face, U32 faceLength, U32 size,
                                                        U32 style)
{
   // Only entries used in this pass count towards the limit, because releaseFonts drops the others
   // when the pass ends. With 32 used entries a request for one of them still succeeds, while a
   // new face, size or style gives null and the callers keep the font they have.
   U32 usedCount = 0;
   for (FontEntry* entry = mFonts; entry; entry = entry->next)
   {
      if (entry->faceLength == faceLength && entry->size == size && entry->style == style &&
          std::memcmp(entry->faceName, face, faceLength) == 0)
      {
         entry->used = true;
         return entry;
      }
      usedCount += entry->used;
   }
   if (usedCount >= MaxTextFonts)
      return nullptr;
   char* name = new char[faceLength + 1];
   std::memcpy(name, face, faceLength);
   name[faceLength] = '\0';
   GFont* font = GFont::create(name, size, style, Con::getVariable("$GUI::fontCacheDirectory"), 0);
   if (!font)
   {
      delete[] name;
      return nullptr;
   }
   // The entry takes over the name array and the font reference; releaseFonts gives both back.
   FontEntry* entry = new FontEntry{name, faceLength, size, style, font, true, mFonts};
   mFonts = entry;
   return entry;
}

void GuiMLTextCtrl::releaseFonts(bool unusedOnly)
{
   // link points at the pointer that leads to the current entry, so the head of the list and later
   // entries are unlinked in the same way. Styles hold plain pointers to font entries: releasing
   // everything leaves the styles of an existing layout without their fonts.
   FontEntry** link = &mFonts;
   while (FontEntry* entry = *link)
   {
      if (unusedOnly && entry->used)
      {
         link = &entry->next;
         continue;
      }
      *link = entry->next;
      entry->font->release();
      delete[] entry->faceName;
      delete entry;
   }
}

GuiMLTextCtrl::BitmapEntry* GuiMLTextCtrl::findOrLoadBitmap(const char* name, U32 nameLength)
{
   for (BitmapEntry* entry = mBitmapEntries; entry; entry = entry->next)
      if (entry->nameLength == nameLength && std::memcmp(entry->name, name, nameLength) == 0)
         return entry;
   // A name that does not fit the load buffer names no bitmap (cutting it
   // could load another file).
   if (nameLength >= MLBitmapNameSize)
      return nullptr;
   char path[MLBitmapNameSize];
   std::memcpy(path, name, nameLength);
   path[nameLength] = '\0';
   TextureRef texture;
   if (!texture.load(path, BitmapTexture, 0))
      return nullptr;
   // Only a successful load makes an entry, so a name that failed is tried again the next time a
   // tag asks for it.
   BitmapEntry* entry = allocIn<BitmapEntry>(mResourceMemory);
   entry->name = static_cast<char*>(mResourceMemory.alloc(nameLength + 1));
   std::memcpy(entry->name, path, nameLength + 1);
   entry->nameLength = nameLength;
   entry->texture = texture;
   entry->next = mBitmapEntries;
   mBitmapEntries = entry;
   return entry;
}

GuiMLTextCtrl::TextStyle* GuiMLTextCtrl::newStyleFrom(TextStyle* style)
{
   // The copy starts unused and can be changed freely until a run refers to it. Its parent is the
   // source style, which is where a PopStyle tag goes back to.
   TextStyle* made = allocIn<TextStyle>(mLayoutMemory);
   *made = *style;
   made->used = false;
   made->parent = style;
   return made;
}

GuiMLTextCtrl::TextStyle* GuiMLTextCtrl::changeableStyle()
{
   // Runs keep a pointer to their style, not a copy. Changing a used style in place would also
   // change the text scanned before the tag.
   if (mCurStyle->used)
      mCurStyle = newStyleFrom(mCurStyle);
   return mCurStyle;
}

void GuiMLTextCtrl::addLineMarker(S32 id, F32 y)
{
   // The walk to the end both finds duplicates and leaves tail at the place to append, so the
   // markers stay in text order and the first one with an id wins.
   LineMarker** tail = &mMarkers;
   for (; *tail; tail = &(*tail)->next)
      if ((*tail)->id == id)
      {
         Con::warnf("GuiMLTextCtrl - can't add duplicate line tags!");
         return;
      }
   LineMarker* marker = allocIn<LineMarker>(mLayoutMemory);
   *marker = {id, y, nullptr};
   *tail = marker;
}

// --- the scan ---------------------------------------------------------------------------------

void GuiMLTextCtrl::clearLayout()
{
   // Everything reset below points into the memory freed here, including the pressed link, whose
   // LinkRange belongs to a run of the old layout.
   mLayoutMemory.freeBlocks();
   mLines = mLastLine = nullptr;
   mBitmaps = nullptr;
   mMarkers = nullptr;
   mPressedLink = nullptr;
   mPending = mPendingTail = mLineRuns = mLineRunsTail = nullptr;
   mFloats = mSentinel = nullptr;
   mCurStyle = nullptr;
   mCurLink = nullptr;
}

bool GuiMLTextCtrl::reflow()
{
   // The flag is cleared before the layout starts, so a text change made by the script's onResize
   // can set it again and is not lost.
   mDirty = false;
   clearLayout();
   for (FontEntry* entry = mFonts; entry; entry = entry->next)
      entry->used = false;
   // The script's onResize, raised as the layout ends, may delete the control.
   if (mProfile && !Sim::survives(this, [&] { layoutText(); }))
      return false;
   // This has to wait until the pass is over, when the used flags are complete. Without a profile
   // nothing was marked, so all the fonts go.
   releaseFonts(true);
   return true;
}

void GuiMLTextCtrl::layoutText()
{
   const F32 scale = Video::getResolutionScale();
   mLayoutWidth = mBounds.extent.x;
   S32 size = mProfile->mFontSize;
   if (mProfile->mFontScaled)
      size = std::max(0, S32(F32(size) * scale));
   const char* face = mProfile->mFontType ? mProfile->mFontType : "";
   // Without a base font there are no lines, no resize and no onResize. The rest of the pass
   // relies on mCurStyle having a font.
   FontEntry* font = findOrLoadFont(face, U32(std::strlen(face)), U32(size), U32(mProfile->mFontStyle));
   if (!font)
      return;

   TextStyle* base = allocIn<TextStyle>(mLayoutMemory);
   base->color = base->shadowColor = mProfile->mFontColor;
   base->linkColor = mProfile->mFontColors[4];
   base->linkColorHL = mProfile->mFontColors[5];
   base->shadowX = base->shadowY = 0;
   base->strikeWidth = 0;
   base->strikeColor = ColorI(0, 0, 0, 0);
   base->font = font;
   base->used = false;
   base->parent = nullptr;
   mCurStyle = base;

   mScanPos = 0;
   mLeftMargin = 0;
   mRightMargin = mLayoutWidth;
   mJustify = mProfile->mJustify;
   mBand = 0;
   mCurY = mClipX = mCurX = mMaxY = 0;
   mLineStart = 0;
   mTabStops.clear();
   mNextTabStop = 0;
   // The sentinel starts at the right edge of the control, so the search for a free stretch finds
   // a block to end at even when no bitmap floats. In a control 300 wide an empty line offers the
   // stretch from 0 to 300.
   mSentinel = allocIn<FloatBlock>(mLayoutMemory);
   *mSentinel = {mLayoutWidth, 0, 0, SentinelHeight, nullptr};
   mFloats = mSentinel;

   const UTF16* text = mTextBuffer.getPtr();
   const U32 length = mTextBuffer.length();
   for (;;)
   {
      // A zero unit inside the text ends the layout just as the real end does.
      const UTF16 c = mScanPos < length ? text[mScanPos] : 0;
      if (c == 0)
      {
         placePendingRuns();
         finishLine(mScanPos);
         sizeToText();
         return;
      }
      if (c == '\n')
      {
         ++mScanPos;
         placePendingRuns();
         finishLine(mScanPos - 1);
         // The band is cleared at a newline but not where a line wraps, so all the wrapped lines
         // of a paragraph share it.
         mBand = 0;
         continue;
      }
      if (c == '\t')
      {
         ++mScanPos;
         // The pending runs must be placed first, because only then does mCurX tell where the text
         // before the tab ends.
         placePendingRuns();
         if (!mTabStops.empty())
         {
            if (mNextTabStop < mTabStops.size() && F32(mTabStops[mNextTabStop]) > mCurX)
               mCurX = F32(mTabStops[mNextTabStop]);
            // A tab uses up its stop even when the text has already passed it. With stops at 100
            // and 200 and text ending at 120, the first tab moves nothing and the second one goes
            // to 200.
            ++mNextTabStop;
         }
         continue;
      }
      if (c == '<' && readTag())
         continue;
      // A run: up to the next "<", tab, newline or the end (a "<" that
      // opened no tag starts one).
      const U32 start = mScanPos;
      // Starting one unit further on guarantees progress when a "<" opened no tag: "a<b" gives the
      // runs "a" and "<b".
      U32 end = start + 1;
      while (end < length && text[end] != '<' && text[end] != '\t' && text[end] != '\n' &&
             text[end] != 0)
         ++end;
      mScanPos = end;
      if (mRightMargin > mLeftMargin)
         addPendingRun(start, end - start);
   }
}

void GuiMLTextCtrl::setLeftMargin(F32 value)
{
   if (value >= mLayoutWidth)
      value = mLayoutWidth - 1;
   // At the start of a line the text position follows the margin in both directions. Further along
   // it is only pushed to the right: at 50, a change from margin 10 to 30 leaves it at 50, and the
   // next line starts at 30.
   if (mCurX == mLeftMargin)
      mCurX = value;
   mLeftMargin = value;
   mCurX = std::max(mCurX, mLeftMargin);
}

void GuiMLTextCtrl::setRightMargin(F32 value)
{
   mRightMargin = value;
   if (mLeftMargin >= mLayoutWidth)
      mLeftMargin = mLayoutWidth;
   if (mClipX > mRightMargin)
      mClipX = mRightMargin;
}

bool GuiMLTextCtrl::readTag()
{
   MLTag tag;
   char buffer[MLTagBufferSize];
   if (!scanMLTag(mTextBuffer.getPtr(), mTextBuffer.length(), mScanPos, tag, buffer))
      return false;
   const U32 tagStart = mScanPos;
   auto number = [&](U32 index) { return readMLTagInt(buffer, tag.args[index]); };
   // These tags move the position, the margins, the justification or the clip end, so text read
   // before them has to be placed under the old values. Colour, font and style tags leave the runs
   // pending, which lets words in different styles be wrapped together.
   switch (tag.kind)
   {
      case MLTagKind::LineBreak:
      case MLTagKind::Bitmap:
      case MLTagKind::BitmapBreak:
      case MLTagKind::FloatBreak:
      case MLTagKind::JustifyLeft:
      case MLTagKind::JustifyRight:
      case MLTagKind::JustifyCenter:
      case MLTagKind::LeftMarginPercent:
      case MLTagKind::LeftMargin:
      case MLTagKind::RightMarginPercent:
      case MLTagKind::RightMargin:
      case MLTagKind::Clip:
      case MLTagKind::ClipEnd:
         placePendingRuns();
         break;
      default:
         break;
   }
   mScanPos = tagStart + tag.units;

   switch (tag.kind)
   {
      case MLTagKind::LineBreak:
         finishLine(mScanPos);
         mBand = 0;
         break;
      case MLTagKind::Font:
      {
         S32 size = number(1);
         if (mProfile->mFontScaled)
            size = std::max(0, S32(F32(size) * Video::getResolutionScale()));
         // The new font keeps the bold and italic bits of the current one. If it cannot be had,
         // the style stays as it is.
         if (FontEntry* font = findOrLoadFont(buffer + tag.args[0].start, tag.args[0].length,
                                              U32(size), mCurStyle->font->style))
            changeableStyle()->font = font;
         break;
      }
      case MLTagKind::Italic:
      case MLTagKind::Bold:
      {
         const FontEntry* current = mCurStyle->font;
         const U32 bit = tag.kind == MLTagKind::Italic ? 2 : 1;
         // The size of the current entry is already scaled, so it is passed on unchanged. The bits
         // add up: bold (1) inside italic (2) asks for style 3.
         if (FontEntry* font = findOrLoadFont(current->faceName, current->faceLength, current->size,
                                              current->style | bit))
         {
            // Bold, italic and strike make a new style even when the current one is unused, so
            // that a pop directly after them takes back just that change.
            mCurStyle = newStyleFrom(mCurStyle);
            mCurStyle->font = font;
         }
         break;
      }
      case MLTagKind::LineMarker:
         addLineMarker(number(0), mCurY);
         break;
      case MLTagKind::Strike:
         mCurStyle = newStyleFrom(mCurStyle);
         mCurStyle->strikeWidth = F32(number(0));
         break;
      case MLTagKind::StrikeColor:
         changeableStyle()->strikeColor = readMLTagColor(buffer, tag);
         break;
      case MLTagKind::Color:
         changeableStyle()->color = readMLTagColor(buffer, tag);
         break;
      case MLTagKind::ShadowColor:
         changeableStyle()->shadowColor = readMLTagColor(buffer, tag);
         break;
      case MLTagKind::LinkColor:
         changeableStyle()->linkColor = readMLTagColor(buffer, tag);
         break;
      case MLTagKind::LinkColorHL:
         changeableStyle()->linkColorHL = readMLTagColor(buffer, tag);
         break;
      case MLTagKind::Shadow:
      {
         TextStyle* style = changeableStyle();
         style->shadowX = F32(number(0));
         style->shadowY = F32(number(1));
         break;
      }
      case MLTagKind::Bitmap:
      case MLTagKind::BitmapBreak:
         if (BitmapEntry* bitmap =
                findOrLoadBitmap(buffer + tag.args[0].start, tag.args[0].length))
            placeBitmap(bitmap, tag.args[0].unitStart, tag.kind == MLTagKind::BitmapBreak);
         break;
      case MLTagKind::PushStyle:
         mCurStyle = newStyleFrom(mCurStyle);
         break;
      case MLTagKind::PopStyle:
         if (mCurStyle->parent)
            mCurStyle = mCurStyle->parent;
         break;
      case MLTagKind::FloatBreak:
         breakPastFloats(mScanPos);
         break;
      case MLTagKind::JustifyLeft:
         mJustify = 0;
         break;
      case MLTagKind::JustifyRight:
         mJustify = 1;
         break;
      case MLTagKind::JustifyCenter:
         mJustify = 2;
         break;
      case MLTagKind::Link:
      {
         const MLTagArg& target = tag.args[0];
         LinkRange* link = allocIn<LinkRange>(mLayoutMemory);
         link->pressed = false;
         link->start = target.unitStart;
         // The target runs from its first unit up to the closing ">".
         link->length = tagStart + tag.units - 1 - target.unitStart;
         link->gameLink = target.length >= 8 && strCompareNoCaseN(buffer + target.start, "gamelink", 8) == 0;
         mCurLink = link;
         break;
      }
      case MLTagKind::LinkEnd:
         mCurLink = nullptr;
         break;
      case MLTagKind::LeftMarginPercent:
         setLeftMargin(mLayoutWidth * F32(number(0)) * 0.01f);
         break;
      case MLTagKind::LeftMargin:
         setLeftMargin(F32(number(0)));
         break;
      case MLTagKind::RightMarginPercent:
         setRightMargin(mLayoutWidth * F32(number(0)) * 0.01f);
         break;
      case MLTagKind::RightMargin:
         setRightMargin(F32(number(0)));
         break;
      case MLTagKind::Clip:
      {
         const S32 value = number(0);
         // The value is a width measured from the current position; zero or less ends clipping. A
         // positive mClipX is also what switches fitRunsInSegment from wrapping to cutting.
         mClipX = value > 0 ? mCurX + F32(value) : 0;
         if (mClipX > mRightMargin)
            mClipX = mRightMargin;
         break;
      }
      case MLTagKind::ClipEnd:
         mClipX = 0;
         break;
      case MLTagKind::Band:
         mBand = F32(number(0));
         break;
      case MLTagKind::TabStops:
      {
         mTabStops.clear();
         U32 cursor = 0;
         S32 stop = 0;
         while (nextMLTabStop(buffer, tag.args[0], cursor, stop))
            mTabStops.push_back(stop);
         break;
      }
   }
   return true;
}

// --- runs and lines ---------------------------------------------------------------------------

void GuiMLTextCtrl::addPendingRun(U32 start, U32 length)
{
   TextRun* run = allocIn<TextRun>(mLayoutMemory);
   // From here on a tag that changes the style has to make a copy, see changeableStyle.
   mCurStyle->used = true;
   const GFont* font = mCurStyle->font->font;
   *run = {start, length, 0, 0, 0, font->getBaseline(), font->getDescent(), mCurStyle, false,
           mCurLink, nullptr};
   if (mPendingTail)
      mPendingTail->next = run;
   else
      mPending = run;
   mPendingTail = run;
}

void GuiMLTextCtrl::placePendingRuns()
{
   // Walks the floats from left to right and fills each free stretch with as many runs as fit.
   // With a float at 100 that is 50 wide in a control 300 wide, the text gets 0 to 100 and then
   // 150 to 300. What is left after the last stretch starts a new line; the last line stays open,
   // so later runs can join it.
   TextRun* runs = mPending;
   mPending = mPendingTail = nullptr;
   if (!runs)
      return;
   bool triedOnce = false;
   for (;;)
   {
      bool placed = false;
      for (FloatBlock* block = mFloats; block && runs; block = block->next)
      {
         if (block->x + block->width <= mCurX)
            continue;
         if (block->x <= mCurX)
         {
            mCurX = block->x + block->width;
            continue;
         }
         F32 segmentEnd = std::min(block->x, mRightMargin);
         if (mClipX > 0)
            segmentEnd = std::min(segmentEnd, mClipX);
         // The margin or clip end has been reached, and blocks further right cannot offer more
         // room on this line.
         if (segmentEnd <= mCurX)
            break;
         TextRun* left = fitRunsInSegment(runs, segmentEnd - mCurX);
         if (left != runs)
            placed = true;
         runs = left;
         if (runs)
            mCurX = block->x + block->width;
      }
      // The first failure may only mean that the line was already full, so a fresh line is tried.
      // The second one ends the loop and drops the runs that are left.
      if (mFloats == mSentinel && !placed)
      {
         // A float-free line that takes nothing twice never will.
         if (triedOnce)
            return;
         triedOnce = true;
      }
      if (!runs)
         return;
      finishLine(mScanPos);
   }
}

// placeholder
GuiMLTextCtrl::TextRun* GuiMLTextCtrl::fitRunsInSegment(TextRun* runs, F32 width)
{
   const UTF16* text = mTextBuffer.getPtr();
   F32 used = 0;
   bool cut = false;
   TextRun* lastWhole = nullptr;
   TextRun* placed = nullptr;
   TextRun* placedTail = nullptr;
   TextRun* left = nullptr;
   F32 ellipsisWidth = 0;
   for (TextRun* run = runs; run;)
   {
      const bool first = run == runs;
      TextRun* next = run->next;
      GFont* font = run->style->font->font;
      RunText runText(text + run->start, run->length);
      U32 n;
      const U32 room = U32(std::max(0.0f, width - used));
      if (mClipX <= 0)
      {
         n = font->getBreakPos(runText.text(), run->length, room, true);
         // A later run that could only break inside a word is left whole for the next stretch,
         // since the space before it is a better place to wrap.
         if (n == 0 || (n < run->length && text[run->start + n - 1] != ' ' && !first))
         {
            left = run;
            break;
         }
         if (font->getLastBreakKind() == GFont::BreakInWord)
         {
            run->width = 0;
            n = 0;
         }
         else
            run->width = F32(font->getTextWidthPreciseUTF16N(text + run->start, n));
      }
      else
      {
         n = font->getBreakPos(runText.text(), run->length, room, false);
         if (n == 0)
         {
            run->length = 0;
            run->width = 0;
            cut = true;
         }
         else if (n == run->length)
         {
            run->width = F32(font->getTextWidthPreciseUTF16N(text + run->start, n));
            lastWhole = run;
         }
         else
         {
            // The dots need room of their own, so the break is searched again in the reduced
            // width. With 50 free and dots 12 wide, the text gets 38, while the run is recorded as
            // 50 wide and so fills the stretch.
            ellipsisWidth = F32(font->getTextWidthPrecise("..."));
            n = font->getBreakPos(runText.text(), run->length,
                                  U32(std::max(0.0f, width - used - ellipsisWidth)), false);
            if (n > 0)
            {
               run->length = n;
               run->ellipsis = true;
               run->width = width - used;
               lastWhole = nullptr;
            }
            else
            {
               run->length = 0;
               run->width = 0;
               cut = true;
            }
         }
      }
      used += run->width;
      if (n == 0 && first)
      {
         // The first word does not fit even alone: it and the runs after
         // it are dropped.
         left = nullptr;
         break;
      }
      run->next = nullptr;
      if (placedTail)
         placedTail->next = run;
      else
         placed = run;
      placedTail = run;
      // Splits the run at the break. A run of 13 units from position 20 with n = 8 keeps 20 to 27,
      // and the rest starts at 28 with 5 units. A run with an ellipsis is not split: its hidden
      // end is not carried to the next line.
      if (!run->ellipsis && n != run->length)
      {
         TextRun* rest = allocIn<TextRun>(mLayoutMemory);
         *rest = *run;
         rest->start = run->start + n;
         rest->length = run->length - n;
         rest->width = 0;
         rest->ellipsis = false;
         rest->next = next;
         run->length = n;
         left = rest;
         break;
      }
      run = next;
      if (used > width)
      {
         left = run;
         break;
      }
   }

   // A run that vanished completely cannot show dots, so the last whole run before it is shortened
   // to carry them. Its width stays the same, as the dots take the place of the removed text.
   if (cut && lastWhole)
   {
      GFont* font = lastWhole->style->font->font;
      ellipsisWidth = F32(font->getTextWidthPrecise("..."));
      RunText runText(text + lastWhole->start, lastWhole->length);
      const U32 n = font->getBreakPos(runText.text(), lastWhole->length,
                                      U32(std::max(0.0f, lastWhole->width - ellipsisWidth)), false);
      if (n > 0)
      {
         lastWhole->length = n;
         lastWhole->ellipsis = true;
      }
   }

   // Only the start of the stretch moves. With 100 free and 60 used, centred text begins 20
   // further right and right-aligned text 40.
   if (mJustify == 2 && width > used)
      mCurX += (width - used) * 0.5f;
   else if (mJustify == 1 && width > used)
      mCurX += width - used;
   for (TextRun* run = placed; run;)
   {
      TextRun* next = run->next;
      run->x = mCurX;
      mCurX += run->width;
      run->next = nullptr;
      if (mLineRunsTail)
         mLineRunsTail->next = run;
      else
         mLineRuns = run;
      mLineRunsTail = run;
      run = next;
   }
   return left;
}

// Closes the line being built and resets the position, clip and tab state for the next one.
// textEnd counts only for a line without runs; otherwise the line ends with its last run. Either
// way the next line's textStart is the place where this one ends.
void GuiMLTextCtrl::finishLine(U32 textEnd)
{
   mClipX = 0;
   LayoutLine* line = allocIn<LayoutLine>(mLayoutMemory);
   *line = {mCurY, mCurStyle->font->font->getHeight(), mBand, mLineStart, textEnd - mLineStart,
            mLineRuns, nullptr};
   if (mLastLine)
      mLastLine->next = line;
   else
      mLines = line;
   mLastLine = line;
   mLineStart = textEnd;
   mNextTabStop = 0;
   mCurX = mLeftMargin;

   if (mLineRuns)
   {
      // The highest baseline and the deepest descent can come from different runs. Baselines 12
      // and 20 with descents 4 and 3 give a height of 20 + 4 = 24, and the smaller run is lowered
      // by 8 so that both stand on one baseline.
      F32 baseline = 0, descent = 0;
      for (TextRun* run = mLineRuns; run; run = run->next)
      {
         baseline = std::max(baseline, run->baseline);
         descent = std::max(descent, run->descent);
      }
      line->textLength = mLineRunsTail->start + mLineRunsTail->length - line->textStart;
      mLineStart = mLineRunsTail->start + mLineRunsTail->length;
      line->height = baseline + descent;
      for (TextRun* run = mLineRuns; run; run = run->next)
         run->y = mCurY + baseline - run->baseline;
   }
   mLineRuns = mLineRunsTail = nullptr;

   const F32 before = mCurY;
   mCurY += line->height + F32(mLineSpacing) * Video::getResolutionScale();
   // Lines that do not move down (a line spacing below minus the line
   // height) would never pass a float: such floats are dropped at once.
   const bool stuck = !(mCurY > before);
   // Unlinks the floats that end at or above the new line top. A dropped bitmap stays in the
   // mBitmaps list, which has its own link, and the sentinel is kept because the placing loops
   // depend on it.
   FloatBlock** link = &mFloats;
   while (*link)
   {
      FloatBlock* block = *link;
      if (block != mSentinel && (stuck || block->y + block->height <= mCurY))
         *link = block->next;
      else
         link = &block->next;
   }
   mMaxY = std::max(mMaxY, mCurY);
}

void GuiMLTextCtrl::breakPastFloats(U32 textEnd)
{
   // This ends because every finished line either moves down or drops the floats at once.
   while (mFloats != mSentinel)
      finishLine(textEnd);
}

void GuiMLTextCtrl::placeBitmap(BitmapEntry* bitmap, U32 textPosition, bool breakFirst)
{
   const F32 width = F32(bitmap->texture.getWidth());
   const F32 height = F32(bitmap->texture.getHeight());
   if (mRightMargin <= mLeftMargin || mRightMargin - mLeftMargin < width)
      return;
   PlacedBitmap* placed = allocIn<PlacedBitmap>(mLayoutMemory);
   placed->x = placed->y = 0;
   placed->width = width;
   placed->height = height;
   placed->next = nullptr;
   placed->bitmap = bitmap;
   // The bitmap is in two lists: mBitmaps keeps it for the whole layout, while the float list
   // holds it only as long as lines run beside it.
   placed->nextBitmap = mBitmaps;
   mBitmaps = placed;
   if (breakFirst)
      breakPastFloats(textPosition);

   for (;;)
   {
      F32 x = mCurX;
      // Looks for the first gap at or after the text position that is wide enough. A bitmap 40
      // wide in a gap from 100 to 200 goes to 100, centred to 130 and right-aligned to 160.
      // Inserting it before the block that ends the gap keeps the floats ordered from left to
      // right.
      for (FloatBlock** link = &mFloats; *link; link = &(*link)->next)
      {
         FloatBlock* block = *link;
         if (block->x > x)
         {
            const F32 end = std::min(block->x, mRightMargin);
            if (end > x && end - x >= width)
            {
               F32 at = x;
               if (mJustify == 2)
                  at += (end - x - width) * 0.5f;
               else if (mJustify == 1)
                  at += end - x - width;
               placed->x = at;
               placed->y = mCurY;
               placed->next = block;
               *link = placed;
               mMaxY = std::max(mMaxY, mCurY + height);
               return;
            }
         }
         x = std::max(x, block->x + block->width);
      }
      if (mFloats == mSentinel && mCurX == mLeftMargin)
      {
         // A line free of floats has no wider gap to give (a right margin
         // beyond the control's width): the bitmap is not placed.
         mBitmaps = placed->nextBitmap;
         return;
      }
      // No gap was wide enough, so the search goes on one line lower, where floats may have ended
      // and the whole width is free again.
      finishLine(textPosition);
   }
}

void GuiMLTextCtrl::sizeToText()
{
   const F32 scale = Video::getResolutionScale();
   const F32 spacing = F32(mLineSpacing) * scale;
   const F32 height = mMaxY - spacing;
   resize(mBounds.point, Point2F(mBounds.extent.x, height + mProfile->mFontOutline * scale));
   char width[16], textHeight[16];
   std::snprintf(width, sizeof(width), "%d", S32(mBounds.extent.x));
   std::snprintf(textHeight, sizeof(textHeight), "%d", S32(height));
   // A false result means that the script deleted the control, so the caret is scrolled to only
   // after a true one.
   if (raiseCallback("onResize", width, textHeight))
      scrollCaretIntoView();
}

// --- queries ----------------------------------------------------------------------------------

S32 GuiMLTextCtrl::textPositionAt(const Point2F& point)
{
   // Callers lay the text out first: the script's onResize may delete it.
   if (mDirty && !reflow())
      return -1;
   // Without lines, or below the last line, the result is length - 1: 4 for a text of 5 units and
   // -1 for an empty one, which is why callers have to clamp it.
   const S32 length = S32(mTextBuffer.length());
   if (!mLines)
      return length - 1;
   if (point.y < mLines->y)
      return S32(mLines->textStart);
   const LayoutLine* line = mLines;
   for (; line; line = line->next)
   {
      if (point.y >= line->y && point.y < line->y + line->height)
         break;
      if (line->next && point.y >= line->y + line->height && point.y < line->next->y)
         return S32(line->next->textStart);
   }
   if (!line)
      return length - 1;
   if (!line->runs)
      return S32(line->textStart + line->textLength);
   if (point.x < line->runs->x)
      return S32(line->runs->start);
   const UTF16* text = mTextBuffer.getPtr();
   for (const TextRun* run = line->runs; run; run = run->next)
   {
      if (point.x < run->x)
         return S32(run->start);
      if (point.x < run->x + run->width)
      {
         RunText runText(text + run->start, run->length);
         // The distance from the start of the run to the point is used as the room for a break at
         // any unit. If 4 units fit in it and the run starts at 12, the position is 16.
         const U32 room = U32(std::max(0.0f, point.x - run->x));
         // The distance from the start of the run to the point is used as the room for a break at
         // any unit. If 4 units fit in it and the run starts at 12, the position is 16.
         return S32(run->start +
                    run->style->font->font->getBreakPos(runText.text(), run->length, room, false));
      }
   }
   return S32(line->textStart + line->textLength);
}

const GuiMLTextCtrl::LayoutLine* GuiMLTextCtrl::cursorLine() const
{
   const LayoutLine* line = mLines;
   // A position shared by two lines belongs to the earlier one. With lines covering 0 to 8 and 8
   // to 15, a cursor at 8 is shown at the end of the first.
   for (; line; line = line->next)
      if (line->textStart + line->textLength >= mCursorPosition || !line->next)
         return line;
   return nullptr;
}

GuiMLTextCtrl::Caret GuiMLTextCtrl::caretPosition() const
{
   F32 x = 0, y = 0;
   F32 height = mProfile && mProfile->mFont ? mProfile->mFont->getHeight() : 0;
   ColorI color = mProfile ? mProfile->mCursorColor : ColorI(0, 0, 0, 255);
   // This reads the layout as it is and does not reflow, so callers that have changed the text
   // must lay it out first.
   if (const LayoutLine* line = cursorLine())
   {
      y = line->y;
      height = line->height;
      const UTF16* text = mTextBuffer.getPtr();
      for (const TextRun* run = line->runs; run; run = run->next)
      {
         // The cursor can stand inside a tag, which no run covers; the caret is then drawn where
         // the next run begins.
         if (run->start > mCursorPosition)
         {
            x = run->x;
            break;
         }
         if (mCursorPosition <= run->start + run->length)
         {
            x = run->x + F32(run->style->font->font->getTextWidthUTF16N(text + run->start,
                                                                   mCursorPosition - run->start));
            color = run->style->color;
            break;
         }
         x = run->x + run->width;
      }
   }
   return {Point2F(x, y), Point2F(x, y + height), color};
}

GuiMLTextCtrl::TextRun* GuiMLTextCtrl::runAt(const Point2F& point) const
{
   for (const LayoutLine* line = mLines; line; line = line->next)
   {
      // The search goes on after a line that does not contain the point, and both ranges leave out
      // their far edge, so a point on the border of two adjoining runs belongs to the right one.
      if (point.y < line->y || point.y >= line->y + line->height)
         continue;
      for (TextRun* run = line->runs; run; run = run->next)
         if (point.x >= run->x && point.x < run->x + run->width)
            return run;
   }
   return nullptr;
}
