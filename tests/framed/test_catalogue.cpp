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

// The sub-object a path names in a component of class cls
// ("Properties.Alignment": one object after the other; "Items.0": an item
// of a collection, added when the collection has too few).
TPersistent* FollowPath(const char* steps, TClass cls, TComponent* component) {
  TPersistent* at = component;
  if (!steps) return at;
  const String path = steps;
  for (size_t from = 0; at && from <= path.size();) {
    const size_t dot = std::min(path.find('.', from), path.size());
    const std::string_view step = std::string_view(path).substr(from, dot - from);
    if (auto* collection = dynamic_cast<TCollection*>(at); collection && std::isdigit(uint8_t(step[0]))) {
      const int index = std::stoi(String(step));
      while (collection->Count() <= index) collection->Add();
      at = collection->Items(index);
    } else {
      const TPropInfo* p = cls->FindProperty(step);
      if (!p) return nullptr;
      at = std::get<TPersistent*>(p->Get(*at));
    }
    cls = at ? ClassOf(*at) : nullptr;
    if (!cls && dot < path.size() && !dynamic_cast<TCollection*>(at)) return nullptr;
    from = dot + 1;
  }
  return at;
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
      for (int64_t v = 0; v < int64_t(p.Names.size()); ++v)
        if (v != std::get<int64_t>(start)) trials.push_back(TPropValue(v));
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

// The rule by which the row's property does not hold a trial value as
// given, or nullptr. The rules a walk used are marked in used.
const TRefusedValue* Refusal(const TPublishedClass& row, const String& property, const String& trial,
                             std::vector<bool>& used) {
  const std::vector<TRefusedValue>& rules = RefusedValues();
  for (size_t i = 0; i < rules.size(); ++i) {
    const TRefusedValue& refused = rules[i];
    if (row.Class->ClassName() != refused.ClassName || !SameText(property, refused.Property)) continue;
    const String values = refused.Values;
    bool matches = values == "*";
    for (size_t from = 0; !matches && from <= values.size();) {
      const size_t bar = std::min(values.find('|', from), values.size());
      matches = values.substr(from, bar - from) == trial;
      from = bar + 1;
    }
    if (matches) {
      used[i] = true;
      return &refused;
    }
  }
  return nullptr;
}

struct Tally {
  int classes = 0, properties = 0, values = 0, typedReads = 0, refused = 0;
  // Per rule of RefusedValues: whether a value was refused by it.
  std::vector<bool> rulesUsed = std::vector<bool>(RefusedValues().size());
};

// One row: each property on fresh forms, each trial value written and read
// back equal through the class's getter.
void RoundTripRow(const TPublishedClass& row, Tally& tally) {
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
          if (Refusal(row, typed.Name, tried, tally.rulesUsed)) {
            ++tally.refused;
          } else {
            ADD_FAILURE() << typed.Name << " refused " << tried << ": " << e.Message();
          }
          continue;
        }
        const TPropValue held = Read(typed, *p, *made.subject, tally.typedReads);
        const bool unchanged = p->Kind != TPropKind::Object && SameValue(held, start);
        // A plain value is held as given; another value made on the form
        // changes what was there.
        const bool heldAsGiven = trial ? SameValue(held, *trial) : !unchanged;
        if (!heldAsGiven && !UnstoredFlag(*p, *made.subject, trial)) {
          if (!Refusal(row, typed.Name, tried, tally.rulesUsed)) {
            ADD_FAILURE() << typed.Name << ": " << tried << " was held as " << TrialText(held);
            continue;
          }
          ++tally.refused;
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
  // A rule no value needed is a value the class now holds: the tables
  // say otherwise.
  for (size_t i = 0; i < RefusedValues().size(); ++i) {
    const TRefusedValue& rule = RefusedValues()[i];
    EXPECT_TRUE(tally.rulesUsed[i]) << rule.ClassName << "." << rule.Property << " (" << rule.Values
                                    << "): listed as refused, but every value tried was held as given";
  }
  std::printf(
      "catalogue: %d classes, %d properties, %d values round-tripped (%d reads through the class's own "
      "getter), %d values refused as the tables say; %zu properties and %zu classes left out\n",
      tally.classes, tally.properties, tally.values, tally.typedReads, tally.refused, PublishedGaps().size(),
      LeftOutClasses().size());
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

// The events a person's input raises on one class of each family: the
// pointer moved onto it and about on it, a click and a second one at once
// (a double click), the key "1" typed, the wheel turned a notch towards
// the person, the pointer moved off it and a click on another control
// that takes the focus. Each name is an event
// the class's rows list (on the control or an object it holds).
struct EventFamily {
  TClass Class;
  std::vector<const char*> Fired;
};

std::vector<EventFamily> EventFamilies() {
  const std::vector<const char*> mouse = {"OnMouseMove", "OnMouseDown", "OnMouseUp", "OnClick", "OnDblClick"};
  auto with = [](std::vector<const char*> events, std::initializer_list<const char*> more) {
    events.insert(events.end(), more);
    return events;
  };
  const std::vector<const char*> editor =
      with(mouse, {"OnMouseEnter", "OnMouseLeave", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                   "OnEditing", "OnFocusChanged", "OnChange", "OnEditValueChanged"});
  return {
      {TvxButtonClass(), {"OnMouseEnter", "OnMouseLeave", "OnClick", "OnEnter", "OnExit"}},
      {TvxScrollBarClass(), {"OnScroll", "OnChange"}},
      {TvxTextEdit::ClassInfo(), editor},
      {TvxMemo::ClassInfo(), editor},
      {TvxRichEdit::ClassInfo(), with(editor, {"OnMouseWheel", "OnMouseWheelDown"})},
      {TvxImage::ClassInfo(),
       with(mouse, {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"})},
      // A click in a combo box raises no OnClick, its value changes do.
      {TvxComboBox::ClassInfo(),
       {"OnMouseMove", "OnMouseDown", "OnMouseUp", "OnMouseEnter", "OnMouseLeave", "OnEnter", "OnExit", "OnKeyDown",
        "OnKeyPress", "OnKeyUp", "OnEditing", "OnFocusChanged", "OnChange", "OnEditValueChanged"}},
      {TvxRadioGroup::ClassInfo(), {"OnMouseMove", "OnMouseDown", "OnMouseUp", "OnMouseEnter", "OnMouseLeave"}},
      {TvxCheckBox::ClassInfo(),
       {"OnMouseDown", "OnMouseUp", "OnMouseMove", "OnClick", "OnMouseEnter", "OnMouseLeave", "OnEnter", "OnExit",
        "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnChange", "OnEditValueChanged"}},
      {TvxRadioButtonClass(), with(mouse, {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"})},
      {TFmLabelClass(), with(mouse, {"OnMouseEnter", "OnMouseLeave"})},
      {TFmPanelClass(), with(mouse, {"OnMouseEnter", "OnMouseLeave", "OnPaint"})},
      {TFmEditClass(),
       with(mouse, {"OnMouseEnter", "OnMouseLeave", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                    "OnChange"})},
      {TFmCalculatorClass(), {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"}},
      {TLuxSmoothLabelClass(), mouse},
      {TLuxSplashProgressBarClass(), mouse},
  };
}

// A client point of the form, on the screen.
// Folders made in a folder of the test's own, and that folder's path
// without its closing separator, as a shell control's custom root takes it.
String FolderHolding(const testing_support::TempDir& dir, std::initializer_list<const char*> names) {
  for (const char* name : names) EXPECT_TRUE(CreateDirectoryA(dir.File(name).c_str(), nullptr)) << name;
  return dir.Path().substr(0, dir.Path().size() - 1);
}

TPoint OnScreen(TForm& form, int x, int y) {
  POINT p{x, y};
  ClientToScreen(form.Handle(), &p);
  return TPoint(p.x, p.y);
}

// Drives input from a timer of the thread while a modal loop of the
// library (a popup that takes the focus) holds it: each tick runs step
// until it answers true. Past the wait ceiling the loop is let go by
// giveUp, and the drive answers false.
class TimerDriven {
 public:
  TimerDriven(std::function<bool()> step, std::function<void()> giveUp)
      : step_(std::move(step)), giveUp_(std::move(giveUp)), start_(GetTickCount()) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 30, &TimerDriven::Tick);
  }
  ~TimerDriven() {
    if (timer_) KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  TimerDriven(const TimerDriven&) = delete;
  TimerDriven& operator=(const TimerDriven&) = delete;
  bool Finished() const { return finished_; }
  bool GaveUp() const { return gaveUp_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    TimerDriven* self = current_;
    if (!self || self->finished_ || self->inStep_) return;
    self->inStep_ = true;
    if (self->step_()) {
      self->finished_ = true;
    } else if (GetTickCount() - self->start_ > testing_support::WaitCeilingMs(5000)) {
      self->finished_ = self->gaveUp_ = true;
      self->giveUp_();
    }
    self->inStep_ = false;
  }

  static inline TimerDriven* current_ = nullptr;
  std::function<bool()> step_;
  std::function<void()> giveUp_;
  DWORD start_;
  UINT_PTR timer_ = 0;
  bool finished_ = false, gaveUp_ = false, inStep_ = false;
};

// Every event of the rows of a class and of the objects an instance of it
// holds, given a handler that counts its calls.
using TFiredEvents = std::deque<std::pair<String, int>>;

TFiredEvents CountedEvents(TClass cls, TComponent* component) {
  TFiredEvents fired;
  for (const TPublishedClass& row : PublishedCatalogue()) {
    if (row.Host ? row.Host != cls : row.Class != cls) continue;
    TPersistent* subject = FollowPath(row.Path, cls, component);
    if (!subject) continue;
    for (const TPublishedEvent& event : row.Events) {
      fired.emplace_back(event.Name, 0);
      event.Assign(*subject, &fired.back().second);
    }
  }
  return fired;
}

int TimesFired(const TFiredEvents& fired, const char* name) {
  for (const auto& e : fired)
    if (e.first == name) return e.second;
  return 0;
}

// Each named event is one the catalogue lists and has fired.
void ExpectFired(const TFiredEvents& fired, TClass cls, const std::vector<const char*>& names) {
  for (const char* name : names) {
    auto it = std::find_if(fired.begin(), fired.end(), [name](const auto& e) { return e.first == name; });
    if (it == fired.end())
      ADD_FAILURE() << cls->ClassName() << "." << name << " is not among the events the catalogue lists";
    else
      EXPECT_GT(it->second, 0) << cls->ClassName() << "." << name << " never fired";
  }
}

TEST_F(Catalogue, TheEventsOfAPersonsInputFireOnOneClassOfEachFamily) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* other = new TEdit(&form);
  other->SetParent(&form);
  other->SetBounds(300, 220, 120, 24);
  form.Show();
  SetForegroundWindow(form.Handle());
  Application->ProcessMessages();
  for (const EventFamily& family : EventFamilies()) {
    SCOPED_TRACE(family.Class->ClassName());
    TComponent* component = family.Class->ComponentFactory()(&form);
    auto* control = dynamic_cast<TControl*>(component);
    ASSERT_NE(control, nullptr);
    control->SetParent(&form);
    control->SetBounds(20, 20, 200, 120);
    control->SetVisible(true);
    auto fired = CountedEvents(family.Class, component);
    Application->ProcessMessages();
    // Where it is, after its own sizing (an editor of one line is one
    // line high).
    const TPoint centre =
        OnScreen(form, control->Left() + control->Width() / 2, control->Top() + control->Height() / 2);
    real_input::MouseTo(OnScreen(form, 300, 180), false);
    real_input::Pump();
    real_input::MouseTo(centre, false);
    real_input::Pump();
    real_input::MouseTo(TPoint(centre.X + 3, centre.Y + 2), false);
    real_input::Pump();
    real_input::MouseTo(centre, true);
    real_input::Pump();
    real_input::MouseTo(centre, true);
    real_input::Pump();
    real_input::Type("1");
    real_input::Wheel(centre, -WHEEL_DELTA);
    real_input::Pump();
    real_input::MouseTo(OnScreen(form, 360, 232), true);
    real_input::Pump();
    ExpectFired(fired, family.Class, family.Fired);
    delete component;
    Application->ProcessMessages();
  }
}

// A timer's tick comes through the system's timer message.
TEST_F(Catalogue, ATimerTicksThroughTheSystemsTimerMessage) {
  TForm form(nullptr);
  auto* timer = static_cast<TvxTimer*>(TvxTimerClass()->ComponentFactory()(&form));
  int fired = 0;
  for (const TPublishedClass& row : PublishedCatalogue())
    if (row.Class == TvxTimerClass())
      for (const TPublishedEvent& event : row.Events) event.Assign(*timer, &fired);
  timer->SetInterval(1);
  timer->SetEnabled(true);
  EXPECT_TRUE(real_input::PumpUntil([&fired] { return fired > 0; })) << "OnTimer never fired";
}

// A panel dragged with the mouse onto another (DragMode automatic): the
// source hears the start and the end, the target the pointer over it and
// the drop. A right click asks the panel for its context popup.
TEST_F(Catalogue, ADragWithTheMouseAndARightClickFireTheirEvents) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  form.Show();
  SetForegroundWindow(form.Handle());
  auto* source = static_cast<TControl*>(TFmPanelClass()->ComponentFactory()(&form));
  auto* target = static_cast<TControl*>(TFmPanelClass()->ComponentFactory()(&form));
  source->SetParent(&form);
  source->SetBounds(20, 20, 150, 100);
  source->SetDragMode(dmAutomatic);
  target->SetParent(&form);
  target->SetBounds(240, 20, 150, 100);
  const TFiredEvents fromSource = CountedEvents(TFmPanelClass(), source);
  const TFiredEvents onTarget = CountedEvents(TFmPanelClass(), target);
  Application->ProcessMessages();
  const TPoint start = OnScreen(form, 95, 70), drop = OnScreen(form, 315, 70);
  real_input::MouseTo(start, false);
  real_input::Pump();
  real_input::MouseAt(start, MOUSEEVENTF_LEFTDOWN);
  real_input::Pump();
  real_input::MouseAt(TPoint(start.X + 20, start.Y));
  real_input::Pump();
  real_input::MouseAt(drop);
  real_input::Pump();
  real_input::MouseAt(TPoint(drop.X + 3, drop.Y + 2));
  real_input::Pump();
  real_input::MouseAt(drop, MOUSEEVENTF_LEFTUP);
  real_input::Pump();
  ExpectFired(fromSource, TFmPanelClass(), {"OnStartDrag", "OnEndDrag"});
  ExpectFired(onTarget, TFmPanelClass(), {"OnDragOver", "OnDragDrop"});
  real_input::RightClick(drop);
  ExpectFired(onTarget, TFmPanelClass(), {"OnContextPopup"});

  // Dragged to be docked, and let go where nothing takes it: it floats.
  source->SetDragKind(dkDock);
  real_input::MouseAt(start, MOUSEEVENTF_LEFTDOWN);
  real_input::Pump();
  real_input::MouseAt(TPoint(start.X + 20, start.Y + 20));
  real_input::Pump();
  real_input::MouseAt(TPoint(start.X + 60, start.Y + 120));
  real_input::Pump();
  real_input::MouseAt(TPoint(start.X + 60, start.Y + 120), MOUSEEVENTF_LEFTUP);
  real_input::Pump();
  ExpectFired(fromSource, TFmPanelClass(), {"OnStartDock", "OnEndDock"});
}

// A drop-down editor opened with Alt+Down and closed with Escape.
TEST_F(Catalogue, ADropDownOpenedAndClosedFromTheKeyboardFiresItsEvents) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  form.Show();
  SetForegroundWindow(form.Handle());
  auto* combo = new TvxComboBox(&form);
  combo->SetParent(&form);
  combo->SetBounds(20, 20, 200, 24);
  combo->ActiveProperties()->Items()->SetText("Un\r\nDeux\r\nTrois");
  const TFiredEvents fired = CountedEvents(TvxComboBox::ClassInfo(), combo);
  Application->ProcessMessages();
  real_input::MouseTo(OnScreen(form, combo->Left() + 40, combo->Top() + combo->Height() / 2), true);
  real_input::Pump();
  real_input::Chord(VK_MENU, VK_DOWN);
  real_input::Pump();
  // With a measuring and a drawing handler the list draws its items
  // through them.
  ExpectFired(fired, TvxComboBox::ClassInfo(), {"OnInitPopup", "OnPopup", "OnMeasureItem", "OnDrawItem"});
  real_input::Key(VK_ESCAPE);
  real_input::Pump();
  ExpectFired(fired, TvxComboBox::ClassInfo(), {"OnCloseUp"});
}

// A popup edit's popup, holding a panel, opened with Alt+Down: its modal
// loop holds the program until the popup closes. Its close button is
// clicked twice: the first time the close query refuses and the popup
// stays; the second time it closes, by the close button.
TEST_F(Catalogue, APopupEditsCloseButtonAsksItsCloseQuery) {
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 160, 80);
  panel->SetVisible(false);
  auto* edit = new TvxPopupEdit(&form);
  edit->SetParent(&form);
  edit->SetBounds(20, 20, 200, 24);
  edit->Properties()->SetPopupControl(panel);
  edit->Properties()->SetPopupSysPanelStyle(true);
  const TFiredEvents fired = CountedEvents(TvxPopupEdit::ClassInfo(), edit);
  bool refuse = true;
  const TCloseQueryEvent countQuery = edit->Properties()->OnCloseQuery;
  edit->Properties()->OnCloseQuery = [countQuery, &refuse](TObject* sender, bool& canClose) {
    countQuery(sender, canClose);
    canClose = !refuse;
  };
  form.Show();
  SetForegroundWindow(form.Handle());
  Application->ProcessMessages();
  real_input::MouseTo(OnScreen(form, edit->Left() + 40, edit->Top() + edit->Height() / 2), true);
  real_input::Pump();
  ASSERT_TRUE(edit->Focused() || edit->FocusIsInside());
  TvxCustomEditPopupWindow* popup = edit->PopupWindow();
  auto closeButton = [popup] {
    const TRect r = popup->CloseButtonRect();
    POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    ClientToScreen(popup->Handle(), &p);
    return TPoint(p.x, p.y);
  };
  int clicks = 0;
  bool openAfterRefusal = false;
  TimerDriven drive(
      [&] {
        if (!edit->PopupVisible()) return clicks == 2;
        if (clicks == 1 && TimesFired(fired, "OnCloseQuery") < 1) return false;
        if (clicks == 1) {
          openAfterRefusal = true;
          refuse = false;
        }
        if (clicks < 2 && !popup->CloseButtonRect().IsEmpty()) {
          real_input::MouseTo(closeButton(), true);
          ++clicks;
        }
        return false;
      },
      [edit] { edit->SetPopupVisible(false); });
  real_input::Chord(VK_MENU, VK_DOWN);
  EXPECT_TRUE(real_input::PumpUntil([&drive] { return drive.Finished(); }));
  EXPECT_FALSE(drive.GaveUp()) << "the popup did not close by its close button: " << real_input::InputState();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(openAfterRefusal) << "a refused close query closed the popup";
  EXPECT_FALSE(edit->PopupVisible());
  EXPECT_EQ(edit->CloseReason(), pcrToggle);
  EXPECT_EQ(TimesFired(fired, "OnCloseQuery"), 2);
  ExpectFired(fired, TvxPopupEdit::ClassInfo(), {"OnInitPopup", "OnPopup", "OnCloseQuery", "OnCloseUp"});
}

// Letters that do not compress: a pseudo-random run of them.
std::string Noise(size_t size, unsigned seed) {
  std::string text(size, ' ');
  for (char& c : text) {
    seed = seed * 1103515245u + 12345u;
    c = char('a' + (seed >> 16) % 26);
  }
  return text;
}

// An archive made of a folder of files and extracted over them, and one
// split into volumes: the archiver reports each step.
TEST_F(Catalogue, AnArchiveMadeExtractedAndSplitFiresItsEvents) {
  testing_support::TempDir dir;
  for (const char* name : {"one.txt", "two.txt"}) {
    std::ofstream out(std::string(dir.File(name)), std::ios::binary);
    out << Noise(100000, unsigned(name[1]));
  }
  try {
    TZipArchiver archiver(nullptr);
    const TFiredEvents fired = CountedEvents(TZipArchiverClass(), &archiver);
    archiver.SetFileName(dir.File("made.zip"));
    archiver.SetBaseDir(dir.Path());
    archiver.OpenArchiveFile();
    archiver.AddFiles("*.txt");
    archiver.CloseArchiveFile();
    ExpectFired(fired, TZipArchiverClass(), {"AfterOpen", "OnStoreFile", "OnOverallProgress", "OnFileProgress"});
    // One file is made again, the other asks before it is written over.
    ASSERT_TRUE(DeleteFileA(dir.File("two.txt").c_str()));
    archiver.Options().SetOverwriteMode(omPrompt);
    archiver.OpenArchiveFile();
    archiver.ExtractFilesByMask("*.txt");
    archiver.CloseArchiveFile();
    ExpectFired(fired, TZipArchiverClass(), {"OnConfirmProcessFile", "OnExtractFile", "OnConfirmOverwrite"});

    // An entry made with a password, extracted by an archiver that has
    // none: it asks, and the answer opens it. A folder where a file is to
    // go makes the other entry fail, and that failure is let pass.
    TZipArchiver locker(nullptr);
    locker.SetFileName(dir.File("locked.zip"));
    locker.SetBaseDir(dir.Path());
    locker.SetPassword("secret");
    locker.OpenArchiveFile();
    locker.AddFiles("*.txt");
    locker.CloseArchiveFile();
    TZipArchiver opener(nullptr);
    const TFiredEvents asked = CountedEvents(TZipArchiverClass(), &opener);
    const TZAPasswordEvent countPassword = opener.OnPassword;
    opener.OnPassword = [countPassword](TObject* sender, const String& name, String& password, bool& skip) {
      countPassword(sender, name, password, skip);
      password = "secret";
    };
    const TZAProcessFileFailureEvent countFailure = opener.OnProcessFileFailure;
    opener.OnProcessFileFailure = [countFailure](TObject* sender, const String& name, TZAProcessOperation operation,
                                                 int native, int code, const String& text, TZAAction& action) {
      countFailure(sender, name, operation, native, code, text, action);
      action = fxaIgnore;
    };
    testing_support::TempDir into;
    ASSERT_TRUE(CreateDirectoryA(into.File("one.txt").c_str(), nullptr));
    opener.SetFileName(dir.File("locked.zip"));
    opener.SetBaseDir(into.Path());
    opener.OpenArchiveFile();
    opener.ExtractFilesByMask("*.txt");
    opener.CloseArchiveFile();
    ExpectFired(asked, TZipArchiverClass(), {"OnPassword", "OnProcessFileFailure"});
    EXPECT_NE(GetFileAttributesA(into.File("two.txt").c_str()), INVALID_FILE_ATTRIBUTES);

    TZipArchiver splitter(nullptr);
    const TFiredEvents split = CountedEvents(TZipArchiverClass(), &splitter);
    splitter.SetFileName(dir.File("split.zip"));
    splitter.SetBaseDir(dir.Path());
    splitter.SetSpanningMode(smSplitting);
    splitter.SpanningOptions().SetVolumeSize(vsCustom);
    splitter.SpanningOptions().SetCustomVolumeSize(65536);
    splitter.OpenArchiveFile();
    splitter.AddFiles("*.txt");
    splitter.CloseArchiveFile();
    ExpectFired(split, TZipArchiverClass(), {"OnCopyTempFileProgress"});
  } catch (const Exception& e) {
    ADD_FAILURE() << e.Message();
  }
}

// An archive spanned over disks of 64 KiB, each disk a folder of its own:
// each blank disk is asked for and named, and reading the set back asks
// for the first, the middle and the last disks. A disk that cannot hold a
// volume is reported full, and giving up there ends the archive.
TEST_F(Catalogue, AnArchiveSpannedOverDisksAsksForEachDiskAndHearsOfAFullOne) {
  testing_support::TempDir dir;
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
    std::ofstream out(std::string(dir.File(name)), std::ios::binary);
    out << Noise(100000, unsigned(name[1]));
  }
  const auto disk = [&dir](int volume) {
    const String folder = dir.File("disk" + std::to_string(volume));
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\span.zip";
  };
  try {
    TZipArchiver spanner(nullptr);
    const TFiredEvents written = CountedEvents(TZipArchiverClass(), &spanner);
    const TZARequestVolumeEvent countBlank = spanner.OnRequestBlankVolume;
    spanner.OnRequestBlankVolume = [countBlank, &disk](TObject* sender, int volume, String& name, bool& cancel) {
      countBlank(sender, volume, name, cancel);
      name = disk(volume);
    };
    spanner.SetFileName(dir.File("span.zip"));
    spanner.SetBaseDir(dir.Path());
    spanner.SetSpanningMode(smSpanning);
    spanner.SpanningOptions().SetVolumeSize(vsCustom);
    spanner.SpanningOptions().SetCustomVolumeSize(65536);
    spanner.OpenArchiveFile();
    spanner.AddFiles("*.txt");
    spanner.CloseArchiveFile();
    EXPECT_GE(TimesFired(written, "OnRequestBlankVolume"), 3);
    EXPECT_NE(GetFileAttributesA(disk(1).c_str()), INVALID_FILE_ATTRIBUTES);

    TZipArchiver reader(nullptr);
    const TFiredEvents read = CountedEvents(TZipArchiverClass(), &reader);
    const TZARequestEndVolumeEvent countFirst = reader.OnRequestFirstVolume;
    reader.OnRequestFirstVolume = [countFirst, &disk](TObject* sender, String& name, bool& cancel) {
      countFirst(sender, name, cancel);
      name = disk(1);
    };
    const TZARequestVolumeEvent countMiddle = reader.OnRequestMiddleVolume;
    reader.OnRequestMiddleVolume = [countMiddle, &disk](TObject* sender, int volume, String& name, bool& cancel) {
      countMiddle(sender, volume, name, cancel);
      name = disk(volume);
    };
    testing_support::TempDir into;
    reader.SetFileName(dir.File("span.zip"));
    reader.SetBaseDir(into.Path());
    reader.OpenArchiveFile();
    EXPECT_EQ(reader.SpanningMode(), smSpanning);
    reader.ExtractFilesByMask("*.txt");
    reader.CloseArchiveFile();
    ExpectFired(read, TZipArchiverClass(), {"OnRequestFirstVolume", "OnRequestMiddleVolume", "OnRequestLastVolume"});
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
      std::ifstream in(std::string(into.File(name)), std::ios::binary);
      const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_TRUE(back == Noise(100000, unsigned(name[1]))) << name << " did not come back whole";
    }

    // Disks of a petabyte: no disk here has room for one.
    TZipArchiver full(nullptr);
    const TFiredEvents filled = CountedEvents(TZipArchiverClass(), &full);
    const TZADiskFullEvent countFull = full.OnDiskFull;
    full.OnDiskFull = [countFull](TObject* sender, int volume, const String& name, bool& cancel) {
      countFull(sender, volume, name, cancel);
      cancel = true;
    };
    full.SetFileName(dir.File("full.zip"));
    full.SetBaseDir(dir.Path());
    full.SetSpanningMode(smSpanning);
    full.SpanningOptions().SetVolumeSize(vsCustom);
    full.SpanningOptions().SetCustomVolumeSize(int64_t(1) << 50);
    EXPECT_THROW(
        {
          full.OpenArchiveFile();
          full.AddFiles("one.txt");
          full.CloseArchiveFile();
        },
        EZAException);
    ExpectFired(filled, TZipArchiverClass(), {"OnRequestBlankVolume", "OnDiskFull"});
  } catch (const Exception& e) {
    ADD_FAILURE() << e.Message();
  }
}

// A session started, a database file connected, compressed and encrypted,
// and a table on it opened, a row posted, edited, cancelled, filtered,
// deleted and closed.
TEST_F(Catalogue, ADatabaseATableAndASessionAtWorkFireTheirEvents) {
  testing_support::TempDir dir;
  const String file = dir.File("events.tdb");
  CreateTomeDatabase(file, ParseTomeSchema("compress ZLIB\nencrypt Blowfish 1\npassword opened\n"
                                           "table T\n  field Code integer\n  field Note memo\n"
                                           "  index ByCode Code unique\n"));
  TForm owner(nullptr);
  auto* session = static_cast<TTomeSession*>(TTomeSessionClass()->ComponentFactory()(&owner));
  const TFiredEvents sessionFired = CountedEvents(TTomeSessionClass(), session);
  session->SetSessionName("EventsSession");
  session->SetActive(true);
  ExpectFired(sessionFired, TTomeSessionClass(), {"OnStartup"});

  auto* database = static_cast<TTomeDatabase*>(TTomeDatabaseClass()->ComponentFactory()(&owner));
  const TFiredEvents databaseFired = CountedEvents(TTomeDatabaseClass(), database);
  database->SetSessionName("EventsSession");
  database->SetDatabaseName("EventsBase");
  database->SetFileName(file);
  database->SetPassword("opened");
  database->SetConnected(true);
  ExpectFired(databaseFired, TTomeDatabaseClass(), {"BeforeConnect", "AfterConnect"});

  auto* table = static_cast<TTomeTable*>(TTomeTableClass()->ComponentFactory()(&owner));
  const TFiredEvents tableFired = CountedEvents(TTomeTableClass(), table);
  try {
    table->SetSessionName("EventsSession");
    table->SetDatabaseName("EventsBase");
    table->SetTableName("T");
    // The fields of the file and one the program works out.
    auto* code = new TIntegerField(table);
    code->SetFieldName("Code");
    code->SetDataSet(table);
    auto* note = new TMemoField(table);
    note->SetFieldName("Note");
    note->SetDataSet(table);
    auto* worked = new TStringField(table);
    worked->SetFieldName("Worked");
    worked->SetSize(10);
    worked->SetFieldKind(fkCalculated);
    worked->SetDataSet(table);
    table->Open();
    for (int code : {1, 2}) {
      table->Append();
      table->FieldByName("Code")->SetAsInteger(code);
      // Over a piece of compressed output, which is when compression reports.
      table->FieldByName("Note")->SetAsString(Noise(200000, unsigned(code)));
      table->Post();
    }
    // A code the unique index already holds is refused.
    table->Append();
    table->FieldByName("Code")->SetAsInteger(1);
    EXPECT_THROW(table->Post(), Exception);
    table->Cancel();
    table->First();
    table->Next();
    table->Refresh();
    table->Edit();
    table->FieldByName("Code")->SetAsInteger(7);
    table->Cancel();
    (void)table->FieldByName("Note")->AsString();
    table->SetFiltered(false);
    table->SetFilter("Code = 2");
    table->SetFiltered(true);
    table->SetFiltered(false);
    table->First();
    table->Delete();
    table->Close();
  } catch (const Exception& e) {
    ADD_FAILURE() << e.Message();
  }
  ExpectFired(tableFired, TTomeTableClass(),
              {"BeforeOpen", "AfterOpen", "BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterPost",
               "OnPostError", "BeforeScroll", "AfterScroll", "BeforeRefresh", "AfterRefresh", "BeforeEdit",
               "AfterEdit", "BeforeCancel", "AfterCancel", "OnCalcFields", "OnFilterRecord", "OnFilterProgress",
               "BeforeDelete", "AfterDelete", "BeforeClose", "AfterClose"});
  database->SetConnected(false);
  ExpectFired(databaseFired, TTomeDatabaseClass(),
              {"OnCompressProgress", "OnUncompressProgress", "OnEncryptProgress", "OnDecryptProgress",
               "BeforeDisconnect", "AfterDisconnect"});
}

// While another holder keeps the database file's lock (byte 1, taken
// through a handle of its own, as another program takes it), a table
// deletes: the lock is not let go, the delete's error event hears "Wait
// for unlock time out", and the record stays. Once the lock is free the
// same delete goes through.
TEST_F(Catalogue, ADeleteThatMeetsTheFilesLockHeldElsewhereFiresItsErrorEvent) {
  testing_support::TempDir dir;
  const String file = dir.File("locked.tdb");
  CreateTomeDatabase(file, ParseTomeSchema("table T\n  field Code integer\n  index ByCode Code unique\n"));
  TForm owner(nullptr);
  auto* session = static_cast<TTomeSession*>(TTomeSessionClass()->ComponentFactory()(&owner));
  session->SetSessionName("Deleting");
  session->SetActive(true);
  auto* database = static_cast<TTomeDatabase*>(TTomeDatabaseClass()->ComponentFactory()(&owner));
  database->SetSessionName("Deleting");
  database->SetDatabaseName("DeletingBase");
  database->SetFileName(file);
  database->SetConnected(true);
  auto* deleter = static_cast<TTomeTable*>(TTomeTableClass()->ComponentFactory()(&owner));
  deleter->SetSessionName("Deleting");
  deleter->SetDatabaseName("DeletingBase");
  deleter->SetTableName("T");
  // Two tries a millisecond apart: the lock stays taken throughout.
  session->SetLockRetryCount(1);
  session->SetLockWaitTime(1);
  const TFiredEvents fired = CountedEvents(TTomeTableClass(), deleter);
  try {
    deleter->Open();
    for (int code : {1, 2}) {
      deleter->Append();
      deleter->FieldByName("Code")->SetAsInteger(code);
      deleter->Post();
    }
    deleter->First();
    HANDLE other = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(LockFile(other, 1, 0, 1, 0));
    String heard;
    try {
      deleter->Delete();
    } catch (const EDatabaseError& e) {
      heard = e.Message();
    }
    ExpectFired(fired, TTomeTableClass(), {"OnDeleteError"});
    EXPECT_EQ(heard, "Wait for unlock time out");
    EXPECT_EQ(deleter->RecordCount(), 2);
    UnlockFile(other, 1, 0, 1, 0);
    CloseHandle(other);
    deleter->First();
    deleter->Delete();
    EXPECT_EQ(deleter->RecordCount(), 1);
    EXPECT_EQ(TimesFired(fired, "OnDeleteError"), 1);
  } catch (const Exception& e) {
    ADD_FAILURE() << e.Message();
  }
}

// A shell tree on a folder of the test's own: its first folder clicked,
// closed and opened again from the keyboard, the folder below it chosen
// and renamed in place, and a folder made beside them.
TEST_F(Catalogue, AShellTreeWorkedWithTheMouseAndKeysFiresItsEvents) {
  testing_support::TempDir dir;
  const String folder = FolderHolding(dir, {"Alpha", "Alpha\\Inner", "Beta"});
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* tree = new TvxShellTreeView(&form);
  tree->SetParent(&form);
  tree->SetBounds(20, 20, 260, 220);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  tree->Root()->SetCustomPath(WideString(folder.begin(), folder.end()));
  const TFiredEvents fired = CountedEvents(TvxShellTreeViewClass(), tree);
  form.Show();
  SetForegroundWindow(form.Handle());
  TTreeNodes* nodes = tree->InnerTreeView()->Items();
  ASSERT_TRUE(real_input::PumpUntil([nodes] { return nodes->GetFirstNode() != nullptr; }));
  const TRect top = nodes->GetFirstNode()->DisplayRect(true);
  POINT middle{(top.Left + top.Right) / 2, (top.Top + top.Bottom) / 2};
  ClientToScreen(tree->InnerTreeView()->Handle(), &middle);
  const TPoint onTop(middle.x, middle.y);
  real_input::MouseTo(onTop, false);
  real_input::Pump();
  real_input::MouseTo(onTop, true);
  real_input::Pump();
  // Closed and opened whether it started open or not.
  for (uint16_t key : {VK_LEFT, VK_RIGHT, VK_LEFT, VK_RIGHT}) {
    real_input::Key(key);
    real_input::Pump();
  }
  real_input::Key(VK_DOWN);
  real_input::Pump();
  // The shell hears of a folder made in the chosen one.
  const String made = dir.File("Alpha\\Delta");
  ASSERT_TRUE(CreateDirectoryA(made.c_str(), nullptr));
  const std::wstring wide(made.begin(), made.end());
  SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHW, wide.c_str(), nullptr);
  EXPECT_TRUE(real_input::PumpUntil([&fired] { return TimesFired(fired, "OnShellChange") > 0; }))
      << "the folder made was not heard of";
  // A folder can be renamed once the shell has said so, which the tree
  // learns in the background.
  EXPECT_TRUE(real_input::PumpUntil([tree] {
    if (!tree->InnerTreeView()->IsEditing()) real_input::Key(VK_F2);
    return tree->InnerTreeView()->IsEditing();
  })) << "F2 did not open the name";
  real_input::Type("Gamma");
  real_input::Key(VK_RETURN);
  EXPECT_TRUE(real_input::PumpUntil(
      [&dir] { return GetFileAttributesA(dir.File("Gamma").c_str()) != INVALID_FILE_ATTRIBUTES; }))
      << "the folder was not renamed";
  real_input::PumpUntil([&fired] { return TimesFired(fired, "OnChange") > 0; });
  ExpectFired(fired, TvxShellTreeViewClass(),
              {"OnAddFolder", "OnMouseMove", "OnMouseDown", "OnMouseUp", "OnClick", "OnEnter", "OnChanging",
               "OnChange", "OnCollapsing", "OnCollapsed", "OnExpanding", "OnExpanded", "OnKeyDown", "OnKeyPress",
               "OnKeyUp", "OnEditing", "OnEdited", "OnShellChange"});
  // A double click on the node renamed.
  nodes = tree->InnerTreeView()->Items();
  ASSERT_TRUE(real_input::PumpUntil([nodes] { return nodes->GetFirstNode() != nullptr; }));
  const TRect first = nodes->GetFirstNode()->DisplayRect(true);
  POINT again{(first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2};
  ClientToScreen(tree->InnerTreeView()->Handle(), &again);
  real_input::MouseTo(TPoint(again.x, again.y), true);
  real_input::MouseTo(TPoint(again.x, again.y), true);
  EXPECT_TRUE(real_input::PumpUntil([&fired] { return TimesFired(fired, "OnDblClick") > 0; }))
      << "a double click on a node was not heard";
}

// A shell tree whose drag is automatic: a folder's node pressed and the
// pointer carried onto the next folder's node and let go there. The tree
// hears the drag start, the pointer over it, the drop and the end.
TEST_F(Catalogue, AShellTreesNodeDraggedOntoAnotherFiresTheDragEvents) {
  testing_support::TempDir dir;
  const String folder = FolderHolding(dir, {"Alpha", "Beta"});
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* tree = new TvxShellTreeView(&form);
  tree->SetParent(&form);
  tree->SetBounds(20, 20, 260, 220);
  tree->Root()->SetBrowseFolder(bfCustomPath);
  tree->Root()->SetCustomPath(WideString(folder.begin(), folder.end()));
  tree->SetDragMode(dmAutomatic);
  const TFiredEvents fired = CountedEvents(TvxShellTreeViewClass(), tree);
  form.Show();
  SetForegroundWindow(form.Handle());
  // The folder's node, opened on its two folders.
  TTreeNodes* nodes = tree->InnerTreeView()->Items();
  TTreeNode* alpha = nullptr;
  ASSERT_TRUE(real_input::PumpUntil([nodes, &alpha] {
    TTreeNode* top = nodes->GetFirstNode();
    if (!top) return false;
    if (!top->Expanded()) top->Expand(false);
    alpha = top->GetFirstChild();
    return alpha && alpha->GetNextSibling();
  }));
  auto middleOf = [tree](TTreeNode* node) {
    const TRect r = node->DisplayRect(true);
    POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    ClientToScreen(tree->InnerTreeView()->Handle(), &p);
    return TPoint(p.x, p.y);
  };
  const TPoint start = middleOf(alpha);
  const TPoint drop = middleOf(alpha->GetNextSibling());
  // The tree follows a press on a node in a loop of its own until the
  // pointer moves off it: the moves come from a timer, one a tick.
  const std::vector<std::pair<TPoint, DWORD>> moves = {{start, 0},
                                                       {start, MOUSEEVENTF_LEFTDOWN},
                                                       {TPoint(start.X + 12, start.Y + 6), 0},
                                                       {drop, 0},
                                                       {TPoint(drop.X + 3, drop.Y + 1), 0},
                                                       {drop, MOUSEEVENTF_LEFTUP}};
  size_t sent = 0;
  TimerDriven drive(
      [&] {
        if (sent < moves.size()) {
          real_input::MouseAt(moves[sent].first, moves[sent].second);
          ++sent;
          return false;
        }
        return TimesFired(fired, "OnEndDrag") > 0;
      },
      [&drop] { real_input::MouseAt(drop, MOUSEEVENTF_LEFTUP); });
  EXPECT_TRUE(real_input::PumpUntil([&drive] { return drive.Finished(); }));
  EXPECT_FALSE(drive.GaveUp()) << "the drag did not end: " << real_input::InputState();
  ExpectFired(fired, TvxShellTreeViewClass(), {"OnStartDrag", "OnDragOver", "OnDragDrop", "OnEndDrag"});
}

// A shell combo box on a folder of the test's own: a path typed and
// entered, then its tree dropped down and closed.
TEST_F(Catalogue, AShellComboBoxTypedInAndDroppedDownFiresItsEvents) {
  testing_support::TempDir dir;
  const String folder = FolderHolding(dir, {"Alpha", "Beta"});
  TForm form(nullptr);
  form.SetBounds(60, 60, 460, 300);
  auto* combo = new TvxShellComboBox(&form);
  combo->SetParent(&form);
  combo->SetBounds(20, 20, 300, 24);
  combo->Properties()->Root()->SetBrowseFolder(bfCustomPath);
  combo->Properties()->Root()->SetCustomPath(WideString(folder.begin(), folder.end()));
  const TFiredEvents fired = CountedEvents(TvxShellComboBox::ClassInfo(), combo);
  form.Show();
  SetForegroundWindow(form.Handle());
  Application->ProcessMessages();
  const TPoint inside = OnScreen(form, combo->Left() + 60, combo->Top() + combo->Height() / 2);
  real_input::MouseTo(OnScreen(form, 300, 200), false);
  real_input::Pump();
  real_input::MouseTo(inside, false);
  real_input::Pump();
  real_input::MouseTo(inside, true);
  real_input::Pump();
  real_input::MouseTo(inside, true);
  real_input::Pump();
  real_input::Key(VK_END);
  real_input::Chord(VK_SHIFT, VK_HOME);
  const String typed = dir.File("Beta");
  real_input::TypeCharacters(std::u16string(typed.begin(), typed.end()));
  real_input::Pump();
  real_input::Key(VK_RETURN);
  real_input::Pump();
  real_input::Chord(VK_MENU, VK_DOWN);
  EXPECT_TRUE(real_input::PumpUntil([combo] { return combo->PopupVisible(); })) << "the tree did not drop down";
  real_input::PumpUntil([&fired] { return TimesFired(fired, "OnAddFolder") > 0; });
  real_input::Key(VK_ESCAPE);
  real_input::PumpUntil([combo] { return !combo->PopupVisible(); });
  real_input::MouseTo(OnScreen(form, 300, 200), false);
  real_input::Pump();
  ExpectFired(fired, TvxShellComboBox::ClassInfo(),
              {"OnMouseEnter", "OnMouseMove", "OnMouseDown", "OnMouseUp", "OnClick", "OnDblClick", "OnEnter",
               "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnEditing", "OnChange", "OnEditValueChanged", "OnPopup",
               "OnAddFolder", "OnCloseUp", "OnMouseLeave"});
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
  static_cast<TvxComboBoxProperties*>(item->Properties())->Items()->SetText("Un\r\nDeux");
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
  EXPECT_EQ(static_cast<TvxComboBoxProperties*>(copy->RepositoryItem()->Properties())->Items()->Count(), 2);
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
