// The catalogue of published properties walked through form streams, in a
// program that started only the libraries' modules: every class a form
// names must be found as a program finds it. One property at a time, on a
// fresh form, set through the class's own setter and read back through its
// getter: every value of an enumeration, every element of a set, integers
// near the start, far from it and at the limits the tables give, a value
// equal to the row's default where a new instance starts elsewhere, and
// sub-objects (fonts, constraints, styles) with values of their own. A
// value a setter does not hold as given fails unless the tables say the
// class refuses it. Values that depend on each other are read back
// together, the events a person's input raises fire on one class of each
// family, and every registered class with a table has a row or a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ZipArchiver.h"
#include "archive/ZipArchiverClasses.h"
#include "editors/vxEditRepository.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxComboBox.h"
#include "editors/vxPopupEdit.h"
#include "editors/vxEditStyles.h"
#include "foundation/vxClasses.h"
#include "editors/vxCheckBox.h"
#include "editors/vxTextEdit.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "editors_ext/vxMemo.h"
#include "editors_ext/vxImage.h"
#include "editors_ext/vxRadioGroup.h"
#include "editors_ext/vxRichEdit.h"
#include "foundation/vxScrollBar.h"
#include "foundation/vxButtons.h"
#include "foundation/vxControls.h"
#include "foundation/vxModules.h"
#include "framed/FmClasses.h"
#include "framed/FmCommonController.h"
#include "FormStreamTesting.h"
#include "platform/DataLinks.h"
#include "platform/Fields.h"
#include "platform/FormStreams.h"
#include "platform/ui/Actions.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Menus.h"
#include "PublishedCatalogue.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "shell/vxShellCommon.h"
#include "shell/vxShellComboBox.h"
#include "shell/vxShellControls.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "skins/vdSkinsForm.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxClasses.h"
#include "smooth/LuxSmoothSplashScreen.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"
#include "tabledb/TomeDBClasses.h"
#include "tabledb/TomeDBDatabase.h"
#include "tabledb/TomeDBSession.h"
#include "tabledb/TomeDBFileSchema.h"
#include "tabledb/TomeDBTable.h"

namespace {

// A component a reference property of the catalogue may name: one of each
// kind the classes take, made on the form the first time.
std::vector<TComponent*> ReferenceCandidates(TForm& form) {
  auto made = [&form](const char* name, auto make) {
    TComponent* c = form.FindComponent(name);
    if (!c) {
      c = make();
      c->SetName(name);
    }
    return c;
  };
  return {made("CatMenu", [&] { return new TPopupMenu(&form); }),
          made("CatImages", [&] { return new TImageList(&form); }),
          made("CatPictures", [&] { return new TGDIPPictureContainer(&form); }),
          made("CatFrames", [&] { return new TFmFrameController(&form); }),
          made("CatAction", [&] { return new TAction(&form); }),
          made("CatStyles", [&] { return new TvxEditStyleController(&form); }),
          made("CatSettings", [&] { return new TFmRegIniFile(&form); }),
          made("CatPanel",
               [&] {
                 auto* panel = new TPanel(&form);
                 panel->SetParent(&form);
                 return panel;
               }),
          made("CatTable", [&] { return new TTomeTable(&form); }),
          made("CatSource", [&] { return new TDataSource(&form); })};
}

// A control's place in the tab order needs a second control on its form:
// one is made before the subject, which therefore starts second.
void GiveTabSibling(TForm& form) {
  auto* sibling = new TPanel(&form);
  sibling->SetName("Sibling");
  sibling->SetParent(&form);
}

struct CatalogueSubject {
  std::unique_ptr<TForm> form;
  TPersistent* subject = nullptr;
};

// A form holding one component of the row's class, or of its host with
// the row's class reached through the path.
CatalogueSubject MakeSubject(const TPublishedClass& row, bool tabSibling = false) {
  CatalogueSubject made;
  made.form = std::make_unique<TForm>(nullptr);
  made.form->SetName("Page");
  if (tabSibling) GiveTabSibling(*made.form);
  TClass cls = row.Host ? row.Host : row.Class;
  TComponent* component = cls->ComponentFactory()(made.form.get());
  component->SetName("Subject");
  if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(made.form.get());
  // A splash read back would show itself.
  if (auto* splash = dynamic_cast<TLuxSmoothSplashScreen*>(component)) splash->AutoShow = false;
  made.subject = FollowPath(row.Path, cls, component);
  return made;
}

TPersistent* ReadBackSubject(const TPublishedClass& row, TForm& back) {
  TComponent* copy = back.FindComponent("Subject");
  return copy ? FollowPath(row.Path, row.Host ? row.Host : row.Class, copy) : nullptr;
}

bool IsGap(const TPublishedClass& row, const char* property) {
  for (const TPublishedGap& gap : PublishedGaps())
    if (row.Class->ClassName() == gap.ClassName && SameText(property, gap.Property)) return true;
  return false;
}

class Catalogue : public ::testing::Test {
 protected:
  // The libraries' own starts, as a program calls them; nothing more.
  static void SetUpTestSuite() {
    Application->Initialize();
    foundation_ = new TvxFoundationModules;
    editors_ = new TvxEditorsModules;
    shell_ = new TvxShellModules;
    editorsExt_ = new TvxEditorsExtModules;
    skins_ = new TvdSkinModules;
    skinnedForms_ = new TvdSkinsFormModule;
    archiver_ = new TZAModules;
    database_ = new TTomeDBModules;
    framed_ = new TFmModules;
    smooth_ = new TLuxModules;
  }
  static void TearDownTestSuite() {
    delete smooth_;
    delete framed_;
    delete database_;
    delete archiver_;
    delete skinnedForms_;
    delete skins_;
    delete editorsExt_;
    delete shell_;
    delete editors_;
    delete foundation_;
  }

  static TvxFoundationModules* foundation_;
  static TvxEditorsModules* editors_;
  static TvxShellModules* shell_;
  static TvxEditorsExtModules* editorsExt_;
  static TvdSkinModules* skins_;
  static TvdSkinsFormModule* skinnedForms_;
  static TZAModules* archiver_;
  static TTomeDBModules* database_;
  static TFmModules* framed_;
  static TLuxModules* smooth_;
};
TvxFoundationModules* Catalogue::foundation_ = nullptr;
TvxEditorsModules* Catalogue::editors_ = nullptr;
TvxShellModules* Catalogue::shell_ = nullptr;
TvxEditorsExtModules* Catalogue::editorsExt_ = nullptr;
TvdSkinModules* Catalogue::skins_ = nullptr;
TvdSkinsFormModule* Catalogue::skinnedForms_ = nullptr;
TZAModules* Catalogue::archiver_ = nullptr;
TTomeDBModules* Catalogue::database_ = nullptr;
TFmModules* Catalogue::framed_ = nullptr;
TLuxModules* Catalogue::smooth_ = nullptr;

// The value through the class's getter, or the table's where the class has
// none of the table's kind.
TPropValue Read(const TPublishedProperty& typed, const TPropInfo& p, TPersistent& o, int& typedReads) {
  const TPropValue table = p.Get(o);
  if (typed.Get)
    if (std::optional<TPropValue> own = typed.Get(o); own && own->index() == table.index()) {
      ++typedReads;
      return *own;
    }
  return table;
}

// Sets through the class's setter where it takes the value, else through
// the table.
void Write(const TPublishedProperty& typed, const TPropInfo& p, TPersistent& o, const TPropValue& v) {
  if (typed.Set && typed.Get)
    if (std::optional<TPropValue> own = typed.Get(o); own && own->index() == v.index() && typed.Set(o, v)) return;
  p.Set(o, v);
}

// A list of items for an item index to pick from: two in the list of the
// instance's properties.
void GiveItems(TClass cls, TPersistent& instance) {
  const TPropInfo* properties = cls->FindProperty("Properties");
  TPersistent* settings = properties ? std::get<TPersistent*>(properties->Get(instance)) : nullptr;
  const TPropInfo* items = settings && ClassOf(*settings) ? ClassOf(*settings)->FindProperty("Items") : nullptr;
  TPersistent* list = items ? std::get<TPersistent*>(items->Get(*settings)) : nullptr;
  if (auto* strings = dynamic_cast<TStrings*>(list)) strings->SetText("Un\r\nDeux");
  // Items of a collection are told apart by their values.
  if (auto* collection = dynamic_cast<TCollection*>(list))
    for (int i = 0; i < 2; ++i) {
      TPersistent* item = collection->Count() > i ? collection->Items(i) : collection->Add();
      const TPropInfo* value = ClassOf(*item) ? ClassOf(*item)->FindProperty("Value") : nullptr;
      if (value && value->Kind == TPropKind::Variant) value->Set(*item, Variant(int32_t(i + 1)));
    }
}

// What one trial gives the property: a value, or (none) another value of
// its kind made on the form (a reference, a sub-object's values, a mask,
// a day, a graphic class).
using Trial = std::optional<TPropValue>;

// The integers the tables add to a row's property.
const std::vector<int64_t>* TableTrials(const TPublishedClass& row, const String& property) {
  for (const TTrialValues& values : TrialValues())
    if (row.Class->ClassName() == values.ClassName && SameText(property, values.Property)) return &values.Values;
  return nullptr;
}

// The values tried, given the one a new instance starts with: the other
// flag, every other identifier, each element of a set added or taken
// away, numbers near the start and far from it with the limits the tables
// give, and the row's default where the start is another.
std::vector<Trial> Trials(const TPublishedClass& row, const TPropInfo& p, const TPropValue& start) {
  std::vector<Trial> trials;
  const bool special = SameText(p.Name, "EditMask") || SameText(p.Name, "Date") || SameText(p.Name, "EditValue") ||
                       p.Name.ends_with("GraphicClassName") || SameText(p.Name, "PropertiesClassName");
  auto tryInteger = [&trials](int64_t v) {
    for (const Trial& t : trials)
      if (std::get<int64_t>(*t) == v) return;
    trials.push_back(TPropValue(v));
  };
  switch (p.Kind) {
    case TPropKind::Boolean:
      trials.push_back(TPropValue(int64_t(!std::get<int64_t>(start))));
      break;
    case TPropKind::Enum:
      // An empty name is an ordinal outside the property's type.
      for (int64_t v = 0; v < int64_t(p.Names.size()); ++v)
        if (v != std::get<int64_t>(start) && !p.Names[size_t(v)].empty()) trials.push_back(TPropValue(v));
      break;
    case TPropKind::Set:
      for (size_t bit = 0; bit < p.Names.size() && bit < 63; ++bit)
        trials.push_back(TPropValue(std::get<int64_t>(start) ^ (int64_t(1) << bit)));
      break;
    case TPropKind::Integer:
    case TPropKind::Int64:
      if (SameText(p.Name, "ItemIndex")) {
        trials.push_back(TPropValue(int64_t(1)));
        trials.push_back(TPropValue(int64_t(0)));
      } else if (SameText(p.Name, "TabOrder")) {
        trials.push_back(TPropValue(int64_t(0)));
        trials.push_back(TPropValue(int64_t(1)));
      } else {
        const int64_t from = std::get<int64_t>(start);
        tryInteger(from + 3);
        tryInteger(from - 3);
        tryInteger(from + 1000);
        if (const std::vector<int64_t>* more = TableTrials(row, p.Name))
          for (int64_t v : *more)
            if (v != from) tryInteger(v);
      }
      break;
    case TPropKind::Float:
      if (special)
        trials.push_back(std::nullopt);
      else {
        trials.push_back(TPropValue(std::get<double>(start) + 0.5));
        trials.push_back(TPropValue(std::get<double>(start) + 1000.0));
      }
      break;
    case TPropKind::String:
      if (special)
        trials.push_back(std::nullopt);
      else
        trials.push_back(TPropValue(String("Valeur \xE9t\xE9 ") + p.Name));
      break;
    case TPropKind::Variant:
      trials.push_back(std::nullopt);
      for (const TVariantTrials& values : VariantTrials())
        if (row.Class->ClassName() == values.ClassName && SameText(p.Name, values.Property))
          for (const Variant& v : values.Values) trials.push_back(TPropValue(v));
      break;
    case TPropKind::Object:
    case TPropKind::Component:
      trials.push_back(std::nullopt);
      break;
  }
  // Every identifier and both flags are tried above.
  if (p.Default && (p.Kind == TPropKind::Integer || p.Kind == TPropKind::Int64 || p.Kind == TPropKind::Set) &&
      std::get<int64_t>(start) != *p.Default)
    trials.push_back(TPropValue(*p.Default));
  return trials;
}

// Another value made on the form (the one kind of value a plain trial
// cannot give): a reference names a component of the kind it takes, a
// graphic gets a size, a list a line, a collection an item, every value of
// a sub-object another; a mask, a day, a graphic class there is.
void GiveOtherValue(TClass cls, TPersistent& instance, const TPropInfo& p, TForm& form) {
  if (p.Kind == TPropKind::Component && SameText(p.Name, "RepositoryItem")) {
    // An item of the edit's own properties class.
    auto* edit = dynamic_cast<TvxCustomEdit*>(&instance);
    auto* item = new TvxEditRepositoryItem(&form, edit->GetPropertiesClass());
    item->SetName("CatItem");
    return p.Set(instance, static_cast<TPersistent*>(item));
  }
  if (p.Kind == TPropKind::Component) {
    auto takes = [&](TComponent* candidate) {
      try {
        p.Set(instance, static_cast<TPersistent*>(candidate));
      } catch (const EReadError&) {
        return false;
      }
      return std::get<TPersistent*>(p.Get(instance)) == candidate;
    };
    for (TComponent* candidate : ReferenceCandidates(form))
      if (takes(candidate)) return;
    // A shell tree only where nothing else will do: it watches the shell
    // from a thread of its own.
    auto* tree = new TvxShellTreeView(&form);
    tree->SetName("CatShellTree");
    tree->SetParent(&form);
    if (!takes(tree)) delete tree;
    return;
  }
  if (p.Kind == TPropKind::Object) {
    TPersistent* sub = std::get<TPersistent*>(p.Get(instance));
    if (auto* bitmap = dynamic_cast<TBitmap*>(sub)) bitmap->SetSize(4, 3);
    if (auto* picture = dynamic_cast<TLuxGDIPPicture*>(sub)) LoadBitmapFile(*picture, 3, 2);
    if (auto* strings = dynamic_cast<TStrings*>(sub)) strings->Add("Ligne");
    if (auto* collection = dynamic_cast<TCollection*>(sub); collection && !collection->Count()) collection->Add();
    if (sub && ClassOf(*sub)) ChangeEveryProperty(*sub, 0);
    return;
  }
  if (SameText(p.Name, "EditMask")) return p.Set(instance, String("99"));
  if (SameText(p.Name, "PropertiesClassName")) return p.Set(instance, String("TvxComboBoxProperties"));
  // A whole day: a date editor may keep no time; its edit value a day
  // too, for a text it cannot read is the day it is read on.
  if (SameText(p.Name, "Date")) return p.Set(instance, 44327.0);
  if (SameText(p.Name, "EditValue") && cls->FindProperty("Date")) return p.Set(instance, Variant(44327.0));
  // A time of day: a time editor keeps no day, and reads its value as a
  // time.
  if (SameText(p.Name, "EditValue") && cls->FindProperty("Time")) return p.Set(instance, VarFromDateTime(0.75));
  if (p.Name.ends_with("GraphicClassName")) {
    const TPropValue before = p.Get(instance);
    for (const char* name : {"TMetafile", "TIcon", "TJPEGImage", "TBitmap"}) {
      p.Set(instance, String(name));
      if (!SameValue(before, p.Get(instance))) return;
    }
    return;
  }
  ChangeProperty(instance, p, 0);
}

// A flag of the values a style holds as its own, given to a value its
// editor does not store (a style stores only the values its editor
// supports): that value's stored rule leaves it out.
bool UnstoredFlag(const TPropInfo& p, TPersistent& instance, const Trial& trial) {
  if (!trial || p.Kind != TPropKind::Set || !SameText(p.Name, "AssignedValues")) return false;
  const int64_t flags = std::get<int64_t>(p.Get(instance));
  for (size_t bit = 0; bit < p.Names.size(); ++bit) {
    if (!(flags & (int64_t(1) << bit))) continue;
    const String& name = p.Names[bit];
    const size_t from = name.find_first_not_of("abcdefghijklmnopqrstuvwxyz");
    const TPropInfo* value =
        ClassOf(instance) ? ClassOf(instance)->FindProperty(name.substr(from == String::npos ? 0 : from)) : nullptr;
    if (value && value->Stored && !value->Stored(instance)) return true;
  }
  return false;
}

String TrialText(const TPropValue& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
  if (const auto* t = std::get_if<String>(&v)) return *t;
  if (const auto* x = std::get_if<Variant>(&v)) return VarToStr(*x) + " (type " + std::to_string(x->Type()) + ")";
  return "a value";
}

// The values a rule lists ("*" for every value tried).
std::vector<String> ListedValues(const TRefusedValue& rule) {
  std::vector<String> listed;
  const String values = rule.Values;
  for (size_t from = 0; from <= values.size();) {
    const size_t bar = std::min(values.find('|', from), values.size());
    listed.push_back(values.substr(from, bar - from));
    from = bar + 1;
  }
  return listed;
}

// The index in RefusedValues of the rule that lists the trial value for
// the row's property, or -1.
int RuleFor(const TPublishedClass& row, const String& property, const String& trial) {
  const std::vector<TRefusedValue>& rules = RefusedValues();
  for (size_t i = 0; i < rules.size(); ++i) {
    const TRefusedValue& rule = rules[i];
    if (row.Class->ClassName() != rule.ClassName || !SameText(property, rule.Property)) continue;
    const std::vector<String> listed = ListedValues(rule);
    if (String(rule.Values) == "*" || std::find(listed.begin(), listed.end(), trial) != listed.end()) return int(i);
  }
  return -1;
}

struct Tally {
  int classes = 0, properties = 0, values = 0, typedReads = 0, refused = 0;
  // Per rule of RefusedValues: the values it refused.
  std::vector<std::vector<String>> refusedBy = std::vector<std::vector<String>>(RefusedValues().size());
};

// Whether a rule lists the trial the row's property did not hold as given;
// the value is then counted as refused by it.
bool Refused(const TPublishedClass& row, const String& property, const String& trial, Tally& tally) {
  const int rule = RuleFor(row, property, trial);
  if (rule < 0) return false;
  tally.refusedBy[size_t(rule)].push_back(trial);
  ++tally.refused;
  return true;
}

// One row: each property on fresh forms, each trial value written and read
// back equal through the class's getter.
void RoundTripRow(const TPublishedClass& row, Tally& tally) {
  // A class no form holds has no stream table to walk.
  if (row.InCodeOnly) return;
  SCOPED_TRACE(row.Class->ClassName());
  ++tally.classes;
  // A form names the classes a program registered: a class a form holds is
  // found once the libraries' modules have started.
  const TClass held = row.Host ? row.Host : row.Class;
  if (FindClass(held->ClassName()) != held) {
    ADD_FAILURE() << held->ClassName() << " is not registered when the libraries' modules have started";
    return;
  }
  for (const TPublishedProperty& typed : row.Properties) {
    if (IsGap(row, typed.Name)) continue;
    const TPropInfo* p = row.Class->FindProperty(typed.Name);
    SCOPED_TRACE(typed.Name);
    EXPECT_NE(p, nullptr) << typed.Name << " is not in the stream table";
    if (!p) continue;
    ++tally.properties;
    for (const TEnumeration& e : Enumerations())
      if (row.Class->ClassName() == e.ClassName && SameText(p->Name, e.Property)) {
        EXPECT_EQ(p->Kind, TPropKind::Enum) << typed.Name << " is no enumeration";
        EXPECT_EQ(p->Names.size(), e.Count) << typed.Name << ": identifiers";
        if (!p->Names.empty()) {
          EXPECT_EQ(p->Names.front(), e.First);
          EXPECT_EQ(p->Names.back(), e.Last);
        }
      }
    const bool tabOrder = SameText(p->Name, "TabOrder");
    auto make = [&] {
      CatalogueSubject made = MakeSubject(row, tabOrder);
      if (made.subject && SameText(p->Name, "ItemIndex")) GiveItems(row.Class, *made.subject);
      return made;
    };
    CatalogueSubject probe = make();
    ASSERT_NE(probe.subject, nullptr);
    int ignored = 0;
    const TPropValue start = Read(typed, *p, *probe.subject, ignored);
    const char* stage = "";
    for (const Trial& trial : Trials(row, *p, start)) try {
        const String tried = trial ? TrialText(*trial) : String("another value");
        CatalogueSubject made = make();
        stage = "setting";
        try {
          if (trial)
            Write(typed, *p, *made.subject, *trial);
          else
            GiveOtherValue(row.Class, *made.subject, *p, *made.form);
        } catch (const Exception& e) {
          if (!Refused(row, typed.Name, tried, tally))
            ADD_FAILURE() << typed.Name << " refused " << tried << ": " << e.Message();
          continue;
        }
        const TPropValue held = Read(typed, *p, *made.subject, tally.typedReads);
        const bool unchanged = p->Kind != TPropKind::Object && SameValue(held, start);
        // A plain value is held as given; another value made on the form
        // changes what was there.
        const bool heldAsGiven = trial ? SameValue(held, *trial) : !unchanged;
        if (!heldAsGiven && !UnstoredFlag(*p, *made.subject, trial)) {
          if (!Refused(row, typed.Name, tried, tally)) {
            ADD_FAILURE() << typed.Name << ": " << tried << " was held as " << TrialText(held);
            continue;
          }
        } else if (const int rule = RuleFor(row, typed.Name, tried); rule >= 0) {
          ADD_FAILURE() << typed.Name << ": " << tried << " was held as given, where the tables say it is refused ("
                        << RefusedValues()[size_t(rule)].Rule << ")";
        }
        if (unchanged || UnstoredFlag(*p, *made.subject, trial)) continue;
        ++tally.values;
        stage = "writing";
        const std::vector<uint8_t> bytes = FormStreamOf(*made.form);
        // A database's or a session's name is its own while it lives: a
        // plain value is held above, and the form written goes first.
        const bool byValue = p->Kind != TPropKind::Object && p->Kind != TPropKind::Component;
        if (byValue) made.form.reset();
        stage = "reading";
        TForm back(nullptr);
        ReadTree(bytes, back);
        TPersistent* copy = ReadBackSubject(row, back);
        ASSERT_NE(copy, nullptr);
        if (!byValue) {
          // A sub-object value by value, a reference by the name it gives.
          ExpectSameProperty(*made.subject, *copy, *p, "");
        } else {
          int reads = 0;
          const TPropValue got = Read(typed, *p, *copy, reads);
          EXPECT_TRUE(SameValue(held, got))
              << typed.Name << ": " << tried << " held as " << TrialText(held) << " came back as " << TrialText(got);
        }
      } catch (const Exception& e) {
        ADD_FAILURE() << typed.Name << ", " << stage << " " << (trial ? TrialText(*trial) : "another value") << ": "
                      << e.Message();
      }
  }
}

// Each property the catalogue lists is in its class's stream table, and
// each value given to it alone comes back from a form stream as it went.
TEST_F(Catalogue, EveryListedPropertyRoundTripsAloneThroughAFormStream) {
  Tally tally;
  for (const TPublishedClass& row : PublishedCatalogue()) RoundTripRow(row, tally);
  // Each value a rule lists was tried and refused: one the walk did not
  // try, or held, is one the tables say the class refuses.
  for (size_t i = 0; i < RefusedValues().size(); ++i) {
    const TRefusedValue& rule = RefusedValues()[i];
    const std::vector<String>& refused = tally.refusedBy[i];
    if (String(rule.Values) == "*") {
      EXPECT_FALSE(refused.empty()) << rule.ClassName << "." << rule.Property
                                    << " (*): listed as refused, but no value was tried or refused";
      continue;
    }
    for (const String& value : ListedValues(rule)) {
      const bool wasRefused = std::find(refused.begin(), refused.end(), value) != refused.end();
      EXPECT_TRUE(wasRefused) << rule.ClassName << "." << rule.Property << " := " << value
                              << ": listed as refused, but not refused (or never tried)";
    }
  }
  std::printf(
      "catalogue: %d classes, %d properties, %d values round-tripped (%d reads through the class's own "
      "getter), %d values refused as the tables say; %zu properties and %zu classes left out\n",
      tally.classes, tally.properties, tally.values, tally.typedReads, tally.refused, PublishedGaps().size(),
      LeftOutClasses().size());
}

// An identifier outside an enumerated property's type: its ordinal given
// to the property is refused, and a form stream that names it (written
// with an identifier of the type as long as it, then changed to it) is
// refused by the reader.
TEST_F(Catalogue, AnIdentifierOutsideAPropertysTypeIsRefused) {
  for (const TRefusedIdentifier& refused : RefusedIdentifiers()) {
    SCOPED_TRACE(String(refused.ClassName) + "." + refused.Property + " " + refused.Identifier);
    const auto& rows = PublishedCatalogue();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const TPublishedClass& r) {
      return r.Class->ClassName() == refused.ClassName &&
             std::any_of(r.Properties.begin(), r.Properties.end(),
                         [&](const TPublishedProperty& p) { return SameText(p.Name, refused.Property); });
    });
    ASSERT_NE(row, rows.end());
    const TPropInfo* p = row->Class->FindProperty(refused.Property);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Kind, TPropKind::Enum);
    const String identifier = refused.Identifier;
    EXPECT_EQ(std::find(p->Names.begin(), p->Names.end(), identifier), p->Names.end())
        << "an identifier of the property's type";
    CatalogueSubject made = MakeSubject(*row);
    ASSERT_NE(made.subject, nullptr);
    const TPropValue start = p->Get(*made.subject);
    try {
      p->Set(*made.subject, TPropValue(refused.Ordinal));
      EXPECT_TRUE(SameValue(p->Get(*made.subject), start)) << "the ordinal was taken";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), "Invalid property value");
    }
    const auto alike = std::find_if(p->Names.begin(), p->Names.end(), [&](const String& name) {
      return name.size() == identifier.size() && !SameValue(TPropValue(int64_t(&name - p->Names.data())), start);
    });
    ASSERT_NE(alike, p->Names.end()) << "no identifier of the type is as long";
    p->Set(*made.subject, TPropValue(int64_t(alike - p->Names.begin())));
    std::vector<uint8_t> bytes = FormStreamOf(*made.form);
    made.form.reset();
    const auto at = std::search(bytes.begin(), bytes.end(), alike->begin(), alike->end());
    ASSERT_NE(at, bytes.end());
    std::copy(identifier.begin(), identifier.end(), at);
    TForm back(nullptr);
    try {
      ReadTree(bytes, back);
      ADD_FAILURE() << "a form naming " << identifier << " was read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), "Invalid property value");
    }
  }
}

// Values that depend on each other, written in order to one component,
// come back together from one form stream.
void ExpectReadBackTogether(const TDependentValues& pair) {
  String steps;
  for (const auto& step : pair.Steps) steps += String(" ") + step.Property + "=" + TrialText(step.Value);
  SCOPED_TRACE(pair.Host->ClassName() + steps);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("Page");
  TComponent* component = pair.Host->ComponentFactory()(form.get());
  component->SetName("Subject");
  if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(form.get());
  if (auto* splash = dynamic_cast<TLuxSmoothSplashScreen*>(component)) splash->AutoShow = false;
  auto property = [&pair](TComponent* at,
                          const TDependentValues::Step& step) -> std::pair<TPersistent*, const TPropInfo*> {
    TPersistent* object = FollowPath(step.Path, pair.Host, at);
    const TPropInfo* p = object && ClassOf(*object) ? ClassOf(*object)->FindProperty(step.Property) : nullptr;
    return {object, p};
  };
  try {
    for (const auto& step : pair.Steps) {
      auto [object, p] = property(component, step);
      ASSERT_NE(p, nullptr) << step.Property;
      p->Set(*object, step.Value);
      EXPECT_TRUE(SameValue(p->Get(*object), step.Value)) << step.Property << " not held when set";
    }
    const std::vector<uint8_t> bytes = FormStreamOf(*form);
    form.reset();
    TForm back(nullptr);
    ReadTree(bytes, back);
    TComponent* copy = back.FindComponent("Subject");
    ASSERT_NE(copy, nullptr);
    for (const auto& step : pair.Steps) {
      auto [object, p] = property(copy, step);
      ASSERT_NE(p, nullptr) << step.Property;
      const TPropValue got = p->Get(*object);
      EXPECT_TRUE(SameValue(got, step.Value)) << step.Property << " came back as " << TrialText(got);
    }
  } catch (const Exception& e) {
    ADD_FAILURE() << e.Message();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

// What Assign does, where a class's documentation says otherwise than
// the rule: from an object of its own class a copy of every published
// value, from an object of another class the platform's conversion error.
struct TAssignRule {
  const char* ClassName;
  enum { Copies, Raises } Own = Copies;
  enum { ConversionError, Ignored, InvalidTypecast } Foreign = ConversionError;
  // Values the copy leaves as they were, '|' between them.
  const char* NotCopied = "";
};

const std::vector<TAssignRule>& AssignRules() {
  static const std::vector<TAssignRule> rules = {
      // No Assign of their own: the base's error, from any source.
      {"TFmBalloonBitmaps", TAssignRule::Raises},
      {"TvxDBEditDataBinding", TAssignRule::Raises},
      {"TvxDragDropSettings", TAssignRule::Raises},
      // Other sources are ignored without an error.
      {"TGDIPFill", TAssignRule::Copies, TAssignRule::Ignored},
      {"TGDIPSplashProgress", TAssignRule::Copies, TAssignRule::Ignored},
      {"TLuxSplashHTMLText", TAssignRule::Copies, TAssignRule::Ignored},
      {"TLuxSplashTopLayerItem", TAssignRule::Copies, TAssignRule::Ignored},
      // A source that is no picture or graphic only empties it.
      {"TLuxGDIPPicture", TAssignRule::Copies, TAssignRule::Ignored},
      // The caption's font is not copied.
      {"TLuxSmoothLabelCaption", TAssignRule::Copies, TAssignRule::Ignored, "Font"},
      {"TPictureItem", TAssignRule::Copies, TAssignRule::InvalidTypecast},
      // A value type the source has not assigned is not copied, and the
      // time editor's own is assigned from the start.
      {"TvxTimeEditProperties", TAssignRule::Copies, TAssignRule::ConversionError, "AssignedValues"},
  };
  return rules;
}

// Each class that no form holds alone (the objects a component holds, the
// items of its collections), Assign from another of its class with every
// value changed, and from a font.
TEST_F(Catalogue, AssignCopiesItsOwnClassAndRefusesAnother) {
  for (const TPublishedClass& row : PublishedCatalogue()) {
    if (!row.Host || !row.Path) continue;
    SCOPED_TRACE(row.Class->ClassName());
    const auto& rules = AssignRules();
    const auto found = std::find_if(rules.begin(), rules.end(),
                                    [&row](const TAssignRule& r) { return row.Class->ClassName() == r.ClassName; });
    const TAssignRule rule = found != rules.end() ? *found : TAssignRule{row.Class->ClassName().c_str()};
    CatalogueSubject from = MakeSubject(row), to = MakeSubject(row);
    ASSERT_TRUE(from.subject && to.subject);
    ChangeEveryProperty(*from.subject, 3);
    const String own = ClassOf(*to.subject)->ClassName();
    if (rule.Own == TAssignRule::Raises) {
      try {
        to.subject->Assign(from.subject);
        ADD_FAILURE() << "an object of its own class was copied";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a " + own + " to a " + own);
      }
    } else {
      to.subject->Assign(from.subject);
      const String notCopied = String("|") + rule.NotCopied + "|";
      for (const TPropInfo* p : ClassOf(*from.subject)->AllProperties()) {
        if (notCopied.find("|" + p->Name + "|") != String::npos) continue;
        if (p->Stored && !p->Stored(*from.subject) && p->Kind != TPropKind::Object) continue;
        ExpectSameProperty(*from.subject, *to.subject, *p, "");
      }
    }
    TFont font;
    switch (rule.Foreign) {
      case TAssignRule::ConversionError:
        try {
          to.subject->Assign(&font);
          ADD_FAILURE() << "a font was taken";
        } catch (const EConvertError& e) {
          EXPECT_EQ(e.Message(), "Cannot assign a TFont to a " + own);
        }
        break;
      case TAssignRule::Ignored:
        EXPECT_NO_THROW(to.subject->Assign(&font));
        break;
      case TAssignRule::InvalidTypecast:
        try {
          to.subject->Assign(&font);
          ADD_FAILURE() << "a font was taken";
        } catch (const EConvertError& e) {
          EXPECT_EQ(e.Message(), "Invalid class typecast");
        }
        break;
    }
  }
}

// A component takes no Assign (the base's error from any source), save
// those whose classes copy another of their kind: the image list, the
// frame controller, the splash's progress bar and the smooth label (which
// ignores other sources).
TEST_F(Catalogue, AComponentTakesAssignOnlyWhereItsClassCopies) {
  const std::vector<String> copying = {"TvxImageList", "TFmFrameController", "TLuxSplashProgressBar",
                                       "TLuxSmoothLabel"};
  for (const TPublishedClass& row : PublishedCatalogue()) {
    if (row.Host) continue;
    SCOPED_TRACE(row.Class->ClassName());
    CatalogueSubject from = MakeSubject(row), to = MakeSubject(row);
    ASSERT_TRUE(from.subject && to.subject);
    const String own = row.Class->ClassName();
    const bool copies = std::find(copying.begin(), copying.end(), own) != copying.end();
    TFont font;
    if (copies) {
      EXPECT_NO_THROW(to.subject->Assign(from.subject));
    } else {
      try {
        to.subject->Assign(from.subject);
        ADD_FAILURE() << "a component of its own class was copied";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a " + own + " to a " + own);
      }
    }
    if (own == "TLuxSmoothLabel") {
      EXPECT_NO_THROW(to.subject->Assign(&font));
      continue;
    }
    try {
      to.subject->Assign(&font);
      ADD_FAILURE() << "a font was taken";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Cannot assign a TFont to a " + own);
    }
  }
}

TEST_F(Catalogue, DependentValuesReadBackTogether) {
  for (const TDependentValues& pair : DependentValues()) ExpectReadBackTogether(pair);
}

// A database connected to a file and a table opened on one: each comes
// back connected or open.
TEST_F(Catalogue, ADatabaseConnectedAndATableOpenReadBackSo) {
  testing_support::TempDir dir;
  const String file = dir.File("catalogue.tdb");
  CreateTomeDatabase(file, ParseTomeSchema("table T\n  field Code integer\n"));
  using V = TPropValue;
  ExpectReadBackTogether({TTomeDatabaseClass(),
                          {{nullptr, "DatabaseName", V(String("CatBase"))},
                           {nullptr, "FileName", V(file)},
                           {nullptr, "Connected", V(int64_t(1))}}});
  ExpectReadBackTogether({TTomeTableClass(),
                          {{nullptr, "DatabaseName", V(file)},
                           {nullptr, "TableName", V(String("T"))},
                           {nullptr, "Active", V(int64_t(1))}}});
}

// Every registered class with a table of its own has a row, or is left
// out with its reason; never both.
TEST_F(Catalogue, EveryRegisteredClassThatPublishesHasARowOrIsLeftOutWithAReason) {
  const auto& rows = PublishedCatalogue();
  const auto& leftOut = LeftOutClasses();
  for (TClass cls : RegisteredClasses()) {
    if (cls->Properties().empty()) continue;
    const bool hasRow = std::any_of(rows.begin(), rows.end(), [cls](const auto& row) { return row.Class == cls; });
    const auto out = std::find_if(leftOut.begin(), leftOut.end(),
                                  [cls](const auto& c) { return cls->ClassName() == c.ClassName; });
    EXPECT_TRUE(hasRow || out != leftOut.end())
        << cls->ClassName() << " publishes properties, but has no row and is not left out with a reason";
    EXPECT_FALSE(hasRow && out != leftOut.end()) << cls->ClassName() << " has a row and is left out too";
    if (out != leftOut.end()) {
      EXPECT_GT(std::strlen(out->Reason), 20u) << cls->ClassName() << " is left out without a reason";
    }
  }
  for (const char* name : ClassesAwaitingRows())
    EXPECT_NE(FindClass(name), nullptr) << name << " is not registered when the libraries' modules have started";
}

// Every event a class's documentation publishes is listed in the class's
// row, or in the row of an ancestor whose event the class inherits.
TEST_F(Catalogue, EveryDocumentedEventIsInTheClasssRow) {
  const auto& rows = PublishedCatalogue();
  auto listedBy = [&rows](TClass cls, std::string_view event) {
    return std::any_of(rows.begin(), rows.end(), [cls, event](const TPublishedClass& row) {
      return row.Class == cls && std::any_of(row.Events.begin(), row.Events.end(),
                                             [event](const TPublishedEvent& e) { return event == e.Name; });
    });
  };
  for (const TDocumentedEvents& documented : DocumentedEvents()) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&documented](const TPublishedClass& r) {
      return r.Class->ClassName() == documented.ClassName;
    });
    if (row == rows.end()) {
      ADD_FAILURE() << documented.ClassName << " publishes events, but the catalogue has no row for it";
      continue;
    }
    for (const char* event : documented.Events) {
      bool listed = false;
      for (TClass c = row->Class; c && !listed; c = c->ClassParent()) listed = listedBy(c, event);
      EXPECT_TRUE(listed) << documented.ClassName << "." << event
                          << " is published, but neither its row nor an ancestor's lists it";
    }
  }
}

// A form holding one of every editor, each moved, disabled and in a
// yellow style, reads back with each where it was, disabled and yellow.
TEST_F(Catalogue, AFormOfEveryEditorMovedDisabledAndStyledReadsBackEqual) {
  TForm form(nullptr);
  form.SetName("Editors");
  std::vector<TClass> editors;
  for (const TPublishedClass& row : PublishedCatalogue())
    if (!row.Host && row.Class->InheritsFrom(TvxCustomEdit::ClassInfo())) editors.push_back(row.Class);
  ASSERT_GE(editors.size(), 18u);
  for (size_t i = 0; i < editors.size(); ++i) {
    auto* edit = static_cast<TvxCustomEdit*>(editors[i]->ComponentFactory()(&form));
    edit->SetName("Editor" + std::to_string(i));
    edit->SetParent(&form);
    edit->SetLeft(37 + int(i));
    edit->SetTop(50 + 30 * int(i));
    edit->SetEnabled(false);
    edit->Style()->SetColor(clYellow);
  }
  TForm back(nullptr);
  ReadTree(FormStreamOf(form), back);
  ASSERT_EQ(back.ComponentCount(), int(editors.size()));
  for (size_t i = 0; i < editors.size(); ++i) {
    SCOPED_TRACE(editors[i]->ClassName());
    auto* edit = dynamic_cast<TvxCustomEdit*>(back.FindComponent("Editor" + std::to_string(i)));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(String(edit->ClassName()), editors[i]->ClassName());
    EXPECT_EQ(edit->Left(), 37 + int(i));
    EXPECT_EQ(edit->Top(), 50 + 30 * int(i));
    EXPECT_FALSE(edit->Enabled());
    EXPECT_EQ(edit->Style()->GetColor(), clYellow);
  }
}

// An edit that uses a repository item reads back with an item of the
// class it was made with, holding the item's settings.
TEST_F(Catalogue, AnEditReadsBackWithItsRepositoryItem) {
  TForm form(nullptr);
  form.SetName("Page");
  auto* repository = new TvxEditRepository(&form);
  repository->SetName("Repository");
  auto* item = new TvxEditRepositoryItem(&form, TvxComboBoxProperties::ClassInfo());
  item->SetName("Choices");
  item->SetRepository(repository);
  static_cast<TvxComboBoxProperties*>(item->Properties())->GetItems()->SetText("Un\r\nDeux");
  auto* combo = new TvxComboBox(&form);
  combo->SetName("Combo");
  combo->SetParent(&form);
  combo->SetRepositoryItem(item);
  TForm back(nullptr);
  ReadTree(FormStreamOf(form), back);
  auto* copy = dynamic_cast<TvxComboBox*>(back.FindComponent("Combo"));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->RepositoryItem(), nullptr);
  EXPECT_EQ(copy->RepositoryItem()->GetPropertiesClass(), TvxComboBoxProperties::ClassInfo());
  EXPECT_EQ(static_cast<TvxComboBoxProperties*>(copy->RepositoryItem()->Properties())->GetItems()->Count(), 2);
}

// A component linked through a fake link that goes is no longer linked:
// the form that holds the link is written as before.
TEST_F(Catalogue, AFreedLinkedComponentLeavesTheLinks) {
  TForm form(nullptr);
  form.SetName("Page");
  auto* links = new TvxComponent(&form);
  links->SetName("Links");
  auto* menu = new TPopupMenu(&form);
  menu->SetName("Menu");
  links->SetFakeComponentLink(0, menu);
  links->SetFakeComponentLink(2, menu);
  delete menu;
  EXPECT_EQ(links->FakeComponentLink(0), nullptr);
  EXPECT_EQ(links->FakeComponentLink(2), nullptr);
  TForm back(nullptr);
  ReadTree(FormStreamOf(form), back);
  EXPECT_NE(back.FindComponent("Links"), nullptr);
}

}  // namespace
