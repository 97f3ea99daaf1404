#pragma once
// Test double: records every open-file dialog and answers from a script; with the script used
// up, the dialog is cancelled.
#include <deque>
#include <vector>

#include "kestrane/platform/FileDialogService.h"

namespace kestrane::platform {

class ScriptedFileDialogs : public FileDialogService {
 public:
  void answerNext(std::optional<std::string> path) { script_.push_back(std::move(path)); }
  // The next dialog that lets several files be chosen answers these (none: cancelled).
  void answerNextFiles(std::vector<std::string> paths) { files_.push_back(std::move(paths)); }
  const std::vector<OpenFileRequest>& shown() const { return shown_; }

  std::optional<std::string> openFile(const OpenFileRequest& request) override {
    shown_.push_back(request);
    if (script_.empty()) return std::nullopt;
    auto answer = std::move(script_.front());
    script_.pop_front();
    return answer;
  }
  std::vector<std::string> openFiles(const OpenFileRequest& request) override {
    if (files_.empty()) return FileDialogService::openFiles(request);
    shown_.push_back(request);
    auto answer = std::move(files_.front());
    files_.pop_front();
    return answer;
  }

 private:
  std::deque<std::optional<std::string>> script_;
  std::deque<std::vector<std::string>> files_;
  std::vector<OpenFileRequest> shown_;
};

}  // namespace kestrane::platform
