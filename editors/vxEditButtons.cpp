// The edit buttons: each button's settings, reported to its collection,
// and the collection that tells its properties object of every change.
#include "editors/vxEdit.h"

TvxEditButton::TvxEditButton(TCollection* collection) : TCollectionItem(collection) {}

TvxEditButton::~TvxEditButton() = default;

template <typename T>
void TvxEditButton::SetAndReport(T& field, T value) {
  // Setting the same value again reports nothing, so the collection hears only of real changes.
  if (field == value) return;
  field = value;
  Changed(false);
}

void TvxEditButton::SetCaption(const String& value) {
  if (caption_ == value) return;
  caption_ = value;
  // The visible caption is derived here only, each time the caption really changes.
  visibleCaption_ = vxRemoveMnemonicMarks(value, true);
  Changed(false);
}

void TvxEditButton::SetCaptionColor(TColor value) { SetAndReport(captionColor_, value); }
void TvxEditButton::SetContentAlignment(TAlignment value) { SetAndReport(contentAlignment_, value); }
void TvxEditButton::SetEnabled(bool value) { SetAndReport(enabled_, value); }
void TvxEditButton::SetKind(TvxEditButtonKind value) { SetAndReport(kind_, value); }
void TvxEditButton::SetLeftAlignment(bool value) { SetAndReport(leftAlignment_, value); }
void TvxEditButton::SetStretchable(bool value) { SetAndReport(stretchable_, value); }
void TvxEditButton::SetVisible(bool value) { SetAndReport(visible_, value); }

void TvxEditButton::SetWidth(int value) {
  if (value >= 0) SetAndReport(width_, value);
}

// Only one button of a collection is the default one: the others lose the
// mark silently and the whole collection reports one change.
void TvxEditButton::SetDefault(bool value) {
  if (default_ == value) return;
  auto* buttons = dynamic_cast<TvxEditButtons*>(Collection());
  // Clearing the mark, or a button outside a TvxEditButtons, is an ordinary single-field change.
  if (!value || !buttons) return SetAndReport(default_, value);
  // The loop clears this button too, so setting default_ afterwards is what marks it. The fields
  // are written directly so that no button reports on its own.
  for (int i = 0; i < buttons->Count(); ++i) buttons->ButtonAt(i)->default_ = false;
  default_ = true;
  Changed(true);
}

TBitmap* TvxEditButton::Glyph() {
  if (!glyph_) {
    glyph_ = std::make_unique<TBitmap>();
    // The bitmap's own change events count as a button change, so editing the glyph in place still
    // reaches the properties.
    glyph_->OnChange = [this](TObject*) { Changed(false); };
  }
  return glyph_.get();
}

void TvxEditButton::SetGlyph(const TBitmap* value) {
  if (value)
    Glyph()->Assign(value);
  else
    glyph_.reset();
  // Unlike the other setters, this reports even when nothing changed, such as clearing a glyph
  // that was already empty.
  Changed(false);
}

void TvxEditButton::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TvxEditButton*>(source);
  if (!other) return TCollectionItem::Assign(source);
  auto& from = const_cast<TvxEditButton&>(*other);
  // Each setter below calls Changed. They run between the collection's BeginUpdate and EndUpdate.
  if (Collection()) Collection()->BeginUpdate();
  SetCaption(from.caption_);
  // Copied after SetCaption, which derived the visible text from the same caption.
  visibleCaption_ = from.visibleCaption_;
  SetContentAlignment(from.contentAlignment_);
  SetDefault(from.default_);
  SetEnabled(from.enabled_);
  // Reading from.Glyph() gives the source an empty glyph if it had none, so the copy ends up with
  // a glyph rather than a freed one.
  SetGlyph(from.Glyph());
  SetKind(from.kind_);
  SetLeftAlignment(from.leftAlignment_);
  SetStretchable(from.stretchable_);
  // Tag and hint have no reporting setter, so they are copied straight.
  tag_ = from.tag_;
  SetCaptionColor(from.captionColor_);
  SetVisible(from.visible_);
  SetWidth(from.width_);
  hint_ = from.hint_;
  if (Collection()) Collection()->EndUpdate();
}

TvxEditButtons::TvxEditButtons(TvxCustomEditProperties* owner)
    : TOwnedCollection(owner, [](TCollection* c) { return new TvxEditButton(c); }), properties_(owner) {}

int TvxEditButtons::VisibleCount() const {
  int count = 0;
  for (int i = 0; i < Count(); ++i)
    if (ButtonAt(i)->Visible()) ++count;
  return count;
}

// Whichever item changed, the properties get the same single notification.
void TvxEditButtons::Update(TCollectionItem*) { properties_->NotifyPropertiesChange(); }
