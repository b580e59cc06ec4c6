#include "skins/vdSkinPicture.h"

void TvdSkinPicture::LoadFromBytes(const std::vector<uint8_t>& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  stream.SetPosition(0);
  LoadFromStream(stream);
}
