// Test script functions that read and set the weather objects, for golden
// scripts (scriptrun registers them; the game never does).
//
//   testPrecipitationDrops(precipitation)
//      The drops the object keeps (a client copy's; a server copy has
//      none); "" for anything but a Precipitation.
//   testPlaceDrop(precipitation, position, hitPoint, cell, speed)
//      Puts the first drop of a client copy of a Precipitation at the
//      position (drawn there this frame), falling at the speed (units per
//      tick) towards the hit point and showing drop cell 0-15; false when
//      the object has no drop.
//   testRainSplashes(precipitation)
//      "count frame": the splashes a client copy plays and the animation
//      frame of the newest (-1 for none).
//   testWeatherStrikes(lightning)
//      The strikes a client copy of a Lightning or a WeatherLightning
//      shows.
#include "console/console.h"
#include "console/scriptVectors.h"
#include "console/sim.h"
#include "game/fx/lightning.h"
#include "game/fx/precipitation.h"
#include "game/fx/weatherLightning.h"
#include "platform/platform.h"

ConsoleFunction(testPrecipitationDrops, const char*, 2, 2, "testPrecipitationDrops(precipitation)")
{
   auto* rain = dynamic_cast<Precipitation*>(Sim::findObject(argv[1]));
   if (!rain)
      return "";
   char* out = Con::getReturnBuffer(16);
   strFormat(out, 16, "%u", rain->getDropCount());
   return out;
}

ConsoleFunction(testPlaceDrop, bool, 6, 6, "testPlaceDrop(precipitation, position, hitPoint, cell, speed)")
{
   auto* rain = dynamic_cast<Precipitation*>(Sim::findObject(argv[1]));
   Raindrop* drop = rain ? rain->getDrops() : nullptr;
   if (!drop)
      return false;
   drop->position = drop->renderPosition = Con::scanVector(argv[2]);
   drop->hitPos = Con::scanVector(argv[3]);
   drop->texCoordIndex = U32(strToInt(argv[4])) & 15;
   drop->velocity = F32(strToFloat(argv[5]));
   drop->valid = true;
   drop->toRender = true;
   return true;
}

ConsoleFunction(testRainSplashes, const char*, 2, 2, "testRainSplashes(precipitation)")
{
   auto* rain = dynamic_cast<Precipitation*>(Sim::findObject(argv[1]));
   U32 count = 0;
   for (Raindrop* drop = rain ? rain->getSplashes() : nullptr; drop; drop = drop->nextSplashDrop)
      count++;
   const Raindrop* newest = rain ? rain->getSplashes() : nullptr;
   char* out = Con::getReturnBuffer(32);
   strFormat(out, 32, "%u %d", count, newest ? S32(newest->splashIndex) : -1);
   return out;
}

ConsoleFunction(testWeatherStrikes, S32, 2, 2, "testWeatherStrikes(lightning)")
{
   SimObject* object = Sim::findObject(argv[1]);
   if (auto* weather = dynamic_cast<WeatherLightning*>(object))
      return S32(weather->getStrikes().size());
   if (auto* lightning = dynamic_cast<Lightning*>(object))
      return S32(lightning->getStrikeCount());
   return 0;
}
