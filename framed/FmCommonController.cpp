/*
 * Gives one controller's frame and colour settings to every control attached to it. Each setter
 * stores its field and calls ApplyToAll for that one setting. Controls that implement
 * IFmFrameControllerClient pull the settings themselves. Any other control has its published
 * properties set by name through its class descriptor, with enumeration and set values matched by
 * identifier. While LockUpdates holds, nothing is pushed; the last UnlockUpdates sends one whole
 * update instead. The stream descriptors at the end describe the controller and the settings
 * store, and register both classes.
 */
#include "framed/FmCommonController.h"

#include <algorithm>
#include <iterator>

#include "framed/FmClasses.h"

// The controls take the settings by the names their classes publish: the
// first controller registers those classes.
TFmFrameController::TFmFrameController(TComponent* owner) : TComponent(owner) { FmRegisterClasses(); }

// Withdraws the free notification that SetRegIniFile asked of the store.
TFmFrameController::~TFmFrameController() {
  if (regIniFile_) regIniFile_->RemoveFreeNotification(this);
}

// Attaching a control that is already in the list returns at once, without updating it again.
void TFmFrameController::Attach(TControl* control) {
  if (std::find(controls_.begin(), controls_.end(), control) != controls_.end()) return;
  controls_.push_back(control);
  ApplyToControl(control, fcpAll);
}

// Removes every occurrence of the control; the control keeps whatever settings it was last given.
void TFmFrameController::Detach(TControl* control) { std::erase(controls_, control); }

// An unlock without a matching lock is ignored. Changes made while locked are not queued: the
// count reaching zero sends one fcpAll pass to every control instead.
void TFmFrameController::UnlockUpdates() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) ApplyToAll(fcpAll);
}

// Called while locked, this drops the update; UnlockUpdates makes up for it with a whole update.
void TFmFrameController::ApplyToAll(TFmFrameControllerProperty property) {
  if (updateCount_ > 0) return;
  // A control may detach while it is updated: walk a copy.
  const std::vector<TControl*> controls = controls_;
  for (TControl* c : controls) ApplyToControl(c, property);
}

// Indexed by enumerator value; the Ex list differs only by fsFlatRounded at index 11.
const std::vector<String> kFmFrameStyleNames = {"fsNone",   "fsFlat",       "fsGroove", "fsBump",
                                                "fsLowered", "fsButtonDown", "fsRaised", "fsButtonUp",
                                                "fsStatus", "fsPopup",      "fsFlatBold"};
const std::vector<String> kFmFrameStyleExNames = {"fsNone",   "fsFlat",       "fsGroove", "fsBump",
                                                  "fsLowered", "fsButtonDown", "fsRaised", "fsButtonUp",
                                                  "fsStatus", "fsPopup",      "fsFlatBold", "fsFlatRounded"};
const std::vector<String> kFmSideNames = {"sdLeft", "sdTop", "sdRight", "sdBottom"};
const std::vector<String> kFmNotificationNames = {
    "fcpColor",         "fcpFocusColor",    "fcpDisabledColor", "fcpReadOnlyColor",     "fcpReadOnlyColorOnFocus",
    "fcpParentColor",   "fcpFlatButtonColor", "fcpFlatButtons", "fcpFrameColor",        "fcpFrameHotColor",
    "fcpFrameHotTrack", "fcpFrameHotStyle", "fcpFrameSides",    "fcpFrameStyle",        "fcpFrameVisible",
    "fcpFramingPreference"};
const std::vector<String> kFmGradientDirectionNames = {
    "gdDiagonalUp",  "gdDiagonalDown",   "gdHorizontalEnd", "gdHorizontalCenter", "gdHorizontalBox",
    "gdVerticalEnd", "gdVerticalCenter", "gdVerticalBox",   "gdSquareBox",        "gdBigSquareBox"};
const std::vector<String> kFmOrientationNames = {"orHorizontal", "orVertical"};
const std::vector<String> kFmTextStyleNames = {"tsNormal", "tsRaised", "tsRecessed", "tsShadow"};

namespace {

// The published name of each setting, in the order of the enumeration.
const char* const kSettingNames[] = {
    "Color",         "FocusColor",    "DisabledColor", "ReadOnlyColor", "ReadOnlyColorOnFocus", "ParentColor",
    "FlatButtonColor", "FlatButtons", "FrameColor",    "FrameHotColor", "FrameHotTrack",        "FrameHotStyle",
    "FrameSides",    "FrameStyle",    "FrameVisible",  "FramingPreference"};
// Sixteen names for the sixteen properties before fcpAll, so kSettingNames[property] is valid for
// every single setting.
static_assert(std::size(kSettingNames) == fcpAll);

// The order of a whole update: ParentColor before Color, so that a control
// told to follow its parent is not first given a colour of its own.
const TFmFrameControllerProperty kWholeUpdateOrder[] = {
    fcpParentColor, fcpColor,         fcpDisabledColor, fcpReadOnlyColor,  fcpReadOnlyColorOnFocus, fcpFocusColor,
    fcpFlatButtonColor, fcpFlatButtons, fcpFrameColor, fcpFrameHotColor, fcpFrameHotTrack,        fcpFrameHotStyle,
    fcpFrameSides,  fcpFrameStyle,    fcpFrameVisible,  fcpFramingPreference};

// Returns the index of the first name that SameText matches, or -1 when none does.
int IndexOfName(const std::vector<String>& names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], name)) return int(i);
  return -1;
}

}  // namespace

// A control that knows the controller pulls the settings itself; any other
// control takes those it publishes, by name, as its notifications select.
void TFmFrameController::ApplyToControl(TControl* control, TFmFrameControllerProperty property) {
  // A client always pulls its own selection, whatever property was changed.
  if (auto* client = dynamic_cast<IFmFrameControllerClient*>(control)) {
    client->UpdateFrameFromController();
    return;
  }
  // A null control, or one without a class descriptor, gets nothing.
  const TClass cls = control ? ClassOf(*control) : nullptr;
  if (!cls) return;
  // If the control publishes no FrameControllerNotifications, or it yields no integer, all
  // settings apply.
  TFmFrameControllerNotifications n = fcnAll;
  if (const TPropInfo* p = cls->FindProperty("FrameControllerNotifications");
      p && std::holds_alternative<int64_t>(p->Get(*control)))
    n = TFmFrameControllerNotifications(std::get<int64_t>(p->Get(*control)));
  // A single change reaches the control only if its bit is set: with n = 0x0001, only fcpColor
  // passes.
  if (property != fcpAll) {
    if (HasNotification(n, property)) ApplyByName(*control, cls, property);
    return;
  }
  // With ParentColor on, Color is skipped, so a control that follows its parent is not given the
  // controller's colour.
  for (TFmFrameControllerProperty p : kWholeUpdateOrder)
    if (HasNotification(n, p) && !(p == fcpColor && parentColor_)) ApplyByName(*control, cls, p);
}

// Enumerations and sets go by their identifiers: the control's type may
// order its values otherwise.
void TFmFrameController::ApplyByName(TControl& control, TClass controlClass,
                                     TFmFrameControllerProperty property) const {
  // The setting is read through the controller's own descriptor under the same published name. A
  // control lacking that property, or having it read-only or of another kind, is left alone.
  const TPropInfo* source = TFmFrameControllerClass()->FindProperty(kSettingNames[property]);
  const TPropInfo* target = controlClass->FindProperty(kSettingNames[property]);
  if (!target || !target->Set || target->Kind != source->Kind) return;
  TPropValue value = source->Get(*this);
  // An enumeration value is passed as its identifier's position in the target's list. For example,
  // fsFlat (1 here) becomes whatever index "fsFlat" has there. A name the target lacks means
  // nothing is set.
  if (source->Kind == TPropKind::Enum) {
    const int index = IndexOfName(target->Names, source->Names[size_t(std::get<int64_t>(value))]);
    if (index < 0) return;
    value = int64_t(index);
  } else if (source->Kind == TPropKind::Set) {
    // Each set bit i is moved to the target's bit for the same name, and names the target lacks
    // are dropped. With kFmSideNames on both sides, sdTop's bit 1 stays bit 1.
    int64_t bits = 0;
    for (size_t i = 0; i < source->Names.size(); ++i) {
      const int index = IndexOfName(target->Names, source->Names[i]);
      if ((std::get<int64_t>(value) >> i & 1) && index >= 0) bits |= int64_t(1) << index;
    }
    value = bits;
  }
  target->Set(control, value);
}

// Any other source goes to the base Assign. The fields are copied directly, without their setters;
// the unlock then pushes one whole update, unless a caller's lock is still held.
void TFmFrameController::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TFmFrameController*>(source);
  if (!other) return TComponent::Assign(source);
  LockUpdates();
  color_ = other->color_;
  parentColor_ = other->parentColor_;
  disabledColor_ = other->disabledColor_;
  readOnlyColor_ = other->readOnlyColor_;
  readOnlyColorOnFocus_ = other->readOnlyColorOnFocus_;
  focusColor_ = other->focusColor_;
  flatButtonColor_ = other->flatButtonColor_;
  flatButtons_ = other->flatButtons_;
  frameColor_ = other->frameColor_;
  frameHotColor_ = other->frameHotColor_;
  frameHotTrack_ = other->frameHotTrack_;
  frameHotStyle_ = other->frameHotStyle_;
  frameSides_ = other->frameSides_;
  frameStyle_ = other->frameStyle_;
  frameVisible_ = other->frameVisible_;
  framingPreference_ = other->framingPreference_;
  UnlockUpdates();
}

// The focus colour follows the colour while the two are equal: with both clWindow,
// SetColor(clYellow) makes both clYellow. A colour set explicitly also ends ParentColor.
void TFmFrameController::SetColor(TColor v) {
  if (color_ == v) return;
  if (focusColor_ == color_) focusColor_ = v;
  color_ = v;
  parentColor_ = false;
  ApplyToAll(fcpColor);
}

// Switching ParentColor off pushes Color afterwards, so the controls take the controller's colour
// again.
void TFmFrameController::SetParentColor(bool v) {
  if (parentColor_ == v) return;
  parentColor_ = v;
  ApplyToAll(fcpParentColor);
  if (!v) ApplyToAll(fcpColor);
}

// Turning hot tracking on also shows the frame. Outside loading it also sets all four sides; while
// loading, the streamed sides stay.
void TFmFrameController::SetFrameHotTrack(bool v) {
  if (frameHotTrack_ == v) return;
  frameHotTrack_ = v;
  if (v) {
    SetFrameVisible(true);
    if (!IsLoading()) SetFrameSides(sdAllSides);
  }
  ApplyToAll(fcpFrameHotTrack);
}

// Reads the old frame properties, named in FmDefineOldFrameProperties, into their successors.
void TFmFrameController::DefineProperties(TFiler& filer) { FmDefineOldFrameProperties(*this, filer); }

// The free notification moves from the old store to the new one, so a freed store clears this
// pointer through Notification.
void TFmFrameController::SetRegIniFile(TFmRegIniFile* v) {
  if (regIniFile_) regIniFile_->RemoveFreeNotification(this);
  regIniFile_ = v;
  if (v) v->FreeNotification(this);
}

// After streaming, every attached control gets a whole update with the settings as loaded.
void TFmFrameController::Loaded() {
  TComponent::Loaded();
  ApplyToAll(fcpAll);
}

// Only the removal of the store matters here; attached controls are unlinked through their own
// links.
void TFmFrameController::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == regIniFile_) regIniFile_ = nullptr;
}

// A link that outlives its control's attachment takes the control off the controller's list.
TFmFrameControllerLink::~TFmFrameControllerLink() {
  if (controller_) controller_->Detach(control_);
}

// The old controller is detached before the new one attaches. Attaching gives the control a whole
// update at once.
void TFmFrameControllerLink::Set(TFmFrameController* controller) {
  if (controller_ == controller) return;
  if (controller_) {
    controller_->Detach(control_);
    controller_->RemoveFreeNotification(control_);
  }
  controller_ = controller;
  if (controller) {
    controller->FreeNotification(control_);
    controller->Attach(control_);
  }
}

// With the frame hidden, nothing is taken and the control is not even repainted. The bevel colours
// come from the control's colour after it is set: LightenColor by 100 and DarkenColor by 50.
void TakeControllerFrame(TControl& control, const TFmFrameController& c, TFmFrameControllerNotifications n,
                         const TFmControllerFrame& frame) {
  if (!c.FrameVisible()) return;
  if (HasNotification(n, fcpFrameStyle)) frame.BorderOuter = c.FrameStyle();
  if (HasNotification(n, fcpFrameSides)) frame.BorderSides = c.FrameSides();
  if (HasNotification(n, fcpFrameColor)) {
    frame.FlatColor = c.FrameColor();
    frame.FlatColorAdjustment = 0;
  }
  if (HasNotification(n, fcpColor)) {
    control.SetColor(c.Color());
    frame.BorderHighlight = LightenColor(control.Color(), 100);
    frame.BorderShadow = DarkenColor(control.Color(), 50);
  }
  if (HasNotification(n, fcpParentColor)) control.SetParentColor(c.ParentColor());
  control.Invalidate();
}

// --- Stream descriptors ------------------------------------------------------------------------------

namespace {

using C = TFmFrameController;

// Each row's default matches the field's initialiser in the class. FrameVisible uses the shared
// descriptor that also stores it while hot tracking is on.
std::vector<TPropInfo> ControllerProperties() {
  return {
      // Stored also while ParentColor holds: the colour is the controls'
      // again when ParentColor goes off. Read first, as setting it turns
      // ParentColor off.
      IntegerProp<C>("Color", &C::Color, &C::SetColor, clWindow),
      BooleanProp<C>("ParentColor", &C::ParentColor, &C::SetParentColor, false),
      IntegerProp<C>("DisabledColor", &C::DisabledColor, &C::SetDisabledColor, clBtnFace),
      IntegerProp<C>("ReadOnlyColor", &C::ReadOnlyColor, &C::SetReadOnlyColor, clInfoBk),
      BooleanProp<C>("ReadOnlyColorOnFocus", &C::ReadOnlyColorOnFocus, &C::SetReadOnlyColorOnFocus, false),
      IntegerProp<C>("FocusColor", &C::FocusColor, &C::SetFocusColor, clWindow),
      IntegerProp<C>("FlatButtonColor", &C::FlatButtonColor, &C::SetFlatButtonColor, clBtnFace),
      BooleanProp<C>("FlatButtons", &C::FlatButtons, &C::SetFlatButtons, true),
      IntegerProp<C>("FrameColor", &C::FrameColor, &C::SetFrameColor, clBtnShadow),
      IntegerProp<C>("FrameHotColor", &C::FrameHotColor, &C::SetFrameHotColor, clBtnShadow),
      EnumProp<C>("FrameHotStyle", &C::FrameHotStyle, &C::SetFrameHotStyle, fsFlatBold, kFmFrameStyleNames),
      BooleanProp<C>("FrameHotTrack", &C::FrameHotTrack, &C::SetFrameHotTrack, false),
      SetOfProp<C>("FrameSides", &C::FrameSides, &C::SetFrameSides, sdAllSides, kFmSideNames),
      EnumProp<C>("FrameStyle", &C::FrameStyle, &C::SetFrameStyle, fsFlat, kFmFrameStyleNames),
      FmFrameVisible<C>(),
      EnumProp<C>("FramingPreference", &C::FramingPreference, &C::SetFramingPreference, fpXPThemes,
                  {"fpCustomFraming", "fpXPThemes"}),
      ComponentProp<C>("RegIniFile", &C::RegIniFile, &C::SetRegIniFile),
  };
}

}  // namespace

// Built once, on the first call, and returned as the same pointer every time. It lets streams
// create controllers and read their old properties.
TClass TFmFrameControllerClass() {
  static const TClassInfo info(
      "TFmFrameController", TComponentClass(), ControllerProperties(),
      [](TComponent* owner) { return new TFmFrameController(owner); },
      [](TPersistent& instance, TFiler& filer) { static_cast<C&>(instance).DefineProperties(filer); });
  return &info;
}

// Unlike the controller, the store has no hook for old properties.
TClass TFmRegIniFileClass() {
  using F = TFmRegIniFile;
  static const TClassInfo info(
      "TFmRegIniFile", TComponentClass(),
      {StringProp<F>("Path", &F::Path, &F::SetPath),
       EnumProp<F>("PathType", &F::PathType, &F::SetPathType, ptIniFile, {"ptIniFile", "ptRegistry"}),
       EnumProp<F>("RegKey", &F::RegKey, &F::SetRegKey, hkeyCurrentUser,
                   {"hkeyClassesRoot", "hkeyCurrentUser", "hkeyLocalMachine", "hkeyUsers", "hkeyPerformanceData",
                    "hkeyCurrentConfig", "hkeyDynData"}),
       SetOfProp<F>("RegAccess", &F::RegAccess, &F::SetRegAccess, 1 << keyAllAccess,
                    {"keyQueryValue", "keySetValue", "keyCreateSubKey", "keyEnumerateSubKeys", "keyNotify",
                     "keyCreateLink", "keyRead", "keyWrite", "keyExecute", "keyAllAccess"}),
       EnumProp<F>("SpecialFolder", &F::SpecialFolder, &F::SetSpecialFolder, sfNone,
                   {"sfNone", "sfUserAppDataRoaming", "sfUserAppDataLocal", "sfUserDocuments", "sfProgramData"}),
       EnumProp<F>("FileEncoding", &F::FileEncoding, &F::SetFileEncoding, feDefault,
                   {"feDefault", "feUTF8", "feUnicode"})},
      [](TComponent* owner) { return new TFmRegIniFile(owner); });
  return &info;
}

// Both descriptors are registered together, so forms can name either class.
void FmRegisterControllerClasses() { RegisterPersistentClasses({TFmFrameControllerClass(), TFmRegIniFileClass()}); }
