// Combat inventories: the proxy kinds and their factory, walking a chain,
// adding things and changing counts.
#include "game/combat/inventory.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/stringTable.h"
#include "game/combat/attack.h"
#include "game/combat/initiativeTimerBank.h"

#include <climits>

#include <cstring>

// Each class needs its line here to be known to the console. A new proxy kind also needs a row in
// sMakers, or adding things to an inventory will never make one.
IMPLEMENT_CONOBJECT(InventoryProxy);
IMPLEMENT_CONOBJECT(AttackInventoryProxy);
IMPLEMENT_CONOBJECT(SpecialAttackInventoryProxy);
IMPLEMENT_CONOBJECT(TeamUpAttackInventoryProxy);
IMPLEMENT_CONOBJECT(ItemInventoryProxy);
IMPLEMENT_CONOBJECT(CharacterInventoryProxy);
IMPLEMENT_CONOBJECT(Inventory);

namespace {

/// The whole proxy name, "Proxy" included.
constexpr U32 MaxProxyName = 255;
// Its length also decides where addItemOfClass cuts a long name, so the two stay in step if the
// text changes.
constexpr const char* ProxySuffix = "Proxy";

// The longest S32, -2147483648, takes 11 characters and a terminator, so 16 bytes hold any value.
void idText(char (&buffer)[16], S32 value) { strFormat(buffer, sizeof buffer, "%d", value); }

// Gives each row of sMakers a plain function pointer. The new proxy isn't registered yet;
// InventoryProxy::create does that.
template <class T> InventoryProxy* makeProxy() { return new T; }

/// The factory's makers, tried in this order; each knows the object classes
/// it stands for.
struct ProxyMaker
{
   // Unused places are null and end the loops early. A row with four names has no null, so the
   // loops need their limit of 4 as well.
   const char* classNames[4];
   InventoryProxy* (*make)();
   // Empty until the first call of makeForClass fills them in, place for place with classNames.
   U32 hashes[4];
};

// Rows match the class name given, not its base classes: an object of a class derived from Attack
// gets no proxy unless its own class is listed here.
ProxyMaker sMakers[] = {
    {{"Attack", "SingleTargetAttack"}, makeProxy<AttackInventoryProxy>, {}},
    {{"ArcAttack", "AreaAttack", "PartyAttack", "SpecialSingleTargetAttack"},
     makeProxy<SpecialAttackInventoryProxy>,
     {}},
    {{"TeamUpSpecialAttack"}, makeProxy<TeamUpAttackInventoryProxy>, {}},
    {{"CombatItemData"}, makeProxy<ItemInventoryProxy>, {}},
    {{"PlayerData"}, makeProxy<CharacterInventoryProxy>, {}},
};

InventoryProxy* makeForClass(const char* className)
{
   // The names are hashed once, on the first call, and the hashes then serve all later calls.
   static bool hashed = false;
   if (!hashed)
   {
      for (ProxyMaker& maker : sMakers)
         for (U32 i = 0; i < 4 && maker.classNames[i]; ++i)
            maker.hashes[i] = StringTable::hashString(maker.classNames[i]);
      hashed = true;
   }
   const U32 hash = StringTable::hashString(className);
   // The hash rules out most rows cheaply. The text is still compared, since two different names
   // can share a hash.
   for (const ProxyMaker& maker : sMakers)
      for (U32 i = 0; i < 4 && maker.classNames[i]; ++i)
         if (maker.hashes[i] == hash && strCompareNoCase(maker.classNames[i], className) == 0)
            return maker.make();
   return nullptr;
}

/// An attack's own initiative points, -1 when it has none (or is no Attack).
S32 attackInitiativePoints(SimObject* thing)
{
   auto* attack = dynamic_cast<Attack*>(thing);
   return attack ? attack->initiativePoints : -1;
}

template <class T> T* lookUp(const char* text)
{
   T* object = nullptr;
   Sim::findObject(text, object);
   return object;
}

} // namespace

// --- proxies -------------------------------------------------------------------------

InventoryProxy* InventoryProxy::create(const char* className)
{
   InventoryProxy* proxy = makeForClass(className);
   // A proxy that failed to register is not known to Sim, so it is freed with a plain delete
   // instead of deleteObject.
   if (proxy && !proxy->registerObject())
   {
      Con::warnf("Could not register inventory proxy object");
      delete proxy;
      return nullptr;
   }
   return proxy;
}

// Runs script, which may delete the object or the proxy being set up. Callers must check what they
// still hold afterwards; the object itself must not be null on entry.
S32 InventoryProxy::menuIdOf(SimObject* object)
{
   char id[16];
   idText(id, S32(object->getId()));
   return strToInt(Con::executef("findGUIDatablock", id));
}

bool InventoryProxy::addCount(S32 n)
{
   // Widened so that a huge n cannot wrap past the limit.
   const S64 result = S64(count) + S64(n);
   // The addition is all or nothing: with 98 held and a maximum of 99, adding 2 gives 100, so the
   // call returns false and the count stays 98.
   if (result > S64(maxCount))
      return false;
   count = result < S64(INT_MIN) ? INT_MIN : S32(result);
   // Both numbers are turned into text before the callback, and no member is touched after it,
   // because the callback may delete this proxy.
   char menu[16], newCount[16];
   idText(menu, menuId);
   idText(newCount, count);
   Con::executefObject(this, "onInventoryItemCountChange", menu, newCount);
   return true;
}

bool InventoryProxy::removeCount(S32 n)
{
   const S64 result = S64(count) - S64(n);
   // Taking 3 from 2 leaves 0 and gives false, while taking 2 from 2 also leaves 0 but raises the
   // callback and gives true.
   if (result < 0)
   {
      count = 0;
      return false;
   }
   // Only a negative n can push the result above INT_MAX; the clamp keeps the narrowing to S32
   // from changing the value's sign.
   count = result > S64(INT_MAX) ? INT_MAX : S32(result);
   char menu[16], newCount[16];
   idText(menu, menuId);
   idText(newCount, count);
   Con::executefObject(this, "onInventoryItemCountChange", menu, newCount);
   return true;
}

S32 AttackInventoryProxy::setObject(SimObject* thing)
{
   // Stored before script runs, so that the pointer turns null if script deletes the attack; the
   // raw argument would dangle.
   object = thing;
   const S32 menu = menuIdOf(thing);
   // The script asked may have deleted the attack.
   if (object)
   {
      const S32 points = attackInitiativePoints(object);
      // An attack with zero or negative points leaves initiative as it was, which is -1 on a fresh
      // proxy.
      if (points > 0)
         initiative = points;
   }
   return menu;
}

// No points are read for an item, so getInitiative keeps giving the proxy's own initiative field.
S32 ItemInventoryProxy::setObject(SimObject* thing)
{
   object = thing;
   return menuIdOf(thing);
}

S32 CharacterInventoryProxy::setObject(SimObject* thing)
{
   object = thing;
   return menuIdOf(thing);
}

S32 CharacterInventoryProxy::getInitiative()
{
   // Script is asked anew on each call while the datablock lives. Once it is deleted, the last
   // answer is returned, or -1 if none was ever fetched.
   if (object)
      initiative = strToInt(Con::executefObject(object, "getInitiativePoints"));
   return initiative;
}

// --- walking a chain -----------------------------------------------------------------

InventoryIterator& InventoryIterator::global()
{
   // getFirst, findBasicAttack and the quantity lookups all restart this one cursor, so a search
   // made between getFirst and getNext moves the walk. The C++ lookups in Inventory use cursors of
   // their own and leave it alone.
   static InventoryIterator iterator;
   return iterator;
}

Inventory* InventoryIterator::getInventory() const
{
   // The cast holds because start and next store nothing but inventories in the pointer.
   return static_cast<Inventory*>(mInventory.getObject());
}

void InventoryIterator::start(Inventory* inventory)
{
   // An inventory that never held a proxy hands the walk to its parent.
   while (inventory && !inventory->heldProxies() && inventory->getParent())
      inventory = inventory->getParent();
   mInventory = inventory;
   mPosition = 0;
   mHasPosition = inventory != nullptr;
}

InventoryProxy* InventoryIterator::current() const
{
   Inventory* inventory = getInventory();
   // The position is an index that is checked on each call, since the set may have shrunk or the
   // inventory gone since the last one.
   if (!inventory || !mHasPosition || mPosition >= inventory->getItems().size())
      return nullptr;
   return dynamic_cast<InventoryProxy*>(inventory->getItems()[mPosition]);
}

InventoryProxy* InventoryIterator::next()
{
   Inventory* inventory = getInventory();
   if (!inventory || !mHasPosition || mPosition >= inventory->getItems().size())
      return nullptr;
   ++mPosition;
   if (mPosition >= inventory->getItems().size())
   {
      // Empty parents are skipped. With two proxies here, an empty parent and one proxy in the
      // grandparent, the second next lands on the grandparent's first. With nothing further up,
      // the position stays past the end and further calls keep giving null.
      for (Inventory* parent = inventory->getParent(); parent; parent = parent->getParent())
      {
         mInventory = parent;
         mPosition = 0;
         if (!parent->getItems().empty())
            break;
      }
   }
   return current();
}

// Also true when the cursor was never started or its inventory has been deleted.
bool InventoryIterator::reachedEnd() const { return current() == nullptr; }

// --- inventories ---------------------------------------------------------------------

Inventory* Inventory::getParent() const { return static_cast<Inventory*>(mParent.getObject()); }

bool Inventory::linkToParent(Inventory* parent)
{
   // If A already has B as parent, linking B to A walks from A to B, meets this inventory and is
   // refused; linking an inventory to itself fails at the first step. The other loops up the
   // parents rely on this check to end. A null parent passes and removes the link.
   for (Inventory* walk = parent; walk; walk = walk->getParent())
   {
      if (walk == this)
      {
         Con::errorf("Inventory %u: linking to %u would make its parents a loop", getId(), parent->getId());
         return false;
      }
   }
   mParent = parent;
   return true;
}

// Looks at the whole chain, so it can still be false right after clear, which empties this
// inventory's own set only.
bool Inventory::isEmpty() const
{
   const Inventory* parent = getParent();
   return mItems.empty() && (!parent || parent->isEmpty());
}

Inventory* Inventory::rootOfChain()
{
   Inventory* root = this;
   while (root->getParent())
      root = root->getParent();
   return root;
}

InventoryProxy* Inventory::findProxyNamed(StringTableEntry name)
{
   // A local cursor keeps the scripts' walk undisturbed. It follows the usual rule of the walk: if
   // this inventory once held proxies and is now empty, the parents are not searched.
   InventoryIterator walk;
   walk.start(this);
   for (InventoryProxy* proxy = walk.current(); proxy; proxy = walk.next())
      if (proxy->getName() && std::strcmp(proxy->getName(), name) == 0)
         return proxy;
   return nullptr;
}

bool Inventory::addItem(SimObject* object, bool toRoot, S32 count)
{
   return object && addItemOfClass(object, object->getClassName(), toRoot, count);
}

bool Inventory::addItemOfClass(SimObject* object, const char* className, bool toRoot, S32 count)
{
   if (!object)
      return false;
   char base[MaxProxyName + 1];
   if (object->getName())
      strFormat(base, sizeof base, "%s", object->getName());
   else
      strFormat(base, sizeof base, "%u", object->getId());
   // The name is cut so that the suffix always fits.
   base[MaxProxyName - std::strlen(ProxySuffix)] = '\0';
   // The base is cut to 250 characters, which with the 5 of the suffix makes 255 and leaves the
   // last byte for the terminator.
   char proxyName[MaxProxyName + 1];
   strFormat(proxyName, sizeof proxyName, "%s%s", base, ProxySuffix);
   // The string table keeps the text, so the name outlives the local buffer.
   const StringTableEntry name = StringTable->insert(proxyName, true);

   // A match anywhere along the walk takes the count where it is, even in a parent and whatever
   // toRoot says. toRoot matters only when a new proxy is made.
   InventoryProxy* proxy = findProxyNamed(name);
   if (!proxy)
   {
      proxy = InventoryProxy::create(className);
      if (!proxy)
      {
         Con::errorf("Can't add item of class %s to inventory", className);
         return false;
      }
      proxy->assignName(name);
      // Taken before setObject, whose script call may delete the object.
      const S32 objectId = S32(object->getId());
      // These pointers turn null when their object is deleted, which is how the check after
      // setObject can tell; this and proxy would still look valid.
      SimObjectPtr<Inventory> self = this;
      SimObjectPtr<InventoryProxy> made = proxy;
      const S32 menu = proxy->setObject(object);
      if (!self || !made)
      {
         // Script deleted the inventory (or the proxy) while it was set up.
         if (made)
            made->deleteObject();
         return false;
      }
      proxy->menuId = menu;
      proxy->objectId = objectId;
      // Found after the script call, so a parent linked by that script counts.
      Inventory* home = toRoot ? rootOfChain() : this;
      // A proxy of that name that an emptied inventory kept from the walk
      // takes the count instead of an orphan that no set would hold.
      InventoryProxy* existing = nullptr;
      // Reads the set directly because findProxyNamed may have stopped short of it. For example,
      // an emptied child adding to the root doesn't see the root's proxy of the same name in its
      // walk.
      for (SimObject* member : home->mItems)
         if (member->getName() && std::strcmp(member->getName(), name) == 0)
            existing = dynamic_cast<InventoryProxy*>(member);
      if (existing)
      {
         proxy->deleteObject();
         proxy = existing;
      }
      else
      {
         // mItems is what walks see and can be emptied; mMade remembers the proxy until it is
         // deleted, for onRemove to deal with. mHeldProxies is never set back, which is what makes
         // an emptied inventory end a walk.
         home->mItems.addObject(proxy);
         home->mMade.addObject(proxy);
         home->mHeldProxies = true;
      }
   }
   // Stays the last step, since the count callback may delete the proxy.
   return proxy->addCount(count);
}

void Inventory::decrementObjectCount(SimObject* object)
{
   if (!object)
      return;
   InventoryIterator walk;
   walk.start(this);
   for (InventoryProxy* proxy = walk.current(); proxy; proxy = walk.next())
   {
      // Only the first match loses one, and a proxy that reaches 0 stays in its set. The return
      // right after removeCount matters: its callback can change the sets being walked.
      if (proxy->getObjectId() == S32(object->getId()))
      {
         proxy->removeCount(1);
         return;
      }
   }
}

void Inventory::clear()
{
   // The proxies only leave the set and live on in mMade. Walks started here then end at once
   // instead of passing to the parent.
   while (!mItems.empty())
      mItems.removeObject(mItems.last());
}

void Inventory::clearAttacks()
{
   // Each pass takes out the first attack of the chain; parents lose theirs
   // too, also behind an inventory that holds none any more.
   for (bool removed = true; removed;)
   {
      // The search starts over from this inventory after each removal, so no index is used on a
      // changed set. A pass that finds nothing ends the outer loop.
      removed = false;
      for (Inventory* inventory = this; inventory && !removed; inventory = inventory->getParent())
      {
         SimSet& items = inventory->mItems;
         for (U32 i = 0; i < items.size(); ++i)
         {
            auto* proxy = dynamic_cast<InventoryProxy*>(items[i]);
            // Special and team-up proxies both derive from AttackInventoryProxy and answer true to
            // isAttack, so team-up attacks have to be excluded by name to survive.
            if (proxy && (proxy->isSpecialAttack() || proxy->isAttack()) && !proxy->isTeamUpAttack())
            {
               items.removeObject(proxy);
               removed = true;
               break;
            }
         }
      }
   }
}

void Inventory::onRemove()
{
   // Each proxy is taken out before it is deleted. Deletion also drops it from mMade, which leaves
   // the second loop just the proxies taken out earlier.
   while (!mItems.empty())
   {
      SimObject* proxy = mItems.last();
      mItems.removeObject(proxy);
      proxy->deleteObject();
   }
   // Proxies that clear or clearAttacks took out stay registered objects:
   // the root group keeps them from here on, as it keeps what script makes
   // (and frees them at shutdown, when they simply go).
   SimGroup* root = Sim::getRootGroup();
   while (!mMade.empty())
   {
      SimObject* proxy = mMade.last();
      mMade.removeObject(proxy);
      // A proxy that already sits in a group has an owner and is left there.
      if (proxy->getGroup())
         continue;
      // Without a usable root group nothing would own the proxy, so it is deleted here.
      if (root && !root->isRemoved())
         root->addObject(proxy);
      else
         proxy->deleteObject();
   }
   mParent = nullptr;
   Parent::onRemove();
}

// --- script methods ------------------------------------------------------------------

ConsoleMethod(InventoryProxy, getMenuId, S32, 2, 2, "()") { return object->menuId; }

ConsoleMethod(Inventory, addObject, bool, 3, 5, "(object, [toRoot], [count])")
{
   SimObject* thing = Sim::findObject(argv[2]);
   // With the object alone, argc is 3: the proxy goes to the root of the chain with a count of 1.
   // An object that isn't found makes addItem give false.
   return object->addItem(thing, argc < 4 || strToBool(argv[3]), argc > 4 ? strToInt(argv[4]) : 1);
}

ConsoleMethod(Inventory, decrementObjectCount, void, 3, 3, "(object)")
{
   object->decrementObjectCount(Sim::findObject(argv[2]));
}

ConsoleMethod(Inventory, linkToParentInventory, void, 3, 3, "(inventory)")
{
   // Text that names no inventory leaves the present parent in place, so script cannot unlink
   // through this method.
   if (Inventory* parent = lookUp<Inventory>(argv[2]))
      object->linkToParent(parent);
}

namespace {

S32 menuIdOfCurrent()
{
   InventoryProxy* proxy = InventoryIterator::global().current();
   return proxy ? proxy->menuId : 0;
}

} // namespace

ConsoleMethod(Inventory, getFirst, S32, 2, 2, "()")
{
   InventoryIterator::global().start(object);
   return menuIdOfCurrent();
}

ConsoleMethod(Inventory, getNext, S32, 2, 2, "()")
{
   // Continues the shared cursor wherever it stands; the inventory the method is called on plays
   // no part.
   InventoryProxy* proxy = InventoryIterator::global().next();
   if (!proxy)
      return 0;
   // A menu id of 0 looks the same to script as the end of the walk; reachedEnd tells the two
   // apart.
   if (proxy->menuId <= 0)
      Con::warnf("Proxy without menu ID...");
   return proxy->menuId;
}

ConsoleMethod(Inventory, reachedEnd, bool, 2, 2, "()") { return InventoryIterator::global().reachedEnd(); }

ConsoleMethod(Inventory, getCurrentTimerHandle, S32, 3, 3, "(timerBank)")
{
   auto* bank = lookUp<InitiativeTimerBank>(argv[2]);
   return bank ? bank->getTimerHandleForProxy(InventoryIterator::global().current()) : -1;
}

ConsoleMethod(Inventory, getCurrentItemCount, S32, 3, 3, "(timerBank)")
{
   // The bank only has to exist; the count itself comes from the proxy under the cursor.
   if (!lookUp<InitiativeTimerBank>(argv[2]))
      return -1;
   InventoryProxy* proxy = InventoryIterator::global().current();
   return proxy ? proxy->count : -1;
}

ConsoleMethod(Inventory, getCurrentItemID, S32, 2, 2, "()")
{
   InventoryProxy* proxy = InventoryIterator::global().current();
   // Gives -1 both when the cursor stands nowhere and when the proxy's thing has been deleted.
   return proxy ? proxy->getObjectId() : -1;
}

ConsoleMethod(Inventory, isEmpty, bool, 2, 2, "()") { return object->isEmpty(); }

ConsoleMethod(Inventory, clearAttacks, void, 2, 2, "()") { object->clearAttacks(); }

ConsoleMethod(Inventory, clear, void, 2, 2, "()") { object->clear(); }

ConsoleMethod(Inventory, findBasicAttack, S32, 2, 2, "()")
{
   // Leaves the shared cursor on the proxy it found, so the getCurrent methods then describe that
   // one.
   InventoryIterator& walk = InventoryIterator::global();
   walk.start(object);
   for (InventoryProxy* proxy = walk.current(); proxy; proxy = walk.next())
      if (proxy->isAttack())
         return proxy->menuId;
   return 0;
}

namespace {

/// The count of the first proxy of the chain whose field matches, -1 when none.
S32 countWhere(Inventory* inventory, S32 InventoryProxy::*field, S32 value)
{
   InventoryIterator& walk = InventoryIterator::global();
   walk.start(inventory);
   for (InventoryProxy* proxy = walk.current(); proxy; proxy = walk.next())
      if (proxy->*field == value)
         return proxy->count;
   return -1;
}

} // namespace

ConsoleMethod(Inventory, getItemQuantityByButtonDatablockId, S32, 3, 3, "(guiDatablockId)")
{
   return countWhere(object, &InventoryProxy::menuId, strToInt(argv[2]));
}

ConsoleMethod(Inventory, getItemQuantityByItemDatablockId, S32, 3, 3, "(objectId)")
{
   return countWhere(object, &InventoryProxy::objectId, strToInt(argv[2]));
}
