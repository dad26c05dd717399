// TextureRef: counted holders of texture objects and their sampler setters.
#include "dgl/textureManager.h"

namespace {

// A null object is accepted and counts nothing, so assigning the result of a failed load simply
// leaves the reference empty.
void acquire(TextureObject* object)
{
   if (!object)
      return;
   ++object->refCount;
   // Acquiring a flagged texture keeps it through the purge.
   object->flags &= ~U32(TextureObject::PurgeFlag);
}

/// Sets or clears flag; true when that changed it.
bool changeFlag(TextureObject* object, U32 flag, bool on)
{
   const bool was = (object->flags & flag) != 0;
   // An unchanged flag reports false, which lets the setters skip the device call.
   if (was == on)
      return false;
   if (on)
      object->flags |= flag;
   else
      object->flags &= ~flag;
   return true;
}

/// The device to carry a sampler change to, or none when the object has no device texture.
TextureDevice* deviceOf(const TextureObject* object)
{
   return object->handle ? TextureManager::getDevice() : nullptr;
}

} // namespace

// The new reference starts out null, so the release inside assign has nothing to drop and the
// shared object just gains one holder.
TextureRef::TextureRef(const TextureRef& other) { assign(other.mObject); }

TextureRef::TextureRef(const char* name, U32 type, U32 clamp) { load(name, type, clamp); }

TextureRef& TextureRef::operator=(const TextureRef& other)
{
   assign(other.mObject);
   return *this;
}

TextureRef TextureRef::fromObject(TextureObject* object)
{
   TextureRef ref;
   ref.assign(object);
   return ref;
}

void TextureRef::assign(TextureObject* object)
{
   // Taken before the old one is dropped, so assigning the held object keeps it.
   acquire(object);
   release();
   mObject = object;
}

void TextureRef::release()
{
   // Clearing the pointer after counting down keeps a later release, such as the destructor's,
   // from giving back the same count twice.
   if (mObject)
      --mObject->refCount;
   mObject = nullptr;
}

bool TextureRef::load(const char* name, U32 type, U32 clamp)
{
   TextureObject* object = TextureManager::loadTexture(name, type, clamp);
   // When the lookup returns the object already held, its count stays as it is. A failed load
   // returns null, which differs from a held object, so the old one is dropped and the reference
   // becomes empty.
   if (object != mObject)
      assign(object);
   return mObject != nullptr;
}

bool TextureRef::set(const char* name, GBitmap* bitmap, U32 type, U32 clamp)
{
   TextureObject* object = TextureManager::registerTexture(name, bitmap, type, clamp);
   if (object != mObject)
      assign(object);
   return mObject != nullptr;
}

void TextureRef::refresh()
{
   // The object gets back the bitmap it already holds, so no extra bitmap reference has to be
   // taken for this call.
   if (mObject)
      TextureManager::refreshTexture(mObject, mObject->bitmap);
}

void TextureRef::setClamp(bool clamp)
{
   // The flag lives in the shared object, so the change affects every other holder of the same
   // texture too.
   if (!mObject || !changeFlag(mObject, TextureObject::ClampFlag, clamp))
      return;
   if (TextureDevice* device = deviceOf(mObject))
      device->setTextureParam(mObject->handle, TextureDevice::ParamWrap,
                              clamp ? TextureDevice::WrapClamp : TextureDevice::WrapRepeat);
}

void TextureRef::setNearestFilter(bool nearest)
{
   if (!mObject || !changeFlag(mObject, TextureObject::NearestFlag, nearest))
      return;
   if (TextureDevice* device = deviceOf(mObject))
      device->setTextureParam(mObject->handle, TextureDevice::ParamFilter,
                              nearest ? TextureDevice::FilterNearest : TextureDevice::FilterLinear);
}

void TextureRef::setMipmapping(bool mipmapping)
{
   // The flag is stored inverted: with flags 0, passing true changes nothing, while passing false
   // sets NoMipFlag (8) and sends MipOff.
   if (!mObject || !changeFlag(mObject, TextureObject::NoMipFlag, !mipmapping))
      return;
   if (TextureDevice* device = deviceOf(mObject))
      device->setTextureParam(mObject->handle, TextureDevice::ParamMip,
                              mipmapping ? TextureDevice::MipOn : TextureDevice::MipOff);
}

void TextureRef::setAnisotropy(F32 degree)
{
   // The degree is stored as given, not as the device clamps it: 16 is kept as 16 although the
   // device applies 8, and a second call with 16 stops here.
   if (!mObject || mObject->anisotropy == degree)
      return;
   mObject->anisotropy = degree;
   if (TextureDevice* device = deviceOf(mObject))
      device->setTextureAnisotropy(mObject->handle, degree);
}
