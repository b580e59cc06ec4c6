// Form streams of the controls: every published property of each class
// written and read back equal (fonts and container styles included), the
// defaults each table declares held by a new control, old stored framed
// controls read with their old properties mapped, and damaged streams of
// each class refused with a read error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editors/vxCheckBox.h"
#include "editors/vxEditorsModules.h"
#include "editors/vxTextEdit.h"
#include "editors/vxPopupEdit.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "editors_ext/vxBlobEdit.h"
#include "editors_ext/vxDateEdit.h"
#include "editors_ext/vxImage.h"
#include "editors_ext/vxMemo.h"
#include "editors_ext/vxRadioGroup.h"
#include "editors_ext/vxRichEdit.h"
#include "foundation/vxButtons.h"
#include "foundation/vxContainer.h"
#include "foundation/vxLookAndFeels.h"
#include "foundation/vxModules.h"
#include "foundation/vxScrollBar.h"
#include "framed/FmBHints.h"
#include "framed/FmBckgnd.h"
#include "framed/FmClasses.h"
#include "framed/FmCommonController.h"
#include "framed/FmEdit.h"
#include "framed/FmLabel.h"
#include "framed/FmPanel.h"
#include "framed/FmPrgres.h"
#include "platform/FormStreams.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/ScrollingControls.h"
#include "platform/ui/Actions.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/StandardControls.h"
#include "PublishedCatalogue.h"
#include "shell/vxShellComboBox.h"
#include "shell/vxShellControls.h"
#include "skins/vdSkinsForm.h"
#include "smooth/GDIPPictureContainer.h"
#include "smooth/LuxClasses.h"
#include "smooth/LuxSmoothLabel.h"
#include "smooth/LuxSmoothSplashScreen.h"

// The image combo box's header and the splash screen's cannot share a
// file: its case lives in test_form_streams_image_combo.cpp.
TClass ImageComboBoxClass();
void FillImageComboBox(TComponent& c, TForm& form);

namespace {

struct StreamCase {
  const char* name;
  TClass cls;
  // Values a property-by-property change cannot give (fonts, lines,
  // pictures, styles, references).
  std::function<void(TComponent& c, TForm& form)> fill;
};

std::vector<uint8_t> StreamOf(TComponent& root) {
  TMemoryStream s;
  TWriter(s).WriteRootComponent(root);
  return s.Bytes();
}

void ReadTree(const std::vector<uint8_t>& bytes, TComponent& root) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  s.SetPosition(0);
  ReadComponentTree(s, root);
}

void SetFont(TFont* font, const char* name, int height, TColor color, TFontStyles style) {
  font->SetName(name);
  font->SetHeight(height);
  font->SetColor(color);
  font->SetStyle(style);
}

// Properties a blind change would turn into a window on the screen, a
// running timer, a dock manager or a splash shown while it is read: the
// cases set what they need of them.
bool LeftAlone(const TPropInfo& p) {
  for (const char* name : {"Visible", "DockSite", "UseDockManager", "Blinking", "WindowState", "TabOrder", "Cursor",
                           "HintPause", "HintShortPause", "BlinkIntervalOff", "BlinkIntervalOn", "AutoShow"})
    if (SameText(p.Name, name)) return true;
  return false;
}

void ChangeEveryProperty(TPersistent& instance, int seed);

// Values of one type that are equal: a text and a flag held by one
// Variant property (a check box's state values) are two values, not a
// conversion.
bool SameValue(const TPropValue& a, const TPropValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<Variant>(&a)) {
    const Variant& y = std::get<Variant>(b);
    return x->Type() == y.Type() && (VarIsNull(*x) || VarIsEmpty(*x) || *x == y);
  }
  return a == b;
}

// Gives the published value p of the instance another value than it has;
// a sub-object has each of its own values changed.
void ChangeProperty(TPersistent& instance, const TPropInfo& p, int seed) {
  TClass cls = ClassOf(instance);
  const TPropValue value = p.Get(instance);
  switch (p.Kind) {
    case TPropKind::Boolean:
      p.Set(instance, int64_t(!std::get<int64_t>(value)));
      break;
    case TPropKind::Enum:
      p.Set(instance, int64_t((std::get<int64_t>(value) + 1 + seed) % int64_t(p.Names.size())));
      break;
    case TPropKind::Set:
      p.Set(instance, std::get<int64_t>(value) ^ 1);
      break;
    case TPropKind::Integer:
    case TPropKind::Int64:
      p.Set(instance, std::get<int64_t>(value) + 3 + seed);
      break;
    case TPropKind::Float:
      p.Set(instance, std::get<double>(value) + 0.5);
      break;
    case TPropKind::String:
      p.Set(instance, String("Valeur \xE9t\xE9 ") + p.Name);
      break;
    case TPropKind::Object:
      if (TPersistent* sub = std::get<TPersistent*>(value); sub && ClassOf(*sub)) ChangeEveryProperty(*sub, seed);
      break;
    case TPropKind::Variant:
      // A text the class cannot take as its value (a date editor's, or a
      // number's that keeps its value) gives way to a number.
      try {
        p.Set(instance, Variant(String("Valeur ") + p.Name + char('0' + seed)));
        for (const TPropInfo* other : cls->AllProperties())
          if (other->Published()) other->Get(instance);
        if (SameValue(p.Get(instance), value)) p.Set(instance, Variant(40000.0 + seed));
      } catch (const Exception&) {
        p.Set(instance, Variant(40000.0 + seed));
      }
      break;
    case TPropKind::Component:
      break;
  }
}

// Gives every published value of the instance another value than it has,
// sub-objects (fonts) included.
void ChangeEveryProperty(TPersistent& instance, int seed) {
  TClass cls = ClassOf(instance);
  ASSERT_NE(cls, nullptr) << instance.ClassName();
  for (const TPropInfo* p : cls->AllProperties()) {
    if (LeftAlone(*p) || (p->Stored && !p->Stored(instance) && p->Kind != TPropKind::Object)) continue;
    ChangeProperty(instance, *p, seed);
  }
}

void ExpectSameValues(TPersistent& a, TPersistent& b, const String& path);

// The value p of a against b's; a sub-object's values, its items and its
// picture.
void ExpectSameProperty(TPersistent& a, TPersistent& b, const TPropInfo& p, const String& path) {
  const TPropValue va = p.Get(a), vb = p.Get(b);
  const String name = path + p.Name;
  if (p.Kind == TPropKind::Object) {
    TPersistent* sa = std::get<TPersistent*>(va);
    TPersistent* sb = std::get<TPersistent*>(vb);
    ASSERT_EQ(sa == nullptr, sb == nullptr) << name;
    if (sa && ClassOf(*sa)) ExpectSameValues(*sa, *sb, name + ".");
    if (auto* ga = dynamic_cast<TGraphic*>(sa)) {
      auto* gb = dynamic_cast<TGraphic*>(sb);
      ASSERT_NE(gb, nullptr) << name;
      EXPECT_EQ(ga->Empty(), gb->Empty()) << name;
      EXPECT_EQ(ga->Width(), gb->Width()) << name;
      EXPECT_EQ(ga->Height(), gb->Height()) << name;
    }
    if (auto* ca = dynamic_cast<TCollection*>(sa)) {
      auto* cb = dynamic_cast<TCollection*>(sb);
      ASSERT_NE(cb, nullptr) << name;
      ASSERT_EQ(ca->Count(), cb->Count()) << name;
      for (int i = 0; i < ca->Count(); ++i)
        if (ClassOf(*ca->Items(i)))
          ExpectSameValues(*ca->Items(i), *cb->Items(i), name + "[" + std::to_string(i) + "].");
    }
  } else if (p.Kind == TPropKind::Component) {
    auto* ca = dynamic_cast<TComponent*>(std::get<TPersistent*>(va));
    auto* cb = dynamic_cast<TComponent*>(std::get<TPersistent*>(vb));
    EXPECT_EQ(ca ? ca->Name() : "", cb ? cb->Name() : "") << name;
  } else if (p.Kind == TPropKind::String) {
    EXPECT_EQ(std::get<String>(va), std::get<String>(vb)) << name;
  } else if (p.Kind == TPropKind::Variant) {
    const Variant& x = std::get<Variant>(va);
    const Variant& y = std::get<Variant>(vb);
    EXPECT_EQ(x.Type(), y.Type()) << name;
    if (!VarIsNull(x) && !VarIsEmpty(x)) {
      EXPECT_TRUE(x == y) << name << ": " << VarToStr(x) << " / " << VarToStr(y);
    }
  } else if (p.Kind == TPropKind::Float) {
    EXPECT_EQ(std::get<double>(va), std::get<double>(vb)) << name;
  } else {
    EXPECT_EQ(std::get<int64_t>(va), std::get<int64_t>(vb)) << name;
  }
}

// Every stored value of a against b, sub-objects included.
void ExpectSameValues(TPersistent& a, TPersistent& b, const String& path) {
  TClass cls = ClassOf(a);
  ASSERT_NE(cls, nullptr);
  for (const TPropInfo* p : cls->AllProperties()) {
    if (p->Stored && !p->Stored(a)) continue;
    ExpectSameProperty(a, b, *p, path);
  }
}

class FormStreams : public ::testing::TestWithParam<StreamCase> {
 protected:
  static void SetUpTestSuite() {
    Application->Initialize();
    modules_ = new TvxFoundationModules;
    editors_ = new TvxEditorsModules;
    editorsExt_ = new TvxEditorsExtModules;
    FmRegisterClasses();
    LuxRegisterClasses();
    vxRegisterButtonClasses();
    RegisterPersistentClasses(
        {TvxLookAndFeelClass(), TvxScrollBarClass(), TvdSkinControllerClass(),
         TvxCheckBox::ClassInfo(), TvxTextEdit::ClassInfo(), TvxMemo::ClassInfo(), TvxShellComboBoxRootClass(),
         TvxShellComboBoxProperties::ClassInfo(),
         TvxShellComboBox::ClassInfo()});
  }
  static void TearDownTestSuite() {
    delete editorsExt_;
    delete editors_;
    delete modules_;
    modules_ = nullptr;
  }

  // A form holding one instance of the case's class, named "Subject".
  static std::unique_ptr<TForm> FormWith(const StreamCase& c, TComponent** subject) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Page");
    TComponent* made = c.cls->ComponentFactory()(form.get());
    made->SetName("Subject");
    if (auto* control = dynamic_cast<TControl*>(made)) control->SetParent(form.get());
    *subject = made;
    return form;
  }

  static TvxFoundationModules* modules_;
  static TvxEditorsModules* editors_;
  static TvxEditorsExtModules* editorsExt_;
};
TvxFoundationModules* FormStreams::modules_ = nullptr;
TvxEditorsModules* FormStreams::editors_ = nullptr;
TvxEditorsExtModules* FormStreams::editorsExt_ = nullptr;

TEST_P(FormStreams, ANewInstanceHoldsTheDefaultsItsTableDeclares) {
  TComponent* subject = nullptr;
  auto form = FormWith(GetParam(), &subject);
  for (const TPropInfo* p : GetParam().cls->AllProperties())
    if (p->Default && (!p->Stored || p->Stored(*subject))) {
      EXPECT_EQ(std::get<int64_t>(p->Get(*subject)), *p->Default) << p->Name;
    }
}

TEST_P(FormStreams, EveryPropertyIsWrittenAndReadBackEqual) {
  TComponent* subject = nullptr;
  auto form = FormWith(GetParam(), &subject);
  for (int seed = 0; seed < 2; ++seed) {
    SCOPED_TRACE(seed);
    ChangeEveryProperty(*subject, seed);
    if (GetParam().fill) GetParam().fill(*subject, *form);
    const std::vector<uint8_t> bytes = StreamOf(*form);
    TForm back(nullptr);
    ReadTree(bytes, back);
    TComponent* copy = back.FindComponent("Subject");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->ClassName(), subject->ClassName());
    if (auto* control = dynamic_cast<TControl*>(copy)) {
      EXPECT_EQ(control->Parent(), &back);
    }
    ExpectSameValues(*subject, *copy, "");
    EXPECT_EQ(StreamOf(back), bytes);
  }
}

// Every shorter stream fails with a read error and leaves the form without
// the controls it began to make; a byte changed anywhere reads or fails
// with a read error, nothing else.
TEST_P(FormStreams, ADamagedStreamRaisesAReadError) {
  TComponent* subject = nullptr;
  auto form = FormWith(GetParam(), &subject);
  ChangeEveryProperty(*subject, 0);
  if (GetParam().fill) GetParam().fill(*subject, *form);
  const std::vector<uint8_t> bytes = StreamOf(*form);
  // A dozen cuts and changes spread over the stream: the host fuzzer
  // tries the rest of the reader.
  const size_t step = 1 + bytes.size() / 12;
  for (size_t length = 0; length < bytes.size(); length += step) {
    TForm back(nullptr);
    EXPECT_THROW(ReadTree(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length), back), EReadError) << length;
    EXPECT_EQ(back.ComponentCount(), 0);
  }
  for (size_t at = 4; at < bytes.size(); at += step) {
    std::vector<uint8_t> damaged = bytes;
    damaged[at] ^= 0xA5;
    TForm back(nullptr);
    try {
      ReadTree(damaged, back);
    } catch (const EReadError&) {
      EXPECT_EQ(back.ComponentCount(), 0) << at;
    }
  }
}

// One random damage of the kinds a stream meets: a byte changed or set to
// an extreme, a run of bytes cut out, inserted or repeated, four bytes set
// to an extreme length.
void Damage(std::vector<uint8_t>& bytes, std::mt19937& random) {
  auto at = [&](size_t size) { return size ? size_t(random() % size) : 0; };
  switch (random() % 6) {
    case 0:
      if (!bytes.empty()) bytes[at(bytes.size())] = uint8_t(random());
      break;
    case 1: {
      static const uint8_t kExtremes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
      if (!bytes.empty()) bytes[at(bytes.size())] = kExtremes[random() % std::size(kExtremes)];
      break;
    }
    case 2: {
      const size_t from = at(bytes.size()), count = std::min<size_t>(1 + random() % 16, bytes.size() - from);
      bytes.erase(bytes.begin() + from, bytes.begin() + from + count);
      break;
    }
    case 3: {
      std::vector<uint8_t> run(1 + random() % 8);
      for (uint8_t& b : run) b = uint8_t(random());
      bytes.insert(bytes.begin() + at(bytes.size() + 1), run.begin(), run.end());
      break;
    }
    case 4: {
      const size_t from = at(bytes.size()), count = std::min<size_t>(1 + random() % 32, bytes.size() - from);
      const std::vector<uint8_t> run(bytes.begin() + from, bytes.begin() + from + count);
      bytes.insert(bytes.begin() + at(bytes.size() + 1), run.begin(), run.end());
      break;
    }
    default: {
      static const uint32_t kLengths[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x00010000};
      if (bytes.size() < 4) break;
      const uint32_t v = kLengths[random() % std::size(kLengths)];
      std::memcpy(&bytes[at(bytes.size() - 3)], &v, 4);
      break;
    }
  }
}

// Rounds of random damage for each class; a long run sets more through
// QE_FORM_STREAM_ROUNDS (fuzz/damage_form_streams_wine.sh).
int DamageRounds() {
  const char* rounds = std::getenv("QE_FORM_STREAM_ROUNDS");
  return rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 60;
}

// The stream of each class damaged at random, one to three times over, a
// seed a round: read whole or refused with a read error that leaves no
// control behind, never another fault. The native fuzz target covers the
// reader's shapes; this runs the real windowed classes.
TEST_P(FormStreams, ARandomlyDamagedStreamReadsOrRaisesAReadError) {
  TComponent* subject = nullptr;
  auto form = FormWith(GetParam(), &subject);
  ChangeEveryProperty(*subject, 1);
  if (GetParam().fill) GetParam().fill(*subject, *form);
  const std::vector<uint8_t> bytes = StreamOf(*form);
  const int rounds = DamageRounds();
  for (int round = 0; round < rounds; ++round) {
    std::mt19937 random(uint32_t(round) * 2654435761u + uint32_t(std::hash<std::string>()(GetParam().name)));
    std::vector<uint8_t> damaged = bytes;
    for (int times = 1 + int(random() % 3); times > 0; --times) Damage(damaged, random);
    TForm back(nullptr);
    try {
      ReadTree(damaged, back);
    } catch (const EReadError&) {
      EXPECT_EQ(back.ComponentCount(), 0) << "round " << round;
    }
  }
}

void FillContainer(TComponent& c, TForm&) {
  auto& container = static_cast<TvxContainer&>(c);
  SetFont(container.Style()->GetFont(), "Tahoma", -15, clNavy, fsBold | fsItalic);
  container.Style()->SetBorderStyle(cbsUltraFlat);
  container.StyleFocused()->SetColor(RGBColor(1, 2, 3));
  container.StyleHot()->SetTextStyle(fsUnderline);
  container.StyleDisabled()->SetBorderColor(clGray);
}

// Loads a small bitmap file into picture, as a form keeps it.
void LoadBitmapFile(TLuxGDIPPicture& picture, int width, int height) {
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  TMemoryStream file;
  bitmap.SaveToStream(file);
  file.SetPosition(0);
  picture.ReadData(file);
}

const StreamCase kCases[] = {
    {"Edit", TEditClass(), nullptr},
    {"Memo", TMemoClass(),
     [](TComponent& c, TForm&) {
       auto& memo = static_cast<TMemo&>(c);
       memo.Lines()->Add("Premi\xE8re ligne");
       memo.Lines()->Add("");
       memo.Lines()->Add("Troisi\xE8me");
     }},
    {"PushButton", TButtonClass(), nullptr},
    {"PaintedScrollBar", TvxScrollBarClass(),
     [](TComponent& c, TForm& form) {
       auto* menu = static_cast<TPopupMenu*>(form.FindComponent("Menu"));
       if (!menu) {
         menu = new TPopupMenu(&form);
         menu->SetName("Menu");
       }
       static_cast<TvxScrollBar&>(c).SetPopupMenu(menu);
     }},
    {"ScrollBox", TScrollBoxClass(), nullptr},
    {"CheckBox", TCheckBoxClass(), nullptr},
    {"EditorCheckBox", TvxCheckBox::ClassInfo(),
     [](TComponent& c, TForm&) {
       auto& box = static_cast<TvxCheckBox&>(c);
       SetFont(box.Style()->GetFont(), "Tahoma", -12, clNavy, 0);
       TBitmap strip;
       strip.SetSize(18, 6);
       box.CheckProperties()->SetGlyph(&strip);
       box.CheckProperties()->SetValueChecked(String("Oui"));
       box.CheckProperties()->SetValueUnchecked(7);
       box.SetState(cbsChecked);
     }},
    {"EditorTextEdit", TvxTextEdit::ClassInfo(),
     [](TComponent& c, TForm&) {
       auto& edit = static_cast<TvxTextEdit&>(c);
       edit.Properties()->LookupItems()->Add("Quillor");
       edit.Properties()->LookupItems()->Add("Mervaldo");
       edit.SetEditValue(String("Quillor Pro"));
     }},
    {"EditorMemo", TvxMemo::ClassInfo(),
     [](TComponent& c, TForm&) {
       auto& memo = static_cast<TvxMemo&>(c);
       memo.Lines()->SetText("Article 1\r\nArticle 2");
       SetFont(memo.Style()->GetFont(), "Tahoma", -13, clBlack, fsBold);
     }},
    {"PopupEdit", TvxPopupEdit::ClassInfo(),
     [](TComponent& c, TForm& form) {
       auto* hosted = static_cast<TPanel*>(form.FindComponent("Hosted"));
       if (!hosted) {
         hosted = new TPanel(&form);
         hosted->SetName("Hosted");
         hosted->SetParent(&form);
       }
       static_cast<TvxPopupEdit&>(c).Properties()->SetPopupControl(hosted);
     }},
    {"EditorDateEdit", TvxDateEdit::ClassInfo(),
     [](TComponent& c, TForm&) { static_cast<TvxDateEdit&>(c).SetDate(EncodeDate(2021, 5, 11)); }},
    {"ImageComboBox", ImageComboBoxClass(), FillImageComboBox},
    {"EditorImage", TvxImage::ClassInfo(),
     [](TComponent& c, TForm&) {
       auto& image = static_cast<TvxImage&>(c);
       image.Properties()->SetGraphicClass(nullptr);
       image.Properties()->PopupMenuLayout()->SetCustomMenuItemCaption("Rogner");
     }},
    {"EditorBlobEdit", TvxBlobEdit::ClassInfo(),
     [](TComponent& c, TForm&) {
       auto& blob = static_cast<TvxBlobEdit&>(c);
       blob.Properties()->SetPictureGraphicClassName("TJPEGImage");
       blob.Properties()->SetPictureFilter("JPEG|*.jpg");
     }},
    {"EditorRichEdit", TvxRichEdit::ClassInfo(),
     [](TComponent& c, TForm&) { static_cast<TvxRichEdit&>(c).RichLines()->SetText("Article 1\r\nArticle 2"); }},
    {"RadioGroup", TvxRadioGroup::ClassInfo(),
     [](TComponent& c, TForm&) {
       TvxRadioGroupProperties* properties = static_cast<TvxRadioGroup&>(c).Properties();
       if (properties->Items()->Count()) return;
       auto* first = static_cast<TvxRadioGroupItem*>(properties->Items()->Add());
       first->SetCaption("Oui");
       first->SetValue(true);
       auto* second = static_cast<TvxRadioGroupItem*>(properties->Items()->Add());
       second->SetCaption("Non");
       second->SetValue(Unassigned());
       properties->SetDefaultValue(-1);
     }},
    {"ShellComboBox", TvxShellComboBox::ClassInfo(),
     [](TComponent& c, TForm&) { SetFont(static_cast<TvxShellComboBox&>(c).Style()->GetFont(), "Tahoma", -12, clBlack, 0); }},
    {"ListBox", TListBoxClass(),
     [](TComponent& c, TForm&) {
       static_cast<TListBox&>(c).Items()->Add("Un");
       static_cast<TListBox&>(c).Items()->Add("Deux");
     }},
    {"Panel", TPanelClass(), nullptr},
    {"Label", TLabelClass(),
     [](TComponent& c, TForm& form) {
       if (form.FindComponent("Target")) return;
       auto* target = new TEdit(&form);
       target->SetName("Target");
       target->SetParent(&form);
       static_cast<TLabel&>(c).SetFocusControl(target);
     }},
    {"Image", TImageClass(),
     [](TComponent& c, TForm&) {
       TBitmap bitmap;
       bitmap.SetSize(5, 3);
       bitmap.Canvas()->Brush()->SetColor(clRed);
       bitmap.Canvas()->FillRect(Bounds(0, 0, 5, 3));
       static_cast<TImage&>(c).Picture()->SetGraphic(&bitmap);
     }},
    {"FmLabel", TFmLabelClass(),
     [](TComponent& c, TForm&) { SetFont(static_cast<TFmLabel&>(c).Font(), "Tahoma", -13, clMaroon, fsBold); }},
    {"FmURLLabel", TFmURLLabelClass(),
     [](TComponent& c, TForm&) {
       // The colour is the link's: Visited picks it.
       auto& label = static_cast<TFmURLLabel&>(c);
       SetFont(label.Font(), "Tahoma", -11, label.Font()->Color(), fsUnderline);
     }},
    {"FmPanel", TFmPanelClass(), nullptr},
    {"FmGroupBox", TFmGroupBoxClass(),
     [](TComponent& c, TForm&) {
       SetFont(static_cast<TFmGroupBox&>(c).CaptionFont(), "Verdana", -12, clGreen, fsUnderline);
     }},
    {"FmEdit", TFmEditClass(),
     [](TComponent& c, TForm& form) {
       if (form.FindComponent("Frames")) return;
       auto* controller = new TFmFrameController(&form);
       controller->SetName("Frames");
       static_cast<TFmEdit&>(c).SetFrameController(controller);
     }},
    {"FmNumericEdit", TFmNumericEditClass(),
     [](TComponent& c, TForm&) {
       auto& edit = static_cast<TFmNumericEdit&>(c);
       // A number's text takes no edit mask: the blind one would refuse it.
       edit.SetEditMask("");
       edit.SetDisplayFormat("0.00");
       edit.SetMax(1000);
       edit.SetValue(12.5);
     }},
    {"FmProgressBar", TFmProgressBarClass(), nullptr},
    {"FmSeparator", TFmSeparatorClass(), nullptr},
    {"FmBalloonHints", TFmBalloonHintsClass(),
     [](TComponent& c, TForm&) {
       TBitmap corner;
       corner.SetSize(4, 4);
       static_cast<TFmBalloonHints&>(c).Bitmaps()->SetBitmap(hcUpperLeft, &corner);
     }},
    {"FmFrameController", TFmFrameControllerClass(), nullptr},
    {"FmRegIniFile", TFmRegIniFileClass(), nullptr},
    {"Container", TvxContainerClass(), FillContainer},
    {"LookAndFeelController", TvxLookAndFeelControllerClass(), nullptr},
    {"Button", TvxButtonClass(),
     [](TComponent& c, TForm& form) {
       auto& button = static_cast<TvxButton&>(c);
       SetFont(button.Font(), "Tahoma", -12, clNavy, fsBold);
       button.Glyph()->SetSize(8, 8);
       button.LookAndFeel()->SetKind(lfOffice11);
       button.Colors()->SetHot(clYellow);
       button.Colors()->SetNormalText(RGBColor(1, 2, 3));
       button.SpeedButtonOptions()->SetFlat(true);
       button.SpeedButtonOptions()->SetTransparent(true);
       auto* menus = form.FindComponent("Menu") ? static_cast<TPopupMenu*>(form.FindComponent("Menu")) : nullptr;
       if (!menus) {
         menus = new TPopupMenu(&form);
         menus->SetName("Menu");
         auto* context = new TPopupMenu(&form);
         context->SetName("Context");
       }
       button.SetDropDownMenu(menus);
       button.SetPopupMenu(form.FindComponent("Context"));
     }},
    {"SmoothLabel", TLuxSmoothLabelClass(),
     [](TComponent& c, TForm&) {
       auto& label = static_cast<TLuxSmoothLabel&>(c);
       label.Caption()->SetText("Bienvenu dans l'assistant");
       SetFont(label.Caption()->Font(), "Tahoma", -27, clWhite, fsBold);
       SetFont(label.CaptionShadow()->Font(), "Tahoma", -27, clGray, 0);
       LoadBitmapFile(*label.Caption()->Picture(), 3, 2);
       LoadBitmapFile(*label.Fill()->Picture(), 5, 4);
       LoadBitmapFile(*label.Fill()->BackGroundPicture(), 2, 6);
     }},
    {"SkinController", TvdSkinControllerClass(), nullptr},
    {"PictureContainer", TGDIPPictureContainerClass(),
     [](TComponent& c, TForm&) {
       auto& container = static_cast<TGDIPPictureContainer&>(c);
       if (container.Items()->Count()) return;
       TPictureItem* item = container.Items()->Add();
       item->SetName("Bandeau");
       item->SetTag(7);
       LoadBitmapFile(*item->Picture(), 6, 4);
       container.Items()->Add()->SetName("Vide");
     }},
    {"SmoothSplashScreen", TLuxSmoothSplashScreenClass(),
     [](TComponent& c, TForm& form) {
       auto& splash = static_cast<TLuxSmoothSplashScreen&>(c);
       splash.AutoShow = false;
       LoadBitmapFile(*splash.Fill()->Picture(), 8, 5);
       auto* pictures = static_cast<TGDIPPictureContainer*>(form.FindComponent("Pictures"));
       if (!pictures) {
         pictures = new TGDIPPictureContainer(&form);
         pictures->SetName("Pictures");
       }
       splash.SetPictureContainer(pictures);
       if (splash.Items()->Count()) return;
       TSplashItem* item = splash.Items()->Add();
       item->Text = "Version d'\xE9valuation";
       item->PosX = 12;
       SetFont(item->Font(), "Verdana", -10, clYellow, fsItalic);
       LoadBitmapFile(*item->Picture(), 2, 2);
       splash.ListItems()->Add()->SetHTMLText("<b>Fichiers</b> copi\xE9s");
       splash.ListItems()->Add()->Tag = 4;
       TLuxSplashTopLayerItem* panel = splash.TopLayerItems()->Add();
       panel->SetAlign(alBottom);
       panel->HTMLText()->SetText("<i>Patientez</i>");
       panel->HTMLText()->SetLocation(cpTopLeft);
       panel->Fill()->SetColor(clTeal);
       LoadBitmapFile(*splash.BasicProgramInfo()->ProgramName.Picture(), 3, 3);
     }},
};

INSTANTIATE_TEST_SUITE_P(Classes, FormStreams, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// --- The published surface --------------------------------------------------------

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
               })};
}

// A value of p that a new instance does not hold: a reference names a
// component of the kind it takes, a graphic gets a size, a list a line, a
// collection an item; everything else as the other cases change it.
void GiveOtherValue(TPersistent& instance, const TPropInfo& p, TForm& form) {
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
    if (form.FindComponent("CatShellTree")) return;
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
  }
  // An item index needs items: two in the list of the instance's
  // properties.
  if (SameText(p.Name, "ItemIndex")) {
    const TPropInfo* properties = ClassOf(instance)->FindProperty("Properties");
    TPersistent* settings = properties ? std::get<TPersistent*>(properties->Get(instance)) : nullptr;
    const TPropInfo* items = settings ? ClassOf(*settings)->FindProperty("Items") : nullptr;
    TPersistent* list = items ? std::get<TPersistent*>(items->Get(*settings)) : nullptr;
    if (auto* strings = dynamic_cast<TStrings*>(list)) strings->SetText("Un\r\nDeux");
    if (auto* collection = dynamic_cast<TCollection*>(list))
      while (collection->Count() < 2) collection->Add();
    p.Set(instance, int64_t(1));
    return;
  }
  // A mask of either kind, and a graphic class there is.
  if (SameText(p.Name, "EditMask")) {
    p.Set(instance, String("99"));
    return;
  }
  // A whole day: a date editor may keep no time; its edit value a day
  // too, for a text it cannot read is the day it is read on.
  if (SameText(p.Name, "Date")) {
    p.Set(instance, 44327.0);
    return;
  }
  if (SameText(p.Name, "EditValue") &&
      (ClassOf(instance)->FindProperty("Date") || ClassOf(instance)->FindProperty("Time"))) {
    p.Set(instance, Variant(44327.0));
    return;
  }
  // A graphic class there is, other than the one it names.
  if (p.Name.ends_with("GraphicClassName")) {
    const TPropValue before = p.Get(instance);
    for (const char* name : {"TMetafile", "TIcon", "TJPEGImage", "TBitmap"}) {
      p.Set(instance, String(name));
      if (!SameValue(before, p.Get(instance))) return;
    }
    return;
  }
  // Any other alignment would move the control from where Left and Top
  // put it; an item that starts with the last takes another.
  if (SameText(p.Name, "Align") && std::get<int64_t>(p.Get(instance)) != int64_t(p.Names.size() - 1)) {
    p.Set(instance, int64_t(p.Names.size() - 1));
    return;
  }
  const TPropValue before = p.Get(instance);
  ChangeProperty(instance, p, 0);
  // A number a setter caps at its highest (a precision of 20 is 15) goes
  // the other way.
  if (p.Kind == TPropKind::Integer && SameValue(before, p.Get(instance)))
    p.Set(instance, std::get<int64_t>(before) - 3);
}

// The order in which the round trip changes a row's properties: the
// kind of a mask before the mask, the values last, after what they depend
// on (a value needs its list), the text before the value that shows it,
// the parts in all before the parts done before the percentage they give.
int ChangeRank(const TPropInfo& p) {
  static const char* const order[] = {"MaskKind", "",     "TotalParts", "PartsComplete", "Percent", "Text",
                                      "ItemIndex", "EditValue", "Value", "Date", "Time", "Checked", "State"};
  for (int i = 0; i < int(std::size(order)); ++i)
    if (SameText(p.Name, order[i])) return i;
  return 1;
}

// Properties that the round trip gives a value of their own, alone in a
// form: an action sets its control's caption and state when it links, a
// frame controller its frame and colours; a control's colour of its own
// is no parent's colour, which a control that does not take it by default
// takes when the round trip turns ParentColor on.
bool RoundTrippedAlone(TClass cls, const TPropInfo& p) {
  if (SameText(p.Name, "Color") && cls->InheritsFrom(TControlClass())) {
    const TPropInfo* parentColor = cls->FindProperty("ParentColor");
    return parentColor && parentColor->Default == 0;
  }
  return SameText(p.Name, "Action") || SameText(p.Name, "FrameController");
}

// Properties whose value another one decides when the round trip changes
// them all: they come back as they went, whatever it is.
bool DecidedByAnother(const TPublishedClass& row, const TPropInfo& p) {
  static const char* const decided[][2] = {
      {"", "TabOrder"},                  // the only control on its form
      {"", "Visible"},                   // left shown
      {"", "Version"},                   // read-only
      {"", "CaseInsensitive"},           // True while CharCase is not ecNormal
      {"", "MaxLength"},                 // a mask gives the length
      {"TvxBlobEdit", "Text"},           // what its value is (a picture, a memo), not the value
      {"TvxMRUEdit", "Text"},            // a fixed list takes no free text
      {"TFmProgressBar", "Orientation"}, // the bounds: vertical when taller than wide
      {"TvxImageComboBox", "ItemIndex"}, // the item whose value is the edit value
      {"TvdSkin", "DisplayName"},        // read-only: the Name, or the property of that name
  };
  for (const auto& d : decided)
    if ((!*d[0] || row.Class->ClassName() == d[0]) && SameText(p.Name, d[1])) return true;
  return false;
}

// The sub-object the row's path names in a component of its host class
// ("Properties.Alignment": one object after the other; "Items.0": an item
// of a collection, added when the collection has too few).
TPersistent* FollowPath(const TPublishedClass& row, TComponent* component) {
  TPersistent* at = component;
  if (!row.Host) return at;
  TClass cls = row.Host;
  const String path = row.Path;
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

struct CatalogueSubject {
  std::unique_ptr<TForm> form;
  TPersistent* subject = nullptr;
};

// A form holding one component of the row's class, or of its host with
// the row's class reached through the path.
CatalogueSubject MakeSubject(const TPublishedClass& row) {
  CatalogueSubject made;
  made.form = std::make_unique<TForm>(nullptr);
  made.form->SetName("Page");
  TClass cls = row.Host ? row.Host : row.Class;
  TComponent* component = cls->ComponentFactory()(made.form.get());
  component->SetName("Subject");
  if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(made.form.get());
  // A splash read back would show itself.
  if (auto* splash = dynamic_cast<TLuxSmoothSplashScreen*>(component)) splash->AutoShow = false;
  made.subject = FollowPath(row, component);
  return made;
}

TPersistent* ReadBackSubject(const TPublishedClass& row, TForm& back) {
  TComponent* copy = back.FindComponent("Subject");
  return copy ? FollowPath(row, copy) : nullptr;
}

bool IsGap(const TPublishedClass& row, const char* property) {
  for (const TPublishedGap& gap : PublishedGaps())
    if (row.Class->ClassName() == gap.ClassName && SameText(property, gap.Property)) return true;
  return false;
}

class PublishedSurface : public FormStreams {
 protected:
  static void SetUpTestSuite() {
    FormStreams::SetUpTestSuite();
    // The shell tree a shell combo box links.
    vxRegisterShellClasses();
    for (const TPublishedClass& row : PublishedCatalogue()) {
      RegisterPersistentClass(row.Class);
      if (row.Host) RegisterPersistentClass(row.Host);
    }
  }
};

// Each property the catalogue lists is in its class's stream table; given
// a value a new instance does not hold, it is written into a form stream
// and read back equal.
TEST_F(PublishedSurface, EveryListedPropertyRoundTripsThroughAFormStream) {
  int properties = 0;
  for (const TPublishedClass& row : PublishedCatalogue()) try {
    SCOPED_TRACE(row.Class->ClassName());
    CatalogueSubject fresh = MakeSubject(row), changed = MakeSubject(row);
    ASSERT_NE(changed.subject, nullptr);
    std::vector<const TPropInfo*> listed;
    for (const char* name : row.Properties) {
      if (IsGap(row, name)) continue;
      const TPropInfo* p = row.Class->FindProperty(name);
      EXPECT_NE(p, nullptr) << name << " is not in the stream table";
      if (p) listed.push_back(p);
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const TPropInfo* a, const TPropInfo* b) { return ChangeRank(*a) < ChangeRank(*b); });
    std::vector<const TPropInfo*> alone;
    std::erase_if(listed,
                  [&](const TPropInfo* p) { return RoundTrippedAlone(row.Class, *p) && (alone.push_back(p), true); });
    for (const TPropInfo* p : alone) {
      CatalogueSubject single = MakeSubject(row);
      GiveOtherValue(*single.subject, *p, *single.form);
      TForm back(nullptr);
      ReadTree(StreamOf(*single.form), back);
      TPersistent* copy = ReadBackSubject(row, back);
      ASSERT_NE(copy, nullptr);
      ExpectSameProperty(*single.subject, *copy, *p, "");
    }
    properties += int(alone.size());
    std::vector<TPropValue> before;
    for (const TPropInfo* p : listed) before.push_back(p->Get(*changed.subject));
    // A value that another one's change already moved (a parent's font
    // left by a new font) stays as it is.
    for (const TPropInfo* p : listed) {
      if (SameText(p->Name, "Visible") || SameText(p->Name, "TabOrder") || SameText(p->Name, "Version")) continue;
      if (p->Kind != TPropKind::Object && !SameValue(p->Get(*fresh.subject), p->Get(*changed.subject))) continue;
      GiveOtherValue(*changed.subject, *p, *changed.form);
    }
    for (size_t i = 0; i < listed.size(); ++i) {
      const TPropInfo* p = listed[i];
      if (p->Kind == TPropKind::Object || DecidedByAnother(row, *p)) continue;
      EXPECT_FALSE(SameValue(before[i], p->Get(*changed.subject))) << p->Name << " kept its value";
    }
    const std::vector<uint8_t> bytes = StreamOf(*changed.form);
    TForm back(nullptr);
    ReadTree(bytes, back);
    TPersistent* copy = ReadBackSubject(row, back);
    ASSERT_NE(copy, nullptr);
    for (const TPropInfo* p : listed) ExpectSameProperty(*changed.subject, *copy, *p, "");
    properties += int(listed.size());
  } catch (const Exception& e) {
    ADD_FAILURE() << row.Class->ClassName() << ": " << e.Message();
  }
  std::printf("catalogue: %zu classes, %d properties round-tripped, %zu left out\n", PublishedCatalogue().size(),
              properties, PublishedGaps().size());
}

// Each event the catalogue lists is a member of its class (the rows
// assign them: a missing one does not compile); assigned to nothing, it
// leaves a new instance as it was.
TEST_F(PublishedSurface, EveryListedEventIsAMemberOfItsClass) {
  size_t events = 0;
  for (const TPublishedClass& row : PublishedCatalogue()) {
    SCOPED_TRACE(row.Class->ClassName());
    CatalogueSubject made = MakeSubject(row);
    for (const TPublishedEvent& event : row.Events) event.Assign(*made.subject);
    events += row.Events.size();
  }
  EXPECT_GT(events, 0u);
  std::printf("catalogue: %zu events assigned\n", events);
}

// A form holding one of every editor, each moved, disabled and in a
// yellow style, reads back with each where it was, disabled and yellow.
TEST_F(PublishedSurface, AFormOfEveryEditorMovedDisabledAndStyledReadsBackEqual) {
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
  ReadTree(StreamOf(form), back);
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

// A stored control as an earlier version wrote it: "TPF0", its class and
// name, then each property as its name and a value.
struct OldStream {
  std::vector<uint8_t> b{'T', 'P', 'F', '0'};
  OldStream(std::string_view cls, std::string_view name) { Str(cls).Str(name); }
  OldStream& Str(std::string_view s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  OldStream& Ident(std::string_view name, std::string_view ident) {
    Str(name).b.push_back(vaIdent);
    return Str(ident);
  }
  OldStream& Flag(std::string_view name, bool value) {
    Str(name).b.push_back(value ? vaTrue : vaFalse);
    return *this;
  }
  OldStream& Sides(std::string_view name) {
    Str(name).b.push_back(vaSet);
    return Str("sdLeft").Str("sdTop").Str("");
  }
  OldStream& Text(std::string_view name, std::string_view text) {
    Str(name).b.push_back(vaString);
    return Str(text);
  }
  std::vector<uint8_t> End() {
    b.insert(b.end(), {0, 0});
    return b;
  }
};

class OldStoredControls : public FormStreams {};

TEST_F(OldStoredControls, AreReadWithTheirOldPropertiesMapped) {
  TFmEdit edit(nullptr);
  ReadTree(OldStream("TFmEdit", "Edit_Tel")
               .Text("Text", "0102")
               .Flag("FrameFlat", true)
               .Ident("FrameFocusStyle", "fsRaised")
               .Ident("FrameFlatStyle", "fsWhatever")
               .End(),
           edit);
  EXPECT_EQ(edit.Text(), "0102");
  EXPECT_TRUE(edit.FrameHotTrack());
  EXPECT_TRUE(edit.FrameVisible());
  EXPECT_EQ(edit.FrameStyle(), fsStatus);
  EXPECT_EQ(edit.FrameHotStyle(), fsRaised);
  const std::vector<uint8_t> written = StreamOf(edit);
  EXPECT_EQ(String(written.begin(), written.end()).find("FrameFlat"), String::npos);

  TFmLabel label(nullptr);
  ReadTree(OldStream("TFmLabel", "FmLabel1").Sides("FrameSides").Text("Caption", "Soci\xE9t\xE9").End(), label);
  EXPECT_EQ(label.Caption(), "Soci\xE9t\xE9");
  EXPECT_EQ(label.BorderSides(), sdAllSides);

  TFmPanel panel(nullptr);
  ReadTree(OldStream("TFmPanel", "Panel_Work_Area")
               .Sides("FrameSides")
               .Flag("ThemeAware", false)
               .Flag("UseGradients", true)
               .End(),
           panel);
  EXPECT_EQ(panel.VisualStyle(), vsGradient);
  TFmPanel plain(nullptr);
  ReadTree(OldStream("TFmPanel", "Plain").Flag("UseGradients", false).End(), plain);
  EXPECT_EQ(plain.VisualStyle(), vsWinXP);

  TFmBalloonHints hints(nullptr);
  ReadTree(OldStream("TFmBalloonHints", "FmBalloonHints1")
               .Ident("BalloonStyle", "bsRounded")
               .Flag("Shadow", true)
               .Flag("ShowBalloon", false)
               .End(),
           hints);
  EXPECT_FALSE(hints.ShowBalloon());

  // An old property with a value of another kind is refused.
  TFmEdit refused(nullptr);
  EXPECT_THROW(ReadTree(OldStream("TFmEdit", "E").Ident("FrameFlat", "fsFlat").End(), refused), EReadError);
  EXPECT_THROW(ReadTree(OldStream("TFmPanel", "P").Ident("UseGradients", "x").End(), plain), EReadError);
}

// A stored version, as earlier forms hold it, reads and changes nothing;
// none is written.
TEST_F(OldStoredControls, AStoredVersionIsReadAndIgnored) {
  TLuxSmoothLabel label(nullptr);
  ReadTree(OldStream("TLuxSmoothLabel", "Titre").Text("Version", "9.9").End(), label);
  EXPECT_EQ(label.Version(), "1.6.0.1");
  TGDIPPictureContainer pictures(nullptr);
  ReadTree(OldStream("TGDIPPictureContainer", "Images").Text("Version", "9.9").End(), pictures);
  TLuxSmoothSplashScreen splash(nullptr);
  splash.AutoShow = false;
  ReadTree(OldStream("TLuxSmoothSplashScreen", "Splash").Flag("AutoShow", false).Text("Version", "9.9").End(), splash);
  EXPECT_EQ(splash.Version(), "1.4.0.1");
  const std::vector<uint8_t> written = StreamOf(label);
  EXPECT_EQ(String(written.begin(), written.end()).find("Version"), String::npos);
}

// The splash's image list is a reference that goes with the list.
TEST_F(OldStoredControls, TheSplashForgetsAnImageListThatGoes) {
  TForm form(nullptr);
  auto* splash = new TLuxSmoothSplashScreen(&form);
  splash->AutoShow = false;
  auto list = std::make_unique<TImageList>(&form);
  splash->SetImages(list.get());
  EXPECT_EQ(splash->Images(), list.get());
  list.reset();
  EXPECT_EQ(splash->Images(), nullptr);
  EXPECT_EQ(splash->ImageListHandle(), nullptr);
}

// A container style stores its font; reading it marks the font as set.
TEST_F(OldStoredControls, AContainerStyleStoresItsFontAsSet) {
  TvxContainer container(nullptr);
  container.SetName("Box");
  SetFont(container.Style()->GetFont(), "Tahoma", -16, clPurple, fsItalic);
  const std::vector<uint8_t> bytes = StreamOf(container);
  TvxContainer back(nullptr);
  ReadTree(bytes, back);
  EXPECT_TRUE(back.Style()->GetAssignedValues() & vxStyleValueBit(svFont));
  EXPECT_EQ(back.Style()->GetFont()->Name(), "Tahoma");
  EXPECT_EQ(back.Style()->GetFont()->Height(), -16);
  EXPECT_EQ(back.Style()->GetFont()->Style(), fsItalic);
  TvxContainer plain(nullptr);
  plain.SetName("Plain");
  const std::vector<uint8_t> unset = StreamOf(plain);
  EXPECT_EQ(String(unset.begin(), unset.end()).find("Font"), String::npos);
}

// A platform control takes the controller's settings by the names it
// publishes.
TEST_F(OldStoredControls, APlatformEditTakesTheControllerSettingsByName) {
  TFmFrameController controller(nullptr);
  controller.SetColor(RGBColor(9, 8, 7));
  TEdit edit(nullptr);
  controller.Attach(&edit);
  EXPECT_EQ(edit.Color(), RGBColor(9, 8, 7));
  controller.SetColor(RGBColor(1, 1, 1));
  EXPECT_EQ(edit.Color(), RGBColor(1, 1, 1));
  controller.Detach(&edit);
}

}  // namespace
