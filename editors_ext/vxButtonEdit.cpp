// The button edit: its default button, the style values it honours and
// its class descriptions. The first form read clears the buttons, so
// stored buttons replace the default one.
#include "editors_ext/vxButtonEdit.h"

#include "editors/vxEditConsts.h"
#include "platform/FormStreams.h"

namespace {

// The editor style values of the button's look: ButtonStyle,
// ButtonTransparency and GradientButtons.
constexpr TvxContainerStyleValues kButtonStyleValues = (1 << 10) | (1 << 11) | (1 << 13);

}  // namespace

TvxCustomEditClass TvxCustomButtonEditProperties::GetEditControlClass() { return TvxButtonEdit::ClassInfo(); }

TvxCustomButtonEditProperties::TvxCustomButtonEditProperties(TPersistent* owner, TvxCustomEditPropertiesClass cls)
    : TvxCustomMaskEditProperties(owner, cls) {
  TvxEditButton* button = Buttons()->AddButton();
  button->SetKind(bkEllipsis);
  button->SetDefault(true);
}

TvxContainerStyleValues TvxCustomButtonEdit::GetUnsupportedStyleValues() {
  return TvxCustomMaskEdit::GetUnsupportedStyleValues() & ~kButtonStyleValues;
}

// Only the edit's own buttons are cleared: a repository item's belong to
// every editor that uses it, and to the item's own stream.
void TvxButtonEdit::ReadState(TReader& reader) {
  if (!storedButtonsTaken_) {
    storedButtonsTaken_ = true;
    Properties()->Buttons()->Clear();
  }
  TvxCustomButtonEdit::ReadState(reader);
}

// --- Class descriptions ------------------------------------------------------------------

TvxCustomEditPropertiesClass TvxCustomButtonEditProperties::ClassInfo() {
  static const TvxEditPropertiesClassInfo info(
      "TvxCustomButtonEditProperties", TvxCustomMaskEditProperties::ClassInfo(), {},
      [](TPersistent* owner) { return std::make_unique<TvxCustomButtonEditProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditPropertiesClass TvxButtonEditProperties::ClassInfo() {
  using P = TvxCustomTextEditProperties;
  static const TvxEditPropertiesClassInfo info(
      "TvxButtonEditProperties", TvxCustomButtonEditProperties::ClassInfo(),
      [] {
        std::vector<TPropInfo> rows = vxMaskEditPublishedProperties();
        // The buttons are always stored, none included: a form's buttons
        // replace the default one.
        rows.push_back(StoredWhen<P>(ObjectProp<P>("Buttons", &P::Buttons), [](const P&) { return true; }));
        rows.push_back(EnumProp<P>("ViewStyle", &P::GetViewStyle, &P::SetViewStyle, vsNormal,
                                   {"vsNormal", "vsHideCursor", "vsButtonsOnly", "vsButtonsAutoWidth"}));
        // After the view style, which sets it too.
        rows.push_back(BooleanProp<P>("HideCursor", &P::HideCursor, &P::SetHideCursor, false));
        return rows;
      }(),
      [](TPersistent* owner) { return std::make_unique<TvxButtonEditProperties>(owner); },
      [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
  return &info;
}

TvxCustomEditClass TvxCustomButtonEdit::ClassInfo() {
  static const TvxEditClassInfo info("TvxCustomButtonEdit", TvxCustomMaskEdit::ClassInfo(), {}, {},
                                     TvxCustomButtonEditProperties::ClassInfo(),
                                     [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

TvxCustomEditClass TvxButtonEdit::ClassInfo() {
  static const TvxEditClassInfo info(
      "TvxButtonEdit", TvxCustomButtonEdit::ClassInfo(),
      {ObjectProp<TvxButtonEdit>("Properties", &TvxButtonEdit::Properties)},
      [](TComponent* owner) { return new TvxButtonEdit(owner); }, TvxButtonEditProperties::ClassInfo(),
      [](TComponent* owner) { return new TvxCustomInnerTextEdit(owner); });
  return &info;
}

void vxButtonEditInitialize() {
  RegisterPersistentClasses({TvxButtonEditProperties::ClassInfo(), TvxButtonEdit::ClassInfo()});
  vxRegisteredEditPropertiesList().Register(TvxButtonEditProperties::ClassInfo(),
                                            vxFetchResString(svxSEditRepositoryButtonItem));
}

void vxButtonEditFinalize() { vxRegisteredEditPropertiesList().Unregister(TvxButtonEditProperties::ClassInfo()); }
