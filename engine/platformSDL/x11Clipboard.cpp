// The X11 CLIPBOARD selection behind the clipboard's scrap.
#include "platformSDL/x11Clipboard_local.h"

#include "console/console.h"
#include "core/unicode.h"
#include "platform/platform.h"
#include "platform/platformTime.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace {

/// The most the game reads of another program's selection.
constexpr long MaxFetchBytes = 16 << 20;
/// How long an owner has to answer, in milliseconds.
constexpr U32 AnswerTimeout = 1000;

struct X11Connection
{
   Display* display = nullptr;
   Window window = 0;
   void (*lock)() = nullptr;
   void (*unlock)() = nullptr;
   Atom clipboard = 0, targets = 0, utf8 = 0, incr = 0, property = 0;
};

Display* sAtomsDisplay = nullptr;
X11Connection sAtoms;

/// SDL's X11 window, with the atoms of its display; false without one.
bool connect(X11Connection& x)
{
   if (!SDL_WasInit(SDL_INIT_VIDEO))
      return false;
   SDL_SysWMinfo info;
   SDL_VERSION(&info.version);
   if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
      return false;
   x.display = info.info.x11.display;
   x.window = info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
   x.lock = info.info.x11.lock_func;
   x.unlock = info.info.x11.unlock_func;
   if (!x.window)
      return false;
   if (sAtomsDisplay != x.display)
   {
      sAtoms.clipboard = XInternAtom(x.display, "CLIPBOARD", False);
      sAtoms.targets = XInternAtom(x.display, "TARGETS", False);
      sAtoms.utf8 = XInternAtom(x.display, "UTF8_STRING", False);
      sAtoms.incr = XInternAtom(x.display, "INCR", False);
      sAtoms.property = XInternAtom(x.display, "GAME_CLIPBOARD", False);
      sAtomsDisplay = x.display;
   }
   x.clipboard = sAtoms.clipboard;
   x.targets = sAtoms.targets;
   x.utf8 = sAtoms.utf8;
   x.incr = sAtoms.incr;
   x.property = sAtoms.property;
   return true;
}

/// Holds SDL's lock on the display while it lives.
struct DisplayLock
{
   explicit DisplayLock(const X11Connection& x) : x(x)
   {
      if (x.lock)
         x.lock();
   }
   ~DisplayLock()
   {
      if (x.unlock)
         x.unlock();
   }
   const X11Connection& x;
};

/// The largest property one request can carry, in bytes (with room for the request itself).
long maxPropertyBytes(Display* display)
{
   long words = XExtendedMaxRequestSize(display);
   if (words == 0)
      words = XMaxRequestSize(display);
   return words * 4 - 1024;
}

/// UTF-16 bytes as UTF-8 text (without terminator).
std::vector<U8> unicodeAsUtf8(const std::vector<U8>& unicode)
{
   const size_t units = unicode.size() / 2;
   std::vector<UTF16> utf16(units + 1, 0);
   memCopy(utf16.data(), unicode.data(), units * 2);
   std::vector<U8> utf8(units * 3 + 4);
   convertUTF16toUTF8(utf16.data(), reinterpret_cast<UTF8*>(utf8.data()), U32(utf8.size()));
   utf8.resize(strLength(reinterpret_cast<const char*>(utf8.data())));
   return utf8;
}

/// UTF-8 text as UTF-16 bytes.
std::vector<U8> utf8AsUnicode(const U8* text, size_t length)
{
   std::string terminated(reinterpret_cast<const char*>(text), length);
   std::vector<UTF16> utf16(length + 1);
   const U32 units = convertUTF8toUTF16(reinterpret_cast<const UTF8*>(terminated.c_str()),
                                        utf16.data(), U32(length));
   std::vector<U8> bytes(units * 2);
   memCopy(bytes.data(), utf16.data(), bytes.size());
   return bytes;
}

void answerRequest(const X11Connection& x, const XSelectionRequestEvent& request)
{
   XEvent reply = {};
   reply.xselection.type = SelectionNotify;
   reply.xselection.display = request.display;
   reply.xselection.requestor = request.requestor;
   reply.xselection.selection = request.selection;
   reply.xselection.target = request.target;
   reply.xselection.time = request.time;
   reply.xselection.property = None;
   // Clients of old conventions name no property: the target's name serves.
   const Atom property = request.property != None ? request.property : request.target;

   const std::vector<U8>* unicode = Clipboard::getStored(Clipboard::UnicodeText);
   const std::vector<U8>* plain = Clipboard::getStored(Clipboard::PlainText);
   if (request.selection == x.clipboard && request.owner == x.window)
   {
      if (request.target == x.targets)
      {
         Atom offered[3];
         int count = 0;
         offered[count++] = x.targets;
         if (unicode)
            offered[count++] = x.utf8;
         if (plain)
            offered[count++] = XA_STRING;
         XChangeProperty(x.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(offered), count);
         reply.xselection.property = property;
      }
      else if ((request.target == x.utf8 && unicode) || (request.target == XA_STRING && plain))
      {
         const std::vector<U8> data =
            request.target == x.utf8 ? unicodeAsUtf8(*unicode) : *plain;
         if (long(data.size()) <= maxPropertyBytes(x.display))
         {
            XChangeProperty(x.display, request.requestor, property, request.target, 8,
                            PropModeReplace, data.data(), int(data.size()));
            reply.xselection.property = property;
         }
      }
   }
   XSendEvent(x.display, request.requestor, False, NoEventMask, &reply);
   XFlush(x.display);
}

/// Adds property changes to the events the game's window reports (SDL's
/// own selection stays), once per window.
void reportPropertyChanges(const X11Connection& x)
{
   XWindowAttributes attributes;
   if (!XGetWindowAttributes(x.display, x.window, &attributes))
      return;
   if (!(attributes.your_event_mask & PropertyChangeMask))
      XSelectInput(x.display, x.window, attributes.your_event_mask | PropertyChangeMask);
}

/// Reads and deletes the transfer property: 8-bit data (with its type, or
/// the INCR announcement, whose value is only a size hint).  False when it
/// is missing (type None), of another format, or larger than the game reads.
bool takeProperty(const X11Connection& x, std::vector<U8>& bytes, Atom& type)
{
   int format = 0;
   unsigned long items = 0, bytesAfter = 0;
   unsigned char* data = nullptr;
   const int status = XGetWindowProperty(x.display, x.window, x.property, 0, MaxFetchBytes / 4,
                                         True, AnyPropertyType, &type, &format, &items,
                                         &bytesAfter, &data);
   bool taken = status == Success && data && bytesAfter == 0;
   if (taken && type != x.incr)
   {
      taken = format == 8;
      if (taken)
         bytes.assign(data, data + items);
   }
   if (data)
      XFree(data);
   return taken;
}

/// The chunks of an incremental transfer, each announced by a new value of
/// the property, until the empty one.  False when the owner stops answering
/// or the whole grows beyond what the game reads.
bool takeIncrementalTransfer(const X11Connection& x, std::vector<U8>& bytes)
{
   bytes.clear();
   U32 lastChunk = getRealMilliseconds();
   for (;;)
   {
      XEvent event;
      if (!XCheckTypedWindowEvent(x.display, x.window, PropertyNotify, &event))
      {
         if (getRealMilliseconds() - lastChunk > AnswerTimeout)
            return false;
         SDL_Delay(1);
         continue;
      }
      if (event.xproperty.atom != x.property || event.xproperty.state != PropertyNewValue)
         continue;
      std::vector<U8> chunk;
      Atom type = None;
      if (!takeProperty(x, chunk, type))
      {
         // An earlier value's notice (the announcement's, say), already taken.
         if (type == None)
            continue;
         return false;
      }
      if (type == x.incr)
         return false;
      if (chunk.empty())
         return true;
      if (bytes.size() + chunk.size() > size_t(MaxFetchBytes))
      {
         // Told nothing, the owner would wait for a deletion that never comes.
         XDeleteProperty(x.display, x.window, x.property);
         return false;
      }
      bytes.insert(bytes.end(), chunk.begin(), chunk.end());
      lastChunk = getRealMilliseconds();
   }
}

} // namespace

namespace X11Clipboard {

void claim()
{
   X11Connection x;
   if (!connect(x))
      return;
   // Requests from other programs reach the game through SDL's pump.
   SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
   DisplayLock lock(x);
   XSetSelectionOwner(x.display, x.clipboard, x.window, CurrentTime);
   XFlush(x.display);
}

void release()
{
   X11Connection x;
   if (!connect(x))
      return;
   DisplayLock lock(x);
   if (XGetSelectionOwner(x.display, x.clipboard) == x.window)
   {
      XSetSelectionOwner(x.display, x.clipboard, None, CurrentTime);
      XFlush(x.display);
   }
}

FetchResult fetch(Clipboard::Flavor flavor, std::vector<U8>& out)
{
   X11Connection x;
   if (!connect(x))
      return NotOwnedByOthers;
   DisplayLock lock(x);
   const Window owner = XGetSelectionOwner(x.display, x.clipboard);
   if (owner == None || owner == x.window)
      return NotOwnedByOthers;

   // An incremental transfer announces each chunk by a property change on
   // the game's window: it must report them before the first one can come.
   reportPropertyChanges(x);
   const Atom target = flavor == Clipboard::UnicodeText ? x.utf8 : XA_STRING;
   XDeleteProperty(x.display, x.window, x.property);
   XConvertSelection(x.display, x.clipboard, target, x.property, x.window, CurrentTime);
   XFlush(x.display);

   XEvent event;
   const U32 start = getRealMilliseconds();
   while (!XCheckTypedWindowEvent(x.display, x.window, SelectionNotify, &event))
   {
      if (getRealMilliseconds() - start > AnswerTimeout)
         return Missing;
      SDL_Delay(1);
   }
   if (event.xselection.property == None)
      return Missing;

   std::vector<U8> bytes;
   Atom type = None;
   if (!takeProperty(x, bytes, type))
      return Missing;
   // Taking the INCR property away asked the owner for the first chunk.
   if (type == x.incr && !takeIncrementalTransfer(x, bytes))
      return Missing;
   if (flavor == Clipboard::UnicodeText)
      out = utf8AsUnicode(bytes.data(), bytes.size());
   else
      out = std::move(bytes);
   return Fetched;
}

void handleEvent(const SDL_Event& event)
{
   if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
       event.syswm.msg->subsystem != SDL_SYSWM_X11)
      return;
   const XEvent& xevent = event.syswm.msg->event.xevent;
   if (xevent.type != SelectionRequest)
      return;
   X11Connection x;
   if (!connect(x))
      return;
   DisplayLock lock(x);
   answerRequest(x, xevent.xselectionrequest);
}

} // namespace X11Clipboard
