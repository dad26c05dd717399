#pragma once
// Namespaces: every script-callable function, native or scripted, is an entry
// of one.  The global namespace (no name) holds the global functions; each
// class namespace hangs under its parent class's, and objects link further
// namespaces into the chain; a lookup walks the namespace and then its
// parents.
//
// Packages: a package's definitions for namespace N live in a namespace of the
// same name that carries the package name.  Activation splices that namespace
// in as N's parent and swaps the two entry lists, so N holds the package's
// definitions and the package namespace the ones they replace (reachable as
// N's parent).  Deactivation undoes the splice for that package and every
// package activated after it.
//
// Lookup tables: each namespace keeps an open-addressing table of every name
// visible from it (its own entries first, then its parents'), built lazily
// and thrown away whenever any namespace, entry or package changes (one
// counter increment and one allocator reset).  Slots are chosen by the hash
// of the name's text, never its address, so the slot order that completion
// walks is the same in every run.  Namespaces, entries and tables come from
// chunk allocators; namespaces and entries live until the program ends.

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/tVector.h"
#include "platform/types.h"

class AbstractClassRep;
class CodeBlock;
class EvalState;
class SimObject;

class Namespace
{
public:
   struct Entry
   {
      enum
      {
         GroupMarker = -3,
         OverloadMarker = -2,
         InvalidFunctionType = -1,
         ScriptFunctionType = 0,
         StringCallbackType,
         IntCallbackType,
         FloatCallbackType,
         VoidCallbackType,
         BoolCallbackType,
      };

      Namespace* mNamespace;
      Entry* mNext;
      StringTableEntry mFunctionName;
      S32 mType;
      S32 mMinArgs;
      S32 mMaxArgs;
      const char* mUsage;
      StringTableEntry mPackage;
      CodeBlock* mCode;
      U32 mFunctionOffset;
      /// A script function's parameter and local slot counts, as its
      /// declaration gives them, so that a call need not read them there.
      U32 mParamCount = 0;
      U32 mSlotCount = 0;
      /// A script function with a body and its unit: what a call can run
      /// (the interpreter's one test for it).
      bool mRunsScript = false;
      union {
         StringCallback mStringCallbackFunc;
         IntCallback mIntCallbackFunc;
         FloatCallback mFloatCallbackFunc;
         VoidCallback mVoidCallbackFunc;
         BoolCallback mBoolCallbackFunc;
         /// Tags keep their plain name here.
         const char* mGroupName;
      } cb;
      /// Hash of the name's text: the probe start in lookup tables.  Made
      /// when the entry first goes into one (0 until then), since most of
      /// the natives registered at start-up never do in a short run.
      U32 mHash;
      /// A class's native method that acts on no object (a static one):
      /// called as a function it is not given the object its first argument
      /// names.
      bool mNeedsNoObject = false;

      void clear();
      /// True when argc lies within the entry's limits (0 means no limit).
      bool argCountOk(S32 argc) const
      {
         return !((mMinArgs && argc < mMinArgs) || (mMaxArgs && argc > mMaxArgs));
      }
      /// Whether a native method may be handed the object: its body takes
      /// the object as the class of its namespace, and a script name linked
      /// under an engine class's namespace (a datablock's className naming
      /// a class of objects) puts that class's methods in the way of
      /// objects that are not of it.
      bool takesObject(const SimObject* object) const;
      /// The class of the object takesObject last took, and the class the
      /// entry's namespace had then: objects of one class are taken alike.
      mutable const AbstractClassRep* mTakenClass = nullptr;
      mutable const AbstractClassRep* mTakenFor = nullptr;
      /// Runs the entry: a script function through the interpreter, a native
      /// after the argument-count check.  Integer, bool and float results come
      /// back as text.
      const char* execute(S32 argc, const char** argv, EvalState* state);
   };

   StringTableEntry mName = nullptr;
   StringTableEntry mPackage = nullptr;
   Namespace* mParent = nullptr;
   Namespace* mNext = nullptr;
   AbstractClassRep* mClassRep = nullptr;
   /// Outstanding parent links made through classLinkTo.
   S32 mRefCountToParent = 0;
   Entry* mEntryList = nullptr;
   Entry** mHashTable = nullptr;
   U32 mHashSize = 0;
   U32 mHashSequence = 0;
   const char* lastUsage = nullptr;

   static void createGlobal();
   /// The namespace of the global functions, made on first use.  A plain
   /// pointer, read on every call native code makes by name.
   static Namespace* global() { return smGlobal ? smGlobal : makeGlobal(); }
   /// The namespace of that (interned) name and package, created when absent.
   static Namespace* find(StringTableEntry name, StringTableEntry package = nullptr);
   static Namespace* getFirst();

   /// The entry of that interned name visible from here, or nullptr.
   Entry* lookup(StringTableEntry name) { return lookup(name, StringTable::hashString(name)); }
   /// The same with the name's hash (StringTable::hashString) worked out
   /// beforehand, as call sites that look one name up again and again do.
   Entry* lookup(StringTableEntry name, U32 hash);
   /// lookup of a name given as plain text (native code calling a function
   /// or method by name): the entry this namespace gave for the same text,
   /// case ignored, is reused while the lookup sequence holds, so a call
   /// made again and again neither interns nor hashes its name.  A name
   /// passed interned (a key binding's function) is known by its pointer.
   Entry* lookupText(const char* name);
   /// The same answer by walking the entry lists of this namespace and its parents.
   Entry* lookupLinear(StringTableEntry name);
   /// Every visible entry, sorted by name without regard to case.
   void getSortedEntries(Vector<Entry*>& entries);
   StringTableEntry tabComplete(const char* text, U32 baseLen, bool forward);

   /// The entry of that interned name in this namespace's own list, cleared,
   /// or a new one at the list's front.
   Entry* makeLocalEntry(StringTableEntry name);
   /// Between these two calls makeLocalEntry finds an entry through an index
   /// of every namespace's entries instead of walking the list: the
   /// registration pass adds some 2000 natives, to lists hundreds long.
   /// Package changes end the index early (they move entries between lists).
   static void beginEntryIndex(U32 expectedEntries);
   static void endEntryIndex();
   void addScriptFunction(StringTableEntry name, CodeBlock* code, U32 functionOffset);
   /// Each gives the entry it made or replaced.
   Entry* addNativeFunction(StringTableEntry name, StringCallback cb, const char* usage,
                            S32 minArgs, S32 maxArgs);
   Entry* addNativeFunction(StringTableEntry name, IntCallback cb, const char* usage, S32 minArgs,
                            S32 maxArgs);
   Entry* addNativeFunction(StringTableEntry name, FloatCallback cb, const char* usage,
                            S32 minArgs, S32 maxArgs);
   Entry* addNativeFunction(StringTableEntry name, VoidCallback cb, const char* usage, S32 minArgs,
                            S32 maxArgs);
   Entry* addNativeFunction(StringTableEntry name, BoolCallback cb, const char* usage, S32 minArgs,
                            S32 maxArgs);
   void addGroupTag(const char* name, const char* usage);
   void addOverloadTag(const char* name, const char* altUsage);

   bool classLinkTo(Namespace* parent);
   bool unlinkClass(Namespace* parent);

   /// Drops the compiled code held by this namespace's script functions.
   void releaseCode();

   static void invalidateLookupTables();
   /// Moves on with every change of namespaces, entries, links or packages:
   /// a lookup result is still valid while the sequence is unchanged.
   static U32 lookupSequence() { return smLookupSequence; }
   void rebuildLookupTable();

   enum
   {
      MaxActivePackages = 512,
   };
   static void activatePackage(StringTableEntry name);
   /// Gives the position the package had in the active list (the active count when it was not active).
   static U32 deactivatePackage(StringTableEntry name);
   static void suspendPackages();
   static void resumePackages();
   static bool isPackage(StringTableEntry name);
   static U32 getActivePackageCount();
   static StringTableEntry getActivePackage(U32 index);

   static void releaseAllCode();

private:
   /// Lookup tables are current when their stamp equals this; it starts
   /// above 0, the stamp of a namespace whose table was never built.
   static U32 smLookupSequence;
   static Namespace* smGlobal;
   static Namespace* makeGlobal();
   Entry* newEntry(StringTableEntry name);
   void swapEntries(Namespace* other);
   static void unlinkPackage(StringTableEntry name);
};

namespace Con {
/// Turns every registration record into a namespace entry (console start-up).
void registerAllConstructors();
}
