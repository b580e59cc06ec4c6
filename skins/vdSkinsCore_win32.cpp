#include <windows.h>

#include "foundation/vdGDIPlusAPI.h"
#include "platform/ui/ResourceStream.h"
#include "skins/vdSkinsCore.h"

namespace {

// The resources of the program's own module stay where they are as long as
// it runs: a skin read from one keeps its pictures in place. Those of a
// library may go with it.
class TSkinResourceStream : public TResourceStream {
 public:
  TSkinResourceStream(HINSTANCE instance, const String& name)
      : TResourceStream(instance, name, vdSkinResourceType), lasting_(instance == GetModuleHandleA(nullptr)) {}
  const uint8_t* LastingMemory() override { return lasting_ ? Memory() : nullptr; }

 private:
  bool lasting_;
};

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
  TSkinResourceStream stream(static_cast<HINSTANCE>(module), Name());
  LoadFromStream(stream);
}

bool vdSkinPicturesAvailable() { return vdGpIsLibraryAvailable(); }
