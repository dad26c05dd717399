#include "app/presentationManager.h"

GuiPresentationManager* GuiPresentationManager::getInstance()
{
   static GuiPresentationManager instance;
   return &instance;
}
