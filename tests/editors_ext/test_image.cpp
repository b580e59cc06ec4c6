// The image editor under Wine with real files: a JPEG picture made by
// Pillow loads, shows and saves (the CTest check after this program opens
// the saved file in Pillow); values with and without their header;
// damaged and truncated pictures refused with the picture kept; the
// clipboard; the menu's states; and where a large picture is drawn.
#include <gtest/gtest.h>

#include <fstream>

#include "editors/vxEditRepository.h"
#include "editors/vxEditorsModules.h"
#include "editors_ext/vxImage.h"
#include "platform/ui/Edit.h"
#include "support/RealInput.h"
#include "foundation/vdGDIPlusClasses.h"
#include "platform/FormStreams.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ControlClasses.h"
#include "support/TestSupport.h"

namespace {

using real_input::Pump;

String FileBytes(const String& path) {
  TFileStream file(path, fmOpenRead);
  String bytes(size_t(file.Size()), '\0');
  file.ReadBuffer(bytes.data(), int64_t(bytes.size()));
  return bytes;
}

String BuildFile(const char* name) { return testing_support::BinaryDir() + "\\tests\\editors_ext\\" + name; }

// A bitmap file of a w x h picture, red on its left half and blue on its
// right.
String TwoColourBitmap(int w, int h) {
  TBitmap bitmap;
  bitmap.SetSize(w, h);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(TRect(0, 0, w / 2, h));
  bitmap.Canvas()->Brush()->SetColor(clBlue);
  bitmap.Canvas()->FillRect(TRect(w / 2, 0, w, h));
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return String(stream.Bytes().begin(), stream.Bytes().end());
}

String WithHeader(const String& bytes) {
  const uint32_t n = uint32_t(bytes.size());
  const char header[8] = {1, 0, 0, 1, char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
  return String(header, 8) + bytes;
}

// A pixel of a menu item's picture as the menu draws it: through a device
// context of its own. CLR_INVALID when the picture cannot be selected.
COLORREF MenuPicturePixel(HBITMAP picture, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  const COLORREF c = old ? GetPixel(dc, x, y) : CLR_INVALID;
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

class ImageTest : public testing::Test {
 protected:
  ImageTest() {
    vxImageInitialize();
    form_.SetBounds(60, 60, 500, 400);
    image_ = new TvxImage(&form_);
    image_->SetParent(&form_);
    image_->SetBounds(20, 20, 160, 160);
    form_.Show();
    Pump();
  }
  ~ImageTest() override { vxImageFinalize(); }

  // The colour the editor shows at a client point.
  TColor ShownAt(int x, int y) {
    image_->Update();
    HDC dc = GetDC(image_->Handle());
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(image_->Handle(), dc);
    return TColor(c);
  }

  TvxFoundationModules foundation_;
  TvxEditorsModules editors_;
  TForm form_{nullptr};
  TvxImage* image_;
};

TEST_F(ImageTest, PillowsJpegLoadsShowsAndSaves) {
  image_->Properties()->SetGraphicClassName("tjpegimage");
  ASSERT_NE(image_->Properties()->GraphicClass(), nullptr);
  EXPECT_EQ(image_->Properties()->GraphicClassName(), "TJPEGImage");
  image_->Properties()->SetGraphicClassName("TNoSuchGraphic");
  EXPECT_EQ(image_->Properties()->GraphicClassName(), "TJPEGImage");

  const String jpeg = FileBytes(BuildFile("pillow_300x200.jpg"));
  image_->SetEditValue(Variant(jpeg));
  ASSERT_EQ(image_->PictureError(), "");
  ASSERT_TRUE(dynamic_cast<TJPEGImage*>(image_->Picture()->Graphic()));
  EXPECT_EQ(image_->Picture()->Width(), 300);
  EXPECT_EQ(image_->Picture()->Height(), 200);
  // The value is the file as it was loaded.
  EXPECT_EQ(VarToStr(image_->GetEditValue()), jpeg);

  // Shown scaled down in proportion and centred: red left, blue right.
  const TRect client = image_->GetViewInfo()->ClientRect;
  const TColor left = ShownAt(client.Left + 10, client.Top + client.Height() / 2);
  const TColor right = ShownAt(client.Right - 10, client.Top + client.Height() / 2);
  EXPECT_GT(GetRValue(left), 150);
  EXPECT_LT(GetBValue(left), 100);
  EXPECT_GT(GetBValue(right), 150);
  EXPECT_LT(GetRValue(right), 100);

  image_->Picture()->SaveToFile(BuildFile("saved_by_image_editor.jpg"));
  TPicture reread;
  reread.LoadFromFile(BuildFile("saved_by_image_editor.jpg"));
  EXPECT_EQ(reread.Width(), 300);
  EXPECT_EQ(reread.Height(), 200);
}

// A PNG picture with see-through rows, made by Pillow: the graphic class
// list offers the PNG class, the picture loads as it, shows over the
// editor's background, saves as PNG (the CTest check after this program
// opens the saved file in Pillow) and goes through a form stream.
TEST_F(ImageTest, PillowsPngLoadsShowsAndSaves) {
  std::vector<String> classes;
  for (TvxGraphicClass c : vxGetRegisteredGraphicClasses()) classes.push_back(c->Name);
  EXPECT_EQ(classes, (std::vector<String>{"TBitmap", "TIcon", "TMetafile", "TvdPNGImage", "TJPEGImage"}));
  image_->Properties()->SetGraphicClassName("tvdpngimage");
  EXPECT_EQ(image_->Properties()->GraphicClassName(), "TvdPNGImage");

  const String png = FileBytes(BuildFile("pillow_120x80.png"));
  image_->SetEditValue(Variant(png));
  ASSERT_EQ(image_->PictureError(), "");
  ASSERT_TRUE(dynamic_cast<TvdPNGImage*>(image_->Picture()->Graphic()));
  EXPECT_EQ(image_->Picture()->Width(), 120);
  EXPECT_EQ(image_->Picture()->Height(), 80);
  // The value is a PNG file of the picture.
  const String value = VarToStr(image_->GetEditValue());
  EXPECT_EQ(value.substr(0, 8), String("\x89PNG\r\n\x1a\n", 8));

  // Centred at its own size; its see-through rows show the background.
  image_->Style()->SetColor(clYellow);
  const TRect client = image_->GetViewInfo()->ClientRect;
  const int left = client.Left + (client.Width() - 120) / 2, top = client.Top + (client.Height() - 80) / 2;
  EXPECT_EQ(ShownAt(left + 20, top + 50), TColor(RGB(200, 30, 40)));
  EXPECT_EQ(ShownAt(left + 100, top + 50), TColor(RGB(30, 60, 200)));
  EXPECT_EQ(ShownAt(left + 20, top + 10), TColor(clYellow));
  EXPECT_EQ(ShownAt(left + 100, top + 10), TColor(clYellow));

  image_->Picture()->SaveToFile(BuildFile("saved_by_image_editor.png"));
  TPicture reread;
  reread.LoadFromFile(BuildFile("saved_by_image_editor.png"));
  EXPECT_TRUE(dynamic_cast<TvdPNGImage*>(reread.Graphic()));
  EXPECT_EQ(reread.Width(), 120);

  // The file dialogs offer PNG files for the class and save them as .png.
  EXPECT_EQ(GraphicFilter("TvdPNGImage"), "Portable Network Graphics (*.png)|*.png");
  EXPECT_EQ(GraphicExtension("TvdPNGImage"), "png");
  EXPECT_EQ(GraphicExtension("TJPEGImage"), "jpg");
  const String all = GraphicFilter("");
  EXPECT_EQ(all.substr(0, 5), "All (");
  EXPECT_NE(all.find("*.png"), String::npos);
  EXPECT_NE(all.find("*.bmp"), String::npos);

  // A form stream keeps the PNG picture.
  RegisterControlClasses();
  image_->SetName("Photo");
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(form_);
  stream.SetPosition(0);
  TForm back(nullptr);
  ReadComponentTree(stream, back);
  auto* loaded = dynamic_cast<TvxImage*>(back.FindComponent("Photo"));
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(dynamic_cast<TvdPNGImage*>(loaded->Picture()->Graphic()));
  EXPECT_EQ(loaded->Picture()->Height(), 80);
  EXPECT_EQ(loaded->Properties()->GraphicClassName(), "TvdPNGImage");
}

TEST_F(ImageTest, ValuesWithAndWithoutTheirHeader) {
  const String bitmap = TwoColourBitmap(30, 20);
  const struct {
    String value;
    int width;
  } cases[] = {
      {bitmap, 30},
      {WithHeader(bitmap), 30},
      {String(), 0},
      {WithHeader(String()), 0},
  };
  for (const auto& c : cases) {
    image_->SetEditValue(Variant(c.value));
    EXPECT_EQ(image_->Picture()->Width(), c.width) << c.value.size();
    EXPECT_EQ(image_->PictureError(), "") << c.value.size();
  }
  // Bytes in a byte array load the same way; the value reads back as the
  // bitmap file, without the header.
  image_->SetEditValue(VarArrayFromBytes(WithHeader(bitmap)));
  EXPECT_EQ(image_->Picture()->Height(), 20);
  EXPECT_EQ(VarToStr(image_->GetEditValue()), bitmap);
  image_->SetEditValue(Null());
  EXPECT_TRUE(VarIsNull(image_->GetEditValue()));
}

TEST_F(ImageTest, DamagedPicturesAreRefusedAndNothingIsLost) {
  const String jpeg = FileBytes(BuildFile("pillow_300x200.jpg"));
  const String bitmap = TwoColourBitmap(30, 20);
  String badHeader = WithHeader(bitmap);
  badHeader[4] = char(badHeader[4] + 1);  // a length that is not the rest
  String hugeBitmap = bitmap;
  hugeBitmap[18] = char(0xFF), hugeBitmap[19] = char(0xFF), hugeBitmap[20] = char(0xFF);  // width 16M
  image_->Properties()->SetGraphicClassName("TJPEGImage");
  const struct {
    const char* what;
    String value;
    const char* graphicClass;
  } cases[] = {
      {"truncated JPEG", jpeg.substr(0, jpeg.size() / 2), "TJPEGImage"},
      {"no JPEG at all", String(200, 'x'), "TJPEGImage"},
      {"JPEG with a wrong header length", badHeader, "TJPEGImage"},
      {"truncated bitmap", bitmap.substr(0, bitmap.size() - 10), "TBitmap"},
      {"bitmap claiming a huge width", hugeBitmap, "TBitmap"},
      {"icon of garbage", String("\0\0\1\0\1\0garbage", 14), "TIcon"},
      {"metafile of garbage", String(100, '\x01'), "TMetafile"},
  };
  for (const auto& c : cases) {
    image_->Properties()->SetGraphicClassName(c.graphicClass);
    image_->SetEditValue(Variant(bitmap));
    image_->SetEditValue(Variant(c.value));
    EXPECT_TRUE(vxPictureIsEmpty(*image_->Picture())) << c.what;
    EXPECT_NE(image_->PictureError(), "") << c.what;
    EXPECT_TRUE(VarIsNull(image_->GetEditValue())) << c.what;
  }

  // A decoder that fails with no error of the library's own (out of memory
  // for a picture that claims too much) empties the picture all the same.
  struct TFailingBitmap : TBitmap {
    void LoadFromStream(TStream&) override { throw std::bad_alloc(); }
  };
  static const TvxGraphicClassInfo failing{"TBitmap", [] { return std::make_unique<TFailingBitmap>(); }};
  image_->Properties()->SetGraphicClassName("TBitmap");
  image_->SetEditValue(Variant(bitmap));
  image_->OnGetGraphicClass = [](TObject*, bool, TvxGraphicClass& graphicClass) { graphicClass = &failing; };
  EXPECT_NO_THROW(image_->SetEditValue(Variant(bitmap)));
  EXPECT_TRUE(vxPictureIsEmpty(*image_->Picture()));
  EXPECT_NE(image_->PictureError(), "");
  image_->OnGetGraphicClass = nullptr;

  // A damaged file is refused with the picture kept.
  testing_support::TempDir dir;
  image_->Properties()->SetGraphicClassName("TBitmap");
  image_->SetEditValue(Variant(bitmap));
  {
    TFileStream out(dir.File("half.jpg"), fmCreate);
    out.WriteBuffer(jpeg.data(), int64_t(jpeg.size() / 2));
  }
  EXPECT_THROW(image_->Picture()->LoadFromFile(dir.File("half.jpg")), EInvalidGraphic);
  EXPECT_EQ(image_->Picture()->Width(), 30);
  EXPECT_EQ(VarToStr(image_->GetEditValue()), bitmap);
}

TEST_F(ImageTest, PicturesGoThroughTheClipboard) {
  image_->SetEditValue(Variant(TwoColourBitmap(40, 24)));
  image_->CopySelectionToClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));

  auto* other = new TvxImage(&form_);
  other->SetParent(&form_);
  other->SetBounds(200, 20, 100, 100);
  EXPECT_TRUE(other->CanPasteFromClipboard());
  other->PasteClipboardText();
  ASSERT_FALSE(vxPictureIsEmpty(*other->Picture()));
  EXPECT_EQ(other->Picture()->Width(), 40);
  EXPECT_EQ(other->Picture()->Height(), 24);
  TBitmap* pasted = other->Picture()->Bitmap();
  EXPECT_EQ(pasted->Canvas()->Pixel(5, 5) & 0xFFFFFF, TColor(clRed));
  EXPECT_EQ(pasted->Canvas()->Pixel(35, 5) & 0xFFFFFF, TColor(clBlue));

  // Pasted as JPEG when the class asks for it; cut empties the source.
  other->Properties()->SetGraphicClassName("TJPEGImage");
  other->PasteClipboardText();
  EXPECT_TRUE(dynamic_cast<TJPEGImage*>(other->Picture()->Graphic()));
  image_->CutSelectionToClipboard();
  EXPECT_TRUE(vxPictureIsEmpty(*image_->Picture()));

  // An icon class never pastes.
  other->Properties()->SetGraphicClassName("TIcon");
  EXPECT_FALSE(other->CanPasteFromClipboard());
}

// A picture pasted into an editor embedded in a host takes the class its
// properties give (their OnGetGraphicClass); the editor's own handler is
// for a standalone editor, which asks it instead.
TEST_F(ImageTest, AnEmbeddedEditorTakesThePastedClassFromItsProperties) {
  image_->SetEditValue(Variant(TwoColourBitmap(40, 24)));
  image_->CopySelectionToClipboard();
  std::vector<String> asked;
  const auto toJpeg = [&asked](const char* who) {
    return [&asked, who](TObject*, bool pasting, TvxGraphicClass& graphicClass) {
      asked.push_back(who);
      if (pasting) graphicClass = vxFindGraphicClass("TJPEGImage");
    };
  };
  auto* embedded = new TvxImage(&form_, true);
  embedded->SetParent(&form_);
  embedded->SetBounds(200, 20, 100, 100);
  embedded->Properties()->OnGetGraphicClass = toJpeg("properties");
  embedded->OnGetGraphicClass = toJpeg("editor");
  embedded->PasteClipboardText();
  EXPECT_TRUE(dynamic_cast<TJPEGImage*>(embedded->Picture()->Graphic()));
  EXPECT_EQ(asked, std::vector<String>{"properties"});

  asked.clear();
  image_->Properties()->OnGetGraphicClass = toJpeg("properties");
  image_->OnGetGraphicClass = toJpeg("editor");
  image_->PasteClipboardText();
  EXPECT_TRUE(dynamic_cast<TJPEGImage*>(image_->Picture()->Graphic()));
  EXPECT_EQ(asked, std::vector<String>{"editor"});
}

// A PNG that another program put on the clipboard in the "PNG" format
// alone is pasted with Ctrl+V: as a PNG picture for the PNG class, as a
// bitmap for the bitmap class.
TEST_F(ImageTest, APngOnTheClipboardIsPastedWithCtrlV) {
  const String png = FileBytes(BuildFile("pillow_120x80.png"));
  for (const char* className : {"TvdPNGImage", "TBitmap"}) {
    SCOPED_TRACE(className);
    image_->Properties()->SetGraphicClassName(className);
    image_->SetEditValue(Null());
    Clipboard()->SetAsBuffer(TClipboard::RegisterFormat("PNG"), png.data(), png.size());
    ASSERT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    image_->SetFocus();
    Pump();
    real_input::Chord(VK_CONTROL, 'V');
    Pump();
    ASSERT_FALSE(vxPictureIsEmpty(*image_->Picture()));
    EXPECT_EQ(image_->Picture()->Width(), 120);
    EXPECT_EQ(image_->Picture()->Height(), 80);
    if (String(className) == "TBitmap")
      EXPECT_TRUE(dynamic_cast<TBitmap*>(image_->Picture()->Graphic()));
    else
      EXPECT_TRUE(dynamic_cast<TvdPNGImage*>(image_->Picture()->Graphic()));
  }
}

// A picture pasted with Ctrl+V is told to the OnAssignPicture handler when
// the focus leaves the editor, which asks leave to edit and stays
// unmodified by the asking; an image with no graphic class keeps none
// through a form stream.
TEST_F(ImageTest, APastedPictureIsAssignedAndNoClassSurvivesAStream) {
  auto* next = new TEdit(&form_);
  next->SetName("Next");
  next->SetParent(&form_);
  next->SetBounds(200, 20, 100, 21);
  TPicture* assigned = nullptr;
  int assignedWidth = 0, editing = 0;
  image_->Properties()->OnAssignPicture = [&](TObject* sender, TPicture* picture) {
    EXPECT_EQ(sender, image_);
    assigned = picture;
    assignedWidth = picture->Width();
  };
  image_->OnEditing = [&](TObject*, bool& allow) {
    ++editing;
    allow = true;
  };
  TvxImage source(nullptr);
  source.SetEditValue(Variant(TwoColourBitmap(44, 22)));
  source.CopySelectionToClipboard();
  image_->SetFocus();
  Pump();
  real_input::Chord(VK_CONTROL, 'V');
  Pump();
  ASSERT_EQ(image_->Picture()->Width(), 44);
  EXPECT_EQ(assigned, nullptr);
  const int editingBefore = editing;
  real_input::MouseTo(next->ClientToScreen(TPoint(10, 10)), true);
  ASSERT_TRUE(real_input::PumpUntil([&] { return assigned != nullptr; }));
  EXPECT_EQ(assigned, image_->Picture());
  EXPECT_EQ(assignedWidth, 44);
  EXPECT_GT(editing, editingBefore);

  RegisterControlClasses();
  image_->SetName("Photo");
  image_->Properties()->SetGraphicClass(nullptr);
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(form_);
  stream.SetPosition(0);
  TForm back(nullptr);
  ReadComponentTree(stream, back);
  auto* loaded = dynamic_cast<TvxImage*>(back.FindComponent("Photo"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Properties()->GraphicClass(), nullptr);
  // The default class is written as nothing and comes back as itself.
  image_->Properties()->SetGraphicClassName("TBitmap");
  TMemoryStream again;
  TWriter(again).WriteRootComponent(form_);
  const String bytes(again.Bytes().begin(), again.Bytes().end());
  EXPECT_EQ(bytes.find("GraphicClassName"), String::npos);
  again.SetPosition(0);
  TForm back2(nullptr);
  ReadComponentTree(again, back2);
  EXPECT_EQ(dynamic_cast<TvxImage*>(back2.FindComponent("Photo"))->Properties()->GraphicClassName(), "TBitmap");
}

TEST_F(ImageTest, TheMenuFollowsThePictureAndTheClass) {
  TPopupMenu* menu = image_->GetPopupMenu();
  // One of the editor's components, made once.
  EXPECT_EQ(menu->Owner(), image_);
  EXPECT_EQ(menu, image_->GetPopupMenu());
  ASSERT_EQ(menu->Count(), 9);
  // The standard items show the pictures of the menu's image list by their
  // tags, 16 pixels square, each with more than the menu's colour in it.
  TCustomImageList* images = menu->Images();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->Count(), 6);
  EXPECT_EQ(images->Width(), 16);
  for (int i : {0, 1, 2, 3, 5, 6}) {
    const int tag = i < 4 ? i : i - 1;
    EXPECT_EQ(menu->Items(i)->ImageIndex(), tag) << i;
    EXPECT_EQ(menu->Items(i)->Bitmap(), nullptr) << i;
    TBitmap drawn;
    drawn.SetPixelFormat(pf24bit);
    drawn.SetSize(16, 16);
    drawn.Canvas()->Brush()->SetColor(clMenu);
    drawn.Canvas()->FillRect(TRect(0, 0, 16, 16));
    images->Draw(drawn.Canvas(), 0, 0, tag);
    // The pictures' magenta ground is their transparent colour: it is not
    // drawn.
    int inked = 0, magenta = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const COLORREF c = GetPixel(drawn.Canvas()->Handle(), x, y);
        inked += c != GetSysColor(COLOR_MENU);
        magenta += c == RGB(0xFF, 0x00, 0xFF);
      }
    EXPECT_GT(inked, 20) << i;
    EXPECT_EQ(magenta, 0) << i;
  }
  EXPECT_EQ(menu->Items(8)->Bitmap(), nullptr);
  const auto states = [&] {
    image_->PreparePopupMenu(menu);
    String s;
    for (int i = 0; i < menu->Count(); ++i)
      s += !menu->Items(i)->Visible() ? '-' : menu->Items(i)->Enabled() ? 'E' : 'd';
    return s;
  };
  image_->SetEditValue(Null());
  EXPECT_EQ(states().substr(0, 7), "ddEd" "EEd");
  EXPECT_EQ(menu->Items(5)->Caption(), "&Load...");
  image_->SetEditValue(Variant(TwoColourBitmap(10, 10)));
  EXPECT_EQ(states().substr(0, 7), "EEEE" "EEE");
  // An icon cannot be cut or copied.
  image_->Properties()->SetGraphicClassName("TIcon");
  EXPECT_EQ(states().substr(0, 2), "dd");
  // Items left out of the layout are hidden, their separator too.
  image_->Properties()->PopupMenuLayout()->SetMenuItems((1 << pmiCut) | (1 << pmiCopy));
  EXPECT_EQ(states(), "dd-------");
  image_->Properties()->SetReadOnly(true);
  image_->Properties()->PopupMenuLayout()->SetMenuItems(63);
  image_->Properties()->SetGraphicClassName("TBitmap");
  EXPECT_EQ(states().substr(0, 7), "dEdd" "EdE");
}

// The custom item shows the layout's glyph, its bottom-left colour in the
// menu's colour; the glyph goes through a form stream, and without one the
// item has no picture.
TEST_F(ImageTest, TheCustomItemShowsItsGlyph) {
  TBitmap glyph;
  glyph.SetSize(16, 16);
  glyph.Canvas()->Brush()->SetColor(clYellow);
  glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
  glyph.Canvas()->Brush()->SetColor(clGreen);
  glyph.Canvas()->FillRect(TRect(4, 4, 12, 12));
  TvxPopupMenuLayout* layout = image_->Properties()->PopupMenuLayout();
  layout->SetMenuItems(127);
  layout->SetCustomMenuItemCaption("&Scan...");
  layout->SetCustomMenuItemGlyph(&glyph);
  glyph.Canvas()->Brush()->SetColor(clRed);
  glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));  // the layout keeps its own copy

  TPopupMenu* menu = image_->GetPopupMenu();
  image_->PreparePopupMenu(menu);
  TMenuItem* custom = menu->Items(8);
  EXPECT_EQ(custom->Caption(), "&Scan...");
  EXPECT_TRUE(custom->Visible());
  EXPECT_TRUE(menu->Items(7)->Visible());
  ASSERT_NE(custom->Bitmap(), nullptr);
  EXPECT_EQ(MenuPicturePixel(custom->Bitmap(), 8, 8), COLORREF(RGB(0, 128, 0)));
  EXPECT_EQ(MenuPicturePixel(custom->Bitmap(), 1, 1), GetSysColor(COLOR_MENU));
  EXPECT_EQ(MenuPicturePixel(custom->Bitmap(), 0, 15), GetSysColor(COLOR_MENU));

  // Read back from a form stream, the layout has the same glyph.
  RegisterControlClasses();
  image_->SetName("Scanned");
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(form_);
  stream.SetPosition(0);
  TForm back(nullptr);
  ReadComponentTree(stream, back);
  auto* loaded = dynamic_cast<TvxImage*>(back.FindComponent("Scanned"));
  ASSERT_NE(loaded, nullptr);
  TvxPopupMenuLayout* loadedLayout = loaded->Properties()->PopupMenuLayout();
  EXPECT_EQ(loadedLayout->CustomMenuItemCaption(), "&Scan...");
  ASSERT_TRUE(loadedLayout->HasCustomMenuItemGlyph());
  EXPECT_EQ(loadedLayout->CustomMenuItemGlyph()->Canvas()->Pixel(8, 8) & 0xFFFFFF, TColor(clGreen));
  EXPECT_EQ(loadedLayout->MenuItems(), 127);

  // Without a glyph, no picture.
  layout->SetCustomMenuItemGlyph(nullptr);
  EXPECT_FALSE(layout->HasCustomMenuItemGlyph());
  image_->PreparePopupMenu(menu);
  EXPECT_EQ(custom->Bitmap(), nullptr);
}

// Picks the last item of the context menu that shows next: End and Enter
// typed into the menu once it is open.
class TLastMenuItemPicker {
 public:
  TLastMenuItemPicker() { timer_ = SetTimer(nullptr, 0, 50, &Tick); }
  ~TLastMenuItemPicker() { KillTimer(nullptr, timer_); }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || !(info.flags & GUI_INMENUMODE)) return;
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    INPUT keys[4] = {};
    const WORD vks[4] = {VK_END, VK_END, VK_RETURN, VK_RETURN};
    for (int i = 0; i < 4; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wVk = vks[i];
      keys[i].ki.dwFlags = i % 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
  }
  UINT_PTR timer_;
};

// The custom item picked from the context menu opened with a right click
// runs the editor's own handler, then a repository item's.
TEST_F(ImageTest, TheCustomItemRunsTheOwnThenTheRepositoryHandler) {
  {
    std::vector<TObject*> picked;
    image_->Properties()->PopupMenuLayout()->SetMenuItems(127);
    image_->Properties()->OnCustomClick = [&](TObject* sender) { picked.push_back(sender); };
    TLastMenuItemPicker picker;
    image_->SetFocus();
    Pump();
    real_input::RightClick(image_->ClientToScreen(TPoint(40, 40)));
    ASSERT_TRUE(real_input::PumpUntil([&] { return !picked.empty(); }));
    EXPECT_EQ(picked, std::vector<TObject*>{image_});
  }
  std::vector<String> calls;
  image_->Properties()->OnCustomClick = [&](TObject*) { calls.push_back("own"); };
  TvxEditRepositoryItem shared(nullptr, TvxImageProperties::ClassInfo());
  image_->Properties()->PopupMenuLayout()->SetMenuItems(127);
  shared.Properties()->Assign(image_->Properties());
  image_->SetRepositoryItem(&shared);
  static_cast<TvxCustomImageProperties*>(shared.Properties())->OnCustomClick = [&](TObject*) {
    calls.push_back("item");
  };
  TPopupMenu* menu = image_->GetPopupMenu();
  image_->PreparePopupMenu(menu);
  menu->Items(8)->Click();
  EXPECT_EQ(calls, (std::vector<String>{"own", "item"}));
  calls.clear();
  image_->SetRepositoryItem(nullptr);
  image_->FireCustomClick();
  EXPECT_EQ(calls, std::vector<String>{"own"});
}

TEST_F(ImageTest, ALargePictureIsScaledOrScrolled) {
  // 300 x 200 in a 150 x 150 client area: 150 x 100, 25 pixels down.
  const TRect around = image_->GetViewInfo()->ClientRect;
  image_->SetBounds(20, 20, 150 + 160 - around.Width(), 150 + 160 - around.Height());
  image_->SetEditValue(Variant(TwoColourBitmap(300, 200)));
  const TRect client = image_->GetViewInfo()->ClientRect;
  ASSERT_EQ(client.Width(), 150);
  ASSERT_EQ(client.Height(), 150);
  EXPECT_EQ(ShownAt(client.Left + 5, client.Top + 25 + 2), TColor(clRed));
  EXPECT_EQ(ShownAt(client.Right - 5, client.Top + 124 - 2), TColor(clBlue));
  EXPECT_NE(ShownAt(client.Left + 5, client.Top + 25 - 3), TColor(clRed));
  EXPECT_NE(ShownAt(client.Left + 5, client.Top + 125 + 3), TColor(clRed));
  EXPECT_FALSE(image_->IsHScrollBarShown());

  // At its own size, not centred, the scroll bars take it over.
  image_->Properties()->SetProportional(false);
  image_->Properties()->SetCenter(false);
  Pump();
  EXPECT_TRUE(image_->IsHScrollBarShown());
  EXPECT_TRUE(image_->IsVScrollBarShown());
  // The bars take their room from the client area, and the picture stays
  // inside what is left.
  const TRect inside = image_->GetViewInfo()->ClientRect;
  EXPECT_EQ(inside.Width(), 150 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(inside.Height(), 150 - GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(ShownAt(inside.Left + 5, inside.Top + 5), TColor(clRed));
  EXPECT_NE(ShownAt(inside.Right + 2, inside.Top + 5), TColor(clRed));
}

}  // namespace
