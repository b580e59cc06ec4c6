// The text editors' properties and lookup data under Wine: the properties
// publish and stream their settings, show values with echo, letter case
// and formats, accept typed text by the editing style, check the value
// bounds of numeric editors, copy each other and report changes once;
// the lookup data searches and moves over the lookup items, alone and
// with its list box shown, which paints its items and follows the mouse.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors/vxTextEditLookup.h"
#include "editors/vxTextEditProperties.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "platform/FormStreams.h"
#include "platform/ui/Forms.h"

namespace {

using namespace real_input;
using testing_support::FormStreamOf;
using testing_support::ReadFormStream;

// A component that holds text properties, so that a form stream carries
// them as its sub-object.
class TPropertiesHolder : public TComponent {
 public:
  explicit TPropertiesHolder(TComponent* owner) : TComponent(owner), properties_(this) {}
  const char* ClassName() const override { return "TPropertiesHolder"; }
  static TClass ClassInfo() {
    static const TClassInfo info(
        "TPropertiesHolder", TComponentClass(),
        {ObjectProp<TPropertiesHolder>("Properties",
                                       [](const TPropertiesHolder& h) -> TPersistent* {
                                         return const_cast<TvxTextEditProperties*>(&h.properties_);
                                       })},
        [](TComponent* owner) { return new TPropertiesHolder(owner); });
    return &info;
  }
  TvxTextEditProperties& Properties() { return properties_; }

 private:
  TvxTextEditProperties properties_;
};

// Text properties of an editor that takes only list items, or a numeric
// one with its display format published.
class TStyledProperties : public TvxTextEditProperties {
 public:
  explicit TStyledProperties(TvxTextEditingStyle style, bool numeric = false)
      : TvxTextEditProperties(nullptr, ClassInfo()), style_(style), numeric_(numeric) {}
  static TvxCustomEditPropertiesClass ClassInfo() {
    using P = TStyledProperties;
    static const TvxEditPropertiesClassInfo info(
        "TStyledProperties", TvxTextEditProperties::ClassInfo(),
        {StringProp<P>("DisplayFormat", &P::GetDisplayFormat, &P::SetDisplayFormat),
         FloatProp<P>(
             "MaxValue", [](const P& p) { return p.GetMaxValue(); }, [](P& p, double v) { p.SetMaxValue(v); })},
        [](TPersistent*) { return std::make_unique<P>(tesFreeText); },
        [](TvxCustomEditProperties* owner) { return std::make_unique<TvxTextEditPropertiesValues>(owner); });
    return &info;
  }
  TvxTextEditingStyle GetEditingStyle() override { return style_; }
  bool HasNumericValue() override { return numeric_; }

 private:
  TvxTextEditingStyle style_;
  bool numeric_;
};

class TextEdit : public testing::Test {
 protected:
  void SetUp() override { RegisterPersistentClass(TPropertiesHolder::ClassInfo()); }
  void TearDown() override { UnregisterPersistentClass(TPropertiesHolder::ClassInfo()); }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
};

// "TPF0", the holder, one Boolean property, the ends of its lists.
std::vector<uint8_t> HolderStreamWithFlag(const String& name, bool value) {
  std::vector<uint8_t> bytes = {'T', 'P', 'F', '0'};
  auto shortString = [&](const String& s) {
    bytes.push_back(uint8_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  };
  shortString("TPropertiesHolder");
  shortString("Holder");
  shortString(name);
  bytes.push_back(value ? vaTrue : vaFalse);
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

TEST_F(TextEdit, PropertiesStreamWhatIsSetAndReadItBack) {
  TPropertiesHolder holder(nullptr);
  holder.SetName("Holder");
  TvxTextEditProperties& p = holder.Properties();
  const std::vector<uint8_t> empty = FormStreamOf(holder);

  p.SetCharCase(ecUpperCase);
  p.SetEchoMode(eemPassword);
  p.SetPasswordChar('#');
  p.SetHideSelection(false);
  p.SetImeMode(imHira);
  p.SetImeName("Input");
  p.SetIncrementalSearch(false);
  p.GetLookupItems()->Add("Pear");
  p.GetLookupItems()->Add("Apple");
  p.SetLookupItemsSorted(true);
  p.SetMaxLength(0);
  p.SetOEMConvert(true);
  p.SetAutoSelect(false);
  const std::vector<uint8_t> bytes = FormStreamOf(holder);
  EXPECT_GT(bytes.size(), empty.size());

  TPropertiesHolder back(nullptr);
  ReadFormStream(bytes, back);
  TvxTextEditProperties& q = back.Properties();
  EXPECT_EQ(q.CharCase(), ecUpperCase);
  EXPECT_EQ(q.EchoMode(), eemPassword);
  EXPECT_EQ(q.PasswordChar(), '#');
  EXPECT_FALSE(q.HideSelection());
  EXPECT_EQ(q.ImeMode(), imHira);
  EXPECT_EQ(q.ImeName(), "Input");
  EXPECT_FALSE(q.IncrementalSearch());
  EXPECT_TRUE(q.LookupItemsSorted());
  ASSERT_EQ(q.GetLookupItems()->Count(), 2);
  EXPECT_EQ(q.GetLookupItems()->Strings(0), "Apple");
  // An assigned length of 0 is stored; an unassigned one is not.
  EXPECT_TRUE(q.AssignedValues()->MaxLength());
  EXPECT_TRUE(q.OEMConvert());
  EXPECT_FALSE(q.AutoSelect());
  EXPECT_EQ(FormStreamOf(back), bytes);

  TPropertiesHolder fresh(nullptr);
  ReadFormStream(empty, fresh);
  EXPECT_FALSE(fresh.Properties().AssignedValues()->MaxLength());
  EXPECT_TRUE(fresh.Properties().HideSelection());
  EXPECT_EQ(fresh.Properties().ImeMode(), imDontCare);
}

TEST_F(TextEdit, TheOldDisplayFormatFlagIsReadAndNeverWritten) {
  TPropertiesHolder holder(nullptr);
  ReadFormStream(HolderStreamWithFlag("Properties.IsDisplayFormatAssigned", true), holder);
  EXPECT_TRUE(holder.Properties().AssignedValues()->DisplayFormat());
  EXPECT_EQ(holder.Properties().GetDisplayFormat(), "");
  // The text editor publishes no display format: the flag is not stored.
  TPropertiesHolder plain(nullptr);
  plain.SetName("Holder");
  EXPECT_EQ(FormStreamOf(holder), FormStreamOf(plain));
  EXPECT_THROW(ReadFormStream(HolderStreamWithFlag("Properties.IsEchoAssigned", true), holder), EReadError);

  // A class that publishes the format stores the flag while its text is
  // empty, and the text instead once there is one.
  TStyledProperties numeric(tesFreeText, true);
  TClass values = TvxTextEditPropertiesValuesClass();
  auto stored = [&](const char* name) {
    const TPropInfo* prop = values->FindProperty(name);
    return !prop->Stored || prop->Stored(*numeric.AssignedValues());
  };
  EXPECT_FALSE(stored("DisplayFormat"));
  numeric.AssignedValues()->SetDisplayFormat(true);
  EXPECT_TRUE(stored("DisplayFormat"));
  numeric.SetDisplayFormat("0.0");
  EXPECT_FALSE(stored("DisplayFormat"));
  EXPECT_FALSE(stored("EditFormat"));
}

// A bound assigned as 0 keeps its flag through a stream; the flag is
// stored only for a bound of 0 and by a class that publishes the bound.
TEST_F(TextEdit, TheBoundsFlagsAreReadAndStoredWhereTheBoundIsPublished) {
  TPropertiesHolder holder(nullptr);
  ReadFormStream(HolderStreamWithFlag("Properties.AssignedValues.MaxValue", true), holder);
  EXPECT_TRUE(holder.Properties().AssignedValues()->MaxValue());
  EXPECT_FALSE(holder.Properties().AssignedValues()->MinValue());
  ReadFormStream(HolderStreamWithFlag("Properties.AssignedValues.MinValue", true), holder);
  EXPECT_TRUE(holder.Properties().AssignedValues()->MinValue());
  TPropertiesHolder plain(nullptr);
  plain.SetName("Holder");
  EXPECT_EQ(FormStreamOf(holder), FormStreamOf(plain));

  TStyledProperties bounded(tesFreeText, true);
  TClass values = TvxTextEditPropertiesValuesClass();
  auto stored = [&](const char* name) {
    const TPropInfo* prop = values->FindProperty(name);
    return prop && (!prop->Stored || prop->Stored(*bounded.AssignedValues()));
  };
  EXPECT_FALSE(stored("MaxValue"));
  bounded.SetMaxValue(5);
  EXPECT_FALSE(stored("MaxValue")) << "the bound itself is streamed and brings its flag back";
  bounded.SetMaxValue(0);
  EXPECT_TRUE(bounded.AssignedValues()->MaxValue());
  EXPECT_TRUE(stored("MaxValue"));
  bounded.SetMinValue(0);
  EXPECT_FALSE(stored("MinValue"));  // the class publishes no MinValue

  // The bounds' flags are published by the text editors' assigned values;
  // the base publishes ReadOnly alone.
  TClass base = TvxCustomEditPropertiesValuesClass();
  EXPECT_NE(base->FindProperty("ReadOnly"), nullptr);
  EXPECT_EQ(base->FindProperty("MaxValue"), nullptr);
  EXPECT_EQ(base->FindProperty("MinValue"), nullptr);
}

TEST_F(TextEdit, DisplayTextEchoAndLetterCase) {
  TvxTextEditProperties p(nullptr);
  EXPECT_EQ(p.GetDisplayTextFor(Variant("abc"), false, true), "abc");
  p.SetCharCase(ecUpperCase);
  EXPECT_EQ(p.GetDisplayTextFor(Variant("abc"), false, true), "ABC");
  p.SetEchoMode(eemPassword);
  EXPECT_EQ(p.GetDisplayTextFor(Variant("abc"), false, true), "***");
  p.SetPasswordChar('#');
  EXPECT_EQ(p.GetDisplayTextFor(Variant("abc"), false, true), "###");
  EXPECT_EQ(p.GetDisplayTextFor(Null(), false, true), "");

  // Values compare by their texts before echo and letter case: two
  // passwords of one length differ, and so do 'a' and 'A'.
  EXPECT_FALSE(p.AreEditValuesEqual(Variant("abc"), Variant("xyz")));
  EXPECT_FALSE(p.AreEditValuesEqual(Variant("a"), Variant("A")));
  EXPECT_TRUE(p.AreEditValuesEqual(Variant("abc"), Variant("abc")));
  EXPECT_TRUE(p.AreEditValuesEqual(Variant(12), Variant("12")));
}

TEST_F(TextEdit, TypedTextIsAcceptedByTheEditingStyle) {
  struct Case {
    TvxTextEditingStyle style;
    const char* text;
    bool accepted;
    const char* value;
  };
  for (const Case& c : std::vector<Case>{{tesFreeText, "anything", true, "ANYTHING"},
                                         {tesListMatchedText, "", true, ""},
                                         {tesListMatchedText, "apple", true, "APPLE"},
                                         {tesListMatchedText, "appl", false, "appl"},
                                         {tesListOnly, "banana split", false, "banana split"},
                                         {tesListOnly, "BANANA", true, "BANANA"},
                                         {tesNoText, "x", true, "X"}}) {
    TStyledProperties p(c.style);
    p.GetLookupItems()->Add("Apple");
    p.GetLookupItems()->Add("Banana");
    p.SetCharCase(ecUpperCase);
    Variant value(c.text);
    EXPECT_EQ(p.PrepareTextValue(value, true), c.accepted) << c.text;
    EXPECT_EQ(VarToStr(value), c.value) << c.text;
    EXPECT_EQ(p.IsEditValueValid(Variant(c.text)), c.accepted) << c.text;
  }
  TStyledProperties list(tesListOnly);
  EXPECT_TRUE(list.IsEditValueValid(Variant(5)));
  EXPECT_TRUE(list.IsLookupIncrementalSearch());
  TvxTextEditProperties free(nullptr);
  free.SetIncrementalSearch(false);
  EXPECT_FALSE(free.IsLookupIncrementalSearch());
  free.SetHideCursor(true);
  EXPECT_EQ(free.GetEditingStyle(), tesNoText);
  EXPECT_FALSE(free.CanRestoreValueOnEnter());
}

TEST_F(TextEdit, NumericEditorsFormatAndBoundTheirValues) {
  TStyledProperties p(tesFreeText, true);
  p.SetDisplayFormat("0.00");
  EXPECT_EQ(VarToStr(p.PrepareDisplayValue(Variant(3.14159), false)), "3.14");
  EXPECT_EQ(VarToStr(p.PrepareDisplayValue(Variant(3.14159), true)), "3.14159");
  EXPECT_EQ(p.GetEditFormat(), "");
  p.SetUseDisplayFormatWhenEditing(true);
  EXPECT_EQ(VarToStr(p.PrepareDisplayValue(Variant(3.14159), true)), "3.14");
  p.SetEditFormat("0.0");
  EXPECT_EQ(VarToStr(p.PrepareDisplayValue(Variant(3.14159), true)), "3.1");
  EXPECT_EQ(p.GetDisplayTextFor(Variant(2.5), false, true), "2.50");
  try {
    p.PrepareDisplayValue(VarFromDateTime(2.0), false);
    FAIL() << "a date is no number";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Could not convert to numeric value");
  }

  // Only MinValue assigned: below it fails, and there is no maximum.
  struct Case {
    double value;
    bool error;
  };
  EXPECT_FALSE(p.HasValueBounds());
  p.SetMinValue(10);
  EXPECT_TRUE(p.IsValueBoundActive(vbMinimum));
  EXPECT_FALSE(p.IsValueBoundActive(vbMaximum));
  for (const Case& c : std::vector<Case>{{9.5, true}, {10, false}, {1e9, false}}) {
    Variant value(c.value);
    String message;
    bool error = false;
    p.ValidateDisplayValueFor(value, message, error, nullptr);
    EXPECT_EQ(error, c.error) << c.value;
    if (c.error) {
      EXPECT_EQ(message, "Value out of bounds");
    }
  }
  p.SetMaxValue(20);
  Variant high(21);
  String message;
  bool error = false;
  p.ValidateDisplayValueFor(high, message, error, nullptr);
  EXPECT_TRUE(error);

  // A text editor checks no bounds.
  TvxTextEditProperties text(nullptr);
  text.SetMinValue(10);
  Variant low(1);
  error = false;
  text.ValidateDisplayValueFor(low, message, error, nullptr);
  EXPECT_FALSE(error);
}

TEST_F(TextEdit, CopyKeepsOrderAndWhatWasAssigned) {
  TvxTextEditProperties source(nullptr);
  for (const char* item : {"pear", "apple", "fig"}) source.GetLookupItems()->Add(item);
  source.SetLookupItemsSorted(true);
  source.SetMaxLength(-4);
  EXPECT_EQ(source.GetMaxLength(), 0);
  EXPECT_TRUE(source.AssignedValues()->MaxLength());
  source.SetEchoMode(eemPassword);
  source.ValidChars().set('x');
  int heard = 0;
  source.OnNewLookupDisplayText = [&](TObject*, const String&) { ++heard; };

  TvxTextEditProperties copy(nullptr);
  copy.SetMaxLength(8);
  copy.SetEditFormat("0.0");
  int changes = 0;
  copy.OnPropertiesChanged = [&](TObject*) { ++changes; };
  copy.Assign(&source);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(copy.LookupItemsSorted());
  EXPECT_EQ(copy.GetLookupItems()->CommaText(), "apple,fig,pear");
  EXPECT_TRUE(copy.AssignedValues()->MaxLength());
  EXPECT_EQ(copy.GetMaxLength(), 0);
  EXPECT_FALSE(copy.AssignedValues()->EditFormat());
  EXPECT_EQ(copy.EchoMode(), eemPassword);
  EXPECT_TRUE(copy.ValidChars().test('x'));
  copy.OnNewLookupDisplayText(nullptr, "x");
  EXPECT_EQ(heard, 1);

  // Each change is reported once; the items report their own changes.
  changes = 0;
  copy.SetEchoMode(eemPassword);
  copy.SetMaxLength(0);
  EXPECT_EQ(changes, 0);
  copy.GetLookupItems()->Add("kiwi");
  copy.SetViewStyle(vsButtonsOnly);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(copy.GetViewStyle(), vsButtonsOnly);
  EXPECT_TRUE(copy.HideCursor());
  copy.SetViewStyle(vsNormal);
  EXPECT_EQ(copy.GetViewStyle(), vsNormal);
}

TEST_F(TextEdit, AFormatChangeReachesTheProperties) {
  TvxTextEditProperties p(nullptr);
  bool changingWhenTold = false;
  p.OnPropertiesChanged = [&](TObject*) { changingWhenTold = p.IsFormatChanging(); };
  vxFormatControllerInstance().TranslationChanged();
  EXPECT_TRUE(changingWhenTold);
  EXPECT_FALSE(p.IsFormatChanging());
}

TEST_F(TextEdit, TheModuleRegistersTheTextEditor) {
  TvxRegisteredClasses& registry = vxRegisteredEditPropertiesList();
  const int index = registry.IndexOf(TvxTextEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(registry.Descriptions(index), "TextEdit|Represents a single line text editor");
  EXPECT_EQ(vxFilterEditsController().FindHelper(TvxTextEditProperties::ClassInfo()),
            TvxFilterTextEditHelper::ClassInfo());

  TvxTextEditProperties source(nullptr);
  source.SetHideSelection(false);
  source.SetAutoSelect(false);
  source.SetHideCursor(true);
  TvxTextEditProperties filter(nullptr);
  TvxFilterTextEditHelper::ClassInfo()->Helper().PrepareFilterProperties(&filter, source, false);
  EXPECT_TRUE(filter.AutoSelect());
  EXPECT_TRUE(filter.HideSelection());
  EXPECT_EQ(filter.GetViewStyle(), vsNormal);
}

// --- Lookup data ---------------------------------------------------------------------------

// Lookup data of properties alone, with a record of its selections.
struct LookupFixture {
  explicit LookupFixture(TvxTextEditingStyle style, std::vector<String> items = {"Apple", "apricot", "Banana"})
      : properties(style), lookup(&properties) {
    for (const String& item : items) properties.GetLookupItems()->Add(item);
    lookup.SetOnSelectItem([this](TObject*) { ++selections; });
  }
  TStyledProperties properties;
  TvxCustomTextEditLookupData lookup;
  int selections = 0;
};

TEST_F(TextEdit, LookupFindsItemsByTheirBeginning) {
  struct Case {
    TvxTextEditingStyle style;
    int startKey;
    const char* typed;
    bool found;
    const char* text;
    const char* tail;
    int key;
  };
  for (const Case& c : std::vector<Case>{{tesFreeText, -1, "AP", true, "AP", "ple", 0},
                                         {tesListOnly, -1, "AP", true, "Ap", "ple", 0},
                                         {tesFreeText, 2, "", false, "", "", -1},
                                         {tesFreeText, 2, "x", false, "x", "", -1},
                                         {tesListMatchedText, 2, "x", false, "x", "", 2},
                                         {tesListMatchedText, 2, "", false, "", "", -1},
                                         {tesListOnly, 2, "", false, "", "", 2}}) {
    LookupFixture f(c.style);
    f.lookup.ChangeCurrentKey(c.startKey);
    String text = c.typed;
    String tail;
    EXPECT_EQ(f.lookup.Locate(text, tail, false), c.found) << c.typed;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(tail, c.tail);
    EXPECT_EQ(f.lookup.CurrentKey(), c.key) << c.typed;
  }

  // From the current item on, never wrapping around.
  LookupFixture f(tesFreeText);
  String text = "ap";
  String tail;
  f.lookup.ChangeCurrentKey(0);
  EXPECT_TRUE(f.lookup.Locate(text, tail, true));
  EXPECT_EQ(f.lookup.CurrentKey(), 1);
  EXPECT_FALSE(f.lookup.Locate(text, tail, true));
  EXPECT_TRUE(f.lookup.ContainsText("BANANA"));
  EXPECT_EQ(f.lookup.GetDisplayText(Variant(2)), "Banana");
  EXPECT_EQ(f.lookup.GetDisplayText(Variant(3)), "");

  // The MRU editor looks for the whole item.
  f.properties.SetMRULookupMode(true);
  text = "apricot";
  EXPECT_TRUE(f.lookup.FindMatchingItem(text, tail, false, true));
  text = "apri";
  EXPECT_FALSE(f.lookup.FindMatchingItem(text, tail, false, true));
  EXPECT_EQ(f.lookup.CurrentKey(), -1);
}

TEST_F(TextEdit, LookupMovesAndSelections) {
  std::vector<String> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back("item " + IntToStr(i));
  LookupFixture f(tesListOnly, twelve);
  EXPECT_EQ(f.lookup.GetCurrentKeyValue().AsInteger(), -1);
  f.lookup.Go(egdPageDown, false);
  EXPECT_EQ(f.lookup.CurrentKey(), 7);
  EXPECT_EQ(f.selections, 1);
  f.lookup.Go(egdLast, false);
  f.lookup.Go(egdNext, false);
  EXPECT_EQ(f.lookup.CurrentKey(), 11);
  // No move and no text to differ from: no selection reported.
  EXPECT_EQ(f.selections, 2);
  f.lookup.Go(egdNext, true);
  EXPECT_EQ(f.lookup.CurrentKey(), 0);

  // Choosing the current item reports a selection all the same.
  f.selections = 0;
  f.lookup.SelectCurrentItem();
  EXPECT_EQ(f.selections, 1);
  f.lookup.SetCurrentKey(Variant(99));
  EXPECT_EQ(f.lookup.CurrentKey(), 0);

  // Items that go leave the keys as they are: a key past the last item
  // names none, a move from it chooses nothing, setting it again reports
  // nothing and reads no item; the first item can be chosen again.
  f.lookup.ChangeCurrentKey(11);
  for (int i = 0; i < 9; ++i) f.properties.GetLookupItems()->Delete(0);
  f.lookup.NotifyItemsChanged();
  EXPECT_EQ(f.lookup.CurrentKey(), 11);
  EXPECT_EQ(f.lookup.ListItemIndex(), 11);
  f.selections = 0;
  f.lookup.Go(egdNext, false);
  f.lookup.SetCurrentKey(Variant(11));
  EXPECT_EQ(f.lookup.CurrentKey(), 11);
  EXPECT_EQ(f.selections, 0);
  EXPECT_EQ(f.lookup.GetDisplayText(Variant(11)), "");
  f.lookup.Go(egdFirst, false);
  EXPECT_EQ(f.lookup.CurrentKey(), 0);
  f.properties.GetLookupItems()->Clear();
  f.lookup.Go(egdFirst, false);
  EXPECT_TRUE(f.lookup.IsEmpty());
  EXPECT_EQ(f.lookup.GetVisualControl(), nullptr);

  // Without a list of its own the lookup data wants no area and lets the
  // popup take any size, through the editor's interface and for a drag.
  IvxTextEditLookupData& editorSide = f.lookup;
  EXPECT_TRUE(editorSide.CanResizeVisualArea());
  EXPECT_EQ(editorSide.GetVisualAreaPreferredSize(), TSize(0, 0));
  TvxCustomTextEditLookupData& base = f.lookup;
  TSize size(37, 52);
  EXPECT_TRUE(base.CanResizeVisualArea(size, 100, 200));
  EXPECT_EQ(size, TSize(37, 52));
  base.GetVisualAreaPreferredSize(100, 200, size);
  EXPECT_EQ(size, TSize(0, 0));
}

TEST_F(TextEdit, NavigationKeysAndTheWheelMoveTheLookup) {
  struct Case {
    uint16_t key;
    TShiftState shift;
    TvxTextEditingStyle style;
    bool moves;
    TvxEditGoDirection direction;
  };
  for (const Case& c : std::vector<Case>{{VK_PRIOR, 0, tesFreeText, true, egdPageUp},
                                         {VK_PRIOR, ssCtrl, tesFreeText, true, egdFirst},
                                         {VK_NEXT, 0, tesListOnly, true, egdPageDown},
                                         {VK_NEXT, ssCtrl, tesListOnly, true, egdLast},
                                         {VK_UP, ssCtrl, tesListMatchedText, true, egdPrior},
                                         {VK_DOWN, 0, tesFreeText, true, egdNext},
                                         {VK_HOME, 0, tesListOnly, true, egdFirst},
                                         {VK_END, 0, tesListOnly, true, egdLast},
                                         {VK_HOME, 0, tesFreeText, false, egdFirst},
                                         {VK_END, 0, tesListMatchedText, false, egdLast},
                                         {VK_LEFT, 0, tesListOnly, false, egdFirst}}) {
    TvxEditGoDirection direction = egdFirst;
    EXPECT_EQ(vxLookupKeyDirection(c.key, c.shift, c.style, direction), c.moves) << c.key;
    if (c.moves) {
      EXPECT_EQ(direction, c.direction) << c.key;
    }
  }
  EXPECT_EQ(vxLookupWheelDirection(-120), egdNext);
  EXPECT_EQ(vxLookupWheelDirection(0), egdNext);
  EXPECT_EQ(vxLookupWheelDirection(120), egdPrior);
}

// Lookup data that shows its items in an edit list box, whose rows take
// their texts from the lookup items as the combo boxes' lists do.
class TListLookupData : public TvxCustomTextEditLookupData {
 public:
  using TvxCustomTextEditLookupData::TvxCustomTextEditLookupData;
  TvxEditListBoxClass GetListBoxClass() override {
    return [](TComponent* owner) -> TvxCustomEditListBox* { return new TLookupListBox(owner); };
  }
  class TLookupListBox : public TvxCustomEditListBox {
   public:
    using TvxCustomEditListBox::TvxCustomEditListBox;
    String GetItemText(int index) override { return Lookup->GetLookupItemText(index); }
    TListLookupData* Lookup = nullptr;
  };
};

TEST_F(TextEdit, TheListBoxShowsAndSearchesTheItems) {
  TStyledProperties properties(tesListOnly);
  for (const char* item : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) properties.GetLookupItems()->Add(item);
  TListLookupData lookup(&properties);
  TForm form(nullptr);
  form.SetBounds(100, 100, 260, 240);
  lookup.InitializeVisualArea(&form);
  auto* list = static_cast<TListLookupData::TLookupListBox*>(lookup.GetVisualControl());
  ASSERT_NE(list, nullptr);
  list->Lookup = &lookup;
  lookup.PositionVisualArea(TRect(10, 10, 210, 190));
  // The list follows the pointer: it must not rest where an earlier test
  // left it, over one of the rows.
  SetCursorPos(0, 0);
  form.Show();
  Pump();

  // The list holds one empty string per item and draws the lookup texts.
  EXPECT_EQ(list->Items()->Count(), 5);
  EXPECT_EQ(list->Items()->Strings(1), "");
  EXPECT_EQ(list->GetItemText(1), "Beta");
  EXPECT_EQ(list->ItemHeight(), list->GetItemHeight(0));
  EXPECT_EQ(list->ItemIndex(), -1);

  // A search selects in the list as well; with the list shown, a move
  // selects in it only, until the choice is taken over.
  String text = "ga";
  String tail;
  EXPECT_TRUE(lookup.Locate(text, tail, false));
  EXPECT_EQ(text, "Ga");
  EXPECT_EQ(list->ItemIndex(), 2);
  lookup.Go(egdNext, false);
  EXPECT_EQ(list->ItemIndex(), 3);
  EXPECT_EQ(lookup.CurrentKey(), 2);
  int selections = 0;
  lookup.SetOnSelectItem([&](TObject*) { ++selections; });
  lookup.SelectCurrentItem();
  EXPECT_EQ(lookup.CurrentKey(), 3);
  EXPECT_EQ(selections, 1);

  // The selected row is painted in the highlight colour, the others in the
  // list's; every row shows text.
  RedrawWindow(list->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const int width = list->Width(), height = list->Height();
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP shot = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, shot);
  HDC dc = GetDC(list->Handle());
  BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  ReleaseDC(list->Handle(), dc);
  GdiFlush();
  auto countInRow = [&](int row, TColor color) {
    const COLORREF rgb = ColorToRGB(color);
    const uint32_t pixel = (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
    const TRect r = list->ItemRect(row);
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += (static_cast<const uint32_t*>(bits)[y * width + x] & 0xFFFFFF) == pixel;
    return std::pair(n, r.Width() * r.Height());
  };
  const auto [selectedHighlight, selectedArea] = countInRow(3, clHighlight);
  const auto [plainWindow, plainArea] = countInRow(0, list->Color());
  const auto [plainHighlight, plainArea2] = countInRow(0, clHighlight);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(shot);
  EXPECT_GT(selectedHighlight, selectedArea / 2);
  EXPECT_LT(selectedHighlight, selectedArea);
  EXPECT_GT(plainWindow, plainArea / 2);
  EXPECT_LT(plainWindow, plainArea);
  EXPECT_EQ(plainHighlight, 0);
  (void)plainArea2;

  // The pointer moving over an item selects it, and the lookup follows.
  SetForegroundWindow(form.Handle());
  const TRect row1 = list->ItemRect(1);
  MouseTo(list->ClientToScreen(TPoint(row1.Left + 20, row1.Top + row1.Height() / 2)), false);
  ASSERT_TRUE(PumpUntil([&] { return list->ItemIndex() == 1; }));
  EXPECT_EQ(lookup.ListItemIndex(), 1);
  EXPECT_TRUE(lookup.IsPointInVisualArea(list->ClientToScreen(TPoint(5, 5))));
  EXPECT_FALSE(lookup.IsPointInVisualArea(list->ClientToScreen(TPoint(-3, 5))));

  // Typing searches through the lookup data: the list follows.
  TvxLookupTyping typing;
  typing.Style = tesListOnly;
  typing.Locate = [&](String& typed, String& rest) { return lookup.Locate(typed, rest, false); };
  TvxLookupTextState state;
  EXPECT_EQ(typing.TypeChar(state, 'e'), lkrCompleted);
  EXPECT_EQ(state.Text, "Epsilon");
  EXPECT_EQ(list->ItemIndex(), 4);
  EXPECT_EQ(lookup.CurrentKey(), 4);

  // The wheel scrolls by the system's lines, without moving the selection.
  for (int i = 0; i < 35; ++i) properties.GetLookupItems()->Add("more " + IntToStr(i));
  lookup.NotifyItemsChanged();
  EXPECT_EQ(list->Items()->Count(), 40);
  UINT lines = 0;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const int selected = list->ItemIndex();
  SendMessageA(list->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
  EXPECT_EQ(list->TopIndex(), int(lines));
  SendMessageA(list->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(list->TopIndex(), 0);
  EXPECT_EQ(list->ItemIndex(), selected);

  // A list-only editor's list draws no focus rectangle without an editor.
  EXPECT_FALSE(list->DrawsFocusRect());
  list->SetItemCount(2);
  EXPECT_EQ(list->Items()->Count(), 2);
}

}  // namespace
