// GuiControl: fields, registration and the namespace chain, the tree of
// children, wake and sleep, the profile, the Variable field, language tables,
// saving and the editor's inspect hooks.
#include "gui/core/guiControl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/langTable.h"
#include "console/scriptObject.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(GuiControl);

bool GuiControl::designTimeActive = false;
GuiEditCtrl* GuiControl::designTimeEditor = nullptr;

namespace {

const EnumTable::Enums sHorizSizing[] = {
   {GuiControl::horizResizeRight, "right"},
   {GuiControl::horizResizeWidth, "width"},
   {GuiControl::horizResizeLeft, "left"},
   {GuiControl::horizResizeCenter, "center"},
   {GuiControl::horizResizeRelative, "relative"},
   {GuiControl::horizResizeFixedAspect, "fixed aspect"},
};
// The 6 is the number of rows above and must grow with them. The row texts are the values that
// scripts give the HorizSizing field.
const EnumTable sHorizSizingTable(6, sHorizSizing);

const EnumTable::Enums sVertSizing[] = {
   {GuiControl::vertResizeBottom, "bottom"},
   {GuiControl::vertResizeHeight, "height"},
   {GuiControl::vertResizeTop, "top"},
   {GuiControl::vertResizeCenter, "center"},
   {GuiControl::vertResizeRelative, "relative"},
   {GuiControl::vertResizeFixedAspect, "fixed aspect"},
};
const EnumTable sVertSizingTable(6, sVertSizing);

// Null and empty text both count as unset, so callers need no separate null check.
bool isSet(StringTableEntry text) { return text && text[0]; }

/// The profile a control of this class looks for first: the class name up to
/// its first "Ctrl", then "Profile" (GuiButtonCtrl: GuiButtonProfile).
GuiControlProfile* findClassProfile(const char* className)
{
   // sizeof("Profile") is 8 with its terminator, so at most 248 characters of the class name are
   // kept and the result fits the 256 bytes exactly.
   char name[256];
   const char* ctrl = strFindStringConst(className, "Ctrl");
   // A name without "Ctrl" is used whole: GuiControl looks for GuiControlProfile.
   U32 length = U32(ctrl ? ctrl - className : strLength(className));
   if (length > sizeof(name) - sizeof("Profile"))
      length = sizeof(name) - sizeof("Profile");
   // This copy adds no terminator; the strCopy after it supplies one.
   memCopy(name, className, length);
   strCopy(name + length, "Profile");
   GuiControlProfile* profile = nullptr;
   // If the default profile is missing too, the result can be null, which is why onWake tests
   // mProfile before using it.
   if (!Sim::findObject(name, profile) || !profile)
      Sim::findObject("GuiDefaultProfile", profile);
   return profile;
}

} // namespace

GuiControl::GuiControl()
{
   // The string members have no initialisers in the class, so each must be set here. Sharing the
   // interned empty string lets later code read their first character without meeting an
   // uninitialised pointer.
   StringTableEntry empty = StringTable->insert("");
   mClassName = mSuperClassName = empty;
   mLangTableName = empty;
   mConsoleVariable = mConsoleCommand = mAltConsoleCommand = mAcceleratorKey = empty;
   mTooltip = mTooltipID = empty;
   for (StringTableEntry& name : mAdjacentNames)
      name = empty;
   setAllowDuplicates(false);
}

GuiControl::~GuiControl() = default;

void GuiControl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);

   addGroup("Parent");
   addField("class", TypeString, Offset(mClassName, GuiControl), "Script Class of object.");
   addField("superclass", TypeString, Offset(mSuperClassName, GuiControl),
            "Script SuperClass of object.");
   // Assignment goes through a setter because an awake control holds a use reference on its
   // profile, which has to move from the old profile to the new one.
   addProtectedField("Profile", TypeGuiProfile, Offset(mProfile, GuiControl),
                     &GuiControl::setProfileProtected, &defaultProtectedGetFn);
   addField("HorizSizing", TypeEnum, Offset(mHorizSizing, GuiControl), 1, &sHorizSizingTable);
   addField("VertSizing", TypeEnum, Offset(mVertSizing, GuiControl), 1, &sVertSizingTable);
   addField("Position", TypePoint2F, Offset(mBounds.point, GuiControl));
   addField("Extent", TypePoint2F, Offset(mBounds.extent, GuiControl));
   addField("MinExtent", TypePoint2F, Offset(mMinExtent, GuiControl));
   addField("canSave", TypeBool, Offset(mCanSave, GuiControl));
   addField("rightMousePassThru", TypeBool, Offset(mRightMousePassThru, GuiControl));
   addField("Visible", TypeBool, Offset(mVisible, GuiControl));
   addField("Active", TypeBool, Offset(mActive, GuiControl));
   addField("Opacity", TypeF32, Offset(mOpacity, GuiControl));
   // These two names are still registered but have no member behind them.
   addDeprecatedField("Modal");
   addDeprecatedField("SetFirstResponder");
   addField("Variable", TypeString, Offset(mConsoleVariable, GuiControl));
   addField("Command", TypeString, Offset(mConsoleCommand, GuiControl));
   addField("AltCommand", TypeString, Offset(mAltConsoleCommand, GuiControl));
   addField("Accelerator", TypeString, Offset(mAcceleratorKey, GuiControl));
   endGroup("Parent");

   addGroup("UI_Navigation");
   addField("CanHaveFocus", TypeBool, Offset(mCanHaveFocus, GuiControl));
   addField("HasDefaultFocus", TypeBool, Offset(mHasDefaultFocus, GuiControl));
   // These four fields hold names only. Assigning one does not change the neighbour in mAdjacent
   // until resolveAdjacentControls runs, as it does on wake and after an inspector apply.
   addField("UpElement", TypeString, Offset(mAdjacentNames[DirUp], GuiControl));
   addField("RightElement", TypeString, Offset(mAdjacentNames[DirRight], GuiControl));
   addField("DownElement", TypeString, Offset(mAdjacentNames[DirDown], GuiControl));
   addField("LeftElement", TypeString, Offset(mAdjacentNames[DirLeft], GuiControl));
   endGroup("UI_Navigation");

   addGroup("ToolTip");
   // Stored directly, with no setter: the reference counting in setControlProfile concerns
   // mProfile alone.
   addField("tooltipprofile", TypeGuiProfile, Offset(mTooltipProfile, GuiControl));
   addField("tooltip", TypeString, Offset(mTooltip, GuiControl));
   addField("tooltipID", TypeString, Offset(mTooltipID, GuiControl));
   addField("hovertime", TypeS32, Offset(mTipHoverTime, GuiControl));
   endGroup("ToolTip");

   addGroup("I18N");
   addField("langTableMod", TypeString, Offset(mLangTableName, GuiControl));
   endGroup("I18N");
}

bool GuiControl::setProfileProtected(void* object, const char* data)
{
   // An unknown name falls back to GuiDefaultProfile rather than leaving the old profile in place.
   GuiControlProfile* profile = nullptr;
   if (!Sim::findObject(data, profile) || !profile)
      Sim::findObject("GuiDefaultProfile", profile);
   // The void pointer is first read back as a SimObject and then cast down, so the compiler can
   // adjust the address if the base does not sit at offset 0.
   static_cast<GuiControl*>(static_cast<SimObject*>(object))->setControlProfile(profile);
   // The field holds the profile itself, never the text.
   return false;
}

void GuiControl::setControlProfile(GuiControlProfile* profile)
{
   // Without this return, setting the same profile again would drop its reference before retaking
   // it, and the count could reach zero in between.
   if (profile == mProfile)
      return;
   // A sleeping control holds no reference, so there only the pointer changes and onWake takes the
   // reference later.
   if (mAwake && mProfile)
      mProfile->decRefCount();
   mProfile = profile;
   if (mAwake && mProfile)
      mProfile->incRefCount();
}

SimGroup* GuiControl::getDefaultGroup() const { return Sim::getGuiGroup(); }

// --- registration ------------------------------------------------------------------------

bool GuiControl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The chain is linked before the callback, since the script's onAdd is looked up through it. A
   // null result keeps the namespace the object already has.
   if (Namespace* ns = linkScriptNamespaces(getClassName(), mSuperClassName, mClassName, getName()))
      mNameSpace = ns;
   raiseCallback("onAdd");
   return true;
}

void GuiControl::onRemove()
{
   // A control deleted while awake sleeps first, while its script methods
   // can still be found: its group would put it to sleep only after its
   // namespace chain is gone.
   if (mAwake)
      sleepTree();
   // Raised before the unlinking below, while the class and superclass methods can still be found.
   raiseCallback("onRemove");
   unlinkScriptNamespaces(getClassName(), mSuperClassName, mClassName, getName());
   clearFirstResponderUp();
   // The canvas's accelerator table points at controls without owning them.
   if (GuiCanvas* canvas = getCanvas())
      canvas->removeAcceleratorKeys(this);
   Parent::onRemove();
   if (GuiControl* parent = getParent())
      parent->onChildRemoved(this);
}

bool GuiControl::runCommand(const char* text)
{
   // True means the control still exists, so having no command counts as success and the caller
   // may go on using the control.
   if (!text || !text[0])
      return true;
   // The script text may delete this control. After a false result the caller must not touch any
   // member.
   return Sim::survives(this, [&] {
      // Set right before each evaluation and not restored afterwards, so a command that runs
      // another control's command finds the variable changed.
      Con::setVariable("$ThisControl", idToStaticString());
      Con::evaluate(text, false);
   });
}

// --- the tree ------------------------------------------------------------------------------

GuiControl* GuiControl::getParent() const { return dynamic_cast<GuiControl*>(getGroup()); }

// A tree that is not attached to a canvas gives null, so callers test the result. Called on the
// canvas itself it returns that canvas.
GuiCanvas* GuiControl::getRoot() const
{
   const GuiControl* top = this;
   for (GuiControl* parent = top->getParent(); parent; parent = parent->getParent())
      top = parent;
   return dynamic_cast<GuiCanvas*>(const_cast<GuiControl*>(top));
}

void GuiControl::addObject(SimObject* object)
{
   GuiControl* control = dynamic_cast<GuiControl*>(object);
   // A control that is already a child returns here, so it is not woken or reported to
   // onChildAdded a second time.
   if (!control || control->getGroup() == this)
      return;
   Parent::addObject(control);
   // SimGroup refuses this control and its ancestors.
   if (control->getGroup() != this)
      return;
   // Waking can delete the new child, because awaken deletes a control whose onWake fails. The
   // return then keeps a dead pointer from onChildAdded. Under a sleeping parent the child stays
   // asleep until the parent is woken.
   if (mAwake && !Sim::survives(control, [&] { control->awaken(); }))
      return;
   onChildAdded(control);
}

void GuiControl::removeObject(SimObject* object)
{
   // The subtree must sleep while it is still linked: onSleep climbs through the parents to clear
   // first responders and to release the mouse at the root. The group test leaves alone a control
   // that belongs elsewhere.
   if (mAwake)
      if (GuiControl* control = dynamic_cast<GuiControl*>(object);
          control && control->getGroup() == this)
         control->sleepTree();
   Parent::removeObject(object);
}

void GuiControl::awaken()
{
   if (mAwake)
      return;
   // The index advances only if the child is still in its place. With children A, B and C, if B is
   // deleted while waking, C moves to index 1, the comparison fails and index 1 is visited again.
   // The old pointer is compared, not followed.
   for (U32 i = 0; i < size();)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      if (!child->isAwake())
         child->awaken();
      // A child that failed to wake is gone, and the next one took its place.
      if (i < size() && at(i) == child)
         ++i;
   }
   bool woke = true;
   // The result goes into a local because onWake may delete this control. Survival is checked
   // first, and nothing of the object is read once it is gone.
   if (!Sim::survives(this, [&] { woke = onWake(); }))
      return;
   if (!woke)
   {
      Con::errorfCategory(Con::General, "GuiControl::awaken: failed onWake for obj: %s",
                          getName() ? getName() : "");
      deleteObject();
   }
}

void GuiControl::sleepTree()
{
   // Children are visited even if this control is already asleep, since awake ones may lie below
   // it. The index follows the same rule as in awaken.
   for (U32 i = 0; i < size();)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      child->sleepTree();
      // A child deleted by its own onSleep is gone; the next one took its place.
      if (i < size() && at(i) == child)
         ++i;
   }
   if (mAwake)
      onSleep();
}

bool GuiControl::onWake()
{
   if (mAwake)
      return true;
   // Drops the cached table, so a changed langTableMod or a new parent takes effect at the next
   // lookup.
   mLangTable = nullptr;
   // Must come before mAwake is set: setControlProfile would otherwise take a reference of its
   // own, and the incRefCount below would make it two for one onSleep to release.
   if (!mProfile)
      setControlProfile(findClassProfile(getClassName()));
   // Done at wake so that names of controls created after this one can be found.
   resolveAdjacentControls();
   mAwake = true;

   GuiControl* parent = getParent();
   // A control inside another control takes over its layer. A direct child of the canvas keeps the
   // layer it was given.
   if (parent && !dynamic_cast<GuiCanvas*>(parent))
      mLayer = parent->mLayer;
   // When woken through awaken, the children are already awake, so the search can find them; a
   // sleeping control is not a Tab stop.
   if (!mFirstResponder)
      mFirstResponder = findFirstTabable();
   if (mProfile)
   {
      mProfile->incRefCount();
      if (mProfile->mTabable && mProfile->mCanKeyFocus)
         setFirstResponder();
   }
   // A script onWake that deletes the control ends the wake: classes that
   // go on waking after this see false and stop.
   return raiseCallback("onWake");
}

void GuiControl::onSleep()
{
   // Makes a repeated call harmless to the count: the profile reference taken in onWake is
   // released once per wake.
   if (!mAwake)
      return;
   if (mProfile)
      mProfile->decRefCount();
   clearFirstResponderUp();
   if (GuiCanvas* root = getRoot())
      root->mouseUnlock(this);
   // Asleep before the script hears of it: a script that deletes the
   // control from its onSleep must not put it to sleep a second time.
   mAwake = false;
   raiseCallback("onSleep");
}

void GuiControl::clearFirstResponderUp()
{
   // The climb ends at the first ancestor that records another control, and ancestors above it are
   // not examined. This relies on a responder being recorded in an unbroken run of ancestors,
   // starting at the parent.
   for (GuiControl* parent = getParent(); parent && parent->mFirstResponder == this;
        parent = parent->getParent())
      parent->mFirstResponder = nullptr;
}

void GuiControl::resolveAdjacentControls()
{
   for (S32 i = 0; i < DirCount; ++i)
   {
      // Starts as null on each pass, so a name that is empty or no longer found clears the earlier
      // neighbour.
      GuiControl* control = nullptr;
      Sim::findObject(mAdjacentNames[i], control);
      mAdjacent[i] = control;
   }
}

// --- saving and the inspector ----------------------------------------------------------

void GuiControl::write(Stream& stream, U32 tabStop, U32 flags)
{
   for (const GuiControl* walk = this; walk; walk = walk->getParent())
      if (!walk->mCanSave)
         return;
   Parent::write(stream, tabStop, flags);
}

void GuiControl::inspectPreApply()
{
   // Remembers the state so that applying changes does not wake a control that was asleep.
   // Sleeping releases the profile reference, which lets the edit replace the profile while no
   // reference is held. onSleep is called directly, so the children stay awake.
   mSleptForInspection = mAwake;
   if (mAwake)
      onSleep();
}

void GuiControl::inspectPostApply()
{
   // Needed for a sleeping control whose neighbour names were edited; an awake one resolves them
   // again in onWake.
   resolveAdjacentControls();
   if (mSleptForInspection)
      onWake();
   mSleptForInspection = false;
}

// --- the Variable field ------------------------------------------------------------------

const char* GuiControl::getVariable()
{
   // Null tells a control without a variable from one whose variable is empty. The numeric getters
   // return 0 in the first case.
   return isSet(mConsoleVariable) ? Con::getVariable(mConsoleVariable) : nullptr;
}

void GuiControl::setVariable(const char* value)
{
   if (isSet(mConsoleVariable))
      Con::setVariable(mConsoleVariable, value);
}

void GuiControl::setIntVariable(S32 value)
{
   if (isSet(mConsoleVariable))
      Con::setIntVariable(mConsoleVariable, value);
}

void GuiControl::setFloatVariable(F32 value)
{
   if (isSet(mConsoleVariable))
      Con::setFloatVariable(mConsoleVariable, value);
}

S32 GuiControl::getIntVariable()
{
   return isSet(mConsoleVariable) ? Con::getIntVariable(mConsoleVariable) : 0;
}

F32 GuiControl::getFloatVariable()
{
   return isSet(mConsoleVariable) ? Con::getFloatVariable(mConsoleVariable) : 0.0f;
}

// --- language tables -----------------------------------------------------------------------

LangTable* GuiControl::getLangTable()
{
   // Finds the nearest table, starting with this control, and caches it on the control that named
   // it. If none in the chain has or names one, the core table is cached on the topmost control,
   // where later searches from below end.
   GuiControl* top = this;
   for (GuiControl* walk = this; walk; walk = walk->getParent())
   {
      if (walk->mLangTable)
         return walk->mLangTable;
      if (isSet(walk->mLangTableName))
      {
         // A named table that cannot be found ends the search with null; the parents are not
         // tried.
         walk->mLangTable = findModLangTable(walk->mLangTableName);
         return walk->mLangTable;
      }
      top = walk;
   }
   top->mLangTable = findCoreLangTable();
   return top->mLangTable;
}

const char* GuiControl::getLangString(U32 id)
{
   // Tries this control's cached table, then the one it names, then its parents, then the core
   // table. Unlike getLangTable, a failed name here still moves on to the parents.
   LangTable* table = mLangTable;
   if (!table && isSet(mLangTableName))
      table = mLangTable = findModLangTable(mLangTableName);
   if (!table)
      if (GuiControl* parent = getParent())
         table = parent->getLangTable();
   // Reached without a parent or when the parent chain gave null. The core table is then cached
   // here and answers first until the next wake clears it. A table obtained from a parent is not
   // cached on this control.
   if (!table)
      table = mLangTable = findCoreLangTable();
   return table ? table->getString(id) : nullptr;
}

bool GuiControl::lookUpTooltipID(U32 id)
{
   const char* text = getLangString(id);
   if (!text)
      return false;
   // Interning gives the member text that does not depend on the language table staying loaded.
   // The second argument asks for a case-sensitive match, so an entry that differs in capitals is
   // not reused.
   mTooltipID = StringTable->insert(text, true);
   return true;
}
