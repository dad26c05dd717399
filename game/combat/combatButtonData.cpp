// CombatButtonData: fields and the namespace of its name.
#include "game/combat/combatButtonData.h"

#include "console/consoleTypes.h"
#include "console/scriptObject.h"

// Exposes a button's two fields to script and, once the parent has accepted the object, links its
// script namespaces.
IMPLEMENT_CO_DATABLOCK(CombatButtonData);

void CombatButtonData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("buttonTextID", TypeS32, Offset(buttonTextID, CombatButtonData));
   addField("menuName", TypeString, Offset(menuName, CombatButtonData));
}

bool CombatButtonData::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The two null arguments leave just the class name and the object's own name.
   mNameSpace = linkScriptNamespaces(getClassName(), nullptr, nullptr, getName());
   return true;
}
