// The editors' state styles and their controller.
//
// The container style keeps the bits of its ten values; this one keeps the
// bits of the editor's six (10-15) beside them and answers AssignedValues
// as one mask. Only ButtonStyle varies by state: every other editor value
// is read and written through the Normal style.
#include "editors/vxEditStyles.h"

namespace {

// The mask that picks the editor's six values, bits 10 to 15, out of an assigned-values mask;
// every other bit belongs to the container.
constexpr TvxContainerStyleValues kEditValueBits = 0xFC00;
// Indexed by value minus vxContainerStyleValueCount in StyleValueNameOf, so the order must follow
// the enum: ButtonStyle, ButtonTransparency, PopupBorderStyle, GradientButtons, Gradient,
// GradientDirection.
const char* const kEditValueNames[] = {"ButtonStyle",     "ButtonTransparency", "PopupBorderStyle",
                                       "GradientButtons", "Gradient",           "GradientDirection"};

}  // namespace

// The factory TvxEditStyleController returns from StyleClassToCreate, so a controller's four
// styles are editor styles.
TvxContainerStyle* vxCreateEditStyle(TPersistent* owner, TvxContainerStyleState state, TvxContainerStyle* parent,
                                     bool directAccess) {
  return new TvxEditStyle(owner, state, parent, directAccess);
}

TvxCustomEditStyle::TvxCustomEditStyle(TPersistent* owner, TvxContainerStyleState state,
                                       TvxContainerStyle* parentStyle, bool directAccess)
    : TvxContainerStyle(owner, state, parentStyle, directAccess) {
  // The container's constructor chose its controller before this class's
  // fallback rule could be reached: choose again.
  if (IsRoot()) SetStyleController(nullptr);
}

// A directly accessed style, or one whose container owner is an embedded editor, gets no fallback
// controller. Any other style gets the editors' default controller, which is nil until start-up
// sets it.
TvxStyleController* TvxCustomEditStyle::FallbackStyleController() {
  if (DirectAccess()) return nullptr;
  if (IvxContainerStyleOwner* container = ContainerOwner(); container && container->IsEmbeddedEditor())
    return nullptr;
  return vxDefaultEditStyleController();
}

// The base supplies the container's bits and ownValues_ the editor's bits, so the two halves never
// overlap.
TvxContainerStyleValues TvxCustomEditStyle::GetAssignedValues() const {
  return TvxContainerStyle::GetAssignedValues() | ownValues_;
}

// Both halves change inside one suspension, so the editor part and the container part are reported
// together.
void TvxCustomEditStyle::SetAssignedValues(TvxContainerStyleValues value) {
  SuspendChangeNotify();
  // For example, value 0x0401 stores 0x0400 (ButtonStyle) here and passes 0x0001 to the container;
  // MarkChanged runs only if the editor bits differ.
  if ((value & kEditValueBits) != ownValues_) {
    ownValues_ = value & kEditValueBits;
    MarkChanged();
  }
  TvxContainerStyle::SetAssignedValues(value & ~kEditValueBits);
  ResumeChangeNotify();
}

// Nil when there is no controller in force, or when that controller's style for this state is not
// an editor style.
TvxCustomEditStyle* TvxCustomEditStyle::ControllerEditStyle() {
  TvxStyleController* controller = EffectiveStyleController();
  return controller ? dynamic_cast<TvxCustomEditStyle*>(controller->StyleForState(State())) : nullptr;
}

TvxCustomEditStyle* TvxCustomEditStyle::FindEditValueOwner(TvxContainerStyleValue value) {
  // A directly accessed style never consults a controller: the value is either assigned here or
  // not assigned at all.
  if (DirectAccess()) return IsOwnValue(value) ? this : nullptr;
  // The container refuses controller cycles, so the walk ends.
  for (TvxCustomEditStyle* style = this; style; style = style->ControllerEditStyle())
    if (style->IsOwnValue(value)) return style;
  return nullptr;
}

template <class T, class Default>
T TvxCustomEditStyle::ReadEditValue(T TvxCustomEditStyle::*field, TvxContainerStyleValue value, Default fallback) {
  TvxCustomEditStyle* owner = FindEditValueOwner(value);
  // When nothing in the chain assigns the value, the default is taken from this style, not from
  // any controller's style.
  return owner ? owner->*field : (this->*fallback)();
}

template <class T>
void TvxCustomEditStyle::StoreEditValue(T TvxCustomEditStyle::*field, TvxContainerStyleValue value, T newValue) {
  // The early return needs both an existing assignment and an equal value. Setting an unassigned
  // field to the value it already holds still marks it assigned and changed.
  if (IsOwnValue(value) && this->*field == newValue) return;
  this->*field = newValue;
  ownValues_ |= vxStyleValueBit(value);
  MarkChanged();
}

// --- Reading -------------------------------------------------------------------------------

TvxEditButtonStyle TvxCustomEditStyle::GetButtonStyle() {
  // ButtonStyle alone is resolved per state: this style, then its controller chain, then
  // DefaultButtonStyle.
  return ReadEditValue(&TvxCustomEditStyle::buttonStyle_, svButtonStyle, &TvxCustomEditStyle::DefaultButtonStyle);
}

TvxEditButtonTransparency TvxCustomEditStyle::GetButtonTransparency() {
  // A state style forwards this root-only value to its Normal style, which resolves it through its
  // own controller chain.
  if (!IsRoot()) return GetRootStyle()->GetButtonTransparency();
  return ReadEditValue(&TvxCustomEditStyle::buttonTransparency_, svButtonTransparency,
                       &TvxCustomEditStyle::DefaultButtonTransparency);
}

bool TvxCustomEditStyle::GetGradient() {
  if (!IsRoot()) return GetRootStyle()->GetGradient();
  return ReadEditValue(&TvxCustomEditStyle::gradient_, svGradient, &TvxCustomEditStyle::DefaultGradient);
}

bool TvxCustomEditStyle::GetGradientButtons() {
  if (!IsRoot()) return GetRootStyle()->GetGradientButtons();
  return ReadEditValue(&TvxCustomEditStyle::gradientButtons_, svGradientButtons,
                       &TvxCustomEditStyle::DefaultButtonGradient);
}

TvxEditGradientDirection TvxCustomEditStyle::GetGradientDirection() {
  if (!IsRoot()) return GetRootStyle()->GetGradientDirection();
  return ReadEditValue(&TvxCustomEditStyle::gradientDirection_, svGradientDirection,
                       &TvxCustomEditStyle::DefaultGradientDirection);
}

TvxEditPopupBorderStyle TvxCustomEditStyle::GetPopupBorderStyle() {
  if (!IsRoot()) return GetRootStyle()->GetPopupBorderStyle();
  return ReadEditValue(&TvxCustomEditStyle::popupBorderStyle_, svPopupBorderStyle,
                       &TvxCustomEditStyle::DefaultPopupBorderStyle);
}

// The close-button flag has no assigned bit and no controller lookup: it is always the root's
// field.
bool TvxCustomEditStyle::GetPopupHasCloseButton() { return GetRootStyle()->popupCloseButton_; }

// --- Defaults: the root's fixed values, a state style's Normal style's ----------------------

TvxEditButtonStyle TvxCustomEditStyle::DefaultButtonStyle() {
  // For example, a Hot style with ButtonStyle unassigned down its chain takes the Normal style's
  // resolved value; that value is btsDefault if Normal's chain assigns none either.
  return IsRoot() ? btsDefault : GetRootStyle()->GetButtonStyle();
}
TvxEditButtonTransparency TvxCustomEditStyle::DefaultButtonTransparency() { return ebtNone; }
bool TvxCustomEditStyle::DefaultGradient() { return false; }
bool TvxCustomEditStyle::DefaultButtonGradient() { return false; }
TvxEditGradientDirection TvxCustomEditStyle::DefaultGradientDirection() { return dirDown; }
TvxEditPopupBorderStyle TvxCustomEditStyle::DefaultPopupBorderStyle() { return epbsDefault; }

// --- Writing -------------------------------------------------------------------------------

void TvxCustomEditStyle::SetButtonStyle(TvxEditButtonStyle value) {
  // Stored in this state style itself, unlike the other editor values, which the root keeps.
  StoreEditValue(&TvxCustomEditStyle::buttonStyle_, svButtonStyle, value);
}

void TvxCustomEditStyle::SetButtonTransparency(TvxEditButtonTransparency value) {
  // Writes from a state style land on the root, so every state shares the one value.
  if (!IsRoot()) return GetRootStyle()->SetButtonTransparency(value);
  StoreEditValue(&TvxCustomEditStyle::buttonTransparency_, svButtonTransparency, value);
}

void TvxCustomEditStyle::SetGradient(bool value) {
  if (!IsRoot()) return GetRootStyle()->SetGradient(value);
  StoreEditValue(&TvxCustomEditStyle::gradient_, svGradient, value);
}

void TvxCustomEditStyle::SetGradientDirection(TvxEditGradientDirection value) {
  if (!IsRoot()) return GetRootStyle()->SetGradientDirection(value);
  StoreEditValue(&TvxCustomEditStyle::gradientDirection_, svGradientDirection, value);
}

void TvxCustomEditStyle::SetPopupBorderStyle(TvxEditPopupBorderStyle value) {
  if (!IsRoot()) return GetRootStyle()->SetPopupBorderStyle(value);
  StoreEditValue(&TvxCustomEditStyle::popupBorderStyle_, svPopupBorderStyle, value);
}

void TvxCustomEditStyle::SetPopupHasCloseButton(bool value) {
  TvxCustomEditStyle* root = GetRootStyle();
  // The flag has no assigned bit, so only a real change marks the root changed.
  if (root->popupCloseButton_ == value) return;
  root->popupCloseButton_ = value;
  root->MarkChanged();
}

// --- Names, queries, copying, streaming ---------------------------------------------------------

bool TvxCustomEditStyle::StyleValueNameOf(TvxContainerStyleValue value, String& name) {
  // Values below the container's count are named by the container. Values at 16 or more are
  // unknown, and name is left untouched.
  if (value < vxContainerStyleValueCount) return TvxContainerStyle::StyleValueNameOf(value, name);
  if (value >= vxEditStyleValueCount) return false;
  // Index 0 to 5, so value 10 gives "ButtonStyle".
  name = kEditValueNames[value - vxContainerStyleValueCount];
  return true;
}

bool TvxCustomEditStyle::HasAssignedValue(TvxContainerStyleValue value) {
  // Only the editor's six values are handled here; all others are the container's business.
  if (!(kEditValueBits & vxStyleValueBit(value))) return TvxContainerStyle::HasAssignedValue(value);
  // A state style reports the root's assignment for every editor value except ButtonStyle,
  // matching where the getters read them.
  if (!IsRoot() && value != svButtonStyle) return GetRootStyle()->HasAssignedValue(value);
  // True when this style, or any editor style down its controller chain, assigns the value.
  return FindEditValueOwner(value) != nullptr;
}

bool TvxCustomEditStyle::ShouldStoreValue(TvxContainerStyleValue value) {
  // Only assignments made in this style count; a value inherited through a controller is never
  // written.
  if (!(GetAssignedValues() & vxStyleValueBit(value))) return false;
  IvxContainerStyleOwner* container = ContainerOwner();
  String name;
  StyleValueNameOf(value, name);
  // Without a container owner, every assigned value is stored. Otherwise the owner decides by the
  // value's name and by whether this is a state style.
  return !container || container->StoresStyleProperty(name, !IsRoot());
}

void TvxCustomEditStyle::CopyFrom(const TvxContainerStyle& source) {
  auto* edit = dynamic_cast<const TvxCustomEditStyle*>(&source);
  // A source that is not an editor style copies only the container's part, and this style's editor
  // values stay as they were.
  if (!edit) return TvxContainerStyle::CopyFrom(source);
  SuspendChangeNotify();
  buttonStyle_ = edit->buttonStyle_;
  buttonTransparency_ = edit->buttonTransparency_;
  gradient_ = edit->gradient_;
  gradientButtons_ = edit->gradientButtons_;
  gradientDirection_ = edit->gradientDirection_;
  popupBorderStyle_ = edit->popupBorderStyle_;
  popupCloseButton_ = edit->popupCloseButton_;
  // The assigned bits are copied along with the fields, so the copy resolves exactly as the source
  // does.
  ownValues_ = edit->ownValues_;
  TvxContainerStyle::CopyFrom(source);
  MarkChanged();
  ResumeChangeNotify();
}

// --- The controller ------------------------------------------------------------------------

TvxEditStyleController::TvxEditStyleController(TComponent* owner) : TvxStyleController(owner) {}

namespace {
// Only set through vxSetDefaultEditStyleController; nothing in this file deletes what it points
// to.
TvxEditStyleController* defaultEditStyleController = nullptr;
}

TvxEditStyleController* vxDefaultEditStyleController() { return defaultEditStyleController; }
void vxSetDefaultEditStyleController(TvxEditStyleController* controller) { defaultEditStyleController = controller; }

// --- Stream descriptor ---------------------------------------------------------------------

namespace {

// An editor value is written when it is set here and the owning edit
// stores it for this state.
TPropInfo EditStyleValue(TPropInfo row, bool (TvxCustomEditStyle::*stored)()) {
  row.Stored = [stored](const TPersistent& o) {
    // The ShouldStore methods are non-const, hence the const_cast of the streamed object.
    return (const_cast<TvxCustomEditStyle&>(static_cast<const TvxCustomEditStyle&>(o)).*stored)();
  };
  return row;
}

}  // namespace

// Five editor rows, each written only when its ShouldStore method agrees. The close-button flag
// has no row, so streams never carry it.
TClass TvxEditStyleClass() {
  using S = TvxCustomEditStyle;
  static const TClassInfo info(
      "TvxEditStyle", TvxContainerStyleClassInfo(),
      {
          EditStyleValue(OrdinalProp<S>("ButtonStyle", TPropKind::Enum, &S::GetButtonStyle, &S::SetButtonStyle,
                                        std::nullopt,
                                        {"btsDefault", "bts3D", "btsFlat", "btsSimple", "btsHotFlat", "btsUltraFlat",
                                         "btsOffice11"}),
                         &S::ShouldStoreButtonStyle),
          EditStyleValue(OrdinalProp<S>("ButtonTransparency", TPropKind::Enum, &S::GetButtonTransparency,
                                        &S::SetButtonTransparency, std::nullopt,
                                        {"ebtNone", "ebtInactive", "ebtAlways", "ebtHideInactive", "ebtHideUnselected"}),
                         &S::ShouldStoreButtonTransparency),
          EditStyleValue(BooleanProp<S>("Gradient", &S::GetGradient, &S::SetGradient), &S::ShouldStoreGradient),
          // The directions dirLeft to dirDown at their ordinals 1 to 4: dirNone
          // (0) is no identifier of the type, and a stream naming it is refused.
          EditStyleValue(OrdinalProp<S>(
                             "GradientDirection", TPropKind::Enum, &S::GetGradientDirection,
                             [](S& s, int v) {
                               // For example, ordinal 0 (dirNone, the empty name) or anything
                               // above dirDown is refused here before it reaches
                               // SetGradientDirection.
                               if (v < vxEditGradientDirectionFirst || v > vxEditGradientDirectionLast)
                                 throw EReadError("Invalid property value");
                               s.SetGradientDirection(TvxEditGradientDirection(v));
                             },
                             std::nullopt, {"", "dirLeft", "dirRight", "dirUp", "dirDown"}),
                         &S::ShouldStoreGradientDirection),
          EditStyleValue(OrdinalProp<S>("PopupBorderStyle", TPropKind::Enum, &S::GetPopupBorderStyle,
                                        &S::SetPopupBorderStyle, std::nullopt,
                                        {"epbsDefault", "epbsSingle", "epbsFrame3D", "epbsFlat"}),
                         &S::ShouldStorePopupBorderStyle),
      });
  return &info;
}

TClass TvxEditStyleControllerClass() {
  using C = TvxEditStyleController;
  static const TClassInfo info(
      "TvxEditStyleController", TvxStyleControllerClass(),
      {ObjectProp<C>("Style", [](const C& c) -> TPersistent* { return c.Style(); }),
       ObjectProp<C>("StyleDisabled", [](const C& c) -> TPersistent* { return c.StyleDisabled(); }),
       ObjectProp<C>("StyleFocused", [](const C& c) -> TPersistent* { return c.StyleFocused(); }),
       ObjectProp<C>("StyleHot", [](const C& c) -> TPersistent* { return c.StyleHot(); })},
      [](TComponent* owner) -> TComponent* { return new TvxEditStyleController(owner); });
  return &info;
}
