#pragma once
// Installs, for its lifetime, a report policy that records what the data layer reports instead of
// showing it: tests of parsers check the reports without faking message boxes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/messages/Reports.h"

namespace kestrane::test {

class RecordingReports {
 public:
  struct Report {
    std::string kind;  // "popup" or "message"
    std::string title;
    std::string text;
    bool operator==(const Report&) const = default;
  };

  RecordingReports() : installation_(policy_) {}

  const std::vector<Report>& reported() const { return policy_->reported; }
  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const Report& r : policy_->reported) all.push_back(r.text);
    return all;
  }

 private:
  struct Policy : ReportPolicy {
    void popup(std::string_view text, std::string_view title) override {
      reported.push_back({"popup", std::string(title), std::string(text)});
    }
    void message(std::string_view title, std::string_view text) override {
      reported.push_back({"message", std::string(title), std::string(text)});
    }
    std::vector<Report> reported;
  };

  std::shared_ptr<Policy> policy_ = std::make_shared<Policy>();
  ReportPolicyInstallation installation_;
};

}  // namespace kestrane::test
