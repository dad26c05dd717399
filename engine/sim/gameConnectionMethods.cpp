// The script methods of GameConnection.
#include "sim/gameConnection.h"

#include "console/console.h"
#include "console/sim.h"
#include "platform/platform.h"

// Gives scripts their handle on a connection: thin wrappers turn string arguments into numbers,
// flags, objects or file paths and leave the work to the connection's own methods. In the
// ConsoleMethod bindings a script's own arguments start at argv[2], and the two numbers bound argc
// with the two leading entries counted. Objects are handed back to scripts as ids.
ConsoleMethod(GameConnection, setJoinPassword, void, 3, 3, "") { object->setJoinPassword(argv[2]); }

ConsoleMethod(GameConnection, setConnectArgs, void, 3, 17, "")
{
   // With two script arguments argc is 4, so the count passed is 2; the bound of 17 allows at most
   // 15.
   object->setConnectArgs(U32(argc - 2), argv + 2);
}

ConsoleMethod(GameConnection, transmitDataBlocks, void, 3, 3, "")
{
   object->transmitDataBlocks(strToInt(argv[2]));
}

ConsoleMethod(GameConnection, activateGhosting, void, 2, 2, "") { object->activateGhosting(); }

ConsoleMethod(GameConnection, resetGhosting, void, 2, 2, "") { object->resetGhosting(); }

ConsoleMethod(GameConnection, setControlObject, bool, 3, 3, "")
{
   SimObject* target = Sim::findObject(argv[2]);
   // Checked before anything changes: a refused target returns false and leaves the present
   // control object in place.
   if (!GameConnection::getShapeBase(target))
      return false;
   object->setControlObject(dynamic_cast<SceneObject*>(target));
   return true;
}

ConsoleMethod(GameConnection, getControlObject, S32, 2, 2, "")
{
   SceneObject* control = object->getControlObject();
   return control ? S32(control->getId()) : 0;
}

ConsoleMethod(GameConnection, isAIControlled, bool, 2, 2, "") { return object->isAIControlled(); }

ConsoleMethod(GameConnection, setBlackOut, void, 4, 4, "")
{
   object->setBlackOut(strToBool(argv[2]), strToInt(argv[3]));
}

// The mission CRC goes only from the server to a client.
ConsoleMethod(GameConnection, setMissionCRC, void, 3, 3, "")
{
   object->setMissionCRC(U32(strToInt(argv[2])));
}

ConsoleMethod(GameConnection, delete, void, 2, 3, "")
{
   // The reason has to be stored first, as the connection must not be touched after deleteObject.
   if (argc > 2)
      object->setDisconnectReason(argv[2]);
   object->deleteObject();
}

ConsoleMethod(GameConnection, startRecording, void, 3, 3, "")
{
   char fileName[1024];
   Con::expandScriptFilename(fileName, sizeof(fileName), argv[2]);
   object->startDemoRecord(fileName);
}

ConsoleMethod(GameConnection, stopRecording, void, 2, 2, "") { object->stopDemoRecord(); }

ConsoleMethod(GameConnection, playDemo, bool, 3, 3, "")
{
   char fileName[1024];
   Con::expandScriptFilename(fileName, sizeof(fileName), argv[2]);
   // When playback can't start, playDemo deletes this connection and returns false, so nothing
   // here may use the object afterwards.
   return object->playDemo(fileName);
}

ConsoleMethod(GameConnection, isDemoPlaying, bool, 2, 2, "") { return object->isPlayingBack(); }

ConsoleMethod(GameConnection, isDemoRecording, bool, 2, 2, "") { return object->isRecording(); }

ConsoleMethod(GameConnection, listClassIDs, void, 2, 2, "")
{
   Con::printf("--------------- Class ID Listing ----------------");
   Con::printf(" id    |   name");
   U32 group = object->getNetClassGroup();
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      S32 id = rep->getClassId(group);
      if (id < 0)
         continue;
      // A trial instance shows whether the class can be created at all; classes that yield none
      // are left out of the list.
      ConsoleObject* probe = rep->create();
      if (!probe)
         continue;
      delete probe;
      // Ids are padded with zeros to seven digits: 12 prints as 0000012.
      Con::printf("%7.7d| %s", id, rep->getClassName());
   }
}

// Callable in the class's namespace without an object.
ConsoleStaticMethod(GameConnection, getServerConnection, S32, 1, 2, "")
{
   if (GameConnection* connection = GameConnection::getConnectionToServer())
      return S32(connection->getId());
   Con::errorf("GameConnection::getServerConnection - no connection available.");
   // Having no connection gives -1, not the 0 that getControlObject and getCameraObject return, so
   // a plain truth test in script would take it for an id.
   return -1;
}

ConsoleMethod(GameConnection, setCameraObject, S32, 3, 3, "")
{
   SimObject* target = Sim::findObject(argv[2]);
   if (!GameConnection::getShapeBase(target))
      return 0;
   object->setCameraObject(dynamic_cast<SceneObject*>(target));
   return 1;
}

ConsoleMethod(GameConnection, getCameraObject, S32, 2, 2, "")
{
   SceneObject* camera = object->getCameraObject();
   return camera ? S32(camera->getId()) : 0;
}

// Needed because setCameraObject turns down a target that is not a ShapeBase and so can't be used
// to clear the camera.
ConsoleMethod(GameConnection, clearCameraObject, void, 2, 2, "") { object->setCameraObject(nullptr); }

// First-person views are not part of this game: the setting changes nothing.
ConsoleMethod(GameConnection, setFirstPerson, void, 3, 3, "") {}
