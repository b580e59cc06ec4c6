// Validation, posting and the focus sequences of an edit under Wine, on a
// small number editor typed into with real key strokes: the error text and
// the focus kept on an invalid exit, Escape back to the value held at
// entry, the entry and exit sequences in order with the deferred change
// events fired once each, posting through a binding to a data set; the
// in-place edit data, and the registry of filter-edit helpers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "editors/vxEdit.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxFilterControlUtils.h"
#include "platform/test_dataset_memory.h"

namespace {

using real_input::Key;
using real_input::Pump;
using real_input::PumpUntil;
using Log = std::vector<String>;

// Digits only; restores the value held at entry.
class TNumberProperties : public TvxCustomEditProperties {
 public:
  explicit TNumberProperties(TPersistent* owner) : TvxCustomEditProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo() {
    static const TvxEditPropertiesClassInfo info(
        "TNumberProperties", TvxCustomEditProperties::ClassInfo(), {},
        [](TPersistent* owner) { return std::make_unique<TNumberProperties>(owner); },
        [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
    return &info;
  }
  bool SupportsValidation() override { return true; }
  bool CanRestoreValueOnEnter() override { return true; }
  bool NeedsEditValueComparison() override { return true; }
  void ValidateDisplayValueFor(Variant& value, String& message, bool& error, TvxCustomEdit* edit) override {
    const String text = VarToStr(value);
    error = text.empty() || text.find_first_not_of("0123456789") != String::npos;
    TvxCustomEditProperties::ValidateDisplayValueFor(value, message, error, edit);
  }
};

// Bound to the Qty column of a data set: posting writes it.
class TQtyProvider : public TvxCustomEditDefaultValuesProvider {
 public:
  using TvxCustomEditDefaultValuesProvider::TvxCustomEditDefaultValuesProvider;
  bool IsBoundToStorage() override { return true; }
};

class TQtyBinding : public TvxEditDataBinding {
 public:
  explicit TQtyBinding(TvxCustomEdit* edit) : TvxEditDataBinding(edit, std::make_unique<TQtyProvider>(nullptr)) {}
  void StoreValue(const Variant& v) override {
    if (Trace) Trace->push_back("store");
    if (Refuse) throw EDatabaseError("refused");
    Data->Edit();
    Data->FieldByName("Qty")->SetValue(v);
    Data->Post();
  }
  Variant GetStoredValue() override { return Data->FieldByName("Qty")->Value(); }

  TDataSet* Data = nullptr;
  Log* Trace = nullptr;
  bool Refuse = false;
};

// Typed characters are appended as a user's change (Enter and Escape are
// the edit core's).
class TNumberEdit : public TvxCustomEdit {
 public:
  explicit TNumberEdit(TComponent* owner, bool inplace = false) : TvxCustomEdit(owner, ClassInfo(), inplace) {}
  static TvxCustomEditClass ClassInfo() {
    static const TvxEditClassInfo info(
        "TNumberEdit", TvxCustomEdit::ClassInfo(), {}, {}, TNumberProperties::ClassInfo(), {},
        [](TvxCustomEdit* edit) { return std::make_unique<TQtyBinding>(edit); });
    return &info;
  }
  TQtyBinding* Binding() const { return static_cast<TQtyBinding*>(DataBinding()); }

  String GetDisplayText() override { return text_; }
  void Type(const String& text) {
    SetUserEditInProgress(true);
    const bool allowed = AskEditPermission();
    SetUserEditInProgress(false);
    if (!allowed) return;
    text_ += text;
    HandleUserModification();
    NotifyChange();
  }
  void CheckEditDataCleared(TvxCustomEditData* data) override { ClearedReports.push_back(data); }

  Log* Trace = nullptr;
  int SelectAllCount = 0;
  std::vector<TvxCustomEditData*> ClearedReports;

 protected:
  void KeyPress(char& key) override {
    TvxCustomEdit::KeyPress(key);
    if (key < ' ') return;
    Type(String(1, key));
    key = 0;
  }
  void SetEditingValue(const Variant& v) override { StoreEditValue(int32_t(std::stol(VarToStr(v)))); }
  void RefreshDisplayValue() override {
    Note("refresh");
    text_ = VarIsNull(GetEditValue()) ? String() : VarToStr(GetEditValue());
  }
  void ApplyValidatedDisplayValue(const Variant& v) override { text_ = VarToStr(v); }
  void RecalculateTextLayout() override { Note("layout"); }
  void SelectAllText() override { ++SelectAllCount; }

 private:
  void Note(const char* what) {
    if (Trace) Trace->push_back(what);
  }
  String text_;
};

class EditValidation : public ShownFormSuite<300, 200> {
 protected:
  void SetUp() override {
    data.Open();
    data.Append();
    data.FieldByName("Qty")->SetAsInteger(7);
    data.Post();
    data.AfterPost = [this](TDataSet*) { ++posts; };

    edit.SetParent(form);
    edit.SetBounds(10, 10, 120, 24);
    other.SetParent(form);
    other.SetBounds(10, 50, 120, 24);
    edit.Binding()->Data = &data;
    edit.SetEditValue(7);
    TvxCustomEditProperties* p = edit.Properties();
    p->OnChange = [this](TObject*) { trace.push_back("change"); };
    p->OnEditValueChanged = [this](TObject*) { trace.push_back("value"); };
    edit.OnEnter = [this](TObject*) {
      trace.push_back("enter");
      modifiedAfterEnterAtEvent = edit.ModifiedAfterEnter();
    };
    edit.OnExit = [this](TObject*) {
      trace.push_back("exit");
      modifiedAfterEnterAtEvent = edit.ModifiedAfterEnter();
    };
    Application->OnException = [this](TObject*, const Exception& e) { errors.push_back(e.Message()); };
    edit.SetFocus();
    Pump();
    edit.Trace = &trace;
    edit.Binding()->Trace = &trace;
    trace.clear();
  }
  void TearDown() override { Application->OnException = nullptr; }

  // Virtual keys of digits and capitals, which type digits and small letters.
  void TypeKeys(const char* keys) {
    for (const char* k = keys; *k; ++k) Key(uint16_t(*k));
    const char last = char(tolower(keys[strlen(keys) - 1]));
    ASSERT_TRUE(PumpUntil([&] { return edit.GetDisplayText().ends_with(String(1, last)); }));
  }
  bool EditFocused() { return GetFocus() == edit.Handle(); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TMemoryDataSet data{nullptr, {{"Qty", ftInteger}}};
  int posts = 0;
  TNumberEdit edit{nullptr};
  TEdit other{nullptr};
  Log trace;
  std::vector<String> errors;
  bool modifiedAfterEnterAtEvent = false;
};

// Entry fires OnEnter and shows the value; a typed value leaves on Tab:
// stored, posted once, then the deferred events once each (OnChange
// first), the display refreshed and OnExit last, which still sees the
// user's change. Each change of focus first lays the text out (the check
// of a closing form).
TEST_F(EditValidation, ValidExitPostsOnceAndFiresDeferredEventsBeforeOnExit) {
  Key(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return other.Focused(); }));
  edit.SetFocus();
  Pump();
  EXPECT_EQ(trace, (Log{"layout", "refresh", "layout", "exit", "enter", "refresh", "refresh", "layout"}));
  EXPECT_FALSE(modifiedAfterEnterAtEvent);
  trace.clear();

  TypeKeys("12");
  EXPECT_EQ(trace, (Log{"change", "change"}));
  EXPECT_TRUE(edit.ModifiedAfterEnter());
  trace.clear();
  Key(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return other.Focused(); }));
  EXPECT_EQ(trace, (Log{"layout", "refresh", "store", "change", "value", "refresh", "layout", "exit"}));
  EXPECT_TRUE(modifiedAfterEnterAtEvent);
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(data.FieldByName("Qty")->AsInteger(), 712);
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 712);
  EXPECT_FALSE(edit.ModifiedAfterEnter());
  EXPECT_TRUE(edit.Modified());
  EXPECT_TRUE(errors.empty());

  // Leaving again without a change posts nothing.
  edit.SetFocus();
  Pump();
  Key(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return other.Focused(); }));
  EXPECT_EQ(posts, 1);
}

// Invalid text: each exit attempt is refused with the editors' message
// through the application's handler, and the focus stays; Escape brings
// back the stored value and the next exit passes without posting.
TEST_F(EditValidation, InvalidExitKeepsTheFocusUntilEscape) {
  edit.Properties()->SetBeepOnError(true);
  TypeKeys("4X");
  for (int attempt = 0; attempt < 2; ++attempt) {
    Key(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return errors.size() == size_t(attempt + 1); }));
    EXPECT_EQ(errors.back(), "Invalid input value. Use escape key to abandon changes");
    EXPECT_TRUE(EditFocused());
    EXPECT_TRUE(edit.ModifiedAfterEnter());
    EXPECT_FALSE(edit.Validated());
    EXPECT_EQ(edit.GetDisplayText(), "74x");
  }
  EXPECT_EQ(std::count(trace.begin(), trace.end(), String("exit")), 0);
  EXPECT_EQ(posts, 0);
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 7);

  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return edit.GetDisplayText() == "7"; }));
  EXPECT_FALSE(edit.ModifiedAfterEnter());
  Key(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return other.Focused(); }));
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(posts, 0);
}

// The OnValidate handler's text replaces the default; Enter with
// ValidateOnEnter validates and posts, the focus staying in the edit.
TEST_F(EditValidation, EnterValidatesWithTheHandlersTextThenPosts) {
  edit.Properties()->SetValidateOnEnter(true);
  edit.Properties()->OnValidate = [](TObject*, Variant&, String& message, bool& error) {
    if (error) message = "Digits only";
  };
  TypeKeys("A");
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, (std::vector<String>{"Digits only"}));
  EXPECT_GE(edit.SelectAllCount, 1);

  Key(VK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return edit.GetDisplayText() == "7"; }));
  TypeKeys("5");
  Key(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return posts == 1; }));
  EXPECT_EQ(data.FieldByName("Qty")->AsInteger(), 75);
  EXPECT_TRUE(EditFocused());
  EXPECT_EQ(errors.size(), 1u);
}

// A handler that clears the error text aborts silently; a refused post
// refocuses, lets the error go on and ends the post lock.
TEST_F(EditValidation, SilentAbortAndRefusedPost) {
  edit.Properties()->OnValidate = [](TObject*, Variant&, String& message, bool&) { message.clear(); };
  edit.Type("Z");
  EXPECT_THROW(edit.ValidateEditValue(true), EAbort);
  EXPECT_FALSE(edit.ValidateEditValue(false));
  EXPECT_FALSE(edit.Validating());

  edit.Properties()->OnValidate = nullptr;
  edit.RevertThroughDataBinding();
  edit.Type("3");
  edit.Binding()->Refuse = true;
  EXPECT_THROW(edit.PostEditValue(true), EDatabaseError);
  EXPECT_FALSE(edit.Posting());
  EXPECT_TRUE(edit.Validated());
  EXPECT_TRUE(EditFocused());
  // Nothing changed since entry: reverting keeps a value set by code.
  edit.Binding()->Refuse = false;
  edit.SetEditValue(5);
  edit.RevertThroughDataBinding();
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 5);
}

// An edit that cannot take the focus refuses invalid text once, keeps it
// on screen and never stores it; the next validation passes.
TEST(EditValidationUnfocusable, RefusesOnceAndNeverStores) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TNumberEdit edit(nullptr);
  edit.SetEditValue(1);
  edit.Type("Q");
  try {
    edit.ValidateEditValue(true);
    ADD_FAILURE() << "no validation error";
  } catch (const EvxEditValidationError& e) {
    EXPECT_EQ(e.Message(), "Invalid input value. Use escape key to abandon changes");
  }
  EXPECT_TRUE(edit.Validated());
  EXPECT_EQ(edit.GetDisplayText(), "1Q");
  EXPECT_TRUE(edit.ValidateEditValue(true));
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 1);
}

// In place, posting goes to the host, and a host's error is swallowed.
TEST(EditValidationInplace, PostGoesToTheHost) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TNumberEdit edit(nullptr, true);
  int hostPosts = 0;
  edit.OnHostPost = [&](TObject* sender) {
    EXPECT_EQ(sender, &edit);
    EXPECT_TRUE(edit.Posting());
    if (++hostPosts == 2) throw EvxEditError("host refused");
  };
  edit.Type("9");
  edit.PostEditValue(true);
  EXPECT_EQ(edit.GetEditValue().AsInteger(), 9);
  EXPECT_FALSE(edit.Modified());
  EXPECT_NO_THROW(edit.PostEditValue(false));
  EXPECT_EQ(hostPosts, 2);
  EXPECT_FALSE(edit.Posting());
}

// The data object starts cleared and tells its edit; once the edit is
// gone it reports to nobody.
TEST(EditData, MarkClearedReportsWhileTheEditLives) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  auto edit = std::make_unique<TNumberEdit>(nullptr, true);
  TvxCustomEditData data(edit.get());
  EXPECT_TRUE(data.Cleared());
  data.SetCleared(false);
  data.MarkCleared();
  EXPECT_EQ(edit->ClearedReports, (std::vector<TvxCustomEditData*>{&data, &data}));
  edit.reset();
  EXPECT_EQ(data.Edit(), nullptr);
  data.SetCleared(false);
  data.MarkCleared();
  EXPECT_TRUE(data.Cleared());
}

// --- Filter-edit helpers --------------------------------------------------------------------

class TFinalProperties : public TvxCustomEditProperties {
 public:
  explicit TFinalProperties(TPersistent* owner) : TvxCustomEditProperties(owner, ClassInfo()) {}
  static TvxCustomEditPropertiesClass ClassInfo() {
    static const TvxEditPropertiesClassInfo info(
        "TFinalProperties", TNumberProperties::ClassInfo(), {},
        [](TPersistent* owner) { return std::make_unique<TFinalProperties>(owner); },
        [](TvxCustomEditProperties* owner) { return std::make_unique<TvxCustomEditPropertiesValues>(owner); });
    return &info;
  }
};

class TButtonsHelper : public TvxCustomFilterEditHelper {
 public:
  static TvxCustomFilterEditHelperClass ClassInfo() {
    static const TButtonsHelper helper;
    static const TvxFilterEditHelperClassInfo info("TButtonsHelper", TvxCustomFilterEditHelper::ClassInfo(), helper);
    return &info;
  }
  bool KeepsEditButtons() const override { return true; }
};

// A helper registered for a final class serves its parent and the
// parent's descendants; the last pair gone, the controller starts empty.
TEST(FilterEditHelpers, RegisteredUnderTheParentClass) {
  TvxFilterEditsController& controller = vxFilterEditsController();
  controller.RegisterHelper(TFinalProperties::ClassInfo(), TButtonsHelper::ClassInfo());
  controller.RegisterHelper(TFinalProperties::ClassInfo(), TButtonsHelper::ClassInfo());
  EXPECT_EQ(controller.FindHelper(TNumberProperties::ClassInfo()), TButtonsHelper::ClassInfo());
  EXPECT_EQ(controller.FindHelper(TFinalProperties::ClassInfo()), TButtonsHelper::ClassInfo());
  EXPECT_EQ(controller.FindHelper(TvxCustomEditProperties::ClassInfo()), nullptr);
  while (vxFilterEditsController().Count() > 0)
    vxFilterEditsController().UnregisterHelper(TFinalProperties::ClassInfo(), TButtonsHelper::ClassInfo());
  EXPECT_EQ(vxFilterEditsController().Count(), 0);
  EXPECT_EQ(vxFilterEditsController().FindHelper(TFinalProperties::ClassInfo()), nullptr);
}

TEST(FilterEditHelpers, AllowedOperators) {
  auto codes = [](std::initializer_list<int> list) {
    TvxFilterOperators set = 0;
    for (int code : list) set |= vxFilterOperator(code);
    return set;
  };
  const struct {
    TvxValueTypeClass type;
    bool extended;
    TvxFilterOperators expected;
  } cases[] = {
      {nullptr, false, codes({1, 2, 3, 4, 5, 6, 9, 10})},
      {nullptr, true, codes({1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14})},
      {TvxIntegerValueType::ValueType(), false, codes({1, 2, 3, 4, 5, 6, 9, 10})},
      {TvxStringValueType::ValueType(), false, codes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
      {TvxWideStringValueType::ValueType(), true, codes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})},
  };
  const TvxCustomFilterEditHelper& helper = TvxCustomFilterEditHelper::ClassInfo()->Helper();
  for (const auto& c : cases)
    EXPECT_EQ(helper.GetAllowedFilterOperators(c.type, c.extended), c.expected)
        << (c.type ? c.type->ClassName() : "none") << " " << c.extended;
  EXPECT_TRUE(helper.CheckFilterValue(TvxIntegerValueType::ValueType(), Variant("12")));
  EXPECT_FALSE(helper.CheckFilterValue(TvxIntegerValueType::ValueType(), Variant("twelve")));
}

// The filter editor looks like the column's editor but is editable,
// silent, validates on Enter and fires none of the column's handlers.
TEST(FilterEditHelpers, EditPreparedForFilterInput) {
  TvxFoundationModules foundation;
  TvxEditorsModules editors;
  TNumberProperties source(nullptr);
  source.Buttons()->AddButton();
  source.SetBeepOnError(true);
  source.SetReadOnly(true);
  source.GetAlignment()->SetHorz(taRightJustify);
  source.GetAlignment()->SetVert(taVCenter);
  int fired = 0;
  source.OnChange = [&](TObject*) { ++fired; };
  source.OnValidate = [&](TObject*, Variant&, String&, bool&) { ++fired; };

  for (const TvxCustomFilterEditHelper* helper :
       {&TvxCustomFilterEditHelper::ClassInfo()->Helper(), &TButtonsHelper::ClassInfo()->Helper()}) {
    TNumberEdit edit(nullptr);
    helper->InitializeEditForFilter(&edit, source);
    TvxCustomEditProperties* p = edit.Properties();
    EXPECT_EQ(p->Buttons()->Count(), helper->KeepsEditButtons() ? 1 : 0);
    EXPECT_FALSE(p->BeepOnError());
    EXPECT_FALSE(p->GetReadOnly());
    EXPECT_TRUE(p->ValidateOnEnter());
    EXPECT_EQ(p->GetAlignment()->Horz(), taLeftJustify);
    EXPECT_EQ(p->GetAlignment()->Vert(), taTopJustify);
    EXPECT_FALSE(p->OnChange);
    EXPECT_FALSE(p->OnValidate);
    edit.SetEditValue(3);
    String text;
    Variant value;
    helper->GetFilterValueAndText(&edit, p, text, value);
    EXPECT_EQ(value.AsInteger(), 3);
  }
  EXPECT_EQ(fired, 0);
}

}  // namespace
