// The BLOB editor under Wine with real keys: its popup opens with the memo
// and with the image, and closes by its keys, keeping or dropping what was
// edited; read-only values get only a Close button; a picture sizes its
// popup; the face's texts; the popup memo's IME settings; editors bound to
// the fields of a real table take their kinds from the fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "editors/vxEditRepository.h"
#include "editors/vxEditorsModules.h"
#include "editors_ext/vxBlobEdit.h"
#include "support/RealInput.h"
#include "platform/FormStreams.h"
#include "platform/ui/ControlClasses.h"
#include "support/TestSupport.h"
#include "tabledb/TomeDBFileSchema.h"
#include "tabledb/TomeDBTable.h"

namespace {

using real_input::Chord;
using real_input::Key;
using real_input::Pump;
using real_input::PumpUntil;

String BitmapValue(int w, int h) {
  TBitmap bitmap;
  bitmap.SetSize(w, h);
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return String(stream.Bytes().begin(), stream.Bytes().end());
}

class BlobEditTest : public testing::Test {
 protected:
  BlobEditTest() {
    vxImageInitialize();
    vxBlobEditInitialize();
    form_.SetBounds(80, 80, 420, 300);
    edit_ = new TvxBlobEdit(&form_);
    edit_->SetParent(&form_);
    edit_->SetBounds(20, 20, 160, 21);
    edit_->PopupWindow()->SetRunsModalLoop(false);
    form_.Show();
    SetForegroundWindow(form_.Handle());
    Pump();
  }
  ~BlobEditTest() override {
    vxBlobEditFinalize();
    vxImageFinalize();
  }

  void Open(TvxCustomBlobEdit* edit = nullptr) {
    if (!edit) edit = edit_;
    edit->SetFocus();
    Pump();
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return edit->PopupVisible(); }));
    ASSERT_TRUE(PumpUntil([&] { return edit->PopupControl() && edit->PopupControl()->HasInputFocus(); }));
  }
  void ExpectClosed(TvxCustomBlobEdit* edit = nullptr) {
    if (!edit) edit = edit_;
    EXPECT_TRUE(PumpUntil([&] { return !edit->PopupVisible(); }));
  }
  // A w x h bitmap on the clipboard, as an image editor copies it.
  static void CopyBitmap(int w, int h) {
    TvxImage source(nullptr);
    source.SetEditValue(Variant(BitmapValue(w, h)));
    source.CopySelectionToClipboard();
  }
  // Opens the picture popup and pastes a w x h bitmap into it with Ctrl+V.
  TvxPopupImage* OpenAndPaste(int w, int h) {
    CopyBitmap(w, h);
    Open();
    auto* image = dynamic_cast<TvxPopupImage*>(edit_->PopupControl());
    if (!image) {
      ADD_FAILURE() << "no popup image";
      return nullptr;
    }
    Chord(VK_CONTROL, 'V');
    EXPECT_TRUE(PumpUntil([&] { return image->Picture()->Width() == w; }));
    return image;
  }
  String MemoText(TvxCustomBlobEdit* edit = nullptr) {
    return static_cast<TvxMemo*>((edit ? edit : edit_)->PopupControl())->Lines()->Text();
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TForm form_{nullptr};
  TvxBlobEdit* edit_;
};

TEST_F(BlobEditTest, TheMemoPopupKeepsOrDropsWhatWasTyped) {
  edit_->Properties()->SetBlobEditKind(bekMemo);
  edit_->SetEditValue(Variant(String("first")));

  // Enter adds a line; Ctrl+Enter closes with OK and the text is the value.
  Open();
  ASSERT_TRUE(dynamic_cast<TvxPopupMemo*>(edit_->PopupControl()));
  EXPECT_EQ(MemoText(), "first");
  ASSERT_NE(edit_->OkButton(), nullptr);
  EXPECT_EQ(edit_->OkButton()->Caption(), "&OK");
  EXPECT_EQ(edit_->CancelButton()->Caption(), "&Cancel");
  Chord(VK_CONTROL, VK_END);
  Key(VK_RETURN);
  real_input::Type("x");
  ASSERT_TRUE(PumpUntil([&] { return MemoText() == "first\r\nx"; }));
  Chord(VK_CONTROL, VK_RETURN);
  ExpectClosed();
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "first\r\nx");

  // Escape closes with Cancel: the value stays, AlwaysSaveData or not.
  Open();
  real_input::Type("y");
  ASSERT_TRUE(PumpUntil([&] { return MemoText() != "first\r\nx"; }));
  Key(VK_ESCAPE);
  ExpectClosed();
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "first\r\nx");

  // F4 closes with OK while AlwaysSaveData is on, with Cancel when off.
  Open();
  real_input::Type("z");
  ASSERT_TRUE(PumpUntil([&] { return MemoText().find('z') != String::npos; }));
  Key(VK_F4);
  ExpectClosed();
  EXPECT_NE(VarToStr(edit_->GetEditValue()).find('z'), String::npos);
  edit_->Properties()->SetAlwaysSaveData(false);
  const String kept = VarToStr(edit_->GetEditValue());
  Open();
  real_input::Type("w");
  ASSERT_TRUE(PumpUntil([&] { return MemoText().find('w') != String::npos; }));
  Key(VK_F4);
  ExpectClosed();
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), kept);
}

// The editor's own edit shows no hint while the popup is open, and does
// again once it is closed.
TEST_F(BlobEditTest, TheInnerEditShowsNoHintWhileOpen) {
  auto hintShown = [&] {
    THintInfo info;
    info.HintControl = edit_->InnerControl();
    return edit_->InnerControl()->Perform(CM_HINTSHOW, 0, LPARAM(&info)) == 0;
  };
  EXPECT_TRUE(hintShown());
  Open();
  EXPECT_FALSE(hintShown());
  Key(VK_ESCAPE);
  ExpectClosed();
  EXPECT_TRUE(hintShown());
}

TEST_F(BlobEditTest, TheImagePopupShowsThePictureAndClosesByItsKeys) {
  edit_->Properties()->SetBlobEditKind(bekPict);
  edit_->SetEditValue(Variant(BitmapValue(100, 50)));
  Open();
  auto* image = dynamic_cast<TvxPopupImage*>(edit_->PopupControl());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Picture()->Width(), 100);
  // The popup is sized to the picture.
  EXPECT_GE(image->Width(), 100);
  EXPECT_GE(image->Height(), 50);
  Key(VK_RETURN);
  ExpectClosed();

  // Deleting the picture and taking it with OK empties the value.
  Open();
  Chord(VK_SHIFT, VK_DELETE);
  ASSERT_TRUE(PumpUntil([&] { return vxPictureIsEmpty(*image->Picture()); }));
  edit_->OkButton()->Click();
  ExpectClosed();
  EXPECT_TRUE(VarIsNull(edit_->GetEditValue()) || VarToStr(edit_->GetEditValue()).empty());
}

// A picture pasted into the popup and taken with OK is told to the
// OnAssignPicture handler; the paste asks the editor's OnGetGraphicClass
// for its class, and the popup image takes the filter and transparency.
TEST_F(BlobEditTest, APastedPictureIsAssignedWithTheClassTheEditorGives) {
  TvxBlobEditProperties* p = edit_->Properties();
  p->SetBlobEditKind(bekPict);
  p->SetPictureFilter("Bitmaps (*.bmp)|*.bmp");
  p->SetPictureTransparency(gtOpaque);
  int assignedWidth = 0;
  p->OnAssignPicture = [&](TObject* sender, TPicture* picture) {
    EXPECT_EQ(sender, edit_);
    assignedWidth = picture->Width();
  };
  std::vector<bool> asked;
  edit_->OnGetGraphicClass = [&](TObject*, bool pasting, TvxGraphicClass& graphicClass) {
    asked.push_back(pasting);
    if (pasting) graphicClass = vxFindGraphicClass("TJPEGImage");
  };
  CopyBitmap(60, 30);

  Open();
  auto* image = dynamic_cast<TvxPopupImage*>(edit_->PopupControl());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Properties()->CustomFilter(), "Bitmaps (*.bmp)|*.bmp");
  EXPECT_EQ(image->Properties()->GraphicTransparency(), gtOpaque);
  Chord(VK_CONTROL, 'V');
  ASSERT_TRUE(PumpUntil([&] { return image->Picture()->Width() == 60; }));
  EXPECT_TRUE(dynamic_cast<TJPEGImage*>(image->Picture()->Graphic()));
  EXPECT_NE(std::find(asked.begin(), asked.end(), true), asked.end());
  EXPECT_EQ(assignedWidth, 0);
  Key(VK_RETURN);
  ExpectClosed();
  EXPECT_EQ(assignedWidth, 60);
}

// A picture is taken from the popup with the editor's leave (OnEditing);
// it is told to the editor's own OnAssignPicture handler, then to its
// repository item's, which may look at it but not set the value; then the
// editor asks leave again as for a change of its own (a data set would go
// into edit mode there) and stays modified. It keeps the class of the
// picture it took: none once the picture was deleted.
TEST_F(BlobEditTest, ATakenPictureIsToldThenLeaveToEditIsAsked) {
  TvxEditRepositoryItem shared(nullptr, TvxBlobEditProperties::ClassInfo());
  auto* item = static_cast<TvxCustomBlobEditProperties*>(shared.Properties());
  item->SetBlobEditKind(bekPict);
  edit_->SetRepositoryItem(&shared);
  std::vector<String> calls;
  const auto tell = [&](const String& who) {
    return [&calls, who, this](TObject*, TPicture* picture) {
      calls.push_back(who + " " + std::to_string(picture->Width()));
      edit_->SetEditValue(Null());
    };
  };
  edit_->Properties()->OnAssignPicture = tell("own");
  item->OnAssignPicture = tell("item");
  edit_->OnEditing = [&](TObject*, bool&) { calls.push_back("editing"); };
  TvxPopupImage* image = OpenAndPaste(60, 30);
  ASSERT_NE(image, nullptr);
  calls.clear();
  Key(VK_RETURN);
  ExpectClosed();
  EXPECT_EQ(calls, (std::vector<String>{"editing", "own 60", "item 60", "editing"}));
  TPicture taken;
  vxLoadPictureFromValue(taken, nullptr, edit_->GetEditValue());
  EXPECT_EQ(taken.Width(), 60) << "a handler set the value";
  EXPECT_TRUE(edit_->ModifiedAfterEnter());
  EXPECT_EQ(edit_->LastPictureClass(), vxFindGraphicClass("TBitmap"));

  Open();
  Chord(VK_SHIFT, VK_DELETE);
  ASSERT_TRUE(PumpUntil([&] { return vxPictureIsEmpty(*image->Picture()); }));
  Key(VK_RETURN);
  ExpectClosed();
  EXPECT_EQ(edit_->LastPictureClass(), nullptr);
  edit_->SetRepositoryItem(nullptr);
}

// With ImmediatePost what the popup gave is validated and posted: a
// picture stays the picture whatever the face shows (its text is no
// value), and a memo's text that the OnValidate handler rewrites is the
// value and what the memo shows.
TEST_F(BlobEditTest, AnImmediatePostValidatesWhatThePopupGave) {
  TvxBlobEditProperties* p = edit_->Properties();
  p->SetImmediatePost(true);
  p->SetBlobEditKind(bekPict);
  for (const TvxBlobPaintStyle style : {TvxBlobPaintStyle::bpsIcon, TvxBlobPaintStyle::bpsDefault}) {
    SCOPED_TRACE(int(style));
    p->SetBlobPaintStyle(style);
    edit_->SetEditValue(Null());
    ASSERT_NE(OpenAndPaste(60, 30), nullptr);
    Key(VK_RETURN);
    ExpectClosed();
    TPicture taken;
    vxLoadPictureFromValue(taken, nullptr, edit_->GetEditValue());
    EXPECT_EQ(taken.Width(), 60) << VarToStr(edit_->GetEditValue()).size();
  }

  p->SetBlobEditKind(bekMemo);
  p->OnValidate = [](TObject*, Variant& display, String&, bool&) {
    display = Variant("checked " + VarToStr(display));
  };
  edit_->SetEditValue(Variant(String("text")));
  Open();
  Chord(VK_CONTROL, VK_END);
  real_input::Type("x");
  ASSERT_TRUE(PumpUntil([&] { return MemoText() == "textx"; })) << MemoText();
  Chord(VK_CONTROL, VK_RETURN);
  ExpectClosed();
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "checked textx");
  EXPECT_EQ(MemoText(), "checked textx");
}

// A value a host hands the open popup memo directly, through its text
// entry, is the editor's value at once: the memo keeps what is typed in
// it, and Cancel does not take the value back.
TEST_F(BlobEditTest, AValueHandedToThePopupMemoIsTheEditorsValue) {
  edit_->Properties()->SetBlobEditKind(bekMemo);
  edit_->SetEditValue(Variant(String("old")));
  Open();
  real_input::Type("x");
  ASSERT_TRUE(PumpUntil([&] { return MemoText().size() == 4; })) << MemoText();
  const String typed = MemoText();
  auto* entry = Supports<IvxEditTextEntry>(edit_->PopupControl());
  ASSERT_NE(entry, nullptr);
  entry->StoreEditValueDirect(Variant(String("handed")));
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "handed");
  EXPECT_EQ(MemoText(), typed);
  Key(VK_ESCAPE);
  ExpectClosed();
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "handed");
}

// The picture popup's Load run after the popup has closed (as under its
// file dialog): the file chosen becomes the editor's value as if taken
// with OK, and the editor tells of the close with the load's reason. The
// dialog is answered by typing the file's path into it and pressing Enter.
TEST_F(BlobEditTest, APictureLoadedAfterThePopupClosedBecomesTheValue) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const String file = String(folder) + "qeblobload" + std::to_string(GetCurrentProcessId()) + ".bmp";
  {
    TBitmap bitmap;
    bitmap.SetSize(37, 21);
    bitmap.SaveToFile(file);
  }
  edit_->Properties()->SetBlobEditKind(bekPict);
  std::vector<int> reasons;
  edit_->Properties()->OnPopupClosed = [&](TObject*, int reason) { reasons.push_back(reason); };
  Open();
  auto* image = dynamic_cast<TvxPopupImage*>(edit_->PopupControl());
  ASSERT_NE(image, nullptr);
  Key(VK_ESCAPE);
  ExpectClosed();
  reasons.clear();
  static String typed;
  typed = file;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = real_input::ShownDialog();
    if (!dialog || typed.empty()) return;
    // The file name box of either form of the dialog.
    HWND name = GetDlgItem(dialog, 0x47C);
    if (!name) name = GetDlgItem(dialog, 0x480);
    if (!name) return;
    if (HWND inner = FindWindowExA(name, nullptr, "Edit", nullptr)) name = inner;
    SetForegroundWindow(dialog);
    SetFocus(name);
    SetWindowTextA(name, typed.c_str());
    typed.clear();
    real_input::Key(VK_RETURN);
  });
  image->LoadPicture();
  KillTimer(nullptr, timer);
  Pump();
  EXPECT_EQ(reasons, std::vector<int>{4});
  TPicture loaded;
  vxLoadPictureFromValue(loaded, nullptr, edit_->GetEditValue());
  EXPECT_EQ(loaded.Width(), 37) << "the loaded picture did not become the value";
  EXPECT_EQ(loaded.Height(), 21);
  DeleteFileA(file.c_str());
}

// With MemoAutoReplace a character the editor forwards to its popup (one
// typed into an embedded editor that the key opened) becomes the whole
// memo; without it the character is typed into the text. The memo takes
// the character case and OEM conversion.
TEST_F(BlobEditTest, ACharacterForwardedToThePopupReplacesTheMemo) {
  TvxBlobEditProperties* p = edit_->Properties();
  p->SetBlobEditKind(bekMemo);
  p->SetMemoCharCase(ecUpperCase);
  p->SetMemoOEMConvert(true);
  for (const bool replace : {true, false}) {
    SCOPED_TRACE(replace);
    p->SetMemoAutoReplace(replace);
    edit_->SetEditValue(Variant(String("OLD")));
    Open();
    PostMessageA(edit_->PopupWindow()->Handle(), VXM_FORWARDCHAR, 'q', 0);
    auto* memo = static_cast<TvxMemo*>(edit_->PopupControl());
    // The memo shows upper case, as typed and as set.
    ASSERT_TRUE(PumpUntil([&] { return MemoText().find('Q') != String::npos; })) << MemoText();
    if (replace)
      EXPECT_EQ(MemoText(), "Q");
    else
      EXPECT_EQ(MemoText().size(), 4u);
    EXPECT_EQ(memo->Properties()->CharCase(), ecUpperCase);
    EXPECT_TRUE(memo->Properties()->OEMConvert());
    Key(VK_ESCAPE);
    ExpectClosed();
  }
}

TEST_F(BlobEditTest, ReadOnlyValuesGetOnlyAClose) {
  edit_->Properties()->SetBlobEditKind(bekMemo);
  edit_->Properties()->SetReadOnly(true);
  edit_->SetEditValue(Variant(String("fixed")));
  Open();
  EXPECT_EQ(edit_->OkButton(), nullptr);
  EXPECT_EQ(edit_->CancelButton()->Caption(), "&Close");
  Key(VK_ESCAPE);
  ExpectClosed();
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "fixed");
}

TEST_F(BlobEditTest, TheFaceShowsThePlaceholderOrTheFirstLine) {
  TvxBlobEditProperties* p = edit_->Properties();
  p->SetBlobEditKind(bekMemo);
  p->SetBlobPaintStyle(TvxBlobPaintStyle::bpsDefault);
  EXPECT_EQ(p->GetDisplayTextFor(Variant(String("a\r\nb")), false, true), "(MEMO)");
  p->SetBlobPaintStyle(TvxBlobPaintStyle::bpsText);
  EXPECT_EQ(p->GetDisplayTextFor(Variant(String("a\r\nb")), false, true), "a");
  EXPECT_EQ(p->GetDisplayTextFor(Null(), false, true), "");
  p->SetBlobEditKind(bekOle);
  EXPECT_EQ(p->GetDisplayTextFor(Variant(String("x")), false, true), "OLE");
  // Without a popup kind nothing opens.
  edit_->SetFocus();
  Pump();
  Key(VK_F4);
  Pump();
  EXPECT_FALSE(edit_->PopupVisible());
  EXPECT_EQ(edit_->IconIndex(), 6);

  // The face keeps the value it shows as an icon: its native edit's text
  // is never taken for it.
  p->SetBlobEditKind(bekMemo);
  p->SetBlobPaintStyle(TvxBlobPaintStyle::bpsIcon);
  edit_->SetEditValue(Variant(String("kept")));
  Pump();
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "kept");
  EXPECT_EQ(edit_->IconIndex(), 3);
  // Also when the value came before the window.
  TForm later(nullptr);
  auto* other = new TvxBlobEdit(&later);
  other->SetParent(&later);
  other->SetBounds(20, 60, 160, 21);
  other->Properties()->SetBlobEditKind(bekPict);
  other->SetEditValue(Variant(String("bytes")));
  later.Show();
  Pump();
  EXPECT_EQ(other->IconIndex(), 5);
}

// The popup memo takes the editor's IME settings when it opens and when
// they change while it is shown; the settings, and the field a bound
// editor names, go through a form stream.
TEST_F(BlobEditTest, ThePopupMemoTakesTheImeSettings) {
  TvxBlobEditProperties* p = edit_->Properties();
  p->SetBlobEditKind(bekMemo);
  p->SetImeMode(imHira);
  p->SetImeName("Japanese IME");
  Open();
  auto* memo = dynamic_cast<TvxPopupMemo*>(edit_->PopupControl());
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Properties()->ImeMode(), imHira);
  EXPECT_EQ(memo->Properties()->ImeName(), "Japanese IME");
  p->SetImeMode(imClose);
  p->SetImeName("Korean IME");
  EXPECT_EQ(memo->Properties()->ImeMode(), imClose);
  EXPECT_EQ(memo->Properties()->ImeName(), "Korean IME");
  Key(VK_ESCAPE);
  ExpectClosed();

  RegisterControlClasses();
  TForm source(nullptr);
  auto* stored = new TvxBlobEdit(&source);
  stored->SetName("Notes");
  stored->Properties()->Assign(p);
  stored->Properties()->SetPictureGraphicClass(nullptr);
  stored->Properties()->SetMemoAutoReplace(true);
  stored->Properties()->SetMemoCharCase(ecLowerCase);
  stored->Properties()->SetPictureFilter("Icons|*.ico");
  auto* bound = new TvxDBBlobEdit(&source);
  bound->SetName("Bound");
  bound->DataBinding()->SetDataField("Text");
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(source);
  stream.SetPosition(0);
  TForm back(nullptr);
  ReadComponentTree(stream, back);
  auto* loaded = dynamic_cast<TvxBlobEdit*>(back.FindComponent("Notes"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Properties()->ImeMode(), imClose);
  EXPECT_EQ(loaded->Properties()->ImeName(), "Korean IME");
  EXPECT_EQ(loaded->Properties()->BlobEditKind(), bekMemo);
  EXPECT_EQ(loaded->Properties()->PictureGraphicClass(), nullptr);
  EXPECT_TRUE(loaded->Properties()->MemoAutoReplace());
  EXPECT_EQ(loaded->Properties()->MemoCharCase(), ecLowerCase);
  EXPECT_EQ(loaded->Properties()->PictureFilter(), "Icons|*.ico");
  auto* loadedBound = dynamic_cast<TvxDBBlobEdit*>(back.FindComponent("Bound"));
  ASSERT_NE(loadedBound, nullptr);
  EXPECT_EQ(loadedBound->DataBinding()->DataField(), "Text");
  EXPECT_EQ(loadedBound->Properties()->BlobEditKind(), bekAuto);
}

// Editors of automatic kind bound to the fields of a real table: none has
// data while the table is closed, so the kinds stay automatic and nothing
// opens; once it is open each takes its field's kind and shows the current
// record's value; a memo typed in the popup goes into the field.
TEST_F(BlobEditTest, AnAutomaticKindIsTheBoundFieldsKind) {
  testing_support::TempDir dir;
  const String file = dir.File("notes.tdb");
  CreateTomeDatabase(file, ParseTomeSchema(R"(
table Notes
  field Name string 20
  field Text memo
  field Photo graphic
  field Raw blob
)"));
  TTomeTable table(nullptr);
  table.SetDatabaseName(file);
  table.SetTableName("Notes");
  table.Open();
  table.Append();
  table.FieldByName("Name")->SetAsString("Ann");
  table.FieldByName("Text")->SetAsString("first line\r\nsecond");
  table.FieldByName("Photo")->SetAsString(BitmapValue(100, 50));
  table.FieldByName("Raw")->SetAsString(String("\x01\x02\x03", 3));
  table.Post();
  table.Append();
  table.FieldByName("Name")->SetAsString("Bob");
  table.Post();
  table.Close();

  TDataSource source(nullptr);
  source.SetDataSet(&table);
  const struct {
    const char* field;
    TvxBlobEditKind kind;
    TvxEditButtonKind button;
    int icon, iconWithout;
  } cases[] = {
      {"Text", bekMemo, bkDown, 3, 2},
      {"Photo", bekPict, bkDown, 5, 4},
      {"Raw", bekBlob, bkEllipsis, 1, 0},
      {"Name", bekBlob, bkEllipsis, 1, 1},
  };
  std::vector<TvxDBBlobEdit*> edits;
  for (const auto& c : cases) {
    auto* edit = new TvxDBBlobEdit(&form_);
    edit->SetParent(&form_);
    edit->SetBounds(200, 20 + 30 * int(edits.size()), 120, 21);
    edit->PopupWindow()->SetRunsModalLoop(false);
    edit->DataBinding()->SetDataSource(&source);
    edit->DataBinding()->SetDataField(c.field);
    edits.push_back(edit);
  }
  Pump();
  for (TvxDBBlobEdit* edit : edits) EXPECT_EQ(edit->Properties()->BlobEditKind(), bekAuto);
  edits[0]->SetFocus();
  Pump();
  Key(VK_F4);
  Pump();
  EXPECT_FALSE(edits[0]->PopupVisible());

  table.Open();
  Pump();
  for (size_t i = 0; i < edits.size(); ++i) {
    TvxBlobEditProperties* p = edits[i]->Properties();
    EXPECT_EQ(p->BlobEditKind(), cases[i].kind) << cases[i].field;
    EXPECT_EQ(p->Buttons()->ButtonAt(0)->Kind(), cases[i].button) << cases[i].field;
    EXPECT_EQ(edits[i]->IconIndex(), cases[i].icon) << cases[i].field;
  }
  table.Next();
  Pump();
  for (size_t i = 0; i < edits.size(); ++i) EXPECT_EQ(edits[i]->IconIndex(), cases[i].iconWithout) << cases[i].field;
  // A memo field's text is no large object the editor compares as text.
  EXPECT_FALSE(edits[0]->Properties()->IsTextBased(false));

  table.First();
  Pump();
  TvxDBBlobEdit* memo = edits[0];
  memo->Properties()->SetImmediatePost(true);
  Open(memo);
  EXPECT_EQ(MemoText(memo), "first line\r\nsecond");
  Chord(VK_CONTROL, VK_END);
  Key(VK_RETURN);
  real_input::Type("third");
  ASSERT_TRUE(PumpUntil([&] { return MemoText(memo) == "first line\r\nsecond\r\nthird"; }));
  Chord(VK_CONTROL, VK_RETURN);
  ExpectClosed(memo);
  EXPECT_EQ(table.State(), dsEdit);
  table.Post();
  table.Close();
  table.Open();
  EXPECT_EQ(table.FieldByName("Text")->AsString(), "first line\r\nsecond\r\nthird");
  Pump();
  EXPECT_EQ(VarToStr(memo->GetEditValue()), "first line\r\nsecond\r\nthird");

  // The table posted while the popup is open takes what the popup holds;
  // a Cancel after it changes nothing more.
  table.Edit();
  Open(memo);
  Chord(VK_CONTROL, VK_END);
  real_input::Type("x");
  ASSERT_TRUE(PumpUntil([&] { return MemoText(memo) == "first line\r\nsecond\r\nthirdx"; })) << MemoText(memo);
  table.Post();
  EXPECT_EQ(table.FieldByName("Text")->AsString(), "first line\r\nsecond\r\nthirdx");
  Key(VK_ESCAPE);
  ExpectClosed(memo);
  table.Close();
  table.Open();
  EXPECT_EQ(table.FieldByName("Text")->AsString(), "first line\r\nsecond\r\nthirdx");
}

// The OK and Cancel buttons take the place of the panel's close button,
// at the end of the panel away from the size grip: below the editor the
// grip is at the bottom right and the buttons stand at the bottom beside
// it; above, at the top. Opened by Alt+Down, then by a click on the
// drop-down button.
TEST_F(BlobEditTest, TheButtonsStandInThePanelBesideTheGrip) {
  edit_->Properties()->SetBlobEditKind(bekMemo);
  edit_->SetEditValue(Variant(String("text")));
  const auto expectButtons = [&](bool below) {
    TvxCustomEditPopupWindow* popup = edit_->PopupWindow();
    TvxButton* ok = edit_->OkButton();
    TvxButton* cancel = edit_->CancelButton();
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(popup->GripCorner(), below ? pgcBottomRight : pgcTopRight);
    EXPECT_TRUE(popup->CloseButtonRect().IsEmpty()) << "no close button beside OK and Cancel";
    const TRect grip = popup->GripRect(), c = cancel->BoundsRect(), o = ok->BoundsRect();
    EXPECT_LE(c.Right, grip.Left) << "beside the grip";
    EXPECT_GT(c.Right, grip.Left - c.Height()) << "and close to it";
    EXPECT_TRUE(c.Top < grip.Bottom && c.Bottom > grip.Top) << "in the grip's panel";
    EXPECT_EQ(o.Right + c.Height() / 3, c.Left);
    EXPECT_EQ(o.Top, c.Top);
    if (below) {
      EXPECT_GT(c.Top, popup->Height() / 2);
    } else {
      EXPECT_LT(c.Bottom, popup->Height() / 2);
    }
    const TAnchors anchors = below ? TAnchors(akRight | akBottom) : TAnchors(akTop | akRight);
    EXPECT_EQ(cancel->Anchors(), anchors);
    EXPECT_EQ(ok->Anchors(), anchors);
  };
  const auto clickDropDown = [&] {
    const TRect button = edit_->GetViewInfo()->ButtonsInfo[0]->Bounds;
    real_input::MouseTo(edit_->ClientToScreen(TPoint(button.Left + button.Width() / 2, button.Top + button.Height() / 2)),
                        true);
    ASSERT_TRUE(PumpUntil([&] { return edit_->PopupVisible(); }));
    Pump();
  };

  edit_->SetFocus();
  Pump();
  Chord(VK_MENU, VK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return edit_->PopupVisible(); }));
  Pump();
  {
    SCOPED_TRACE("below");
    expectButtons(true);
  }
  Key(VK_ESCAPE);
  ExpectClosed();

  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  form_.SetBounds(80, screenHeight - 100, 420, 90);
  Pump();
  clickDropDown();
  {
    SCOPED_TRACE("above");
    expectButtons(false);
  }
  Key(VK_ESCAPE);
  ExpectClosed();
}

// The popup memo shows in the editor's font and colour, the popup's font
// takes the font's size, the buttons the editor's look, and while it is
// open the memo and the buttons follow a new font or colour of the editor.
TEST_F(BlobEditTest, ThePopupFollowsTheEditorsFontAndColour) {
  edit_->Properties()->SetBlobEditKind(bekMemo);
  edit_->SetEditValue(Variant(String("text")));
  edit_->Style()->GetFont()->SetSize(12);
  edit_->SetColor(TColor(RGB(255, 255, 200)));
  Open();
  auto* memo = static_cast<TvxMemo*>(edit_->PopupControl());
  EXPECT_EQ(memo->Style()->GetFont()->Size(), 12);
  EXPECT_EQ(ColorToRGB(memo->Style()->GetColor()), RGB(255, 255, 200));
  EXPECT_EQ(edit_->PopupWindow()->Font()->Size(), 12);
  for (TvxButton* button : {edit_->OkButton(), edit_->CancelButton()})
    EXPECT_EQ(button->LookAndFeel()->Master(), edit_->Style()->GetLookAndFeel()) << "the buttons look as the editor";

  edit_->Style()->GetFont()->SetSize(14);
  edit_->SetColor(TColor(RGB(200, 255, 200)));
  Pump();
  EXPECT_EQ(memo->Style()->GetFont()->Size(), 14);
  EXPECT_EQ(ColorToRGB(memo->Style()->GetColor()), RGB(200, 255, 200));
  EXPECT_EQ(edit_->OkButton()->Font()->Size(), 14);
  EXPECT_EQ(edit_->CancelButton()->Font()->Size(), 14);
  Key(VK_ESCAPE);
  ExpectClosed();
}

// The editor's text is a memo's value, all of it; set, it is the value,
// and while the popup is open it is the open memo's change, which OK
// keeps. A picture has no text and takes none.
TEST_F(BlobEditTest, TheTextIsAMemosValue) {
  const auto text = [&] {
    char buffer[256] = {};
    GetWindowTextA(edit_->Handle(), buffer, sizeof buffer);
    return String(buffer);
  };
  edit_->Properties()->SetBlobEditKind(bekMemo);
  edit_->Properties()->SetBlobPaintStyle(TvxBlobPaintStyle::bpsText);
  edit_->SetEditValue(Variant(String("first\r\nsecond")));
  EXPECT_EQ(text(), "first\r\nsecond");
  EXPECT_TRUE(SetWindowTextA(edit_->Handle(), "new"));
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "new");

  Open();
  EXPECT_TRUE(SetWindowTextA(edit_->Handle(), "while open"));
  EXPECT_EQ(MemoText(), "while open");
  EXPECT_EQ(text(), "while open");
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "new");
  ASSERT_TRUE(edit_->OkButton()->Enabled());
  Chord(VK_CONTROL, VK_RETURN);
  ExpectClosed();
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "while open");
  // A text assigned where the editor may be changed is the open memo's
  // too, and read-only it is refused.
  Open();
  edit_->AssignTextIfEditable("assigned");
  EXPECT_EQ(MemoText(), "assigned");
  Chord(VK_CONTROL, VK_RETURN);
  ExpectClosed();
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), "assigned");
  edit_->Properties()->SetReadOnly(true);
  Open();
  edit_->AssignTextIfEditable("refused");
  EXPECT_EQ(MemoText(), "assigned");
  Key(VK_ESCAPE);
  ExpectClosed();
  edit_->Properties()->SetReadOnly(false);

  edit_->Properties()->SetBlobEditKind(bekPict);
  const String picture = BitmapValue(10, 10);
  edit_->SetEditValue(Variant(picture));
  EXPECT_EQ(text(), "");
  EXPECT_FALSE(SetWindowTextA(edit_->Handle(), "words"));
  EXPECT_EQ(VarToStr(edit_->GetEditValue()), picture);
}

// Keys typed on the closed editor open the popup, and the memo receives
// every one of them, the first included, where its caret stands (at the
// start of the text).
TEST_F(BlobEditTest, KeysTypedOnTheEditorAllReachThePopupMemo) {
  edit_->Properties()->SetBlobEditKind(bekMemo);
  edit_->SetEditValue(Variant(String("abc")));
  edit_->SetFocus();
  Pump();
  real_input::Type("xy");
  ASSERT_TRUE(PumpUntil([&] { return edit_->PopupVisible() && edit_->PopupControl(); }));
  PumpUntil([&] { return MemoText().find('y') != String::npos; });
  EXPECT_EQ(MemoText(), "xyabc");
  Key(VK_ESCAPE);
  ExpectClosed();
}

}  // namespace
