// The smooth controls' style interfaces: what a host asks of a control to
// give it one of the shared colour looks. The splash screen takes both; the
// smooth label takes the presets and keeps its own look.
#pragma once

#include "platform/Interfaces.h"
#include "platform/ui/Graphics.h"

// The fill's background and border in two colours.
class ILuxColorTonesTarget : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{1F492643-6699-4F25-8B34-3233FA735036}");
  virtual void SetColorTones(TColor background, TColor border) = 0;
};

// One of the numbered style presets, 0 to 19.
class ILuxStylePresetTarget : public IInterface {
 public:
  static constexpr TGUID IID = StringToGUID("{11AC2DDC-C087-4298-AB6E-EA1B5017511B}");
  virtual void SetComponentStyle(int style) = 0;
};
