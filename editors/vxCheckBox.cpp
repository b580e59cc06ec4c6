// The check-box editor: its properties (the three state values and their
// rules), the value-to-state mapping, the toggle, the mouse, Space and
// accelerator input, the layout of the square and the caption, and the
// painting of both.
#include "editors/vxCheckBox.h"

#include <algorithm>

#include "editors/vxEditPaint.h"
#include "editors/vxEditUtils.h"
#include "editors/vxEditViewData.h"
#include "editors/vxVariants.h"
#include "editors/vxEditConsts.h"
#include "foundation/vxGraphicsBlend.h"
#include "foundation/vxLookAndFeelPaintersNative.h"

namespace {

// The square is this far from the client edge; the caption starts this far
// right of the square.
constexpr int kCheckInset = 2;
constexpr int kCaptionGap = 3;

TvxButtonState ButtonStateOf(TvxCheckBoxBoxState box) {
  static constexpr TvxButtonState kStates[] = {vxbsNormal, vxbsHot, vxbsPressed, vxbsDisabled};
  return kStates[box];
}

// A check box has no editor border in any look: neither the style's border
// nor its transparent border takes room or is drawn.
class TvxCustomCheckBoxViewData : public TvxCustomEditViewData {
 public:
  using TvxCustomEditViewData::TvxCustomEditViewData;
  const char* ClassName() const override { return "TvxCustomCheckBoxViewData"; }
  TvxEditBorderStyle GetEffectiveBorderStyle() override { return ebsNone; }
  TRect GetBorderExtent() override { return IsInplace() ? InplaceOffsets : TRect(); }
  bool IsShadowDrawn() override { return false; }
  void CompleteViewInfo(TvxCustomEditViewInfo& viewInfo) override {
    viewInfo.SetEditBorderStyle(ebsNone);
    TvxCustomEditViewData::CompleteViewInfo(viewInfo);
    // The caption stands on the skin's content, not in an editor field.
    TvxLookAndFeelPainterClass skin = SkinPainter();
    if (skin && Enabled && !CurrentStyle()->HasAssignedValue(svTextColor)) viewInfo.TextColor = skin->ContentTextColor();
  }
};

}  // namespace

int vxCheckThemeState(TvxCheckBoxState state, TvxCheckBoxBoxState box) { return int(state) * 4 + int(box) + 1; }

int vxCheckGlyphCellIndex(TvxCheckBoxState state, TvxCheckBoxBoxState box, int count) {
  constexpr int kCellsPerSet = 3;
  const int index = box == cbbsPressed ? kCellsPerSet + int(state) : int(state);
  if (index < count) return index;
  // A strip shorter than a set would otherwise be read past its end.
  return index % std::min(count, kCellsPerSet);
}

bool vxCheckGlyphUsable(const TBitmap* glyph, int count) {
  return glyph && !glyph->Empty() && count >= 1 && count <= glyph->Width();
}

namespace {

// The cell, vertically centred in r, over what lies there, in the strip's
// transparency; greyed when disabled.
void DrawGlyphCell(TvxCanvas* canvas, const TRect& r, TBitmap* glyph, int count, int index, bool disabled) {
  const int width = std::min(glyph->Width() / count, r.Width());
  const int height = std::min(glyph->Height(), r.Height());
  TBitmap cell;
  cell.SetSize(width, height);
  cell.SetTransparentColor(glyph->TransparentColor());
  BitBlt(cell.Canvas()->Handle(), 0, 0, width, height, glyph->Canvas()->Handle(), index * (glyph->Width() / count), 0,
         SRCCOPY);
  const TRect dest = vxRectFromBounds(r.Left, r.Top + (r.Height() - height) / 2, width, height);
  vxDrawGlyphOrImage(canvas->DeviceContext(), dest, r, true, clNone, nullptr, false,
                     disabled ? vxgdmDisabled : vxgdmNormal, -1, nullptr, &cell);
}

// The system bitmap of check-box glyphs (4 columns, 3 rows): the first
// cell of the top row is the unchecked box, the second the checked one.
constexpr WORD kSystemCheckBoxesBitmap = 32759;

HBITMAP& CheckMarkMaskHandle() {
  static HBITMAP mask = nullptr;
  return mask;
}

// The frame inside the ring: 1 or 2 pixels by style.
void DrawSquareFrame(TvxCanvas* canvas, const TRect& r, const TvxCheckBoxFrame& frame, TvxCheckBoxBoxState box) {
  switch (frame.Style) {
    case ebsNone: return;
    case ebsSingle: return canvas->DrawFrameSides(r, frame.Color, 1, vxAllBorders, false);
    case ebsThick: return canvas->DrawFrameSides(r, frame.Color, 2, vxAllBorders, false);
    case ebsFlat:
      canvas->DrawEdge3D(r, true, true, vxAllBorders);
      return canvas->DrawFrameSides(vxInflatedRect(r, -1, -1), clBtnFace, 1, vxAllBorders, false);
    case ebs3D:
      canvas->DrawEdge3D(r, true, true, vxAllBorders);
      return canvas->DrawTwoToneBorders(vxInflatedRect(r, -1, -1), cl3DDkShadow, cl3DLight, vxAllBorders, 1);
    case ebsUltraFlat:
    case ebsOffice11: {
      const bool office11 = frame.Style == ebsOffice11;
      const bool lit = box == cbbsHot || box == cbbsPressed || (frame.DesignMode && box != cbbsDisabled) ||
                       (box == cbbsNormal && frame.Focused);
      TColor color = lit ? vxEditHighlightedBorderColor(office11) : clBtnShadow;
      if (office11 && box == cbbsNormal && !frame.Focused && !frame.DesignMode) color = clBtnText;
      return canvas->DrawFrameSides(r, color, 1, vxAllBorders, false);
    }
  }
}

// The mask's mark in color over inside, placed as the system places it in
// its own square (two pixels of frame), where the mask is black.
void DrawMaskedMark(TvxCanvas* canvas, const TRect& inside, TColor color) {
  HBITMAP mask = vxCheckMarkMask();
  if (!mask) return;
  BITMAP info{};
  GetObjectA(mask, sizeof(info), &info);
  HDC dc = canvas->DeviceContext();
  HDC maskDC = CreateCompatibleDC(dc);
  HGDIOBJ oldMask = SelectObject(maskDC, mask);
  canvas->PushSavedDC();
  canvas->IntersectClipWithRect(inside);
  SelectObject(dc, vxCachedSolidBrush(color));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  // Destination where the mask is white, the brush where it is black.
  constexpr DWORD kBrushWhereMaskIsBlack = 0xB8074A;
  BitBlt(dc, inside.Left - 2, inside.Top - 2, info.bmWidth, info.bmHeight, maskDC, 0, 0, kBrushWhereMaskIsBlack);
  canvas->PopSavedDC();
  SelectObject(maskDC, oldMask);
  DeleteDC(maskDC);
}

// The inside of a drawn square (r less two pixels): the flat looks fill it
// in their face colour and put the mask's mark on it; the others let the
// system draw its check box there, its own frame clipped away.
void DrawSquareMark(TvxCanvas* canvas, const TRect& inside, TvxCheckBoxState state, TvxCheckBoxBoxState box,
                    TvxCheckBoxNullValueShowingStyle nullStyle, const TvxCheckBoxFrame& frame) {
  const bool marked = state == cbsChecked || (state == cbsGrayed && nullStyle == nssGrayedChecked);
  if (frame.Style == ebsUltraFlat || frame.Style == ebsOffice11) {
    const bool office11 = frame.Style == ebsOffice11;
    TColor face = clWindow;
    if (box == cbbsDisabled || (state == cbsGrayed && nullStyle == nssInactive)) face = clBtnFace;
    if (box == cbbsHot || box == cbbsPressed) face = vxEditFlatButtonFaceColor(box == cbbsPressed, office11);
    canvas->FillAreaWithColor(inside, face);
    if (marked) DrawMaskedMark(canvas, inside, state == cbsChecked && box != cbbsDisabled ? clBtnText : clBtnShadow);
    return;
  }
  UINT flags = DFCS_BUTTONCHECK;
  if (box == cbbsDisabled) {
    flags = DFCS_BUTTON3STATE | DFCS_PUSHED | (marked ? DFCS_CHECKED : DFCS_INACTIVE);
  } else {
    if (state == cbsChecked) flags |= DFCS_CHECKED;
    if (state == cbsGrayed) flags |= DFCS_BUTTON3STATE | (nullStyle == nssInactive ? DFCS_INACTIVE : DFCS_CHECKED);
    if (box == cbbsPressed) flags |= DFCS_PUSHED;
  }
  if (frame.Style != ebs3D) flags |= DFCS_FLAT;
  canvas->PushSavedDC();
  canvas->IntersectClipWithRect(inside);
  RECT system = vxInflatedRect(inside, 2, 2);
  DrawFrameControl(canvas->DeviceContext(), &system, DFC_BUTTON, flags);
  canvas->PopSavedDC();
}

}  // namespace

TvxEditBorderStyle vxCheckBoxFrameStyle(TvxEditBorderStyle border, bool hotTracked) {
  if (!hotTracked) return border;
  switch (border) {
    case ebsNone: return ebsFlat;
    case ebsSingle: return ebsThick;
    case ebsFlat: return ebs3D;
    default: return border;
  }
}

void vxLoadCheckMarkMask() {
  vxFreeCheckMarkMask();
  const TSize size = vxSystemCheckBoxSize();
  HBITMAP boxes = LoadBitmapA(nullptr, MAKEINTRESOURCEA(kSystemCheckBoxesBitmap));
  if (!boxes) return;
  if (size.cx > 0 && size.cy > 0) {
    HDC source = CreateCompatibleDC(nullptr), target = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    HGDIOBJ oldSource = SelectObject(source, boxes), oldTarget = SelectObject(target, mask);
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        const bool agree = GetPixel(source, x, y) == GetPixel(source, size.cx + x, y);
        SetPixel(target, x, y, agree ? RGB(255, 255, 255) : RGB(0, 0, 0));
      }
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteDC(source);
    DeleteDC(target);
    CheckMarkMaskHandle() = mask;
  }
  DeleteObject(boxes);
}

void vxFreeCheckMarkMask() {
  if (HBITMAP& mask = CheckMarkMaskHandle()) {
    DeleteObject(mask);
    mask = nullptr;
  }
}

HBITMAP vxCheckMarkMask() { return CheckMarkMaskHandle(); }

void vxDrawCheckBoxSquare(TvxCanvas* canvas, const TRect& r, TvxCheckBoxState state, TvxCheckBoxBoxState box,
                          TvxLookAndFeelPainterClass painter, TColor background, bool fill,
                          TvxCheckBoxNullValueShowingStyle nullStyle, TBitmap* glyph, int glyphCount,
                          const TvxCheckBoxFrame* frame) {
  if (state == cbsGrayed && nullStyle == nssUnchecked) state = cbsUnchecked;
  if (vxCheckGlyphUsable(glyph, glyphCount)) {
    if (fill && background != clNone) canvas->FillAreaWithColor(r, background);
    DrawGlyphCell(canvas, r, glyph, glyphCount, vxCheckGlyphCellIndex(state, box, glyphCount), box == cbbsDisabled);
    return;
  }
  if (frame) {
    const int ring = 2 - vxBorderStyleWidth(TvxContainerBorderStyle(frame->Style));
    if (fill && background != clNone && ring > 0)
      canvas->DrawFrameSides(r, background, ring, vxAllBorders, false);
    DrawSquareFrame(canvas, vxInflatedRect(r, -ring, -ring), *frame, box);
    DrawSquareMark(canvas, vxInflatedRect(r, -2, -2), state, box, nullStyle, *frame);
    return;
  }
  if (fill && background != clNone) canvas->FillAreaWithColor(r, background);
  TvxButtonState button = ButtonStateOf(box);
  if (state == cbsGrayed && nullStyle == nssInactive) {
    state = cbsUnchecked;
    button = vxbsDisabled;
  }
  painter->PaintCheckBox(canvas, r, button, state);
}

// --- Properties -----------------------------------------------------------------------------------

TvxCustomCheckBoxProperties::TvxCustomCheckBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomEditProperties(owner, cls) {}

TvxCustomEditPropertiesClass TvxCustomCheckBoxProperties::ClassInfo() {
  using P = TvxCustomCheckBoxProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomCheckBoxProperties", TvxCustomEditProperties::ClassInfo(),
      {
          BooleanProp<P>("AllowGrayed", [](const P& p) { return p.AllowGrayed(); },
                         [](P& p, bool v) { p.SetAllowGrayed(v); }, false),
          OrdinalProp<P>(
              "GlyphCount", TPropKind::Integer, [](const P& p) { return int64_t(p.GlyphCount()); },
              [](P& p, int64_t v) { p.SetGlyphCount(int(v)); }, 6),
          BooleanProp<P>("ImmediatePost", [](const P& p) { return p.ImmediatePost(); },
                         [](P& p, bool v) { p.SetImmediatePost(v); }, false),
          OrdinalProp<P>(
              "NullStyle", TPropKind::Enum, [](const P& p) { return int64_t(p.NullStyle()); },
              [](P& p, int64_t v) { p.SetNullStyle(TvxCheckBoxNullValueShowingStyle(v)); }, nssGrayedChecked,
              {"nssUnchecked", "nssInactive", "nssGrayedChecked"}),
      },
      [](TPersistent* owner) { return std::make_unique<TvxCustomCheckBoxProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
  return &info;
}

void TvxCustomCheckBoxProperties::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TvxCustomCheckBoxProperties*>(source)) {
    allowGrayed_ = other->allowGrayed_;
    immediatePost_ = other->immediatePost_;
    nullStyle_ = other->nullStyle_;
    glyphCount_ = other->glyphCount_;
    if (other->glyph_) Glyph()->Assign(other->glyph_.get());
    displayChecked_ = other->displayChecked_;
    displayUnchecked_ = other->displayUnchecked_;
    displayGrayed_ = other->displayGrayed_;
    SetStateValues(other->valueChecked_, other->valueUnchecked_, other->valueGrayed_);
  }
  TvxCustomEditProperties::Assign(source);
}

#define VX_CHECK_SETTER(Name, Type, field)                   \
  void TvxCustomCheckBoxProperties::Set##Name(Type value) { \
    if (field == value) return;                             \
    field = value;                                          \
    NotifyPropertiesChange();                               \
  }
VX_CHECK_SETTER(AllowGrayed, bool, allowGrayed_)
VX_CHECK_SETTER(ImmediatePost, bool, immediatePost_)
VX_CHECK_SETTER(NullStyle, TvxCheckBoxNullValueShowingStyle, nullStyle_)
VX_CHECK_SETTER(DisplayChecked, const String&, displayChecked_)
VX_CHECK_SETTER(DisplayUnchecked, const String&, displayUnchecked_)
VX_CHECK_SETTER(DisplayGrayed, const String&, displayGrayed_)
#undef VX_CHECK_SETTER

TBitmap* TvxCustomCheckBoxProperties::Glyph() {
  if (!glyph_) glyph_ = std::make_unique<TBitmap>();
  return glyph_.get();
}

void TvxCustomCheckBoxProperties::SetGlyph(const TBitmap* value) {
  Glyph()->Assign(value);
  NotifyPropertiesChange();
}

void TvxCustomCheckBoxProperties::SetGlyphCount(int value) {
  if (value < 1 || value == glyphCount_) return;
  glyphCount_ = value;
  if (glyph_) NotifyPropertiesChange();
}

bool TvxCustomCheckBoxProperties::IsNewStateValue(const Variant& value, bool nullAllowed) const {
  const auto* owner = dynamic_cast<const TComponent*>(GetOwner());
  if (owner && owner->IsLoading()) return true;
  if (VarIsNull(value) && !nullAllowed) return false;
  return !vxVariantsEqualWithSameType(value, valueChecked_) && !vxVariantsEqualWithSameType(value, valueUnchecked_) &&
         !vxVariantsEqualWithSameType(value, valueGrayed_);
}

void TvxCustomCheckBoxProperties::SetValueChecked(const Variant& value) {
  if (!IsNewStateValue(value, false)) return;
  valueChecked_ = value;
  NotifyPropertiesChange();
}

void TvxCustomCheckBoxProperties::SetValueUnchecked(const Variant& value) {
  if (!IsNewStateValue(value, false)) return;
  valueUnchecked_ = value;
  NotifyPropertiesChange();
}

void TvxCustomCheckBoxProperties::SetValueGrayed(const Variant& value) {
  if (!IsNewStateValue(value, true)) return;
  valueGrayed_ = value;
  NotifyPropertiesChange();
}

void TvxCustomCheckBoxProperties::SetStateValues(const Variant& checked, const Variant& unchecked,
                                                 const Variant& grayed) {
  if (VarIsNull(checked) || VarIsNull(unchecked) || vxVariantsEqualWithSameType(checked, unchecked) ||
      vxVariantsEqualWithSameType(checked, grayed) || vxVariantsEqualWithSameType(unchecked, grayed))
    return;
  valueChecked_ = checked;
  valueUnchecked_ = unchecked;
  valueGrayed_ = grayed;
  NotifyPropertiesChange();
}

TvxCheckBoxState TvxCustomCheckBoxProperties::GetCheckState(const Variant& value) const {
  if (vxCompareVariantsEqual(value, valueChecked_)) return cbsChecked;
  if (vxCompareVariantsEqual(value, valueUnchecked_)) return cbsUnchecked;
  return cbsGrayed;
}

Variant TvxCustomCheckBoxProperties::StateValue(int state) const {
  switch (state) {
    case cbsUnchecked: return valueUnchecked_;
    case cbsChecked: return valueChecked_;
    case cbsGrayed: return valueGrayed_;
  }
  return Variant();
}

bool TvxCustomCheckBoxProperties::AreEditValuesEqual(const Variant& a, const Variant& b) {
  return GetCheckState(a) == GetCheckState(b);
}

String TvxCustomCheckBoxProperties::GetDisplayTextFor(const Variant& value, bool, bool) {
  switch (GetCheckState(value)) {
    case cbsChecked: return displayChecked_;
    case cbsUnchecked: return displayUnchecked_;
    default: return displayGrayed_;
  }
}

bool TvxCustomCheckBoxProperties::IsEditValueValid(const Variant& value) {
  return vxVariantsEqualWithSameType(value, valueChecked_) || vxVariantsEqualWithSameType(value, valueUnchecked_) ||
         vxVariantsEqualWithSameType(value, valueGrayed_);
}

TvxCustomEditViewDataClass TvxCustomCheckBoxProperties::GetViewDataClass() {
  return [](TvxCustomEditProperties* properties, TvxCustomEditStyle* style, bool inplace) {
    return std::make_unique<TvxCustomCheckBoxViewData>(properties, style, inplace);
  };
}

// --- The control ----------------------------------------------------------------------------------

TvxCustomEditClass TvxCustomCheckBox::ClassInfo() {
  using C = TvxCustomCheckBox;
  // A check box does not size itself unless asked: its stored default says so.
  static const TvxEditClassInfo info(
      "TvxCustomCheckBox", TvxCustomEdit::ClassInfo(),
      {BooleanProp<C>("AutoSize", [](const C& c) { return c.AutoSize(); }, [](C& c, bool v) { c.SetAutoSize(v); },
                      false)},
      {}, TvxCustomCheckBoxProperties::ClassInfo());
  return &info;
}

TvxCustomEditClass TvxCheckBox::ClassInfo() {
  using C = TvxCheckBox;
  static const TvxEditClassInfo info(
      "TvxCheckBox", TvxCustomCheckBox::ClassInfo(),
      {
          OrdinalProp<C>(
              "State", TPropKind::Enum, [](const C& c) { return int64_t(const_cast<C&>(c).State()); },
              [](C& c, int64_t v) { c.SetState(TvxCheckBoxState(v)); }, cbsUnchecked,
              {"cbsUnchecked", "cbsChecked", "cbsGrayed"}),
      },
      [](TComponent* owner) { return new TvxCheckBox(owner); }, TvxCustomCheckBoxProperties::ClassInfo());
  return &info;
}

TvxCustomCheckBox::TvxCustomCheckBox(TComponent* owner, TvxCustomEditClass cls) : TvxCustomEdit(owner, cls) {
  SetControlStyle((ControlStyle() | csCaptureMouse) & ~(csClickEvents | csDoubleClicks));
  SetTabStop(true);
  SetWidth(121);
  SetAutoSize(false);
  // The container asked before this class was there.
  if (!IsEmbeddedEditor() && !Style()->HasAssignedValue(svColor)) SetParentColor(true);
  LockValueChange(true);
  StoreEditValue(CheckProperties()->ValueUnchecked());
  LockValueChange(false);
}

TvxCustomCheckBoxProperties* TvxCustomCheckBox::CheckProperties() const {
  return static_cast<TvxCustomCheckBoxProperties*>(Properties());
}

TvxCheckBoxState TvxCustomCheckBox::State() {
  auto* properties = static_cast<TvxCustomCheckBoxProperties*>(ResolveActiveProperties());
  return properties->GetCheckState(GetEditValue());
}

void TvxCustomCheckBox::SetState(TvxCheckBoxState value) {
  if (value == State()) return;
  auto* properties = static_cast<TvxCustomCheckBoxProperties*>(ResolveActiveProperties());
  AssignEditValue(properties->StateValue(value));
}

void TvxCustomCheckBox::StoreEditValue(const Variant& v) {
  const TvxCheckBoxState before = State();
  TvxCustomEdit::StoreEditValue(v);
  if (State() == before) return;
  Invalidate();
  Click();
  NotifyChange();
}

void TvxCustomCheckBox::Toggle() {
  LockChangeEvents(true);
  SetUserEditInProgress(true);
  auto* properties = static_cast<TvxCustomCheckBoxProperties*>(ResolveActiveProperties());
  switch (State()) {
    case cbsUnchecked: SetState(properties->AllowGrayed() ? cbsGrayed : cbsChecked); break;
    case cbsChecked: SetState(cbsUnchecked); break;
    case cbsGrayed: SetState(cbsChecked); break;
  }
  SetUserEditInProgress(false);
  LockChangeEvents(false);
  if (properties->ImmediatePost() && CanPostEditValue() && ValidateEditValue(true)) PostEditValue(false);
}

// --- Input ----------------------------------------------------------------------------------------

// Where the mouse is comes from the mouse messages the box gets (all of
// them while a press holds the capture) and from leaving it: asking the
// system at each paint costs round trips to the window server.
void TvxCustomCheckBox::TrackMouse(int x, int y) { mouseInside_ = ClientRect().Contains(TPoint(x, y)); }

TvxCheckBoxBoxState TvxCustomCheckBox::BoxState() {
  if (!Enabled()) return cbbsDisabled;
  if (spaceHeld_) return cbbsPressed;
  if (mousePressed_) return mouseInside_ ? cbbsPressed : cbbsNormal;
  return mouseInside_ ? cbbsHot : cbbsNormal;
}

void TvxCustomCheckBox::RefreshBox() {
  if (BoxState() != paintedBox_) Invalidate();
}

// A press inside captures the mouse: the square looks pressed while the
// mouse is inside, and a release inside toggles, also after leaving and
// coming back while the button was held.
void TvxCustomCheckBox::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) mousePressed_ = true;
  TrackMouse(x, y);
  TvxCustomEdit::HandleMouseDown(button, shift, x, y);
  RefreshBox();
}

void TvxCustomCheckBox::HandleMouseMove(TShiftState shift, int x, int y) {
  TrackMouse(x, y);
  TvxCustomEdit::HandleMouseMove(shift, x, y);
  RefreshBox();
}

void TvxCustomCheckBox::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const bool toggle = button == mbLeft && mousePressed_ && ClientRect().Contains(TPoint(x, y));
  if (button == mbLeft) mousePressed_ = false;
  TrackMouse(x, y);
  TvxCustomEdit::HandleMouseUp(button, shift, x, y);
  if (toggle) Toggle();
  RefreshBox();
}

void TvxCustomCheckBox::HandleEditKeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_SPACE && !IsInplaceMode()) {
    const TvxCheckBoxBoxState box = BoxState();
    if (box == cbbsNormal || box == cbbsHot) {
      spaceHeld_ = true;
      RefreshBox();
    }
    key = 0;
    return;
  }
  TvxCustomEdit::HandleEditKeyDown(key, shift);
}

void TvxCustomCheckBox::HandleEditKeyUp(uint16_t& key, TShiftState shift) {
  if (key == VK_SPACE && spaceHeld_) {
    spaceHeld_ = false;
    key = 0;
    Invalidate();
    Toggle();
    return;
  }
  TvxCustomEdit::HandleEditKeyUp(key, shift);
}

void TvxCustomCheckBox::HandleEditKeyPress(char& key) {
  if (key == ' ') {
    if (IsInplaceMode() && BoxState() != cbbsPressed) Toggle();
    key = 0;
    return;
  }
  TvxCustomEdit::HandleEditKeyPress(key);
}

void TvxCustomCheckBox::DoExit() {
  if (spaceHeld_) {
    spaceHeld_ = false;
    Invalidate();
  }
  TvxCustomEdit::DoExit();
}

void TvxCustomCheckBox::TextPropertyChanged() {
  TvxCustomEdit::TextPropertyChanged();
  Invalidate();
}

void TvxCustomCheckBox::Dispatch(TMessage& m) {
  static constexpr TMessageEntry<TvxCustomCheckBox> table[] = {
      {CM_DIALOGCHAR, TBaseCall::Instead, &TvxCustomCheckBox::CMDialogChar},
  };
  DispatchMessageTable<TvxCustomEdit>(this, table, m);
}

// The caption's accelerator focuses the box and toggles it.
void TvxCustomCheckBox::CMDialogChar(TMessage& m) {
  if (!IsAccel(char(m.WParam), Caption()) || !CanFocus()) return TvxCustomEdit::Dispatch(m);
  SetFocus();
  if (Focused()) Toggle();
  m.Result = 1;
}

void TvxCustomCheckBox::NotifyMouseEnter(TControl* control) {
  Invalidate();
  TvxCustomEdit::NotifyMouseEnter(control);
}

void TvxCustomCheckBox::NotifyMouseLeave(TControl* control) {
  mouseInside_ = false;
  Invalidate();
  TvxCustomEdit::NotifyMouseLeave(control);
}

// --- Layout and painting --------------------------------------------------------------------------

TvxLookAndFeelPainterClass TvxCustomCheckBox::CheckPainter() {
  TvxLookAndFeel* lookAndFeel = Style()->GetLookAndFeel();
  if (TvxLookAndFeelPainterClass skin = lookAndFeel->SkinPainter()) return skin;
  return lookAndFeel->PainterForThemeClass(tcButton);
}

bool TvxCustomCheckBox::DrawsOwnSquare() {
  TvxLookAndFeelPainterClass painter = CheckPainter();
  return painter != Style()->GetLookAndFeel()->SkinPainter() && painter != &TvxWinXPLookAndFeelPainter::Painter();
}

// In the current state's border style, raised while hot tracking lights
// the box; a single frame in place lights up with the box.
TvxCheckBoxFrame TvxCustomCheckBox::SquareFrame(bool focused) {
  TvxCheckBoxFrame frame;
  TvxCustomEditViewInfo* info = EditViewInfo();
  auto* style = static_cast<TvxCustomEditStyle*>(GetCurrentStyle());
  frame.Style = vxCheckBoxFrameStyle(style->GetEditBorderStyle(), info->HotTrackState == htsActive);
  frame.DesignMode = IsInDesignMode();
  frame.Focused = focused;
  if (IsInplaceMode() && frame.Style == ebsSingle)
    frame.Color = BoxState() == cbbsHot || (frame.DesignMode && Enabled()) ? clHighlight : clBtnShadow;
  return frame;
}

TRect TvxCustomCheckBox::CheckRect() {
  TvxCustomCheckBoxProperties* properties = CheckProperties();
  TBitmap* glyph = properties->GlyphIfAny();
  const TSize size = vxCheckGlyphUsable(glyph, properties->GlyphCount())
                         ? TSize(glyph->Width() / properties->GlyphCount(), glyph->Height())
                         : CheckPainter()->CheckBoxGlyphExtent();
  const TRect area = vxInflatedRect(ClientRect(), -kCheckInset, -kCheckInset);
  const int width = std::min<int>(size.cx, std::max<int>(area.Width(), 0));
  const int top = area.Top + (area.Height() - size.cy) / 2;
  const TAlignment alignment = CheckProperties()->GetAlignment()->Horz();
  int left = area.Left;
  if (alignment == taRightJustify) left = area.Right - width;
  if (alignment == taCenter) left = area.Left + (area.Width() - width) / 2;
  return TRect(left, top, left + width, top + size.cy);
}

TRect TvxCustomCheckBox::CaptionRect() {
  const TRect client = ClientRect();
  const TRect check = CheckRect();
  TRect r = vxInflatedRect(client, -kCheckInset, -kCheckInset);
  r.Top -= 1;
  const TAlignment alignment = CheckProperties()->GetAlignment()->Horz();
  if (alignment == taCenter || check.Width() >= client.Width()) return TRect();
  if (alignment == taRightJustify)
    r.Right = check.Left - kCaptionGap;
  else
    r.Left = check.Right + kCaptionGap;
  return r;
}

TRect TvxCustomCheckBox::FocusRect(bool focused) {
  if (!focused) return TRect();
  if (CheckProperties()->GetAlignment()->Horz() == taCenter) return vxInflatedRect(ClientRect(), -1, -1);
  if (Caption().empty()) return TRect();
  const TRect caption = CaptionRect();
  TvxCanvas* canvas = vxScreenCanvasInstance();
  canvas->AssignFontObject(Style()->GetFont());
  TRect text = caption;
  canvas->MeasureTextRect(Caption(), text, vxtfAlignLeft | vxtfSingleLine | vxtfShowPrefix);
  const int height = text.Height();
  text.Top = caption.Top + (caption.Height() - height) / 2;
  text.Bottom = text.Top + height;
  TRect r = vxInflatedRect(text, 1, 1);
  r.Bottom += 1;
  r.Left = std::max(r.Left, caption.Left - 1);
  r.Right = std::min(r.Right, ClientRect().Right - 1);
  r.Top = std::max(r.Top, caption.Top - 1);
  r.Bottom = std::min(r.Bottom, caption.Bottom + 1);
  return r;
}

void TvxCustomCheckBox::PaintControl() {
  TvxCustomEdit::PaintControl();
  TvxCanvas* canvas = vxCanvas();
  TvxLookAndFeelPainterClass painter = CheckPainter();
  paintedBox_ = BoxState();
  auto* properties = static_cast<TvxCustomCheckBoxProperties*>(ResolveActiveProperties());
  const bool opaque = !IsTransparentBackground();
  // A transparent box shows what its parent paints there (a skinned form
  // is not painted in its Color), the square's inside included: the square
  // is then drawn without a background of its own.
  TvxCustomEditViewInfo* info = EditViewInfo();
  if (info->HasNonOpaqueBackground(canvas)) info->DrawBackgroundInRect(canvas, info->Bounds, CheckRect(), true);
  // The focus is asked once: under Wine each question is a round trip.
  const bool focused = Focused();
  const TvxCheckBoxFrame frame = SquareFrame(focused);
  vxDrawCheckBoxSquare(canvas, CheckRect(), State(), paintedBox_, painter, ViewInfo()->BackgroundColor, opaque,
                       properties->NullStyle(), properties->GlyphIfAny(), properties->GlyphCount(),
                       DrawsOwnSquare() ? &frame : nullptr);
  const TRect caption = CaptionRect();
  if (!caption.IsEmpty() && !Caption().empty()) {
    // The view info's text colour is the state style's (greyed when
    // disabled) or the skin's; a drawn look shows a disabled caption
    // etched unless its colour is set or comes from a skin.
    canvas->AssignFontObject(Style()->GetFont());
    canvas->FontObject()->SetColor(info->TextColor);
    SetBkMode(canvas->DeviceContext(), TRANSPARENT);
    const bool colorAssigned = Style()->HasAssignedValue(svTextColor) || info->SkinPainter;
    canvas->OutputText(Caption(), caption, vxtfAlignLeft | vxtfAlignVCenter | vxtfSingleLine | vxtfShowPrefix,
                       Enabled() || info->NativeStyle || colorAssigned);
  }
  const TRect focus = FocusRect(focused);
  if (!focus.IsEmpty()) canvas->DrawFocusFrame(focus);
}

// --- Filter rows and the module ------------------------------------------------------------

TvxCustomFilterEditHelperClass TvxFilterCheckBoxHelper::ClassInfo() {
  static const TvxFilterCheckBoxHelper helper;
  static const TvxFilterEditHelperClassInfo info("TvxFilterCheckBoxHelper", TvxFilterComboBoxHelper::ClassInfo(),
                                                 helper);
  return &info;
}

// The list comes from the check box's values; nothing else of them is
// copied.
void TvxFilterCheckBoxHelper::PrepareFilterProperties(TvxCustomEditProperties* properties,
                                                      const TvxCustomEditProperties& source, bool) const {
  auto* combo = dynamic_cast<TvxCustomComboBoxProperties*>(properties);
  auto* check = dynamic_cast<TvxCustomCheckBoxProperties*>(const_cast<TvxCustomEditProperties*>(&source));
  if (!combo || !check) return;
  combo->Items()->Clear();
  combo->Items()->Add(check->GetDisplayTextFor(check->ValueChecked(), false, false));
  combo->Items()->Add(check->GetDisplayTextFor(check->ValueUnchecked(), false, false));
  combo->SetDropDownListStyle(lsFixedList);
  combo->AttachDefaultValuesProvider(nullptr);
  ClearPropertiesEvents(combo);
}

void TvxFilterCheckBoxHelper::GetFilterValueAndText(TvxCustomEdit* edit, TvxCustomEditProperties* properties,
                                                    String& text, Variant& value) const {
  auto* combo = dynamic_cast<TvxCustomComboBox*>(edit);
  auto* check = dynamic_cast<TvxCustomCheckBoxProperties*>(properties);
  const int index = combo ? combo->GetItemIndex() : -1;
  value = !check || index < 0 || index > 1 ? Null() : index == 0 ? check->ValueChecked() : check->ValueUnchecked();
  text = VarIsNull(value) ? String() : check->GetDisplayTextFor(value, false, false);
}

void TvxFilterCheckBoxHelper::ApplyFilterValue(TvxCustomEdit* edit, TvxCustomEditProperties* properties,
                                               const Variant& value) const {
  auto* combo = dynamic_cast<TvxCustomComboBox*>(edit);
  auto* check = dynamic_cast<TvxCustomCheckBoxProperties*>(properties);
  if (!combo || !check) return;
  const TvxCheckBoxState state = check->GetCheckState(value);
  combo->SetItemIndex(state == cbsChecked ? 0 : state == cbsUnchecked ? 1 : -1);
}

TvxFilterOperators TvxFilterCheckBoxHelper::GetAllowedFilterOperators(TvxValueTypeClass, bool) const {
  return vxFilterOperator(1) | vxFilterOperator(2) | vxFilterOperator(9) | vxFilterOperator(10);
}

void vxCheckBoxInitialize() {
  vxRegisteredEditPropertiesList().Register(TvxCustomCheckBoxProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryCheckBoxItem));
  vxFilterEditsController().RegisterHelper(TvxCustomCheckBoxProperties::ClassInfo(),
                                           TvxFilterCheckBoxHelper::ClassInfo());
  vxLoadCheckMarkMask();
}

void vxCheckBoxFinalize() {
  vxFreeCheckMarkMask();
  vxFilterEditsController().UnregisterHelper(TvxCustomCheckBoxProperties::ClassInfo(),
                                             TvxFilterCheckBoxHelper::ClassInfo());
  vxRegisteredEditPropertiesList().Unregister(TvxCustomCheckBoxProperties::ClassInfo());
}
