// A fixture whose tests run with the foundation's modules started, as a
// program starts them in WinMain: once for the suite, stopped after its last
// test. Suites that need the modules say so with it (other tests of the
// program start and stop the modules themselves).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "foundation/vxModules.h"

class FoundationModulesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { modules_ = std::make_unique<TvxFoundationModules>(); }
  static void TearDownTestSuite() { modules_.reset(); }

 private:
  static inline std::unique_ptr<TvxFoundationModules> modules_;
};
