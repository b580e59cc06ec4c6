/*
 * Shared plumbing for the shell controls: a counted module start-up and shut-down, shell32 entry
 * points bound at start, and helpers over the shell namespace API for paths, names, attributes,
 * detail columns, context menus and file info. TModuleState, reached only through State(), holds
 * the start-up count, whether OLE came up, the critical section that serialises SHGetFileInfoA and
 * the bound entry points. vxShellCommonInitialize must run before any helper that reads the entry
 * points or takes the file-info lock, and vxShellCommonFinalize undoes it once the count falls
 * back to zero. Text from the shell arrives as STRRET or VARIANT and becomes a WideString, then
 * ANSI code-page text where the controls keep String. TvxShellNameFont finds a fallback face for
 * names the current font cannot draw.
 */
#include "shell/vxShellCommon.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <mutex>

#include "shell/vxShellComboBox.h"
#include "shell/vxShellControls.h"
#include "shell/vxShellListView.h"

// The event and source bits the views register with are the system's.
static_assert(vxShellChangeSources == (SHCNRF_InterruptLevel | SHCNRF_ShellLevel | SHCNRF_NewDelivery));
static_assert(vxShellChangeEvents == (SHCNE_RENAMEITEM | SHCNE_CREATE | SHCNE_DELETE | SHCNE_MKDIR | SHCNE_RMDIR |
                                      SHCNE_ATTRIBUTES | SHCNE_UPDATEDIR | SHCNE_UPDATEITEM | SHCNE_UPDATEIMAGE |
                                      SHCNE_RENAMEFOLDER));
static_assert(vxEnumFolders == SHCONTF_FOLDERS && vxEnumNonFolders == SHCONTF_NONFOLDERS &&
              vxEnumIncludeHidden == SHCONTF_INCLUDEHIDDEN);

namespace {

// The module's one shared state; its fields are valid only between the first initialize and the
// matching last finalize.
struct TModuleState {
  // How many initializes are not yet matched by a finalize; only the step from 0 to 1 and back
  // does any work.
  int initCount = 0;
  bool oleInitialized = false;
  CRITICAL_SECTION fileInfoLock{};
  HMODULE shellLibrary = nullptr;
  TvxShellEntryPoints entryPoints;
};

// A function-local static, so it is built on first use whatever order the modules start in.
TModuleState& State() {
  static TModuleState state;
  return state;
}

// A missing export leaves the entry null; every caller tests the entry before calling it and falls
// back otherwise.
template <class F>
void Bind(HMODULE library, F& entry, const char* name) {
  entry = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// -1 means the shell has not been asked yet. Two threads may both see -1 and ask; each stores the
// answer it got, so the first caller after the store gets that answer without a shell call.
int CachedIconIndex(std::atomic<int>& cache, const char* path, DWORD attributes, UINT flags) {
  int index = cache.load();
  if (index != -1) return index;
  SHFILEINFOA info{};
  vxShellGetFileInfo(path, attributes, &info, sizeof(info), flags);
  cache.store(info.iIcon);
  return info.iIcon;
}

// One cache for each dummy icon kind, filled on first request.
std::atomic<int> dummyFileIcon{-1}, dummyFolderIcon{-1}, dummyOpenFolderIcon{-1};

// Reads from the executable's own resources; the zeroed buffer gives an empty string for a missing
// id, and longer texts are cut at 255 characters.
String LoadResString(UINT id) {
  char text[256] = {};
  LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof(text));
  return text;
}

// The text of a column value the shell gives as a VARIANT.
WideString VariantText(VARIANT& value) {
  WideString text;
  if (SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BSTR)) && value.vt == VT_BSTR && value.bstrVal)
    text = reinterpret_cast<const char16_t*>(value.bstrVal);
  VariantClear(&value);
  return text;
}

String WideToAnsiText(const WideString& text) { return vdWideToAnsiString(text, CP_ACP); }

String ShellDetailsText(SHELLDETAILS& details) { return WideToAnsiText(vxShellStrRetToText(details.str, nullptr)); }

// Only the justify bits count; any format other than right or center maps to left.
TAlignment ColumnAlignment(int format) {
  switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
      return taRightJustify;
    case LVCFMT_CENTER:
      return taCenter;
    default:
      return taLeftJustify;
  }
}

}  // namespace

// Returns silently on success; otherwise throws with the system's text for the code, or with the
// code as eight hex digits when the system has no text for it.
void vxOleCheck(HRESULT result) {
  if (SUCCEEDED(result)) return;
  char text[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, DWORD(result), 0, text,
                 sizeof(text), nullptr);
  String message = Trim(text);
  if (message.empty()) message = Format("OLE error %.8X", {uint32_t(result)});
  throw EOleSysError(message, result);
}

// --- Module ------------------------------------------------------------------------------

void vxShellCommonInitialize() {
  TModuleState& state = State();
  // Nested calls only raise the count.
  if (state.initCount++ > 0) return;
  // Records whether OLE came up, so finalize uninitialises only what this call initialised.
  state.oleInitialized = SUCCEEDED(OleInitialize(nullptr));
  InitializeCriticalSection(&state.fileInfoLock);
  // If the library cannot be loaded, every entry stays null and the helpers use their fallbacks.
  state.shellLibrary = LoadLibraryA("shell32.dll");
  TvxShellEntryPoints& e = state.entryPoints;
  if (HMODULE lib = state.shellLibrary) {
    Bind(lib, e.GetFolderLocation, "SHGetFolderLocation");
    Bind(lib, e.GetPathFromIDListA, "SHGetPathFromIDListA");
    Bind(lib, e.GetPathFromIDListW, "SHGetPathFromIDListW");
    // These four entries are bound by ordinal, not by name.
    Bind(lib, e.SHChangeNotifyRegister, MAKEINTRESOURCEA(2));
    Bind(lib, e.SHChangeNotifyDeregister, MAKEINTRESOURCEA(4));
    Bind(lib, e.SHChangeNotification_Lock, MAKEINTRESOURCEA(644));
    Bind(lib, e.SHChangeNotification_Unlock, MAKEINTRESOURCEA(645));
  }
}

void vxShellCommonFinalize() {
  TModuleState& state = State();
  // A finalize without a matching initialize does nothing, and the count never goes below zero.
  if (state.initCount == 0 || --state.initCount > 0) return;
  // Worker threads and the allocator go first, while the library and OLE they may use are still
  // there.
  vxShellStopGathererThreads();
  vxShellReleaseAllocator();
  // Cleared entries send later callers to the fallbacks instead of into an unloaded library.
  state.entryPoints = {};
  if (state.shellLibrary) FreeLibrary(state.shellLibrary);
  state.shellLibrary = nullptr;
  DeleteCriticalSection(&state.fileInfoLock);
  if (state.oleInitialized) OleUninitialize();
  state.oleInitialized = false;
}

// Start-up order of the shell modules, common first; the vxShellControls entry has an empty
// finalize.
const std::vector<TvxModule>& vxShellModules() {
  static const std::vector<TvxModule> modules = {
      {"vxShellCommon", vxShellCommonInitialize, vxShellCommonFinalize},
      {"vxShellListView", vxShellListViewInitialize, vxShellListViewFinalize},
      {"vxShellComboBox", vxShellComboBoxInitialize, vxShellComboBoxFinalize},
      // The shell tree and its settings, for forms that hold one.
      {"vxShellControls", vxRegisterShellClasses, [] {}},
  };
  return modules;
}

const TvxShellEntryPoints& vxShellEntryPoints() { return State().entryPoints; }

// --- Namespace functions -------------------------------------------------------------

// The shell compares the items: two parses of one path need not give the
// same bytes.
bool vxShellIsBelowRoot(PCItemIDList root, PCItemIDList list) {
  // Shortens a copy of list to the root's depth and lets the desktop compare that prefix with
  // root. Example: root of 2 items, list of 4, so two parent steps leave a 2-item prefix. A root
  // of 0 items (the desktop) holds everything.
  const int rootCount = vxPidlItemCount(root);
  if (vxPidlItemCount(list) < rootCount) return false;
  if (rootCount == 0) return true;
  PItemIDList prefix = vxPidlCopy(list);
  for (int count = vxPidlItemCount(list); count > rootCount; --count) {
    PItemIDList parent = vxPidlParent(prefix);
    vxPidlFree(prefix);
    prefix = parent;
  }
  TScopeExit freePrefix([&] { vxPidlFree(prefix); });
  TvxComPtr<IShellFolder> desktop = vxShellGetDesktopFolder();
  // CompareIDs puts the ordering in the low 16 bits of its result; zero there means the two lists
  // name the same item.
  return uint16_t(desktop->CompareIDs(0, vxNativePidl(root), vxNativePidl(prefix))) == 0;
}

// With WC_NO_BEST_FIT_CHARS, an unmappable character is reported as lossy instead of silently
// replaced. Empty text gives true with empty ansi; a failed size query leaves ansi empty.
bool vxWideToAnsiExact(const WideString& text, String& ansi) {
  ansi.clear();
  if (text.empty()) return true;
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  BOOL lossy = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), nullptr, 0, nullptr, &lossy);
  if (size <= 0 || lossy) return false;
  ansi.resize(size_t(size));
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), ansi.data(), size, nullptr, &lossy);
  return !lossy;
}

// Unmappable characters become '?', so the result is always of the code page but may not read back
// as the name; empty when the conversion yields nothing.
String vxShellNameToAnsi(const WideString& text) {
  if (text.empty()) return String();
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), nullptr, 0, "?", nullptr);
  if (size <= 0) return String();
  String ansi(size_t(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), ansi.data(), size, "?", nullptr);
  return ansi;
}

// True when text is exactly the code-page form of name and that form does not convert back to
// name, meaning characters were lost on the way.
bool vxShellIsStandInName(const String& text, const WideString& name) {
  return text == vdWideToAnsiString(name, 0) && vdAnsiToWideString(text, CP_ACP) != name;
}

// attributes is in and out: the caller sets the bits it asks for, and the shell may clear those
// that do not hold. False for a null folder or a failed call.
bool vxShellItemAttributes(IShellFolder* folder, PCItemIDList item, SFGAOF& attributes) {
  LPCITEMIDLIST items[1] = {vxNativePidl(item)};
  return folder && SUCCEEDED(folder->GetAttributesOf(1, items, &attributes));
}

const int vxShellFolderIds[28] = {0,    0x1D, 0x0A, 0x19, 0x2E, 0x1F, 0x17, 0x16, 0x18, 0x2D,
                                  0x03, 0x00, 0x10, 0x11, 0x04, 0x06, 0x14, 0x22, 0x0D, 0x27,
                                  0x13, 0x28, 0x26, 0x02, 0x08, 0x0B, 0x07, 0x15};

// Throws rather than returning a null folder, so callers may use the result directly.
TvxComPtr<IShellFolder> vxShellGetDesktopFolder() {
  TvxComPtr<IShellFolder> desktop;
  vxOleCheck(SHGetDesktopFolder(&desktop));
  if (!desktop) vxOleCheck(E_FAIL);
  return desktop;
}

// A wide string is freed with the shell allocator and its pointer cleared, so a second call on the
// same STRRET returns empty instead of freeing twice.
WideString vxShellStrRetToText(STRRET& strRet, PCItemIDList item) {
  switch (strRet.uType) {
    case STRRET_WSTR: {
      WideString text;
      if (strRet.pOleStr) text = reinterpret_cast<const char16_t*>(strRet.pOleStr);
      if (IMalloc* allocator = vxShellAllocator()) allocator->Free(strRet.pOleStr);
      strRet.pOleStr = nullptr;
      return text;
    }
    case STRRET_OFFSET: {
      // The characters lie inside the item's first element: read no
      // further than its end.
      if (!item) return {};
      // The first two bytes of an item list are the size of its first element, little endian; the
      // offset and the loop stay below that end.
      const auto* bytes = reinterpret_cast<const uint8_t*>(item);
      const size_t end = size_t(bytes[0] | bytes[1] << 8);
      size_t length = 0;
      while (strRet.uOffset + length < end && bytes[strRet.uOffset + length]) ++length;
      if (strRet.uOffset >= end) return {};
      return vdAnsiToWideString(std::string_view(reinterpret_cast<const char*>(bytes) + strRet.uOffset, length),
                                CP_ACP);
    }
    case STRRET_CSTR:
      // The inline buffer holds MAX_PATH characters, so strnlen stops there even when no
      // terminator is present.
      return vdAnsiToWideString(vdDecodeAnsiString(std::string_view(strRet.cStr, strnlen(strRet.cStr, MAX_PATH)), 0),
                                CP_ACP);
    default:
      return {};
  }
}

// Tries the bound wide entry first, then the bound ANSI entry, then the directly imported ANSI
// function; empty for null, for a failed call and for an item with no path.
WideString vxPidlToPath(PCItemIDList list) {
  if (!list) return {};
  const TvxShellEntryPoints& e = State().entryPoints;
  WideString path;
  if (e.GetPathFromIDListW) {
    wchar_t wide[MAX_PATH + 1] = {};
    if (!e.GetPathFromIDListW(vxNativePidl(list), wide)) return {};
    path = reinterpret_cast<const char16_t*>(wide);
  } else {
    char ansi[MAX_PATH + 1] = {};
    if (!(e.GetPathFromIDListA ? e.GetPathFromIDListA : SHGetPathFromIDListA)(vxNativePidl(list), ansi)) return {};
    path = vdAnsiToWideString(ansi, CP_ACP);
  }
  // Some shells answer a virtual folder with its parsing name, which is no
  // file-system path.
  return path.starts_with(u"::") ? WideString() : path;
}

// SHGDN_INFOLDER gives the name within its parent only, not a path; empty on a null folder or
// failure.
WideString vxShellGetItemName(IShellFolder* folder, PCItemIDList item) {
  STRRET name{};
  if (!folder || FAILED(folder->GetDisplayNameOf(vxNativePidl(item), SHGDN_INFOLDER, &name))) return {};
  return vxShellStrRetToText(name, item);
}

namespace {

// Whether dc's font has a glyph for every character of text.
bool HasGlyphs(HDC dc, const WideString& text) {
  // GGI_MARK_NONEXISTING_GLYPHS marks each missing glyph as 0xFFFF, so any such index means the
  // font cannot draw the whole text.
  std::vector<WORD> glyphs(text.size());
  return GetGlyphIndicesW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), glyphs.data(),
                          GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
         std::find(glyphs.begin(), glyphs.end(), WORD(0xFFFF)) == glyphs.end();
}

// The system's default face, then the faces its font link list names
// ("file,face" each, in the order the system tries them).
const std::vector<std::wstring>& FallbackFaces() {
  // Built once. Each link entry has the form "file,face[,more]"; the part after the first comma,
  // up to the next, is kept. Example: "a.ttf,Some Face,128" gives "Some Face". Entries without a
  // comma are skipped.
  static const std::vector<std::wstring> faces = [] {
    const WideString face = AnsiToWide(SystemDefaultFace());
    std::vector<std::wstring> list{std::wstring(face.begin(), face.end())};
    wchar_t links[4096] = {};
    // One character is kept back so the zeroed buffer always ends the multi-string with a double
    // terminator.
    DWORD size = sizeof links - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink",
                     list[0].c_str(), RRF_RT_REG_MULTI_SZ, nullptr, links, &size) != ERROR_SUCCESS)
      return list;
    for (const wchar_t* link = links; *link; link += wcslen(link) + 1) {
      std::wstring entry = link;
      const size_t comma = entry.find(L',');
      if (comma == std::wstring::npos) continue;
      entry = entry.substr(comma + 1);
      list.push_back(entry.substr(0, entry.find(L',')));
    }
    return list;
  }();
  return faces;
}

}  // namespace

// Every font the cache created is deleted here, so returned fonts must not outlive this object.
TvxShellNameFont::~TvxShellNameFont() {
  for (const auto& [look, font] : fonts_) DeleteObject(font);
}

// Looks fonts up by the exact bytes of the LOGFONT; a new look creates and keeps a new font.
HFONT TvxShellNameFont::Font(const LOGFONTW& look) {
  for (const auto& [made, font] : fonts_)
    if (memcmp(&made, &look, sizeof look) == 0) return font;
  fonts_.emplace_back(look, CreateFontIndirectW(&look));
  return fonts_.back().second;
}

// Null when the name is empty or the current font draws all of it, so the caller keeps its own
// font. Otherwise returns the first face that draws every character, or the first face tried when
// none does. The device context's font is restored after each probe.
HFONT TvxShellNameFont::For(HDC dc, const WideString& name) {
  if (name.empty() || HasGlyphs(dc, name)) return nullptr;
  const HGDIOBJ own = GetCurrentObject(dc, OBJ_FONT);
  LOGFONTW look{};
  if (!GetObjectW(own, sizeof look, &look)) return nullptr;
  // DEFAULT_CHARSET lets the font mapper choose by face name instead of the charset of the current
  // font.
  look.lfCharSet = DEFAULT_CHARSET;
  HFONT chosen = nullptr;
  for (const std::wstring& face : FallbackFaces()) {
    // The whole name field is compared when a font is looked for again.
    std::fill(std::begin(look.lfFaceName), std::end(look.lfFaceName), L'\0');
    lstrcpynW(look.lfFaceName, face.c_str(), LF_FACESIZE);
    HFONT font = Font(look);
    if (!chosen) chosen = font;
    SelectObject(dc, font);
    const bool whole = HasGlyphs(dc, name);
    SelectObject(dc, own);
    if (whole) return font;
  }
  return chosen;
}

// At prepaint it asks for per-item notifications; it returns true only at item prepaint, and not
// when another handler already chose to skip the default drawing.
bool TvxShellNameFont::ItemsTurn(TMessage& m) {
  const NMCUSTOMDRAW& cd = m.NotifyAs<NMCUSTOMDRAW>();
  if (cd.dwDrawStage == CDDS_PREPAINT) m.Result |= CDRF_NOTIFYITEMDRAW;
  return cd.dwDrawStage == CDDS_ITEMPREPAINT && !(m.Result & CDRF_SKIPDEFAULT);
}

// Sets the new-font result flag only when a fallback face was chosen.
void TvxShellNameFont::DrawName(TMessage& m, const WideString& name) {
  const HDC dc = m.NotifyAs<NMCUSTOMDRAW>().hdc;
  if (HFONT font = For(dc, name)) {
    SelectObject(dc, font);
    m.Result |= CDRF_NEWFONT;
  }
}

// Usable only after module start-up has initialised the critical section.
void TvxShellFileInfoLock::lock() { EnterCriticalSection(&State().fileInfoLock); }
void TvxShellFileInfoLock::unlock() { LeaveCriticalSection(&State().fileInfoLock); }

TvxShellFileInfoLock& vxShellFileInfoLock() {
  static TvxShellFileInfoLock lock;
  return lock;
}

// Serialises every SHGetFileInfoA call. pathOrList is read as a path, or as an item list when
// flags include SHGFI_PIDL.
DWORD_PTR vxShellGetFileInfo(const void* pathOrList, DWORD attributes, SHFILEINFOA* info, UINT size, UINT flags) {
  std::lock_guard<TvxShellFileInfoLock> lock(vxShellFileInfoLock());
  return SHGetFileInfoA(static_cast<const char*>(pathOrList), attributes, info, size, flags);
}

// With SHGFI_USEFILEATTRIBUTES the shell answers from the name and attributes alone, so the dummy
// path need not exist.
int vxShellDummyFileIconIndex() {
  return CachedIconIndex(dummyFileIcon, "C:\\VXDUMMYFILE.TXT", FILE_ATTRIBUTE_NORMAL,
                         SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
}

int vxShellDummyFolderIconIndex() {
  return CachedIconIndex(dummyFolderIcon, "C:\\VXDUMMYFOLDER", FILE_ATTRIBUTE_DIRECTORY,
                         SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
}

int vxShellDummyOpenFolderIconIndex() {
  return CachedIconIndex(dummyOpenFolderIcon, "C:\\VXDUMMYFOLDER", FILE_ATTRIBUTE_DIRECTORY,
                         SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | SHGFI_OPENICON);
}

namespace {

// The file system's answer for a folder's path: whether it holds an entry
// of the kinds the flags ask for. False for a path that is none. Asked in
// the long form, which a folder deeper than MAX_PATH needs.
bool ProbeFolderEntries(const WideString& folderPath, uint32_t enumFlags) {
  // Entries that carry a hidden, system or directory attribute outside the
  // accepted ones do not count.
  DWORD accepted = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  // Example: with folders asked and hidden not, directories count and excluded is just HIDDEN;
  // with neither, excluded is HIDDEN and DIRECTORY. SYSTEM is always in accepted, so it is never
  // excluded.
  if (enumFlags & SHCONTF_FOLDERS) accepted |= FILE_ATTRIBUTE_DIRECTORY;
  if (enumFlags & SHCONTF_INCLUDEHIDDEN) accepted |= FILE_ATTRIBUTE_HIDDEN;
  const DWORD excluded = ~accepted & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY);
  bool any = false;
  vxShellForEachEntry(std::wstring(folderPath.begin(), folderPath.end()), [&](std::wstring_view, DWORD attributes) {
    // Returning false from the visitor stops the walk at the first entry that counts.
    any = (attributes & excluded) == 0;
    return !any;
  });
  return any;
}

// The file-system folder an item stands for: its for-parsing name in its
// folder when the desktop takes it back and a directory is there; empty
// otherwise. (A list relative to another folder than the desktop would
// name something else taken as absolute.)
WideString FileSystemFolderOf(IShellFolder* folder, PCItemIDList item) {
  STRRET parsing{};
  // Takes the for-parsing name, checks that the desktop can parse it back into a list, then
  // requires a directory at that path.
  if (FAILED(folder->GetDisplayNameOf(vxNativePidl(item), SHGDN_FORPARSING, &parsing))) return WideString();
  const WideString path = vxShellStrRetToText(parsing, item);
  TvxComPtr<IShellFolder> desktop;
  LPITEMIDLIST parsed = nullptr;
  if (path.empty() || FAILED(SHGetDesktopFolder(&desktop)) || !desktop ||
      FAILED(desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(path.c_str())),
                                       nullptr, &parsed, nullptr)) ||
      !parsed)
    return WideString();
  // The parsed list only proves the name parses; it is freed at once.
  vxPidlFree(parsed);
  const DWORD attributes = GetFileAttributesW(vxShellLongFormPath(std::wstring(path.begin(), path.end())).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return WideString();
  return path;
}

}  // namespace

// Examples: "C:\a" becomes "\\?\C:\a", "\\srv\share" becomes "\\?\UNC\srv\share", and an already
// prefixed path is returned unchanged.
std::wstring vxShellLongFormPath(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\", 0) == 0) return path;
  return path.rfind(L"\\\\", 0) == 0 ? L"\\\\?\\UNC\\" + path.substr(2) : L"\\\\?\\" + path;
}

// False only when the folder cannot be opened; true when the walk ends or the visitor stops it.
bool vxShellForEachEntry(const std::wstring& folder, const std::function<bool(std::wstring_view, DWORD)>& visit) {
  // A search handle (FindFirstFile) would keep others from renaming or
  // deleting the folder while it is open; a handle of the folder's own
  // that shares deletion does not. Opened in the long form, which a folder
  // deeper than MAX_PATH needs.
  const HANDLE handle = CreateFileW(vxShellLongFormPath(folder).c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  TScopeExit close([handle] { CloseHandle(handle); });
  alignas(8) unsigned char buffer[16 * 1024];
  // The first query uses the restart class to begin at the first entry; later ones continue. The
  // loop ends when a query fails, which includes there being no more entries.
  for (FILE_INFO_BY_HANDLE_CLASS kind = FileFullDirectoryRestartInfo;
       GetFileInformationByHandleEx(handle, kind, buffer, sizeof(buffer)); kind = FileFullDirectoryInfo) {
    for (size_t at = 0;;) {
      // Entries in the buffer are chained by NextEntryOffset; zero marks the last one of this
      // batch.
      const auto* entry = reinterpret_cast<const FILE_FULL_DIR_INFO*>(buffer + at);
      const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      // The dot entries never reach the visitor.
      if (name != L"." && name != L".." && !visit(name, entry->FileAttributes)) return true;
      if (entry->NextEntryOffset == 0) break;
      at += entry->NextEntryOffset;
    }
  }
  return true;
}

// The last item of list is taken as relative to folder. False unless that item is a folder.
bool vxShellHasSubItems(IShellFolder* folder, PCItemIDList list, uint32_t enumFlags) {
  if (!folder || !list) return false;
  PCItemIDList item = vxPidlLastItem(list);
  SFGAOF attributes = SFGAO_FOLDER;
  if (!vxShellItemAttributes(folder, item, attributes) || !(attributes & SFGAO_FOLDER)) return false;
  const auto hasSubFolder = [&] {
    SFGAOF asked = SFGAO_HASSUBFOLDER;
    return vxShellItemAttributes(folder, item, asked) && (asked & SFGAO_HASSUBFOLDER);
  };
  // Without non-folders only subfolders matter, and the SFGAO_HASSUBFOLDER attribute answers that.
  if (!(enumFlags & SHCONTF_NONFOLDERS)) return hasSubFolder();

  // The file system answers fastest.
  const WideString path = FileSystemFolderOf(folder, item);
  // For a file-system folder the directory listing decides, and the shell is not asked further.
  if (!path.empty()) return ProbeFolderEntries(path, enumFlags);

  // Otherwise the attribute is tried first, then the folder is bound and asked for just one item.
  if (hasSubFolder()) return true;
  TvxComPtr<IShellFolder> child;
  if (FAILED(folder->BindToObject(vxNativePidl(item), nullptr, IID_PPV_ARGS(&child))) || !child) return false;
  TvxComPtr<IEnumIDList> enumerator;
  // S_FALSE from EnumObjects also means no items, so only S_OK goes on.
  if (child->EnumObjects(nullptr, enumFlags, &enumerator) != S_OK || !enumerator) return false;
  LPITEMIDLIST first = nullptr;
  ULONG fetched = 0;
  const bool any = enumerator->Next(1, &first, &fetched) == S_OK && fetched == 1;
  vxPidlFree(first);
  return any;
}

// Tries four routes in turn; ReleaseAndGetAddressOf drops any earlier result before each attempt,
// and a success that gives a null interface counts as a failure.
HRESULT vxShellGetDetailsInterface(IShellFolder* folder, PCItemIDList item, TvxComPtr<IShellDetails>& details) {
  details.Reset();
  if (!folder) return E_NOINTERFACE;
  LPCITEMIDLIST items[1] = {vxNativePidl(item)};
  auto out = [&details] { return reinterpret_cast<void**>(details.ReleaseAndGetAddressOf()); };
  if (SUCCEEDED(folder->QueryInterface(IID_IShellDetails, out())) && details) return S_OK;
  if (SUCCEEDED(folder->GetUIObjectOf(nullptr, 0, items, IID_IShellDetails, nullptr, out())) && details) return S_OK;
  if (SUCCEEDED(folder->CreateViewObject(nullptr, IID_IShellDetails, out())) && details) return S_OK;
  if (SUCCEEDED(folder->GetUIObjectOf(nullptr, item ? 1 : 0, items, IID_IShellDetails, nullptr, out())) && details)
    return S_OK;
  details.Reset();
  return E_NOINTERFACE;
}

// list is null unless the call succeeds; the caller frees it.
HRESULT vxShellGetFolderLocation(HWND window, int csidl, PItemIDList& list) {
  list = nullptr;
  LPITEMIDLIST found = nullptr;
  const TvxShellEntryPoints& e = State().entryPoints;
  // Systems before version 5 have no SHGetFolderLocation; nor has a shell
  // library that could not be bound.
  const HRESULT result = vdWin32MajorVersion() >= 5 && e.GetFolderLocation
                             ? e.GetFolderLocation(window, csidl, nullptr, 0, &found)
                             : SHGetSpecialFolderLocation(window, csidl, &found);
  list = reinterpret_cast<PItemIDList>(found);
  return result;
}

// Converts through local time and DOS date and time, so a time outside the DOS date range gives
// -1.0 like any other failure.
TDateTime vxShellFileTimeToDateTime(const FILETIME& fileTime) {
  FILETIME local;
  WORD date = 0, time = 0;
  TDateTime value;
  if (!FileTimeToLocalFileTime(&fileTime, &local) || !FileTimeToDosDateTime(&local, &date, &time) ||
      !TryFileDateToDateTime(int32_t(uint32_t(date) << 16 | time), value))
    return -1.0;
  return value;
}

// items are relative to folder. Nothing is shown for a null folder, no items, or a shell that
// gives no menu.
void vxShellShowContextMenu(HWND window, IShellFolder* folder, const std::vector<PCItemIDList>& items,
                            TPoint screenPoint) {
  if (!folder || items.empty()) return;
  std::unique_ptr<PCItemIDList, void (*)(PCItemIDList*)> array(vxPidlArrayFromList(items),
                                                               [](PCItemIDList* a) { vxPidlFree(a); });
  if (!array) return;
  TvxComPtr<IContextMenu> menu;
  if (FAILED(folder->GetUIObjectOf(window, UINT(items.size()), reinterpret_cast<LPCITEMIDLIST*>(array.get()),
                                   IID_IContextMenu, nullptr, reinterpret_cast<void**>(menu.GetAddressOf()))) ||
      !menu)
    return;
  HMENU popup = CreatePopupMenu();
  // Command ids start at 1, so the verb offset sent on is the returned id minus 1.
  if (FAILED(menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_NORMAL))) {
    DestroyMenu(popup);
    return;
  }
  TvxComPtr<IContextMenu2> menu2;
  std::unique_ptr<TvxContextMenuMessageWindow> owner;
  // With IContextMenu2, a message window owns the menu so the shell can draw and measure its
  // owner-drawn items.
  if (SUCCEEDED(menu.As(&menu2)) && menu2) owner = std::make_unique<TvxContextMenuMessageWindow>(menu2.Get());
  const int command = int(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.X, screenPoint.Y, 0,
                                         owner ? owner->Handle() : window, nullptr));
  // TPM_RETURNCMD returns 0 when the menu is cancelled, and then nothing is invoked.
  if (command != 0) {
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof(invoke);
    invoke.hwnd = window;
    invoke.lpVerb = MAKEINTRESOURCEA(command - 1);
    invoke.nShow = SW_SHOWNORMAL;
    menu->InvokeCommand(&invoke);
  }
  // The menu handle is destroyed on every path once it has been created.
  DestroyMenu(popup);
}

// The shell's menu draws and fills its own items.
void TvxContextMenuMessageWindow::HandleMessage(TMessage& m) {
  using B = TBaseCall;
  using W = TvxContextMenuMessageWindow;
  static constexpr TMessageEntry<W> table[] = {
      {WM_DRAWITEM, B::Instead, &W::MenuItemMessage},
      {WM_MEASUREITEM, B::Instead, &W::MenuItemMessage},
      {WM_INITMENUPOPUP, B::Instead, &W::MenuPopupMessage},
  };
  // Messages not in the table go to the base window's handler.
  RunMessageTable(this, table, m.Msg, m, [this, &m] { TvxMessageWindow::HandleMessage(m); });
}

void TvxContextMenuMessageWindow::MenuItemMessage(TMessage& m) {
  menu_->HandleMenuMsg(m.Msg, m.WParam, m.LParam);
  // Owner-draw and measure messages are reported as handled.
  m.Result = 1;
}

void TvxContextMenuMessageWindow::MenuPopupMessage(TMessage& m) {
  menu_->HandleMenuMsg(m.Msg, m.WParam, m.LParam);
  m.Result = 0;
}

// --- Options -----------------------------------------------------------------------------

void TvxShellOptions::Assign(const TPersistent* source) {
  // A source that is not shell options goes to the base Assign. Tool-tip goes through its setter
  // so its change event fires; one owner notification follows all the copies.
  const auto* options = dynamic_cast<const TvxShellOptions*>(source);
  if (!options) return TPersistent::Assign(source);
  contextMenus_ = options->contextMenus_;
  showFolders_ = options->showFolders_;
  showHidden_ = options->showHidden_;
  showNonFolders_ = options->showNonFolders_;
  SetShowToolTip(options->showToolTip_);
  trackShellChanges_ = options->trackShellChanges_;
  NotifyOwner();
}

// These setters notify the owner even when the value is unchanged.
void TvxShellOptions::SetShowFolders(bool value) {
  showFolders_ = value;
  NotifyOwner();
}

void TvxShellOptions::SetShowNonFolders(bool value) {
  showNonFolders_ = value;
  NotifyOwner();
}

void TvxShellOptions::SetShowHidden(bool value) {
  showHidden_ = value;
  NotifyOwner();
}

void TvxShellOptions::SetShowToolTip(bool value) {
  if (showToolTip_ == value) return;
  showToolTip_ = value;
  if (OnShowToolTipChanged) OnShowToolTipChanged(this);
}

// Nothing is sent before the owner has a window handle.
void TvxShellOptions::NotifyOwner() {
  if (owner_ && owner_->HandleAllocated()) SendMessageA(owner_->Handle(), VXSM_OPTIONSCHANGED, 0, 0);
}

// --- Detail columns ------------------------------------------------------------------------

TvxDetailItem& TvxShellDetails::AddColumn() { return items_.emplace_back(); }

// Three routes: the columns of IShellFolder2, those of IShellDetails, or a fixed set. Widths are
// the shell's character counts times charWidth.
void TvxShellDetails::Build(int charWidth, IShellFolder* folder, bool fileSystem) {
  Clear();
  if (!folder) return;
  auto add = [&](SHELLDETAILS& details, int id) {
    TvxDetailItem& column = AddColumn();
    column.Text = ShellDetailsText(details);
    column.Width = details.cxChar * charWidth;
    column.Alignment = ColumnAlignment(details.fmt);
    column.ColumnId = id;
  };

  TvxComPtr<IShellFolder2> folder2;
  if (SUCCEEDED(folder->QueryInterface(IID_PPV_ARGS(&folder2))) && folder2) {
    bool seenDefault = false;
    for (UINT i = 0;; ++i) {
      SHELLDETAILS details{};
      if (FAILED(folder2->GetDetailsOf(nullptr, i, &details))) break;
      SHCOLSTATEF state = 0;
      if (FAILED(folder2->GetDefaultColumnState(i, &state))) {
        add(details, int(i));
        continue;
      }
      const bool onByDefault = state & SHCOLSTATE_ONBYDEFAULT;
      // A column that is hidden or off by default is not added, but its title string is still
      // converted to free it.
      if (onByDefault && !(state & SHCOLSTATE_HIDDEN))
        add(details, int(i));
      else
        vxShellStrRetToText(details.str, nullptr);  // frees the shell's title
      // Systems before XP list their extra columns after the default ones.
      if (!onByDefault && seenDefault && !vdIsWinXPOrLater()) break;
      seenDefault = seenDefault || onByDefault;
    }
    return;
  }

  TvxComPtr<IShellDetails> shellDetails;
  if (FAILED(vxShellGetDetailsInterface(folder, nullptr, shellDetails))) {
    struct Fixed {
      int chars, id;
      TAlignment alignment;
    };
    // Name, then three more; a folder outside the file system gets only the name column. Titles
    // come from consecutive resource ids starting at vxShellNameColumnTitleId.
    static constexpr Fixed fixed[] = {{25, 0, taLeftJustify}, {10, 1, taRightJustify}, {10, 2, taLeftJustify},
                                      {14, 3, taLeftJustify}};
    for (const Fixed& f : fixed) {
      if (f.id > 0 && !fileSystem) break;
      TvxDetailItem& column = AddColumn();
      column.Text = LoadResString(vxShellNameColumnTitleId + UINT(f.id));
      column.Width = f.chars * charWidth;
      column.Alignment = f.alignment;
      column.ColumnId = f.id;
    }
    return;
  }
  // Columns are read until the first index the shell refuses.
  for (UINT i = 0;; ++i) {
    SHELLDETAILS details{};
    if (FAILED(shellDetails->GetDetailsOf(nullptr, i, &details))) break;
    add(details, int(i));
  }
}

// Column 0, the name, gets no text; every other column gets one entry, empty where the shell gives
// nothing, so texts keep the columns' order. The last route, for file-system items only, adds
// size, type and date, in the fixed columns' order.
void vxShellFetchItemDetails(TvxShellItemInfo* item, HWND window, IShellFolder* folder,
                             const TvxShellDetails& details) {
  item->DetailTexts.Clear();
  if (!folder) return;
  LPCITEMIDLIST relative = vxNativePidl(item->RelativeList());
  TvxComPtr<IShellFolder2> folder2;
  if (SUCCEEDED(folder->QueryInterface(IID_PPV_ARGS(&folder2))) && folder2) {
    for (int i = 0; i < details.Count(); ++i) {
      const UINT id = UINT(details.Items(i).ColumnId);
      if (id == 0) continue;
      SHELLDETAILS value{};
      SHCOLUMNID key{};
      VARIANT variant;
      VariantInit(&variant);
      String text;
      if (SUCCEEDED(folder2->GetDetailsOf(relative, id, &value)))
        text = WideToAnsiText(vxShellStrRetToText(value.str, item->RelativeList()));
      else if (SUCCEEDED(folder2->MapColumnToSCID(id, &key)) && SUCCEEDED(folder2->GetDetailsEx(relative, &key, &variant)))
        text = WideToAnsiText(VariantText(variant));
      item->DetailTexts.Add(text);
    }
    return;
  }
  TvxComPtr<IShellDetails> shellDetails;
  if (SUCCEEDED(vxShellGetDetailsInterface(folder, item->RelativeList(), shellDetails))) {
    for (int i = 0; i < details.Count(); ++i) {
      const UINT id = UINT(details.Items(i).ColumnId);
      if (id == 0) continue;
      SHELLDETAILS value{};
      String text;
      if (SUCCEEDED(shellDetails->GetDetailsOf(relative, id, &value)))
        text = WideToAnsiText(vxShellStrRetToText(value.str, item->RelativeList()));
      item->DetailTexts.Add(text);
    }
    return;
  }
  if (!item->FileSystemFlag) return;
  STRRET parsing{};
  if (FAILED(folder->GetDisplayNameOf(relative, SHGDN_FORPARSING, &parsing))) return;
  // Cut to MAX_PATH because the ANSI find call takes no longer path.
  const String path = WideToAnsiText(vxShellStrRetToText(parsing, item->RelativeList())).substr(0, MAX_PATH);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FindClose(search);
  // The size is assembled from its two 32-bit halves before conversion to kilobytes.
  const uint64_t size = uint64_t(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
  item->DetailTexts.Add(vxFormatKilobytes(vxSizeInKilobytes(size)));
  item->DetailTexts.Add(vxFileTypeFromRegistry(found.cFileName));
  item->DetailTexts.Add(DateTimeToStr(vxShellFileTimeToDateTime(found.ftLastWriteTime)));
}

// The extension counts only if the last dot comes after the last backslash. Example: "x.txt" gives
// ".txt", whose default value names a class whose own default value is returned; "a.b\c" gives
// empty.
String vxFileTypeFromRegistry(const String& fileName) {
  const size_t dot = fileName.find_last_of(".\\");
  if (dot == String::npos || fileName[dot] != '.') return {};
  auto defaultValue = [](const String& key) -> String {
    char value[MAX_PATH] = {};
    LONG size = sizeof(value);
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return {};
    return value;
  };
  const String typeClass = defaultValue(fileName.substr(dot));
  return typeClass.empty() ? String() : defaultValue(typeClass);
}
