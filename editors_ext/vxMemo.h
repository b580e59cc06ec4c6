// The memo editor: a multi-line text over the system edit, with the
// editor's properties (read-only, scroll bars) and style font.
#pragma once

#include "platform/ClassRegistry.h"
#include "platform/ui/StandardControls.h"

class TvxMemo;

class TvxMemoProperties {
 public:
  explicit TvxMemoProperties(TvxMemo* owner) : owner_(owner) {}
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  TScrollStyle ScrollBars() const;
  void SetScrollBars(TScrollStyle value);

 private:
  TvxMemo* owner_;
  bool readOnly_ = false;
};

class TvxMemoStyle {
 public:
  explicit TvxMemoStyle(TvxMemo* owner) : owner_(owner) {}
  TFont* Font();

 private:
  TvxMemo* owner_;
};

class TvxMemo : public TMemo {
 public:
  explicit TvxMemo(TComponent* owner);
  const char* ClassName() const override { return "TvxMemo"; }

  TvxMemoProperties* Properties() { return &properties_; }
  TvxMemoStyle* Style() { return &style_; }

  void Dispatch(TMessage& message) override;

 private:
  // What the non-client area (border and scroll bars) is drawn from.
  struct TFrameState {
    int Width = 0, Height = 0;
    LONG Style = 0, ExStyle = 0;
    bool Focused = false;
    SCROLLINFO Vertical{}, Horizontal{};
    bool operator==(const TFrameState& other) const;
  };
  TFrameState FrameState() const;
  bool PointerOver() const;
  void WMNCPaint(TMessage& m);
  void WMFrameLooksChanged(TMessage& m);
  void KeepFrame(const TFrameState& state);
  void DrawKeptFrame();

  TvxMemoProperties properties_{this};
  TvxMemoStyle style_{this};
  // The system's themed scroll bar costs most of a repaint: the frame as
  // last drawn whole is kept and copied while its state stays the same and
  // the pointer is away (hot parts are drawn by the system).
  TBitmap keptFrame_;
  TFrameState keptState_;
  bool frameKept_ = false;
};

// The memo's published properties: the system memo's, which its Properties
// and Style stand for.
TClass TvxMemoClass();
