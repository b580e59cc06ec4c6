// The edit buttons: the settings of each button of an editor and the
// collection that reports every change to the properties object holding it.
// Laid out and painted by the edit's view (vxEditViewData.h, vxEditViewInfo.h).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ClassRegistry.h"
#include "platform/Collections.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

class TvxCustomEditProperties;

enum TvxEditButtonKind { bkEllipsis, bkDown, bkGlyph, bkText };

// The settings of one button of an editor. A change of any of them is
// reported to the collection, which tells its properties.
class TvxEditButton : public TCollectionItem {
 public:
  explicit TvxEditButton(TCollection* collection);
  ~TvxEditButton() override;
  const char* ClassName() const override { return "TvxEditButton"; }
  // From another button, in the collection's update bracket.
  void Assign(const TPersistent* source) override;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& value);
  // The caption without its accelerator marks.
  const String& VisibleCaption() const { return visibleCaption_; }
  TColor CaptionColor() const { return captionColor_; }
  void SetCaptionColor(TColor value);
  TAlignment ContentAlignment() const { return contentAlignment_; }
  void SetContentAlignment(TAlignment value);
  bool Default() const { return default_; }
  // True clears Default on every other button of the collection.
  void SetDefault(bool value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Made, empty, on first read.
  TBitmap* Glyph();
  bool HasGlyph() const { return glyph_ != nullptr; }
  // Copies the bitmap; nil frees the glyph.
  void SetGlyph(const TBitmap* value);
  const String& Hint() const { return hint_; }
  void SetHint(const String& value) { hint_ = value; }
  TvxEditButtonKind Kind() const { return kind_; }
  void SetKind(TvxEditButtonKind value);
  bool LeftAlignment() const { return leftAlignment_; }
  void SetLeftAlignment(bool value);
  bool Stretchable() const { return stretchable_; }
  void SetStretchable(bool value);
  intptr_t Tag() const { return tag_; }
  void SetTag(intptr_t value) { tag_ = value; }
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  // 0: the view's default width. A negative width is ignored.
  int Width() const { return width_; }
  void SetWidth(int value);

 private:
  template <typename T>
  void SetAndReport(T& field, T value);

  String caption_;
  String visibleCaption_;
  TColor captionColor_ = clBtnText;
  TAlignment contentAlignment_ = taCenter;
  bool default_ = false;
  bool enabled_ = true;
  std::unique_ptr<TBitmap> glyph_;
  String hint_;
  TvxEditButtonKind kind_ = bkDown;
  bool leftAlignment_ = false;
  bool stretchable_ = true;
  intptr_t tag_ = 0;
  bool visible_ = true;
  int width_ = 0;
};

// The buttons of a properties object; every change reaches the properties.
class TvxEditButtons : public TOwnedCollection {
 public:
  explicit TvxEditButtons(TvxCustomEditProperties* owner);
  const char* ClassName() const override { return "TvxEditButtons"; }
  TvxEditButton* AddButton() { return static_cast<TvxEditButton*>(Add()); }
  TvxEditButton* ButtonAt(int index) const { return static_cast<TvxEditButton*>(Items(index)); }
  int VisibleCount() const;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TvxCustomEditProperties* properties_;
};

TClass TvxEditButtonClass();
