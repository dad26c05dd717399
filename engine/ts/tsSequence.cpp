// The sequence record of shape and sequence files.  Fields, in order, with
// the versions that hold them:
//
//    nameIndex                      when the caller asks (shape files)
//    flags                          22 and later
//    numKeyframes                   17 and later; 16 and earlier: first key,
//                                   end key (numKeyframes = end - first)
//    duration                       all
//    blend, cyclic, make-path bytes 21 and earlier (flags 0x08, 0x10, 0x20)
//    priority, ground frames        all
//    base rotation, translation,
//      scale                        22 and later; 17 to 21 one base for both
//    base node visibility           27 and later
//    base object and decal state    17 and later
//    first trigger, trigger count   9 and later
//    tool begin                     8 and later
//    rotation set                   all
//    translation, scale sets        22 and later (earlier: translation = rotation)
//    node visibility set            27 and later
//    a discarded set                16 and earlier
//    decal set                      11 and later
//    IFL set                        6 and later
//    visibility, frame, material-frame sets   all
//    a discarded set                16 and earlier
#include "core/stream.h"
#include "ts/tsShape.h"

TSShape::Sequence::Sequence()
{
   for (S32& index : nameIndices)
      index = -1;
}

bool TSShape::Sequence::answersTo(S32 nameIndex) const
{
   for (S32 i = 0; i < nameCount; ++i)
      if (nameIndices[i] == nameIndex)
         return true;
   return false;
}

U32 TSShape::Sequence::getScaleKeyKind() const
{
   return (flags & AlignedScale) ? AlignedScale : (flags & ArbitraryScale) ? ArbitraryScale
                                                                            : UniformScale;
}

void TSShape::Sequence::computeDirtyFlags()
{
   dirtyFlags = 0;
   if (rotationMatters.testAll() || translationMatters.testAll() || scaleMatters.testAll())
      dirtyFlags |= TransformDirty;
   if (nodeVisibilityMatters.testAll())
      dirtyFlags |= NodeVisibilityDirty;
   if (frameMatters.testAll())
      dirtyFlags |= FrameDirty;
   if (matFrameMatters.testAll())
      dirtyFlags |= MatFrameDirty;
   if (decalMatters.testAll())
      dirtyFlags |= DecalDirty;
   if (iflMatters.testAll())
      dirtyFlags |= IflDirty;
}

bool TSShape::Sequence::read(Stream& stream, bool readNameIndex)
{
   const S32 version = TSShape::readVersion;
   nameCount = 0;
   if (readNameIndex)
   {
      stream.read(&nameIndices[0]);
      nameCount = 1;
   }
   flags = 0;
   if (version >= 22)
      stream.read(&flags);
   if (version >= 17)
      stream.read(&numKeyframes);
   else
   {
      S32 endKey = 0;
      stream.read(&firstKey);
      stream.read(&endKey);
      // Wrapped, not overflowed: the reader refuses a damaged count.
      numKeyframes = S32(U32(endKey) - U32(firstKey));
   }
   stream.read(&duration);
   if (version <= 21)
   {
      U8 blend = 0, cyclic = 0, makePath = 0;
      stream.read(&blend);
      stream.read(&cyclic);
      stream.read(&makePath);
      flags |= (blend ? U32(Blend) : 0) | (cyclic ? U32(Cyclic) : 0) | (makePath ? U32(MakePath) : 0);
   }
   stream.read(&priority);
   stream.read(&firstGroundFrame);
   stream.read(&numGroundFrames);
   if (version >= 22)
   {
      stream.read(&baseRotation);
      stream.read(&baseTranslation);
      stream.read(&baseScale);
   }
   else if (version >= 17)
   {
      stream.read(&baseRotation);
      baseTranslation = baseRotation;
   }
   if (version >= 27)
      stream.read(&baseNodeVisibility);
   if (version >= 17)
   {
      stream.read(&baseObjectState);
      stream.read(&baseDecalState);
   }
   firstTrigger = numTriggers = 0;
   if (version >= 9)
   {
      stream.read(&firstTrigger);
      stream.read(&numTriggers);
   }
   toolBegin = 0.0f;
   if (version >= 8)
      stream.read(&toolBegin);

   bool sets = rotationMatters.read(stream);
   if (version >= 22)
      sets = sets && translationMatters.read(stream) && scaleMatters.read(stream);
   else
   {
      translationMatters = rotationMatters;
      scaleMatters.clearAll();
   }
   if (version >= 27)
      sets = sets && nodeVisibilityMatters.read(stream);
   TSIntegerSet discarded;
   if (version <= 16)
      sets = sets && discarded.read(stream);
   if (version >= 11)
      sets = sets && decalMatters.read(stream);
   if (version >= 6)
      sets = sets && iflMatters.read(stream);
   sets = sets && visibilityMatters.read(stream) && frameMatters.read(stream) &&
          matFrameMatters.read(stream);
   if (version <= 16)
      sets = sets && discarded.read(stream);
   computeDirtyFlags();
   return sets && stream.getStatus() == Stream::StreamOk;
}

void TSShape::Sequence::write(Stream& stream, bool writeNameIndex, S32 version) const
{
   if (writeNameIndex)
      stream.write(nameIndices[0]);
   if (version >= 22)
      stream.write(flags);
   if (version >= 17)
      stream.write(numKeyframes);
   else
   {
      stream.write(firstKey);
      stream.write(firstKey + numKeyframes);
   }
   stream.write(duration);
   if (version <= 21)
   {
      stream.write(U8((flags & Blend) ? 1 : 0));
      stream.write(U8((flags & Cyclic) ? 1 : 0));
      stream.write(U8((flags & MakePath) ? 1 : 0));
   }
   stream.write(priority);
   stream.write(firstGroundFrame);
   stream.write(numGroundFrames);
   if (version >= 17)
      stream.write(baseRotation);
   if (version >= 22)
   {
      stream.write(baseTranslation);
      stream.write(baseScale);
   }
   if (version >= 27)
      stream.write(baseNodeVisibility);
   if (version >= 17)
   {
      stream.write(baseObjectState);
      stream.write(baseDecalState);
   }
   if (version >= 9)
   {
      stream.write(firstTrigger);
      stream.write(numTriggers);
   }
   if (version >= 8)
      stream.write(toolBegin);
   rotationMatters.write(stream);
   if (version >= 22)
   {
      translationMatters.write(stream);
      scaleMatters.write(stream);
   }
   if (version >= 27)
      nodeVisibilityMatters.write(stream);
   const TSIntegerSet none;
   if (version <= 16)
      none.write(stream);
   if (version >= 11)
      decalMatters.write(stream);
   if (version >= 6)
      iflMatters.write(stream);
   visibilityMatters.write(stream);
   frameMatters.write(stream);
   matFrameMatters.write(stream);
   if (version <= 16)
      none.write(stream);
}
