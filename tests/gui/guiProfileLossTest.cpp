// A control whose profile is deleted while it shows (scripts re-declare a
// profile with `X.delete(); new GuiControlProfile(X)`), and a run with no
// GuiDefaultProfile at all: every control class draws and takes input
// without a profile, as one with none.
#include "guiCanvasFixture.h"

#include "console/consoleObject.h"
#include "platformSDL/platformInput.h"

#include <string>
#include <vector>

namespace {

/// Every registered control class but the canvas, in class-list order.
std::vector<std::string> controlClasses()
{
   std::vector<std::string> names;
   const AbstractClassRep* control = AbstractClassRep::findClassRep("GuiControl");
   const AbstractClassRep* canvas = AbstractClassRep::findClassRep("GuiCanvas");
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
      if (rep->isClass(control) && !rep->isClass(canvas))
         names.push_back(rep->getClassName());
   return names;
}

class ProfileLossTest : public CanvasTest
{
protected:
   /// Shows one control of the class (with a child page for the tab book),
   /// runs `between`, then draws frames and sends it input.
   void exercise(const std::string& cls, const std::string& fields, const char* between)
   {
      SCOPED_TRACE(cls);
      run("new GuiControl(Screen) { Extent = \"1280 800\"; };"
          "new " + cls + "(Probe) { Position = \"0 0\"; Extent = \"400 300\"; Active = true; " +
          fields + " };"
          "Screen.add(Probe);"
          "if (Probe.getClassName() $= \"GuiTabBookCtrl\")"
          "  Probe.add(new GuiTabPageCtrl() { text = \"page\"; });"
          "Canvas.setContent(Screen);");
      canvas->renderFrame(false);
      run(between);
      for (int i = 0; i < 2; ++i)
      {
         canvas->renderFrame(false);
         moveTo(20, 10);
         click(0);
         moveTo(200, 150);
         key(KEY_DOWN, InputActionMake);
      }
      run("if (isObject(Screen)) Screen.delete(); if (isObject(Probe)) Probe.delete();");
   }
};

TEST_F(ProfileLossTest, EveryControlSurvivesItsProfileBeingDeletedAndDeclaredAgain)
{
   run("new GuiControlProfile(GuiDefaultProfile) { modal = true; };"
       "new GuiControlProfile(Doomed) { modal = true; opaque = true; border = 1; };");
   const std::vector<std::string> classes = controlClasses();
   ASSERT_GT(classes.size(), 40u);
   for (const std::string& cls : classes)
      exercise(cls, "Profile = Doomed;", "Doomed.delete(); new GuiControlProfile(Doomed);");
}

TEST_F(ProfileLossTest, EveryControlRunsWithoutAnyProfile)
{
   for (const std::string& cls : controlClasses())
      exercise(cls, "", "");
}

} // namespace
