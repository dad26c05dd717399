// Any bytes as the device text and bind text of a binding (split at the
// first zero byte): reading them never goes out of bounds, and whatever
// parses prints back as a bind text that parses to the same binding.
#include "console/console.h"
#include "core/stringTable.h"
#include "platformSDL/actionMap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (StringTable::create(), Con::init(), true);
   (void)started;
   if (size > 4096)
      return 0;
   std::string bytes(reinterpret_cast<const char*>(data), size);
   std::size_t zero = bytes.find('\0');
   std::string device = bytes.substr(0, zero);
   std::string text = zero == std::string::npos ? "" : bytes.substr(zero + 1).c_str();

   U32 type, inst;
   if (ActionMap::getDeviceTypeAndInstance(device.c_str(), type, inst))
   {
      char name[16];
      if (!ActionMap::getDeviceName(type, inst, name))
         abort();
   }

   U32 modifiers, objectType, code;
   if (!ActionMap::parseBindString(text.c_str(), modifiers, objectType, code))
      return 0;
   char key[16];
   if (!ActionMap::getKeyString(code, key))
      abort();
   // "cmd" together with "opt" prints no prefix: compare without modifiers then.
   std::string printed = std::string(ActionMap::getModifierPrefix(modifiers)) + key;
   U32 modifiers2, objectType2, code2;
   if (!ActionMap::parseBindString(printed.c_str(), modifiers2, objectType2, code2) ||
       code2 != code || objectType2 != objectType)
      abort();
   if (ActionMap::getModifierPrefix(modifiers)[0] &&
       ActionMap::normalizeModifiers(modifiers2) != ActionMap::normalizeModifiers(modifiers))
      abort();
   return 0;
}
