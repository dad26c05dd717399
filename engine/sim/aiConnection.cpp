// AIConnection and its script interface.
#include "sim/aiConnection.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "math/mMathFn.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(AIConnection);

AIConnection::AIConnection()
{
   mAIControlled = true;
   // Nothing would ever send what scripts post here (remote commands to
   // every client, say): it would pile up for the connection's whole life.
   setSendingEvents(false);
}

void AIConnection::getMoveList(Move** moves, U32* count)
{
   *moves = &mMove;
   *count = 1;
}

ConsoleFunction(aiConnect, S32, 2, 20, "")
{
   AIConnection* connection = new AIConnection;
   connection->registerObject();
   SimObjectId id = connection->getId();
   if (SimGroup* clients = Sim::getClientGroup())
      clients->addObject(connection);
   const char* call[21] = {"onConnect", nullptr};
   for (S32 i = 1; i < argc; ++i)
      call[1 + i] = argv[i];
   Con::execute(connection, argc + 1, call);
   return S32(id);
}

namespace {

/// The field a name selects (any case), or null for any other name.
F32* moveField(Move& move, const char* name)
{
   static const struct
   {
      const char* name;
      F32 Move::*field;
   } fields[] = {{"x", &Move::x},     {"y", &Move::y},         {"z", &Move::z},
                 {"yaw", &Move::yaw}, {"pitch", &Move::pitch}, {"roll", &Move::roll}};
   for (const auto& entry : fields)
      if (!strCompareNoCase(name, entry.name))
         return &(move.*entry.field);
   return nullptr;
}

} // namespace

ConsoleMethod(AIConnection, setMove, void, 4, 4, "")
{
   Move& move = object->getMove();
   F32* field = moveField(move, argv[2]);
   if (!field)
      return;
   F32 value = strToFloat(argv[3]);
   if (field == &move.x || field == &move.y || field == &move.z)
      *field = mClamp(value, -1.0f, 1.0f);
   else
   {
      // An angle is kept as 0 to 2pi.
      value = mClamp(value, -M_PI_F, M_PI_F);
      *field = value < 0.0f ? F32(F64(value) + 2.0 * M_PI_D) : value;
   }
}

ConsoleMethod(AIConnection, getMove, F32, 3, 3, "")
{
   F32* field = moveField(object->getMove(), argv[2]);
   return field ? *field : 0.0f;
}

ConsoleMethod(AIConnection, setFreeLook, void, 3, 3, "")
{
   object->getMove().freeLook = strToBool(argv[2]);
}

ConsoleMethod(AIConnection, getFreeLook, bool, 2, 2, "") { return object->getMove().freeLook; }

ConsoleMethod(AIConnection, setTrigger, void, 4, 4, "")
{
   S32 index = strToInt(argv[2]);
   if (index >= 0 && index < S32(Move::TriggerCount))
      object->getMove().trigger[index] = strToBool(argv[3]);
}

// Registered for four arguments although only the index is read.
ConsoleMethod(AIConnection, getTrigger, bool, 4, 4, "")
{
   S32 index = strToInt(argv[2]);
   return index >= 0 && index < S32(Move::TriggerCount) && object->getMove().trigger[index];
}

ConsoleMethod(AIConnection, getAddress, const char*, 2, 2, "") { return "ai:local"; }
