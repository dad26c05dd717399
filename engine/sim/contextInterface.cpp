#include "sim/contextInterface.h"

namespace {

Vector<ContextInterface*>& instances()
{
   static Vector<ContextInterface*> list;
   return list;
}

} // namespace

void ContextInterface::registerInstance()
{
   Vector<ContextInterface*>& list = instances();
   for (ContextInterface* entry : list)
      if (entry == this)
         return;
   list.push_back(this);
}

void ContextInterface::unregisterInstance()
{
   Vector<ContextInterface*>& list = instances();
   for (U32 i = 0; i < list.size(); ++i)
      if (list[i] == this)
      {
         list.erase(i);
         return;
      }
}

const Vector<ContextInterface*>& ContextInterface::getInstances() { return instances(); }
