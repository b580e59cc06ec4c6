// The events of the catalogue's rows for the extended editors that the
// person's input of test_catalogue_events.cpp does not raise, fired by input
// or work of their own; and those that cannot fire on this machine, with the
// reason.
#include <gtest/gtest.h>

#include <optional>

#include <richedit.h>
#include <richole.h>

#include "CatalogueEvents.h"
#include "editors_ext/vxBlobEdit.h"
#include "editors_ext/vxButtonEdit.h"
#include "editors_ext/vxCalc.h"
#include "editors_ext/vxDateEdit.h"
#include "editors_ext/vxImage.h"
#include "editors_ext/vxImageComboBox.h"
#include "editors_ext/vxMRUEdit.h"
#include "editors_ext/vxMemo.h"
#include "editors_ext/vxRadioGroup.h"
#include "editors_ext/vxRichEdit.h"
#include "editors_ext/vxSpinEdit.h"
#include "editors_ext/vxTimeEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "support/RealInput.h"

namespace catalogue_events_editors_ext {
namespace {

const bool kUnfired = RegisterUnfiredEvents({
    // The editors' PropertiesEvents lets a designer list the events of the
    // properties; nothing raises it.
    {"TvxMemo", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    {"TvxRichEdit", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    {"TvxBlobEdit", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    {"TvxDBBlobEdit", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    {"TvxButtonEdit", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    {"TvxCalcEdit", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    {"TvxSpinEdit", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    {"TvxTimeEdit", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    {"TvxDateEdit", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    {"TvxMRUEdit", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    {"TvxRadioGroup", "PropertiesEvents", "never raised: it lets a designer list the properties' events"},
    // Wine's rich edit keeps the protected effect of characters but lets
    // typing change them without EN_PROTECTED, and sends no
    // EN_SAVECLIPBOARD when it goes with text it copied on the clipboard.
    {"TvxRichEditProperties", "OnProtectChange",
     "Wine's rich edit lets protected text be typed over and never sends EN_PROTECTED"},
    {"TvxRichEditProperties", "OnSaveClipboard",
     "Wine's rich edit never sends EN_SAVECLIPBOARD when it is destroyed with its text on the clipboard"},
});

using real_input::Chord;
using real_input::Key;
using real_input::MouseAt;
using real_input::MouseTo;
using real_input::Pump;
using real_input::PumpUntil;

// A bitmap of w x h as an image editor's value.
String BitmapValue(int w, int h) {
  TBitmap bitmap;
  bitmap.SetSize(w, h);
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return String(stream.Bytes().begin(), stream.Bytes().end());
}

// A w x h bitmap on the clipboard, as an image editor copies it.
void CopyBitmap(int w, int h) {
  TvxImage source(nullptr);
  source.SetEditValue(Variant(BitmapValue(w, h)));
  source.CopySelectionToClipboard();
}

// A form shown at the front with another control to take the focus.
class ExtEditorEvents : public CatalogueEvents {
 protected:
  ExtEditorEvents() {
    form_->SetBounds(60, 60, 460, 320);
    other_ = new TEdit(form_.get());
    other_->SetParent(form_.get());
    other_->SetBounds(300, 260, 120, 24);
  }
  // The form and its controls go before the counters of their events.
  ~ExtEditorEvents() override { form_.reset(); }

  template <class T>
  T* Place(T* control, int x, int y, int w, int h) {
    control->SetParent(form_.get());
    control->SetBounds(x, y, w, h);
    return control;
  }
  void Show() {
    form_->Show();
    SetForegroundWindow(form_->Handle());
    Pump();
  }
  TPoint At(TControl* control, int x, int y) { return control->ClientToScreen(TPoint(x, y)); }
  TPoint Middle(TControl* control) { return At(control, control->Width() / 2, control->Height() / 2); }
  void ClickOn(TControl* control, int x, int y) {
    MouseTo(At(control, x, y), true);
    Pump();
  }
  // The focus moved away with a click on the other control.
  void Leave() {
    MouseTo(Middle(other_), true);
    PumpUntil([this] { return other_->Focused(); });
  }

  std::unique_ptr<TForm> form_ = std::make_unique<TForm>(nullptr);
  TEdit* other_;
};

// A link of a rich edit with AutoURLDetect: the pointer over it and a
// click on it.
TEST_F(ExtEditorEvents, ARichEditsLinkHoveredAndClicked) {
  auto* edit = Place(new TvxRichEdit(form_.get()), 20, 20, 300, 120);
  const TFiredEvents fired = CountedEvents(TvxRichEdit::ClassInfo(), edit);
  edit->Properties()->SetAutoURLDetect(true);
  Show();
  edit->SetEditValue(Variant(String("see http://example.org/ here")));
  Pump();
  const HWND inner = edit->RichInner()->Handle();
  POINTL at{};
  SendMessageA(inner, EM_POSFROMCHAR, WPARAM(&at), 12);
  const int height = edit->RichInner()->Font()->Height();
  const TPoint link = edit->RichInner()->ClientToScreen(TPoint(at.x + 2, at.y + (height < 0 ? -height : 13) / 2));
  MouseTo(TPoint(link.X - 3, link.Y), false);
  MouseTo(link, false);
  Pump();
  MouseTo(link, true);
  EXPECT_TRUE(PumpUntil([&] { return TimesFired(fired, "OnURLClick") > 0; }));
  ExpectFired(fired, TvxRichEdit::ClassInfo(), {"OnURLMove", "OnURLClick"});
}

// An object put into a rich edit with objects allowed, at the selection,
// as a program inserts one through the control: the editor is asked.
TEST_F(ExtEditorEvents, AnObjectInsertedIntoARichEditAsksTheEditor) {
  struct TOle {
    TOle() { OleInitialize(nullptr); }
    ~TOle() { OleUninitialize(); }
  } ole;
  std::optional<TFiredEvents> fired;
  {
    TForm form(nullptr);
    form.SetBounds(60, 60, 420, 300);
    auto* edit = new TvxRichEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(20, 20, 300, 120);
    fired.emplace(CountedEvents(TvxRichEdit::ClassInfo(), edit));
    edit->Properties()->SetAllowObjects(true);
    form.Show();
    Pump();
    IRichEditOle* richOle = edit->RichInner()->RichEditOle();
    ASSERT_NE(richOle, nullptr);
    edit->SetEditValue(Variant(String("{\\rtf1 before after}")));
    SendMessageA(edit->RichInner()->Handle(), EM_SETSEL, 7, 7);
    IStorage* storage = nullptr;
    ASSERT_EQ(edit->RichInner()->OleCallback()->GetNewStorage(&storage), S_OK);
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Rectangle(dc, 0, 0, 40, 20);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_ENHMETAFILE, metafile);
    CloseClipboard();
    IDataObject* data = nullptr;
    ASSERT_EQ(OleGetClipboard(&data), S_OK);
    FORMATETC format{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    IOleObject* picture = nullptr;
    ASSERT_EQ(OleCreateStaticFromData(data, IID_IOleObject, OLERENDER_FORMAT, &format, nullptr, storage,
                                      reinterpret_cast<void**>(&picture)),
              S_OK);
    data->Release();
    IOleClientSite* site = nullptr;
    richOle->GetClientSite(&site);
    REOBJECT record{};
    record.cbStruct = sizeof record;
    record.cp = REO_CP_SELECTION;
    picture->GetUserClassID(&record.clsid);
    record.poleobj = picture;
    record.pstg = storage;
    record.polesite = site;
    record.dvaspect = DVASPECT_CONTENT;
    richOle->InsertObject(&record);
    site->Release();
    storage->Release();
    picture->Release();
    ExpectFired(*fired, TvxRichEdit::ClassInfo(), {"OnQueryInsertObject"});
  }
}

// A picture pasted into an image editor with Ctrl+V and the focus taken
// away; the custom item of its context menu picked.
TEST_F(ExtEditorEvents, APicturePastedIntoAnImageAndItsCustomItemPicked) {
  auto* image = Place(new TvxImage(form_.get()), 20, 20, 200, 140);
  const TFiredEvents fired = CountedEvents(TvxImage::ClassInfo(), image);
  image->Properties()->PopupMenuLayout()->SetMenuItems(127);
  image->Properties()->PopupMenuLayout()->SetCustomMenuItemCaption("Mine");
  Show();
  CopyBitmap(44, 22);
  ClickOn(image, 40, 40);
  ASSERT_TRUE(PumpUntil([&] { return image->Focused(); }));
  Chord(VK_CONTROL, 'V');
  ASSERT_TRUE(PumpUntil([&] { return image->Picture()->Width() == 44; }));
  Leave();
  ExpectFired(fired, TvxImage::ClassInfo(),
              {"OnEditing", "OnGetGraphicClass", "OnAssignPicture", "OnChange", "OnEditValueChanged"});

  // The context menu: End picks its last item, the custom one, once the
  // menu shows (keys sent before would reach the image).
  bool opened = false;
  TimerDriven drive(
      [&] {
        if (TimesFired(fired, "OnCustomClick") > 0) return true;
        if (!opened && MenuShows()) {
          opened = true;
          Key(VK_END);
          Key(VK_RETURN);
        }
        return false;
      },
      [] { EndMenu(); });
  real_input::RightClick(Middle(image));
  EXPECT_TRUE(PumpUntil([&] { return drive.Finished(); }));
  ExpectFired(fired, TvxImage::ClassInfo(), {"OnCustomClick"});
}

// An image editor embedded in a host (in place) asks its properties for
// the class of a picture pasted into it.
TEST_F(ExtEditorEvents, AnEmbeddedImageAsksItsPropertiesForTheClassOfAPaste) {
  auto* image = Place(new TvxImage(form_.get(), true), 20, 20, 200, 140);
  const TFiredEvents fired = CountedEventsOn(TvxImageProperties::ClassInfo(), *image->Properties());
  Show();
  CopyBitmap(30, 20);
  image->SetFocus();
  Pump();
  Chord(VK_CONTROL, 'V');
  EXPECT_TRUE(PumpUntil([&] { return image->Picture()->Width() == 30; }));
  ExpectFired(fired, TvxImageProperties::ClassInfo(), {"OnGetGraphicClass"});
}

// A BLOB editor embedded in a host asks its properties for the class of
// the picture its popup image takes from the value.
TEST_F(ExtEditorEvents, AnEmbeddedBlobEditorAsksItsPropertiesForThePicturesClass) {
  auto* blob = Place(new TvxBlobEdit(form_.get(), true), 20, 20, 160, 21);
  const TFiredEvents fired = CountedEvents(TvxBlobEdit::ClassInfo(), blob);
  blob->Properties()->SetBlobEditKind(bekPict);
  blob->SetEditValue(Variant(BitmapValue(20, 10)));
  Show();
  blob->SetFocus();
  Pump();
  bool escaped = false;
  TimerDriven drive(
      [&] {
        if (blob->PopupVisible() && !escaped) {
          escaped = true;
          Key(VK_ESCAPE);
        }
        return escaped && !blob->PopupVisible();
      },
      [blob] { blob->SetPopupVisible(false); });
  Key(VK_F4);
  EXPECT_TRUE(PumpUntil([&] { return drive.Finished(); }));
  EXPECT_FALSE(drive.GaveUp());
  ExpectFired(fired, TvxBlobEdit::ClassInfo(), {"OnGetGraphicClass"});
}

// The BLOB editor's popup, a modal loop, driven from a timer: a memo's
// text typed and taken with Ctrl+Enter, then the focus taken away; a
// picture pasted into the picture popup and taken with Enter; a double
// click on the face opens the popup, Escape closes it; the default
// button clicked with Ctrl+Enter.
TEST_F(ExtEditorEvents, TheBlobEditorsPopupsTakeTypedTextAndAPastedPicture) {
  auto* blob = Place(new TvxBlobEdit(form_.get()), 20, 20, 160, 21);
  const TFiredEvents fired = CountedEvents(TvxBlobEdit::ClassInfo(), blob);
  blob->Properties()->SetBlobEditKind(bekMemo);
  Show();
  ClickOn(other_, 10, 10);
  blob->SetFocus();
  Pump();
  // Types into the open popup's control, then closes it with keys.
  auto typeAndClose = [&](std::function<void()> input) {
    bool typed = false;
    return TimerDriven(
        [&, input, typed]() mutable {
          if (!blob->PopupVisible()) return typed;
          if (!typed && blob->PopupControl() && blob->PopupControl()->IsFocusedWithInner()) {
            typed = true;
            input();
          }
          return false;
        },
        [blob] { blob->SetPopupVisible(false); });
  };
  {
    TimerDriven drive = typeAndClose([] {
      real_input::Type("abc");
      Chord(VK_CONTROL, VK_RETURN);
    });
    Key(VK_F4);
    EXPECT_TRUE(PumpUntil([&] { return drive.Finished(); }));
    EXPECT_FALSE(drive.GaveUp());
  }
  Leave();
  ExpectFired(fired, TvxBlobEdit::ClassInfo(), {"OnEditing", "OnChange", "OnEditValueChanged", "OnValidate"});

  blob->Properties()->SetBlobEditKind(bekPict);
  CopyBitmap(40, 30);
  blob->SetFocus();
  Pump();
  {
    TimerDriven drive = typeAndClose([] {
      Chord(VK_CONTROL, 'V');
      Key(VK_RETURN);
    });
    Key(VK_F4);
    EXPECT_TRUE(PumpUntil([&] { return drive.Finished(); }));
    EXPECT_FALSE(drive.GaveUp());
  }
  ExpectFired(fired, TvxBlobEdit::ClassInfo(), {"OnAssignPicture"});

  // A double click on the face.
  {
    // Each popup the clicks open is closed with Escape.
    bool escaped = false;
    TimerDriven drive(
        [&] {
          if (!blob->PopupVisible()) {
            escaped = false;
            return TimesFired(fired, "OnDblClick") > 0;
          }
          if (!escaped) {
            escaped = true;
            Key(VK_ESCAPE);
          }
          return false;
        },
        [blob] { blob->SetPopupVisible(false); });
    const TPoint face = At(blob, 20, blob->Height() / 2);
    MouseTo(face, false);
    Pump();
    INPUT clicks[4] = {};
    for (int i = 0; i < 4; ++i) {
      clicks[i].type = INPUT_MOUSE;
      clicks[i].mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    }
    SendInput(4, clicks, sizeof(INPUT));
    EXPECT_TRUE(PumpUntil([&] { return drive.Finished(); }));
    EXPECT_FALSE(drive.GaveUp());
    Pump();
  }
  ExpectFired(fired, TvxBlobEdit::ClassInfo(), {"OnDblClick"});

  // The drop-down button pressed opens the popup, Escape closes it, and
  // the button let go there is a click of it.
  {
    const TPoint button = At(blob, blob->Width() - 6, blob->Height() / 2);
    bool escaped = false, released = false;
    TimerDriven drive(
        [&] {
          if (blob->PopupVisible() && !escaped) {
            escaped = true;
            Key(VK_ESCAPE);
          } else if (escaped && !blob->PopupVisible() && !released) {
            released = true;
            MouseAt(button, MOUSEEVENTF_LEFTUP);
          }
          return released;
        },
        [blob] { blob->SetPopupVisible(false); });
    MouseTo(button, false);
    Pump();
    MouseAt(button, MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(PumpUntil([&] { return drive.Finished(); }));
    Pump();
  }
  ExpectFired(fired, TvxBlobEdit::ClassInfo(), {"OnButtonClick"});
}

// The button edit's ellipsis button clicked with the mouse.
TEST_F(ExtEditorEvents, TheButtonEditsButtonClicked) {
  auto* edit = Place(new TvxButtonEdit(form_.get()), 20, 20, 160, 21);
  const TFiredEvents fired = CountedEvents(TvxButtonEdit::ClassInfo(), edit);
  Show();
  ClickOn(edit, edit->Width() - 6, edit->Height() / 2);
  ExpectFired(fired, TvxButtonEdit::ClassInfo(), {"OnButtonClick"});
}

// A drop-down opened with Alt+Down and closed with Escape; a popup that
// holds a modal loop is closed from a timer.
void OpenAndCloseWithKeys(TvxCustomDropDownEdit* edit) {
  edit->SetFocus();
  Pump();
  bool escaped = false;
  TimerDriven drive(
      [&] {
        if (edit->PopupVisible() && !escaped) {
          escaped = true;
          Key(VK_ESCAPE);
        }
        return escaped && !edit->PopupVisible();
      },
      [edit] { edit->SetPopupVisible(false); });
  Chord(VK_MENU, VK_DOWN);
  EXPECT_TRUE(PumpUntil([&] { return drive.Finished(); }));
  EXPECT_FALSE(drive.GaveUp());
  Pump();
}

TEST_F(ExtEditorEvents, TheCalculatorsAndTheDateEditorsPopupsOpenedAndClosed) {
  auto* calc = Place(new TvxCalcEdit(form_.get()), 20, 20, 160, 21);
  auto* date = Place(new TvxDateEdit(form_.get()), 20, 60, 160, 21);
  const TFiredEvents calcFired = CountedEvents(TvxCalcEdit::ClassInfo(), calc);
  const TFiredEvents dateFired = CountedEvents(TvxDateEdit::ClassInfo(), date);
  Show();
  OpenAndCloseWithKeys(calc);
  ExpectFired(calcFired, TvxCalcEdit::ClassInfo(), {"OnInitPopup", "OnPopup", "OnCloseUp"});
  OpenAndCloseWithKeys(date);
  ExpectFired(dateFired, TvxDateEdit::ClassInfo(), {"OnInitPopup", "OnPopup", "OnCloseUp"});
}

// A date typed into a date editor, as the system reads dates, and the
// focus taken away: the value changes and the editor is left.
TEST_F(ExtEditorEvents, ADateTypedAndLeft) {
  auto* date = Place(new TvxDateEdit(form_.get()), 20, 20, 160, 21);
  const TFiredEvents fired = CountedEvents(TvxDateEdit::ClassInfo(), date);
  Show();
  ClickOn(date, 20, date->Height() / 2);
  Chord(VK_CONTROL, 'A');
  real_input::Type("2/1/2024");
  Pump();
  Leave();
  ExpectFired(fired, TvxDateEdit::ClassInfo(), {"OnExit", "OnEditValueChanged"});
}

// A text that is no number typed into a spin editor with an OnGetValue
// handler, and the focus taken away: the handler is asked for its value.
TEST_F(ExtEditorEvents, ASpinEditorAsksForTheValueOfATextThatIsNoNumber) {
  auto* spin = Place(new TvxSpinEdit(form_.get()), 20, 20, 160, 21);
  const TFiredEvents fired = CountedEvents(TvxSpinEdit::ClassInfo(), spin);
  Show();
  ClickOn(spin, 20, spin->Height() / 2);
  Chord(VK_CONTROL, 'A');
  real_input::Type("ten");
  Pump();
  Leave();
  ExpectFired(fired, TvxSpinEdit::ClassInfo(), {"OnGetValue"});
}

// The MRU editor: texts entered with Enter beyond MaxItemCount, the list
// opened and an item picked with the keys, the ellipsis button clicked.
TEST_F(ExtEditorEvents, TheMRUEditorsListAndEllipsis) {
  auto* mru = Place(new TvxMRUEdit(form_.get()), 20, 20, 200, 21);
  const TFiredEvents fired = CountedEvents(TvxMRUEdit::ClassInfo(), mru);
  mru->Properties()->SetMaxItemCount(2);
  Show();
  ClickOn(mru, 20, mru->Height() / 2);
  for (const char* text : {"one", "two", "three"}) {
    Chord(VK_CONTROL, 'A');
    real_input::Type(text);
    Key(VK_RETURN);
    Pump();
  }
  ExpectFired(fired, TvxMRUEdit::ClassInfo(), {"OnDeleteLookupItem"});
  bool picked = false;
  TimerDriven drive(
      [&] {
        if (mru->PopupVisible() && !picked) {
          picked = true;
          Key(VK_DOWN);
          Key(VK_RETURN);
        }
        return picked && !mru->PopupVisible();
      },
      [mru] { mru->SetPopupVisible(false); });
  Chord(VK_MENU, VK_DOWN);
  EXPECT_TRUE(PumpUntil([&] { return drive.Finished(); }));
  Pump();
  ExpectFired(fired, TvxMRUEdit::ClassInfo(),
              {"OnPopup", "OnMeasureItem", "OnDrawItem", "OnCloseUp", "OnClick"});
  // The ellipsis is the rightmost button.
  ClickOn(mru, mru->Width() - 6, mru->Height() / 2);
  ExpectFired(fired, TvxMRUEdit::ClassInfo(), {"OnButtonClick"});
}

// The image combo box: an item picked from its list with the keys.
TEST_F(ExtEditorEvents, AnImageComboBoxsItemPicked) {
  auto* combo = Place(new TvxImageComboBox(form_.get()), 20, 20, 200, 21);
  const TFiredEvents fired = CountedEvents(TvxImageComboBox::ClassInfo(), combo);
  for (const char* text : {"Un", "Deux", "Trois"}) {
    TvxImageComboBoxItem* item = combo->Properties()->Items()->Add();
    item->SetDescription(text);
    item->SetValue(Variant(String(text)));
  }
  combo->Properties()->SetDropDownSizeable(true);
  Show();
  bool picked = false;
  combo->SetFocus();
  Pump();
  TimerDriven drive(
      [&] {
        if (combo->PopupVisible() && !picked) {
          picked = true;
          Key(VK_DOWN);
          Key(VK_RETURN);
        }
        return picked && !combo->PopupVisible();
      },
      [combo] { combo->SetPopupVisible(false); });
  Chord(VK_MENU, VK_DOWN);
  EXPECT_TRUE(PumpUntil([&] { return drive.Finished(); }));
  Pump();
  ExpectFired(fired, TvxImageComboBox::ClassInfo(), {"OnClick", "OnChange", "OnEditValueChanged"});
  // The list closed by the close button of its panel asks first.
  {
    TvxCustomEditPopupWindow* popup = combo->PopupWindow();
    bool clicked = false;
    TimerDriven close(
        [&] {
          if (!combo->PopupVisible()) return clicked;
          const TRect r = popup->CloseButtonRect();
          if (!clicked && !r.IsEmpty()) {
            clicked = true;
            MouseTo(popup->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)), true);
          }
          return false;
        },
        [combo] { combo->SetPopupVisible(false); });
    Chord(VK_MENU, VK_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return close.Finished(); }));
    EXPECT_FALSE(close.GaveUp());
    Pump();
  }
  ExpectFired(fired, TvxImageComboBox::ClassInfo(), {"OnCloseQuery"});
  ClickOn(combo, combo->Width() - 6, combo->Height() / 2);
  Key(VK_ESCAPE);
  Pump();
  ExpectFired(fired, TvxImageComboBox::ClassInfo(), {"OnButtonClick"});
}

// The radio group: a double click on its frame, outside its buttons, and a
// panel dragged with the mouse and dropped there.
TEST_F(ExtEditorEvents, ARadioGroupsFrameDoubleClickedAndDroppedOn) {
  auto* group = Place(new TvxRadioGroup(form_.get()), 20, 20, 200, 120);
  auto* source = Place(new TPanel(form_.get()), 240, 140, 50, 40);
  source->SetDragMode(dmAutomatic);
  const TFiredEvents fired = CountedEvents(TvxRadioGroup::ClassInfo(), group);
  Show();
  const TPoint frame = At(group, 4, 6);
  ASSERT_EQ(WindowFromPoint(POINT{frame.X, frame.Y}), group->Handle());
  MouseTo(frame, true);
  MouseTo(frame, true);
  Pump();
  ExpectFired(fired, TvxRadioGroup::ClassInfo(), {"OnDblClick"});

  const TPoint from = Middle(source);
  MouseTo(from, false);
  Pump();
  MouseAt(from, MOUSEEVENTF_LEFTDOWN);
  Pump();
  MouseAt(TPoint(from.X + 12, from.Y + 12));
  Pump();
  MouseAt(frame);
  Pump();
  MouseAt(TPoint(frame.X + 2, frame.Y + 1));
  Pump();
  MouseAt(frame, MOUSEEVENTF_LEFTUP);
  Pump();
  ExpectFired(fired, TvxRadioGroup::ClassInfo(), {"OnDragOver", "OnDragDrop"});
}

}  // namespace
}  // namespace catalogue_events_editors_ext
