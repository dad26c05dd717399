// GameBase: datablock binding, the place in a process list, the datablock
// callbacks and the base answers to a game connection.
#include "game/gameBase.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "game/processList.h"
#include "platform/platform.h"

IMPLEMENT_CO_NETOBJECT(GameBase);

GameBase::GameBase() : mNameTag(StringTable->insert(""))
{
   mNetFlags |= Ghostable;
   mTypeMask |= GameBaseObjectType;
   addCategoryBits(VehicleBlockerObjectType);
   mProcessLink.object = this;
   mContexts.setOwner(this);
}

GameBase::~GameBase() { leaveProcessList(); }

void GameBase::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("nameTag", TypeCaseString, Offset(mNameTag, GameBase));
   addField("dataBlock", TypeGameBaseDataPtr, Offset(mDataBlock, GameBase));
   endGroup("Misc");
   addGroup("Context");
   addField("Contexts", TypeContextDatablockPtr, Offset(mContexts.slots, GameBase),
            ContextInterface::MaxContexts, nullptr);
   endGroup("Context");
}

bool GameBase::onAdd()
{
   // Checked before the scene object's add, which an object that cannot be
   // added must not have run.
   if (!mDataBlock)
      return false;
   if (!Parent::onAdd())
      return false;
   if (isGhost())
   {
      gClientProcessList.addObject(this);
      return true;
   }
   // Script that the binding called may have deleted the object: its
   // registration then fails once this returns (see deleteObject), and the
   // object's own onAdd steps are not worth running.
   if (!onNewDataBlock(mDataBlock) || isDeleted())
      return false;
   gServerProcessList.addObject(this);
   // Scripts may define methods on the object's own name.
   StringTableEntry name = getName();
   if (name && name[0] && Con::linkNamespaces(getClassName(), name))
      mNameSpace = Con::lookupNamespace(name);
   return true;
}

void GameBase::leaveProcessList()
{
   if (mProcessList)
      mProcessList->removeObject(this);
   mProcessLink.unlink();
}

void GameBase::onRemove()
{
   leaveProcessList();
   Parent::onRemove();
}

void GameBase::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   if (!isGhost() && slotName && !strCompare(slotName, "Contexts"))
      setMaskBits(ContextMask);
}

void GameBase::inspectPostApply()
{
   Parent::inspectPostApply();
   setMaskBits(ExtendedInfoMask);
}

// --- datablock ------------------------------------------------------------------------

bool GameBase::setDataBlock(GameBaseData* block)
{
   if (!isGhost() && !isProperlyAdded())
   {
      mDataBlock = block;
      return true;
   }
   return mDataBlock == block || onNewDataBlock(block);
}

bool GameBase::onNewDataBlock(GameBaseData* block)
{
   mDataBlock = block;
   if (!block)
      return false;
   setMaskBits(DataBlockMask);
   return true;
}

namespace {

/// Raises a callback on the object's datablock with the object's id first.
void raiseDataBlockCallback(GameBase* object, const char* name)
{
   if (object->isGhost() || !object->getDataBlock())
      return;
   char id[16];
   strFormat(id, sizeof(id), "%d", S32(object->getId()));
   Con::executefObject(object->getDataBlock(), name, id);
}

} // namespace

void GameBase::scriptOnAdd() { raiseDataBlockCallback(this, "onAdd"); }

void GameBase::scriptOnNewDataBlock() { raiseDataBlockCallback(this, "onNewDataBlock"); }

void GameBase::scriptOnRemove() { raiseDataBlockCallback(this, "onRemove"); }

// --- ticks --------------------------------------------------------------------------------

void GameBase::processTick(const Move*) { mLastDelta = 0.0f; }

void GameBase::interpolateTick(F32 delta) { mLastDelta = delta; }

void GameBase::advanceTime(F32 seconds) { mLastFrameTime = seconds; }

void GameBase::setProcessAfter(GameBase* other)
{
   mAfterObject = other;
   if (other && other->mAfterObject.getObject() == this)
      other->mAfterObject = nullptr;
   (isGhost() ? gClientProcessList : gServerProcessList).markDirty();
}

// --- what a game connection asks -------------------------------------------------------

void GameBase::setControllingClient(GameConnection* connection)
{
   if (isGhost())
   {
      // Either callback may delete the object.
      SimObjectPtr<GameBase> self = this;
      if (mControllingClient)
         Con::executefObject(this, "setControl", "0");
      if (self && connection)
         Con::executefObject(this, "setControl", "1");
      if (!self)
         return;
   }
   mControllingClient = connection;
   mPlainTick = mProcessingEnabled && !connection;
   setMaskBits(ControlMask);
}

void GameBase::getCameraTransform(F32*, MatrixF* transform) { *transform = getRenderTransform(); }
