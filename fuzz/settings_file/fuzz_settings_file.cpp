// Arbitrary bytes as the text of a character's settings file, read as the store reads a file (in
// memory: the file reader hands its bytes to the same reader): parsed, checked for its "settings"
// element, unreadable start tags repaired; the tree is then written back and every section's
// attributes read. Nothing may crash, throw out, hang or leak. What a login does with such a
// tree is fuzzed by fuzz_settings_login.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/core/messages/Reports.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"

using kestrane::TeskDomNode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Faults are reported to the player; here nobody is told.
  static const kestrane::ReportPolicyInstallation quiet(std::make_shared<kestrane::QuietReports>());

  auto tree = kestrane::Settings::readText(std::string(reinterpret_cast<const char*>(data), size));
  if (!tree) return 0;
  (void)tree->getMarkup();
  // Every start tag the store adopts must now be readable.
  auto scratch = TeskDomNode::createElement("scratch");
  tree->copyAttributes(*scratch);
  for (const TeskDomNode* section = tree->firstChild(); section != nullptr; section = section->nextSibling()) {
    if (section->isElement()) section->copyAttributes(*scratch);
  }
  return 0;
}
