#include "kestrane/core/messages/Reports.h"

#include "kestrane/core/messages/MessageBoxes.h"

namespace kestrane {
namespace {

std::shared_ptr<ReportPolicy>& slot() {
  static std::shared_ptr<ReportPolicy> policy;
  return policy;
}

}  // namespace

void ReportPolicy::popup(std::string_view text, std::string_view title) { showPopupMessage(text, title); }

void ReportPolicy::message(std::string_view title, std::string_view text) { showMessage(title, text); }

ReportPolicy& reports() {
  auto& policy = slot();
  if (!policy) policy = std::make_shared<ReportPolicy>();
  return *policy;
}

ReportPolicyInstallation::ReportPolicyInstallation(std::shared_ptr<ReportPolicy> policy)
    : replaced_(std::move(slot())) {
  slot() = std::move(policy);
}

ReportPolicyInstallation::~ReportPolicyInstallation() { slot() = std::move(replaced_); }

}  // namespace kestrane
