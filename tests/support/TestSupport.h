// Test helpers: child processes of the running test program and temporary
// folders that clean up after themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Text.h"

class TComponent;

namespace testing_support {

// Runs this test program again with --gtest_filter=FILTER and the extra
// environment variables ("NAME=VALUE"), and returns its exit code.
int RunSelf(const std::string& filter, const std::vector<std::string>& env);

// Ends this process at once with exit code CODE, as a kill would: no exit
// handlers, no library clean-up. Under Windows the parent that started it
// as a ChildProcess kills it from outside: a process under Wine that ends
// itself while other threads of it run (exit, or its own TerminateProcess)
// now and then waits forever for a lock one of them held as it was stopped.
[[noreturn]] void KillSelf(int code);

// Starts the same child without waiting; Wait() returns its exit code.
class ChildProcess {
 public:
  ChildProcess(const std::string& filter, const std::vector<std::string>& env);
  ~ChildProcess();
  int Wait();
#ifdef _WIN32
  // Wait, answering meanwhile what other threads send to this one's
  // windows: a child that asks a window of its parent waits for the answer.
  int WaitAnsweringSentMessages();
#endif

 private:
  intptr_t handle_;
#ifdef _WIN32
  intptr_t killRequest_ = 0;  // set by the child's KillSelf
  unsigned long id_ = 0;
  int Killed();
#endif
};

// A fresh folder under the system's temporary folder, removed with its
// contents when the object dies. Path() ends with the path delimiter.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const String& Path() const { return path_; }
  String File(const String& name) const { return path_ + name; }

 private:
  String path_;
};

// The source and build folders of the project, as the running program sees
// them (under Wine, a Unix path becomes a path on drive Z:).
String SourceDir();
String BinaryDir();

// The longest a test waits for something to happen, MS milliseconds on a
// quiet machine: MS times QE_TEST_TIME_SCALE (a positive number; 1 when
// unset), so that a run on a slow or loaded machine gives every wait more
// room at once instead of each test guessing its own margin. A wait that
// ends early when its condition holds costs nothing more when scaled.
unsigned long WaitCeilingMs(unsigned long ms);

// A component tree as a form stream, and read back into root.
std::vector<uint8_t> FormStreamOf(TComponent& root);
void ReadFormStream(const std::vector<uint8_t>& bytes, TComponent& root);

}  // namespace testing_support
