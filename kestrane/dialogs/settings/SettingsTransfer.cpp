#include "kestrane/dialogs/settings/SettingsTransfer.h"

#include <memory>

#include "kestrane/automation/scripts/Script.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// The scripts in their plain form, one to a line, so that an export file can be read and edited.
std::string scriptsText(TeskDomNode& scripts) {
  std::string out = "\n\t" + scripts.startTag() + "\n";
  for (TeskDomNode* s = scripts.firstChild(); s != nullptr; s = s->nextSibling()) {
    if (s->isElement()) out += "\t\t" + Script(*s).toNode() + "\n";
  }
  return out + "\t" + scripts.endTag();
}

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The line ends and tabs an export lays the section out with are no settings.
void dropLayout(TeskDomNode& section) {
  for (TeskDomNode* c = section.firstChild(); c != nullptr;) {
    TeskDomNode* next = c->nextSibling();
    if (!c->isElement() && isBlank(c->rawText())) TeskDomNode::detach(c);
    c = next;
  }
}

// Scripts come in their plain form and are stored in the script model's own.
void storeScripts(TeskDomNode& scripts) {
  for (TeskDomNode* c = scripts.firstChild(); c != nullptr;) {
    TeskDomNode* next = c->nextSibling();
    if (c->isElement()) {
      Script(*c).save(*c);
    } else {
      TeskDomNode::detach(c);
    }
    c = next;
  }
}

}  // namespace

std::string exportText(const std::array<bool, kSettingsGroupCount>& chosen) {
  Settings& settings = *Settings::instance();
  std::string text = "<settings client=\"" + Settings::clientVersion + "\">";
  for (std::size_t g = 0; g < kSettingsGroupCount; ++g) {
    if (!chosen[g]) continue;
    for (const char* name : settingsGroups()[g].fileSections) {
      TeskDomNode* section = settings.findSection(name);
      if (section == nullptr) continue;
      text += std::string(name) == "scripts" ? scriptsText(*section) : section->prettyPrint();
    }
  }
  return text + "\r\n</settings>";
}

std::string importSection(TeskDomNode& file, const std::string& section, ImportChoice choice,
                          std::vector<std::string>& failures) {
  if (choice == kDontImport) return {};
  TeskDomNode* found = file.findChild(section);
  if (found == nullptr) return section + "\n";
  std::unique_ptr<TeskDomNode> incoming = TeskDomNode::detach(found);
  dropLayout(*incoming);
  if (section == "scripts") storeScripts(*incoming);

  Settings& settings = *Settings::instance();
  std::string problem;
  if (choice == kClearAndImportAll) {
    // The merge records the whole section for the server afterwards, so the clearing needs no record.
    if (TeskDomNode* existing = settings.findSection(section)) existing->deleteChildren();
    problem = settings.mergeSection(std::move(incoming), true);
    if (problem.empty() && section == "macros")
      problem = settings.mergeSection(Settings::defaultSection("macros"), false);
  } else {
    problem = settings.mergeSection(std::move(incoming), choice == kImportAll);
  }
  if (!problem.empty()) failures.push_back(section + ": " + problem);
  return {};
}

ImportResult importSettings(TeskDomNode& file, const std::array<ImportChoice, kSettingsGroupCount>& choices) {
  ImportResult result;
  for (std::size_t g = 0; g < kSettingsGroupCount; ++g) {
    for (const char* name : settingsGroups()[g].fileSections)
      result.missing += importSection(file, name, choices[g], result.failures);
  }
  Settings::instance()->apply(kSettingsAll);
  return result;
}

}  // namespace kestrane
