// Script functions that read what a character's drawing keeps, for golden
// scripts (scriptrun registers them; the game never does).
//
//   testPlayerRing(player)
//      Of the client copy: "selected selectable spinA spinB fading", fading
//      1 once its billboards began to fade; "" without a client copy.
//   testPlayerToonLine(player, i)
//      Toon line i of the client copy: the shader's "forceLines",
//      "lineColor" and "lineWidth", then " / " and the saved colour and
//      width; "" for a missing line.
//   testPlayerCustomLine(player)
//      Of the server copy: "custom colour width".
//   testPlayerScreenPosition(player)
//      The server copy's screen position, "x y".
//   testPlayerRingMode(player, mode)
//      Sets the server copy's ring mode, as the combat director does.
//   testPlayerSetToonLineColor(player, color, width)
//      The server copy's custom outline, as the ring's drawing sets it.
//   testPlayerRingTextures(player)
//      "name WxH" of each HUD texture of the client copy ("-" for none).
#include "console/console.h"
#include "console/sim.h"
#include "game/player.h"
#include "testToonLine.h"

#include <cstdio>
#include <string>

namespace {

Player* serverOf(const char* name)
{
   auto* player = dynamic_cast<Player*>(Sim::findObject(name));
   return player ? player->getServerObject() : nullptr;
}

Player* clientOf(const char* name)
{
   auto* player = dynamic_cast<Player*>(Sim::findObject(name));
   if (!player)
      return nullptr;
   return player->isGhost() ? player : player->getClientObject();
}

} // namespace

ConsoleFunction(testPlayerRing, const char*, 2, 2, "testPlayerRing(player)")
{
   Player* client = clientOf(argv[1]);
   if (!client)
      return "";
   char* out = Con::getReturnBuffer(128);
   strFormat(out, 128, "%d %d %g %g %d", S32(client->isSelected()), S32(client->isSelectable()),
             client->getSelectSpinA(), client->getSelectSpinB(), S32(client->getDeathFadeStart() != 0));
   return out;
}

ConsoleFunction(testPlayerToonLine, const char*, 3, 3, "testPlayerToonLine(player, i)")
{
   Player* client = clientOf(argv[1]);
   const S32 index = strToInt(argv[2]);
   if (!client || index < 0 || size_t(index) >= client->getToonLines().size())
      return "";
   const ToonLine& line = client->getToonLines()[size_t(index)];
   return describeToonLine(line);
}

ConsoleFunction(testPlayerCustomLine, const char*, 2, 2, "testPlayerCustomLine(player)")
{
   Player* server = serverOf(argv[1]);
   if (!server)
      return "";
   const ColorF& c = server->getLineColor();
   char* out = Con::getReturnBuffer(128);
   strFormat(out, 128, "%d %g %g %g %g %g", S32(server->hasCustomLines()), c.red, c.green, c.blue, c.alpha,
             server->getLineWidth());
   return out;
}

ConsoleFunction(testPlayerScreenPosition, const char*, 2, 2, "testPlayerScreenPosition(player)")
{
   Player* server = serverOf(argv[1]);
   if (!server)
      return "";
   char* out = Con::getReturnBuffer(64);
   strFormat(out, 64, "%g %g", server->getScreenPosition().x, server->getScreenPosition().y);
   return out;
}

/// What the combat director sets when a fight begins (2) and ends (0).
ConsoleFunction(testPlayerRingMode, void, 3, 3, "testPlayerRingMode(player, mode)")
{
   if (Player* server = serverOf(argv[1]))
      server->setRingMode(strToInt(argv[2]));
}

/// Sets the server copy's custom outline (what the ring's drawing does).
ConsoleFunction(testPlayerSetToonLineColor, void, 4, 4, "testPlayerSetToonLineColor(player, color, width)")
{
   Player* server = serverOf(argv[1]);
   if (!server)
      return;
   ColorF color(0.0f, 0.0f, 0.0f, 1.0f);
   std::sscanf(argv[2], "%f %f %f %f", &color.red, &color.green, &color.blue, &color.alpha);
   server->setToonLineColor(color, F32(strToFloat(argv[3])));
}

/// "name WxH" of each HUD texture the client copy holds, "-" for a missing one.
ConsoleFunction(testPlayerRingTextures, const char*, 2, 2, "testPlayerRingTextures(player)")
{
   Player* client = clientOf(argv[1]);
   if (!client)
      return "";
   std::string text;
   for (U32 i = 0; i < Player::NumRingTextures; ++i)
   {
      const TextureRef& texture = client->getRingTexture(i);
      char entry[160];
      if (texture)
         strFormat(entry, sizeof(entry), "%s%s %ux%u", i ? " " : "", texture.getName(), texture.getWidth(),
                   texture.getHeight());
      else
         strFormat(entry, sizeof(entry), "%s-", i ? " " : "");
      text += entry;
   }
   char* out = Con::getReturnBuffer(U32(text.size() + 1));
   strCopyN(out, text.c_str(), text.size() + 1);
   return out;
}
