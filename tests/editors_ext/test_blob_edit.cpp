// The BLOB editor under Wine with real keys: its popup opens with the memo
// and with the image, and closes by its keys, keeping or dropping what was
// edited; read-only values get only a Close button; a picture sizes its
// popup; the face's texts.
#include <gtest/gtest.h>

#include "editors/vxEditorsModules.h"
#include "editors_ext/vxBlobEdit.h"
#include "foundation/RealInput.h"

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

  void Open() {
    edit_->SetFocus();
    Pump();
    Key(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return edit_->PopupVisible(); }));
    ASSERT_TRUE(PumpUntil([&] { return edit_->PopupControl() && edit_->PopupControl()->IsFocusedWithInner(); }));
  }
  void ExpectClosed() { EXPECT_TRUE(PumpUntil([&] { return !edit_->PopupVisible(); })); }
  String MemoText() { return static_cast<TvxMemo*>(edit_->PopupControl())->Lines()->Text(); }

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

}  // namespace
