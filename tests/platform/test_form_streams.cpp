// Form streams: a component tree written and read back, the loading
// bracket, DefineProperties, and streams that lie.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/FormStreams.h"
#include "tools/fixtures/FormStreamClasses.h"

namespace {

using namespace form_stream_test;

class FormStreams : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFormStreamTestClasses(); }
  void TearDown() override { UnregisterFormStreamTestClasses(); }

  static std::vector<uint8_t> Write(Form& form) {
    TMemoryStream s;
    TWriter(s).WriteRootComponent(form);
    return s.Bytes();
  }
  static void Read(const std::vector<uint8_t>& bytes, Form& into) {
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    s.SetPosition(0);
    TReader(s).ReadRootComponent(into);
  }

};

TEST_F(FormStreams, ATreeIsWrittenAndReadBackEqual) {
  Form original(nullptr);
  FillTestForm(original);
  const std::vector<uint8_t> bytes = Write(original);
  ASSERT_EQ(String(bytes.begin(), bytes.begin() + 4), "TPF0");

  Form copy(nullptr);
  Read(bytes, copy);
  EXPECT_EQ(copy.Name(), "Main");
  EXPECT_EQ(copy.caption, original.caption);
  EXPECT_EQ(copy.count, -70000);
  EXPECT_EQ(copy.big, int64_t(1) << 40);
  EXPECT_FALSE(copy.visible);
  EXPECT_EQ(copy.shape, shTriangle);
  EXPECT_EQ(copy.style, original.style);
  EXPECT_EQ(copy.ratio, 0.1);
  EXPECT_EQ(copy.pen.width, 3);
  EXPECT_EQ(copy.pen.color, "clRed");
  EXPECT_EQ(copy.data, original.data);
  ASSERT_EQ(copy.columns.Count(), 2);
  EXPECT_EQ(static_cast<Column*>(copy.columns.Items(0))->caption, "Name");
  EXPECT_EQ(static_cast<Column*>(copy.columns.Items(0))->size, 64);
  EXPECT_EQ(static_cast<Column*>(copy.columns.Items(1))->size, 300);

  ASSERT_EQ(copy.ComponentCount(), 1);
  auto* panel = dynamic_cast<Widget*>(copy.Components(0));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Name(), "Panel");
  EXPECT_EQ(panel->caption, String(300, 'x'));
  EXPECT_EQ(panel->buddy, &copy);
  ASSERT_EQ(panel->ComponentCount(), 1);
  auto* button = dynamic_cast<Widget*>(panel->Components(0));
  EXPECT_EQ(button->count, 200);
  EXPECT_EQ(button->value.Type(), varOleStr);
  EXPECT_EQ(button->value.AsWideString(), u"\u20AC 5");
  EXPECT_EQ(copy.buddy, button);
  // Loaded runs once everything, references included, is in place.
  EXPECT_EQ(copy.log, std::vector<String>{"loaded with Button"});
  EXPECT_EQ(copy.ComponentState() & (csLoading | csReading), 0u);
  EXPECT_EQ(button->ComponentState() & (csLoading | csReading), 0u);

  // Written again, the copy gives the same bytes.
  EXPECT_EQ(Write(copy), bytes);
}

// A part that its owner makes itself is not written: reading the owner
// makes it again, and a second copy would follow it.
TEST_F(FormStreams, ASubComponentIsLeftToItsOwner) {
  Form form(nullptr);
  auto* part = new Widget(&form);
  part->SetName("Part");
  part->count = 5;
  part->SetSubComponent(true);
  Form empty(nullptr);
  EXPECT_EQ(Write(form), Write(empty));
}

// A form written against the form it descends from: the components the
// ancestor holds are marked inherited and read over the ones the reading
// form already has; new ones are made. A mark for a component the form
// does not hold is a read error.
TEST_F(FormStreams, ADescendantIsReadOverItsInheritedComponents) {
  Form ancestor(nullptr);
  FillTestForm(ancestor);
  const std::vector<uint8_t> base = Write(ancestor);
  Form descendant(nullptr);
  Read(base, descendant);
  auto* panel = static_cast<Widget*>(descendant.FindComponent("Panel"));
  ASSERT_NE(panel, nullptr);
  panel->count = 7;
  auto* extra = new Widget(&descendant);
  extra->SetName("Extra");
  extra->count = 9;
  TMemoryStream written;
  TWriter(written).WriteDescendent(descendant, ancestor);
  const std::vector<uint8_t> bytes = written.Bytes();
  const String text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find(String("\xF1\x0BTTestWidget\x05Panel")), String::npos);
  EXPECT_NE(text.find(String("\x0BTTestWidget\x05" "Extra")), String::npos);
  EXPECT_EQ(text.find(String("\xF1\x0BTTestWidget\x05" "Extra")), String::npos);

  Form reading(nullptr);
  Read(base, reading);
  Read(bytes, reading);
  ASSERT_EQ(reading.ComponentCount(), 2);
  EXPECT_EQ(static_cast<Widget*>(reading.FindComponent("Panel"))->count, 7);
  EXPECT_EQ(static_cast<Widget*>(reading.FindComponent("Extra"))->count, 9);
  EXPECT_EQ(reading.Components(0)->ComponentCount(), 1) << "the panel's button is not made twice";

  Form bare(nullptr);
  EXPECT_THROW(Read(bytes, bare), EReadError);
  EXPECT_EQ(bare.ComponentCount(), 0);
}

// A member belongs to a group that is not its owner: the form owns it,
// the group lists it among its children, and the stream keeps it under the
// group.
class Group;
class Member : public Widget {
 public:
  using Widget::Widget;
  const char* ClassName() const override { return "TTestMember"; }
  bool HasParent() const override { return group != nullptr; }
  TComponent* GetParentComponent() const override;
  void ReadState(TReader& reader) override;
  Group* group = nullptr;
};
class Group : public Widget {
 public:
  using Widget::Widget;
  const char* ClassName() const override { return "TTestGroup"; }
  void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override {
    for (Member* m : members)
      if (m->Owner() == root) proc(m);
  }
  std::vector<Member*> members;
};
TComponent* Member::GetParentComponent() const { return group; }
void Member::ReadState(TReader& reader) {
  TComponent::ReadState(reader);
  auto* g = dynamic_cast<Group*>(reader.Parent());
  if (g && g != group) {
    group = g;
    g->members.push_back(this);
  }
}
const TClassInfo memberClass("TTestMember", &widgetClass, {}, [](TComponent* owner) { return new Member(owner); });
const TClassInfo groupClass("TTestGroup", &widgetClass, {}, [](TComponent* owner) { return new Group(owner); });

// The form's member is written under its group, once, and comes back owned
// by the form and in the group; over an ancestor it is read in place. A
// member whose group does not list it, or whose group is not in the
// stream, stays under its owner rather than being lost.
TEST_F(FormStreams, AComponentIsWrittenUnderItsParentComponent) {
  RegisterPersistentClasses({&memberClass, &groupClass});
  Form form(nullptr);
  form.SetName("Main");
  auto* member = new Member(&form);
  member->SetName("Member");
  member->count = 4;
  auto* group = new Group(&form);
  group->SetName("Group");
  member->group = group;
  group->members.push_back(member);
  auto* unlisted = new Member(&form);
  unlisted->SetName("Unlisted");
  unlisted->group = group;
  Group outside(nullptr);
  auto* elsewhere = new Member(&form);
  elsewhere->SetName("Elsewhere");
  elsewhere->group = &outside;
  outside.members.push_back(elsewhere);
  const std::vector<uint8_t> bytes = Write(form);
  const String text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find(String("\xF8\x0BTTestMember\x06Member")), String::npos);
  EXPECT_EQ(text.find("\x06Member"), text.rfind("\x06Member")) << "written once";

  Form copy(nullptr);
  Read(bytes, copy);
  auto* readGroup = dynamic_cast<Group*>(copy.FindComponent("Group"));
  auto* readMember = dynamic_cast<Member*>(copy.FindComponent("Member"));
  ASSERT_NE(readGroup, nullptr);
  ASSERT_NE(readMember, nullptr);
  EXPECT_EQ(readMember->group, readGroup);
  EXPECT_EQ(readMember->count, 4);
  EXPECT_EQ(readGroup->members, std::vector<Member*>{readMember});
  EXPECT_EQ(readGroup->ComponentCount(), 0);
  for (const char* name : {"Unlisted", "Elsewhere"}) {
    auto* kept = dynamic_cast<Member*>(copy.FindComponent(name));
    ASSERT_NE(kept, nullptr) << name;
    EXPECT_EQ(kept->group, nullptr) << name;
  }
  EXPECT_EQ(Write(copy), bytes);

  // Written against the form it came from: marked inherited under the
  // group and read over the member the reading form holds.
  readMember->count = 8;
  TMemoryStream written;
  TWriter(written).WriteDescendent(copy, form);
  const std::vector<uint8_t> descendant = written.Bytes();
  const String descendantText(descendant.begin(), descendant.end());
  EXPECT_NE(descendantText.find(String("\xF9\x0BTTestMember\x06Member")), String::npos);
  readMember->count = 0;
  Read(descendant, copy);
  EXPECT_EQ(copy.ComponentCount(), 4);
  EXPECT_EQ(readMember->count, 8);
  EXPECT_EQ(readGroup->members, std::vector<Member*>{readMember});
  UnregisterPersistentClass(&memberClass);
  UnregisterPersistentClass(&groupClass);
}

TEST_F(FormStreams, DefaultsAreNotWritten) {
  Form form(nullptr);
  const std::vector<uint8_t> bytes = Write(form);
  // "TPF0", class, empty name, no properties, no children.
  const String expected = String("TPF0") + "\x09TTestForm" + '\0' + '\0' + '\0';
  EXPECT_EQ(String(bytes.begin(), bytes.end()), expected);
}

TEST_F(FormStreams, FloatsSurviveTheExtendedForm) {
  for (double v : {1.0, -2.5, 1e-300, 1e300, 0.1, std::numeric_limits<double>::denorm_min(),
                   std::numeric_limits<double>::infinity()}) {
    uint8_t ext[10];
    DoubleToExtended(v, ext);
    EXPECT_EQ(ExtendedToDouble(ext), v);
  }
  // A mantissa of more than 53 bits whose value is subnormal as a double
  // is rounded once, to the nearest.
  const uint8_t subnormal[10] = {0x02, 0x02, 0x02, 0x02, 0x03, 0x02, 0x02, 0x02, 0x02, 0xBC};
  EXPECT_EQ(ExtendedToDouble(subnormal), -0x0.0808080c08081p-1022);
  uint8_t ext[10];
  DoubleToExtended(std::nan(""), ext);
  EXPECT_TRUE(std::isnan(ExtendedToDouble(ext)));
  // 1.0 is 0x3FFF 8000000000000000.
  DoubleToExtended(1.0, ext);
  EXPECT_EQ(ext[7], 0x80);
  EXPECT_EQ(ext[8], 0xFF);
  EXPECT_EQ(ext[9], 0x3F);
}

TEST_F(FormStreams, EveryCutOfAStreamIsAReadError) {
  Form original(nullptr);
  FillTestForm(original);
  const std::vector<uint8_t> bytes = Write(original);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    Form form(nullptr);
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + ptrdiff_t(cut));
    EXPECT_THROW(Read(part, form), EReadError) << "cut at " << cut;
    // Nothing half-read stays behind.
    EXPECT_EQ(form.ComponentCount(), 0) << "cut at " << cut;
    EXPECT_EQ(form.ComponentState() & (csLoading | csReading), 0u);
  }
}

// Builds streams by hand for the hostile cases.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& raw(std::initializer_list<uint8_t> v) {
    b.insert(b.end(), v);
    return *this;
  }
  Bytes& str(std::string_view s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& header(std::string_view cls, std::string_view name) {
    if (b.empty()) b = {'T', 'P', 'F', '0'};
    return str(cls).str(name);
  }
};

TEST_F(FormStreams, HostileStreamsRaiseReadErrors) {
  auto form = [] { return Bytes().header("TTestForm", ""); };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"wrong signature", Bytes().str("TPF1").b},
      {"other root class", Bytes().header("TTestPen", "").raw({0, 0}).b},
      {"unknown class", form().raw({0}).str("TNoSuchClass").str("X").raw({0, 0, 0}).b},
      {"class that is no component", form().raw({0}).str("TTestPen").str("X").raw({0, 0, 0}).b},
      {"unknown property", form().str("Colour").raw({vaInt8, 1, 0, 0}).b},
      {"string for an integer", form().str("Count").raw({vaString}).str("1").raw({0, 0}).b},
      {"integer for a string", form().str("Caption").raw({vaInt8, 1, 0, 0}).b},
      {"unknown enumeration name", form().str("Shape").raw({vaIdent}).str("shHexagon").raw({0, 0}).b},
      {"unknown set element", form().str("Style").raw({vaSet}).str("sfBlink").str("").raw({0, 0}).b},
      {"64-bit value for a 32-bit property", form().str("Count").raw({vaInt64, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}).b},
      {"huge string length", form().str("Caption").raw({vaLString, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0, 0}).b},
      {"negative string length", form().str("Caption").raw({vaLString, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}).b},
      {"huge wide string", form().str("Caption").raw({vaWString, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0}).b},
      {"huge binary block", form().str("Data").raw({vaBinary, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}).b},
      {"integer for binary data", form().str("Data").raw({vaInt8, 1, 0, 0}).b},
      {"collection without items list", form().str("Columns").raw({vaCollection, vaInt8, 1, 0, 0, 0}).b},
      {"list for a sub-object", form().str("Pen").raw({vaList, 0, 0, 0}).b},
      {"unknown sub-object", form().str("Brush.Width").raw({vaInt8, 1, 0, 0}).b},
      {"unresolved reference", form().str("Buddy").raw({vaIdent}).str("Nobody").raw({0, 0}).b},
      {"invalid component name", form().raw({0}).str("TTestWidget").str("1abc").raw({0, 0, 0}).b},
      {"duplicate component name",
       form().raw({0}).str("TTestWidget").str("A").raw({0, 0}).str("TTestWidget").str("A").raw({0, 0, 0}).b},
      {"unknown value type", form().str("Count").raw({0x7F, 0, 0}).b},
      {"property a class took out", form().str("Note").raw({vaString}).str("x").raw({0, 0}).b},
      {"old property of another kind", form().str("OldShape").raw({vaString}).str("shSquare").raw({0, 0}).b},
      {"old property naming nothing", form().str("OldShape").raw({vaIdent}).str("shOval").raw({0, 0}).b},
      {"lines that are no list", form().str("Lines.Strings").raw({vaString}).str("x").raw({0, 0}).b},
  };
  for (const Case& c : cases) {
    Form f(nullptr);
    EXPECT_THROW(Read(c.bytes, f), EReadError) << c.what;
    EXPECT_EQ(f.ComponentCount(), 0) << c.what;
  }
}

// A string or a float has no declared default: what a new instance holds
// is. An empty string is written wherever its class starts with another (a
// sub-object's, a collection item's), and so is a negative zero; each reads
// back as it was, whatever form of an empty string the stream held it in.
TEST_F(FormStreams, EmptyStringsAndNegativeZeroAreWrittenWhereTheyAreNoDefault) {
  Form form(nullptr);
  form.caption = "";
  form.pen.color = "";
  static_cast<Column*>(form.columns.Add())->caption = "";
  form.font.name = "";
  form.font.Changed();
  form.ratio = -0.0;
  form.value = String();
  form.lines.Add("");
  auto* child = new Widget(&form);
  child->SetName("Child");
  child->value = WideString();
  const std::vector<uint8_t> bytes = Write(form);
  Form copy(nullptr);
  Read(bytes, copy);
  EXPECT_EQ(copy.caption, "");
  EXPECT_EQ(copy.pen.color, "");
  ASSERT_EQ(copy.columns.Count(), 1);
  EXPECT_EQ(static_cast<Column*>(copy.columns.Items(0))->caption, "");
  EXPECT_EQ(copy.font.name, "");
  EXPECT_TRUE(std::signbit(copy.ratio));
  EXPECT_EQ(copy.value.Type(), varString);
  ASSERT_EQ(copy.lines.Count(), 1);
  EXPECT_EQ(copy.lines[0], "");
  ASSERT_EQ(copy.ComponentCount(), 1);
  EXPECT_EQ(static_cast<Widget*>(copy.Components(0))->value.Type(), varOleStr);
  EXPECT_EQ(Write(copy), bytes);

  // The vaString case is the fuzzer's 33-byte stream "Font.Name = ''".
  const std::vector<uint8_t> emptyForms[] = {
      {vaString, 0}, {vaLString, 0, 0, 0, 0}, {vaWString, 0, 0, 0, 0}, {vaUTF8String, 0, 0, 0, 0}};
  for (const std::vector<uint8_t>& value : emptyForms) {
    Bytes b = Bytes().header("TTestForm", "Main").str("Font.Name");
    b.b.insert(b.b.end(), value.begin(), value.end());
    b.raw({0, 0});
    Form read(nullptr);
    Read(b.b, read);
    EXPECT_EQ(read.font.name, "") << int(value[0]);
    const std::vector<uint8_t> written = Write(read);
    Form again(nullptr);
    Read(written, again);
    EXPECT_EQ(again.font.name, "") << int(value[0]);
    EXPECT_EQ(Write(again), written) << int(value[0]);
  }
}

// A class may publish an ancestor's property again with its own default, or
// take it out: the form stores Visible only when it is shown, and no Note.
TEST_F(FormStreams, ADescendantPublishesAPropertyAgainOrTakesItOut) {
  Form form(nullptr);
  form.note = "hidden";
  auto* child = new Widget(&form);
  child->SetName("Child");
  child->note = "kept";
  child->visible = false;
  std::vector<uint8_t> bytes = Write(form);
  String text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find("hidden"), String::npos);
  EXPECT_NE(text.find("kept"), String::npos);
  // Visible is written once: the child's False (its default is True).
  EXPECT_EQ(text.find("Visible"), text.rfind("Visible"));
  Form copy(nullptr);
  Read(bytes, copy);
  EXPECT_EQ(copy.note, "");
  EXPECT_FALSE(static_cast<Widget*>(copy.Components(0))->visible);

  form.visible = true;
  bytes = Write(form);
  Form shown(nullptr);
  Read(bytes, shown);
  EXPECT_TRUE(shown.visible);
  EXPECT_EQ(FindClass("TTestForm")->FindProperty("Note"), nullptr);
}

// The font is stored only while it is the component's own, every
// attribute of it; the lines as one list.
TEST_F(FormStreams, AFontIsStoredOnlyWhileItIsTheComponentsOwn) {
  Form form(nullptr);
  std::vector<uint8_t> bytes = Write(form);
  EXPECT_EQ(String(bytes.begin(), bytes.end()).find("Font."), String::npos);

  Form original(nullptr);
  FillTestForm(original);
  bytes = Write(original);
  Form copy(nullptr);
  Read(bytes, copy);
  auto* panel = static_cast<Widget*>(copy.Components(0));
  EXPECT_FALSE(panel->parentFont);
  EXPECT_EQ(panel->font.name, "Verdana");
  EXPECT_EQ(panel->font.height, -11);
  EXPECT_EQ(panel->font.style, 1 << 2);
  ASSERT_EQ(panel->lines.Count(), 2);
  EXPECT_EQ(panel->lines[0], "Premi\xE8re");
  EXPECT_EQ(panel->lines[1], "");
  EXPECT_TRUE(copy.parentFont);
}

TEST_F(FormStreams, OldPropertiesAreReadIntoTheirSuccessorsOrDropped) {
  Bytes b = Bytes().header("TTestForm", "");
  b.str("OldSides").raw({vaSet}).str("sdLeft").str("sdTop").str("");
  b.str("OldShape").raw({vaIdent}).str("shSquare");
  b.str("Count").raw({vaInt8, 7});
  b.raw({0, 0});
  Form f(nullptr);
  Read(b.b, f);
  EXPECT_EQ(f.shape, shSquare);
  EXPECT_EQ(f.count, 7);
  const std::vector<uint8_t> again = Write(f);
  EXPECT_EQ(String(again.begin(), again.end()).find("Old"), String::npos);
}

TEST_F(FormStreams, NestingIsBounded) {
  Bytes deep = Bytes().header("TTestForm", "").raw({0});
  const int levels = TReader::MaxDepth + 10;
  for (int i = 0; i < levels; ++i) deep.str("TTestWidget").str("W" + std::to_string(i)).raw({0});
  for (int i = 0; i < levels; ++i) deep.raw({0, 0});
  Form f(nullptr);
  EXPECT_THROW(Read(deep.b, f), EReadError);
  EXPECT_EQ(f.ComponentCount(), 0);
}

TEST_F(FormStreams, ReadsTheOtherValueForms) {
  // Forms other writers use: prefix flags with a child position, a UTF-8
  // and a wide string, a double and an item index in a collection.
  Bytes b = Bytes().header("TTestForm", "");
  b.str("Caption").raw({vaUTF8String, 2, 0, 0, 0, 0xC3, 0xA9});
  b.str("Pen.Color").raw({vaWString, 1, 0, 0, 0, 0xAC, 0x20});
  b.str("Ratio").raw({vaDouble, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
  b.str("Value").raw({vaUTF8String, 2, 0, 0, 0, 0xC3, 0xA9});
  b.str("Columns").raw({vaCollection, vaInt8, 0, vaList}).str("Caption").raw({vaString}).str("A").raw({0, 0});
  b.raw({0});
  b.raw({0xF0 | ffChildPos, vaInt8, 3}).str("TTestWidget").str("Child").raw({0, 0});
  b.raw({0});
  Form f(nullptr);
  Read(b.b, f);
  EXPECT_EQ(f.caption, "\xE9");
  EXPECT_EQ(f.pen.color, "\x80");
  EXPECT_EQ(f.ratio, 1.5);
  EXPECT_EQ(f.value.Type(), varString);
  EXPECT_EQ(f.value.AsString(), "\xE9");
  ASSERT_EQ(f.columns.Count(), 1);
  EXPECT_EQ(static_cast<Column*>(f.columns.Items(0))->caption, "A");
  ASSERT_EQ(f.ComponentCount(), 1);
  EXPECT_EQ(f.Components(0)->Name(), "Child");
}

// A Variant property comes back with its value and its type; the types the
// stream has no tag of come back as the next wider one.
TEST_F(FormStreams, VariantsKeepTheirType) {
  struct Case {
    const char* what;
    Variant value;
    TVarType readType;
  };
  const Case cases[] = {
      {"null", Null(), varNull},
      {"short int", Variant(static_cast<signed char>(-7)), varShortInt},
      {"smallint", Variant(short(-300)), varSmallint},
      {"small integer", Variant(5), varInteger},
      {"integer", Variant(-70000), varInteger},
      {"int64", Variant(static_cast<long long>(1) << 40), varInt64},
      {"small int64", Variant(3LL), varInt64},
      {"byte", Variant(static_cast<unsigned char>(200)), varSmallint},
      {"word", Variant(static_cast<unsigned short>(65535)), varInteger},
      {"long word", Variant(4000000000u), varInt64},
      {"single", Variant(1.25f), varSingle},
      {"double", Variant(0.1), varDouble},
      {"currency", Variant(Currency::FromScaled(922337203685477580)), varCurrency},
      {"date", VarFromDateTime(44327.75), varDate},
      {"short string", Variant("Fen\xEAtre"), varString},
      {"long string", Variant(String(300, 'x')), varString},
      {"empty string", Variant(""), varString},
      {"wide string", Variant(WideString(u"\u20AC\u0416")), varOleStr},
      {"true", Variant(true), varBoolean},
      {"false", Variant(false), varBoolean},
  };
  for (const Case& c : cases) {
    Form form(nullptr);
    form.value = c.value;
    const std::vector<uint8_t> bytes = Write(form);
    Form copy(nullptr);
    Read(bytes, copy);
    EXPECT_EQ(copy.value.Type(), c.readType) << c.what;
    EXPECT_TRUE(VarIsNull(c.value) ? VarIsNull(copy.value) : copy.value == c.value) << c.what;
    EXPECT_EQ(Write(copy), bytes) << c.what;
    // Every cut of it is a read error.
    for (size_t cut = 4; cut < bytes.size(); ++cut) {
      Form part(nullptr);
      EXPECT_THROW(Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(cut)), part), EReadError)
          << c.what << " cut at " << cut;
    }
  }
  // The wide string keeps what the narrow code page has no character for.
  Form form(nullptr);
  form.value = WideString(u"\u0416");
  Form copy(nullptr);
  Read(Write(form), copy);
  EXPECT_EQ(copy.value.AsWideString(), u"\u0416");
}

TEST_F(FormStreams, VariantsTheStreamCannotHoldOrReadAreErrors) {
  for (const Variant& v : {Variant(TBcd()), VarArrayOf({Variant(1), Variant(2)})}) {
    Form form(nullptr);
    form.value = v;
    TMemoryStream s;
    EXPECT_THROW(TWriter(s).WriteRootComponent(form), EWriteError) << VarTypeAsText(v.Type());
  }
  // Tags that hold no single value, and a tag no stream has.
  for (uint8_t tag : {uint8_t(vaList), uint8_t(vaIdent), uint8_t(vaSet), uint8_t(vaBinary), uint8_t(vaCollection),
                      uint8_t(0x7F)}) {
    Bytes b = Bytes().header("TTestForm", "");
    b.str("Value").raw({tag, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Form f(nullptr);
    EXPECT_THROW(Read(b.b, f), EReadError) << int(tag);
  }
  // A wide string longer than what is left.
  Bytes b = Bytes().header("TTestForm", "");
  b.str("Value").raw({vaWString, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0});
  Form f(nullptr);
  EXPECT_THROW(Read(b.b, f), EReadError);
}

TEST_F(FormStreams, UnregisteredClassesAreNotWritten) {
  Form form(nullptr);
  new TComponent(&form);
  TMemoryStream s;
  EXPECT_THROW(TWriter(s).WriteRootComponent(form), EWriteError);
}

}  // namespace

namespace {

const TClassInfo shapeBase("TShapeBase", TComponentClass());
const TClassInfo shapeRound("TShapeRound", &shapeBase);
const TClassInfo shapeOther("TShapeRound", TComponentClass());
const TClassInfo looseClass("TLoose", TPersistentClass());

TEST(ClassRegistry, FindsByNameAndRefusesAnotherClassOfTheSameName) {
  RegisterPersistentClass(&shapeRound);
  RegisterPersistentClass(&shapeRound);  // again: nothing
  EXPECT_EQ(FindClass("tshaperound"), &shapeRound);
  EXPECT_THROW(RegisterPersistentClass(&shapeOther), EComponentError);
  UnregisterPersistentClass(&shapeOther);  // not the registered one: nothing
  EXPECT_EQ(FindClass("TShapeRound"), &shapeRound);
  UnregisterPersistentClass(&shapeRound);
  EXPECT_EQ(FindClass("TShapeRound"), nullptr);
  EXPECT_THROW(GetClass("TShapeRound"), EClassNotFound);
  EXPECT_TRUE(shapeRound.InheritsFrom(TComponentClass()));
  EXPECT_FALSE(shapeBase.InheritsFrom(&shapeRound));
  EXPECT_EQ(shapeRound.FindProperty("TAG")->Name, "Tag");
}

TEST(ClassRegistry, ClassGroups) {
  StartClassGroup(&shapeBase);
  GroupDescendentsWith(&looseClass, &shapeBase);
  EXPECT_EQ(ClassGroupOf(&shapeRound), &shapeBase);
  EXPECT_EQ(ClassGroupOf(&looseClass), &shapeBase);
  EXPECT_EQ(ClassGroupOf(TPersistentClass()), nullptr);
}

}  // namespace
