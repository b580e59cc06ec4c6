// The skin painters under Wine: what start-up registers (the 31 shipped
// skins and the user skin), what a skin module does with a damaged or
// duplicate skin, that every operation of the skin painter answers exactly
// as the Office11 painter while its skin lacks the element (those without
// an element of their own drawing through the operations they are made
// of), and the drawing of the clock, the greyed navigator glyph and the
// ellipsis button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <tuple>
#include <utility>

#include "SkinCatalog.h"
#include "foundation/PainterPicture.h"
#include "foundation/vdGDIPlusAPI.h"
#include "foundation/vdOffice11.h"
#include "foundation/vxContainerListBox.h"
#include "foundation/vxLookAndFeelPaintersRegistry.h"
#include "skins/vdSkinBlack.h"
#include "skins/vdSkinStardust.h"
#include "skins/vdSkinBlue.h"
#include "skins/vdSkiniMaginary.h"
#include "skins/vdSkinsDefaultPainters.h"
#include "tools/ColorContrast.h"

namespace {

// Returns the shared Office11 painter. The tests use it as the reference answer wherever a skin
// painter is meant to fall back to its parent.
const TvxOffice11LookAndFeelPainter& Office11() { return TvxOffice11LookAndFeelPainter::Painter(); }

// Returns null when LocateByName finds no record (a negative index). It also returns null when the
// record's data is not a skin info, because of the dynamic_cast. The tests read a null result as
// "not registered".
TvdSkinLookAndFeelPainterInfo* DataOf(const String& name) {
  TvxExtendedStylePainterInfo* info = nullptr;
  if (vxGetStylePainterRegistry()->LocateByName(name, info) < 0) return nullptr;
  return dynamic_cast<TvdSkinLookAndFeelPainterInfo*>(info->Data.get());
}

// The foundation's modules run for the whole program.
class FoundationEnvironment : public testing::Environment {
 public:
  // The global environment is set up before any suite and torn down after all of them. So the skin
  // modules that the SkinStartUp suite creates always live inside the foundation's modules.
  void SetUp() override { modules_ = std::make_unique<TvxFoundationModules>(); }
  void TearDown() override { modules_.reset(); }

 private:
  std::unique_ptr<TvxFoundationModules> modules_;
};
testing::Environment* const foundation = testing::AddGlobalTestEnvironment(new FoundationEnvironment);

// The skins started once for the suite, as the setup program starts them.
class SkinStartUp : public testing::Test {
 protected:
  // The skin modules are created once for every SkinStartUp test, so registrations carry over from
  // test to test. That is why each test that finalizes a module calls its Initialize again before
  // it ends, leaving the registry at 32 for the tests after it.
  static void SetUpTestSuite() { skins_ = new TvdSkinModules; }
  static void TearDownTestSuite() { delete skins_; }
  static inline TvdSkinModules* skins_ = nullptr;
};

// The 31 shipped skins plus the user skin give 32 entries in the catalogue. Each registers exactly
// one painter, so the registry holds 32 and nothing else.
TEST_F(SkinStartUp, RegistersEveryShippedSkinAndTheUserSkin) {
  if (!vdGpIsLibraryAvailable()) GTEST_SKIP() << "GDI+ is switched off in this run";
  TvxExtendedStylePainters* registry = vxGetStylePainterRegistry();
  EXPECT_EQ(registry->Count(), 32);
  for (const TSkinEntry& entry : SkinEntries()) {
    const String name = IsUserSkin(entry) ? String("UserSkin") : String(entry.Name);
    SCOPED_TRACE(name);
    TvdSkinLookAndFeelPainterInfo* data = DataOf(name);
    ASSERT_NE(data, nullptr);
    TvxLookAndFeelPainterClass painter = nullptr;
    ASSERT_TRUE(registry->FindPainterByName(name, painter));
    const auto* skinPainter = dynamic_cast<const TvdSkinLookAndFeelPainter*>(painter);
    ASSERT_NE(skinPainter, nullptr);
    // The painter found by name and the registry record hold the same info pointer, so a painter
    // reads the very record that registration made.
    EXPECT_EQ(skinPainter->GetPainterData(), data);
    EXPECT_EQ(data->Skin()->Name(), entry.Name);
    EXPECT_EQ(data->IsUserSkin(), IsUserSkin(entry));
  }
}

// Every skin's link on its editors' content, and its selected text on the
// selection, read at 4.5:1 as drawn: a light skin's pale caption hue made a
// link of 2.2:1 on white, and a dark skin's light accent under white text a
// selection of 3:1.
TEST_F(SkinStartUp, EverySkinsLinkAndSelectedTextRead) {
  if (!vdGpIsLibraryAvailable()) GTEST_SKIP() << "GDI+ is switched off in this run";
  // Adapts TPainterPicture to the contrast measure. COLORREF keeps red in the low byte, so the
  // channels are moved: for example, RGB(0x12, 0x34, 0x56) becomes 0x123456.
  struct Reader {  // the picture as the contrast measure reads it, 0x00RRGGBB
    TPainterPicture& Picture;
    int Width, Height;
    uint32_t At(int x, int y) const {
      const COLORREF c = Picture.At(x, y);
      return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    }
  };
  // A negative height asks GDI for a character height of 11 pixels rather than a cell height. The
  // one font serves every skin and is deleted after the loop.
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
  for (const TSkinEntry& entry : SkinEntries()) {
    const String name = IsUserSkin(entry) ? String("UserSkin") : String(entry.Name);
    TvxLookAndFeelPainterClass found = nullptr;
    ASSERT_TRUE(vxGetStylePainterRegistry()->FindPainterByName(name, found)) << name;
    const auto* skin = dynamic_cast<const TvdSkinLookAndFeelPainter*>(found);
    ASSERT_NE(skin, nullptr) << name;
    // There are two pairs to measure. One is the link colour on the normal editor background. The
    // other is the selected-text colour on the selection colour.
    const std::tuple<const char*, TColor, TColor> texts[] = {
        {"link", skin->EditorBackgroundColor(eckNormal), skin->HyperLinkTextColor()},
        {"selected text", skin->SelectionColor(), skin->SelectionTextColor()}};
    for (const auto& [what, ground, ink] : texts) {
      // The picture starts filled with the ground colour. Every pixel that is not text therefore
      // stands for the background the reader would see.
      TPainterPicture picture(120, 18, ColorToRGB(ground));
      const HGDIOBJ before = SelectObject(picture.DC(), font);
      // TRANSPARENT keeps TextOutA from filling the text's cells with a background colour. Only
      // the glyph pixels change, and the contrast is measured against the real ground.
      SetBkMode(picture.DC(), TRANSPARENT);
      SetTextColor(picture.DC(), ColorToRGB(ink));
      // 15 is the length of the string, given explicitly because TextOutA takes a count rather
      // than a terminated string.
      TextOutA(picture.DC(), 4, 2, "www.example.org", 15);
      SelectObject(picture.DC(), before);
      // The reading covers the whole 120 by 18 picture.
      const colorcontrast::Reading reading = colorcontrast::Read(Reader{picture, 120, 18}, 0, 0, 120, 18);
      EXPECT_TRUE(reading.HasText) << name << ": " << what;
      // kNormalText is the 4.5:1 threshold that the test's comment states.
      EXPECT_GE(reading.Contrast, colorcontrast::kNormalText) << name << ": " << what;
    }
  }
  DeleteObject(font);
}

// Every skin's push button caption can be read on its face in every state
// that shows text (2:1), its upper rows under the face's shine too.
TEST_F(SkinStartUp, EverySkinsButtonCaptionReads) {
  struct Reader {  // the picture as the contrast measure reads it, 0x00RRGGBB
    TPainterPicture& Picture;
    int Width, Height;
    uint32_t At(int x, int y) const {
      const COLORREF c = Picture.At(x, y);
      return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    }
  };
  for (const TSkinEntry& entry : SkinEntries()) {
    const String name = IsUserSkin(entry) ? String("UserSkin") : String(entry.Name);
    TvxLookAndFeelPainterClass skin = nullptr;
    ASSERT_TRUE(vxGetStylePainterRegistry()->FindPainterByName(name, skin)) << name;
    // Captions are measured on a short face and a tall one. The heights differ so that a face
    // whose shine covers more of its height is also caught.
    for (const int height : {17, 23})
      for (const TvxButtonState state : {vxbsNormal, vxbsHot, vxbsPressed}) {
        // Unlike the contrast test above, no ground colour is given. The skin's push button has to
        // draw the whole face itself.
        TPainterPicture picture(60, height);
        picture.canvas->FontObject()->SetName("Tahoma");
        picture.canvas->FontObject()->SetHeight(-11);
        // clDefault for both colours leaves the face and caption colours to the skin. The result
        // is what a button with no colours of its own shows.
        skin->PaintPushButton(picture.canvas.get(), TRect(0, 0, 60, height), "Today", state, true, clDefault,
                              clDefault, false);
        // The reading starts 4 pixels in from the left and 2 down from the top, so the outer edge
        // of the face's frame is kept out of it.
        const colorcontrast::Reading reading = colorcontrast::Read(Reader{picture, 60, height}, 4, 2, 56, height - 2);
        EXPECT_TRUE(reading.HasText) << name << " " << height << " " << int(state);
        // kLegible is the 2:1 threshold that the test's comment gives for button captions.
        EXPECT_GE(reading.Contrast, colorcontrast::kLegible) << name << " " << height << " " << int(state);
      }
  }
}

TEST_F(SkinStartUp, BlackIsItsOwnPainterClass) {
  if (!vdGpIsLibraryAvailable()) GTEST_SKIP() << "GDI+ is switched off in this run";
  TvxLookAndFeelPainterClass painter = nullptr;
  // The lower-case "black" finds the Black skin, so lookup by name in the registry does not depend
  // on case.
  ASSERT_TRUE(vxGetStylePainterRegistry()->FindPainterByName("black", painter));
  // The registered class is the Black painter's own singleton, not the generic skin painter with
  // Black's data.
  EXPECT_EQ(painter, &TvdBlackPainter::Painter());
  EXPECT_STREQ(painter->ClassName(), "TvdBlackPainter");
  TvdSkin* skin = TvdBlackPainter::Painter().GetPainterData()->Skin();
  EXPECT_EQ(skin->Name(), "Black");
  EXPECT_EQ(skin->DisplayName(), "Black");
  EXPECT_STREQ(TvdBlackPainter::Painter().GetModuleName(), "vdSkinBlack");

  EXPECT_STREQ(TvdiMaginaryPainter::Painter().ClassName(), "TvdiMaginaryPainter");
  EXPECT_STREQ(TvdiMaginaryPainter::Painter().GetModuleName(), "vdSkiniMaginary");
  EXPECT_STREQ(TvdSkinLookAndFeelPainter::Painter().GetModuleName(), "vdSkinsLookAndFeelPainter");

  // The user skin painter's skin is named "defaultuserskindata" but is shown as "UserSkin". This
  // is why the registry lookups above use the display name for it.
  const TvdSkinsUserSkinPainter& user = TvdSkinsUserSkinPainter::Painter();
  EXPECT_STREQ(user.GetModuleName(), "vdSkinsDefaultPainters");
  EXPECT_EQ(user.GetPainterData()->Skin()->Name(), "defaultuserskindata");
  EXPECT_EQ(user.GetPainterData()->Skin()->DisplayName(), "UserSkin");
}

// A skin registered twice keeps its first painter data; the second is
// freed, not leaked, and the painter does not point at it.
TEST_F(SkinStartUp, ADuplicateNameKeepsTheFirstRegistration) {
  if (!vdGpIsLibraryAvailable()) GTEST_SKIP() << "GDI+ is switched off in this run";
  TvdSkinLookAndFeelPainterInfo* first = TvdBlackPainter::Painter().GetPainterData();
  // Registering Black a second time leaves the count at 32. Both the painter and the registry
  // still hold the first info.
  TvdBlackPainter::Painter().RegisterSkin();
  EXPECT_EQ(vxGetStylePainterRegistry()->Count(), 32);
  EXPECT_EQ(TvdBlackPainter::Painter().GetPainterData(), first);
  EXPECT_EQ(DataOf("Black"), first);
}

// A painter of a skin whose resource is missing or is not a skin stream.
class TBrokenSkinPainter : public TvdSkinModulePainter {
 public:
  // The class name and module name are fixed. The resource name given is passed to both of the
  // last two base arguments.
  explicit TBrokenSkinPainter(const char* resource)
      : TvdSkinModulePainter("TBrokenSkinPainter", "test", resource, resource) {}
};

TEST_F(SkinStartUp, ADamagedSkinIsLeftOutAndTheProgramGoesOn) {
  if (!vdGpIsLibraryAvailable()) GTEST_SKIP() << "GDI+ is switched off in this run";
  // "NoSuchSkin" has no resource at all. "BrokenSkin" is a resource that is not a skin stream.
  // Both have to be dropped without raising anything.
  for (const char* resource : {"NoSuchSkin", "BrokenSkin"}) {
    SCOPED_TRACE(resource);
    TBrokenSkinPainter painter(resource);
    EXPECT_NO_THROW(painter.RegisterSkin());
    EXPECT_EQ(painter.GetPainterData(), nullptr);
    EXPECT_EQ(DataOf(resource), nullptr);
    // Unregistering after a registration that failed must also not throw, because the painter has
    // no data to take back.
    EXPECT_NO_THROW(painter.UnregisterSkin());
  }
}

// Starting a module reads and binds its skin before it registers it: the
// record holds the bound skin before any painter asks for it.
TEST_F(SkinStartUp, StartingAModuleReadsAndBindsItsSkin) {
  if (!vdGpIsLibraryAvailable()) GTEST_SKIP() << "GDI+ is switched off in this run";
  // Stopping the Blue module removes its record. Starting it again restores the registration that
  // later tests count on.
  vdSkinBlueFinalize();
  EXPECT_EQ(DataOf("Blue"), nullptr);
  vdSkinBlueInitialize();
  TvdSkinLookAndFeelPainterInfo* data = DataOf("Blue");
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->Skin(), nullptr);
  EXPECT_EQ(data->Skin()->Name(), "Blue");
  EXPECT_EQ(data->Skin()->DisplayName(), "Blue");
  // The info's Common.Button slot already points at the Common group's Button element. Binding
  // happens at start-up, before any painter asks for an element.
  EXPECT_EQ(data->Common.Button, data->Skin()->GetGroupByName("Common")->GetElementByName("Button"));
  EXPECT_EQ(TvdBluePainter::Painter().GetPainterData(), data);
}

// The skin model's module starts first of the skins' modules, through the
// units loader: the classes a skin stream names are registered and the
// empty element is shared; its finalisation takes the classes back.
TEST_F(SkinStartUp, TheSkinModelsModuleStartsFirstThroughTheUnitsLoader) {
  // The core module must come first among the skin modules, because the classes that a skin stream
  // names are registered there.
  EXPECT_STREQ(vdSkinModules().front().Name, "vdSkinsCore");
  for (const char* name : {"TvdSkinElement", "TvdSkinWideStringProperty"}) EXPECT_NE(FindClass(name), nullptr) << name;
  // A null element is swapped for one shared empty element. The second call returns the same
  // pointer, so callers can draw through the result without checking for null.
  TvdSkinElement* empty = vdSkinElementOrEmpty(nullptr);
  EXPECT_STREQ(empty->ClassName(), "TvdSkinEmptyElement");
  EXPECT_EQ(vdSkinElementOrEmpty(nullptr), empty);
  // Finalizing the core removes the stream classes from the class registry. Initializing it again
  // puts them back, so that later tests can still read skin streams.
  vdSkinsCoreFinalize();
  for (const char* name : {"TvdSkinElement", "TvdSkinWideStringProperty"}) EXPECT_EQ(FindClass(name), nullptr) << name;
  vdSkinsCoreInitialize();
  for (const char* name : {"TvdSkinElement", "TvdSkinWideStringProperty"}) EXPECT_NE(FindClass(name), nullptr) << name;
}

// Through the units loader: stopping a module unregisters its skin,
// starting it registers it again; a stop without a registry does nothing.
TEST_F(SkinStartUp, ModulesStartAndStopThroughTheUnitsLoader) {
  if (!vdGpIsLibraryAvailable()) GTEST_SKIP() << "GDI+ is switched off in this run";
  // Stopping Black clears both sides: the registry record and the painter's data pointer. Starting
  // it again binds the painter to the new record.
  vdSkinBlackFinalize();
  EXPECT_EQ(DataOf("Black"), nullptr);
  EXPECT_EQ(TvdBlackPainter::Painter().GetPainterData(), nullptr);
  vdSkinBlackInitialize();
  ASSERT_NE(DataOf("Black"), nullptr);
  EXPECT_EQ(TvdBlackPainter::Painter().GetPainterData(), DataOf("Black"));
}

// Run with GDI+ switched off (see CMakeLists): nothing is registered, and
// a skin stream is not read at all: the skin keeps its content, nothing is
// raised.
TEST_F(SkinStartUp, WithoutGdiPlusNoSkinIsRegistered) {
  // This test only runs when the environment variable is set. The other tests skip themselves in
  // that run through vdGpIsLibraryAvailable.
  if (!std::getenv("QE_EXPECT_NO_GDIPLUS")) GTEST_SKIP() << "runs where GDI+ is switched off";
  ASSERT_FALSE(vdGpIsLibraryAvailable());
  EXPECT_EQ(vxGetStylePainterRegistry()->Count(), 0);
  EXPECT_EQ(TvdBlackPainter::Painter().GetPainterData(), nullptr);

  TvdSkin skin("Black");
  skin.AddGroup("Mine");
  // The "Black" resource exists, but with GDI+ off the load does nothing and raises nothing.
  EXPECT_NO_THROW(skin.LoadFromResource(GetModuleHandleA(nullptr)));
  TMemoryStream garbage;
  // 10 is the length of "not a skin".
  garbage.WriteBuffer("not a skin", 10);
  garbage.SetPosition(0);
  EXPECT_NO_THROW(skin.LoadFromStream(garbage));
  EXPECT_EQ(garbage.Position(), 0);
  ASSERT_EQ(skin.Groups().Count(), 1);
  EXPECT_EQ(skin.Groups().Items(0)->Name(), "Mine");
}

// --- Falling back to the parent ---------------------------------------------------

// A skin painter whose painter data the test chooses.
class TTestSkinPainter : public TvdSkinLookAndFeelPainter {
 public:
  // GetPainterData returns whatever Data holds. Each skin lookup in this painter therefore goes
  // through the data the test chooses, including null.
  TTestSkinPainter() = default;
  TvdSkinLookAndFeelPainterInfo* GetPainterData() const override { return Data; }
  TvdSkinLookAndFeelPainterInfo* Data = nullptr;
};

// These Text overloads turn every kind of answer into a string, so a case can join several answers
// with + and compare them all in one EXPECT_EQ. A rectangle is written as left, top, right,
// bottom.
std::string Text(const TRect& r) {
  std::ostringstream s;
  s << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom;
  return s.str();
}
std::string Text(const TSize& s) { return std::to_string(s.cx) + 'x' + std::to_string(s.cy); }
std::string Text(const TPoint& p) { return std::to_string(p.X) + ':' + std::to_string(p.Y); }
std::string Text(int value) { return std::to_string(value); }

// A fingerprint (FNV-1a) of every pixel of a picture the operation drew on
// white.
std::string Drawn(const std::function<void(TvxCanvas*)>& paint) {
  TPainterPicture picture(48, 32);
  paint(picture.Canvas());
  // These are the 64-bit FNV-1a offset basis and prime. Each pixel is XORed in and then
  // multiplied, row by row, so two pictures with the same pixels always give the same string.
  uint64_t hash = 14695981039346656037u;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) hash = (hash ^ picture.At(x, y)) * 1099511628211u;
  // The "pixels" prefix marks the string as a drawing's fingerprint rather than a number from
  // Text.
  return "pixels " + std::to_string(hash);
}

// An operation's answer through the skin painter, or (up) through the
// operation it overrides, called on the same painter.
using TAnswer = std::function<std::string(const TTestSkinPainter&, bool up)>;
// When up is true, the qualified call runs the Office11 body on the same object without virtual
// dispatch. Otherwise the skin painter's override runs. The macro relies on variables named p and
// up, which is why every lambda below names its parameters that way.
#define CALL(operation) (up ? p.TvxOffice11LookAndFeelPainter::operation : p.operation)

// Every override that falls back, once, with arguments that reach the
// fallback.
std::vector<std::pair<const char*, TAnswer>> FallbackCases() {
  using P = const TTestSkinPainter&;
  using C = TvxCanvas*;
  // The rectangle leaves 4 pixels of white above and to the left, and 8 to the right and below,
  // inside the 48 by 32 picture that Drawn makes.
  const TRect r(4, 4, 40, 24);
  // This wraps a drawing lambda into a TAnswer that draws it on a fresh picture and returns the
  // fingerprint. f is captured by value, so the answer outlives this call.
  const auto paint = [](std::function<void(P, bool, C)> f) {
    return [f](P p, bool up) { return Drawn([&](C c) { f(p, up, c); }); };
  };
  std::vector<std::pair<const char*, TAnswer>> cases = {
      {"ContentColor", [](P p, bool up) { return Text(CALL(ContentColor())); }},
      {"ContentEvenColor", [](P p, bool up) { return Text(CALL(ContentEvenColor())); }},
      {"ContentOddColor", [](P p, bool up) { return Text(CALL(ContentOddColor())); }},
      {"ContentTextColor", [](P p, bool up) { return Text(CALL(ContentTextColor())); }},
      {"EditorBackgroundColor", [](P p, bool up) {
         // The three editor kinds are joined into one string, so a difference in any one of them
         // fails the case.
         return Text(CALL(EditorBackgroundColor(eckNormal))) + Text(CALL(EditorBackgroundColor(eckDisabled))) +
                Text(CALL(EditorBackgroundColor(eckReadOnly)));
       }},
      {"EditorTextColor", [](P p, bool up) {
         return Text(CALL(EditorTextColor(eckNormal))) + Text(CALL(EditorTextColor(eckDisabled))) +
                Text(CALL(EditorTextColor(eckInactive)));
       }},
      {"FilterPanelTextColor", [](P p, bool up) { return Text(CALL(FilterPanelTextColor())); }},
      {"GridFixedLineColor", [](P p, bool up) { return Text(CALL(GridFixedLineColor())); }},
      {"VerticalGridFixedLineColor", [](P p, bool up) { return Text(CALL(VerticalGridFixedLineColor())); }},
      {"GridBackgroundColor", [](P p, bool up) { return Text(CALL(GridBackgroundColor())); }},
      {"GridLineColor", [](P p, bool up) { return Text(CALL(GridLineColor())); }},
      {"GroupByPanelTextColor", [](P p, bool up) { return Text(CALL(GroupByPanelTextColor())); }},
      {"GroupRowColor", [](P p, bool up) { return Text(CALL(GroupRowColor())); }},
      {"GroupRowTextColor", [](P p, bool up) { return Text(CALL(GroupRowTextColor())); }},
      {"HeaderBackgroundColor", [](P p, bool up) { return Text(CALL(HeaderBackgroundColor())); }},
      {"HeaderBackgroundTextColor", [](P p, bool up) { return Text(CALL(HeaderBackgroundTextColor())); }},
      {"HeaderColor", [](P p, bool up) { return Text(CALL(HeaderColor())); }},
      {"HeaderTextColor", [](P p, bool up) { return Text(CALL(HeaderTextColor())); }},
      {"HyperLinkTextColor", [](P p, bool up) { return Text(CALL(HyperLinkTextColor())); }},
      {"VerticalGridBackgroundColor", [](P p, bool up) { return Text(CALL(VerticalGridBackgroundColor())); }},
      {"VerticalGridBandBorderColor", [](P p, bool up) { return Text(CALL(VerticalGridBandBorderColor())); }},
      {"VerticalGridCategoryColor", [](P p, bool up) { return Text(CALL(VerticalGridCategoryColor())); }},
      {"VerticalGridCategoryTextColor", [](P p, bool up) { return Text(CALL(VerticalGridCategoryTextColor())); }},
      {"VerticalGridRowHeaderColor", [](P p, bool up) { return Text(CALL(VerticalGridRowHeaderColor())); }},
      {"VerticalGridRowHeaderTextColor", [](P p, bool up) { return Text(CALL(VerticalGridRowHeaderTextColor())); }},
      {"VerticalGridLineColor", [](P p, bool up) { return Text(CALL(VerticalGridLineColor())); }},
      {"CalendarHolidayTextColor", [](P p, bool up) { return Text(CALL(CalendarHolidayTextColor())); }},
      {"CalendarInactiveDayTextColor", [](P p, bool up) { return Text(CALL(CalendarInactiveDayTextColor())); }},
      {"CalendarSelectedDayColor", [](P p, bool up) { return Text(CALL(CalendarSelectedDayColor())); }},
      {"CalendarSelectedDayTextColor", [](P p, bool up) { return Text(CALL(CalendarSelectedDayTextColor())); }},
      {"CalendarSeparatorColor", [](P p, bool up) { return Text(CALL(CalendarSeparatorColor())); }},
      {"CalendarDayTextColor", [](P p, bool up) { return Text(CALL(CalendarDayTextColor())); }},
      {"CalendarTodayFrameColor", [](P p, bool up) { return Text(CALL(CalendarTodayFrameColor())); }},
      {"CalendarTodayTextColor", [](P p, bool up) { return Text(CALL(CalendarTodayTextColor())); }},
      {"SchedulerContentColor", [](P p, bool up) { return Text(CALL(SchedulerContentColor())); }},
      {"SchedulerBackgroundColor", [](P p, bool up) { return Text(CALL(SchedulerBackgroundColor())); }},
      {"SchedulerFrameColor", [](P p, bool up) { return Text(CALL(SchedulerFrameColor())); }},
      {"SchedulerNavigatorColor", [](P p, bool up) { return Text(CALL(SchedulerNavigatorColor())); }},
      {"TimeRulerColor", [](P p, bool up) { return Text(CALL(TimeRulerColor())); }},
      {"TimeRulerTextColor", [](P p, bool up) { return Text(CALL(TimeRulerTextColor())); }},
      {"AppointmentTextColor", [](P p, bool up) { return Text(CALL(AppointmentTextColor())); }},
      {"SelectionColor", [](P p, bool up) { return Text(CALL(SelectionColor())); }},
      {"SelectionTextColor", [](P p, bool up) { return Text(CALL(SelectionTextColor())); }},
      {"CardSeparatorColor", [](P p, bool up) { return Text(CALL(CardSeparatorColor())); }},
      {"TimeGridHeaderTextColor", [](P p, bool up) { return Text(CALL(TimeGridHeaderTextColor())); }},
      {"ButtonGlyphColor", [](P p, bool up) {
         // Two states with two requested colours are used, one default and one explicit, so both
         // branches of the glyph colour are compared.
         return Text(CALL(ButtonGlyphColor(vxbsNormal, clDefault))) + Text(CALL(ButtonGlyphColor(vxbsDisabled, clRed)));
       }},
      {"Office11GroupRowColors", [](P p, bool up) {
         return Text(CALL(Office11GroupRowContentColor(true))) + Text(CALL(Office11GroupRowSeparatorColor())) +
                Text(CALL(Office11GroupRowTextColor()));
       }},
      {"GroupByAreaColor", [](P p, bool up) { return Text(CALL(GroupByAreaColor())); }},
      {"GroupByAreaTextColor", [](P p, bool up) { return Text(CALL(GroupByAreaTextColor())); }},
      {"SchedulerNavigationButtonTextColor",
       [](P p, bool up) { return Text(CALL(SchedulerNavigationButtonTextColor(true, vxbsHot, clRed))); }},
      {"EditButtonCaptionColor", [](P p, bool up) { return Text(CALL(EditButtonCaptionColor())); }},
      {"ContainerFrameColor",
       [](P p, bool up) { return Text(CALL(ContainerFrameColor(false))) + Text(CALL(ContainerFrameColor(true))); }},
      {"ProgressBarTextColor",
       [](P p, bool up) { return Text(CALL(ProgressBarTextColor(false))) + Text(CALL(ProgressBarTextColor(true))); }},
      {"GroupBoxCaptionTextColor", [](P p, bool up) {
         return Text(CALL(GroupBoxCaptionTextColor(true, vxgcpTop))) +
                Text(CALL(GroupBoxCaptionTextColor(false, vxgcpLeft)));
       }},
      {"GroupPanelTextColor", [](P p, bool up) { return Text(CALL(GroupPanelTextColor())); }},
      {"LayoutControlBackgroundColor", [](P p, bool up) { return Text(CALL(LayoutControlBackgroundColor())); }},
      {"CalculatorButtonTextColor", [](P p, bool up) { return Text(CALL(CalculatorButtonTextColor(9))); }},
      {"CalculatorBackgroundColor", [](P p, bool up) { return Text(CALL(CalculatorBackgroundColor())); }},
      {"ButtonBorderWidth", [](P p, bool up) { return Text(CALL(ButtonBorderWidth(vxbsNormal))); }},
      {"ButtonGroupBorderWidths", [](P p, bool up) { return Text(CALL(ButtonGroupBorderWidths(3, 1))); }},
      {"ExpandButtonExtent", [](P p, bool up) { return Text(CALL(ExpandButtonExtent())); }},
      {"CheckBoxGlyphExtent", [](P p, bool up) { return Text(CALL(CheckBoxGlyphExtent())); }},
      {"RadioButtonExtent", [](P p, bool up) { return Text(CALL(RadioButtonExtent())); }},
      {"LabelLineWidth", [](P p, bool up) { return Text(CALL(LabelLineWidth())); }},
      {"HeaderElementIsOpaque", [](P p, bool up) { return Text(CALL(HeaderElementIsOpaque())); }},
      {"LayoutViewPadding", [](P p, bool up) { return Text(CALL(LayoutViewPadding(2))); }},
      {"LayoutViewSpacing", [](P p, bool up) { return Text(CALL(LayoutViewSpacing(5))); }},
      {"FooterCellBorderWidth", [](P p, bool up) { return Text(CALL(FooterCellBorderWidth())); }},
      {"FilterCloseButtonExtent", [](P p, bool up) { return Text(CALL(FilterCloseButtonExtent())); }},
      {"ScrollBarMinThumbLength",
       [](P p, bool up) { return Text(CALL(ScrollBarMinThumbLength(false))) +
              Text(CALL(ScrollBarMinThumbLength(true))); }},
      {"SizeGripExtent", [](P p, bool up) { return Text(CALL(SizeGripExtent())); }},
      {"TabCloseButtonExtent", [](P p, bool up) { return Text(CALL(TabCloseButtonExtent())); }},
      {"CalculateSchedulerNavigationButtonLayout", [](P p, bool up) {
         // bounds is passed in and may be changed, and text and arrow are filled in. All three are
         // compared, so a difference in any of the rectangles counts.
         TRect bounds(0, 0, 10, 40), text, arrow;
         CALL(CalculateSchedulerNavigationButtonLayout(true, false, 20, 30, bounds, text, arrow));
         return Text(bounds) + Text(text) + Text(arrow);
       }},
      {"SchedulerEventProgressMargins", [](P p, bool up) { return Text(CALL(SchedulerEventProgressMargins())); }},
      {"SchedulerNavigationButtonMetrics", [](P p, bool up) {
         // The metrics record is compared field by field, because it has no Text overload of its
         // own.
         const auto m = CALL(SchedulerNavigationButtonMetrics(false));
         return Text(m.Borders) + Text(m.HasText) + Text(m.ArrowSize);
       }},
      {"EditButtonExtent", [](P p, bool up) { return Text(CALL(EditButtonExtent())); }},
      {"NavigatorButtonGlyphExtent", [](P p, bool up) { return Text(CALL(NavigatorButtonGlyphExtent())); }},
      {"ProgressBarFrameWidths",
       [](P p, bool up) { return Text(CALL(ProgressBarFrameWidths(false))) +
              Text(CALL(ProgressBarFrameWidths(true))); }},
      {"GroupBoxFrameWidths",
       [](P p, bool up) { return Text(CALL(GroupBoxFrameWidths(true, vxgcpTop))) +
              Text(CALL(GroupBoxFrameWidths(false, vxgcpRight))); }},
      {"GroupBoxNeedsParentBackground",
        [](P p, bool up) { return Text(CALL(GroupBoxNeedsParentBackground(true, vxgcpBottom))); }},
      {"TrackBarThumbExtent",
       [](P p, bool up) { return Text(CALL(TrackBarThumbExtent(true))) + Text(CALL(TrackBarThumbExtent(false))); }},
      {"TrackBarTrackThickness", [](P p, bool up) { return Text(CALL(TrackBarTrackThickness())); }},
      {"SplitterExtent",
        [](P p, bool up) { return Text(CALL(SplitterExtent(true))) + Text(CALL(SplitterExtent(false))); }},
      {"PrintPreviewPageBorderWidths", [](P p, bool up) { return Text(CALL(PrintPreviewPageBorderWidths())); }},

      {"PaintPushButton", paint([r](P p, bool up, C c) {
         CALL(PaintPushButton(c, r, "&Next", vxbsPressed, true, clDefault, clDefault, false));
       })},
      {"PaintFooterPanel", paint([r](P p, bool up, C c) { CALL(PaintFooterPanel(c, r, 5)); })},
      {"PaintSchedulerNavigationButton",
       paint([r](P p, bool up, C c) { CALL(PaintSchedulerNavigationButton(c, r, {10, 8, 18, 16}, true, vxbsHot)); })},
      {"PaintBorder", paint([r](P p, bool up, C c) { CALL(PaintBorder(c, r)); })},
      {"PaintExpandButton",
        paint([](P p, bool up, C c) { CALL(PaintExpandButton(c, {2, 2, 13, 13}, true, clDefault)); })},
      {"PaintSmallExpandButton",
       paint([](P p, bool up, C c) { CALL(PaintSmallExpandButton(c, {2, 2, 11, 11}, false, clDefault, clDefault)); })},
      {"PaintCheckBox", paint([](P p, bool up, C c) { CALL(PaintCheckBox(c, {2, 2, 15, 15}, vxbsHot, cbsChecked)); })},
      {"PaintRadioButton",
       paint([](P p, bool up, C c) { CALL(PaintRadioButton(c, 3, 3, vxbsNormal, true, false, clYellow)); })},
      {"PaintLabelLine",
       paint([r](P p, bool up, C c) { CALL(PaintLabelLine(c, r, clBtnShadow, clBtnHighlight, false)); })},
      {"PaintHeader", paint([r](P p, bool up, C c) {
         CALL(PaintHeader(c, r, r, vxAllBorders, vxAllBorders, vxbsHot, taCenter, tlCenter, false, false, "Name",
                       nullptr, clBtnText, clBtnFace, nullptr));
       })},
      {"PaintHeaderStrip",
       paint([r](P p, bool up, C c) { CALL(PaintHeaderStrip(c, r, 3, clRed, TvxAreaViewParams{})); })},
      {"PaintGroupByArea", paint([r](P p, bool up, C c) { CALL(PaintGroupByArea(c, r, false, clAqua, nullptr)); })},
      {"PaintLayoutViewItem", paint([r](P p, bool up, C c) { CALL(PaintLayoutViewItem(c, r, vxbsHot)); })},
      {"PaintLayoutViewRecordCaption",
       paint([r](P p, bool up, C c) { CALL(PaintLayoutViewRecordCaption(c, r, 0, vxLayoutViewRecordSelected)); })},
      {"PaintLayoutViewRecord",
       paint([r](P p, bool up, C c) { CALL(PaintLayoutViewRecord(c, r, 1, 0, vxAllBorders)); })},
      {"PaintLayoutViewRecordExpandButton",
       paint([](P p, bool up, C c) { CALL(PaintLayoutViewRecordExpandButton(c, {2, 2, 15, 15}, vxbsNormal, true)); })},
      {"PaintFooterCell", paint([r](P p, bool up, C c) {
         CALL(PaintFooterCell(c, r, taRightJustify, tlCenter, false, "12", nullptr, clBtnText, clWindow, nullptr));
       })},
      {"PaintFooterFrame", paint([r](P p, bool up, C c) { CALL(PaintFooterFrame(c, r)); })},
      {"PaintFooterCellFrame", paint([r](P p, bool up, C c) { CALL(PaintFooterCellFrame(c, r)); })},
      {"PaintFooterBackground",
       paint([r](P p, bool up, C c) { CALL(PaintFooterBackground(c, r, TvxAreaViewParams{nullptr, clLime})); })},
      {"PaintFilterCloseButton",
        paint([](P p, bool up, C c) { CALL(PaintFilterCloseButton(c, {2, 2, 18, 18}, vxbsHot)); })},
      {"PaintFilterDropDownButton",
       paint([](P p, bool up, C c) { CALL(PaintFilterDropDownButton(c, {2, 2, 14, 18}, vxbsNormal, true)); })},
      {"PaintFilterPanel", paint([r](P p, bool up, C c) { CALL(PaintFilterPanel(c, r, false, clAqua, nullptr)); })},
      {"PaintFormClientArea", paint([r](P p, bool up, C c) { CALL(PaintFormClientArea(c, r)); })},
      {"PaintIndicatorCustomizationMark",
       paint([r](P p, bool up, C c) { CALL(PaintIndicatorCustomizationMark(c, r, clBtnText)); })},
      {"PaintIndicatorImage", paint([r](P p, bool up, C c) { CALL(PaintIndicatorImage(c, r, 2)); })},
      {"PaintScrollBarTrack", paint([r](P p, bool up, C c) { CALL(PaintScrollBarTrack(c, r, true)); })},
      {"PaintScrollBarElement", paint([](P p, bool up, C c) {
         // The three parts go into three separate rectangles of one picture, so one fingerprint
         // covers an arrow, a thumb and a page area.
         CALL(PaintScrollBarElement(c, false, {2, 2, 18, 18}, sbpLineUp, vxbsHot));
         CALL(PaintScrollBarElement(c, true, {20, 2, 44, 18}, sbpThumbnail, vxbsNormal));
         CALL(PaintScrollBarElement(c, false, {2, 20, 18, 30}, sbpPageDown, vxbsNormal));
       })},
      {"PaintSizeGrip", paint([r](P p, bool up, C c) { CALL(PaintSizeGrip(c, r)); })},
      {"PaintTabCloseButton",
        paint([](P p, bool up, C c) { CALL(PaintTabCloseButton(c, {2, 2, 16, 16}, vxbsPressed)); })},
      {"PaintSchedulerEventProgressBar", paint([r](P p, bool up, C c) {
         CALL(PaintSchedulerEventProgressBar(c, r, {6, 6, 20, 20}, TvxAreaViewParams{nullptr, clWhite}, false));
       })},
      {"PaintNavigatorPushButton", paint([r](P p, bool up, C c) { CALL(PaintNavigatorPushButton(c, r, vxbsHot)); })},
      {"PaintClockFace",
       paint([](P p, bool up, C c) { CALL(PaintClockFace(c, {0, 0, 32, 32}, EncodeTime(3, 40, 15, 0), clWindow)); })},
      {"PaintEditButton", paint([](P p, bool up, C c) {
         // These are two edit buttons of different kinds and states. Kind 3 is the one the
         // ellipsis test below draws.
         CALL(PaintEditButton(c, {2, 2, 18, 20}, 1, vxbsNormal, 1));
         CALL(PaintEditButton(c, {20, 2, 30, 20}, 3, vxbsHot, 0));
       })},
      {"PaintNavigatorButtonGlyph",
       paint([](P p, bool up, C c) {
         CALL(PaintNavigatorButtonGlyph(c, nullptr, 0, 2, {2, 2, 18, 18}, true, false));
       })},
      {"PaintProgressBarFrame", paint([r](P p, bool up, C c) { CALL(PaintProgressBarFrame(c, r, false)); })},
      {"PaintProgressBarChunk", paint([r](P p, bool up, C c) { CALL(PaintProgressBarChunk(c, r, true)); })},
      {"PaintGroupBoxContent", paint([r](P p, bool up, C c) { CALL(PaintGroupBoxContent(c, r, {6, 10, 38, 22})); })},
      {"PaintGroupBoxCaption", paint([r](P p, bool up, C c) { CALL(PaintGroupBoxCaption(c, r, vxgcpTop)); })},
      {"PaintGroupBoxBorder", paint([r](P p, bool up, C c) { CALL(PaintGroupBoxBorder(c, r, vxgcpTop, 13)); })},
      {"PaintGroupBoxExpandButton",
       paint([](P p, bool up, C c) { CALL(PaintGroupBoxExpandButton(c, {2, 2, 18, 14}, vxbsHot, true, raPlus90)); })},
      {"PaintGroupPanelBorder", paint([r](P p, bool up, C c) { CALL(PaintGroupPanelBorder(c, r)); })},
      {"PaintGroupPanel", paint([r](P p, bool up, C c) { CALL(PaintGroupPanel(c, r, true)); })},
      {"PaintTrackBarTrack", paint([r](P p, bool up, C c) {
         CALL(PaintTrackBarTrack(c, {4, 12, 44, 16}, {10, 12, 20, 16}, true, true, true, clDefault));
       })},
      {"PaintTrackBarThumb",
       paint([](P p, bool up, C c) {
         CALL(PaintTrackBarThumb(c, {4, 4, 15, 25}, vxbsHot, true, vxtsBox, clDefault));
       })},
      {"PaintSplitter", paint([r](P p, bool up, C c) { CALL(PaintSplitter(c, r, true, false, true)); })},
      {"PaintPrintPreviewBackground", paint([r](P p, bool up, C c) { CALL(PaintPrintPreviewBackground(c, r)); })},
      {"PaintPrintPreviewPage",
       paint([r](P p, bool up, C c) { CALL(PaintPrintPreviewPage(c, r, {8, 8, 30, 20}, true, true)); })},
  };
  // The list is built again at each call. The test calls it once for each data choice.
  return cases;
}
#undef CALL

class SkinFallback : public testing::Test {
 protected:
  // The Office11 colours are reference-counted. Holding them for each test keeps the parent's
  // colour answers defined while both paths are called.
  void SetUp() override { vdAddRefOffice11Colors(); }
  void TearDown() override { vdReleaseOffice11Colors(); }
};

// With no painter data and with a skin info bound to no skin (every slot
// nil), each operation answers and draws exactly as the one it overrides.
TEST_F(SkinFallback, EveryOverrideAnswersAsTheParentWhenTheSkinLacksTheElement) {
  TTestSkinPainter painter;
  TvdSkinLookAndFeelPainterInfo empty(nullptr);
  // There are two ways to have no element: no painter data at all, and an info bound to no skin.
  // Both must give the parent's answers.
  for (TvdSkinLookAndFeelPainterInfo* data : {static_cast<TvdSkinLookAndFeelPainterInfo*>(nullptr), &empty}) {
    painter.Data = data;
    // Both sides run on the same painter with the same arguments, so only the override itself can
    // make the strings differ.
    for (const auto& [name, answer] : FallbackCases()) EXPECT_EQ(answer(painter, false), answer(painter, true)) << name;
  }
}

TEST_F(SkinFallback, AnswersThatNeverFallBack) {
  TTestSkinPainter painter;
  // These answers come from the skin painter alone and do not depend on any skin data. A bare
  // painter with null data gives them.
  EXPECT_EQ(painter.CalendarDayColor(), clNone);
  EXPECT_EQ(painter.EditButtonTextIndent(), 1);
  EXPECT_FALSE(painter.HeaderIsOpaque());
  EXPECT_FALSE(painter.FooterCellsPaintedFirst());
  EXPECT_TRUE(painter.IndicatorPaintsCellsFirst());
  EXPECT_EQ(painter.HeaderAreaColor(), painter.HeaderColor());
  EXPECT_EQ(painter.FooterSeparatorColor(), painter.GridLineColor());
  EXPECT_EQ(painter.GroupBoxCaptionTextColor(true, vxgcpNone), painter.GroupPanelTextColor());
  // Neighbours on the left and top take those borders off the parent's.
  EXPECT_EQ(painter.HeaderOwnBorders(vxAllBorders), Office11().HeaderOwnBorders(vxAllBorders) & ~3);
}

// Operations that name no element of their own always draw through other
// operations, each of which falls back by itself.
TEST_F(SkinFallback, OperationsWithoutAnElementDrawThroughTheirParts) {
  TTestSkinPainter painter;
  TvdSkinLookAndFeelPainterInfo empty(nullptr);
  painter.Data = &empty;
  // The ground colour is one that the operations are not expected to draw, so counting it shows
  // exactly which pixels were left untouched.
  const COLORREF ground = RGB(10, 20, 30);
  const COLORREF dark = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // If the shadow and highlight colours were equal, the dark and light lines could not be told
  // apart.
  ASSERT_NE(dark, light);

  // A separator is a label line in the 2-pixel band through the middle:
  // dark on the left (top) edge, light on the right (bottom) one.
  const TRect r(4, 4, 40, 24);
  // Worked example, vertical: the middle is (4 + 40) / 2 = 22, so the dark column is expected near
  // 21 with the light one beside it. The length is the height, 20, so the ground count is 1536 −
  // 40 = 1496. Horizontal: the middle is (4 + 24) / 2 = 14 and the length is 36.
  for (const bool vertical : {true, false}) {
    SCOPED_TRACE(vertical);
    TPainterPicture picture(48, 32, ground);
    painter.PaintSeparator(picture.Canvas(), r, vertical);
    const int length = vertical ? r.Height() : r.Width();
    int first = -1;
    // The scan crosses the picture along row or column 10, which lies inside r, and stops at the
    // first pixel in the dark colour.
    for (int i = 0; i < (vertical ? 48 : 32) && first < 0; ++i)
      if ((vertical ? picture.At(i, 10) : picture.At(10, i)) == dark) first = i;
    if (first < 0) {
      ADD_FAILURE() << "no line in the dark colour";
      // Moving on here keeps first from being used as −1 in the rectangles below.
      continue;
    }
    const int middle = vertical ? (r.Left + r.Right) / 2 : (r.Top + r.Bottom) / 2;
    EXPECT_LE(std::abs(first + 1 - middle), 1);
    const TRect darkLine = vertical ? TRect(first, r.Top, first + 1, r.Bottom) : TRect(r.Left, first, r.Right, first + 1);
    const TRect lightLine = vertical ? TRect(first + 1, r.Top, first + 2, r.Bottom)
                                     : TRect(r.Left, first + 1, r.Right, first + 2);
    EXPECT_EQ(picture.CountIn(darkLine, dark), length);
    EXPECT_EQ(picture.CountIn(lightLine, light), length);
    EXPECT_EQ(picture.Count(ground), 48 * 32 - 2 * length);
  }

  // A group box frame is the group box border, which the parent leaves
  // undrawn.
  TPainterPicture frame(48, 32, ground);
  // The whole picture is still ground colour. With no element in the skin and the parent drawing
  // no border, the frame leaves nothing behind.
  painter.PaintGroupBoxFrame(frame.Canvas(), r, 0, vxgcpLeft, 11);
  EXPECT_EQ(frame.Count(ground), 48 * 32);

  // A day caption is a header with the side arrows in the calendar
  // header's text colour.
  TvxViewParams view;
  view.Color = clBtnFace;
  view.TextColor = clBtnText;
  TPainterPicture caption(48, 32, ground), header(48, 32, ground);
  // The caption is rebuilt from its parts below: a header and side arrows with the same arrow
  // argument, 5, in the calendar header's text colour for false. It must match pixel for pixel.
  painter.PaintSchedulerDayCaption(caption.Canvas(), r, "Monday", vxAllBorders, view, vxsaBoth, 5, nullptr);
  painter.PaintHeader(header.Canvas(), r, r, vxAllBorders, vxAllBorders, vxbsNormal, taCenter, tlCenter, false, true,
                      "Monday", nullptr, clBtnText, clBtnFace, nullptr);
  painter.PaintSideArrows(header.Canvas(), r, vxsaBoth, 5, painter.CalendarHeaderTextColor(false));
  EXPECT_TRUE(caption.SameAs(header));

  // An indicator cell is a header over the cell and the border row above
  // it, then the indicator image.
  ASSERT_GE(painter.HeaderBorderWidth(), 1);
  TPainterPicture cell(48, 32, ground), parts(48, 32, ground);
  painter.PaintIndicatorCell(cell.Canvas(), r, 1, clBtnFace, nullptr);
  // Only the top is raised by the header's border width, so the header's own top border falls on
  // the row above the cell.
  const TRect above(r.Left, r.Top - painter.HeaderBorderWidth(), r.Right, r.Bottom);
  painter.PaintHeader(parts.Canvas(), above, above, vxAllBorders, painter.HeaderOwnBorders(vxAllBorders), vxbsNormal,
                      taLeftJustify, tlCenter, false, false, "", nullptr, clDefault, clBtnFace, nullptr);
  painter.PaintIndicatorImage(parts.Canvas(), r, 1);
  EXPECT_TRUE(cell.SameAs(parts));
}

// --- Drawing with a skin ------------------------------------------------------------

// A skin made here: named elements with a solid colour and a text colour,
// bound as a painter's data.
struct TMadeSkin {
  // Each tuple is group, element, colour and text colour. A group is created on first use, so
  // elements can share it. clNone leaves the element's colour unset. The info owns the skin, and
  // the painter's data points into it, so drawing needs this object alive.
  explicit TMadeSkin(std::initializer_list<std::tuple<const char*, const char*, TColor, TColor>> elements) {
    auto skin = std::make_unique<TvdSkin>("Made");
    for (const auto& [group, name, color, textColor] : elements) {
      TvdSkinControlGroup* g = skin->GetGroupByName(group);
      if (!g) g = skin->AddGroup(group);
      TvdSkinElement* e = g->AddElement(name);
      if (color != clNone) e->SetColor(color);
      e->SetTextColor(textColor);
    }
    info = std::make_unique<TvdSkinLookAndFeelPainterInfo>(std::move(skin));
    painter.Data = info.get();
  }
  std::unique_ptr<TvdSkinLookAndFeelPainterInfo> info;
  TTestSkinPainter painter;
};

// A TColor keeps red in the low byte, as a COLORREF does. That is why kRed is 0x0000FF and matches
// RGB(255, 0, 0) in the pictures.
constexpr TColor kGreen = 0x00FF00, kRed = 0x0000FF, kBlue = 0xFF0000;

// The ellipsis: three squares of one pixel under 12 pixels of content,
// of two from 12 on, two pixels apart, centred.
TEST(SkinDrawing, EllipsisDots) {
  TMadeSkin made({{"Editors", "EditorButton", kGreen, kRed}, {"Editors", "CloseButton", kGreen, kRed}});
  // Worked example for width 11: side 1, a row width of 7, left (11 − 7) / 2 = 2, top (16 − 1) / 2
  // = 7, so the dots are at x 2, 5 and 8. For width 12: side 2, a row width of 10, left 1, dots at
  // 1, 5 and 9. For width 20: left 5.
  for (const auto& [width, side] : {std::pair{11, 1}, std::pair{12, 2}, std::pair{20, 2}}) {
    SCOPED_TRACE(width);
    TPainterPicture picture(24, 16);
    made.painter.PaintEditButton(picture.Canvas(), {0, 0, width, 16}, 3, vxbsNormal, 1);
    // Only the dots are in the text colour, red. The button's face is the element's green, so
    // counting red counts dot pixels.
    EXPECT_EQ(picture.Count(RGB(255, 0, 0)), 3 * side * side);
    const int rowWidth = 3 * side + 4, left = (width - rowWidth) / 2, top = (16 - side) / 2;
    for (int dot = 0; dot < 3; ++dot)
      EXPECT_EQ(picture.At(left + dot * (side + 2), top), RGB(255, 0, 0)) << dot;
    // The pixel just right of the first dot is in the 2-pixel gap and shows the face.
    EXPECT_EQ(picture.At(left + side, top), RGB(0, 255, 0));
  }
}

TEST(SkinDrawing, ClockHandsPointAtTheirTime) {
  // A 101-pixel square puts the centre at 50,50.
  const TRect r(0, 0, 101, 101);
  const TvdSkinClockHands noon = vdSkinClockHands(r, 12, 0, 0);
  // Radii 48.5: tips at 0.75, 0.85 and 0.9 of them, straight up.
  EXPECT_EQ(noon.Hour[0], TPoint(50, 14));
  EXPECT_EQ(noon.Minute[0], TPoint(50, 9));
  EXPECT_EQ(noon.Second[1], TPoint(50, 6));
  EXPECT_EQ(noon.Second[0], TPoint(50, 50));
  // The backs reach 0.15 and 0.2 down; the sides stand half the width out.
  EXPECT_EQ(noon.Hour[2], TPoint(50, 57));
  EXPECT_EQ(noon.Minute[2], TPoint(50, 60));
  EXPECT_EQ(noon.Hour[1], TPoint(54, 50));  // 4.5 rounds to even
  EXPECT_EQ(noon.Hour[3], TPoint(46, 50));
  EXPECT_EQ(vdSkinClockHands(r, 15, 15, 0).Minute[0], TPoint(91, 50));  // 50 + 41.225, right
  EXPECT_EQ(vdSkinClockHands(r, 0, 0, 45).Second[1], TPoint(6, 50));    // 50 - 43.65, left

  // Drawn: the hands in the face's text colour, over the face.
  TMadeSkin made({{"Editors", "ClockFace", kGreen, kRed}, {"Editors", "ClockGlass", clNone, clNone}});
  TPainterPicture picture(101, 101);
  made.painter.PaintClockFace(picture.Canvas(), r, EncodeTime(12, 0, 0, 0), clWhite);
  // At noon every hand points up, so 50,20 lies on the hour hand, between its tip at row 14 and
  // the centre. 50,80 lies below the backs, and 80,50 to the right of the centre, so both show the
  // face.
  EXPECT_EQ(picture.At(50, 20), RGB(255, 0, 0));
  EXPECT_EQ(picture.At(50, 80), RGB(0, 255, 0));
  EXPECT_EQ(picture.At(80, 50), RGB(0, 255, 0));
}

TEST(SkinDrawing, GreyingKeepsAlphaAndWeighsIt) {
  // In all four cases the grey level equals (2 × alpha + red + green + blue) / 5, truncated, and
  // alpha is kept. White gives (510 + 765) / 5 = 255, and a pixel with zero alpha and no colour
  // stays 0.
  EXPECT_EQ(vdSkinGreyedPixel(0xFF000000), 0xFF666666u);  // 2 * 255 / 5 = 102
  EXPECT_EQ(vdSkinGreyedPixel(0xFFFFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(vdSkinGreyedPixel(0x80102030), 0x80464646u);  // (256 + 48 + 32 + 16) / 5 = 70
  EXPECT_EQ(vdSkinGreyedPixel(0x00000000), 0x00000000u);
}

TEST(SkinDrawing, StatesMapToSkinStates) {
  // The default button state maps to the active skin state, not to a skin state of the same name.
  EXPECT_EQ(vdSkinElementStateOf(vxbsDefault), esActive);
  EXPECT_EQ(vdSkinElementStateOf(vxbsNormal), esNormal);
  EXPECT_EQ(vdSkinElementStateOf(vxbsHot), esHot);
  EXPECT_EQ(vdSkinElementStateOf(vxbsPressed), esPressed);
  EXPECT_EQ(vdSkinElementStateOf(vxbsDisabled), esDisabled);
}

// Colours from a skin: present, valid, and the fallbacks between kinds.
TEST(SkinDrawing, EditorColorsOfTheSkin) {
  auto skin = std::make_unique<TvdSkin>("Colours");
  TvdSkinControlGroup* editors = skin->AddGroup("Editors");
  // The skin gives only a background colour, and a disabled text colour of clNone. Read-only and
  // inactive editors both take the background. The disabled background and the clNone text count
  // as absent and fall back to the parent.
  editors->Properties().AddColor("BackgroundColor", kBlue);
  editors->Properties().AddColor("TextDisabledColor", clNone);
  TTestSkinPainter painter;
  // The info takes ownership of the skin, and the painter points at this local info for the rest
  // of the test.
  TvdSkinLookAndFeelPainterInfo info(std::move(skin));
  painter.Data = &info;
  EXPECT_EQ(painter.EditorBackgroundColor(eckReadOnly), kBlue);
  EXPECT_EQ(painter.EditorBackgroundColor(eckInactive), kBlue);
  EXPECT_EQ(painter.EditorBackgroundColor(eckDisabled), Office11().EditorBackgroundColor(eckDisabled));
  EXPECT_EQ(painter.EditorTextColor(eckDisabled), Office11().EditorTextColor(eckDisabled));
}

// With the Black skin, the shipped pictures: the disabled navigator glyph
// is grey, and a push button is the skin's, not the Office11 one.
TEST_F(SkinStartUp, BlackDrawsItsPictures) {
  if (!vdGpIsLibraryAvailable()) GTEST_SKIP() << "GDI+ is switched off in this run";
  const TvdBlackPainter& black = TvdBlackPainter::Painter();
  TPainterPicture enabled(24, 24), disabled(24, 24);
  // Both glyphs use the same index and rectangle and differ only in the enabled flag. Any
  // difference between the pictures therefore comes from greying.
  black.PaintNavigatorButtonGlyph(enabled.Canvas(), nullptr, 0, 1, {2, 2, 22, 22}, true, false);
  black.PaintNavigatorButtonGlyph(disabled.Canvas(), nullptr, 0, 1, {2, 2, 22, 22}, false, false);
  EXPECT_FALSE(enabled.SameAs(disabled));
  int drawn = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const COLORREF c = disabled.At(x, y);
      EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << x << ',' << y;
      // Counting non-white pixels shows that the disabled glyph drew something, and did not pass
      // the grey check by drawing nothing.
      drawn += c != RGB(255, 255, 255);
    }
  EXPECT_GT(drawn, 0);

  // The scroll bar asks with True for a vertical bar: the vertical thumb's
  // height.
  TvdSkinCommonSlots& common = black.GetPainterData()->Common;
  // True asks for a vertical bar, so the answer is the vertical thumb image's height. False gives
  // the horizontal thumb's width.
  EXPECT_EQ(black.ScrollBarMinThumbLength(true), common.ScrollThumbVert->GetImageSize().cy);
  EXPECT_EQ(black.ScrollBarMinThumbLength(false), common.ScrollThumbHorz->GetImageSize().cx);

  // A turned group expand button is the upright one turned.
  TPainterPicture upright(20, 14), turned(14, 20);
  // The upright button is 20 by 14 and the turned one 14 by 20, so raPlus90 swaps the sides. The
  // white counts must match. The turned count must stay under half the picture, so the button
  // really covered it.
  black.PaintGroupBoxExpandButton(upright.Canvas(), {0, 0, 20, 14}, vxbsHot, true, raNone);
  black.PaintGroupBoxExpandButton(turned.Canvas(), {0, 0, 14, 20}, vxbsHot, true, raPlus90);
  EXPECT_GT(turned.Count(RGB(255, 255, 255)), 0);
  EXPECT_EQ(turned.Count(RGB(255, 255, 255)), upright.Count(RGB(255, 255, 255)));
  EXPECT_LT(turned.Count(RGB(255, 255, 255)), 14 * 20 / 2);

  // A push button is its element drawn in the button's state, state by
  // state.
  TvdSkinElement* button = black.GetPainterData()->Common.Button;
  // Hot is repeated after normal, so drawing hot again after another state must still match the
  // element drawn directly.
  for (TvxButtonState state : {vxbsHot, vxbsNormal, vxbsHot}) {
    TPainterPicture direct(80, 24), kept(80, 24);
    button->Draw(direct.DC(), {0, 0, 80, 24}, 0, vdSkinElementStateOf(state));
    black.PaintPushButton(kept.Canvas(), {0, 0, 80, 24}, "", state, true, clDefault, clDefault, false);
    int differing = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 80; ++x) {
        const COLORREF a = direct.At(x, y), b = kept.At(x, y);
        // A pixel counts as differing only when some channel is off by more than 2. Equal
        // pictures, or near matches within that margin, both pass.
        differing += std::abs(GetRValue(a) - GetRValue(b)) > 2 || std::abs(GetGValue(a) - GetGValue(b)) > 2 ||
               std::abs(GetBValue(a) - GetBValue(b)) > 2;
      }
    EXPECT_EQ(differing, 0) << state;
  }

  // Scroll-bar arrows and thumbs are their bound drawers' elements, as the
  // drawers draw them.
  struct TScrollCase {
    TvxScrollBarPart part;
    TvxButtonState state;
  };
  for (const TScrollCase& c : {TScrollCase{sbpLineUp, vxbsHot}, TScrollCase{sbpThumbnail, vxbsNormal},
                               TScrollCase{sbpLineDown, vxbsPressed}}) {
    // The arrows are 17 by 17 and the thumb 17 by 40. The drawer is taken from row 0 of
    // ScrollInfos, the one that false selects in PaintScrollBarElement.
    const TRect r{0, 0, 17, c.part == sbpThumbnail ? 40 : 17};
    TPainterPicture direct(17, 40), painted(17, 40), blank(17, 40);
    TvdSkinScrollInfo* drawer = black.GetPainterData()->ScrollInfos[0][size_t(c.part)].get();
    drawer->DrawPart(direct.DC(), r, vdSkinElementStateOf(c.state));
    black.PaintScrollBarElement(painted.Canvas(), false, r, c.part, c.state);
    EXPECT_TRUE(painted.SameAs(direct)) << c.part;
    // Comparing with a blank picture makes sure the match above is not two empty drawings.
    EXPECT_FALSE(painted.SameAs(blank)) << c.part;
  }

  // A disabled caption is drawn as disabled text: the system's highlight
  // copy one pixel down and right, the shadow colour over it.
  {
    TPainterPicture face(80, 24), caption(80, 24);
    // The face without a caption is the baseline. Only the pixels where the captioned button
    // differs from it are counted below.
    black.PaintPushButton(face.Canvas(), {0, 0, 80, 24}, "", vxbsDisabled, true, clDefault, clDefault, false);
    black.PaintPushButton(caption.Canvas(), {0, 0, 80, 24}, "Next", vxbsDisabled, true, clDefault, clDefault, false);
    int highlight = 0, shadow = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 80; ++x) {
        const COLORREF c = caption.At(x, y);
        if (c == face.At(x, y)) continue;
        highlight += c == ColorToRGB(clBtnHighlight);
        shadow += c == ColorToRGB(clBtnShadow);
      }
    EXPECT_GT(highlight, 10);
    EXPECT_GT(shadow, 10);
  }

  // The Office11 painter needs its colours held while it draws. They are released once both
  // pictures are drawn.
  vdAddRefOffice11Colors();
  TPainterPicture skinned(80, 24), plain(80, 24);
  black.PaintPushButton(skinned.Canvas(), {0, 0, 80, 24}, "OK", vxbsNormal, true, clDefault, clDefault, false);
  Office11().PaintPushButton(plain.Canvas(), {0, 0, 80, 24}, "OK", vxbsNormal, true, clDefault, clDefault, false);
  vdReleaseOffice11Colors();
  EXPECT_FALSE(skinned.SameAs(plain));
}

// A disabled header draws its element in the disabled state and its
// caption in the text colour it is given, as an enabled one does.
TEST_F(SkinStartUp, ADisabledHeaderKeepsItsCaptionColour) {
  if (!vdGpIsLibraryAvailable()) GTEST_SKIP() << "GDI+ is switched off in this run";
  for (const TvdSkinLookAndFeelPainter* skin :
       std::initializer_list<const TvdSkinLookAndFeelPainter*>{&TvdBlackPainter::Painter(),
                                                               &TvdStardustPainter::Painter()}) {
    TPainterPicture normal(80, 22), disabled(80, 22);
    // The caption is given the skin's own header text colour. Both states must show more than 10
    // pixels of it, so the disabled state does not swap the colour.
    const TColor text = skin->HeaderTextColor();
    for (auto [picture, state] : {std::pair{&normal, vxbsNormal}, std::pair{&disabled, vxbsDisabled}})
      skin->PaintHeader(picture->Canvas(), {0, 0, 80, 22}, {4, 0, 76, 22}, 0, vxAllBorders, state, taLeftJustify,
                        tlCenter, false, true, "Column", nullptr, text, clDefault, nullptr);
    const COLORREF ink = ColorToRGB(text);
    EXPECT_GT(normal.Count(ink), 10) << skin->ClassName();
    EXPECT_GT(disabled.Count(ink), 10) << skin->ClassName();
  }
}

// A skin leaves an inner list box's colours alone: its items and the ground
// below them keep the list's own colour and its text the font's colour, on
// the window's colours as on a colour of its own; the selected item takes
// the highlight.
TEST_F(SkinStartUp, AnInnerListBoxOnASkinKeepsItsOwnColours) {
  if (!vdGpIsLibraryAvailable()) GTEST_SKIP() << "GDI+ is switched off in this run";
  const TvdSkinLookAndFeelPainter& black = TvdBlackPainter::Painter();
  // The skin's content colour must differ from the window colour. Otherwise a list that wrongly
  // took the skin's colour would still pass.
  ASSERT_NE(ColorToRGB(black.ContentColor()), ColorToRGB(clWindow));
  const COLORREF ink = ColorToRGB(clWindowText);
  // The window colour and a colour of the list's own are both checked, so the list keeps its
  // colour whether or not it matches the window's.
  for (TColor own : {clWindow, clYellow}) {
    TForm form(nullptr);
    form.SetBounds(100, 100, 260, 200);
    TvxCustomInnerListBox list(&form);
    list.SetParent(&form);
    list.SetBounds(10, 10, 200, 140);
    // With fixed 20-pixel items, item 0 covers rows 0–19 and the selected item 1 covers rows
    // 20–39. So row 10 is the plain item, row 30 the selected one, and row 120 lies below both.
    list.SetStyle(lbOwnerDrawFixed);
    list.SetItemHeight(20);
    list.SetColor(own);
    list.Font()->SetColor(clWindowText);
    list.LookAndFeel()->SetSkinName("Black");
    for (const char* item : {"WWWWWW", "WWWWWW"}) list.Items()->Add(item);
    list.SetItemIndex(1);
    form.Show();
    // Processing messages lets the form show and paint. Repaint then makes the list draw before
    // its pixels are read through the window's DC.
    Application->ProcessMessages();
    list.Repaint();
    const COLORREF ground = ColorToRGB(own);
    HDC dc = GetDC(list.Handle());
    int inked = 0;
    // Row 10 crosses the plain item's text within the first 100 columns. Column 150 lies right of
    // the text, where only the item's ground shows.
    for (int x = 0; x < 100; ++x) inked += GetPixel(dc, x, 10) == ink;
    EXPECT_EQ(GetPixel(dc, 150, 10), ground) << "a plain item";
    EXPECT_EQ(GetPixel(dc, 150, 120), ground) << "below the items";
    EXPECT_EQ(GetPixel(dc, 150, 30), ColorToRGB(clHighlight)) << "the selected item";
    EXPECT_GT(inked, 3) << "the plain item's text";
    // The DC taken from the list's window is released on each pass of the loop.
    ReleaseDC(list.Handle(), dc);
  }
}

}  // namespace
