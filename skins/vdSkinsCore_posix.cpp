// The host has no units loader and no GDI+: the skin module's start-up and
// shutdown run with its initialisation and finalisation, and an element
// holds no brush.
#include "skins/vdSkinsCore.h"

void vdSkinsCoreRegisterUnit() { vdSkinsCoreStart(); }

void vdSkinsCoreUnregisterUnit() { vdSkinsCoreStop(); }

void TvdSkinElement::UpdateBrush() {}
