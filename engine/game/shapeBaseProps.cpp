// ShapeBase's chain of mounted state props and its two script methods.
#include "game/shapeBase.h"

#include "console/console.h"
#include "platform/platform.h"

#include <cstdio>

// Keeps the props mounted on a shape in a singly linked chain that starts at mMountedProps and
// runs through the props' own next links. Mounting puts a prop at the front and asks to be
// notified of its deletion; unmounting unlinks it and cancels that notice. dropDeletedProp unlinks
// a prop by its object alone. The script methods resolve a prop by name or id and pass it to these
// functions.
void ShapeBase::mountStateProp(MountedStateProp* prop, U32 slot)
{
   if (!prop)
      return;
   // A prop moves from wherever it hangs, this chain included, before it
   // becomes this chain's first.
   if (prop->getMountObject())
      prop->unmount();
   prop->mountToObject(this, mMountedProps, S32(slot));
   mMountedProps = prop;
   deleteNotify(prop->getPropObject());
   setMaskBits(StatePropMask);
}

void ShapeBase::unmountStateProp(MountedStateProp* prop)
{
   // A prop hanging on another object is left alone, since its next link belongs to that object's
   // chain.
   if (!prop || prop->getMountObject() != this)
      return;
   if (mMountedProps == prop)
      mMountedProps = prop->getMountNext();
   else
      for (MountedStateProp* walk = mMountedProps; walk; walk = walk->getMountNext())
         if (walk->getMountNext() == prop)
         {
            // With A, B, C chained, unmounting B makes A point to C. This link is read before
            // clearMount is called on the prop.
            walk->setMountNext(prop->getMountNext());
            break;
         }
   clearNotify(prop->getPropObject());
   prop->clearMount();
}

void ShapeBase::dropDeletedProp(SimObject* object)
{
   // Walking by the address of each link lets the first prop and later ones be removed by the same
   // assignment.
   MountedStateProp** link = &mMountedProps;
   while (*link)
   {
      if (static_cast<SimObject*>((*link)->getPropObject()) == object)
      {
         *link = (*link)->getMountNext();
         return;
      }
      link = &(*link)->mountNextLink();
   }
}

MountedStateProp* ShapeBase::findStatePropInstance(S32 slot) const
{
   // If two props share a slot, the one mounted last is found, because mounting adds at the front.
   for (MountedStateProp* walk = mMountedProps; walk; walk = walk->getMountNext())
      if (walk->getMountObject() == this && walk->getMountNode() == slot)
         return walk;
   return nullptr;
}

ConsoleMethod(ShapeBase, mountStateProp, bool, 4, 4, "(StatePropInstance prop, int slot)")
{
   MountedStateProp* prop = dynamic_cast<MountedStateProp*>(Sim::findObject(argv[2]));
   if (!prop)
      return false;
   // Text that is no number leaves -1, which the range test rejects. The result says only that the
   // prop was found, not that it was mounted.
   S32 slot = -1;
   std::sscanf(argv[3], "%d", &slot);
   if (slot >= 0 && slot < S32(ShapeBaseData::MaxMountNodes))
      object->mountStateProp(prop, U32(slot));
   return true;
}

ConsoleMethod(ShapeBase, unmountStateProp, bool, 3, 3, "(StatePropInstance prop)")
{
   MountedStateProp* prop = dynamic_cast<MountedStateProp*>(Sim::findObject(argv[2]));
   if (!prop)
      return false;
   object->unmountStateProp(prop);
   return true;
}
