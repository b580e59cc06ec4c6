#include <windows.h>

#include <cstdio>

#include "TestSupport.h"

namespace testing_support {

namespace {

// The names of a child's request to be killed, and of where it leaves the
// exit code it asks for.
std::string KillName(const char* what, DWORD process) {
  char name[64];
  std::snprintf(name, sizeof name, "Local\\qe-test-kill-%s-%lu", what, static_cast<unsigned long>(process));
  return name;
}

}  // namespace

void KillSelf(int code) {
  const DWORD self = ::GetCurrentProcessId();
  HANDLE codeMap = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG),
                                        KillName("code", self).c_str());
  if (auto* slot = codeMap ? static_cast<LONG*>(::MapViewOfFile(codeMap, FILE_MAP_WRITE, 0, 0, sizeof(LONG))) : nullptr)
    *slot = code;
  HANDLE request = ::CreateEventA(nullptr, TRUE, FALSE, KillName("request", self).c_str());
  if (request) ::SetEvent(request);
  // Started some other way, no parent answers: end alone after a while.
  ::Sleep(10000);
  ::TerminateProcess(::GetCurrentProcess(), UINT(code));
  for (;;) ::Sleep(INFINITE);
}

// The child asked to be killed: it is, with the code it left.
int ChildProcess::Killed() {
  HANDLE h = reinterpret_cast<HANDLE>(handle_);
  LONG code = -1;
  if (HANDLE codeMap = ::OpenFileMappingA(FILE_MAP_READ, FALSE, KillName("code", id_).c_str())) {
    if (auto* slot = static_cast<const LONG*>(::MapViewOfFile(codeMap, FILE_MAP_READ, 0, 0, sizeof(LONG)))) {
      code = *slot;
      ::UnmapViewOfFile(slot);
    }
    ::CloseHandle(codeMap);
  }
  ::TerminateProcess(h, UINT(code));
  return Wait();
}

namespace {

// The child runs the one case its filter names, whichever share of the
// cases (CTest shard) its parent runs: the shard variables are left out of
// its environment for the start.
class WithoutShards {
 public:
  WithoutShards() {
    for (int i = 0; i < 2; ++i) {
      char value[32] = {};
      const DWORD n = ::GetEnvironmentVariableA(kNames[i], value, sizeof value);
      saved_[i] = n > 0 && n < sizeof value ? value : "";
      ::SetEnvironmentVariableA(kNames[i], nullptr);
    }
  }
  ~WithoutShards() {
    for (int i = 0; i < 2; ++i)
      if (!saved_[i].empty()) ::SetEnvironmentVariableA(kNames[i], saved_[i].c_str());
  }
  WithoutShards(const WithoutShards&) = delete;
  WithoutShards& operator=(const WithoutShards&) = delete;

 private:
  static constexpr const char* kNames[2] = {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"};
  std::string saved_[2];
};

}  // namespace

ChildProcess::ChildProcess(const std::string& filter, const std::vector<std::string>& env) {
  char self[MAX_PATH];
  ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  for (const std::string& e : env) {
    size_t eq = e.find('=');
    ::SetEnvironmentVariableA(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str());
  }
  std::string cmd = "\"" + std::string(self) + "\" --gtest_brief=1 --gtest_filter=" + filter;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  const WithoutShards noShards;
  // Under Wine on a busy machine, starting a process now and then fails
  // with ERROR_INTERNAL_ERROR and succeeds when asked again: the child
  // never ran, so a second try changes nothing the test checks.
  BOOL ok = FALSE;
  DWORD error = 0;
  for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
    ok = ::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    error = ok ? 0 : ::GetLastError();
    if (error != ERROR_INTERNAL_ERROR) break;
  }
  for (const std::string& e : env) ::SetEnvironmentVariableA(e.substr(0, e.find('=')).c_str(), nullptr);
  if (!ok) std::fprintf(stderr, "cannot start %s: error %lu\n", cmd.c_str(), error);
  handle_ = ok ? reinterpret_cast<intptr_t>(pi.hProcess) : 0;
  if (!ok) return;
  ::CloseHandle(pi.hThread);
  id_ = pi.dwProcessId;
  killRequest_ = reinterpret_cast<intptr_t>(::CreateEventA(nullptr, TRUE, FALSE, KillName("request", id_).c_str()));
}

ChildProcess::~ChildProcess() {
  if (handle_) Wait();
}

int ChildProcess::Wait() {
  if (!handle_) return -1;
  HANDLE h = reinterpret_cast<HANDLE>(handle_);
  HANDLE request = reinterpret_cast<HANDLE>(killRequest_);
  const HANDLE both[2] = {h, request};
  if (request && ::WaitForMultipleObjects(2, both, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    ::CloseHandle(request);
    killRequest_ = 0;
    return Killed();
  }
  ::WaitForSingleObject(h, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(h, &code);
  ::CloseHandle(h);
  handle_ = 0;
  if (request) ::CloseHandle(request);
  killRequest_ = 0;
  return int(code);
}

int ChildProcess::WaitAnsweringSentMessages() {
  if (!handle_) return -1;
  const HANDLE both[2] = {reinterpret_cast<HANDLE>(handle_), reinterpret_cast<HANDLE>(killRequest_)};
  const DWORD count = both[1] ? 2 : 1;
  while (::MsgWaitForMultipleObjects(count, both, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + count) {
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  return Wait();
}

}  // namespace testing_support
