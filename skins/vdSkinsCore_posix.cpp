// The host has no units loader and no GDI+: the skin module's start-up and
// shutdown run with its initialisation and finalisation, and an element
// holds no brush. Its order of names is fixed, unless text hooks replace it.
#include "platform/Errors.h"
#include "platform/Text.h"
#include "skins/vdSkinsCore.h"

void vdSkinsCoreRegisterUnit() { vdSkinsCoreStart(); }

void vdSkinsCoreUnregisterUnit() { vdSkinsCoreStop(); }

void TvdSkinElement::UpdateBrush() {}

void TvdSkin::LoadFromResource(void*) { throw Exception("Resource " + Name() + " not found"); }

// The host's order of names is fixed; hooks may replace it.
uint32_t vdSkinNameOrder() { return TextHooks().Compare ? 0 : 1; }
