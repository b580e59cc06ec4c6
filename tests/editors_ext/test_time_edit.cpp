// The time editor under Wine with real keys: a typed digit that would take
// its item out of range is corrected and what it shows is taken at exit, a
// pasted text that is no time is refused, an emptied field holds the
// time 0, the suffix letter that tells AM from PM picks the suffix, Up and
// Down spin the item under the caret, and Time keeps the date of the
// stored value.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxEditorsExtModules.h"
#include "editors_ext/vxTimeEdit.h"
#include "editors/vxFormats.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "platform/FormStreams.h"
#include "platform/FormatSettings.h"

namespace {

using real_input::Pump;
using real_input::PumpUntil;
using real_input::Type;

class TimeEditControl : public ShownFormSuite<240, 80> {
 protected:
  void SetUp() override {
    saved_ = FormatSettings();
    FormatSettings().TimeAMString = "AM";
    FormatSettings().TimePMString = "PM";
    FormatSettings().TimeSeparator = ':';
    edit.SetParent(form);
    edit.SetBounds(10, 10, 160, 21);
    Pump();
  }
  void TearDown() override {
    FormatSettings() = saved_;
    BuildTwelveHourMasks();
  }

  // Types one character at a 0-based caret of the focused editor and
  // answers the text it leaves.
  String TypeAt(TDateTime time, int caret, const char* typed) {
    edit.SetTime(time);
    edit.SetFocus();
    Pump();
    const String before = edit.GetDisplayText();
    edit.SetSelectionStart(caret);
    edit.SetSelectionLength(1);
    Type(typed);
    PumpUntil([&] { return edit.GetDisplayText() != before; });
    return edit.GetDisplayText();
  }

  TFormatSettings saved_;
  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  // Started before any editor, as a program starts its modules.
  struct TimeEditModule {
    TimeEditModule() { vxTimeEditInitialize(); }
    ~TimeEditModule() { vxTimeEditFinalize(); }
  } timeEditModule_;
  TvxTimeEdit edit{nullptr};
};

TEST_F(TimeEditControl, TypedDigitsAreCorrectedIntoTheirItemsRange) {
  struct Case {
    TDateTime time;
    int caret;
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, "7", "07:00:00"},                    // the 7 goes on to the second hour digit
      {9.0 / 24, 0, "2", "20:00:00"},             // 29 would be out of range: 2 then 0
      {20.0 / 24, 1, "5", "05:00:00"},            // 25 is no hour: the 2 gives way to a zero
      {0, 3, "8", "00:08:00"},                    // minutes take 0..59
      {(13 * 60 + 45) / 1440.0, 7, "1", "13:45:01"},  // in range: as typed
  };
  for (const Case& c : cases) EXPECT_EQ(TypeAt(c.time, c.caret, c.typed), c.expected) << c.expected;
}

// A pasted text that does not read as a time is refused as it is pasted:
// the time before stays, and leaving takes it with no error.
TEST_F(TimeEditControl, APastedTextThatIsNoTimeIsRefused) {
  std::vector<String> errors;
  Application->OnException = [&](TObject*, const Exception& e) { errors.push_back(e.Message()); };
  TEdit other(nullptr);
  other.SetParent(form);
  other.SetBounds(10, 40, 60, 21);
  struct Case {
    bool use24Hour;
    const char* pasted;
    const char* shown;
  } const cases[] = {
      {true, "25:61:61", "13:45:00"},
      {false, "15:30:00 PM", "01:45:00 PM"},
  };
  const TDateTime before = (13 * 60 + 45) / 1440.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    edit.Properties()->SetUse24HourFormat(c.use24Hour);
    edit.SetTime(before);
    errors.clear();
    edit.SetFocus();
    Pump();
    Clipboard()->SetAsText(c.pasted);
    real_input::Key(VK_HOME);
    real_input::Chord(VK_SHIFT, VK_END);
    real_input::Chord(VK_CONTROL, 'V');
    Pump();
    EXPECT_EQ(edit.GetDisplayText(), c.shown);
    real_input::Key(VK_TAB);
    PumpUntil([&] { return !errors.empty() || other.Focused(); });
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? String() : errors[0]);
    EXPECT_TRUE(other.Focused());
    EXPECT_DOUBLE_EQ(edit.Time(), before);
  }
  Application->OnException = nullptr;
}

TEST_F(TimeEditControl, TwelveHourSuffixIsPickedByItsFirstLetter) {
  edit.Properties()->SetUse24HourFormat(false);
  EXPECT_EQ(edit.Properties()->GetEditMask(), "00:00:00 cc;1;0");
  EXPECT_EQ(TypeAt(10.0 / 24, 9, "p"), "10:00:00 PM");
  EXPECT_NEAR(double(edit.Time()), 22.0 / 24, 1e-9);
}

// A change of the locale's suffixes reaches the mask of an editor already
// in 12-hour mode.
TEST_F(TimeEditControl, TwelveHourMaskFollowsTheLocaleSuffix) {
  edit.Properties()->SetUse24HourFormat(false);
  FormatSettings().TimeAMString = "a.m.";
  FormatSettings().TimePMString = "p.m.";
  vxFormatControllerInstance().TranslationChanged();
  EXPECT_EQ(edit.Properties()->GetEditMask(), "00:00:00 cccc;1;0");
  EXPECT_EQ(TypeAt(10.0 / 24, 9, "p"), "10:00:00 p.m.");
}

TEST_F(TimeEditControl, TimeKeepsTheDateOfTheStoredValue) {
  const TDateTime day = EncodeDate(2024, 1, 2);
  edit.SetEditValue(VarFromDateTime(day + 10.0 / 24));
  edit.SetTime(0.75);
  EXPECT_NEAR(double(VarToDateTime(edit.GetEditValue())), double(day) + 0.75, 1e-9);
  EXPECT_NEAR(double(edit.Time()), 0.75, 1e-9);
  // Back to the default: midnight, on the same day.
  edit.ResetToDefaultValue();
  EXPECT_NEAR(double(VarToDateTime(edit.GetEditValue())), double(day), 1e-9);
}

// Up and Down spin the item under the caret and leave its second digit
// selected; a step past midnight is refused unless Circular, when it
// wraps; the suffix switches between AM and PM either way.
TEST_F(TimeEditControl, KeysSpinTheItemUnderTheCaret) {
  const TDateTime start = (10 * 3600 + 20 * 60 + 30) / 86400.0;
  auto spin = [&](TDateTime time, int caret, uint16_t key) {
    edit.SetTime(time);
    edit.SetFocus();
    Pump();
    edit.SetSelectionStart(caret);
    edit.SetSelectionLength(0);
    const String before = edit.GetDisplayText();
    real_input::Key(key);
    PumpUntil([&] { return edit.GetDisplayText() != before; });
    return edit.GetDisplayText();
  };
  EXPECT_EQ(spin(start, 3, VK_UP), "10:21:30");
  EXPECT_EQ(edit.GetSelectionStart(), 4);
  EXPECT_EQ(edit.GetSelectionLength(), 1);
  EXPECT_EQ(spin(start, 0, VK_DOWN), "09:20:30");
  EXPECT_EQ(edit.GetSelectionStart(), 1);
  EXPECT_EQ(spin(start, 7, VK_PRIOR), "10:20:40");

  const TDateTime late = (23 * 3600 + 30 * 60) / 86400.0;
  edit.SetTime(late);
  edit.SetSelectionStart(0);
  real_input::Key(VK_UP);
  Pump();
  EXPECT_EQ(edit.GetDisplayText(), "23:30:00");
  edit.Properties()->SetCircular(true);
  EXPECT_EQ(spin(late, 0, VK_UP), "00:30:00");
  EXPECT_NEAR(double(edit.Time()), 0.5 / 24, 1e-9);

  edit.Properties()->SetUse24HourFormat(false);
  EXPECT_EQ(spin(23.0 / 24, 9, VK_UP), "11:00:00 AM");
  EXPECT_EQ(edit.GetSelectionStart(), 9);
  EXPECT_EQ(edit.GetSelectionLength(), 2);
  EXPECT_EQ(spin(11.0 / 24, 9, VK_DOWN), "11:00:00 PM");
}

// No value shows no text while the editor is not focused, on either
// clock (the 12-hour mask would leave a time with a blank suffix), and its
// time is midnight.
TEST_F(TimeEditControl, NoValueShowsNoTextUnfocused) {
  for (bool use24Hour : {true, false}) {
    SCOPED_TRACE(use24Hour);
    edit.Properties()->SetUse24HourFormat(use24Hour);
    edit.SetTime(0.75);
    Pump();
    ASSERT_EQ(edit.GetDisplayText(), use24Hour ? "18:00:00" : "06:00:00 PM");
    edit.SetEditValue(Null());
    EXPECT_EQ(edit.GetDisplayText(), "");
    EXPECT_EQ(edit.Time(), 0);
  }
}

// What the digit corrections show is the time typed, and leaving takes
// it: a 7 typed as the first hour digit shows 07, two nines 09:09, a 7
// typed over the 1 of 12:34:56 gives 07:34:56.
TEST_F(TimeEditControl, WhatTheCorrectionsShowIsTakenOnLeaving) {
  std::vector<String> errors;
  Application->OnException = [&](TObject*, const Exception& e) { errors.push_back(e.Message()); };
  TEdit other(nullptr);
  other.SetParent(form);
  other.SetBounds(10, 40, 60, 21);
  struct Case {
    const char* typed;
    const char* afterHome;  // typed again from the start, or nullptr
    const char* shown;
    int seconds;
  } const cases[] = {
      {"7", nullptr, "07:00:00", 7 * 3600},
      {"99", nullptr, "09:09:00", 9 * 3600 + 9 * 60},
      {"12:34:56", "7", "07:34:56", 7 * 3600 + 34 * 60 + 56},
      {"25", nullptr, "05:00:00", 5 * 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    edit.SetTime(0);
    errors.clear();
    edit.SetFocus();
    Pump();
    real_input::Key(VK_HOME);
    Type(c.typed);
    if (c.afterHome) {
      real_input::Key(VK_HOME);
      Type(c.afterHome);
    }
    EXPECT_EQ(edit.GetDisplayText(), c.shown);
    real_input::Key(VK_TAB);
    PumpUntil([&] { return !errors.empty() || other.Focused(); });
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? String() : errors[0]);
    EXPECT_TRUE(other.Focused());
    EXPECT_EQ(vxTimeToSeconds(edit.Time()), c.seconds);
  }
  Application->OnException = nullptr;
}

// An emptied field holds the time 0 on the date kept (an empty text is
// read as 00:00:00), with no error.
TEST_F(TimeEditControl, AnEmptiedFieldHoldsTheTimeZero) {
  std::vector<String> errors;
  Application->OnException = [&](TObject*, const Exception& e) { errors.push_back(e.Message()); };
  TEdit other(nullptr);
  other.SetParent(form);
  other.SetBounds(10, 40, 60, 21);
  for (const bool use24Hour : {true, false}) {
    SCOPED_TRACE(use24Hour);
    edit.Properties()->SetUse24HourFormat(use24Hour);
    edit.SetEditValue(VarFromDateTime(45000.75));
    edit.SetFocus();
    Pump();
    real_input::Key(VK_HOME);
    real_input::Chord(VK_SHIFT, VK_END);
    real_input::Key(VK_DELETE);
    Pump();
    real_input::Key(VK_TAB);
    PumpUntil([&] { return !errors.empty() || other.Focused(); });
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? String() : errors[0]);
    const Variant value = edit.GetEditValue();
    ASSERT_FALSE(VarIsNull(value)) << " shown " << edit.GetDisplayText();
    EXPECT_EQ(std::trunc(VarToDateTime(value)), 45000) << VarToStr(value);
    if (use24Hour) {
      EXPECT_EQ(VarToDateTime(value), 45000) << VarToStr(value);
      EXPECT_EQ(edit.GetDisplayText(), "00:00:00");
    }
    errors.clear();
  }
  Application->OnException = nullptr;
}

// A time set as a number reads back as that number, set directly and
// through a form stream.
TEST_F(TimeEditControl, ATimeSetAsANumberReadsBackAsThatNumber) {
  TvxEditorsExtModules editorsExt;
  edit.SetEditValue(Variant(0.25));
  TMemoryStream s;
  TWriter(s).WriteRootComponent(edit);
  s.SetPosition(0);
  TvxTimeEdit copy(nullptr);
  ReadComponentTree(s, copy);
  for (TvxTimeEdit* e : {&edit, &copy}) {
    const Variant value = e->GetEditValue();
    EXPECT_EQ(VarType(value), varDouble) << VarToStr(value);
    EXPECT_EQ(value.AsDouble(), 0.25);
    EXPECT_EQ(e->Time(), 0.25);
    // The value type the properties assign themselves is read back as
    // assigned, in the spin editor's flags.
    TvxSpinEditPropertiesValues* assigned = e->Properties()->AssignedValues();
    EXPECT_STREQ(assigned->ClassName(), "TvxSpinEditPropertiesValues");
    EXPECT_TRUE(assigned->ValueType());
    EXPECT_EQ(e->Properties()->ValueType(), vtFloat);
  }
}

// The module enters the properties class with its description and its
// filter helper.
TEST(TimeEditModule, RegistersItsProperties) {
  TvxEditorsModules editors;
  vxTimeEditInitialize();
  const int index = vxRegisteredEditPropertiesList().IndexOf(TvxTimeEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(vxRegisteredEditPropertiesList().Descriptions(index), "TimeEdit|Represents an editor displaying time values");
  TvxCustomFilterEditHelperClass helper = vxFilterEditsController().FindHelper(TvxTimeEditProperties::ClassInfo());
  ASSERT_EQ(helper, TvxFilterTimeEditHelper::ClassInfo());
  EXPECT_EQ(helper->Helper().GetEditorClassForFilter(), TvxTimeEdit::ClassInfo());
  // The module's end takes the helper back; the registry entry stays, and
  // a second start does not add it again.
  vxTimeEditFinalize();
  EXPECT_NE(vxFilterEditsController().FindHelper(TvxTimeEditProperties::ClassInfo()),
            TvxFilterTimeEditHelper::ClassInfo());
  EXPECT_EQ(vxRegisteredEditPropertiesList().IndexOf(TvxTimeEditProperties::ClassInfo()), index);
  vxTimeEditInitialize();
  int entries = 0;
  for (int i = 0; i < vxRegisteredEditPropertiesList().Count(); ++i)
    if (vxRegisteredEditPropertiesList().Items(i) == TvxTimeEditProperties::ClassInfo()) ++entries;
  EXPECT_EQ(entries, 1);
  vxTimeEditFinalize();
}

}  // namespace
