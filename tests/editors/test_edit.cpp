// The editor core under Wine: an edit holds its properties and its value,
// stores and reports value changes (deferred while locked), asks edit
// permission, applies the read-only rules to its inner control, and
// follows a repository item's properties.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/vxCheckBox.h"
#include "editors/vxComboBox.h"
#include "editors/vxEdit.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxMaskEdit.h"
#include "editors/vxPopupEdit.h"
#include "editors/vxTextEdit.h"
#include "editors/vxTextEditProperties.h"
#include "platform/FormStreams.h"
#include "platform/Streams.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Edit.h"

namespace {

// Properties that compare values, so that storing a value reports it, and
// that validate.
class TTestEditProperties : public TvxCustomEditProperties {
 public:
  // Hands the base this class's own record instead of the base record, so the object reports
  // TTestEditProperties as its class while keeping the base behaviour for everything it does not
  // override.
  explicit TTestEditProperties(TPersistent* owner) : TvxCustomEditProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo() {
    // A function-local static: the record is built on the first call and the same address comes
    // back on every later call, so class records compare by identity. The two lambdas make the
    // properties and their assigned-values object, the latter of the base values class.
    static const TvxEditPropertiesClassInfo info(
        "TTestEditProperties", TvxCustomEditProperties::ClassInfo(), {},
        [](TPersistent* owner) { return std::make_unique<TTestEditProperties>(owner); },
        [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
    return &info;
  }
  // With comparison on, SetEditValue checks the new value against the stored one. The first test
  // relies on this: a real change reports "value" then "change", an equal value reports nothing,
  // and a plain TvxCustomEdit reports nothing at all.
  bool NeedsEditValueComparison() override { return true; }
  // The validation test uses an edit with these properties and expects its OnValidate handler to
  // be called.
  bool SupportsValidation() override { return true; }
};

// The inner control: a native edit that records what the edit asks of it.
class TTestInnerEdit : public TEdit, public IvxCustomInnerEdit {
 public:
  explicit TTestInnerEdit(TComponent* owner) : TEdit(owner) {}
  // Returns itself, so the edit's InnerControl() is this very object; TTestEdit::Inner casts back
  // to it on that basis.
  TWinControl* GetInnerControl() override { return this; }
  bool HandlesClipboardItself() override { return false; }
  void SafeSetFocus() override {}
  // Kept so ReadOnlyRules can check that the edit attached itself to the inner control it created.
  void AttachToEdit(TvxCustomEdit* edit) override { AttachedTo = edit; }
  TNotifyEvent GetOnChange() override { return {}; }
  void SetOnChange(TNotifyEvent) override {}
  // Reports the last value the edit pushed, and false before any push.
  bool GetReadOnly() override { return !ReadOnlyCalls.empty() && ReadOnlyCalls.back(); }
  // Records each call instead of acting on it, so a test reads both the latest state (back()) and
  // whether a call happened at all (size()).
  void SetReadOnly(bool value) override { ReadOnlyCalls.push_back(value); }
  void LockBounds(bool) override {}

  // Null until AttachToEdit runs.
  TvxCustomEdit* AttachedTo = nullptr;
  // Grows by one entry per SetReadOnly call, in call order.
  std::vector<bool> ReadOnlyCalls;
};

// A provider that forbids changes and makes its edits read-only.
class TLockedProvider : public TvxCustomEditDefaultValuesProvider {
 public:
  using TvxCustomEditDefaultValuesProvider::TvxCustomEditDefaultValuesProvider;
  // Makes CanModify false and the edit read-only, unless ReadOnly is set explicitly on the
  // properties.
  bool AllowsModification() override { return false; }
  bool GetReadOnlyDefault() override { return true; }
  // Seen through Alignment Horz while IsHorzAssigned stays false.
  TAlignment GetAlignmentDefault() override { return taRightJustify; }
};

class TTestEdit : public TvxCustomEdit {
 public:
  // The second argument lets a subclass pass its own record, so the base builds that subclass's
  // properties, inner control and binding.
  explicit TTestEdit(TComponent* owner, TvxCustomEditClass cls = ClassInfo()) : TvxCustomEdit(owner, cls) {}
  static TvxCustomEditClass ClassInfo() {
    // Argument order here: name, parent record, published properties (none), factory, properties
    // class, inner-control factory.
    static const TvxEditClassInfo info(
        "TTestEdit", TvxCustomEdit::ClassInfo(), {}, [](TComponent* owner) { return new TTestEdit(owner); },
        TTestEditProperties::ClassInfo(), [](TComponent* owner) { return new TTestInnerEdit(owner); });
    return &info;
  }
  // The same edit bound to data that forbids changes.
  static TvxCustomEditClass LockedClassInfo() {
    // Same name and properties as ClassInfo, but an empty factory and a seventh argument that
    // builds the data binding around a TLockedProvider, so every edit made with this record starts
    // read-only.
    static const TvxEditClassInfo info(
        "TTestEdit", TvxCustomEdit::ClassInfo(), {}, {}, TTestEditProperties::ClassInfo(),
        [](TComponent* owner) { return new TTestInnerEdit(owner); },
        [](TvxCustomEdit* edit) {
          // The binding takes ownership of the provider through the unique_ptr; the provider
          // itself is built with a null argument.
          return std::make_unique<TvxEditDataBinding>(edit, std::make_unique<TLockedProvider>(nullptr));
        });
    return &info;
  }
  // The cast holds only because both records above create a TTestInnerEdit as the inner control.
  TTestInnerEdit* Inner() const { return static_cast<TTestInnerEdit*>(InnerControl()); }
  // A fixed text; the validation test expects it to replace a value the OnValidate handler leaves
  // untouched.
  String GetDisplayText() override { return "shown"; }
};

// Counts what reading and renaming run.
class TCountingBinding : public TvxEditDataBinding {
 public:
  using TvxEditDataBinding::TvxEditDataBinding;
  // Counts instead of reconnecting; the rename test compares the count before and after SetName.
  void ReconnectData() override { ++Reconnects; }
  int Reconnects = 0;
};

class TCountingEdit : public TTestEdit {
 public:
  // Passes its own record, which makes the base build a TCountingBinding; Reconnects() below
  // depends on that.
  explicit TCountingEdit(TComponent* owner) : TTestEdit(owner, ClassInfo()) {}
  static TvxCustomEditClass ClassInfo() {
    // Publishes "Properties" as an object property so the writer and reader carry the properties'
    // settings, and uses the text edit's properties class.
    static const TvxEditClassInfo info(
        "TCountingEdit", TvxCustomEdit::ClassInfo(),
        {ObjectProp<TCountingEdit>("Properties",
                                   [](const TCountingEdit& e) -> TPersistent* { return e.Properties(); })},
        [](TComponent* owner) { return new TCountingEdit(owner); }, TvxTextEditProperties::ClassInfo(),
        [](TComponent* owner) { return new TTestInnerEdit(owner); },
        [](TvxCustomEdit* edit) { return std::make_unique<TCountingBinding>(edit); });
    return &info;
  }
  // The static_cast holds because this record's binding factory always returns a TCountingBinding.
  int Reconnects() const { return static_cast<TCountingBinding*>(DataBinding())->Reconnects; }
  // Public so a test can zero it after construction, before counting the changes it cares about.
  int PropertiesChanges = 0;

 protected:
  // Counts first, then calls the base so the edit's normal handling of the change still runs.
  void HandlePropertiesChange(TObject* sender) override {
    ++PropertiesChanges;
    TTestEdit::HandlePropertiesChange(sender);
  }
};

class TEventLog {
 public:
  // Assignment replaces any earlier handler, so watching a second edit redirects only that edit's
  // events; the prefix tells the two edits' events apart, while clicks carry no prefix.
  void Watch(TvxCustomEdit& edit, const String& prefix = "") {
    TvxCustomEditProperties* p = edit.Properties();
    p->OnChange = [this, prefix](TObject*) { Events.push_back(prefix + "change"); };
    p->OnEditValueChanged = [this, prefix](TObject*) { Events.push_back(prefix + "value"); };
    edit.OnClick = [this](TObject*) { Events.push_back("click"); };
  }
  // std::exchange returns the collected events and leaves the list empty, so each Take sees only
  // what happened since the previous Take.
  std::vector<String> Take() { return std::exchange(Events, {}); }
  std::vector<String> Events;
};

using Log = std::vector<String>;

// The module members are constructed before each test body, foundation before editors, and
// destroyed after it in reverse order.
class EditCore : public testing::Test {
 protected:
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
};

TEST_F(EditCore, ValueSetByCodeIsStoredAndReportedOnce) {
  TTestEdit edit(nullptr);
  TEventLog log;
  log.Watch(edit);
  // A fresh edit holds Null, not Empty.
  EXPECT_TRUE(VarIsNull(edit.GetEditValue()));
  edit.SetEditValue(5);
  // A real change reports "value" before "change"; Modified stays false because code, not the
  // user, set the value.
  EXPECT_EQ(log.Take(), (Log{"value", "change"}));
  EXPECT_FALSE(edit.Modified());
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 5);
  // Equal by the editors' rule: nothing to report. A text "5" is no number.
  edit.SetEditValue(5.0);
  EXPECT_EQ(log.Take(), Log{});
  edit.SetEditValue("5");
  EXPECT_EQ(log.Take(), (Log{"value", "change"}));

  // Base properties compare nothing: storing reports nothing.
  TvxCustomEdit plain(nullptr);
  log.Watch(plain);
  plain.SetEditValue(1);
  EXPECT_EQ(log.Take(), Log{});
  // The value is stored even though nothing was reported.
  EXPECT_EQ(plain.GetEditValue().AsInteger(), 1);
}

TEST_F(EditCore, UserModificationClicksUnlessTheValueIsBeingSet) {
  TTestEdit edit(nullptr);
  TEventLog log;
  log.Watch(edit);
  // With no lock held, a user modification fires OnClick and sets both Modified and
  // ModifiedAfterEnter.
  edit.HandleUserModification();
  EXPECT_EQ(log.Take(), Log{"click"});
  EXPECT_TRUE(edit.Modified());
  EXPECT_TRUE(edit.ModifiedAfterEnter());
  // The lock is counted: while it is above zero, user modifications fire nothing.
  edit.LockValueChange(true);
  edit.HandleUserModification();
  edit.LockValueChange(false);
  edit.LockValueChange(false);  // below zero stays zero
  // Neither the locked modification nor the extra unlock fired anything, and the count did not go
  // negative, as the next line's click shows.
  EXPECT_EQ(log.Take(), Log{});
  edit.HandleUserModification();
  EXPECT_EQ(log.Take(), Log{"click"});
}

TEST_F(EditCore, ChangeEventsWaitForTheOutermostUnlock) {
  TTestEdit edit(nullptr);
  TEventLog log;
  log.Watch(edit);
  // Two nested locks: the first unlock leaves one held, so nothing fires yet.
  edit.LockChangeEvents(true);
  edit.LockChangeEvents(true);
  edit.SetEditValue(1);
  // Two changes while locked.
  edit.SetEditValue(2);
  edit.LockChangeEvents(false);
  EXPECT_EQ(log.Take(), Log{});
  edit.LockChangeEvents(false);
  // Only one pair comes out for the two held changes, and in the order "change" then "value", the
  // reverse of an unlocked store.
  EXPECT_EQ(log.Take(), (Log{"change", "value"}));
  edit.LockChangeEvents(false);  // one unlock too many fires nothing
  EXPECT_EQ(log.Take(), Log{});

  edit.LockChangeEvents(true);
  edit.SetEditValue(3);
  // A false second argument ends the lock by dropping the held events instead of firing them.
  edit.LockChangeEvents(false, false);
  EXPECT_EQ(log.Take(), Log{});
  edit.LockChangeEvents(true);
  edit.LockChangeEvents(false);
  EXPECT_EQ(log.Take(), Log{});  // the dropped events are gone
}

TEST_F(EditCore, UserChangesAskEditPermissionOncePerVisit) {
  TTestEdit edit(nullptr);
  TEventLog log;
  log.Watch(edit);
  int asked = 0;
  bool grant = false;
  // Counts how often permission is asked and answers with whatever grant currently holds.
  edit.OnEditing = [&](TObject*, bool& canEdit) {
    ++asked;
    canEdit = grant;
  };
  edit.SetEditValue(1);
  log.Take();
  // OnEditing is asked only while a user edit is in progress; the earlier SetEditValue(1) asked
  // nothing.
  edit.SetUserEditInProgress(true);
  edit.SetEditValue(2);
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 1);  // refused: kept
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(log.Take(), Log{});
  grant = true;
  // Asked again: a refusal is not remembered, so the next change asks once more.
  edit.SetEditValue(3);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 3);
  EXPECT_TRUE(edit.Modified());
  EXPECT_TRUE(edit.ModifiedAfterEnter());
  EXPECT_EQ(log.Take(), (Log{"value", "change"}));
  edit.SetEditValue(4);
  EXPECT_EQ(asked, 2);  // granted for the rest of the visit
  // Ending the visit resets the granted state, and the code-set value after it clears both
  // Modified flags.
  edit.SetUserEditInProgress(false);
  edit.SetEditValue(5);
  EXPECT_FALSE(edit.Modified());
  EXPECT_FALSE(edit.ModifiedAfterEnter());
}

TEST_F(EditCore, OnlyAStandaloneEditingHandlerMaySetTheValue) {
  for (bool inplace : {false, true}) {
    // The third constructor argument makes the edit embedded (in place); an embedded edit does not
    // autosize, a standalone one does.
    TvxCustomEdit edit(nullptr, TTestEdit::ClassInfo(), inplace);
    EXPECT_EQ(edit.IsEmbeddedEditor(), inplace);
    EXPECT_EQ(edit.AutoSize(), !inplace);
    // The handler stores 99 while permission is being asked.
    edit.OnEditing = [&](TObject*, bool&) { edit.SetEditValue(99); };
    edit.SetUserEditInProgress(true);
    edit.SetEditValue(1);
    edit.SetUserEditInProgress(false);
    // Storing Empty after the visit replaces whatever the handler left, so both cases end with an
    // Empty value.
    edit.SetEditValue(Variant());  // Empty: the handler's value goes
    edit.OnEditing = nullptr;
    EXPECT_TRUE(VarIsEmpty(edit.GetEditValue())) << inplace;
  }
  // Inside the handler of an in-place edit the value stays as it was.
  TvxCustomEdit inplace(nullptr, TTestEdit::ClassInfo(), true);
  Variant seen;
  inplace.OnEditing = [&](TObject*, bool&) {
    inplace.SetEditValue(99);
    // Captures what the edit holds right after the handler's own store.
    seen = inplace.GetEditValue();
  };
  inplace.SetUserEditInProgress(true);
  inplace.SetEditValue(1);
  // For the in-place edit the handler's store had no effect: the edit still held its initial Null.
  EXPECT_TRUE(VarIsNull(seen));
  EXPECT_EQ(inplace.GetEditValue().AsInteger(), 1);
  TvxCustomEdit standalone(nullptr, TTestEdit::ClassInfo());
  standalone.OnEditing = [&](TObject*, bool&) {
    standalone.SetEditValue(99);
    seen = standalone.GetEditValue();
  };
  standalone.SetUserEditInProgress(true);
  standalone.SetEditValue(1);
  // For the standalone edit the handler's 99 was stored and visible inside the handler, but the
  // outer SetEditValue(1) then overwrote it.
  EXPECT_EQ(seen.AsInteger(), 99);
  EXPECT_EQ(standalone.GetEditValue().AsInteger(), 1);
}

TEST_F(EditCore, ChangesWhileLoadingAreDropped) {
  TTestEdit edit(nullptr);
  TEventLog log;
  log.Watch(edit);
  // Between BeginLoading and EndLoading, values and properties are taken in silence.
  edit.BeginLoading();
  edit.SetEditValue(1);
  edit.Properties()->SetReadOnly(true);
  edit.EndLoading();
  EXPECT_EQ(log.Take(), Log{});
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 1);
  EXPECT_EQ(edit.Inner()->ReadOnlyCalls.back(), true);  // read again once loaded
  // Once loading has ended, a change reports as usual.
  edit.SetEditValue(2);
  EXPECT_EQ(log.Take(), (Log{"value", "change"}));
}

// The last steps of loading: the properties' change handling, then the
// Normal style applied again with the shadow mark cleared.
class TStyleOrderEdit : public TTestEdit {
 public:
  explicit TStyleOrderEdit(TComponent* owner) : TTestEdit(owner) {}
  std::vector<std::string> Steps;

 protected:
  void HandlePropertiesChange(TObject* sender) override {
    Steps.push_back("properties");
    TTestEdit::HandlePropertiesChange(sender);
  }
  void ApplyStyleToControl(TObject* sender) override {
    // Records whether the shadow mark was still set at the moment the style was applied.
    Steps.push_back(GetViewInfo()->Shadow ? "style, shadow marked" : "style");
    TTestEdit::ApplyStyleToControl(sender);
  }
};

TEST_F(EditCore, LoadingEndsWithTheNormalStyleAppliedAfterTheProperties) {
  TStyleOrderEdit edit(nullptr);
  // Marked before loading, so the test can see that the end of loading clears it.
  edit.GetViewInfo()->Shadow = true;
  edit.BeginLoading();
  // Cleared after BeginLoading so only the steps EndLoading runs are counted.
  edit.Steps.clear();
  edit.EndLoading();
  ASSERT_GE(edit.Steps.size(), 2u);
  // The final two steps are the properties handling and then a style applied with the mark already
  // cleared.
  EXPECT_EQ(std::vector<std::string>(edit.Steps.end() - 2, edit.Steps.end()),
            (std::vector<std::string>{"properties", "style"}));
  EXPECT_FALSE(edit.GetViewInfo()->Shadow);
}

// Reading a form runs the properties' change handling once, after every
// setting is read; a rename reconnects the data.
TEST_F(EditCore, ReadingHandlesThePropertiesOnceAndARenameReconnects) {
  // Registered so the reader can find the class by its name; unregistered at the end of the test.
  RegisterPersistentClasses({TCountingEdit::ClassInfo()});
  TCountingEdit source(nullptr);
  source.Properties()->SetReadOnly(true);
  source.Properties()->SetClickKey(0x4020);
  source.Properties()->GetAlignment()->SetVert(taBottomJustify);
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(source);
  stream.SetPosition(0);
  TCountingEdit copy(nullptr);
  // Zeroed after construction, so only the handling done by the read is counted.
  copy.PropertiesChanges = 0;
  ReadComponentTree(stream, copy);
  EXPECT_EQ(copy.Properties()->ClickKey(), 0x4020);
  EXPECT_TRUE(copy.Properties()->GetReadOnly());
  // Three settings were read, yet the change handling ran exactly once.
  EXPECT_EQ(copy.PropertiesChanges, 1);
  // Once loaded, a change is handled again.
  copy.Properties()->SetClickKey(0x4021);
  EXPECT_EQ(copy.PropertiesChanges, 2);

  // Compared against a baseline, since construction and reading may already have reconnected.
  const int before = copy.Reconnects();
  copy.SetName("Renamed");
  EXPECT_EQ(copy.Reconnects(), before + 1);
  UnregisterPersistentClass(TCountingEdit::ClassInfo());
}

TEST_F(EditCore, ReadOnlyRules) {
  TTestEdit edit(nullptr);
  // Asserted, not expected, because every later line dereferences Inner().
  ASSERT_NE(edit.Inner(), nullptr);
  EXPECT_EQ(edit.Inner()->AttachedTo, &edit);
  EXPECT_EQ(edit.InnerControl(), edit.Inner());
  edit.SetUserEditInProgress(true);
  // Puts the edit into a user-edited state so the next steps can show read-only clearing it.
  edit.SetEditValue(1);
  ASSERT_TRUE(edit.ModifiedAfterEnter());
  edit.Properties()->SetReadOnly(true);
  // Setting ReadOnly on the properties is pushed straight to the inner control.
  EXPECT_EQ(edit.Inner()->ReadOnlyCalls.back(), true);
  EXPECT_TRUE(edit.IsEffectivelyReadOnly());
  EXPECT_FALSE(edit.ModifiedAfterEnter());  // a read-only edit is not being edited
  int asked = 0;
  edit.OnEditing = [&](TObject*, bool&) { ++asked; };
  edit.SetEditValue(2);
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 1);
  EXPECT_EQ(asked, 0);  // refused before anyone is asked
  edit.Properties()->SetReadOnly(false);
  // Clearing it is pushed as well, and the value can change again.
  EXPECT_EQ(edit.Inner()->ReadOnlyCalls.back(), false);
  edit.SetEditValue(2);
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 2);
}

TEST_F(EditCore, ProviderDefaultsAndExplicitSettings) {
  // The locked record's provider forbids changes and defaults ReadOnly to true.
  TTestEdit edit(nullptr, TTestEdit::LockedClassInfo());
  TvxCustomEditProperties* p = edit.Properties();
  EXPECT_TRUE(edit.IsEffectivelyReadOnly());
  EXPECT_FALSE(p->CanModify());
  EXPECT_FALSE(edit.IsValueModifiable());
  // Right-justified by the provider's default, not by an assignment.
  EXPECT_EQ(p->GetAlignment()->Horz(), taRightJustify);
  EXPECT_FALSE(p->GetAlignment()->IsHorzAssigned());
  // Setting Vert alone leaves Horz unassigned but still makes the alignment worth storing.
  p->GetAlignment()->SetVert(taVCenter);
  EXPECT_FALSE(p->GetAlignment()->IsHorzAssigned());
  EXPECT_EQ(p->GetAlignment()->Vert(), taVCenter);
  EXPECT_TRUE(p->ShouldStoreAlignment());
  // ReadOnly False set here overrides a provider that forbids changes.
  p->SetReadOnly(false);
  EXPECT_TRUE(p->CanModify());
  EXPECT_TRUE(edit.IsValueModifiable());
  EXPECT_FALSE(edit.IsEffectivelyReadOnly());
  // The reset drops the explicit ReadOnly, so the provider's read-only default applies again.
  p->ResetToDefaults();
  EXPECT_TRUE(edit.IsEffectivelyReadOnly());
  EXPECT_EQ(p->GetAlignment()->Vert(), taVCenter);  // the reset keeps Vert
}

TEST_F(EditCore, PropertiesBatchTheirChanges) {
  TvxCustomEditProperties p(nullptr);
  int reports = 0;
  p.OnPropertiesChanged = [&](TObject*) { ++reports; };
  // Defaults of fresh base properties.
  EXPECT_EQ(p.ClickKey(), 16397);
  EXPECT_EQ(p.ClearKey(), 0);
  EXPECT_TRUE(p.AutoSelect());
  // Changes inside an update are collected and reported once, when the update ends with true.
  p.BeginPropertiesUpdate();
  p.SetAutoSelect(false);
  p.SetMaxValue(10);
  EXPECT_EQ(reports, 0);
  p.EndPropertiesUpdate(true);
  EXPECT_EQ(reports, 1);
  p.BeginPropertiesUpdate();
  p.SetBeepOnError(true);
  // Ending with false closes the update without reporting, and the change is not reported later
  // either.
  p.EndPropertiesUpdate(false);
  p.EndPropertiesUpdate(true);  // unmatched: nothing
  p.SetAutoSelect(false);       // unchanged: nothing
  EXPECT_EQ(reports, 1);
  // Changes made while notification is locked are not reported, and unlocking does not replay
  // them.
  p.SetChangeNotificationLocked(true);
  p.SetMinValue(1);
  p.SetChangeNotificationLocked(false);
  EXPECT_EQ(reports, 1);
  p.SetMaxValue(0);
  EXPECT_EQ(reports, 2);
  // Being assigned, not being non-zero, decides storage: an explicit 0 still counts.
  EXPECT_TRUE(p.ShouldStoreMaxValue());  // an explicit 0 is still set

  TvxCustomEditProperties copy(nullptr);
  // CopyFrom carries values and their assigned marks but not event handlers; ReadOnly, never
  // assigned in the source, stays unassigned in the copy.
  copy.CopyFrom(p);
  EXPECT_FALSE(copy.AutoSelect());
  EXPECT_TRUE(copy.BeepOnError());
  EXPECT_TRUE(copy.AssignedValues()->MaxValue());
  EXPECT_FALSE(copy.AssignedValues()->ReadOnly());
  EXPECT_TRUE(copy.OnPropertiesChanged == nullptr);
  // The new instance has the runtime class of p.
  auto same = p.CreateSameClassInstance();
  EXPECT_STREQ(same->ClassName(), "TvxCustomEditProperties");
}

TEST_F(EditCore, ButtonsReportToTheirProperties) {
  TvxCustomEditProperties p(nullptr);
  int reports = 0;
  p.OnPropertiesChanged = [&](TObject*) { ++reports; };
  // No buttons means no supported features; after two are added the test expects 0x20.
  EXPECT_EQ(p.GetSupportedFeatures(), 0);
  TvxEditButton* first = p.Buttons()->AddButton();
  TvxEditButton* second = p.Buttons()->AddButton();
  EXPECT_EQ(p.GetSupportedFeatures(), 0x20);
  EXPECT_EQ(first->Kind(), bkDown);
  EXPECT_EQ(first->ContentAlignment(), taCenter);
  EXPECT_EQ(first->CaptionColor(), clBtnText);
  reports = 0;
  // Default is exclusive: setting it on the second button clears it on the first, and each of the
  // two calls reports once.
  first->SetDefault(true);
  second->SetDefault(true);
  EXPECT_FALSE(first->Default());
  EXPECT_TRUE(second->Default());
  EXPECT_EQ(reports, 2);
  // A negative width and an unchanged Enabled report nothing; a width of 0 is then taken.
  first->SetWidth(-5);
  first->SetEnabled(true);  // unchanged
  EXPECT_EQ(reports, 2);
  first->SetWidth(0);
  EXPECT_EQ(first->Width(), 0);
  first->SetCaption("Save && &Open");
  // A doubled "&&" shows as one "&" and a single "&" is dropped.
  EXPECT_EQ(first->VisibleCaption(), "Save & Open");
  EXPECT_FALSE(first->HasGlyph());
  EXPECT_TRUE(first->Glyph()->Empty());
  // Asking for Glyph() creates an empty glyph, after which HasGlyph answers true.
  EXPECT_TRUE(first->HasGlyph());
  second->SetVisible(false);
  // A hidden button is not counted among the visible ones.
  EXPECT_EQ(p.Buttons()->VisibleCount(), 1);

  TvxCustomEditProperties copy(nullptr);
  // The copy carries the buttons, their captions and which one is Default.
  copy.CopyFrom(p);
  ASSERT_EQ(copy.Buttons()->Count(), 2);
  EXPECT_EQ(copy.Buttons()->ButtonAt(0)->VisibleCaption(), "Save & Open");
  EXPECT_TRUE(copy.Buttons()->ButtonAt(1)->Default());
}

// Properties hear of the freeing of a component their free notificator
// watches through HandleComponentFreed.
class TFreedWatchingProperties : public TvxCustomEditProperties {
 public:
  using TvxCustomEditProperties::TvxCustomEditProperties;
  // Subscribing makes the freeing of that component reach HandleComponentFreed.
  void Watch(TComponent* component) { FreeNotificator()->Subscribe(component); }
  std::vector<TComponent*> Freed;

 protected:
  void HandleComponentFreed(TComponent* component) override { Freed.push_back(component); }
};

TEST_F(EditCore, PropertiesHearOfTheComponentsTheyWatchBeingFreed) {
  TFreedWatchingProperties p(nullptr);
  auto* watched = new TComponent(nullptr);
  auto* unwatched = new TComponent(nullptr);
  p.Watch(watched);
  // A component that was never subscribed is freed without notice.
  delete unwatched;
  EXPECT_TRUE(p.Freed.empty());
  delete watched;
  // The pointer is compared only, never dereferenced, after the delete.
  EXPECT_EQ(p.Freed, std::vector<TComponent*>{watched});
}

// What the form-stream writer reads of the published tables.
TEST_F(EditCore, PublishedPropertiesStoreWhatIsSet) {
  TvxCustomEditProperties p(nullptr);
  TClass cls = TvxCustomEditProperties::ClassInfo();
  // A property with no Stored predicate counts as always stored.
  auto stored = [&](const char* name) {
    const TPropInfo* prop = cls->FindProperty(name);
    EXPECT_NE(prop, nullptr) << name;
    return !prop->Stored || prop->Stored(p);
  };
  // Defaults as written in the published table, matching the getters of fresh properties.
  EXPECT_EQ(*cls->FindProperty("ClickKey")->Default, 16397);
  EXPECT_EQ(*cls->FindProperty("ClearKey")->Default, 0);
  // Unassigned settings are not stored.
  EXPECT_FALSE(stored("ReadOnly"));
  EXPECT_FALSE(stored("Alignment"));
  EXPECT_FALSE(stored("UseLeftAlignmentOnEditing"));
  p.SetReadOnly(false);
  p.GetAlignment()->SetVert(taBottomJustify);
  p.SetUseLeftAlignmentOnEditing(false);
  // Once assigned, each of them is stored, even ReadOnly set to false.
  EXPECT_TRUE(stored("ReadOnly"));
  EXPECT_TRUE(stored("Alignment"));
  EXPECT_TRUE(stored("UseLeftAlignmentOnEditing"));
  // Writing through the published table takes an int64_t value.
  cls->FindProperty("ClickKey")->Set(p, int64_t(0x4020));
  EXPECT_EQ(p.ClickKey(), 0x4020);
  EXPECT_NE(cls->FindProperty("Buttons"), nullptr);
  EXPECT_NE(TvxCustomEdit::ClassInfo()->FindProperty("RepositoryItem"), nullptr);
  EXPECT_NE(TvxEditButtonClass()->FindProperty("Kind"), nullptr);
}

TEST_F(EditCore, ValidateHandlersGetTheDefaultMessage) {
  TTestEdit edit(nullptr);
  String seen;
  edit.Properties()->OnValidate = [&](TObject*, Variant&, String& text, bool& error) {
    seen = text;
    error = true;
  };
  Variant value("typed");
  String message;
  bool error = false;
  // The edit passed last supplies the display text used when the handler leaves the value alone.
  edit.Properties()->ValidateDisplayValueFor(value, message, error, &edit);
  // The handler receives the default error message.
  EXPECT_EQ(seen, "Invalid input value. Use escape key to abandon changes");
  // The handler's error flag comes back to the caller.
  EXPECT_TRUE(error);
  // The handler left the value alone: it becomes the edit's display text.
  EXPECT_EQ(VarToStr(value), "shown");
}

TEST_F(EditCore, FollowsTheRepositoryItemsProperties) {
  TvxEditRepository repository(nullptr);
  // An item of the base properties class, owned by the repository.
  auto* item = repository.CreateItemOwnedBy<TvxEditRepositoryItem>();
  TTestEdit edit(nullptr);
  TEventLog log;
  log.Watch(edit);
  // The item's properties class is the base one: not enough for this edit.
  try {
    edit.SetRepositoryItem(item);
    FAIL();
  } catch (const EvxEditError& e) {
    // The edit throws on an item whose properties class does not suit it.
    EXPECT_EQ(e.Message(), "The repository item is not acceptable");
  }
  // After the throw, the edit still has no item.
  EXPECT_EQ(edit.RepositoryItem(), nullptr);

  // An item with the edit's own properties class is accepted.
  TvxEditRepositoryItem shared(nullptr, TTestEditProperties::ClassInfo());
  edit.SetRepositoryItem(&shared);
  shared.Properties()->OnChange = [&](TObject*) { log.Events.push_back("item change"); };
  // The item's ReadOnly now drives the edit's inner control.
  shared.Properties()->SetReadOnly(true);
  EXPECT_EQ(edit.Inner()->ReadOnlyCalls.back(), true);
  shared.Properties()->SetReadOnly(false);
  EXPECT_EQ(edit.Inner()->ReadOnlyCalls.back(), false);
  // The edit's own settings no longer count.
  const size_t calls = edit.Inner()->ReadOnlyCalls.size();
  // The edit's own ReadOnly makes no call on the inner control and does not make the edit
  // read-only.
  edit.Properties()->SetReadOnly(true);
  EXPECT_EQ(edit.Inner()->ReadOnlyCalls.size(), calls);
  EXPECT_FALSE(edit.IsEffectivelyReadOnly());
  edit.SetEditValue(1);
  // The edit's own handlers still fire, followed by the change of the item's properties.
  EXPECT_EQ(log.Take(), (Log{"value", "change", "item change"}));
  // Detaching brings back the edit's own settings, including the ReadOnly true set above.
  edit.SetRepositoryItem(nullptr);
  EXPECT_TRUE(edit.IsEffectivelyReadOnly());
  EXPECT_EQ(edit.Inner()->ReadOnlyCalls.back(), true);
}

TEST_F(EditCore, AnEditOutlivesItsRepositoryItem) {
  TTestEdit edit(nullptr);
  {
    // The item lives only inside this block, so the edit outlives it.
    TvxEditRepositoryItem item(nullptr, TTestEditProperties::ClassInfo());
    edit.SetRepositoryItem(&item);
  }
  EXPECT_EQ(edit.RepositoryItem(), nullptr);
  // The edit only forgets the item: its own properties stay unheard and
  // without a provider.
  EXPECT_EQ(edit.Properties()->DefaultValuesProvider(), nullptr);
  const size_t calls = edit.Inner()->ReadOnlyCalls.size();
  edit.Properties()->SetReadOnly(true);
  // A change on the edit's own properties reaches the inner control no longer.
  EXPECT_EQ(edit.Inner()->ReadOnlyCalls.size(), calls);
}

TEST_F(EditCore, SharedPropertiesAnswerWithTheAskingEditsProvider) {
  TvxEditRepositoryItem item(nullptr, TTestEditProperties::ClassInfo());
  TTestEdit locked(nullptr, TTestEdit::LockedClassInfo());
  TTestEdit free(nullptr);
  locked.SetRepositoryItem(&item);
  free.SetRepositoryItem(&item);
  // Asked twice so that the answer to one edit cannot carry over into the next question.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(locked.IsEffectivelyReadOnly());
    EXPECT_FALSE(free.IsEffectivelyReadOnly());
  }
  EXPECT_FALSE(free.IsEffectivelyReadOnly());
  EXPECT_TRUE(locked.IsEffectivelyReadOnly());
  // An edit that goes takes its provider out of the shared properties.
  {
    // A third edit with the locking provider, freed at the end of the block.
    TTestEdit last(nullptr, TTestEdit::LockedClassInfo());
    last.SetRepositoryItem(&item);
    EXPECT_TRUE(last.IsEffectivelyReadOnly());
  }
  // Once it is gone, the shared properties keep no provider, and the free edit stays editable.
  EXPECT_EQ(item.Properties()->DefaultValuesProvider(), nullptr);
  EXPECT_FALSE(free.IsEffectivelyReadOnly());
}

TEST_F(EditCore, RepositoryItemsAndTheirNames) {
  // A local class that only overrides ClassName, for the default-name rule.
  class TvxEditRepositoryTextItem : public TvxEditRepositoryItem {
   public:
    using TvxEditRepositoryItem::TvxEditRepositoryItem;
    const char* ClassName() const override { return "TvxEditRepositoryTextItem"; }
  };
  auto repository = std::make_unique<TvxEditRepository>(nullptr);
  repository->SetName("R");
  auto* item = repository->CreateItem<TvxEditRepositoryTextItem>();
  EXPECT_EQ(item->Owner(), repository.get());
  // The default name is the repository name followed by the class name with its leading
  // "TvxEditRepository" taken off: "R" plus "TextItem" gives "RTextItem", and for the base class
  // "RItem".
  EXPECT_EQ(item->GetDefaultItemName(), "RTextItem");
  TComponent form(nullptr);
  // Owned by the form but placed in the repository, so the repository counts two items.
  auto* outside = new TvxEditRepositoryItem(&form);
  outside->SetRepository(repository.get());
  EXPECT_EQ(outside->GetDefaultItemName(), "RItem");
  EXPECT_EQ(repository->Count(), 2);
  // The repository frees every item it holds, the last first, also one
  // another component owns, which leaves its owner as it goes.
  TvxFreeNotificator watcher(nullptr);
  std::vector<TComponent*> freed;
  watcher.OnFreeNotification = [&](TComponent* c) { freed.push_back(c); };
  watcher.Subscribe(item);
  watcher.Subscribe(outside);
  repository.reset();
  EXPECT_EQ(freed, (std::vector<TComponent*>{outside, item}));
  // The freed item left its owner as it went.
  EXPECT_EQ(form.ComponentCount(), 0);
}

// A form stream keeps each item with its repository, whoever owns it: an
// item the form owns is written under its repository (once) and comes back
// owned by the form and in the repository, an item the repository owns
// comes back owned by it, and an item of no repository stays in none.
TEST_F(EditCore, RepositoryItemsStreamUnderTheirRepository) {
  class THolder : public TComponent {
   public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TRepositoryHolder"; }
  };
  // A static record for the holder class, registered for the stream's class lookup and
  // unregistered at the end.
  static const TClassInfo holderClass("TRepositoryHolder", TComponentClass(), {},
                                      [](TComponent* owner) -> TComponent* { return new THolder(owner); });
  RegisterPersistentClass(&holderClass);
  THolder source(nullptr);
  // Made before the repository, so that the form reaches it first.
  auto* formItem = new TvxEditRepositoryItem(&source);
  formItem->SetName("FormItem");
  auto* loose = new TvxEditRepositoryItem(&source);
  loose->SetName("Loose");
  auto* repository = new TvxEditRepository(&source);
  repository->SetName("Repository");
  // The form still owns the item; the parent component puts it into the repository.
  formItem->SetParentComponent(repository);
  // Owned by the repository itself.
  repository->CreateItem<TvxEditRepositoryItem>()->SetName("OwnItem");
  ASSERT_EQ(formItem->Repository(), repository);
  EXPECT_EQ(formItem->GetParentComponent(), repository);
  // This item belongs to no repository, so it has no parent.
  EXPECT_FALSE(loose->HasParent());

  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(source);
  stream.SetPosition(0);
  THolder copy(nullptr);
  TReader(stream).ReadRootComponent(copy);
  auto* readRepository = dynamic_cast<TvxEditRepository*>(copy.FindComponent("Repository"));
  ASSERT_NE(readRepository, nullptr);
  auto* readFormItem = dynamic_cast<TvxEditRepositoryItem*>(copy.FindComponent("FormItem"));
  ASSERT_NE(readFormItem, nullptr);
  EXPECT_EQ(readFormItem->Repository(), readRepository);
  // Searched through the repository, because the repository owns this item.
  auto* readOwnItem = dynamic_cast<TvxEditRepositoryItem*>(readRepository->FindComponent("OwnItem"));
  ASSERT_NE(readOwnItem, nullptr);
  EXPECT_EQ(readOwnItem->Repository(), readRepository);
  // Both the form's item and the repository's own item came back in the repository.
  EXPECT_EQ(readRepository->Count(), 2);
  auto* readLoose = dynamic_cast<TvxEditRepositoryItem*>(copy.FindComponent("Loose"));
  ASSERT_NE(readLoose, nullptr);
  EXPECT_EQ(readLoose->Repository(), nullptr);
  // Outside a read, the parent component places the item.
  readLoose->SetParentComponent(readRepository);
  EXPECT_EQ(readLoose->Repository(), readRepository);
  UnregisterPersistentClass(&holderClass);
}

TEST_F(EditCore, TheViewsBindingAnnouncesOnlyAChange) {
  // A binding built with both arguments null.
  TvxDataBinding binding(nullptr, nullptr);
  int announced = 0;
  binding.OnStateChanged = [&] { ++announced; };
  EXPECT_TRUE(binding.CanEditData());
  // Setting the state it already has announces nothing; a real change announces once.
  binding.SetReadOnlyState(false);
  EXPECT_EQ(announced, 0);
  binding.SetReadOnlyState(true);
  EXPECT_EQ(announced, 1);
  // Read-only state forbids modification and makes the control read-only.
  EXPECT_FALSE(binding.CanModifyData());
  EXPECT_TRUE(binding.IsControlReadOnly());
}

// Properties whose display value tells the value and the focus it was
// prepared for.
class TMarkingProperties : public TvxCustomEditProperties {
 public:
  explicit TMarkingProperties(TPersistent* owner) : TvxCustomEditProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo() {
    static const TvxEditPropertiesClassInfo info(
        "TMarkingProperties", TvxCustomEditProperties::ClassInfo(), {},
        [](TPersistent* owner) { return std::make_unique<TMarkingProperties>(owner); },
        [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
    return &info;
  }
  // Marks the prepared value with the focus, so a test can tell which branch produced it.
  Variant PrepareDisplayValue(const Variant& value, bool focused) override {
    return Variant((focused ? "focused " : "shown ") + VarToStr(value));
  }
};

// A record pairing the base edit with TMarkingProperties; a plain edit built from it shows what
// those properties prepare.
TvxCustomEditClass MarkingEditClass() {
  static const TvxEditClassInfo info("TMarkingEdit", TvxCustomEdit::ClassInfo(), {}, {},
                                     TMarkingProperties::ClassInfo());
  return &info;
}

// A text editor that shows its values in brackets.
class TBracketingTextEdit : public TvxTextEdit {
 public:
  using TvxTextEdit::TvxTextEdit;
  // Runs the text editor's preparation first, then brackets its result.
  void PrepareDisplayValue(const Variant& value, Variant& display, bool focused) override {
    TvxTextEdit::PrepareDisplayValue(value, display, focused);
    display = Variant("<" + VarToStr(display) + ">");
  }
};

// The text operations of an editor, asked through the editor base: a plain
// editor accepts no text, takes nothing from it, makes an empty value of a
// display value, owns no device context and shows what its properties
// prepare; a text editor's and a check box's answers are their own.
TEST_F(EditCore, TheTextOperationsAreTheEditorsOwn) {
  TvxCustomEdit plain(nullptr, MarkingEditClass());
  TvxCustomEdit* edit = &plain;
  edit->SetEditValue(5);
  // A plain editor rejects any display text.
  EXPECT_FALSE(edit->IsDisplayTextAcceptable("typed"));
  edit->SynchronizeEditValueFromText();
  EXPECT_EQ(edit->GetEditValue().AsInteger(), 5);
  Variant value(1);
  // The plain editor overwrites the out value, here 1, with Empty.
  edit->NormalizeEditValue(Variant("7"), value, true);
  EXPECT_TRUE(VarIsEmpty(value));
  EXPECT_FALSE(edit->OwnsPaintDC(nullptr));
  // The shown text comes from the properties, marked by the focus.
  for (bool focused : {true, false}) {
    Variant display;
    edit->PrepareDisplayValue(Variant(5), display, focused);
    EXPECT_EQ(VarToStr(display), focused ? "focused 5" : "shown 5");
  }

  TvxTextEdit text(nullptr);
  edit = &text;
  EXPECT_TRUE(edit->IsDisplayTextAcceptable("typed"));
  // The test expects the edit value to read "typed" right after the acceptability check.
  EXPECT_EQ(VarToStr(edit->GetEditValue()), "typed");
  EXPECT_EQ(text.GetDisplayText(), "typed");
  // Synchronizing copies the inner control's text into the edit value.
  text.QueryInnerTextEdit()->SetText("changed");
  edit->SynchronizeEditValueFromText();
  EXPECT_EQ(VarToStr(edit->GetEditValue()), "changed");
  edit->NormalizeEditValue(Variant("7"), value, true);
  EXPECT_EQ(VarToStr(value), "7");
  Variant display;
  edit->PrepareDisplayValue(Variant(5), display, false);
  EXPECT_EQ(VarToStr(display), "5");
  // The text shown comes from the editor's own preparation.
  TBracketingTextEdit bracketing(nullptr);
  bracketing.SetEditValue("abc");
  // GetDisplayText goes through the overridden preparation.
  EXPECT_EQ(bracketing.GetDisplayText(), "<abc>");

  TvxCheckBox box(nullptr);
  edit = &box;
  edit->NormalizeEditValue(Variant(1), value, false);
  // A check box normalizes 1 to its ValueChecked.
  EXPECT_TRUE(vxCompareVariantsEqual(value, box.CheckProperties()->ValueChecked()));
}

// Each properties class names the editor class it is made for.
TEST_F(EditCore, EachPropertiesClassNamesItsEditorClass) {
  const struct {
    std::unique_ptr<TvxCustomEditProperties> properties;
    TvxCustomEditClass editor;
  } cases[] = {
      {std::make_unique<TvxCustomEditProperties>(nullptr), TvxCustomEdit::ClassInfo()},
      {std::make_unique<TvxTextEditProperties>(nullptr), TvxTextEdit::ClassInfo()},
      {std::make_unique<TvxCheckBoxProperties>(nullptr), TvxCheckBox::ClassInfo()},
      {std::make_unique<TvxMaskEditProperties>(nullptr), TvxMaskEdit::ClassInfo()},
      {std::make_unique<TvxCustomDropDownEditProperties>(nullptr), TvxCustomDropDownEdit::ClassInfo()},
      {std::make_unique<TvxComboBoxProperties>(nullptr), TvxComboBox::ClassInfo()},
      {std::make_unique<TvxPopupEditProperties>(nullptr), TvxPopupEdit::ClassInfo()},
  };
  // Class records are compared by address.
  for (const auto& c : cases)
    EXPECT_EQ(c.properties->GetEditControlClass(), c.editor) << c.properties->ClassName();
}

TEST_F(EditCore, ThePropertiesRegistryIsSorted) {
  // A shared, global registry, so the test removes what it adds.
  TvxRegisteredClasses& list = vxRegisteredEditPropertiesList();
  // The text before "|" is the display name, as "Base" for the second registration shows.
  list.Register(TTestEditProperties::ClassInfo(), "Test|A test editor");
  list.Register(TvxCustomEditProperties::ClassInfo(), "Base|The base");
  EXPECT_TRUE(list.Sorted());
  EXPECT_EQ(list.GetDisplayName(0), "Base");
  // Strictly increasing: sorted, with no duplicate names.
  for (int i = 1; i < list.Count(); ++i) EXPECT_LT(list.GetDisplayName(i - 1), list.GetDisplayName(i));
  const int count = list.Count();
  list.Unregister(TTestEditProperties::ClassInfo());
  list.Unregister(TvxCustomEditProperties::ClassInfo());
  // Unregistering both entries shrinks the list by two.
  EXPECT_EQ(list.Count(), count - 2);
}

}  // namespace
