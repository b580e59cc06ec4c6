#include <windows.h>

#include "foundation/vdGDIPlusAPI.h"
#include "platform/ui/ResourceStream.h"
#include "skins/vdSkinsCore.h"

void TvdSkin::LoadFromResource(void* module) {
  TResourceStream stream(static_cast<HINSTANCE>(module), Name(), vdSkinResourceType);
  LoadFromStream(stream);
}

bool vdSkinPicturesAvailable() { return vdGpIsLibraryAvailable(); }
