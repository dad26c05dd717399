#pragma once
// MaterialList: the material names of a shape, one texture reference each.
//
// Names are kept as file names only: whatever a stored name holds before
// its last '/' or '\' is dropped when the list is read.  Textures are empty
// until loaded: loading a material looks its name up in the texture manager
// (with the list's texture type and clamp), optionally inside a folder.
//
// Two stream forms exist.  The counted form is what write produces and what
// shape files hold: the byte 1, a u32 count, then count short strings (a
// length byte and the characters).  Anything else is the text form: one name
// a line (lines of at most 1,023 characters) up to the first empty line.

#include "core/resourceDict.h"
#include "dgl/textureManager.h"

#include <string>
#include <vector>

class Stream;

class MaterialList : public ResourceObj
{
public:
   MaterialList();
   /// Names copied, textures shared (their counts taken).
   MaterialList(const MaterialList& other);
   /// One copy of each name, every texture empty.
   MaterialList(U32 count, const char* const* names);
   ~MaterialList() override;
   MaterialList& operator=(const MaterialList&) = delete;

   /// Appends a name with an empty texture; gives its index.
   U32 addMaterial(const char* name);
   /// Drops every name and texture.
   virtual void free();

   /// Loads the texture of one material: by its name alone, or as
   /// "folder/name" when a folder is given.  Nothing for an index out of
   /// range, an empty name, or a texture that is loaded already.
   virtual void loadMaterial(U32 index, const char* folder = nullptr);
   /// Loads every material; false when a named material found no texture.
   bool load(const char* folder = nullptr);

   /// Replaces the list with what the stream holds; false, with one
   /// console error, for a counted list that is damaged.
   bool read(Stream& stream);
   /// The counted form; names longer than 255 characters are cut.
   bool write(Stream& stream) const;

   U32 size() const { return U32(mNames.size()); }
   bool empty() const { return mNames.empty(); }
   const char* getMaterialName(U32 index) const { return mNames[index].c_str(); }
   TextureRef& getMaterial(U32 index) { return mTextures[index]; }
   const TextureRef& getMaterial(U32 index) const { return mTextures[index]; }

   U32 getTextureType() const { return mTextureType; }
   void setTextureType(U32 type) { mTextureType = type; }
   U32 getClamp() const { return mClamp; }
   void setClamp(U32 clamp) { mClamp = clamp; }

protected:
   /// Replaces a material's name (an empty one: no texture of its own).
   void setMaterialName(U32 index, const char* name) { mNames[index] = name; }
   /// read without emptying the list first; report: print why a counted
   /// list is refused (a caller that reports the whole file's failure
   /// passes false).
   bool readNames(Stream& stream, bool report);

private:
   bool readCounted(Stream& stream, bool report);
   bool readText(Stream& stream, U8 firstByte);
   /// Appends a stored name, reduced to its file name.
   void addStoredName(const char* stored);

   std::vector<std::string> mNames;
   std::vector<TextureRef> mTextures;
   U32 mClamp = 0;
   U32 mTextureType = BitmapTexture;
};
