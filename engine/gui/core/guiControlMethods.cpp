// The script methods of GuiControl, and screenToGlobalCoord.
#include "gui/core/guiControl.h"

#include "console/console.h"
#include "console/sim.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"
#include "platformSDL/platformVideo.h"

namespace {

/// "x y" of a point in a script result buffer.
const char* pointText(const Point2F& point)
{
   // Each %g number prints at most six significant digits, as in "-1.23457e-05", so two of them
   // with a space and the terminator fit well within 64 bytes.
   constexpr U32 Size = 64;
   char* buffer = Con::getReturnBuffer(Size);
   strFormat(buffer, Size, "%g %g", point.x, point.y);
   return buffer;
}

// Reads argv[first] as x and argv[first + 1] as y without checking that they exist, so each caller
// relies on the argument counts in its declaration. A method declared with 4, 4 has argv[2] and
// argv[3]; resize, with 6, 6, reads a second pair from argv[4].
Point2F argPoint(const char** argv, S32 first)
{
   return Point2F(strToFloat(argv[first]), strToFloat(argv[first + 1]));
}

} // namespace

ConsoleMethod(GuiControl, setCanSave, void, 3, 3, "(bool canSave)")
{
   object->setCanSave(strToBool(argv[2]));
}

ConsoleMethod(GuiControl, pointInControl, bool, 4, 4, "(x, y) in the parent's coordinates")
{
   return object->pointInControl(argPoint(argv, 2));
}

ConsoleMethod(GuiControl, addGuiControl, void, 3, 3, "(control)")
{
   GuiControl* control = nullptr;
   // A lookup that finds no control adds nothing, and the script is not told, since the method
   // returns no value.
   if (Sim::findObject(argv[2], control))
      object->addObject(control);
}

ConsoleMethod(GuiControl, reorderChild, void, 4, 4, "(childId, beforeChildId)")
{
   GuiControl* child = nullptr;
   GuiControl* before = nullptr;
   // Both arguments are turned into numeric ids first, whereas addGuiControl passes its text to
   // the lookup as it is. The order stays as it was unless both lookups succeed.
   if (Sim::findObject(SimObjectId(strToInt(argv[2])), child) &&
       Sim::findObject(SimObjectId(strToInt(argv[3])), before))
      object->reOrder(child, before);
}

ConsoleMethod(GuiControl, setAdjacent, bool, 4, 4, "(direction 0-3, control)")
{
   const S32 direction = strToInt(argv[2]);
   // The direction is checked before the control is looked up, so a bad direction is reported even
   // when the control does not exist either.
   if (direction < 0 || direction >= GuiControl::DirCount)
   {
      Con::errorf("setAdjacent - adjacencyID is out of range!");
      return false;
   }
   GuiControl* control = nullptr;
   // A failed lookup returns false without a message and leaves the present neighbour in place.
   if (!Sim::findObject(argv[3], control))
      return false;
   object->setAdjacentControl(direction, control);
   return true;
}

ConsoleMethod(GuiControl, getParent, S32, 2, 2, "()")
{
   GuiControl* parent = object->getParent();
   // Having no parent is reported as 0, while findFirstFocusableControl below reports finding
   // nothing as -1, so scripts must test the two results differently.
   return parent ? S32(parent->getId()) : 0;
}

ConsoleMethod(GuiControl, findFirstFocusableControl, S32, 2, 2, "()")
{
   // Without a canvas no search is made. The script gets the same -1 as when the search finds
   // nothing.
   if (!getCanvas())
      return -1;
   GuiControl* found = object->findFirstFocusable(false);
   return found ? S32(found->getId()) : -1;
}

ConsoleMethod(GuiControl, setValue, void, 3, 3, "(value)") { object->setScriptValue(argv[2]); }

ConsoleMethod(GuiControl, getValue, const char*, 2, 2, "()")
{
   const char* value = object->getScriptValue();
   // A control without a script value gives an empty string, so a null pointer never reaches the
   // console.
   return value ? value : "";
}

ConsoleMethod(GuiControl, setActive, void, 3, 3, "(bool)") { object->setActive(strToBool(argv[2])); }

ConsoleMethod(GuiControl, isActive, bool, 2, 2, "()") { return object->isActive(); }

ConsoleMethod(GuiControl, setVisible, void, 3, 4, "(bool visible [, bool recurse])")
{
   // Recursion is off unless asked for: setVisible(false) arrives with argc 3, which makes the
   // second argument false.
   object->setVisible(strToBool(argv[2]), argc > 3 && strToBool(argv[3]));
}

ConsoleMethod(GuiControl, setOpacity, void, 3, 4, "(float opacity [, bool recurse])")
{
   // Recursion is on unless switched off, the reverse of setVisible: setOpacity(0.5) arrives with
   // argc 3 and passes true, and only a false fourth entry limits the change to this control.
   object->setOpacity(strToFloat(argv[2]), argc < 4 || strToBool(argv[3]));
}

ConsoleMethod(GuiControl, getOpacity, F32, 2, 2, "()") { return object->getOpacity(); }

ConsoleMethod(GuiControl, makeFirstResponder, void, 3, 3, "(bool)")
{
   object->makeFirstResponder(strToBool(argv[2]));
}

ConsoleMethod(GuiControl, isVisible, bool, 2, 2, "()") { return object->isVisible(); }

ConsoleMethod(GuiControl, isAwake, bool, 2, 2, "()") { return object->isAwake(); }

ConsoleMethod(GuiControl, setProfile, void, 3, 3, "(profile)")
{
   // No fallback here: a name that is no profile changes nothing.
   GuiControlProfile* profile = nullptr;
   if (Sim::findObject(argv[2], profile))
      object->setControlProfile(profile);
}

ConsoleMethod(GuiControl, resize, void, 6, 6, "(x, y, width, height)")
{
   object->resize(argPoint(argv, 2), argPoint(argv, 4));
}

ConsoleMethod(GuiControl, forceResize, void, 2, 2, "()")
{
   // Re-applies centring and fixed aspect.
   GuiControl* parent = object->getParent();
   // The same extent is passed on as both arguments, so they show no change of size. A control
   // without a parent uses its own extent instead.
   const Point2F extent = parent ? parent->getExtent() : object->getExtent();
   object->parentResized(extent, extent);
}

ConsoleMethod(GuiControl, setPosition, void, 4, 4, "(x, y)")
{
   object->setPosition(argPoint(argv, 2));
}

ConsoleMethod(GuiControl, getPosition, const char*, 2, 2, "()")
{
   return pointText(object->getPosition());
}

ConsoleMethod(GuiControl, getScreenPosition, const char*, 2, 2, "()")
{
   // This is the global position as it stands; the conversion through Video that
   // screenToGlobalCoord makes plays no part here.
   return pointText(object->getGlobalPosition());
}

ConsoleMethod(GuiControl, getCenter, const char*, 2, 2, "()")
{
   // The centre is in the same coordinates as the position: a control at (10, 20) with extent
   // (100, 40) gives "60 40".
   return pointText(object->getPosition() + object->getExtent() * 0.5f);
}

ConsoleMethod(GuiControl, setCenter, void, 4, 4, "(x, y)")
{
   // The inverse of getCenter: with extent (100, 40), the centre (60, 40) puts the corner at (10,
   // 20). It goes through setPosition, unlike setGlobalCenter.
   object->setPosition(argPoint(argv, 2) - object->getExtent() * 0.5f);
}

ConsoleMethod(GuiControl, getGlobalCenter, const char*, 2, 2, "()")
{
   return pointText(object->getGlobalPosition() + object->getExtent() * 0.5f);
}

ConsoleMethod(GuiControl, setGlobalCenter, void, 4, 4, "(x, y)")
{
   // Stored directly: no re-layout, no redraw request.
   const Point2F corner = argPoint(argv, 2) - object->getExtent() * 0.5f;
   // The local coordinate of the wanted corner is its distance from the present corner, and adding
   // the position turns that into parent coordinates. With the parent at global (100, 100) and the
   // control at (10, 20), the corner (150, 150) is local (40, 30), which gives the position (50,
   // 50).
   object->setPositionDirect(object->globalToLocalCoord(corner) + object->getPosition());
}

ConsoleMethod(GuiControl, getGlobalPosition, const char*, 2, 2, "()")
{
   return pointText(object->localToGlobalCoord(Point2F(0, 0)));
}

ConsoleMethod(GuiControl, setPositionGlobal, void, 4, 4, "(x, y)")
{
   // The same conversion as in setGlobalCenter, but the arguments are the corner itself, so the
   // extent does not matter. The result is likewise stored directly.
   object->setPositionDirect(object->globalToLocalCoord(argPoint(argv, 2)) +
                             object->getPosition());
}

ConsoleMethod(GuiControl, getExtent, const char*, 2, 2, "()")
{
   return pointText(object->getExtent());
}

ConsoleMethod(GuiControl, setExtent, void, 4, 4, "(width, height)")
{
   object->setExtent(argPoint(argv, 2));
}

ConsoleMethod(GuiControl, getMinExtent, const char*, 2, 2, "()")
{
   return pointText(object->getMinExtent());
}

ConsoleMethod(GuiControl, setFirstResponder, void, 2, 2, "()") { object->setFirstResponder(); }

ConsoleMethod(GuiControl, setCursor, void, 3, 3, "(cursor)")
{
   GuiCursor* cursor = nullptr;
   // The result of the lookup is deliberately not a condition: a name that finds no cursor hands
   // null to setCursor, whereas setProfile would skip the call.
   Sim::findObject(argv[2], cursor);
   object->setCursor(cursor);
}

ConsoleMethod(GuiControl, evalConsoleFields, void, 2, 2, "()")
{
   object->resolveAdjacentControls();
}

ConsoleFunction(screenToGlobalCoord, const char*, 2, 2, "screenToGlobalCoord(\"x y\")")
{
   // The point arrives as one string, the form that pointText returns. Starting from zero gives a
   // missing number a defined value: "5" is read as (5, 0).
   Point2F point(0, 0);
   strScan(argv[1], "%g %g", &point.x, &point.y);
   return pointText(Video::screenToGlobalCoord(point));
}
