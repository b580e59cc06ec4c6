// The GDI+ binding where GDI+ cannot be loaded (the test runs with the
// library switched off): every query tries to load it again, a picture's
// stream is not read, and the PNG graphic stays empty without an error.
#include <gtest/gtest.h>

#include "foundation/vdGDIPlusClasses.h"

TEST(GdiPlusAbsent, NothingIsReadAndNothingRaised) {
  vdGDIPlusAPIInitialize();
  vdGDIPlusClassesInitialize();
  EXPECT_FALSE(vdGpIsLibraryAvailable());
  EXPECT_FALSE(vdGpIsLibraryAvailable());
  TMemoryStream bytes;
  bytes.WriteBuffer("\x89PNG\r\n\x1a\n and more than fourteen bytes", 40);
  bytes.SetPosition(3);
  Gdiplus::GpBitmap* image = nullptr;
  EXPECT_NO_THROW(image = vdGpImageFromStream(bytes));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(bytes.Position(), 3);

  TvdPNGImage png;
  bytes.SetPosition(0);
  EXPECT_NO_THROW(png.LoadFromStream(bytes));
  EXPECT_TRUE(png.Empty());
  EXPECT_EQ(png.Width(), 0);
  vdGDIPlusClassesFinalize();
  vdGDIPlusAPIFinalize();
}
