// Documentation dumps: the script interface printed to the console as
// pseudo-declarations in a documentation-comment style, so that the console
// log can be fed to a documentation generator.  Global functions become
// members of "namespace Global", class namespaces become classes with their
// methods and fields.  Parameter lists are mined from the usage texts.
//
// Whether a function group is open is kept between dumps: group tags open
// and close groups alternately, wherever they stand.

#include "console/console.h"
#include "console/consoleNamespace.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "platform/platform.h"
#include "platform/tVector.h"

#include <unordered_set>

namespace {

/// Printed return type by entry kind; kind 8 is an overload tag whose
/// function is not in the same list.
constexpr S32 UnknownOverloadKind = 8;

bool gDocGroupOpen = false;

const char* docTypeName(S32 kind)
{
   switch (kind)
   {
   case Namespace::Entry::ScriptFunctionType:
      return "Script";
   case Namespace::Entry::StringCallbackType:
      return "string";
   case Namespace::Entry::IntCallbackType:
      return "int";
   case Namespace::Entry::FloatCallbackType:
      return "float";
   case Namespace::Entry::VoidCallbackType:
      return "void";
   case Namespace::Entry::BoolCallbackType:
      return "bool";
   default:
      return "unknown_overload";
   }
}

void printEmptyLine()
{
   Con::printf("%s", "");
}

void writeDocClassHead(const char* className, const char* parentName, bool stub)
{
   if (stub)
   {
      Con::printf("/// Stub class");
      Con::printf("/// ");
      Con::printf("/// @note This is a stub class to ensure a proper class hierarchy. No ");
      Con::printf("///       information was available for this class.");
   }
   if (parentName)
   {
      Con::printf("class  %s : public %s {", className, parentName);
      if (className)
         Con::printf("  public:");
   }
   else if (className)
   {
      Con::printf("class  %s {", className);
      Con::printf("  public:");
   }
   else
      Con::printf("namespace Global {");
}

void writeDocClassEnd()
{
   Con::printf("};");
   printEmptyLine();
}

void writeDocGroupStart(const char* name, const char* text)
{
   printEmptyLine();
   Con::printf("   /*! @name %s", name);
   if (text && text[0])
   {
      Con::printf("   ");
      Con::printf("   %s", text);
   }
   Con::printf("   @{ */");
}

void writeDocGroupEnd()
{
   Con::printf("   /// @}");
   printEmptyLine();
}

void writeDocMethod(bool isVirtual, const char* typeName, const char* name, const char* parameters,
                    const char* comment)
{
   if (comment[0] && comment[0] != ';')
      Con::printf("   /*! %s */", comment);
   Con::printf("   %s%s %s(%s) {}", isVirtual ? "virtual " : "", typeName, name, parameters);
}

void writeDocMember(bool deprecated, const char* typeName, const char* name, const char* docs)
{
   Con::printf("   /*!");
   if (docs && docs[0])
   {
      Con::printf("   %s", docs);
      Con::printf("   ");
   }
   if (deprecated)
      Con::printf("   @deprecated This member is deprecated, which means that its value is always "
                  "undefined.");
   Con::printf("    */");
   Con::printf("   %s %s;", deprecated ? "deprecated" : typeName, name);
}

/// Splits a usage text into the parameter list and the comment.
void splitUsage(const char* usage, const char* name, Vector<char>& parameters, const char*& comment)
{
   parameters.setSize(1);
   parameters[0] = 0;
   comment = usage;

   const char* open = strFindCharConst(usage, '(');
   const char* close = strFindCharConst(usage, ')');
   const char* dot = strFindCharConst(usage, '.');
   const char* named = name[0] ? strFindStringConst(usage, name) : nullptr;

   bool between = false;
   if (usage[0] == '(')
   {
      if (!close)
      {
         // No parameter list after all: the comment skips the opening
         // parenthesis and the character after it, when there is one.
         comment = usage[1] ? usage + 2 : usage + 1;
         return;
      }
      between = true;
   }
   else if (dot && open && close && dot < open && open < close)
      between = true;
   else if (named && open && close && named < open && open < close)
      between = true;
   if (!between)
      return;

   std::size_t length = std::size_t(close - open - 1);
   parameters.setSize(U32(length + 1));
   memCopy(parameters.address(), open + 1, length);
   parameters[U32(length)] = 0;
   comment = close + 1;
}

void writeDocEntries(Namespace* ns)
{
   Vector<char> parameters;
   for (Namespace::Entry* e = ns->mEntryList; e; e = e->mNext)
   {
      S32 kind = e->mType;
      const char* name = e->mFunctionName;
      if (kind == Namespace::Entry::GroupMarker)
      {
         if (gDocGroupOpen)
            writeDocGroupEnd();
         else
            writeDocGroupStart(e->cb.mGroupName, e->mUsage);
         gDocGroupOpen = !gDocGroupOpen;
         continue;
      }
      if (kind == Namespace::Entry::OverloadMarker)
      {
         name = e->cb.mGroupName;
         kind = UnknownOverloadKind;
         for (Namespace::Entry* other = ns->mEntryList; other; other = other->mNext)
            if (strCompare(other->mFunctionName, name) == 0)
            {
               kind = other->mType;
               break;
            }
      }
      else if (kind < Namespace::Entry::ScriptFunctionType ||
               kind > Namespace::Entry::BoolCallbackType)
      {
         Con::printf("   // got an unknown thing?? %d", kind);
         continue;
      }

      const char* comment = "";
      splitUsage(e->mUsage ? e->mUsage : "", name, parameters, comment);
      writeDocMethod(false, docTypeName(kind), name, parameters.address(), comment);
   }
}

void writeDocFields(const AbstractClassRep* rep)
{
   for (const AbstractClassRep::Field& field : rep->getFieldList())
   {
      switch (field.type)
      {
      case AbstractClassRep::StartGroupFieldType:
         writeDocGroupStart(field.pGroupname, field.pFieldDocs);
         break;
      case AbstractClassRep::EndGroupFieldType:
         writeDocGroupEnd();
         break;
      case AbstractClassRep::DeprecatedFieldType:
         writeDocMember(true, "<deprecated>", field.pFieldname, field.pFieldDocs);
         break;
      default:
      {
         ConsoleBaseType* type = ConsoleBaseType::getType(field.type);
         writeDocMember(false, type ? type->getTypeClassName() : "<unknown>", field.pFieldname,
                        field.pFieldDocs);
         break;
      }
      }
   }
}

/// Every namespace after its parents: each one's chain is walked upwards
/// until a namespace already placed, and the new ones are placed topmost
/// first.  Package namespaces are passed over.
void orderByParents(Vector<Namespace*>& order)
{
   std::unordered_set<Namespace*> placed;
   Vector<Namespace*> chain;
   for (Namespace* ns = Namespace::getFirst(); ns; ns = ns->mNext)
   {
      chain.clear();
      for (Namespace* walk = ns; walk && !placed.count(walk); walk = walk->mParent)
      {
         if (walk->mPackage)
            continue;
         placed.insert(walk);
         chain.push_back(walk);
      }
      for (U32 i = chain.size(); i > 0; --i)
         order.push_back(chain[i - 1]);
   }
}

} // namespace

ConsoleFunction(dumpConsoleFunctions, void, 1, 1, "")
{
   writeDocClassHead(nullptr, nullptr, false);
   for (Namespace* ns = Namespace::global(); ns; ns = ns->mParent)
      writeDocEntries(ns);
   writeDocClassEnd();
}

ConsoleFunction(dumpConsoleClasses, void, 1, 1, "")
{
   Namespace::invalidateLookupTables();
   Vector<Namespace*> order;
   orderByParents(order);
   for (Namespace* ns : order)
   {
      if (!ns->mName)
         continue;
      const char* parentName = ns->mParent ? ns->mParent->mName : nullptr;
      if (ns->mEntryList || ns->mClassRep)
      {
         writeDocClassHead(ns->mName, parentName, false);
         writeDocEntries(ns);
         if (ns->mClassRep)
            writeDocFields(ns->mClassRep);
         writeDocClassEnd();
      }
      else if (ns->mParent)
      {
         writeDocClassHead(ns->mName, parentName, true);
         writeDocClassEnd();
      }
   }
}
