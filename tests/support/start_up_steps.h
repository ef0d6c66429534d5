// Start-up's steps for a test: the setup dialog and an unusable configuration give up unless the
// test answers them, and the rewrites a killed run left are finished only where it asks.
#pragma once

#include <functional>

#include "core/startup.h"
#include "maintenance/finish_rewrites.h"

namespace nvtest {

struct TestStartUpSteps : nv::StartUpSteps {
  std::function<bool(nv::Program&)> setup_dialog;
  std::function<bool(nv::Program&, host::IoError)> bad_configuration;
  bool finish_rewrites = false;

  bool ShowSetupDialog(nv::Program& program) override {
    return setup_dialog && setup_dialog(program);
  }
  bool BadConfiguration(nv::Program& program, host::IoError error) override {
    return bad_configuration && bad_configuration(program, error);
  }
  std::vector<std::string> FinishRewrites(nv::Program& program) override {
    if (!finish_rewrites) return {};
    return nv::FinishRewritesStep(program);
  }
};

}  // namespace nvtest
