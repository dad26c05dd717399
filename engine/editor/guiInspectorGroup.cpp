// GuiInspectorGroup: one section of the inspector, its rows, the height
// animation and the header.
#include "editor/guiInspector.h"

#include "console/console.h"
#include "console/consoleNamespace.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "editor/guiInspectorDatablockField.h"
#include "editor/guiInspectorField.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Builds the rows for one group of an object's persistent fields and folds the section open and
// shut. onAdd registers a stack control, then refreshFields walks the target's field list,
// updating rows that exist and making the others through createFieldEditor and addFieldEditor. A
// click on the header starts an animation that processTick advances, and mExpanded keeps its old
// value until the final height is reached. Calls that can run script may delete the section, its
// target or a row, so those are tested again afterwards.
IMPLEMENT_CONOBJECT(GuiInspectorGroup);

GuiInspectorGroup::GuiInspectorGroup() : mCaption(StringTable->insert(""))
{
   mBounds.set(0, 0, 200, 20);
   mCanSave = false;
}

GuiInspectorGroup::GuiInspectorGroup(SimObject* target, StringTableEntry groupName,
                                     GuiInspector* inspector)
    : GuiInspectorGroup()
{
   mCaption = groupName;
   mTarget = target;
   mInspector = inspector;
}

GuiInspectorGroup::~GuiInspectorGroup() = default;

void GuiInspectorGroup::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("Caption", TypeString, Offset(mCaption, GuiInspectorGroup));
}

void GuiInspectorGroup::consoleInit()
{
   // Script sees a plain control: the tick control's methods do not apply.
   Namespace* own = getStaticClassRep()->getNameSpace();
   Namespace* tick = GuiTickCtrl::getStaticClassRep()->getNameSpace();
   Namespace* control = GuiControl::getStaticClassRep()->getNameSpace();
   // The order of the tests matters: the link to the control namespace is made only after the one
   // to the tick control's has come off.
   if (own && tick && control && own->unlinkClass(tick))
      own->classLinkTo(control);
}

bool GuiInspectorGroup::onAdd()
{
   if (!Parent::onAdd())
      return false;
   auto* stack = new GuiStackControl;
   setInspectorControlField(stack, "padding", "1");
   if (!stack->registerObject())
   {
      delete stack;
      return false;
   }
   mStack = stack;
   addObject(stack);
   stack->resize(Point2F(mLeftMargin + 1.0f, mHeaderHeight + 1.0f),
                  Point2F(getExtent().x - mLeftMargin - 1.0f, getExtent().y - mHeaderHeight - 1.0f));
   // Needs mStack in place, because addFieldEditor puts each row into it. The result is ignored,
   // so a section without a target is still added, just empty.
   refreshFields();
   return true;
}

// The inspector's width overrides the requested one. The stack follows only while the section is
// open and at rest; during an animation the rows keep their size and the moving height merely
// uncovers or hides them.
void GuiInspectorGroup::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   Point2F extent = newExtent;
   if (GuiInspector* inspector = mInspector)
      extent.x = inspector->getExtent().x;
   Parent::resize(newPosition, extent);
   if (mStack && mExpanded && !mAnimating)
      mStack->resize(mStack->getPosition(), Point2F(getExtent().x - mLeftMargin - 1.0f,
                                                    getExtent().y - mHeaderHeight - 1.0f));
}

// Reverses the stack sizing in resize: rows 100 high under a header of 24 give 100 + 24 + 1 = 125.
// Without rows it is the header alone, so such a section has nothing to open.
S32 GuiInspectorGroup::getExpandedHeight()
{
   if (mStack && mStack->size() > 0)
      return S32(mStack->getExtent().y + mHeaderHeight + 1.0f);
   return S32(mHeaderHeight);
}

// Returns an unregistered row that the caller owns, or null when the type is unknown or names no
// usable row class; refreshFields then falls back to the plain text row.
GuiInspectorField* GuiInspectorGroup::createFieldEditor(S32 typeId)
{
   ConsoleBaseType* type = ConsoleBaseType::getType(typeId);
   if (!type)
      return nullptr;
   if (type->isDatablock())
   {
      const char* className = type->getTypeClassName();
      GuiInspectorDatablockField* editor;
      if (!strcmp(className, "ContextDatablock"))
         editor = new GuiInspectorContextDatablockField;
      else if (!strcmp(className, "NewParticleEmitterDataBlock"))
         editor = new GuiInspectorGuiParticleDataField;
      else
         editor = new GuiInspectorDatablockField;
      editor->setClassName(className);
      return editor;
   }
   if (!type->editorClassName)
      return nullptr;
   ConsoleObject* made = ConsoleObject::create(type->editorClassName);
   auto* editor = dynamic_cast<GuiInspectorField*>(made);
   // The named class may exist without being an inspector row. The cast then gives null and the
   // object is discarded.
   if (!editor)
      delete made;
   return editor;
}

GuiInspectorField* GuiInspectorGroup::findFieldEditor(const char* name)
{
   for (auto& editor : mFieldEditors)
      if (GuiInspectorField* live = editor)
         if (!strCompareNoCase(live->getFieldName(), name))
            return live;
   return nullptr;
}

// Takes over the editor: one that fails to register is deleted here, so the caller must not use
// the pointer after a false result.
bool GuiInspectorGroup::addFieldEditor(GuiInspectorField* editor)
{
   SimObjectPtr<GuiInspectorGroup> self = this;
   if (!editor->registerObject())
   {
      delete editor;
      return false;
   }
   // Its script "onAdd" may have deleted it, or this section.
   SimObjectPtr<GuiInspectorField> made = editor;
   if (!made)
      return false;
   if (!self)
   {
      // The row outlived its section and nothing holds it. Being registered, it goes through
      // deleteObject rather than delete.
      editor->deleteObject();
      return false;
   }
   mFieldEditors.push_back(editor);
   if (mStack)
      mStack->addObject(editor);
   return true;
}

// Returns false without a target, or when the section or target dies on the way. "General"
// collects the fields outside all groups, any other caption those between its own group markers.
bool GuiInspectorGroup::refreshFields()
{
   SimObject* target = mTarget;
   if (!target)
      return false;
   const bool general = !strCompareNoCase(mCaption, "General");
   bool inside = false;
   bool created = false;

   // Showing a value can reach script (a field's get function), which may
   // delete this section or the target.
   SimObjectPtr<GuiInspectorGroup> self = this;
   const AbstractClassRep::FieldList& fields = target->getClassRep()->getFieldList();
   for (const AbstractClassRep::Field& field : fields)
   {
      if (field.type == AbstractClassRep::StartGroupFieldType ||
          field.type == AbstractClassRep::EndGroupFieldType)
      {
         // For "General" each marker counts, so inside means "in some group"; for a named section
         // only markers with its own name switch it.
         if (general || !strCompareNoCase(field.pGroupname, mCaption))
            inside = field.type == AbstractClassRep::StartGroupFieldType;
         continue;
      }
      if (!(inside || general) || field.type == AbstractClassRep::DeprecatedFieldType ||
          (general && inside))
         continue;

      const S32 count = field.elementCount > 1 ? field.elementCount : 1;
      for (S32 i = 0; i < count; ++i)
      {
         char name[256];
         StringTableEntry index = nullptr;
         if (field.elementCount > 1)
         {
            // Must spell the name as the row's getFieldName does, or findFieldEditor misses it and
            // a second row appears. Three elements of "skin" give "skin0", "skin1" and "skin2".
            strFormat(name, sizeof(name), "%s%d", field.pFieldname, i);
            char number[16];
            strFormat(number, sizeof(number), "%d", i);
            index = StringTable->insert(number);
         }
         else
            strFormat(name, sizeof(name), "%s", field.pFieldname);

         if (GuiInspectorField* existing = findFieldEditor(name))
         {
            existing->showValue(existing->getData());
            if (!self || !mTarget)
               return false;
            continue;
         }
         GuiInspectorField* editor = createFieldEditor(field.type);
         if (editor)
         {
            // Set before addFieldEditor registers the row, since building the edit control reads
            // the target and the field.
            editor->setTarget(target);
            editor->setParent(this);
            editor->setInspectField(&field, index);
         }
         else
         {
            editor = new GuiInspectorField(this, target, &field);
            if (index)
               editor->setInspectField(&field, index);
         }
         if (addFieldEditor(editor))
            created = true;
         // self is tested first because mTarget is a member and cannot be read once the section is
         // gone.
         if (!self || !mTarget)
            return false;
      }
   }

   if (!created && !mFieldEditors.empty())
      return true;
   if (mExpanded && S32(getExtent().y) != getExpandedHeight())
      setHeight(F32(getExpandedHeight()));
   if (mFieldEditors.empty() && getExtent().y != mHeaderHeight)
      setHeight(mHeaderHeight);
   setUpdate();
   return true;
}

// --- collapsing and expanding --------------------------------------------------------------

void GuiInspectorGroup::onMouseDown(const GuiEvent& event)
{
   const Point2F point = globalToLocalCoord(event.mousePoint);
   if (!(point.x >= mLeftMargin && point.x < mLeftMargin + getExtent().x - 4.0f && point.y >= 0.0f &&
         point.y < mHeaderHeight))
      return;
   if (mAnimating)
      return;
   animateToHeight(mExpanded ? S32(mHeaderHeight) : getExpandedHeight());
}

void GuiInspectorGroup::animateToHeight(S32 height)
{
   if (mAnimating)
      return;
   const S32 current = S32(getExtent().y);
   if (current == height)
      return;
   mCollapsing = current > height;
   mAnimationTarget = height;
   // Half the distance, rounded down. From 125 to 24 the step is 50: the ticks give 75, then 25,
   // and the third would overshoot, so it snaps to 24 and ends the run.
   mAnimationStep = S32(std::floor(std::abs(F32(current - height)) * 0.5f));
   mAnimating = true;
}

void GuiInspectorGroup::processTick()
{
   if (!mAnimating)
      return;
   // A distance of 1 halves to 0, which would never arrive.
   if (mAnimationStep == 0)
      mAnimationStep = 1;
   const F32 target = F32(mAnimationTarget);
   const F32 step = F32(mAnimationStep);
   if (!mCollapsing)
   {
      if (getExtent().y > target || getExtent().y + step > target)
         setHeight(target);
      if (getExtent().y != target)
         setHeight(getExtent().y + step);
      else
      {
         // Changed only on arrival, so until then resize leaves the stack alone and the header box
         // keeps its collapsed colours.
         mAnimating = false;
         mExpanded = true;
      }
   }
   else
   {
      if (getExtent().y < target || getExtent().y - step < target)
         setHeight(target);
      if (getExtent().y != target)
         setHeight(getExtent().y - step);
      else
      {
         mAnimating = false;
         mExpanded = false;
      }
   }
   if (GuiControl* parent = getParent())
      parent->childResized(this);
}

// --- drawing -------------------------------------------------------------------------------

U32 GuiInspectorGroup::textInset(F32 room) const
{
   // Centres the font in the room: 24 with a font 14 high gives 5. A font taller than the room
   // gives 0, as a negative value must not reach the unsigned cast.
   const F32 inset = std::floor((room - F32(mProfile->mFont->getHeight())) * 0.5f);
   return inset > 0.0f ? U32(inset) : 0u;
}

void GuiInspectorGroup::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mProfile || !mProfile->mFont || mProfile->getRefCount() <= 0)
      return;
   const F32 x = offset.x, y = offset.y, w = getExtent().x, h = getExtent().y;
   renderProfileFilledBorder(RectF(x, y, w, h), mProfile);
   // mExpanded stays true while collapsing, so the first test covers that case and the second adds
   // only the opening run.
   if (mExpanded || (mAnimating && !mCollapsing))
      drawRectFill(RectF(x + mLeftMargin, y + mHeaderHeight, w - mLeftMargin - 1.0f,
                         h - mHeaderHeight - 1.0f),
                   ColorI(255, 255, 255, 255));

   const U32 t = textInset(mHeaderHeight);
   drawText(mProfile->mFont, Point2F(x + mLeftMargin, y + F32(t)), mCaption,
            &mProfile->mFontColor);
   resetDrawColor();

   const RectF box(x + F32(t) + 1.0f, y + F32(t) + 1.0f, mLeftMargin - F32(2 * t) - 2.0f,
                   mHeaderHeight - F32(2 * t) - 2.0f);
   if (mExpanded)
      renderFilledBorder(box, mProfile->mBorderColorNA, mProfile->mFillColorNA);
   else
      renderFilledBorder(box, mProfile->mFillColorNA, mProfile->mBorderColorNA);

   renderChildControls(offset, updateRect);
}
