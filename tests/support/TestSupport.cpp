/*
 * Supplies the bodies of the test helpers: running this program again as a child, a temporary
 * folder removed with its contents, the project folders from the environment, the scaled wait
 * ceiling, and form stream round trips through a memory stream.
 */
#include "TestSupport.h"

#include <cstdlib>

#include "platform/FormStreams.h"
#include "platform/OsFiles.h"

namespace testing_support {

int RunSelf(const std::string& filter, const std::vector<std::string>& env) {
  return ChildProcess(filter, env).Wait();
}

namespace {

void RemoveTree(const String& dir) {
  std::vector<os::TSearchRec> entries;
  {
    // Entries are gathered first and the search is closed before anything is removed.
    os::DirSearch search(IncludeTrailingPathDelimiter(dir) + "*");
    os::TSearchRec rec;
    while (search.Next(rec)) entries.push_back(rec);
  }
  for (const auto& e : entries) {
    String full = IncludeTrailingPathDelimiter(dir) + e.Name;
    if (e.Attr & faDirectory) {
      RemoveTree(full);
    } else {
      // Clears attributes such as read-only so that the removal can succeed.
      os::FileSetAttr(full, faNormal);
      os::RemoveFile(full);
    }
  }
  os::RemoveDir(dir);
}

String FromEnvironment(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return String();
#ifdef _WIN32
  String p = v;
  // A Unix absolute path "/src/qe" becomes "Z:\src\qe".
  if (!p.empty() && p[0] == '/') p = "Z:" + p;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
#else
  return v;
#endif
}

}  // namespace

TempDir::TempDir() {
  // The temporary file only reserves a unique name; the folder is that name plus ".d".
  String file = os::CreateTempFile(os::TempDirectory(), "qe");
  os::RemoveFile(file);
  path_ = IncludeTrailingPathDelimiter(file + ".d");
  os::ForceDirectories(path_);
}

TempDir::~TempDir() { RemoveTree(ExcludeTrailingPathDelimiter(path_)); }

unsigned long WaitCeilingMs(unsigned long ms) {
  // Read once; unset, zero, negative or unparsable gives 1, so 5000 with "2.5" gives 12500.
  static const double scale = [] {
    const char* v = std::getenv("QE_TEST_TIME_SCALE");
    const double s = v ? std::atof(v) : 1.0;
    return s > 0 ? s : 1.0;
  }();
  return static_cast<unsigned long>(double(ms) * scale);
}

String SourceDir() { return FromEnvironment("QE_SOURCE_DIR"); }
String BinaryDir() { return FromEnvironment("QE_BINARY_DIR"); }

std::vector<uint8_t> FormStreamOf(TComponent& root) {
  TMemoryStream s;
  TWriter(s).WriteRootComponent(root);
  return s.Bytes();
}

void ReadFormStream(const std::vector<uint8_t>& bytes, TComponent& root) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  // Rewinds to the start so the reader sees the written bytes.
  s.SetPosition(0);
  TReader(s).ReadRootComponent(root);
}

}  // namespace testing_support
