// The panel that paints itself: bevels and a border around the controls it
// holds, and its caption; Frame3D draws its bevels.
#pragma once

#include "platform/ui/Controls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* owner);
  const char* ClassName() const override { return "TCustomPanel"; }

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  bool FullRepaint() const { return fullRepaint_; }
  void SetFullRepaint(bool value) { fullRepaint_ = value; }
  bool Locked() const { return locked_; }
  void SetLocked(bool value) { locked_ = value; }
  // On: the panel takes the size its contents ask for (AutoSizeExtent),
  // now and after each layout of its children.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AdjustClientRect(TRect& rect) override;
  void AlignControls(TControl* control, TRect& rect) override;
  // The size an auto-sized panel takes; false leaves it as it is. A
  // panel's: around its visible children, with its frame; none without.
  virtual bool AutoSizeExtent(int& width, int& height);
  // Takes AutoSizeExtent while AutoSize is on.
  void AdjustAutoSize();
  void Paint() override;
  void RealignAfterChange();

 private:
  void CMTextChanged(TMessage&) { Invalidate(); }
  void WMWindowPosChanged(TMessage& m);

  TAlignment alignment_ = taCenter;
  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  TBorderStyle borderStyle_ = bsNone;
  bool fullRepaint_ = true;
  bool autoSize_ = false;
  bool autoSizing_ = false;
  bool locked_ = false;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
  const char* ClassName() const override { return "TPanel"; }
};

// Draws a bevel: the outer colour on the top and left sides, the inner
// colour on the bottom and right, width lines thick, shrinking r.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width);
