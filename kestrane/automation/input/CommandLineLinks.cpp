#include "kestrane/automation/input/CommandLineLinks.h"

namespace kestrane {
namespace {

std::shared_ptr<CommandLineLinks>& slot() {
  static std::shared_ptr<CommandLineLinks> links;
  return links;
}

}  // namespace

CommandLineLinks& commandLineLinks() {
  auto& links = slot();
  if (!links) links = std::make_shared<CommandLineLinks>();
  return *links;
}

CommandLineLinksInstallation::CommandLineLinksInstallation(std::shared_ptr<CommandLineLinks> links)
    : replaced_(std::move(slot())) {
  slot() = std::move(links);
}

CommandLineLinksInstallation::~CommandLineLinksInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
