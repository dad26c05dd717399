#pragma once
// KnownCast<To>: what dynamic_cast<To*>(object) gives, with the answer for
// the last dynamic type it was asked about kept, so that a place asking the
// same question of object after object of one class (the class of every
// object a script declares, whether it is a group) pays the walk of the type
// information once.  Each place keeps its own (a static of its function).
// The answer of a dynamic type never changes: whether it has a To base, and
// where that lies from the part asked about (classes reach ConsoleObject and
// SimObject once each, as their first bases).  Main thread only, as every
// object creation and group change.
#include <cstddef>
#include <typeinfo>

template <class To>
class KnownCast
{
public:
   template <class From>
   To* operator()(From* object)
   {
      if (!object)
         return nullptr;
      const std::type_info* type = &typeid(*object);
      if (type == mType)
         return mIsTo ? reinterpret_cast<To*>(reinterpret_cast<char*>(object) + mOffset) : nullptr;
      To* cast = dynamic_cast<To*>(object);
      mType = type;
      mIsTo = cast != nullptr;
      mOffset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(object) : 0;
      return cast;
   }

private:
   const std::type_info* mType = nullptr;
   std::ptrdiff_t mOffset = 0;
   bool mIsTo = false;
};
