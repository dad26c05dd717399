#pragma once
// Field validators: attached to one persistent field of a class
// (ConsoleObject::addValidatedField), they check the value right after every
// store through that field and pull it back into range with a warning.
// Validators never fail: they warn and correct.

#include "platform/types.h"

class SimObject;

class TypeValidator
{
public:
   /// Position of the validated field in its class's field list.
   S32 fieldIndex = -1;

   virtual ~TypeValidator() = default;
   /// Checks and corrects the stored value in place.
   virtual void validateType(SimObject* object, void* typePtr) = 0;

   /// Prints "<class> - <name>(<id>) - invalid value for <field>: <message>".
   void consoleError(SimObject* object, const char* format, ...)
       __attribute__((format(printf, 3, 4)));
};

class IRangeValidator : public TypeValidator
{
public:
   S32 minV;
   S32 maxV;

   IRangeValidator(S32 minValue, S32 maxValue) : minV(minValue), maxV(maxValue) {}
   void validateType(SimObject* object, void* typePtr) override;
};

/// Divides the stored value by a factor, then clamps.  The factor must not be
/// 0: such a validator leaves values undivided and only clamps.
class IRangeValidatorScaled : public TypeValidator
{
public:
   S32 minV;
   S32 maxV;
   S32 factor;

   IRangeValidatorScaled(S32 scale, S32 minValue, S32 maxValue)
       : minV(minValue), maxV(maxValue), factor(scale)
   {
   }
   void validateType(SimObject* object, void* typePtr) override;
};

class FRangeValidator : public TypeValidator
{
public:
   F32 minV;
   F32 maxV;

   FRangeValidator(F32 minValue, F32 maxValue) : minV(minValue), maxV(maxValue) {}
   void validateType(SimObject* object, void* typePtr) override;
};
