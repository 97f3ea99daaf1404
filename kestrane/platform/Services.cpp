#include "kestrane/platform/Services.h"

#include <stdexcept>

#include "kestrane/platform/ConsoleMessageBoxes.h"

namespace kestrane::platform {
namespace {

template <typename T>
std::shared_ptr<T> swapIn(std::shared_ptr<T>& slot, std::shared_ptr<T> service) {
  std::shared_ptr<T> old = std::move(slot);
  slot = std::move(service);
  return old;
}

}  // namespace

Services& Services::instance() {
  static Services services;
  return services;
}

MessageBoxService& Services::messageBoxes() {
  if (!set_.messageBoxes) set_.messageBoxes = std::make_shared<ConsoleMessageBoxes>();
  return *set_.messageBoxes;
}

DebugOutput& Services::debugOutput() {
  if (!set_.debugOutput) set_.debugOutput = std::make_shared<StderrDebugOutput>();
  return *set_.debugOutput;
}

Clock& Services::clock() {
  if (!set_.clock) set_.clock = std::make_shared<SystemClock>();
  return *set_.clock;
}

TimerService& Services::timers() {
  if (!set_.timers) throw std::logic_error("no timer service installed");
  return *set_.timers;
}

UserFolders& Services::userFolders() {
  if (!set_.userFolders) set_.userFolders = std::make_shared<XdgUserFolders>();
  return *set_.userFolders;
}

ProcessControl& Services::process() {
  if (!set_.process) set_.process = std::make_shared<SystemProcessControl>();
  return *set_.process;
}

FontService& Services::fonts() {
  if (!set_.fonts) set_.fonts = std::make_shared<HeadlessFonts>();
  return *set_.fonts;
}

FileDialogService& Services::fileDialogs() {
  if (!set_.fileDialogs) set_.fileDialogs = std::make_shared<NoFileDialogs>();
  return *set_.fileDialogs;
}

ColorDialogService& Services::colorDialogs() {
  if (!set_.colorDialogs) set_.colorDialogs = std::make_shared<NoColorDialogs>();
  return *set_.colorDialogs;
}

DownloadService& Services::downloads() {
  if (!set_.downloads) set_.downloads = std::make_shared<NoDownloads>();
  return *set_.downloads;
}

WebPageService& Services::webPages() {
  if (!set_.webPages) set_.webPages = std::make_shared<XdgWebPages>();
  return *set_.webPages;
}

std::shared_ptr<MessageBoxService> Services::install(std::shared_ptr<MessageBoxService> s) {
  return swapIn(set_.messageBoxes, std::move(s));
}
std::shared_ptr<DebugOutput> Services::install(std::shared_ptr<DebugOutput> s) {
  return swapIn(set_.debugOutput, std::move(s));
}
std::shared_ptr<Clock> Services::install(std::shared_ptr<Clock> s) { return swapIn(set_.clock, std::move(s)); }
std::shared_ptr<TimerService> Services::install(std::shared_ptr<TimerService> s) {
  return swapIn(set_.timers, std::move(s));
}
std::shared_ptr<UserFolders> Services::install(std::shared_ptr<UserFolders> s) {
  return swapIn(set_.userFolders, std::move(s));
}
std::shared_ptr<ProcessControl> Services::install(std::shared_ptr<ProcessControl> s) {
  return swapIn(set_.process, std::move(s));
}
std::shared_ptr<FontService> Services::install(std::shared_ptr<FontService> s) {
  return swapIn(set_.fonts, std::move(s));
}
std::shared_ptr<FileDialogService> Services::install(std::shared_ptr<FileDialogService> s) {
  return swapIn(set_.fileDialogs, std::move(s));
}
std::shared_ptr<ColorDialogService> Services::install(std::shared_ptr<ColorDialogService> s) {
  return swapIn(set_.colorDialogs, std::move(s));
}
std::shared_ptr<DownloadService> Services::install(std::shared_ptr<DownloadService> s) {
  return swapIn(set_.downloads, std::move(s));
}
std::shared_ptr<WebPageService> Services::install(std::shared_ptr<WebPageService> s) {
  return swapIn(set_.webPages, std::move(s));
}

}  // namespace kestrane::platform
