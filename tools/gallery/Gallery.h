// The picture sheets: each sheet puts controls and painted elements on a
// page, and the gallery saves what the page shows as "<name>.png" in the
// current folder. A sheet registers itself from its own source file.
#pragma once

#include <functional>

#include "platform/DateTime.h"
#include "platform/ui/Forms.h"

namespace gallery {

constexpr int kPageWidth = 1000, kPageHeight = 740;

// Fills the page; what it creates is owned by the page.
using TSheetBuilder = std::function<void(TForm* page)>;
// The look a sheet is drawn in: the prefix's, or visual styles switched on
// (Wine's light theme) or off for it, whatever the prefix has.
enum class TSheetLook { Prefix, Themed, Classic };
// Returns a value so that a sheet can register from a namespace-scope
// initialiser.
bool RegisterSheet(const char* name, TSheetBuilder builder, TSheetLook look = TSheetLook::Prefix);

// Holds the program's clock at one moment while the page that owns it
// lives: sheets of dates show the same days on every run.
class TStillClock : public TComponent {
 public:
  TStillClock(TComponent* owner, TDateTime now) : TComponent(owner), saved_(SetClock([now] { return now; })) {}
  ~TStillClock() override { SetClock(saved_); }

 private:
  TClock saved_;
};

// A control that paints with a function: for elements that are painters,
// not controls.
class TPaintedArea : public TGraphicControl {
 public:
  TPaintedArea(TWinControl* parent, const TRect& bounds, std::function<void(TCanvas*)> paint);

 protected:
  void Paint() override { paint_(Canvas()); }

 private:
  std::function<void(TCanvas*)> paint_;
};

// Asks the check over the sheets (GalleryCheck.cpp) to find two areas of
// the sheet being built, in page coordinates, different: the pairs go into
// "<sheet>.probes.txt" beside the sheet. What names the pair in a failure.
void ExpectDifferent(const TRect& a, const TRect& b, const String& what);
// Asks the check to find the text in an area of the sheet being built (page
// coordinates) readable: at least the contrast needed
// (tools/ColorContrast.h) against what lies behind it.
void ExpectReadable(const TRect& text, double needed, const String& what);

// Tells the check that the texts in an area (page coordinates) are a
// disabled control's: greyed so that they read less, they need no
// contrast (the check asks the area to differ from the enabled state
// where the sheet pairs them with ExpectDifferent).
void ExpectDisabled(const TRect& area);

// The Office11 colours of the blue scheme while owner lives, the
// system's again when it goes.
void UseOffice11BlueScheme(TComponent* owner);

// A caption in the sheet's small font, black unless a dark page asks for
// another colour.
void Caption(TCanvas* canvas, int x, int y, const String& text, TColor color = clBlack);

// Starts the skins (and with them the Black skin's painter), once, from
// the first sheet that needs them until the gallery's modules stop.
void StartSkins();

// Starts the skins and the skinned forms' hook, once, likewise.
void StartSkinnedForms();

}  // namespace gallery
