#pragma once
// Typed inspector rows: the edit control that suits a field's type instead
// of the plain text box.  Each class writes its own name into its type's
// editorClassName when the console starts; the sections create a field's
// row by that name.
//
//   GuiInspectorTypeEnum        TypeEnum        pop-up of the table's labels
//   GuiInspectorTypeGuiProfile  TypeGuiProfile  pop-up of "GuiDataGroup"'s profiles
//   GuiInspectorTypeCheckBox    TypeBool        check box
//   GuiInspectorTypeFileName    TypeFilename    text box and a browse button
//   GuiInspectorTypeColorI      TypeColorI      text box and a pick button
//   GuiInspectorTypeColorF      TypeColorF      (getColorHSVI / getColorHSVF)

#include "editor/guiInspectorField.h"

class GuiInspectorTypeEnum : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   static void consoleInit();
   DECLARE_CONOBJECT(GuiInspectorTypeEnum);

   GuiControl* createEditControl() override;
   void showValue(const char* value) override;
   void setData(const char* value) override;
   const char* getData() override;
};

class GuiInspectorTypeGuiProfile : public GuiInspectorTypeEnum
{
   typedef GuiInspectorTypeEnum Parent;

public:
   static void consoleInit();
   DECLARE_CONOBJECT(GuiInspectorTypeGuiProfile);

   GuiControl* createEditControl() override;
};

class GuiInspectorTypeCheckBox : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   static void consoleInit();
   DECLARE_CONOBJECT(GuiInspectorTypeCheckBox);

   GuiControl* createEditControl() override;
};

/// A text box narrowed for a small "..." button at the row's right end.
class GuiInspectorButtonRow : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

protected:
   /// The text box (which onAdd makes a child), then the button with its
   /// command, a child at once.
   GuiControl* createBoxAndButton(const char* command);
   /// The box 2 units further left and 18 narrower than the plain one, the
   /// button at the right end.
   void layoutEditControl() override;

   SimObjectPtr<GuiControl> mButton;
};

class GuiInspectorTypeFileName : public GuiInspectorButtonRow
{
   typedef GuiInspectorButtonRow Parent;

public:
   static void consoleInit();
   DECLARE_CONOBJECT(GuiInspectorTypeFileName);

   GuiControl* createEditControl() override;
};

class GuiInspectorTypeColor : public GuiInspectorButtonRow
{
   typedef GuiInspectorButtonRow Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorTypeColor);

   GuiControl* createEditControl() override;

protected:
   StringTableEntry mPickerFunction = nullptr;
};

class GuiInspectorTypeColorI : public GuiInspectorTypeColor
{
   typedef GuiInspectorTypeColor Parent;

public:
   GuiInspectorTypeColorI();
   static void consoleInit();
   DECLARE_CONOBJECT(GuiInspectorTypeColorI);
};

class GuiInspectorTypeColorF : public GuiInspectorTypeColor
{
   typedef GuiInspectorTypeColor Parent;

public:
   GuiInspectorTypeColorF();
   static void consoleInit();
   DECLARE_CONOBJECT(GuiInspectorTypeColorF);
};
