// The BLOB editor's rules on values and keys alone, portable: the text and
// the icon its face shows, and which keys close its popup and how.
#pragma once

#include <cstdint>

#include "platform/Fields.h"
#include "platform/Text.h"
#include "platform/Variant.h"

enum TvxBlobEditKind { bekAuto, bekMemo, bekPict, bekOle, bekBlob };
// Scoped: the button painters name a paint style bpsDefault too.
enum class TvxBlobPaintStyle { bpsDefault, bpsIcon, bpsText };

// The kinds of large values a data field holds, as default-values providers
// answer them: 0 none (not a large value), 1 raw bytes, 2 a picture, 3 memo
// text, 4 an OLE object.
enum : int { vxBlobKindNone, vxBlobKindBlob, vxBlobKindGraphic, vxBlobKindMemo, vxBlobKindOle };
int vxBlobKindOfFieldType(TFieldType type);
// The editor's kind for a provider's kind of large value: raw bytes for
// none (and anything unknown).
TvxBlobEditKind vxBlobEditKindOf(int blobKind);

// A text value, or a byte array (the bytes taken as text).
bool vxBlobValueIsTextOrBytes(const Variant& value);
// The value's bytes: a text as it is, a byte array's bytes; else empty.
String vxBlobValueBytes(const Variant& value);

// The face's text: the whole memo while editing it; with bpsDefault
// "(memo)"/"(MEMO)" or "(picture)"/"(PICTURE)" for Null/a value; with
// bpsText a memo's first line; else nothing.
String vxGetBlobDisplayText(const Variant& value, TvxBlobEditKind kind, TvxBlobPaintStyle style, bool editing);

// The face's text where the editor is not the one editing: empty for
// Null and for a kind not yet resolved; a memo as vxGetBlobDisplayText;
// "(PICTURE)", "OLE" or "BLOB".
String vxBlobDisplayTextFor(const Variant& value, TvxBlobEditKind kind, TvxBlobPaintStyle style, bool full);

// The index of the face's icon in the BLOB image list: 2 for a memo, 4 for
// a picture, 6 for an OLE object, 0 otherwise; one more when the value is
// neither Null nor an empty text.
int vxBlobIconIndex(TvxBlobEditKind kind, const Variant& value);

// What a key does in the popup: 0 nothing, 1 close and keep (OK), 2 close
// and drop (Cancel). F4 without Alt, Escape, and Alt+Up or Alt+Down close:
// with OK when alwaysSaveData is on and the key is not Escape. Enter
// closes with OK when enterCloses is set or Ctrl is held.
int vxBlobPopupCloseKey(uint16_t key, bool ctrl, bool alt, bool enterCloses, bool alwaysSaveData);
