// GameConnection: the connect request and accept, establishing, the endings
// and their callbacks, control and camera objects, black-out and lag.
#include "sim/gameConnection.h"

#include "console/consoleTypes.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "math/mMathFn.h"
#include "platform/platform.h"
#include "platform/platformNet.h"
#include "platform/platformTime.h"
#include "sim/netInterface.h"

IMPLEMENT_CONOBJECT(GameConnection);

namespace {

/// The client's connection to the server; clears itself when it goes.
SimObjectPtr<GameConnection> sServerConnection;

/// Published for scripts; nothing reads it.
bool sSpecialFog = false;

GameConnection::CameraFovSetter sCameraFovSetter = nullptr;

/// The reason a script gave for refusing a connect request: the caller
/// reads it after the callback's result text is gone.
char sScriptRejectReason[GameConnection::DisconnectReasonSize];

/// Compares a password with the one set, taking the same time whatever the
/// bytes are, so a peer learns nothing from how fast it is refused.
bool passwordMatches(const char* given, const char* expected)
{
   U32 givenLength = strLength(given);
   U32 expectedLength = strLength(expected);
   U32 length = givenLength > expectedLength ? givenLength : expectedLength;
   U8 difference = givenLength != expectedLength;
   for (U32 i = 0; i < length; ++i)
   {
      U8 a = i < givenLength ? U8(given[i]) : 0;
      U8 b = i < expectedLength ? U8(expected[i]) : 0;
      difference |= a ^ b;
   }
   return difference == 0;
}

/// Overwrites a secret so that no copy of it outlives its use.
void wipe(char* text, U32 size)
{
   volatile char* bytes = text;
   for (U32 i = 0; i < size; ++i)
      bytes[i] = 0;
}

} // namespace

GameConnection::GameConnection() = default;

GameConnection::~GameConnection()
{
   clearConnectArgs();
   if (mJoinPassword)
   {
      wipe(mJoinPassword, strLength(mJoinPassword));
      memFree(mJoinPassword);
   }
}

void GameConnection::initPersistFields() { inheritFields(&Parent::initPersistFields); }

void GameConnection::consoleInit() { Con::addVariable("specialFog", TypeBool, &sSpecialFog); }

GameConnection* GameConnection::getConnectionToServer() { return sServerConnection; }

bool GameConnection::serverFilesWereDownloaded()
{
   return sServerConnection && sServerConnection->filesWereDownloaded();
}

void GameConnection::setCameraFovSetter(CameraFovSetter setter) { sCameraFovSetter = setter; }

// --- the connect request --------------------------------------------------------------

void GameConnection::setJoinPassword(const char* password)
{
   if (mJoinPassword)
   {
      wipe(mJoinPassword, strLength(mJoinPassword));
      memFree(mJoinPassword);
   }
   mJoinPassword = strDuplicate(password);
}

void GameConnection::clearConnectArgs()
{
   for (U32 i = 0; i < mConnectArgc; ++i)
   {
      memFree(mConnectArgv[i]);
      mConnectArgv[i] = nullptr;
   }
   mConnectArgc = 0;
}

void GameConnection::setConnectArgs(U32 argc, const char** argv)
{
   clearConnectArgs();
   if (argc > MaxConnectArgs)
      argc = MaxConnectArgs;
   for (U32 i = 0; i < argc; ++i)
      mConnectArgv[i] = strDuplicate(argv[i]);
   mConnectArgc = argc;
}

void GameConnection::writeConnectRequest(BitStream* stream)
{
   Parent::writeConnectRequest(stream);
   stream->writeString(GameString);
   stream->write(U32(CurrentProtocolVersion));
   stream->write(U32(MinRequiredProtocolVersion));
   stream->writeString(mJoinPassword ? mJoinPassword : "");
   stream->write(mConnectArgc);
   for (U32 i = 0; i < mConnectArgc; ++i)
      stream->writeString(mConnectArgv[i]);
}

bool GameConnection::readConnectRequest(BitStream* stream, const char** reason)
{
   if (!Parent::readConnectRequest(stream, reason))
      return false;

   // Every field is checked as it is read: a request cut short fails at the
   // step whose field is missing (a missing number reads as 0, a missing
   // text as "").
   char text[256];
   stream->readString(text);
   if (!stream->isValid() || strCompare(text, GameString) != 0)
   {
      *reason = "CHR_GAME";
      return false;
   }

   U32 version = 0;
   U32 minimum = 0;
   stream->read(&version);
   stream->read(&minimum);
   char password[256];
   stream->readString(password);
   if (version < MinRequiredProtocolVersion)
   {
      wipe(password, sizeof(password));
      *reason = "CHR_PROTOCOL_LESS";
      return false;
   }
   if (minimum > CurrentProtocolVersion)
   {
      wipe(password, sizeof(password));
      *reason = "CHR_PROTOCOL_GREATER";
      return false;
   }
   mProtocolVersion = version < CurrentProtocolVersion ? version : U32(CurrentProtocolVersion);

   const char* expected = Con::getVariable("Pref::Server::Password");
   bool passed = !expected[0] || passwordMatches(password, expected);
   wipe(password, sizeof(password));
   if (!passed)
   {
      *reason = "CHR_PASSWORD";
      return false;
   }

   U32 argc = 0;
   stream->read(&argc);
   if (!stream->isValid() || argc > MaxConnectArgs)
   {
      clearConnectArgs();
      *reason = "CR_INVALID_ARGS";
      return false;
   }
   char args[MaxConnectArgs][256];
   for (U32 i = 0; i < argc; ++i)
      stream->readString(args[i]);
   if (!stream->isValid())
   {
      clearConnectArgs();
      *reason = "CR_INVALID_ARGS";
      return false;
   }
   const char* argv[MaxConnectArgs];
   for (U32 i = 0; i < argc; ++i)
      argv[i] = args[i];
   setConnectArgs(argc, argv);

   // The arguments reach the script as values, never as script text.
   char address[256];
   NetTransport::get()->addressToString(getNetAddress(), address, sizeof(address));
   const char* call[MaxConnectArgs + 3] = {"onConnectRequest", nullptr, address};
   for (U32 i = 0; i < argc; ++i)
      call[3 + i] = mConnectArgv[i];
   DeletionWatch watch(this);
   const char* verdict = Con::execute(this, S32(argc + 3), call);
   if (watch.isGone())
   {
      *reason = "Unknown Error";
      return false;
   }
   if (verdict && verdict[0])
   {
      strFormat(sScriptRejectReason, sizeof(sScriptRejectReason), "%s", verdict);
      *reason = sScriptRejectReason;
      return false;
   }
   return true;
}

void GameConnection::writeConnectAccept(BitStream* stream)
{
   Parent::writeConnectAccept(stream);
   stream->write(mProtocolVersion);
}

bool GameConnection::readConnectAccept(BitStream* stream, const char** reason)
{
   if (!Parent::readConnectAccept(stream, reason))
      return false;
   U32 version = 0;
   stream->read(&version);
   if (!stream->isValid() || version != CurrentProtocolVersion)
   {
      *reason = "CHR_PROTOCOL";
      return false;
   }
   return true;
}

void GameConnection::onConnectionEstablished(bool isInitiator)
{
   if (isInitiator)
   {
      setGhostFrom(false);
      setGhostTo(true);
      setSendingEvents(true);
      setTranslatesStrings(true);
      setIsConnectionToServer();
      sServerConnection = this;
      Con::printf("Connection established %d", S32(getId()));
      Con::executefObject(this, "onConnectionAccepted");
      return;
   }

   setGhostFrom(true);
   setGhostTo(false);
   setSendingEvents(true);
   setTranslatesStrings(true);
   if (SimGroup* clients = Sim::getClientGroup())
      clients->addObject(this);
   const char* call[MaxConnectArgs + 2] = {"onConnect", nullptr};
   for (U32 i = 0; i < mConnectArgc; ++i)
      call[2 + i] = mConnectArgv[i];
   Con::execute(this, S32(mConnectArgc + 2), call);
}

// --- endings --------------------------------------------------------------------------

void GameConnection::setDisconnectReason(const char* reason)
{
   strCopyN(mDisconnectReason, reason, DisconnectReasonSize - 1);
   mDisconnectReason[DisconnectReasonSize - 1] = 0;
}

void GameConnection::onConnectionTimedOut()
{
   if (isConnectionToServer())
   {
      Con::printf("Connection to server timed out");
      Con::executefObject(this, "onConnectionTimedOut");
      return;
   }
   Con::printf("Client %d timed out.", S32(getId()));
   setDisconnectReason("TimedOut");
}

void GameConnection::onConnectRequestTimedOut() { Con::executefObject(this, "onConnectRequestTimedOut"); }

void GameConnection::onConnectionDropped(const char* reason)
{
   if (isConnectionToServer())
   {
      Con::printf("Connection with server lost.");
      Con::executefObject(this, "onConnectionDropped", reason);
      return;
   }
   Con::printf("Client %d disconnected.", S32(getId()));
   setDisconnectReason(reason);
}

void GameConnection::onConnectRequestRejected(const char* reason)
{
   Con::executefObject(this, "onConnectRequestRejected", reason);
}

void GameConnection::onAcceptError(const char* reason)
{
   Con::executefObject(this, "onConnectRequestRejected", reason);
}

void GameConnection::connectionError(const char* errorString)
{
   // The text lives in the shared error buffer, which script may overwrite.
   char text[ErrorBufferSize];
   strFormat(text, sizeof(text), "%s", errorString);
   DeletionWatch watch(this);
   if (isConnectionToServer())
   {
      Con::printf("Connection error: %s.", text);
      Con::executefObject(this, "onConnectionError", text);
   }
   else
   {
      Con::printf("Client %d packet error: %s.", S32(getId()), text);
      setDisconnectReason("Packet Error.");
   }
   if (!watch.isGone())
      deleteObject();
}

void GameConnection::onRemove()
{
   // A peer across the device is told; a local peer learns of the end from
   // its own removal.
   if (isNetworkConnection())
      sendDisconnect(mDisconnectReason);
   if (!isConnectionToServer())
      Con::executefObject(this, "onDrop", mDisconnectReason);
   // Neither object may keep naming a connection that is gone.
   for (SceneObject* object : {mControlObject.getObject(), mCameraObject.getObject()})
      if (GameBaseInterface* face = getGameBase(object))
         if (face->getControllingClient() == this)
            face->setControllingClient(nullptr);
   Parent::onRemove();
}

// --- control and camera objects ----------------------------------------------------

GameBaseInterface* GameConnection::getGameBase(SimObject* object)
{
   return dynamic_cast<GameBaseInterface*>(object);
}

GameBaseInterface* GameConnection::getShapeBase(SimObject* object)
{
   // The class lives in the game-object layer above; its registration names it.
   static AbstractClassRep* shapeBase = AbstractClassRep::findClassRep("ShapeBase");
   if (!object || !shapeBase || !object->getClassRep()->isClass(shapeBase))
      return nullptr;
   return getGameBase(object);
}

namespace {

/// Takes an object away from whatever controls it and from any other
/// connection that holds it, before a connection takes it.
void detachFromOthers(GameBaseInterface* face, GameConnection* taker)
{
   if (GameBaseInterface* controller = face->getControllingObject())
      controller->clearControlledObject();
   GameConnection* other = face->getControllingClient();
   if (!other || other == taker)
      return;
   SceneObject* object = face->getSceneObject();
   if (other->getControlObject() == object)
      other->setControlObject(nullptr);
   else if (other->getCameraObject() == object)
      other->setCameraObject(nullptr);
}

} // namespace

bool GameConnection::takeObject(SimObjectPtr<SceneObject>& slot, SceneObject* other,
                                SceneObject* object)
{
   GameBaseInterface* face = getGameBase(object);
   if ((object && !face) || slot.getObject() == object)
      return false;
   // The old object keeps this connection while the other slot holds it.
   GameBaseInterface* old = getGameBase(slot);
   if (old && slot.getObject() != other)
      old->setControllingClient(nullptr);
   if (face)
   {
      detachFromOthers(face, this);
      face->setControllingClient(this);
   }
   slot = object;
   return true;
}

void GameConnection::setControlObject(SceneObject* object)
{
   if (!takeObject(mControlObject, mCameraObject, object))
      return;
   // Never 0, which marks a packet without the full state.
   if (++mControlSwitch == 0)
      mControlSwitch = 1;
   if (mCameraObject.isNull())
      setScopeObject(object);
}

void GameConnection::setCameraObject(SceneObject* object)
{
   if (!takeObject(mCameraObject, mControlObject, object))
      return;
   setScopeObject(object ? object : mControlObject.getObject());
   if (object && isConnectionToServer() && sCameraFovSetter)
      sCameraFovSetter(getGameBase(object)->getCameraFov());
}

SceneObject* GameConnection::getCameraObject() const
{
   return mCameraObject.isNull() ? mControlObject.getObject() : mCameraObject.getObject();
}

namespace {

/// The last object of the chain the camera object controls.
GameBaseInterface* lastOfControlChain(GameBaseInterface* face)
{
   if (!face)
      return nullptr;
   while (GameBaseInterface* next = face->getObjectMount())
      face = next;
   return face;
}

} // namespace

bool GameConnection::getControlCameraTransform(F32, MatrixF* transform)
{
   GameBaseInterface* face = getGameBase(getCameraObject());
   if (!face)
      return false;
   // The view is the camera object's, unless an object down the chain it
   // controls asks for its own eye.
   GameBaseInterface* view = face;
   for (GameBaseInterface* walk = face->getObjectMount(); walk; walk = walk->getObjectMount())
      if (walk->useEyePoint())
         view = walk;
   F32 position = 0.0f;
   view->getCameraTransform(&position, transform);
   return true;
}

bool GameConnection::getControlCameraFov(F32* fov)
{
   GameBaseInterface* face = lastOfControlChain(getGameBase(getCameraObject()));
   if (!face)
      return false;
   *fov = face->getCameraFov();
   return true;
}

bool GameConnection::setControlCameraFov(F32 fov)
{
   GameBaseInterface* face = lastOfControlChain(getGameBase(getCameraObject()));
   if (!face)
      return false;
   face->setCameraFov(mClamp(fov, 1.0f, 179.0f));
   return true;
}

bool GameConnection::isValidControlCameraFov(F32 fov)
{
   GameBaseInterface* face = lastOfControlChain(getGameBase(getCameraObject()));
   return face && face->isValidCameraFov(fov);
}

bool GameConnection::getControlCameraVelocity(Point3F* velocity)
{
   SceneObject* camera = getCameraObject();
   if (!camera)
      return false;
   *velocity = camera->getVelocity();
   return true;
}

// --- black-out and lag ------------------------------------------------------------------

void GameConnection::setBlackOut(bool fadeToBlack, S32 timeMS)
{
   mFadeToBlack = fadeToBlack;
   mBlackOutTimeMS = timeMS;
   mBlackOutStartTimeMS = S32(getVirtualMilliseconds());
   if (timeMS <= 0)
      mBlackOut = fadeToBlack ? 1.0f : 0.0f;
}

F32 GameConnection::getBlackOut()
{
   S32 now = S32(getVirtualMilliseconds());
   // In 64 bits: a start near the end of the clock's range plus a long fade
   // must not overflow.
   if (S64(now) < S64(mBlackOutStartTimeMS) + S64(mBlackOutTimeMS))
   {
      F32 fraction = F32(S64(now) - S64(mBlackOutStartTimeMS)) / F32(mBlackOutTimeMS);
      mBlackOut = mFadeToBlack ? fraction : 1.0f - fraction;
   }
   else
      mBlackOut = mFadeToBlack ? 1.0f : 0.0f;
   return mBlackOut;
}

void GameConnection::detectLag()
{
   // The threshold is 0 ms: any silence since the last delivered packet is lag.
   bool silent = S32(getVirtualMilliseconds() - mLastPacketTime) > 0;
   if (silent == mLagging)
      return;
   mLagging = silent;
   Con::executefObject(this, "setLagIcon", silent ? "true" : "false");
}

void GameConnection::packetReceived(PacketNotify* note)
{
   mLastPacketTime = getVirtualMilliseconds();
   // Verdicts come in sending order, so a later switch is never undone.
   if (U32 sent = static_cast<GamePacketNotify*>(note)->controlSwitch)
      mControlSwitchAcked = sent;
   Parent::packetReceived(note);
}
