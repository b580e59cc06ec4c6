#include "skins/vdSkinModule.h"

#include "foundation/vdGDIPlusAPI.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"

void TvdSkinModulePainterInfo::Refresh() {
  vdSkinFlushPictures();
  TvdSkinLookAndFeelPainterInfo::Refresh();
}

std::unique_ptr<TvdSkinLookAndFeelPainterInfo> TvdSkinModulePainter::CreatePainterData(
    std::unique_ptr<TvdSkin> skin) const {
  return std::make_unique<TvdSkinModulePainterInfo>(std::move(skin));
}

TvdSkinLookAndFeelPainterInfo* TvdSkinModulePainter::GetPainterData() const {
  if (!vxGetStylePainterRegistry()) return nullptr;
  if (data_ && !loaded_) LoadSkin();
  return data_;
}

void TvdSkinModulePainter::LoadSkin() const {
  loaded_ = true;
  try {
    auto skin = std::make_unique<TvdSkin>(resourceName_);
    skin->LoadFromResource(GetModuleHandleA(nullptr));
    data_->SetSkin(std::move(skin));
  } catch (const Exception&) {
    // One damaged skin must not keep the program from going on: it is
    // simply no longer offered.
    data_ = nullptr;
    vxGetStylePainterRegistry()->UnregisterPainter(skinName_);
  }
}

void TvdSkinModulePainter::RegisterSkin() const {
  TvxExtendedStylePainters* registry = vxGetStylePainterRegistry();
  if (!registry || !vdGpIsLibraryAvailable()) return;
  if (!FindResourceA(GetModuleHandleA(nullptr), resourceName_, vdSkinResourceType)) return;
  std::unique_ptr<TvdSkinLookAndFeelPainterInfo> data = CreatePainterData(nullptr);
  TvdSkinLookAndFeelPainterInfo* bound = data.get();
  // A refused name leaves the data here, freed on the way out.
  if (registry->RegisterPainter(skinName_, this, std::move(data))) {
    data_ = bound;
    loaded_ = false;
  }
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
