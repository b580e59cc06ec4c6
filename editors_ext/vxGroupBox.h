// The group box editor: a container editor that holds no value of its own
// and draws a frame with a caption on any of its four sides or in its
// middle, turned on the left and right, or is drawn as a flat panel. Under
// a skin the caption goes into the window's non-client area. It is the
// base of the button group and so of the radio group (vxRadioGroup.h).
//
// Where the caption goes and how far it pushes the client area in are the
// portable rules of vxGroupBoxRules.h; the layout computed from them for
// the current state is a TvxGroupBoxViewInfo, which also paints.
#pragma once

#include <functional>
#include <memory>

#include "editors/vxEdit.h"
#include "editors/vxEditViewData.h"
#include "editors_ext/vxGroupBoxRules.h"

class TvxCustomGroupBox;

enum TvxPanelOffice11BackgroundKind { pobkGradient, pobkOffice11Color, pobkStyleColor };

// How a group box looks when drawn as a panel. A change of any setting
// while the panel is active (of Active always, of the Office background
// only under the Office11 look) lays the group box out again.
class TvxPanelStyle : public TPersistent {
 public:
  explicit TvxPanelStyle(TvxCustomGroupBox* owner) : owner_(owner) {}
  const char* ClassName() const override { return "TvxPanelStyle"; }
  // Copies the five settings from another panel style.
  void Assign(const TPersistent* source) override;

  bool Active() const { return active_; }
  void SetActive(bool value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  // Values below 2 become 2.
  int CaptionIndent() const { return captionIndent_; }
  void SetCaptionIndent(int value);
  TvxPanelOffice11BackgroundKind OfficeBackgroundKind() const { return officeBackgroundKind_; }
  void SetOfficeBackgroundKind(TvxPanelOffice11BackgroundKind value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);

 protected:
  TPersistent* GetOwner() const override;

 private:
  void Changed(bool always);

  TvxCustomGroupBox* owner_;
  bool active_ = false;
  int borderWidth_ = 0;
  int captionIndent_ = 2;
  TvxPanelOffice11BackgroundKind officeBackgroundKind_ = pobkOffice11Color;
  bool wordWrap_ = false;
};

TClass TvxPanelStyleClass();

// One button of a group-based editor as its view info lays it out: its
// caption, its place in the columns, its state (0 disabled, 1 normal, 2
// pressed, 3 hot) and where its glyph goes inside the bounds.
class TvxGroupBoxButtonViewInfo : public TvxEditButtonViewInfo {
 public:
  const char* ClassName() const override { return "TvxGroupBoxButtonViewInfo"; }
  // A glyph of glyphSize inside the bounds: centred vertically, at the left
  // edge for taRightJustify (the glyph before the caption), else at the
  // right edge. isPaintCopy: the group paints the button itself.
  virtual TRect GetGlyphRect(TSize glyphSize, TAlignment alignment, bool isPaintCopy) const;

  TRect GlyphRect;
  String Caption;
  int Column = 0, Row = 0;
  int State = 1;
};

// The group box's layout for its current state, in window coordinates
// (the control's top-left is 0, 0 even when the caption lies outside the
// client area), and its painting. BorderRect is the frame rectangle; the
// container's ClientRect stays in client coordinates, which a non-client
// caption moves.
class TvxGroupBoxViewInfo : public TvxCustomEditViewInfo {
 public:
  const char* ClassName() const override { return "TvxGroupBoxViewInfo"; }
  void CopyFrom(const TvxContainerViewInfo& source) override;
  void PaintContents(TvxCanvas* canvas) override { Paint(canvas); }

  // The caption area and the text inside it.
  TRect CaptionRect;
  TRect TextRect;
  // The children's area in window coordinates.
  TRect InnerRect;
  int CaptionSide = 4;
  bool Vertical = false;
  TvxCustomGroupBox* GroupBox = nullptr;

  void Paint(TvxCanvas* canvas);
  void PaintCaption(TvxCanvas* canvas);

 private:
  void PaintBackground(TvxCanvas* canvas);
  bool IsThemeFramePartlyTransparent();
  void PaintFrame(TvxCanvas* canvas);
  TvxLookAndFeelPainterClass CaptionColorPainter();
};

// Lays a group box out: the editor's layout, then the caption placed by
// the alignment and the frame and client area moved clear of it.
class TvxGroupBoxViewData : public TvxCustomEditViewData {
 public:
  using TvxCustomEditViewData::TvxCustomEditViewData;
  const char* ClassName() const override { return "TvxGroupBoxViewData"; }
  void FillViewInfo(TvxCanvas* canvas, const TRect& bounds, TPoint p, int buttonCode, TShiftState shift,
                    TvxCustomEditViewInfo& viewInfo, bool keepPressed) override;

 private:
  void LayoutCaption(TvxCustomGroupBox& box, const TSize& text, TvxGroupBoxViewInfo& info);
};

// The properties of a group box: it answers the group box as its editor.
class TvxCustomGroupBoxProperties : public TvxCustomEditProperties {
 public:
  explicit TvxCustomGroupBoxProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls = ClassInfo())
      : TvxCustomEditProperties(owner, cls) {}
  static TvxCustomEditPropertiesClass ClassInfo();
  TvxCustomEditViewDataClass GetViewDataClass() override;
  TvxCustomEditViewInfoClass GetEditViewInfoClass() override;
};

// A hook that may paint a part itself; true reports it painted.
using TvxGroupBoxPaintHook = std::function<bool(TvxCustomGroupBox* sender, TvxCanvas* canvas)>;

// The private message that redraws the frame after the non-client caption
// changed.
constexpr UINT VXM_REFRESHNONCLIENTCAPTION = 0x809A;

class TvxCustomGroupBox : public TvxCustomEdit {
 public:
  explicit TvxCustomGroupBox(TComponent* owner, TvxCustomEditClass cls = ClassInfo(), bool inplace = false);
  ~TvxCustomGroupBox() override;
  static TvxCustomEditClass ClassInfo();

  TvxCaptionAlignment Alignment() const { return alignment_; }
  void SetAlignment(TvxCaptionAlignment value);
  TvxPanelStyle* PanelStyle() const { return panelStyle_.get(); }
  void SetPanelStyle(const TvxPanelStyle& value) { panelStyle_->Assign(&value); }
  // A copy of the visible font of the style in force (the disabled style
  // while disabled), refreshed when a style applies, the properties change
  // or the control is enabled or disabled.
  TFont* CaptionFont() const { return captionFont_.get(); }
  const TvxGroupBoxViewInfo& GroupViewInfo() const { return static_cast<const TvxGroupBoxViewInfo&>(*ViewInfo()); }

  // The caption is drawn in the non-client area: outside panel mode, with
  // a skin, a caption, not centred, and when the class allows it.
  virtual bool UsesNonClientCaption();
  virtual bool AllowsNonClientCaption() { return true; }
  // The painter the group box draws with.
  TvxLookAndFeelPainterClass GroupPainter();
  // The caption and the background as the hooks paint them: true when a
  // hook painted.
  virtual bool PaintCaptionHook(TvxCanvas* canvas, const TRect& rect, TvxLookAndFeelPainterClass painter);
  virtual bool PaintBackgroundHook(TvxCanvas* canvas, const TRect& rect, TvxLookAndFeelPainterClass painter);
  bool NeedsParentBackground();

  // Painting hooks: the whole control, the caption, the background.
  TvxGroupBoxPaintHook OnCustomDraw;
  TvxGroupBoxPaintHook OnCustomDrawCaption;
  TvxGroupBoxPaintHook OnCustomDrawContentBackground;

  void Dispatch(TMessage& message) override;

  // Overrides of the container.
  bool CanFocusOnClick() override { return false; }
  bool UsesFramedWindowRegion() override { return false; }
  bool UsesParentColorByDefault() override { return true; }
  bool UsesOwnTabOrder() override { return true; }
  // A group box keeps the size it is given: it never sizes to its content.
  bool IsAutoSizeActive() override { return false; }
  TvxContainerStyle* ChooseStyleForState(TvxContainerState state) override;
  // Normal or disabled: a group box never looks focused.
  int GetPainterEditState() override { return Enabled() ? 0 : 1; }
  // Nor does it track the pointer: its styles' HotTrack is not its own.
  TvxContainerStyleValues GetUnsupportedStyleValues() override {
    return TvxCustomEdit::GetUnsupportedStyleValues() | vxStyleValueBit(svHotTrack);
  }
  bool NeedsFullRepaint() override;
  bool HasShadow() override;
  TRect GetFrameBounds() override;
  TRect GetExtraRegionRect() override;
  void ApplyStyleToControl(TObject* sender) override;
  void AdjustWindowParams(TCreateParams& params) override;

 protected:
  // Tells Windows the frame changed and asks for the frame to be drawn
  // again once the message queue gets there.
  void RefreshNonClientCaption();
  void PaintControl() override;
  void CreateContainerHandle() override;
  void HandleResize() override;
  void FontPropertyChanged() override;
  void TextPropertyChanged() override;
  void HandleEnabledChange() override;
  void HandleLookAndFeelChange(TvxLookAndFeel* sender, TvxLookAndFeelValues changedValues) override;
  void HandlePropertiesChange(TObject* sender) override;
  virtual std::unique_ptr<TvxPanelStyle> CreatePanelStyle();
  // Re-reads the caption font, refreshes the state and the non-client
  // caption and realigns the children.
  void Relayout();
  // Set while an accelerator of the caption moves the focus inside.
  bool AcceleratorFocus() const { return acceleratorFocus_; }

 private:
  friend class TvxPanelStyle;
  friend class TvxGroupBoxViewInfo;
  friend class TvxGroupBoxViewData;

  void RefreshCaptionFont();
  TSize MeasureCaption();
  int CaptionLineHeight(const char* sample);
  // The caption band outside the client area (window coordinates), empty
  // without a non-client caption.
  TRect NonClientCaptionBand();

  void WMNCCalcSize(TMessage& m);
  void WMNCPaint(TMessage& m);
  void CMDialogChar(TMessage& m);
  void VXMRefreshNonClientCaption(TMessage& m);

  TvxCaptionAlignment alignment_ = alTopLeft;
  std::unique_ptr<TvxPanelStyle> panelStyle_;
  std::unique_ptr<TFont> captionFont_;
  bool acceleratorFocus_ = false;
  bool fullRepaint_ = true;
};
