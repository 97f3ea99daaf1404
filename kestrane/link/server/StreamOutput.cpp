#include "kestrane/link/server/StreamOutput.h"

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// Before the windows exist (and in tests that install none) what arrives has nowhere to go.
class DroppedOutput : public StreamOutput {
 public:
  std::string currentWindowKey() const override { return "smain"; }
  void appendParagraph(std::unique_ptr<TeskDomNode>, bool) override {}
  void appendTextToWindow(std::string_view, std::string_view, bool) override {}
  void flushDeferredText() override {}
};

std::shared_ptr<StreamOutput>& slot() {
  static std::shared_ptr<StreamOutput> output;
  return output;
}

}  // namespace

void StreamOutput::appendNodeToWindow(std::unique_ptr<TeskDomNode>, bool, std::string_view, bool) {}

std::unique_ptr<TeskDomNode> StreamOutput::takeOpenParagraph(std::string_view) { return nullptr; }

StreamOutput& streamOutput() {
  auto& output = slot();
  if (!output) output = std::make_shared<DroppedOutput>();
  return *output;
}

StreamOutputInstallation::StreamOutputInstallation(std::shared_ptr<StreamOutput> output)
    : replaced_(std::move(slot())) {
  slot() = std::move(output);
}

StreamOutputInstallation::~StreamOutputInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
