// TypeGuiProfile: a field that names a profile.  Setting it holds one use
// reference on the profile it names; a name that is not a profile's gives
// "GuiDefaultProfile".  The field keeps a registered reference, so a deleted
// profile leaves it empty rather than dangling.
#include "gui/core/guiTypes.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "platform/platform.h"

ConsoleType(TypeGuiProfile, GuiProfilePtr, "GuiProfile");

ConsoleSetType(TypeGuiProfile)
{
   GuiControlProfile* profile = nullptr;
   if (argc != 1 || !Sim::findObject(argv[0], profile) || !profile)
      Sim::findObject("GuiDefaultProfile", profile);

   GuiProfilePtr& field = *static_cast<GuiProfilePtr*>(dptr);
   if (field.getObject() == profile)
      return;
   if (GuiControlProfile* old = field.getObject())
      old->decRefCount();
   field = profile;
   if (profile)
      profile->incRefCount();
}

ConsoleGetType(TypeGuiProfile)
{
   constexpr U32 TextSize = 256;
   char* buffer = Con::getReturnBuffer(TextSize);
   buffer[0] = 0;
   if (const GuiControlProfile* profile = static_cast<GuiProfilePtr*>(dptr)->getObject())
   {
      if (profile->getName())
         strFormat(buffer, TextSize, "%s", profile->getName());
      else
         strFormat(buffer, TextSize, "%d", S32(profile->getId()));
   }
   return buffer;
}
