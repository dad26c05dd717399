// GuiMessageVectorCtrl: links, wrapping, run layout, the spectator
// messages, drawing and link clicks.
#include "gui/containers/guiMessageVectorCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_CONOBJECT(GuiMessageVectorCtrl);

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// The characters (UTF-16 units: one per character) in bytes [start, end].
U32 unitsIn(const char* text, S32 start, S32 end)
{
   U32 units = 0;
   for (S32 at = start; at <= end && text[at];)
   {
      U32 used = 1;
      oneUTF8toUTF32(reinterpret_cast<const UTF8*>(text + at), &used);
      at += S32(std::max(used, 1u));
      ++units;
   }
   return units;
}

/// Measures a text one character at a time exactly as the font's precise
/// width does for each prefix: the advances so far, the overhang of the
/// last character, plus one, truncated.  The ASCII characters' advances
/// and overhangs are looked up once per message.  The sum of the advances
/// is the caller's local, which stays in a register through a line (a
/// member would go through memory each character).
class PrefixMeasure
{
public:
   explicit PrefixMeasure(const GFont& font) : mFont(font)
   {
      for (UTF16 c = 0; c < AsciiCount; ++c)
      {
         metrics(c, mAdvance[c], mOverhang[c]);
         mWholeAdvance[c] = S32(mAdvance[c]);
         mWholeOverhang[c] = S32(mOverhang[c]) + 1;
         mWhole = mWhole && mAdvance[c] >= 0.0f && mAdvance[c] < 4096.0f && F32(mWholeAdvance[c]) == mAdvance[c] &&
                  mOverhang[c] >= 0.0f && mOverhang[c] < 4096.0f && F32(mWholeOverhang[c] - 1) == mOverhang[c];
      }
   }

   /// Adds one character to the sum of a line's advances (0 at its start);
   /// gives the precise width of the prefix ending there.
   U32 add(UTF16 c, F32& sum) const
   {
      F32 advance, overhang;
      if (c < AsciiCount)
      {
         advance = mAdvance[c];
         overhang = mOverhang[c];
      }
      else
         metrics(c, advance, overhang);
      sum += advance;
      return truncate(sum + overhang + 1.0f);
   }
   /// The width of the prefix without its last overhang: a lower bound of
   /// every longer prefix.
   static U32 floorWidth(F32 sum) { return truncate(sum + 1.0f); }
   /// An ASCII character's advance and overhang.
   F32 advance(U8 c) const { return mAdvance[c]; }
   F32 overhang(U8 c) const { return mOverhang[c]; }
   static U32 truncate(F32 value) { return value > 0.0f ? U32(value) : 0; }
   /// Whether every ASCII advance and overhang is a small whole number: then
   /// every sum of them below 2^24 is exact in a float, whatever the order,
   /// and integers give the very same sums.
   bool isWhole() const { return mWhole; }
   S32 wholeAdvance(U8 c) const { return mWholeAdvance[c]; }
   /// The overhang plus one.
   S32 wholeOverhang(U8 c) const { return mWholeOverhang[c]; }

private:
   static constexpr UTF16 AsciiCount = 128;

   /// As the font measures: a character without a glyph adds nothing,
   /// except a tab, which adds three spaces.
   void metrics(UTF16 c, F32& advance, F32& overhang) const
   {
      advance = overhang = 0.0f;
      if (mFont.isValidChar(c))
      {
         const GlyphInfo& glyph = mFont.getCharInfo(c);
         advance = glyph.xIncrement;
         if (glyph.width > glyph.xIncrement)
            overhang = glyph.width - glyph.xIncrement;
      }
      else if (c == '\t')
         advance = 3.0f * mFont.getCharInfo(' ').xIncrement;
   }

   const GFont& mFont;
   F32 mAdvance[AsciiCount];
   F32 mOverhang[AsciiCount];
   S32 mWholeAdvance[AsciiCount];
   S32 mWholeOverhang[AsciiCount];
   bool mWhole = true;
};

/// The message text as a line of the vector holds it.
const char* messageText(const MessageVector* vector, U32 index)
{
   return vector->getLine(index).text.get();
}

} // namespace

GuiMessageVectorCtrl::GuiMessageVectorCtrl()
{
   for (StringTableEntry& match : mAllowedMatches)
      match = StringTable->insert("");
}

GuiMessageVectorCtrl::~GuiMessageVectorCtrl()
{
   // A view deleted without sleeping (never added to a canvas) may still
   // be attached.
   if (mMessageVector)
      mMessageVector->unregisterSpectator(this);
}

void GuiMessageVectorCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("lineSpacing", TypeS32, Offset(mLineSpacing, GuiMessageVectorCtrl));
   addField("lineContinuedIndex", TypeS32, Offset(mLineContinuedIndex, GuiMessageVectorCtrl));
   addField("allowedMatches", TypeString, Offset(mAllowedMatches, GuiMessageVectorCtrl), S32(MaxMatches),
            nullptr);
   addField("matchColor", TypeColorI, Offset(mMatchColor, GuiMessageVectorCtrl));
   addField("maxColorIndex", TypeS32, Offset(mMaxColorIndex, GuiMessageVectorCtrl));
}

bool GuiMessageVectorCtrl::onAdd() { return Parent::onAdd(); }

void GuiMessageVectorCtrl::onRemove()
{
   unregisterFromVector();
   Parent::onRemove();
}

void GuiMessageVectorCtrl::inspectPostApply() { Parent::inspectPostApply(); }

bool GuiMessageVectorCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   return mProfile && mProfile->mFont;
}

void GuiMessageVectorCtrl::onSleep()
{
   unregisterFromVector();
   Parent::onSleep();
}

void GuiMessageVectorCtrl::parentResized(const Point2F& oldParentExtent,
                                         const Point2F& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   if (MessageVector* vector = mMessageVector)
   {
      unregisterFromVector();
      mMessageVector = vector;
      vector->registerSpectator(&spectatorUpdate, this);
   }
}

// --- attachment -------------------------------------------------------------------------------

bool GuiMessageVectorCtrl::attach(MessageVector* vector)
{
   if (!vector || !mAwake)
      return false;
   if (mMessageVector)
   {
      Con::warnf("GuiMessageVectorCtrl::attach: overriding attachment");
      detach();
   }
   mMessageVector = vector;
   vector->registerSpectator(&spectatorUpdate, this);
   // An empty vector sends nothing: the view still takes its one line.
   renumberAndResize();
   return true;
}

void GuiMessageVectorCtrl::detach()
{
   if (!mMessageVector)
   {
      Con::warnf("GuiMessageVectorCtrl::detach: not attached!");
      return;
   }
   unregisterFromVector();
}

void GuiMessageVectorCtrl::unregisterFromVector()
{
   if (MessageVector* vector = mMessageVector)
   {
      vector->unregisterSpectator(this);
      mMessageVector = nullptr;
   }
}

void GuiMessageVectorCtrl::spectatorUpdate(void* key, MessageVector::MessageCode code, U32 argument)
{
   auto* view = static_cast<GuiMessageVectorCtrl*>(key);
   switch (code)
   {
   case MessageVector::LineAdded:
      view->onLineAdded(argument);
      break;
   case MessageVector::LineRemoved:
      view->onLineRemoved(argument);
      break;
   case MessageVector::VectorRemoved:
      view->onVectorRemoved();
      break;
   }
}

// --- layout -----------------------------------------------------------------------------------

GuiMessageVectorCtrl::LinkList GuiMessageVectorCtrl::findLinks(const char* text) const
{
   LinkList result;
   std::string lower(text);
   for (char& c : lower)
      if (c >= 'A' && c <= 'Z')
         c = char(c - 'A' + 'a');

   std::string needles[MaxMatches];
   for (U32 i = 0; i < MaxMatches; ++i)
      if (mAllowedMatches[i] && mAllowedMatches[i][0])
         needles[i] = std::string(mAllowedMatches[i]).substr(0, MaxMatchLength) + "://";

   // Where each needle next occurs at or after the search position; a
   // needle is searched again only once the position passes it, so a long
   // text with many links is searched once per needle, not once per link.
   std::size_t next[MaxMatches];
   for (U32 i = 0; i < MaxMatches; ++i)
      next[i] = needles[i].empty() ? std::string::npos : lower.find(needles[i]);

   std::size_t position = 0;
   for (;;)
   {
      S32 best = -1;
      for (U32 i = 0; i < MaxMatches; ++i)
      {
         if (next[i] != std::string::npos && next[i] < position)
            next[i] = lower.find(needles[i], position);
         if (next[i] != std::string::npos && (best < 0 || next[i] < next[U32(best)]))
            best = S32(i);
      }
      if (best < 0)
         break;
      const std::size_t start = next[U32(best)];
      const std::size_t stop = lower.find_first_of(" \n\t", start);
      const std::size_t end = stop == std::string::npos ? lower.size() - 1 : stop - 1;
      result.links.push_back({best, S32(start), S32(end)});
      position = end + 1;
   }
   return result;
}

GuiMessageVectorCtrl::LineWrap GuiMessageVectorCtrl::wrapLine(const char* text) const
{
   const S64 width = mBounds.extent.x > 0 ? S64(U32(mBounds.extent.x)) : 0;
   return wrapText(mProfile ? mProfile->mFont : nullptr, text, width, mLineContinuedIndex);
}

GuiMessageVectorCtrl::LineWrap GuiMessageVectorCtrl::wrapText(const GFont* font, const char* text,
                                                              S64 width, S32 continuedIndent)
{
   LineWrap wrap;
   std::vector<LinePair>& pairs = wrap.lines;
   const S32 length = S32(std::strlen(text));
   S32 start = 0;
   for (const char* found; start < length && (found = static_cast<const char*>(
                                                   std::memchr(text + start, '\n', size_t(length - start))));)
   {
      const S32 i = S32(found - text);
      pairs.push_back({start, i - 1});
      start = i + 1;
   }
   if (start < length || pairs.empty())
      pairs.push_back({start, length - 1});

   if (!font)
      return wrap;
   // Signed, so that an indent wider than the view leaves no room at all
   // (one character a line) instead of wrapping around to a huge width.
   PrefixMeasure measure(*font);
   for (std::size_t i = 0; i < pairs.size(); ++i)
   {
      const LinePair pair = pairs[i];
      if (pair.start < pair.end)
      {
         // Count up one character at a time: n characters fit, the n+1st
         // passes the width.  Only when an overhang alone made a prefix too
         // wide must the rest of the line be measured to know the whole
         // line does not fit.
         F32 sum = 0.0f;
         S32 fitEnd = -1;       // the last byte of the characters that fit
         S32 firstCharEnd = -1; // the last byte of the first character
         bool exceeded = false, wholeExceeds = false;
         U32 prefixWidth = 0;
         S32 at = pair.start;
         // Most lines are ASCII: the characters that fit are counted in a
         // loop of their own; the first that does not (or any other
         // character) is taken back and goes through the loop below.
         // A truncated width passes the view's (0 to 2^24) where the sum
         // reaches the view's width plus one, which a float holds exactly.
         if (width >= 0 && width < (S64(1) << 24) && measure.isWhole())
         {
            // Whole advances: the sums in integers, each a step of one
            // cycle (the sums kept stay below the width, so below 2^24).
            const S32 reach = S32(width + 1);
            S32 whole = 0;
            while (at <= pair.end && U8(text[at]) < 0x80)
            {
               const S32 next = whole + measure.wholeAdvance(U8(text[at]));
               if (next + measure.wholeOverhang(U8(text[at])) >= reach)
                  break;
               whole = next;
               ++at;
            }
            sum = F32(whole);
         }
         else if (width >= 0 && width < (S64(1) << 24))
         {
            const F32 reach = F32(width + 1);
            while (at <= pair.end && U8(text[at]) < 0x80)
            {
               const F32 next = sum + measure.advance(U8(text[at]));
               if (next + measure.overhang(U8(text[at])) + 1.0f >= reach)
                  break;
               sum = next;
               ++at;
            }
         }
         if (at > pair.start)
         {
            fitEnd = at - 1;
            firstCharEnd = pair.start;
            prefixWidth = PrefixMeasure::truncate(sum + measure.overhang(U8(text[at - 1])) + 1.0f);
         }
         for (; at <= pair.end;)
         {
            U32 used = 1;
            UTF16 c = UTF16(U8(text[at]));
            if (c >= 0x80)
               c = UTF16(oneUTF8toUTF32(reinterpret_cast<const UTF8*>(text + at), &used));
            const S32 charEnd = std::min(at + S32(std::max(used, 1u)) - 1, pair.end);
            prefixWidth = measure.add(c, sum);
            if (firstCharEnd < 0)
               firstCharEnd = charEnd;
            if (!exceeded)
            {
               if (S64(prefixWidth) > width)
               {
                  exceeded = true;
                  if (S64(PrefixMeasure::floorWidth(sum)) > width)
                  {
                     wholeExceeds = true;
                     break;
                  }
               }
               else
                  fitEnd = charEnd;
            }
            at = charEnd + 1;
         }
         // Measured to the end: the last prefix is the whole line.
         if (exceeded && !wholeExceeds)
            wholeExceeds = S64(prefixWidth) > width;
         if (exceeded && wholeExceeds)
         {
            const S32 last = fitEnd >= 0 ? fitEnd : firstCharEnd;
            S32 brk = last;
            if (!isBlank(text[last]))
               for (S32 back = last - 1; back >= pair.start; --back)
                  if (isBlank(text[back]))
                  {
                     brk = back;
                     break;
                  }
            if (brk < pair.end)
            {
               pairs[i].end = brk;
               pairs.insert(pairs.begin() + std::ptrdiff_t(i) + 1, LinePair{brk + 1, pair.end});
            }
         }
      }
      if (i == 0)
         width = std::max<S64>(width - continuedIndent, 0);
   }
   return wrap;
}

GuiMessageVectorCtrl::LineLayout GuiMessageVectorCtrl::buildLineLayout(const LineWrap& wrap,
                                                                       const LinkList& links)
{
   LineLayout layout;
   layout.physicalLines.resize(wrap.lines.size());
   for (std::size_t l = 0; l < wrap.lines.size(); ++l)
   {
      std::vector<TextRun>& runs = layout.physicalLines[l];
      runs.push_back({-1, wrap.lines[l].start, wrap.lines[l].end});
      if (links.links.empty())
         continue;
      for (std::size_t r = 0; r < runs.size(); ++r)
      {
         const TextRun run = runs[r];
         S32 found = -1;
         for (std::size_t k = 0; k < links.links.size(); ++k)
            if (links.links[k].end >= run.start && links.links[k].start <= run.end)
            {
               found = S32(k);
               break;
            }
         if (found < 0)
            continue;
         const Link& link = links.links[U32(found)];
         auto at = runs.begin() + std::ptrdiff_t(r);
         if (link.start > run.start && link.end < run.end)
         {
            *at = {-1, run.start, link.start - 1};
            runs.insert(runs.begin() + std::ptrdiff_t(r) + 1,
                        {{found, link.start, link.end}, {-1, link.end + 1, run.end}});
            ++r;  // the loop's step moves on to the third run
         }
         else if (link.start > run.start)
         {
            *at = {-1, run.start, link.start - 1};
            runs.insert(runs.begin() + std::ptrdiff_t(r) + 1, {found, link.start, run.end});
         }
         else if (link.end < run.end)
         {
            *at = {found, run.start, link.end};
            runs.insert(runs.begin() + std::ptrdiff_t(r) + 1, {-1, link.end + 1, run.end});
         }
         else
            at->linkIndex = found;
      }
   }
   return layout;
}

U32 GuiMessageVectorCtrl::getLineHeight() const
{
   const S32 fontHeight = mProfile && mProfile->mFont ? S32(mProfile->mFont->getHeight()) : 0;
   return U32(mLineSpacing + fontHeight);
}

U32 GuiMessageVectorCtrl::getPhysicalLineCount() const
{
   U32 count = 0;
   for (const LineWrap& wrap : mWraps)
      count += U32(wrap.lines.size());
   return count;
}

void GuiMessageVectorCtrl::renumberAndResize()
{
   U32 first = 0;
   for (std::size_t i = 0; i < mLayouts.size(); ++i)
   {
      mLayouts[i].firstPhysicalLine = first;
      first += U32(mWraps[i].lines.size());
   }
   const F32 height = F32(std::max(first, 1u) * getLineHeight());
   resize(mBounds.point, Point2F(mBounds.extent.x, height));
}

void GuiMessageVectorCtrl::onLineAdded(U32 index)
{
   if (!mMessageVector)
      return;
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   bool atEnd = false;
   if (scroll)
   {
      const RectF child = scroll->getChildRect();
      atEnd = child.point.y + child.extent.y <=
              scroll->getContentPos().y + scroll->getContentExtent().y;
   }
   const char* text = messageText(mMessageVector, index);
   LinkList links = findLinks(text);
   LineWrap wrap = wrapLine(text);
   LineLayout layout = buildLineLayout(wrap, links);
   mLinks.insert(mLinks.begin() + std::ptrdiff_t(index), std::move(links));
   mWraps.insert(mWraps.begin() + std::ptrdiff_t(index), std::move(wrap));
   mLayouts.insert(mLayouts.begin() + std::ptrdiff_t(index), std::move(layout));
   renumberAndResize();
   if (scroll && atEnd)
      scroll->scrollTo(0, 0x7FFFFFFF);
}

void GuiMessageVectorCtrl::onLineRemoved(U32 index)
{
   if (index >= mLayouts.size())
      return;
   mLayouts.erase(mLayouts.begin() + std::ptrdiff_t(index));
   mWraps.erase(mWraps.begin() + std::ptrdiff_t(index));
   mLinks.erase(mLinks.begin() + std::ptrdiff_t(index));
   renumberAndResize();
}

void GuiMessageVectorCtrl::onVectorRemoved()
{
   mMessageVector = nullptr;
   mLayouts.clear();
   mWraps.clear();
   mLinks.clear();
   resize(mBounds.point, Point2F(mBounds.extent.x, F32(getLineHeight())));
}

// --- drawing ------------------------------------------------------------------------------------

void GuiMessageVectorCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   Parent::onRender(offset, updateRect);
   if (!mMessageVector || !mProfile || !mProfile->mFont)
      return;
   GFont* font = mProfile->mFont;
   const U32 lineHeight = getLineHeight();
   const F32 fontHeight = font->getHeight();
   const F32 baseline = font->getBaseline();
   U32 k = 0;
   for (std::size_t i = 0; i < mLayouts.size(); ++i)
   {
      const char* text = messageText(mMessageVector, U32(i));
      const LineLayout& layout = mLayouts[i];
      for (std::size_t l = 0; l < layout.physicalLines.size(); ++l, ++k)
      {
         const F32 x = l == 0 ? 0.0f : F32(mLineContinuedIndex);
         Point2F pen = localToGlobalCoord(Point2F(x, F32(lineHeight * k)));
         if (pen.y > updateRect.point.y + updateRect.extent.y ||
             pen.y + fontHeight < updateRect.point.y)
            continue;
         for (const TextRun& run : layout.physicalLines[l])
         {
            if (run.end < run.start)
               break;
            const U32 units = unitsIn(text, run.start, run.end);
            if (units == 0)
               continue;
            const UTF8* runText = reinterpret_cast<const UTF8*>(text + run.start);
            // Each run starts where the one before it ended: the pen moves
            // on by the run's advance.
            const F32 start = pen.x;
            const bool link = run.linkIndex >= 0;
            pen.x += F32(drawTextN(font, pen, runText, units,
                                   link ? &mMatchColor : &mProfile->mFontColor));
            if (link)
            {
               const F32 y = pen.y + baseline + 1.0f;
               drawLinePoints(Point2F(start, y), Point2F(pen.x, y), mMatchColor);
            }
         }
      }
   }
   resetDrawColor();
}

// --- links under the mouse ----------------------------------------------------------------------

void GuiMessageVectorCtrl::findLinkAt(const Point2F& local, S32& lineIndex, S32& linkIndex) const
{
   lineIndex = linkIndex = -1;
   const U32 lineHeight = getLineHeight();
   // A line height of 0 (a negative lineSpacing) has no lines to hit.
   if (!mMessageVector || mLayouts.empty() || lineHeight == 0 || !mProfile || !mProfile->mFont)
      return;
   if (local.x < 0 || local.y < 0 || local.x >= mBounds.extent.x || local.y >= mBounds.extent.y)
      return;
   const U32 q = U32(local.y) / lineHeight;
   std::size_t l = 0;
   for (std::size_t i = 0; i < mLayouts.size() && mLayouts[i].firstPhysicalLine <= q; ++i)
      l = i;
   const LineLayout& layout = mLayouts[l];
   const U32 physical = q - layout.firstPhysicalLine;
   if (physical >= layout.physicalLines.size())
      return;
   S32 s = 0;
   if (physical > 0)
   {
      s = mLineContinuedIndex;
      if (local.x < F32(s))
         return;
   }
   const char* text = messageText(mMessageVector, U32(l));
   for (const TextRun& run : layout.physicalLines[physical])
   {
      if (run.end < run.start)
         break;
      s += S32(mProfile->mFont->getTextWidthN(reinterpret_cast<const UTF8*>(text + run.start),
                                                unitsIn(text, run.start, run.end)));
      if (F32(s) > local.x)
      {
         lineIndex = S32(l);
         linkIndex = run.linkIndex;
         return;
      }
   }
}

void GuiMessageVectorCtrl::onMouseDown(const GuiEvent& event)
{
   if (!Sim::survives(this, [&] { Parent::onMouseDown(event); }))
      return;
   mouseUnlock();
   mMouseDown = true;
   findLinkAt(globalToLocalCoord(event.mousePoint), mMouseLine, mMouseLink);
}

void GuiMessageVectorCtrl::onMouseUp(const GuiEvent& event)
{
   if (!Sim::survives(this, [&] { Parent::onMouseUp(event); }))
      return;
   mouseUnlock();
   if (mMouseDown)
   {
      S32 line = -1, link = -1;
      findLinkAt(globalToLocalCoord(event.mousePoint), line, link);
      const S32 downLine = mMouseLine, downLink = mMouseLink;
      mMouseDown = false;
      mMouseLine = mMouseLink = -1;
      if (link != -1 && line == downLine && link == downLink && mMessageVector)
      {
         const Link& found = mLinks[U32(line)].links[U32(link)];
         const char* text = messageText(mMessageVector, U32(line));
         const std::string url(text + found.start, std::size_t(found.end - found.start + 1));
         if (!raiseCallback("urlClickCallback", url.c_str()))
            return;
      }
   }
   mMouseDown = false;
   mMouseLine = mMouseLink = -1;
}

// --- script methods -------------------------------------------------------------------------------

ConsoleMethod(GuiMessageVectorCtrl, attach, bool, 3, 3, "")
{
   MessageVector* vector = nullptr;
   if (!Sim::findObject(argv[2], vector))
   {
      Con::errorf("Could not find MessageVector: %s", argv[2]);
      return false;
   }
   return object->attach(vector);
}

ConsoleMethod(GuiMessageVectorCtrl, detach, void, 2, 2, "")
{
   if (!object->isAttached())
   {
      Con::warnf("GuiMessageVectorCtrl: double detach");
      return;
   }
   object->detach();
}
