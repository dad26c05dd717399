#pragma once
// GuiMessageVectorCtrl: the lines of a MessageVector, word-wrapped one
// message below the other, with web-style links that can be clicked.
//
// The view follows its vector as a spectator and keeps, per message, its
// own records: where the message wraps into physical lines (byte ranges,
// inclusive; an empty physical line ends one before it starts), where its
// links lie, and the runs each physical line is drawn in (each run wholly
// inside one link or wholly outside all of them).  Only the message that
// changed is measured; the others keep their records and only their first
// physical line is renumbered.
//
// Wrapping: a hard line (up to a newline) wider than the view breaks after
// its last character that fits, moved back to the last space or tab before
// it when there is one (the blank stays at the end of the upper line).  A
// hard line of one character is never split.  Every physical line after
// the message's first is indented by lineContinuedIndex and is that much
// narrower, but at least one character is always placed.  Widths are
// measured once per character as the line grows, so a message wraps in
// time linear in its length.
//
// Links: an allowedMatches word followed by "://", found in the lower-cased
// text (the words themselves are not lower-cased), up to the next blank.
//
// Sizing and scrolling: the view is as high as its physical lines (at least
// one line) and follows the end of its parent scroll control: a line added
// while the end is in view scrolls to the new end.  Under a parent that is
// no scroll control it only sizes itself.  A parent resize wraps everything
// again for the new width.
//
// The view leaves its vector when it sleeps or detaches, so the vector
// never calls a view that is gone.

#include "gui/controls/messageVector.h"
#include "gui/core/guiControl.h"
#include "math/mColor.h"

#include <vector>

class GFont;

class GuiMessageVectorCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr U32 MaxMatches = 16;
   /// Longest allowedMatches word that is looked for; longer ones are cut.
   static constexpr U32 MaxMatchLength = 500;

   /// One physical line: inclusive byte range of the message's text.
   struct LinePair
   {
      S32 start = 0;
      S32 end = -1;
   };
   struct LineWrap
   {
      std::vector<LinePair> lines;
   };
   struct Link
   {
      S32 matchIndex = 0;
      S32 start = 0;
      S32 end = 0;
   };
   struct LinkList
   {
      std::vector<Link> links;
   };
   struct TextRun
   {
      S32 linkIndex = -1;  ///< into the message's links; -1 for plain text
      S32 start = 0;
      S32 end = -1;
   };
   struct LineLayout
   {
      U32 firstPhysicalLine = 0;
      std::vector<std::vector<TextRun>> physicalLines;
   };

   GuiMessageVectorCtrl();
   ~GuiMessageVectorCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiMessageVectorCtrl);

   bool onAdd() override;
   void onRemove() override;
   void inspectPostApply() override;
   void parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;

   virtual void onLineAdded(U32 index);
   virtual void onLineRemoved(U32 index);
   virtual void onVectorRemoved();

   /// False for no vector or while asleep; replaces an earlier attachment.
   bool attach(MessageVector* vector);
   void detach();
   bool isAttached() const { return mMessageVector != nullptr; }

   /// The links of a text, in text order.
   LinkList findLinks(const char* text) const;
   /// The physical lines of a text at the control's width.
   LineWrap wrapLine(const char* text) const;
   /// The physical lines of a text in a font at a width, continued lines
   /// indented (and narrowed) by continuedIndent; without a font, the hard
   /// lines alone.
   static LineWrap wrapText(const GFont* font, const char* text, S64 width, S32 continuedIndent);
   /// The runs of each physical line.
   static LineLayout buildLineLayout(const LineWrap& wrap, const LinkList& links);
   /// The message and link under a local point; -1 for each when none.
   void findLinkAt(const Point2F& local, S32& lineIndex, S32& linkIndex) const;

   /// Font height plus lineSpacing, as an unsigned number.
   U32 getLineHeight() const;
   U32 getPhysicalLineCount() const;
   U32 getMessageCount() const { return U32(mLayouts.size()); }
   const LineWrap& getWrap(U32 message) const { return mWraps[message]; }
   const LinkList& getLinks(U32 message) const { return mLinks[message]; }
   const LineLayout& getLayout(U32 message) const { return mLayouts[message]; }

private:
   static void spectatorUpdate(void* key, MessageVector::MessageCode code, U32 argument);
   /// First physical lines again, then the height from them.
   void renumberAndResize();
   /// Leaves the vector; the vector's LineRemoved messages empty the records.
   void unregisterFromVector();

   MessageVector* mMessageVector = nullptr;
   S32 mLineSpacing = 0;
   S32 mLineContinuedIndex = 10;
   StringTableEntry mAllowedMatches[MaxMatches];
   ColorI mMatchColor{0, 0, 255, 255};
   S32 mMaxColorIndex = 9;

   std::vector<LinkList> mLinks;
   std::vector<LineWrap> mWraps;
   std::vector<LineLayout> mLayouts;

   bool mMouseDown = false;
   S32 mMouseLine = -1;
   S32 mMouseLink = -1;
};
