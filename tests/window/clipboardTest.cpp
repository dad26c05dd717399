// The clipboard on an X11 display: another program's CLIPBOARD selection is
// read in both flavours, and the game's own is served to other programs.
// The other program is a second connection to the display on a thread of
// its own.
#include "platformSDL/platformClipboard.h"
#include "platformSDL/platformInit.h"
#include "platformSDL/platformVideo.h"
#include "platformSDL/sdlGLDevice.h"
#include "window/windowFixture.h"

#include "console/consoleCapture.h"
#include "console/sim.h"

// Xlib's macros (None, Status) would break GoogleTest's headers: it comes first.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace {

/// Another program on the display: it can own the selection with some
/// targets, or ask the owner for one target.
class OtherProgram
{
public:
   OtherProgram()
   {
      mDisplay = XOpenDisplay(nullptr);
      if (!mDisplay)
         return;
      mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, 0);
      mClipboard = XInternAtom(mDisplay, "CLIPBOARD", False);
      mTargets = XInternAtom(mDisplay, "TARGETS", False);
      mUtf8 = XInternAtom(mDisplay, "UTF8_STRING", False);
      mProperty = XInternAtom(mDisplay, "OTHER_PROGRAM", False);
      mIncr = XInternAtom(mDisplay, "INCR", False);
   }
   ~OtherProgram()
   {
      stop();
      if (mDisplay)
         XCloseDisplay(mDisplay);
   }
   bool connected() const { return mDisplay != nullptr; }
   Atom utf8() const { return mUtf8; }
   Atom targets() const { return mTargets; }

   /// Owns the selection and answers requests for these targets until
   /// stopped; texts longer than a chunk (when one is given) go as an
   /// incremental transfer in chunks of that size.
   void own(std::map<Atom, std::string> offered, size_t chunk = 0)
   {
      mOffered = std::move(offered);
      mChunk = chunk;
      XSetSelectionOwner(mDisplay, mClipboard, mWindow, CurrentTime);
      XSync(mDisplay, False);
      mRunning = true;
      mThread = std::thread([this] { serve(); });
   }
   void stop()
   {
      mRunning = false;
      if (mThread.joinable())
         mThread.join();
   }

   /// Starts asking the owner for a target; the answer arrives in answer().
   void request(Atom target)
   {
      mDone = false;
      mThread = std::thread([this, target] {
         XConvertSelection(mDisplay, mClipboard, target, mProperty, mWindow, CurrentTime);
         XFlush(mDisplay);
         XEvent event;
         const auto start = std::chrono::steady_clock::now();
         while (!XCheckTypedWindowEvent(mDisplay, mWindow, SelectionNotify, &event))
         {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5))
            {
               mAnswer = "<no answer>";
               mDone = true;
               return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         mAnswer = "<refused>";
         if (event.xselection.property != None)
         {
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            XGetWindowProperty(mDisplay, mWindow, mProperty, 0, 1 << 20, True, AnyPropertyType,
                               &type, &format, &items, &after, &data);
            if (format == 32)
            {
               mAnswer.clear();
               for (unsigned long i = 0; i < items; ++i)
               {
                  char* name = XGetAtomName(mDisplay, reinterpret_cast<Atom*>(data)[i]);
                  mAnswer += std::string(i ? " " : "") + name;
                  XFree(name);
               }
            }
            else
               mAnswer.assign(reinterpret_cast<char*>(data), items);
            XFree(data);
         }
         mDone = true;
      });
   }
   /// Pumps the game's events until the answer came.
   std::string answer()
   {
      while (!mDone)
      {
         pumpPlatformEvents();
         std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      mThread.join();
      return mAnswer;
   }

private:
   void serve()
   {
      while (mRunning)
      {
         if (!XPending(mDisplay))
         {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
         }
         XEvent event;
         XNextEvent(mDisplay, &event);
         if (event.type == PropertyNotify)
         {
            sendNextChunk(event.xproperty);
            continue;
         }
         if (event.type != SelectionRequest)
            continue;
         const XSelectionRequestEvent& request = event.xselectionrequest;
         XEvent reply = {};
         reply.xselection.type = SelectionNotify;
         reply.xselection.requestor = request.requestor;
         reply.xselection.selection = request.selection;
         reply.xselection.target = request.target;
         reply.xselection.time = request.time;
         auto found = mOffered.find(request.target);
         if (found != mOffered.end() && mChunk && found->second.size() > mChunk)
         {
            // The size as the announcement; each deletion of the property
            // by the requestor then asks for the next chunk.
            XSelectInput(mDisplay, request.requestor, PropertyChangeMask);
            const long size = long(found->second.size());
            XChangeProperty(mDisplay, request.requestor, request.property, mIncr, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
            mTransfer = {request.requestor, request.property, request.target, found->second, 0};
            reply.xselection.property = request.property;
         }
         else if (found != mOffered.end())
         {
            XChangeProperty(mDisplay, request.requestor, request.property, request.target, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*>(found->second.data()),
                            int(found->second.size()));
            reply.xselection.property = request.property;
         }
         XSendEvent(mDisplay, request.requestor, False, NoEventMask, &reply);
         XFlush(mDisplay);
      }
   }

   /// The chunk after the requestor deleted the last one; an empty chunk ends.
   void sendNextChunk(const XPropertyEvent& change)
   {
      Transfer& t = mTransfer;
      if (!t.requestor || change.window != t.requestor || change.atom != t.property ||
          change.state != PropertyDelete)
         return;
      const size_t size = std::min(mChunk, t.text.size() - t.sent);
      XChangeProperty(mDisplay, t.requestor, t.property, t.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(t.text.data() + t.sent), int(size));
      t.sent += size;
      ++chunksSent;
      if (size == 0)
      {
         XSelectInput(mDisplay, t.requestor, NoEventMask);
         t = Transfer();
      }
      XFlush(mDisplay);
   }

public:
   std::atomic<int> chunksSent{0};

private:
   struct Transfer
   {
      Window requestor = 0;
      Atom property = 0, target = 0;
      std::string text;
      size_t sent = 0;
   };
   Transfer mTransfer;
   size_t mChunk = 0;
   Display* mDisplay = nullptr;
   Window mWindow = 0;
   Atom mClipboard = 0, mTargets = 0, mUtf8 = 0, mProperty = 0, mIncr = 0;
   std::map<Atom, std::string> mOffered;
   std::thread mThread;
   std::atomic<bool> mRunning{false};
   std::atomic<bool> mDone{false};
   std::string mAnswer;
};

struct X11Clipboard : WindowTest
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      WindowTest::SetUp();
      if (HasFatalFailure())
         return;
      ASSERT_TRUE(other.connected());
   }
   void TearDown() override
   {
      if (IsSkipped())
         return;
      other.stop();
      Clipboard::clear();
      WindowTest::TearDown();
   }

   std::string read(std::vector<std::string>* printed)
   {
      ConsoleCapture capture;
      std::string text = getClipboard();
      *printed = capture.texts();
      return text;
   }

   OtherProgram other;
};

} // namespace

// One test: the display's selection is one for every test process.
TEST_F(X11Clipboard, AnotherProgramsSelectionIsReadAndTheGamesIsServed)
{
   std::vector<std::string> printed;
   other.own({{XA_STRING, "plain only"}});
   EXPECT_EQ(read(&printed), "plain only");
   EXPECT_EQ(printed, std::vector<std::string>{"some error getting unicode clip"});
   other.stop();

   other.own({{other.utf8(), "e\xCC\x81t\xC3\xA9"}, {XA_STRING, "ignored"}});
   EXPECT_EQ(read(&printed), "\xC3\xA9t\xC3\xA9");
   EXPECT_TRUE(printed.empty());
   other.stop();

   other.own({});
   EXPECT_EQ(read(&printed), "");
   EXPECT_EQ(printed, (std::vector<std::string>{"some error getting unicode clip",
                                                "no data, kicking out. size = 0"}));
   other.stop();

   // A large selection comes as an incremental transfer, in chunks.
   std::string large;
   for (int i = 0; large.size() < 300000; ++i)
      large += std::to_string(i) + " ";
   other.own({{XA_STRING, large}}, 65536);
   EXPECT_EQ(read(&printed), large);
   EXPECT_EQ(other.chunksSent, 6);  // five with text and the empty one
   other.stop();

   // The game's text is served to other programs.
   ASSERT_TRUE(setClipboard("caf\xC3\xA9"));
   other.request(other.targets());
   EXPECT_EQ(other.answer(), "TARGETS UTF8_STRING STRING");
   other.request(other.utf8());
   EXPECT_EQ(other.answer(), "caf\xC3\xA9");
   other.request(XA_STRING);
   EXPECT_EQ(other.answer(), "caf\xC3\xA9");
   other.request(XA_INTEGER);
   EXPECT_EQ(other.answer(), "<refused>");

   // The game reads its own selection from the process.
   EXPECT_EQ(read(&printed), "caf\xC3\xA9");

   // A mebibyte fits one request.
   const std::string big(1 << 20, 'b');
   ASSERT_TRUE(setClipboard(big.c_str()));
   other.request(XA_STRING);
   EXPECT_EQ(other.answer().size(), big.size());
}
