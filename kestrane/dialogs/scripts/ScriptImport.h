#pragma once
// The import of another front end's script files: the player picks one or more files, and each
// becomes a stored script named after its file (without folder and extension), its content the
// script's text unchanged up to a first NUL byte. The import works on a working copy of the
// settings' "scripts" section and replaces the section with it once every file is done.
#include <memory>
#include <string>

#include "kestrane/core/settings/SectionWorkingCopy.h"

namespace kestrane {

class TeskDomNode;

class ScriptImport {
 public:
  ScriptImport();
  ~ScriptImport();
  ScriptImport(const ScriptImport&) = delete;
  ScriptImport& operator=(const ScriptImport&) = delete;

  // The whole import with its file dialog and messages.
  void run();
  // One file of the folder; reported and skipped when it cannot be read.
  void importFile(const std::string& folder, const std::string& file);
  // One script into the working copy; a name in use is replaced only when the player agrees.
  void storeScript(const std::string& name, const std::string& text);

  const TeskDomNode* workingCopy() const { return working_.node(); }

  // The most the file dialog's names may take together (folder, then each name and its end).
  static constexpr std::size_t kNamesLimit = 100000;

 private:
  SectionWorkingCopy working_;
};

}  // namespace kestrane
