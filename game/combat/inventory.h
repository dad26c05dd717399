#pragma once
// Combat inventories: what a fighter can use in combat, each thing as an
// inventory proxy with a count.  A proxy stands for an Attack (plain,
// special or team-up), a combat item datablock or a character datablock (a
// summon); it knows its initiative points and its menu id, the GUI
// datablock of its combat menu entry, got from the script function
// "findGUIDatablock" when the proxy is set up.
//
// Inventories chain to a parent: every lookup and walk goes through the
// inventory's own proxies in insertion order and then up the parents.  A
// parent link that would close a cycle is refused.  An inventory that
// never held a proxy hands a walk straight on to its parent; one that held
// proxies and was emptied ends it (heldProxies).
//
// A proxy is named after its thing, "<name>Proxy" (the id stands in for a
// thing without a name), cut so that the whole name holds 255 characters.
// Deleting an inventory deletes the proxies its set holds; clear and
// clearAttacks take proxies out of the set without deleting them, and those
// stay registered objects after the inventory goes (the root group's).

#include "console/simObject.h"
#include "console/simSet.h"

class InitiativeTimerBank;
class Inventory;

class InventoryProxy : public SimObject
{
   typedef SimObject Parent;

public:
   virtual bool isItem() const { return false; }
   virtual bool isAttack() const { return false; }
   virtual bool isSpecialAttack() const { return false; }
   virtual bool isTeamUpAttack() const { return false; }
   virtual bool isCharacter() const { return false; }
   /// The thing's id; -1 for a plain proxy or once the thing is deleted.
   virtual S32 getObjectId() { return -1; }
   virtual S32 getInitiative() { return initiative; }
   /// Stores the thing and returns the menu id.
   virtual S32 setObject(SimObject*) { return 0; }

   /// Adds n unless the count would pass maxCount; raises
   /// "onInventoryItemCountChange" on success.  The proxy may be deleted by
   /// the callback.
   bool addCount(S32 n);
   /// Takes n; below 0 stops at 0 without a callback and gives false.
   bool removeCount(S32 n);

   /// A registered proxy of the kind made for the class name, or none.
   static InventoryProxy* create(const char* className);

   DECLARE_CONOBJECT(InventoryProxy);

   S32 initiative = -1;
   S32 count = 0;
   S32 maxCount = 99;
   S32 menuId = 0;
   S32 objectId = 0;

protected:
   static S32 menuIdOf(SimObject* object);
};

class AttackInventoryProxy : public InventoryProxy
{
   typedef InventoryProxy Parent;

public:
   bool isAttack() const override { return true; }
   S32 getObjectId() override { return object ? S32(object->getId()) : -1; }
   S32 setObject(SimObject* thing) override;
   DECLARE_CONOBJECT(AttackInventoryProxy);

   SimObjectPtr<SimObject> object;
};

class SpecialAttackInventoryProxy : public AttackInventoryProxy
{
   typedef AttackInventoryProxy Parent;

public:
   bool isSpecialAttack() const override { return true; }
   DECLARE_CONOBJECT(SpecialAttackInventoryProxy);
};

class TeamUpAttackInventoryProxy : public AttackInventoryProxy
{
   typedef AttackInventoryProxy Parent;

public:
   bool isTeamUpAttack() const override { return true; }
   DECLARE_CONOBJECT(TeamUpAttackInventoryProxy);
};

class ItemInventoryProxy : public InventoryProxy
{
   typedef InventoryProxy Parent;

public:
   bool isItem() const override { return true; }
   S32 getObjectId() override { return object ? S32(object->getId()) : -1; }
   S32 setObject(SimObject* thing) override;
   DECLARE_CONOBJECT(ItemInventoryProxy);

   SimObjectPtr<SimObject> object;
};

class CharacterInventoryProxy : public InventoryProxy
{
   typedef InventoryProxy Parent;

public:
   bool isCharacter() const override { return true; }
   S32 getObjectId() override { return object ? S32(object->getId()) : -1; }
   /// Asks the datablock's "getInitiativePoints" and keeps the answer.
   S32 getInitiative() override;
   S32 setObject(SimObject* thing) override;
   DECLARE_CONOBJECT(CharacterInventoryProxy);

   SimObjectPtr<SimObject> object;
};

/// A cursor over an inventory chain.  The inventory it walks may be deleted
/// under it: the cursor then stands nowhere.
class InventoryIterator
{
public:
   void start(Inventory* inventory);
   InventoryProxy* current() const;
   InventoryProxy* next();
   bool reachedEnd() const;
   Inventory* getInventory() const;

   /// The one cursor of the script methods that walk or search.
   static InventoryIterator& global();

private:
   SimObjectPtr<SimObject> mInventory;
   U32 mPosition = 0;
   bool mHasPosition = false;
};

class Inventory : public SimObject
{
   typedef SimObject Parent;

public:
   /// The thing by its object; false when no proxy kind fits or the count is
   /// refused.
   bool addItem(SimObject* object, bool toRoot, S32 count);
   /// As addItem with the class name given (the kinds' own classes).
   bool addItemOfClass(SimObject* object, const char* className, bool toRoot, S32 count);
   /// False (one error, old parent kept) when the link would close a cycle.
   bool linkToParent(Inventory* parent);
   Inventory* getParent() const;
   bool isEmpty() const;
   void clear();
   void clearAttacks();
   void decrementObjectCount(SimObject* object);

   SimSet& getItems() { return mItems; }
   bool heldProxies() const { return mHeldProxies; }

   void onRemove() override;
   DECLARE_CONOBJECT(Inventory);

private:
   /// The first proxy of the chain whose name is the text.
   InventoryProxy* findProxyNamed(StringTableEntry name);
   Inventory* rootOfChain();

   SimSet mItems;
   /// Every proxy this inventory made that still lives, in its set or
   /// taken out of it.
   SimSet mMade;
   SimObjectPtr<SimObject> mParent;
   bool mHeldProxies = false;
};
