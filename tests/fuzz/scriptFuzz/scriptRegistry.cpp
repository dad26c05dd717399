// The registry the script writer draws on, read from the console: the class
// list (sorted by name at start-up, so the same bytes give the same script
// in every build of the same classes), each class's field list and
// namespace, and the datablock class each game object takes.
#include "scriptFuzz.h"

#include "console/consoleNamespace.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/simDatablock.h"
#include "gui/core/guiControl.h"
#include "sim/sceneObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace scriptFuzz {

namespace {

// Every "on..." text the engine's sources hold (scriptCallbacks.inc is
// made from them when the build is configured): the callbacks it raises.
const char* const CallbackNames[] = {
#include "scriptCallbacks.inc"
};

/// Classes the test leaves alone: they reach outside the process (sockets,
/// files, the log, the window) or are the test's own frame of work.
const char* const LeftOutClasses[] = {
   "ConsoleLogger", // writes the log file it is given
   "FileObject",    // opens and writes files
   "GuiCanvas",     // the one window of the program
   "TCPObject",     // opens sockets
};

/// Methods left alone on every class, for the same reasons.
const char* const LeftOutMethods[] = {
   "save",           // writes a file
   "startRecording", // writes a demo file
};

bool listed(const char* name, const char* const* list, size_t count)
{
   for (size_t i = 0; i < count; ++i)
      if (!std::strcmp(list[i], name))
         return true;
   return false;
}

ValueKind kindOfType(S32 type, const char* fieldName)
{
   if (ConsoleBaseType* base = ConsoleBaseType::getType(type); base && base->isDatablock())
      return ValueKind::DataBlock;
   switch (type)
   {
   case TypeFilename:
   case TypeString:
   case TypeCaseString:
      return containsNoCase(fieldName, "shape") ? ValueKind::ShapeFile : ValueKind::Text;
   case TypeS8:
   case TypeS32:
   case TypeS32Vector:
   case TypeWayPointTeam:
      return ValueKind::Whole;
   case TypeF32:
   case TypeF32Vector:
      return ValueKind::Number;
   case TypeBool:
   case TypeBoolVector:
   case TypeFlag:
      return ValueKind::Bool;
   case TypeEnum:
      return ValueKind::Enum;
   case TypeColorF:
   case TypeColorI:
   case TypeColorHSV:
      return ValueKind::Color;
   case TypeSimObjectPtr:
   case TypeSimObjectSmartPtr:
   case TypeSimObjectName:
      return ValueKind::Object;
   case TypeMatrixRotation:
      return ValueKind::Transform;
   case TypePoint2I:
   case TypePoint2F:
   case TypePoint3F:
   case TypePoint4F:
   case TypeRectI:
   case TypeRectF:
   case TypeMatrixPosition:
   case TypeBox3F:
   case TypePlaneF:
   case TypeTriggerPolyhedron:
      return ValueKind::Vector;
   default:
      return ValueKind::Text;
   }
}

void readFields(ClassInfo& info)
{
   for (const AbstractClassRep::Field& field : info.rep->getFieldList())
   {
      if (field.type < 0)
         continue; // group markers and deprecated names
      FieldInfo out{field.pFieldname, kindOfType(field.type, field.pFieldname),
                    field.elementCount, field.table, nullptr};
      if (out.kind == ValueKind::DataBlock)
         out.blockClass =
             AbstractClassRep::findClassRep(ConsoleBaseType::getType(field.type)->getTypeClassName());
      info.fields.push_back(out);
   }
}

bool callable(const Namespace::Entry* entry)
{
   return entry->mType >= Namespace::Entry::StringCallbackType &&
          !listed(entry->mFunctionName, LeftOutMethods, std::size(LeftOutMethods));
}

MethodInfo methodOf(const Namespace::Entry* entry)
{
   // Method limits count the name and the object; 0 is no limit.
   S32 low = entry->mMinArgs > 2 ? entry->mMinArgs - 2 : 0;
   S32 high = entry->mMaxArgs > 0 ? std::max(entry->mMaxArgs - 2, low) : -1;
   return MethodInfo{entry->mFunctionName, low, high};
}

void readMethods(ClassInfo& info)
{
   Namespace* ns = info.rep->getNameSpace();
   if (!ns)
      return;
   Vector<Namespace::Entry*> entries;
   ns->getSortedEntries(entries);
   for (Namespace::Entry* entry : entries)
      if (callable(entry))
         info.methods.push_back(methodOf(entry));
   for (const MethodInfo& method : info.methods)
      for (Namespace::Entry* entry = ns->mEntryList; entry; entry = entry->mNext)
         if (entry->mFunctionName == method.name && callable(entry))
            info.ownMethods.push_back(method);
}

} // namespace

void Registry::build()
{
   AbstractClassRep* simObject = AbstractClassRep::findClassRep("SimObject");
   AbstractClassRep* dataBlock = AbstractClassRep::findClassRep("SimDataBlock");
   AbstractClassRep* scene = AbstractClassRep::findClassRep("SceneObject");
   AbstractClassRep* gui = AbstractClassRep::findClassRep("GuiControl");
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      if (!rep->isClass(simObject) || listed(rep->getClassName(), LeftOutClasses,
                                             std::size(LeftOutClasses)))
         continue;
      ClassInfo info;
      info.name = rep->getClassName();
      info.rep = rep;
      info.kind = rep->isClass(dataBlock) ? ClassInfo::DataBlock
                  : rep->isClass(scene)   ? ClassInfo::World
                  : rep->isClass(gui)     ? ClassInfo::Gui
                                          : ClassInfo::Logic;
      readFields(info);
      readMethods(info);
      (info.kind == ClassInfo::DataBlock ? mDataBlocks : mObjects).push_back(U32(mClasses.size()));
      mClasses.push_back(std::move(info));
   }

   // An object's datablock class follows the engine's naming: the class or
   // its nearest base with a datablock class named after it ("Player" takes
   // "PlayerData", "NewParticleEmitterNode" "NewParticleEmitterNodeData").
   for (U32 index : mObjects)
   {
      ClassInfo& info = mClasses[index];
      for (AbstractClassRep* rep = info.rep; rep && info.dataBlock < 0; rep = rep->getParentClass())
         for (const char* suffix : {"Data", "DataBlock"})
         {
            const std::string wanted = std::string(rep->getClassName()) + suffix;
            for (U32 block : mDataBlocks)
               if (wanted == mClasses[block].name)
                  info.dataBlock = S32(block);
            if (info.dataBlock >= 0)
               break;
         }
   }
   mCallbacks.assign(std::begin(CallbackNames), std::end(CallbackNames));
}

void Registry::print() const
{
   for (const ClassInfo& info : mClasses)
   {
      static const char* const kinds[] = {"world", "logic", "gui", "datablock"};
      std::printf("%s (%s)%s%s: %zu fields, %zu methods (%zu own)\n", info.name, kinds[info.kind],
                  info.dataBlock >= 0 ? " takes " : "",
                  info.dataBlock >= 0 ? mClasses[info.dataBlock].name : "", info.fields.size(),
                  info.methods.size(), info.ownMethods.size());
   }
   std::printf("%zu callbacks\n", mCallbacks.size());
}

} // namespace scriptFuzz
