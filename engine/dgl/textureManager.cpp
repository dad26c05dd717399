#include "dgl/textureManager.h"

void TextureManager::markForPurge()
{
}

void TextureManager::flush(bool)
{
}
