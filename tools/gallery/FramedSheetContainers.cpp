// The framed containers' and edits' sheet: panel faces, frames and grids,
// the six group-box styles, framed edits in each state, the numeric edit
// with its drop button, the calculator, and balloon hints in each corner.
#include <memory>

#include "framed/FmBHints.h"
#include "framed/FmPopups.h"
#include "framed/FmEdit.h"
#include "framed/FmPanel.h"
#include "tools/gallery/FramedSheet.h"
#include "tools/gallery/Gallery.h"

namespace framed_containers_sheet {

using gallery::Caption;
using gallery::TPaintedArea;

using framed_sheet::UseFont;

// Every panel starts at 110 by 70 with a regular 11-pixel black font; callers then change frames,
// faces and alignment.
TFmPanel* Panel(TForm* page, int x, int y, const char* caption) {
  auto* p = new TFmPanel(page);
  p->SetParent(page);
  p->SetBounds(x, y, 110, 70);
  UseFont(p->Font(), -11, 0, clBlack);
  p->SetCaption(caption);
  return p;
}

// The eight panels stand in one row, 120 pixels apart, from x = 10 to x = 850.
void Panels(TForm* page) {
  new TPaintedArea(page, TRect(10, 6, 990, 20), [](TCanvas* c) {
    Caption(c, 0, 0, "Panels: raised, lowered and grooved frames, rounded, gradient faces, grids, top-left caption");
  });
  Panel(page, 10, 24, "Raised");
  TFmPanel* lowered = Panel(page, 130, 24, "Lowered + inner");
  lowered->SetBorderOuter(fsLowered);
  // The raised inner frame sits inside the lowered outer one, with a two-pixel border between
  // them.
  lowered->SetBorderInner(fsRaised);
  lowered->SetBorderWidth(2);
  TFmPanel* groove = Panel(page, 250, 24, "Groove, 2 sides");
  groove->SetBorderOuter(fsGroove);
  // Only the top and bottom get the groove, so the side mask is what this cell shows.
  groove->SetBorderSides(sdTop | sdBottom);
  TFmPanel* rounded = Panel(page, 370, 24, "Flat rounded");
  rounded->SetBorderOuter(fsFlatRounded);
  rounded->SetColor(clWindow);
  TFmPanel* gradient = Panel(page, 490, 24, "Gradient");
  gradient->SetVisualStyle(vsGradient);
  // The colour style is set to custom so the start and stop colours given next are the ones the
  // gradient uses.
  gradient->SetGradientColorStyle(gcsCustom);
  gradient->SetGradientColorStart(clWhite);
  gradient->SetGradientColorStop(RGBColor(120, 160, 220));
  TFmPanel* office = Panel(page, 610, 24, "Scheme colours");
  office->SetVisualStyle(vsGradient);
  // This gradient uses the scheme's colours and sets no start or stop colour of its own.
  office->SetGradientColorStyle(gcsMSOffice);
  office->SetBorderOuter(fsFlat);
  // The empty caption leaves the default grid unobscured.
  TFmPanel* dots = Panel(page, 730, 24, "");
  dots->SetShowGrid(true);
  TFmPanel* lines = Panel(page, 850, 24, "Top left");
  lines->SetShowGrid(true);
  // Dotted lines and a caption held at the top left, four pixels in, set this cell apart from the
  // plain grid beside it.
  lines->SetGridStyle(gsDottedLines);
  lines->SetAlignment(taLeftJustify);
  lines->SetAlignmentVertical(avTop);
  lines->SetTextMargin(4);
}

// Two rows of six boxes, classic on the first row and visual styles on the second; boxes are 163
// apart, so the last (s = 5) runs from 825 to 975.
void GroupBoxes(TForm* page) {
  new TPaintedArea(page, TRect(10, 100, 990, 114), [](TCanvas* c) {
    Caption(c, 0, 0, "Group boxes: Standard, Custom, TopLine, Flat, Banner, Underline; classic, then visual styles");
  });
  // Indexed by s, so the six names must follow the group style enum's order from gsStandard to
  // gsUnderline.
  const char* const names[] = {"Standard", "Custom", "TopLine", "Flat", "Banner", "Underline"};
  for (int row = 0; row < 2; ++row)
    for (int s = gsStandard; s <= gsUnderline; ++s) {
      auto* box = new TFmGroupBox(page);
      box->SetParent(page);
      box->SetBounds(10 + s * 163, 118 + row * 86, 150, 78);
      UseFont(box->Font(), -11, fsBold, RGBColor(26, 66, 132));
      box->SetGroupStyle(TFmGroupBoxStyle(s));
      box->SetCaption(names[s]);
      box->SetVisualStyle(row == 0 ? vsClassic : vsWinXP);
      if (s == gsCustom) box->SetBorderOuter(fsLowered);
      // Standard and Banner show a check box; the Banner on the second row is unchecked, so both
      // check states appear.
      if (s == gsStandard || s == gsBanner) box->SetShowCheckBox(true);
      if (s == gsBanner && row == 1) box->SetChecked(false);
      // The child edit belongs to the box, so (12, 44) is measured from the box's corner and it
      // shows how each style lays out its contents.
      auto* inside = new TFmEdit(box);
      inside->SetParent(box);
      inside->SetBounds(12, 44, 100, 21);
      inside->SetText("child");
    }
}

// Every edit gets the custom visible frame, so each cell differs only in the one state its caller
// sets.
TFmEdit* Edit(TForm* page, int x, int y, const char* text) {
  auto* e = new TFmEdit(page);
  e->SetParent(page);
  e->SetBounds(x, y, 110, 22);
  UseFont(e->Font(), -12, 0, clBlack);
  e->SetFrameVisible(true);
  e->SetFramingPreference(fpCustomFraming);
  e->SetText(text);
  return e;
}

void Edits(TForm* page) {
  new TPaintedArea(page, TRect(10, 292, 990, 306), [](TCanvas* c) {
    Caption(c, 0, 0, "Framed edits: normal, hot (bold frame), focused colour, read-only, disabled, lowered frame, "
                     "themed border, numeric with drop button");
  });
  Edit(page, 10, 310, "Normal");
  TFmEdit* hot = Edit(page, 130, 310, "Hot");
  hot->SetFrameHotTrack(true);
  hot->SetFrameHotColor(RGBColor(10, 36, 106));
  // The mouse-enter message puts the edit in its hot state without a real pointer, so its bold
  // frame shows in the capture.
  hot->Perform(CM_MOUSEENTER);
  TFmEdit* focused = Edit(page, 250, 310, "Focused");
  focused->SetFocusColor(RGBColor(255, 255, 210));
  // The enter message gives the edit its focus colour without moving the real focus to it.
  focused->Perform(CM_ENTER);
  TFmEdit* readOnly = Edit(page, 370, 310, "Read-only");
  readOnly->SetReadOnly(true);
  TFmEdit* disabled = Edit(page, 490, 310, "Disabled");
  disabled->SetEnabled(false);
  TFmEdit* lowered = Edit(page, 610, 310, "Lowered");
  lowered->SetFrameStyle(fsLowered);
  TFmEdit* themed = Edit(page, 730, 310, "Themed");
  // Switching to visual-style framing replaces the custom framing that Edit set.
  themed->SetFramingPreference(fpXPThemes);
  // The numeric edit is set up by hand because it is not a TFmEdit; it is 130 wide to leave room
  // for its drop button.
  auto* numeric = new TFmNumericEdit(page);
  numeric->SetParent(page);
  numeric->SetBounds(850, 310, 130, 22);
  UseFont(numeric->Font(), -12, 0, clBlack);
  numeric->SetFrameVisible(true);
  numeric->SetFramingPreference(fpCustomFraming);
  numeric->SetCalculatorVisible(true);
  // A negative seven-digit value exercises both the sign and the digit grouping in the narrow box.
  numeric->SetValue(-1234567);
}

void Calculators(TForm* page) {
  new TPaintedArea(page, TRect(10, 346, 400, 360), [](TCanvas* c) {
    Caption(c, 0, 0, "Calculator after 12 + 3; popup keys");
  });
  auto* calc = new TFmCalculator(page);
  calc->SetParent(page);
  calc->SetLeft(10);
  calc->SetTop(364);
  calc->SetThemeAware(false);
  // Pressing 1, 2, add and 3 leaves the calculator in the state after typing 12 + 3, as its
  // caption says.
  for (int cell : {1, 2, int(ccAdd), 3}) calc->PressCell(cell);
  auto* popup = new TFmCalculator(page);
  popup->SetParent(page);
  popup->SetLeft(170);
  popup->SetTop(364);
  // The popup calculator takes a flat frame, bold buttons and two custom key colours, and shows a
  // set result instead of pressed keys.
  popup->SetIsPopup(true);
  popup->SetBorderOuter(fsFlat);
  popup->SetThemeAware(false);
  popup->SetBoldButtons(true);
  popup->CalculatorColors()->SetColor(3, RGBColor(220, 230, 250));
  popup->CalculatorColors()->SetColor(5, RGBColor(250, 225, 200));
  popup->SetResult(1.5);
}

// A balloon drawn as its window would show it at anchor (screen
// coordinates), clipped to the window's region.
void Balloon(TForm* page, const TRect& area, TPoint anchor, TFmHintCorner corner, bool showBalloon,
             const char* text) {
  // The hint window is owned by the page and is placed as a 10 by 10 box at the anchor;
  // CalcHintRect and ActivateHint then size and show it there, which gives it the shape and corner
  // it would have on screen.
  auto* hint = new TFmCustomHintWindow(page);
  hint->SetCorner(corner);
  hint->SetShowBalloon(showBalloon);
  hint->SetFrameColor(cl3DDkShadow);
  hint->SetColor(clInfoBk);
  UseFont(hint->Font(), -11, 0, clInfoText);
  hint->SetBounds(anchor.X, anchor.Y, 10, 10);
  const TRect r = hint->CalcHintRect(0, text, nullptr);
  hint->ActivateHint(r, text);
  // Hidden at once, so the live window does not cover the page in the capture; the painted area
  // below draws its picture instead.
  ShowWindow(hint->Handle(), SW_HIDE);
  // The painted area keeps the hint and the text pointer; callers pass string literals, which last
  // as long as the program.
  new TPaintedArea(page, area, [hint, text](TCanvas* c) {
    Caption(c, 0, 0, text);
    TBitmap picture;
    picture.SetSize(hint->Width(), hint->Height());
    // The bitmap is filled with the face colour first, so the parts outside the balloon's region
    // show the page colour.
    picture.Canvas()->Brush()->SetColor(clBtnFace);
    picture.Canvas()->FillRect(TRect(0, 0, hint->Width(), hint->Height()));
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // If the window has no region, GetWindowRgn returns ERROR and the whole rectangle is painted;
    // SelectClipRgn keeps its own copy, so the region can be deleted straight after.
    if (GetWindowRgn(hint->Handle(), region) != ERROR) SelectClipRgn(picture.Canvas()->Handle(), region);
    DeleteObject(region);
    hint->PaintTo(picture.Canvas()->Handle(), 0, 0);
    // The clip is removed before the picture is drawn under the caption at (4, 16).
    SelectClipRgn(picture.Canvas()->Handle(), nullptr);
    c->Draw(4, 16, &picture);
  });
}

void Balloons(TForm* page) {
  new TPaintedArea(page, TRect(330, 346, 990, 360), [](TCanvas* c) {
    Caption(c, 0, 0, "Balloon hints: each corner, flipped below at the top edge, and without balloon");
  });
  // The first four balloons share the anchor (500, 400) and differ only in corner; the fifth moves
  // the anchor to y = 5 so an upper corner has no room above it.
  Balloon(page, TRect(330, 364, 540, 460), {500, 400}, hcLowerRight, true, "Lower right: below, tail up-left");
  Balloon(page, TRect(550, 364, 760, 460), {500, 400}, hcLowerLeft, true, "Lower left: below, tail up-right");
  Balloon(page, TRect(770, 364, 990, 460), {500, 400}, hcUpperLeft, true, "Upper left: above, tail down-right");
  Balloon(page, TRect(330, 470, 540, 566), {500, 400}, hcUpperRight, true, "Upper right: above, tail down-left");
  Balloon(page, TRect(550, 470, 760, 566), {500, 5}, hcUpperRight, true, "Upper right at the top: flipped");
  Balloon(page, TRect(770, 470, 990, 566), {500, 400}, hcUpperRight, false, "No balloon: a plain tip");
}

// Dock sites: clients stacked under captioned grabbers (two of them nested
// side by side in one zone, splitters between the zones), side by side with
// the grabbers on the left in a site along its parent's top, and the plain
// grabbers without captions.
void DockedPanels(TForm* page) {
  new TPaintedArea(page, TRect(10, 580, 990, 594), [](TCanvas* c) {
    Caption(c, 0, 0, "Dock sites: grabbers with captions on top and nested zones, on the left along a top edge, plain grabbers");
  });
  // Each client is parented to the page before ManualDock moves it into the site; side and beside
  // choose its zone, and the client is returned so a later call can dock beside it.
  auto dock = [page](TWinControl* site, const char* caption, TAlign side = alNone, TControl* beside = nullptr) {
    auto* client = new TFmPanel(page);
    UseFont(client->Font(), -11, 0, clBlack);
    client->SetCaption(caption);
    client->SetBorderOuter(fsNone);
    client->SetColor(clWindow);
    client->SetParent(page);
    ManualDock(client, site, side, beside);
    return client;
  };
  TFmPanel* stacked = Panel(page, 10, 598, "");
  stacked->SetBounds(10, 598, 300, 130);
  stacked->SetDockSite(true);
  dock(stacked, "Properties");
  // Output and Log share the lower zone side by side.
  dock(stacked, "Log", alRight, dock(stacked, "Output"));
  TFmPanel* holder = Panel(page, 330, 598, "");
  holder->SetBounds(330, 598, 320, 130);
  holder->SetBorderOuter(fsNone);
  // Aligned to the holder's top at a height of 80, this site runs along its parent's top edge.
  TFmPanel* along = new TFmPanel(page);
  along->SetParent(holder);
  along->SetAlign(alTop);
  along->SetHeight(80);
  along->SetDockSite(true);
  dock(along, "Files");
  dock(along, "Search");
  TFmPanel* plain = Panel(page, 670, 598, "");
  plain->SetBounds(670, 598, 300, 130);
  // Captions go off before the panel becomes a dock site, so Notes and Tasks are docked under
  // plain grabbers.
  plain->SetShowDockClientCaptions(false);
  plain->SetDockSite(true);
  dock(plain, "Notes");
  dock(plain, "Tasks");
}

// Registers the builder under "framed_containers" during static initialisation; the builder draws
// the six sections in page order, top to bottom.
const bool registered = gallery::RegisterSheet("framed_containers", [](TForm* page) {
  Panels(page);
  GroupBoxes(page);
  Edits(page);
  Calculators(page);
  Balloons(page);
  DockedPanels(page);
});

}  // namespace framed_containers_sheet
