/*
 * Derives the BLOB editor's choices from plain values and keys, with no control state. A field
 * type becomes a provider kind, and that becomes an editor kind. The editor kind, with a value and
 * a paint style, gives the face's text and icon index. vxBlobDisplayTextFor sends memos through
 * vxGetBlobDisplayText, which reads text or byte arrays through vxBlobValueBytes. The popup key
 * rule stands apart.
 */
#include "editors_ext/vxBlobEditRules.h"

#include "editors/vxEditConsts.h"
#include "editors/vxVariants.h"

namespace {

// The virtual-key codes of the keys the popup reacts to.
enum : uint16_t { kKeyEnter = 0x0D, kKeyEscape = 0x1B, kKeyUp = 0x26, kKeyDown = 0x28, kKeyF4 = 0x73 };

// Cuts at the first CR or LF, so "ab\r\ncd" gives "ab"; with no break, npos keeps the whole text.
String FirstLine(const String& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

int vxBlobKindOfFieldType(TFieldType type) {
  switch (type) {
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob:
      return vxBlobKindMemo;
    case ftGraphic:
      return vxBlobKindGraphic;
    case ftParadoxOle:
    case ftDBaseOle:
      return vxBlobKindOle;
    default:
      // Any other BLOB type is raw bytes; a type that is not a BLOB is none.
      return IsBlobType(type) ? vxBlobKindBlob : vxBlobKindNone;
  }
}

TvxBlobEditKind vxBlobEditKindOf(int blobKind) {
  switch (blobKind) {
    case vxBlobKindGraphic:
      return bekPict;
    case vxBlobKindMemo:
      return bekMemo;
    case vxBlobKindOle:
      return bekOle;
    default:
      return bekBlob;
  }
}

bool vxBlobValueIsTextOrBytes(const Variant& value) {
  return VarIsStr(value) || VarType(value) == (varArray | varByte);
}

String vxBlobValueBytes(const Variant& value) {
  if (VarIsStr(value)) return VarToStr(value);
  if (VarType(value) == (varArray | varByte)) return VarArrayToBytes(value);
  return String();
}

String vxGetBlobDisplayText(const Variant& value, TvxBlobEditKind kind, TvxBlobPaintStyle style, bool editing) {
  if (editing && kind == bekMemo && VarIsStr(value)) return VarToStr(value);
  if (style == TvxBlobPaintStyle::bpsDefault) {
    if (kind == bekMemo) return vxFetchResString(VarIsNull(value) ? vxSBlobMemoEmpty : vxSBlobMemo);
    if (kind == bekPict) return vxFetchResString(VarIsNull(value) ? vxSBlobPictureEmpty : vxSBlobPicture);
    return String();
  }
  if (style == TvxBlobPaintStyle::bpsText && kind == bekMemo && vxBlobValueIsTextOrBytes(value)) return FirstLine(vxBlobValueBytes(value));
  return String();
}

String vxBlobDisplayTextFor(const Variant& value, TvxBlobEditKind kind, TvxBlobPaintStyle style, bool full) {
  // Null wins over every kind. For memos, full is passed on as the editing flag.
  if (VarIsNull(value)) return String();
  switch (kind) {
    case bekMemo:
      return vxGetBlobDisplayText(value, kind, style, full);
    case bekPict:
      return vxFetchResString(vxSBlobPicture);
    case bekOle:
      return "OLE";
    case bekBlob:
      return "BLOB";
    default:
      return String();
  }
}

int vxBlobIconIndex(TvxBlobEditKind kind, const Variant& value) {
  // For example, a picture with a value gives 4 + 1 = 5, and a Null memo gives 2 + 0 = 2.
  const int base = kind == bekMemo ? 2 : kind == bekPict ? 4 : kind == bekOle ? 6 : 0;
  return base + (vxVarIsNullOrEmptyText(value) ? 0 : 1);
}

int vxBlobPopupCloseKey(uint16_t key, bool ctrl, bool alt, bool enterCloses, bool alwaysSaveData) {
  // Alt+F4 matches none of these clauses and, not being Enter, yields 0. Escape always cancels,
  // even with alwaysSaveData.
  if ((key == kKeyF4 && !alt) || key == kKeyEscape || (alt && (key == kKeyUp || key == kKeyDown)))
    return alwaysSaveData && key != kKeyEscape ? 1 : 2;
  if (key == kKeyEnter && (enterCloses || ctrl)) return 1;
  return 0;
}
