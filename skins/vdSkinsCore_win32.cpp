#include <windows.h>

#include "foundation/vdGDIPlusAPI.h"
#include "platform/Text.h"
#include "platform/ui/ResourceStream.h"
#include "skins/vdSkinsCore.h"

namespace {

// The start-up ends by starting GDI+ and looking up the PNG encoder, which
// every skin read and saved later uses.
void StartCoreUnit() {
  vdSkinsCoreStart();
  vdGpIsLibraryAvailable();
  vdGpLookupPngEncoder();
}

}  // namespace

void vdSkinsCoreRegisterUnit() {
  if (TvdUnitsLoader* loader = vdSharedUnitsLoader()) loader->RegisterUnit(StartCoreUnit, vdSkinsCoreStop);
}

void vdSkinsCoreUnregisterUnit() {
  if (TvdUnitsLoader* loader = vdSharedUnitsLoader()) loader->UnregisterUnit(vdSkinsCoreStop);
}

void TvdSkin::LoadFromResource(void* module) {
  TResourceStream stream(static_cast<HINSTANCE>(module), Name(), vdSkinResourceType);
  LoadFromStream(stream);
}

bool vdSkinPicturesAvailable() { return vdGpIsLibraryAvailable(); }

// AnsiCompareStr orders as the user locale does, unless hooks replace it.
uint32_t vdSkinNameOrder() { return TextHooks().Compare ? 0 : uint32_t(GetUserDefaultLCID()); }
