// Look-and-feel settings, the controller that edits the root, and the
// palette listener window.
//
// Invariant: a look-and-feel that is not the root sits in the listener list
// of its effective master (its master, else the root) and nowhere else, so
// a change reaches every follower exactly once.
#include "foundation/vxLookAndFeels.h"

#include <vector>

#include "foundation/vdOffice11.h"
#include "foundation/vxLookAndFeelPaintersNative.h"
#include "foundation/vxLookAndFeelPaintersOffice11.h"
#include "platform/FormStreams.h"
#include "platform/ui/UtilWindow.h"

// Read by FindSkinPainter and copied into each current_.UseSkins by UpdateCurrentState;
// PropagateChange compares the two, so a flip of this flag recomputes an object even when the
// change mask is empty.
bool vxUseSkins = true;

namespace {

// One per process. rootOwner owns the root that vxLookAndFeelsInitialize makes, and the root's
// destructor clears root.
struct TvxLookAndFeelsState {
  std::unique_ptr<TvxLookAndFeel> rootOwner;
  // Cleared by the root's destructor before the owner lets go of it.
  TvxLookAndFeel* root = nullptr;
  // Counts the controllers in the root's listener list. AddChangeListener raises it only for a
  // newly added controller, RemoveChangeListener lowers it, and vxLookAndFeelsFinalize zeroes it.
  int controllerCount = 0;
};

// A function-local static is built on its first call, so the state exists whenever any caller
// first needs it.
TvxLookAndFeelsState& LookAndFeels() {
  static TvxLookAndFeelsState state;
  return state;
}

// Controllers are told apart by the dynamic type of the object the observer reports, not by the
// interface they share with look-and-feel objects.
bool IsController(IvxLookAndFeelObserver* observer) {
  return dynamic_cast<TvxLookAndFeelController*>(observer->GetObserverObject()) != nullptr;
}

}  // namespace

// Any kind other than the three named, lfUltraFlat included, gets the ultra-flat painter.
TvxLookAndFeelPainterClass vxLookAndFeelPainterOfKind(TvxLookAndFeelKind kind) {
  switch (kind) {
    case lfFlat: return &TvxFlatLookAndFeelPainter::Painter();
    case lfStandard: return &TvxStandardLookAndFeelPainter::Painter();
    case lfOffice11: return &TvxOffice11LookAndFeelPainter::Painter();
    default: return &TvxUltraFlatLookAndFeelPainter::Painter();
  }
}

// --- Palette listener ---------------------------------------------------------------

namespace {

// One hidden window hears WM_SYSCOLORCHANGE and calls the registered notifiers. The Office11
// colours are referenced for as long as the listener lives.
class TvxSystemPaletteChangedListener {
 public:
  TvxSystemPaletteChangedListener() {
    vdAddRefOffice11Colors();
    // The window's handler captures this. Copying is deleted so that no second object can exist
    // while the window still calls the first.
    window_ = AllocateHWnd([this](TMessage& m) { HandleWindowMessage(m); }, true);
  }
  ~TvxSystemPaletteChangedListener() {
    DeallocateHWnd(window_);
    vdReleaseOffice11Colors();
  }
  TvxSystemPaletteChangedListener(const TvxSystemPaletteChangedListener&) = delete;
  TvxSystemPaletteChangedListener& operator=(const TvxSystemPaletteChangedListener&) = delete;

  // There is no duplicate check. UnregisterNotifier's std::erase removes every copy of the
  // pointer.
  void RegisterNotifier(TvxSystemPaletteChangedNotifier* notifier, bool isPrimary) {
    (isPrimary ? primary_ : ordinary_).push_back(notifier);
  }
  void UnregisterNotifier(TvxSystemPaletteChangedNotifier* notifier, bool isPrimary) {
    auto& list = isPrimary ? primary_ : ordinary_;
    std::erase(list, notifier);
  }
  HWND Window() const { return window_; }

 private:
  // Primary notifiers (shared resources) first, so that ordinary ones repaint
  // with them rebuilt; each list from its last entry. A notifier freed by
  // another's handler is not called.
  void BroadcastPaletteChange() {
    // The shared Office11 colours are rebuilt before any notifier runs.
    vdRefreshOffice11Colors();
    for (auto* list : {&primary_, &ordinary_}) {
      // Iterates over a copy, so handlers that register or unregister notifiers cannot invalidate
      // the loop. The find against the live list skips any notifier removed meanwhile.
      const std::vector<TvxSystemPaletteChangedNotifier*> snapshot = *list;
      for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (std::find(list->begin(), list->end(), *it) != list->end()) (*it)->FireSystemPaletteChanged();
    }
  }

  void HandleWindowMessage(TMessage& m) {
    static constexpr TMessageEntry<TvxSystemPaletteChangedListener> table[] = {
        {WM_SYSCOLORCHANGE, TBaseCall::After, &TvxSystemPaletteChangedListener::WMSysColorChange},
    };
    // Only WM_SYSCOLORCHANGE is in the table. Every other message gets DefaultUtilMessage.
    RunMessageTable(this, table, m.Msg, m, [this, &m] { DefaultUtilMessage(window_, m); });
  }

  // The window's default answer comes even when a notifier fails.
  void WMSysColorChange(TMessage& m) {
    try {
      BroadcastPaletteChange();
    } catch (...) {
      DefaultUtilMessage(window_, m);
      // The default answer has already been given, so the exception still reaches the caller.
      throw;
    }
  }

  std::vector<TvxSystemPaletteChangedNotifier*> ordinary_;
  std::vector<TvxSystemPaletteChangedNotifier*> primary_;
  HWND window_ = nullptr;
};

struct TvxPaletteListenerState {
  std::unique_ptr<TvxSystemPaletteChangedListener> listener;
  // Number of vxAddRefPaletteListener calls not yet released. The listener exists exactly while
  // this is above 0.
  int users = 0;
};

TvxPaletteListenerState& PaletteState() {
  static TvxPaletteListenerState state;
  return state;
}

}  // namespace

void vxAddRefPaletteListener() {
  TvxPaletteListenerState& s = PaletteState();
  // The post-increment compares the old count, so only the call that moves it from 0 to 1 builds
  // the listener.
  if (s.users++ == 0) s.listener = std::make_unique<TvxSystemPaletteChangedListener>();
}

void vxReleasePaletteListener() {
  TvxPaletteListenerState& s = PaletteState();
  // A release without a matching add leaves the count at 0 instead of going negative. The release
  // that reaches 0 destroys the window.
  if (s.users > 0 && --s.users == 0) s.listener.reset();
}

HWND vxPaletteListenerWindow() {
  const auto& listener = PaletteState().listener;
  return listener ? listener->Window() : nullptr;
}

// The reference is taken before registering because the listener exists only while the count is
// above 0.
TvxSystemPaletteChangedNotifier::TvxSystemPaletteChangedNotifier(bool isPrimary) : isPrimary_(isPrimary) {
  vxAddRefPaletteListener();
  PaletteState().listener->RegisterNotifier(this, isPrimary_);
}

// Unregistering comes before the release, because the release may destroy the listener that holds
// the list.
TvxSystemPaletteChangedNotifier::~TvxSystemPaletteChangedNotifier() {
  PaletteState().listener->UnregisterNotifier(this, isPrimary_);
  vxReleasePaletteListener();
}

void TvxSystemPaletteChangedNotifier::FireSystemPaletteChanged() {
  // With no handler set, nothing happens.
  if (OnSystemPaletteChanged) OnSystemPaletteChanged();
}

// --- TvxLookAndFeel ---------------------------------------------------------------------

TvxLookAndFeel::TvxLookAndFeel(TPersistent* owner) : TvxInterfacedPersistent(owner) {
  // current_ starts with the local defaults: lfUltraFlat, no native style, no skin.
  current_ = local_;
  // An ordinary notifier, so the primary ones rebuild shared resources before this object
  // repaints.
  paletteNotifier_ = std::make_unique<TvxSystemPaletteChangedNotifier>(false);
  paletteNotifier_->OnSystemPaletteChanged = [this] { HandleSystemPaletteChange(); };
  // The root itself starts with its local record, skins off in it: the
  // switch reaches it through RefreshAll, which always propagates.
  if (TvxLookAndFeel* root = vxGetLookAndFeelRoot()) {
    // The root is built while LookAndFeels().root is still nullptr, so only non-root objects join
    // the root's list and take its current values here.
    root->AddChangeListener(this);
    UpdateCurrentState();
  }
  // Theme classes 0 gives the painter for no particular native part, the same call PropagateChange
  // uses.
  current_.Painter = PainterForThemeClasses(0);
}

TvxLookAndFeel::~TvxLookAndFeel() {
  // Leaves the registry first and drops the palette notifier next, so no skin or palette callback
  // reaches a half-destroyed object.
  if (TvxExtendedStylePainters* registry = vxGetStylePainterRegistry()) registry->RemoveObserver(this);
  paletteNotifier_.reset();
  // While set, RemoveChangeListener and PropagateChange return at once. A follower that calls back
  // to leave this object therefore leaves listeners_ untouched during the loop.
  destroying_ = true;
  // Followers call back to leave this object while it is destroyed; the list
  // stays as it is until the loop ends.
  const int count = listeners_.Count();
  for (int i = 0; i < count; ++i)
    if (auto* observer = Supports<IvxLookAndFeelObserver>(listeners_.GetItem(i)))
      observer->HandleLookAndFeelDestroy(this);
  destroying_ = false;
  // Leaves the one list the invariant places it in. For the root, EffectiveMaster is nullptr.
  if (TvxLookAndFeel* master = EffectiveMaster()) master->RemoveChangeListener(this);
  if (isRoot_) {
    // Cleared only after the followers were told, so those that fall back to the root during the
    // loop still find it.
    LookAndFeels().root = nullptr;
    isRoot_ = false;
  }
}

void TvxLookAndFeel::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TvxLookAndFeel*>(source);
  if (!other) {
    TvxInterfacedPersistent::Assign(source);
    return;
  }
  // The snapshot records the values before the copy, so NotifyDifferences reports only what
  // actually changed. ChangeMaster returns at once when the master is the same.
  SnapshotState();
  local_ = other->local_;
  assignedValues_ = other->assignedValues_;
  ChangeMaster(other->EffectiveMaster());
  NotifyDifferences();
}

void TvxLookAndFeel::AddChangeListener(TObject* object) {
  // Null objects and objects without the observer interface are ignored.
  auto* observer = object ? Supports<IvxLookAndFeelObserver>(object) : nullptr;
  if (!observer) return;
  const bool controller = IsController(observer);
  // A controller offered to a non-root object is dropped. Duplicates are dropped next, so the
  // counter rises once per controller.
  if (controller && !isRoot_) return;
  if (listeners_.IndexOf(object) >= 0) return;
  listeners_.Add(object);
  if (controller) ++LookAndFeels().controllerCount;
}

void TvxLookAndFeel::RemoveChangeListener(TObject* object) {
  auto* observer = object ? Supports<IvxLookAndFeelObserver>(object) : nullptr;
  // During the destructor's loop the list must keep its entries, so removals are ignored.
  if (!observer || destroying_) return;
  const int index = listeners_.IndexOf(object);
  if (index < 0) return;
  listeners_.Delete(index);
  // When the last controller leaves, the root's values fall back to the defaults (lfUltraFlat, no
  // native style, empty name), because the root has no source to inherit from.
  if (isRoot_ && IsController(observer) && --LookAndFeels().controllerCount == 0) ClearAssignedValues();
}

TvxLookAndFeel* TvxLookAndFeel::EffectiveMaster() const {
  if (isRoot_) return nullptr;
  return master_ ? master_ : vxGetLookAndFeelRoot();
}

// Walks explicit master_ links only, not the root fallback. Example: A follows B.
// B.ChangeMaster(A) walks A and then A's master B, which is this, so the call is refused.
bool TvxLookAndFeel::ChainReaches(const TvxLookAndFeel* master) const {
  for (const TvxLookAndFeel* m = master; m; m = m->master_)
    if (m == this) return true;
  return false;
}

void TvxLookAndFeel::ChangeMaster(TvxLookAndFeel* master) {
  // The root never follows anything, and naming the current effective master is a no-op.
  if (isRoot_ || master == this || master == EffectiveMaster()) return;
  // Following a master that already follows this object would send every
  // change round the ring for ever.
  if (ChainReaches(master)) return;
  SnapshotState();
  if (TvxLookAndFeel* old = EffectiveMaster()) old->RemoveChangeListener(this);
  master_ = master;
  // Joins exactly one list, which keeps the file's invariant that each follower hears a change
  // once.
  if (TvxLookAndFeel* now = EffectiveMaster()) now->AddChangeListener(this);
  NotifyDifferences();
}

void TvxLookAndFeel::SetAssignedValues(TvxLookAndFeelValues value) {
  // Bits outside the three values are dropped: 0xFF becomes 7.
  value &= lfvAll;
  if (value == assignedValues_) return;
  SnapshotState();
  assignedValues_ = value;
  NotifyDifferences();
}

void TvxLookAndFeel::SetKind(TvxLookAndFeelKind value) {
  // Compared with the value shown before the call. Example: the root shows lfFlat and this object
  // inherits it. SetKind(lfFlat) marks Kind as assigned, but the effective kind stays lfFlat, so
  // nothing propagates.
  const TvxLookAndFeelKind old = current_.Kind;
  assignedValues_ |= lfvKind;
  local_.Kind = value;
  if (EffectiveKind() != old) PropagateChange(lfvKind);
}

void TvxLookAndFeel::SetNativeStyle(bool value) {
  const bool old = current_.NativeStyle;
  assignedValues_ |= lfvNativeStyle;
  local_.NativeStyle = value;
  if (EffectiveNativeStyle() != old) PropagateChange(lfvNativeStyle);
}

void TvxLookAndFeel::SetSkinName(const TvdSkinName& value) {
  // Compared with letter case: a change of case alone is a change here,
  // though the registry finds the same painter.
  const TvdSkinName old = current_.SkinName;
  assignedValues_ |= lfvSkinName;
  local_.SkinName = value;
  if (EffectiveSkinName() != old) PropagateChange(lfvSkinName);
}

// Only the three values are kept; Painter and UseSkins are not compared.
void TvxLookAndFeel::SnapshotState() {
  saved_.Kind = current_.Kind;
  saved_.NativeStyle = current_.NativeStyle;
  saved_.SkinName = current_.SkinName;
}

void TvxLookAndFeel::NotifyDifferences() {
  TvxLookAndFeelValues changed = 0;
  // Example: with the kind and the skin name differing from the snapshot, the mask is 1 | 4 = 5.
  if (EffectiveKind() != saved_.Kind) changed |= lfvKind;
  if (EffectiveNativeStyle() != saved_.NativeStyle) changed |= lfvNativeStyle;
  if (EffectiveSkinName() != saved_.SkinName) changed |= lfvSkinName;
  PropagateChange(changed);
}

TvxLookAndFeel* TvxLookAndFeel::InheritedSource() const { return isRoot_ ? nullptr : EffectiveMaster(); }

// The fallbacks used when no source exists match the defaults of TvxLookAndFeelData.
TvxLookAndFeelKind TvxLookAndFeel::EffectiveKind() const {
  if (assignedValues_ & lfvKind) return local_.Kind;
  const TvxLookAndFeel* source = InheritedSource();
  return source ? source->current_.Kind : lfUltraFlat;
}

bool TvxLookAndFeel::EffectiveNativeStyle() const {
  if (assignedValues_ & lfvNativeStyle) return local_.NativeStyle;
  const TvxLookAndFeel* source = InheritedSource();
  return source ? source->current_.NativeStyle : false;
}

TvdSkinName TvxLookAndFeel::EffectiveSkinName() const {
  if (assignedValues_ & lfvSkinName) return local_.SkinName;
  const TvxLookAndFeel* source = InheritedSource();
  return source ? source->current_.SkinName : TvdSkinName();
}

TvxLookAndFeelPainterClass TvxLookAndFeel::EffectiveSkinPainter() const {
  TvxLookAndFeelPainterClass painter = nullptr;
  // An inherited name is looked up through the source's own FindSkinPainter, which is virtual,
  // with the source's current name.
  if (assignedValues_ & lfvSkinName)
    FindSkinPainter(local_.SkinName, painter);
  else if (const TvxLookAndFeel* source = InheritedSource())
    source->FindSkinPainter(source->current_.SkinName, painter);
  return painter;
}

bool TvxLookAndFeel::FindSkinPainter(const TvdSkinName& skinName, TvxLookAndFeelPainterClass& painter) const {
  TvxLookAndFeelPainterClass found = nullptr;
  const TvxExtendedStylePainters* registry = vxGetStylePainterRegistry();
  // An empty name or a missing registry gives false without querying the registry.
  const bool result = !skinName.empty() && registry && registry->FindPainterByName(skinName, found);
  // The result can be true while painter is nullptr, when vxUseSkins is off.
  painter = result && vxUseSkins ? found : nullptr;
  return result;
}

void TvxLookAndFeel::UpdateCurrentState() {
  current_.Kind = EffectiveKind();
  current_.NativeStyle = EffectiveNativeStyle();
  current_.SkinName = EffectiveSkinName();
  current_.UseSkins = vxUseSkins;
  // Native style overrides any skin.
  skinPainter_ = current_.NativeStyle ? nullptr : EffectiveSkinPainter();
}

TvxLookAndFeelPainterClass TvxLookAndFeel::PainterForThemeClass(TvdThemeClass themeClass) const {
  return PainterForThemeClasses(vdThemeClassBit(themeClass));
}

TvxLookAndFeelPainterClass TvxLookAndFeel::PainterForThemeClasses(TvdThemeClasses themeClasses) const {
  // Order of choice: the native painter when the classes are usable, then the skin painter, then
  // the kind's painter.
  if (current_.NativeStyle && vdThemeClassesUsable(themeClasses)) return &TvxWinXPLookAndFeelPainter::Painter();
  if (skinPainter_) return skinPainter_;
  return vxLookAndFeelPainterOfKind(current_.Kind);
}

void TvxLookAndFeel::PropagateChange(TvxLookAndFeelValues changedValues) {
  // An empty mask still goes on when vxUseSkins differs from the value last recorded. This is the
  // case for a follower whose masked mask came out empty.
  if (changedValues == 0 && current_.UseSkins == vxUseSkins) return;
  if (destroying_) return;
  UpdateCurrentState();
  current_.Painter = PainterForThemeClasses(0);
  // Objects that name a skin follow the registry even while the name finds
  // no painter, so that a skin registered later reaches them.
  if (TvxExtendedStylePainters* registry = vxGetStylePainterRegistry()) {
    // Observes the registry while it has a painter or names a skin, and stops observing otherwise.
    if (skinPainter_ || !current_.SkinName.empty())
      registry->AddObserver(this);
    else
      registry->RemoveObserver(this);
  }
  // A listener that leaves the list during its call keeps its successor from
  // being skipped: the index moves on only while the count holds.
  int index = 0;
  // Example: with listeners A, B and C, A removes itself during its call. The count drops from 3
  // to 2, index stays 0, and B, now at index 0, is called next.
  while (index < listeners_.Count()) {
    const int count = listeners_.Count();
    if (auto* observer = Supports<IvxLookAndFeelObserver>(listeners_.GetItem(index)))
      observer->HandleLookAndFeelChange(this, changedValues);
    if (listeners_.Count() == count) ++index;
  }
  if (OnChanged) OnChanged(this, changedValues);
}

void TvxLookAndFeel::HandleLookAndFeelChange(TvxLookAndFeel*, TvxLookAndFeelValues changedValues) {
  // Values this object assigns itself do not follow the master. Example: the master sends 7 and
  // this object assigned Kind (1), so 6 is passed on.
  PropagateChange(changedValues & ~assignedValues_ & lfvAll);
}

// Called while the master is destroyed. Falling back to the root keeps this object in some list.
void TvxLookAndFeel::HandleLookAndFeelDestroy(TvxLookAndFeel*) { ChangeMaster(nullptr); }

// Any registration may change which painter a name finds, so every value is treated as changed.
void TvxLookAndFeel::HandlePainterRegistration(TvxLookAndFeelPainterClass) { PropagateChange(lfvAll); }

// A palette change is reported as a NativeStyle change.
void TvxLookAndFeel::HandleSystemPaletteChange() { PropagateChange(lfvNativeStyle); }

// Going through SetSkinName marks the name as assigned, even when it is empty.
void TvxLookAndFeel::ReadStoredSkinName(TReader& reader) { SetSkinName(reader.ReadString()); }

void TvxLookAndFeel::WriteStoredSkinName(TWriter& writer) const { writer.WriteString(GetSkinName()); }

// The published values, and "SkinName" defined once more so that a name
// assigned but empty (which the published rule does not write) is kept.
TClass TvxLookAndFeelClass() {
  using L = TvxLookAndFeel;
  // Names are matched to the Kind values by their position in this list.
  static const std::vector<String> kinds = {"lfFlat", "lfStandard", "lfUltraFlat", "lfOffice11"};
  static const TClassInfo info(
      "TvxLookAndFeel", TPersistentClass(),
      [] {
        std::vector<TPropInfo> props = {
            OrdinalProp<L>(
                "AssignedValues", TPropKind::Set, [](const L& l) { return int64_t(l.AssignedValues()); },
                [](L& l, int64_t v) { l.SetAssignedValues(TvxLookAndFeelValues(v)); }, std::nullopt,
                {"lfvKind", "lfvNativeStyle", "lfvSkinName"}),
            OrdinalProp<L>(
                "Kind", TPropKind::Enum, [](const L& l) { return int64_t(l.GetKind()); },
                [](L& l, int64_t v) { l.SetKind(TvxLookAndFeelKind(v)); }, std::nullopt, kinds),
            BooleanProp<L>(
                "NativeStyle", [](const L& l) { return l.GetNativeStyle(); },
                [](L& l, bool v) { l.SetNativeStyle(v); }),
            StringProp<L>(
                "SkinName", [](const L& l) { return l.GetSkinName(); },
                [](L& l, const String& v) { l.SetSkinName(v); })};
        // AssignedValues is never written. Reading Kind, NativeStyle or SkinName back sets the
        // same bits through their setters.
        props[0].Stored = [](const TPersistent&) { return false; };
        // Each value is stored only when its bit is assigned, so an inherited value is never
        // frozen into the stream.
        props[1].Stored = [](const TPersistent& o) { return static_cast<const L&>(o).IsKindStored(); };
        props[2].Stored = [](const TPersistent& o) { return static_cast<const L&>(o).IsNativeStyleStored(); };
        props[3].Stored = [](const TPersistent& o) { return static_cast<const L&>(o).IsSkinNameStored(); };
        return props;
      }(),
      {},
      [](TPersistent& instance, TFiler& filer) {
        auto& l = static_cast<L&>(instance);
        // Written only for a name that is assigned but empty. Reading it back calls
        // SetSkinName(""), which keeps the empty name overriding the master's.
        filer.DefineProperty(
            "SkinName", [&l](TReader& r) { l.ReadStoredSkinName(r); },
            [&l](TWriter& w) { l.WriteStoredSkinName(w); }, l.IsSkinNameStored() && l.GetSkinName().empty());
      });
  return &info;
}

TvxLookAndFeel* vxGetLookAndFeelRoot() { return LookAndFeels().root; }

int vxLookAndFeelControllerCount() { return LookAndFeels().controllerCount; }

// --- TvxLookAndFeelController --------------------------------------------------------------

TvxLookAndFeelController::TvxLookAndFeelController(TComponent* owner) : TComponent(owner) {
  // A controller made before vxLookAndFeelsInitialize joins nothing and is not counted.
  if (TvxLookAndFeel* root = vxGetLookAndFeelRoot()) root->AddChangeListener(this);
}

TvxLookAndFeelController::~TvxLookAndFeelController() {
  if (TvxLookAndFeel* root = vxGetLookAndFeelRoot()) root->RemoveChangeListener(this);
}

TvxLookAndFeelKind TvxLookAndFeelController::Kind() const {
  const TvxLookAndFeel* root = vxGetLookAndFeelRoot();
  // Without a root the values fall back to the defaults.
  return root ? root->GetKind() : lfUltraFlat;
}

void TvxLookAndFeelController::SetKind(TvxLookAndFeelKind value) {
  if (TvxLookAndFeel* root = vxGetLookAndFeelRoot()) root->SetKind(value);
}

bool TvxLookAndFeelController::NativeStyle() const {
  const TvxLookAndFeel* root = vxGetLookAndFeelRoot();
  return root && root->GetNativeStyle();
}

void TvxLookAndFeelController::SetNativeStyle(bool value) {
  if (TvxLookAndFeel* root = vxGetLookAndFeelRoot()) root->SetNativeStyle(value);
}

TvdSkinName TvxLookAndFeelController::SkinName() const {
  const TvxLookAndFeel* root = vxGetLookAndFeelRoot();
  return root ? root->GetSkinName() : TvdSkinName();
}

void TvxLookAndFeelController::SetSkinName(const TvdSkinName& value) {
  if (TvxLookAndFeel* root = vxGetLookAndFeelRoot()) root->SetSkinName(value);
}

void TvxLookAndFeelController::ResetToDefaults() {
  // These go through the root's setters, so all three values end up assigned in the root rather
  // than cleared.
  SetKind(lfUltraFlat);
  SetNativeStyle(false);
  SetSkinName("");
}

TClass TvxLookAndFeelControllerClass() {
  using C = TvxLookAndFeelController;
  static const TClassInfo info(
      "TvxLookAndFeelController", TComponentClass(),
      [] {
        std::vector<TPropInfo> props = {
            OrdinalProp<C>(
                "Kind", TPropKind::Enum, [](const C& c) { return int64_t(c.Kind()); },
                [](C& c, int64_t v) { c.SetKind(TvxLookAndFeelKind(v)); }, int64_t(lfUltraFlat),
                {"lfFlat", "lfStandard", "lfUltraFlat", "lfOffice11"}),
            BooleanProp<C>(
                "NativeStyle", [](const C& c) { return c.NativeStyle(); },
                [](C& c, bool v) { c.SetNativeStyle(v); }, false),
            StringProp<C>(
                "SkinName", [](const C& c) { return c.SkinName(); },
                [](C& c, const String& v) { c.SetSkinName(v); })};
        // The skin name is stored only when non-empty. Kind and NativeStyle use the defaults
        // declared above.
        props[2].Stored = [](const TPersistent& o) { return static_cast<const C&>(o).IsSkinNameStored(); };
        return props;
      }(),
      [](TComponent* owner) { return new TvxLookAndFeelController(owner); });
  return &info;
}

// --- Module ---------------------------------------------------------------------------------

void vxLookAndFeelsInitialize() {
  TvxLookAndFeelsState& s = LookAndFeels();
  // A second call does nothing while the root exists.
  if (s.root) return;
  // The root is built while s.root is still nullptr, so its constructor skips joining a root.
  // isRoot_ is set only after construction.
  RegisterPersistentClasses({TvxLookAndFeelClass(), TvxLookAndFeelControllerClass()});
  s.rootOwner = std::make_unique<TvxLookAndFeel>(nullptr);
  s.root = s.rootOwner.get();
  s.root->isRoot_ = true;
}

void vxLookAndFeelsFinalize() {
  TvxLookAndFeelsState& s = LookAndFeels();
  // The root's destructor clears s.root during the reset.
  s.rootOwner.reset();
  // Zeroed whether or not controllers are still alive.
  s.controllerCount = 0;
}
