/*
 * Clamps integer and float field values in place and warns when one was out of range. Each
 * validateType casts the untyped pointer to its own value type, so it must point at an S32 or F32
 * to match the validator. The warning text goes through the shared consoleError, which adds the
 * object and field.
 */
#include "console/typeValidators.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/platform.h"

void TypeValidator::consoleError(SimObject* object, const char* format, ...)
{
   char message[1024];
   va_list args;
   va_start(args, format);
   strFormatV(message, sizeof(message), format, args);
   va_end(args);

   const Con::SimServices& sim = Con::getSimServices();
   // Each lookup needs both an object and its service; a missing one leaves an empty class,
   // "unnamed" or id 0 in the warning.
   AbstractClassRep* rep = object && sim.getClassRep ? sim.getClassRep(object) : nullptr;
   const char* objectName = object && sim.getName ? sim.getName(object) : nullptr;
   U32 id = object && sim.getId ? sim.getId(object) : 0;
   const char* fieldName = "";
   if (rep && fieldIndex >= 0 && U32(fieldIndex) < rep->getFieldList().size())
      fieldName = rep->getFieldList()[U32(fieldIndex)].pFieldname;

   Con::warnf("%s - %s(%d) - invalid value for %s: %s", rep ? rep->getClassName() : "",
              objectName ? objectName : "unnamed", S32(id), fieldName, message);
}

void IRangeValidator::validateType(SimObject* object, void* typePtr)
{
   S32* value = static_cast<S32*>(typePtr);
   if (*value < minV || *value > maxV)
   {
      consoleError(object, "Must be between %d and %d", minV, maxV);
      *value = *value < minV ? minV : maxV;
   }
}

void IRangeValidatorScaled::validateType(SimObject* object, void* typePtr)
{
   S32* value = static_cast<S32*>(typePtr);
   // Division truncates toward zero and runs on every call: with factor 10, 57 becomes 5, and a
   // second call would make it 0.
   if (factor != 0)
   {
      // In 64 bits, so that the lowest integer divided by -1 cannot overflow.
      S64 quotient = S64(*value) / factor;
      *value = quotient > S32_MAX ? S32_MAX : S32(quotient);
   }
   if (*value < minV || *value > maxV)
   {
      consoleError(object, "Scaled value must be between %d and %d", minV, maxV);
      *value = *value < minV ? minV : maxV;
   }
}

void FRangeValidator::validateType(SimObject* object, void* typePtr)
{
   F32* value = static_cast<F32*>(typePtr);
   // The negated test also catches NaN, which fails both comparisons and is then set to minV.
   if (!(*value >= minV && *value <= maxV))
   {
      consoleError(object, "Must be between %g and %g", double(minV), double(maxV));
      *value = !(*value >= minV) ? minV : maxV;
   }
}
