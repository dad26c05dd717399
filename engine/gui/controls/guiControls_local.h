#pragma once
// Helpers shared by the controls of this folder only.

#include "platform/platform.h"
#include "platform/types.h"

#include <cstring>

/// Texture names of image sets are built in a buffer of this size.
constexpr U32 TextureNameBufferSize = 1024;

/// name + suffix into the buffer; false, and nothing written, when the
/// name leaves no room for the suffix and its terminator.
inline bool makeSuffixedName(char (&buffer)[TextureNameBufferSize], const char* name,
                             const char* suffix)
{
   const size_t length = strlen(name), extra = strlen(suffix);
   if (length + extra + 1 > sizeof(buffer))
      return false;
   memcpy(buffer, name, length);
   memcpy(buffer + length, suffix, extra + 1);
   return true;
}

/// A label's bound value cut to maxLength bytes (none for a negative
/// length) and to the buffer into out; false when anything was cut, which a
/// label shows without writing it back, so the variable keeps its value.
template <U32 Size>
inline bool cutBoundValue(const char* value, S32 maxLength, char (&out)[Size])
{
   const size_t length = strlen(value);
   const size_t limit = maxLength > 0 ? size_t(maxLength) : 0;
   const size_t n = length < limit ? length : limit;
   const size_t kept = n < Size - 1 ? n : Size - 1;
   memcpy(out, value, kept);
   out[kept] = '\0';
   return n == length;
}

/// A label's text at wake (the plain label and the fading one share these
/// rules; Label befriends the two functions below): the text of its id
/// variable when one is named, then the bound variable's value.  A longer
/// value shows cut to maxLength until the next frame's pass sets the whole
/// value.  Then the label fits its text.
template <class Label>
void wakeLabelText(Label& label)
{
   if (label.mInitialTextID[0])
      label.setTextID(label.mInitialTextID);
   const char* value = label.getVariable();
   if (value && value[0])
   {
      char cut[Label::MaxTextLength + 1];
      if (cutBoundValue(value, label.mMaxStrLen, cut))
         label.setScriptValue(value);
      else
         label.showText(cut, false);
   }
   label.autoSize();
}

/// Each frame a label follows its bound variable when the value changed.
template <class Label>
void followBoundValue(Label& label)
{
   const char* value = label.getVariable();
   if (value && value[0] && strCompareNoCase(value, label.getText()) != 0)
      label.setText(value);
}
