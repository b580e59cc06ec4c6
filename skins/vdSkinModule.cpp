#include "skins/vdSkinModule.h"

#include "foundation/vdGDIPlusAPI.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"

std::unique_ptr<TvdSkinLookAndFeelPainterInfo> TvdSkinModulePainter::CreatePainterData(
    std::unique_ptr<TvdSkin> skin) const {
  return std::make_unique<TvdSkinLookAndFeelPainterInfo>(std::move(skin));
}

TvdSkinLookAndFeelPainterInfo* TvdSkinModulePainter::GetPainterData() const {
  return vxGetStylePainterRegistry() ? data_ : nullptr;
}

void TvdSkinModulePainter::RegisterSkin() const {
  TvxExtendedStylePainters* registry = vxGetStylePainterRegistry();
  if (!registry || !vdGpIsLibraryAvailable()) return;
  std::unique_ptr<TvdSkinLookAndFeelPainterInfo> data;
  try {
    auto skin = std::make_unique<TvdSkin>(resourceName_);
    skin->LoadFromResource(GetModuleHandleA(nullptr));
    data = CreatePainterData(std::move(skin));
  } catch (const Exception&) {
    // A skin whose resource is missing or damaged is not offered; the
    // error must not end the program's start-up.
    return;
  }
  TvdSkinLookAndFeelPainterInfo* bound = data.get();
  // A refused name leaves the data here, freed on the way out.
  if (registry->RegisterPainter(skinName_, this, std::move(data))) data_ = bound;
}

void TvdSkinModulePainter::UnregisterSkin() const {
  TvxExtendedStylePainters* registry = vxGetStylePainterRegistry();
  if (!data_) return;
  data_ = nullptr;
  if (registry) registry->UnregisterPainter(skinName_);
}

void vdSkinModuleInitialize(void (*start)(), void (*stop)()) {
  if (TvdUnitsLoader* loader = vdSharedUnitsLoader()) loader->RegisterUnit(start, stop);
}

void vdSkinModuleFinalize(void (*stop)()) {
  if (TvdUnitsLoader* loader = vdSharedUnitsLoader()) loader->UnregisterUnit(stop);
}
