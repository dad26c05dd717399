// The object editor's row choice for a field type and the pick-list rows'
// class lookup: an editor class name that names no class, or a class that
// is no row, gives the plain text row; an unknown datablock class warns once
// and lists nothing.
#include "gui/guiTestFixture.h"

#include "../console/consoleCapture.h"
#include "console/consoleTypes.h"
#include "editor/guiInspector.h"
#include "editor/guiInspectorDatablockField.h"

namespace {

class InspectorTest : public GuiTest
{
};

TEST_F(InspectorTest, AnEditorClassThatIsNoRowGivesThePlainRow)
{
   ConsoleBaseType* type = ConsoleBaseType::getType(TypeS32);
   ASSERT_NE(type, nullptr);
   EXPECT_EQ(type->editorClassName, nullptr);
   GuiInspectorGroup group;
   EXPECT_EQ(group.createFieldEditor(TypeS32), nullptr);

   struct Restore
   {
      ConsoleBaseType* type;
      ~Restore() { type->editorClassName = nullptr; }
   } restore{type};
   for (const char* name : {"NoSuchEditorClass", "SimObject", "GuiControl"})
   {
      type->editorClassName = name;
      EXPECT_EQ(group.createFieldEditor(TypeS32), nullptr) << name;
   }
   type->editorClassName = "GuiInspectorTypeCheckBox";
   GuiInspectorField* row = group.createFieldEditor(TypeS32);
   ASSERT_NE(row, nullptr);
   EXPECT_STREQ(row->getClassName(), "GuiInspectorTypeCheckBox");
   delete row;
}

TEST_F(InspectorTest, TheTypedRowsBindTheirTypes)
{
   const std::pair<S32, const char*> bound[] = {
       {TypeEnum, "GuiInspectorTypeEnum"},         {TypeGuiProfile, "GuiInspectorTypeGuiProfile"},
       {TypeBool, "GuiInspectorTypeCheckBox"},     {TypeFilename, "GuiInspectorTypeFileName"},
       {TypeColorI, "GuiInspectorTypeColorI"},     {TypeColorF, "GuiInspectorTypeColorF"},
   };
   for (const auto& [type, name] : bound)
      EXPECT_STREQ(ConsoleBaseType::getType(type)->editorClassName, name) << name;
}

TEST_F(InspectorTest, AnUnknownDatablockClassWarnsAndListsNothing)
{
   GuiInspectorDatablockField row;
   ConsoleCapture capture;
   row.setClassName("Nope");
   ASSERT_EQ(capture.texts().size(), 1u);
   EXPECT_EQ(capture.texts()[0], "GuiInspectorDatablockField::setClassName - no class 'Nope' found!");
   EXPECT_EQ(capture.lines()[0].level, U32(Con::Warning));

   GuiInspectorContextDatablockField context;
   capture.clear();
   context.setClassName("Nope");
   ASSERT_EQ(capture.texts().size(), 1u);
   EXPECT_EQ(capture.texts()[0],
             "GuiInspectorContextDatablockField::setClassName - no class 'Nope' found!");
}

} // namespace
