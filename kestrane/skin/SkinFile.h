#pragma once

#include "kestrane/skin/ObjectDef.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace kestrane::skin {

// Why a skin file could not be loaded; `message` names the file and the line.
struct LoadError {
  std::string message;
  int line = 0;  // 0 when the file could not be read at all
};

// A loaded skin file: its forms as templates, the folder its images are relative to.
class SkinFile {
 public:
  // Reads and parses the file at `path`.
  static std::variant<std::shared_ptr<const SkinFile>, LoadError> load(const std::string& path);
  // Parses skin text; `displayName` goes into messages, `baseDirectory` resolves image names.
  static std::variant<std::shared_ptr<const SkinFile>, LoadError> parse(std::string_view text,
                                                                        const std::string& displayName,
                                                                        const std::string& baseDirectory);

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  const std::string& baseDirectory() const { return baseDirectory_; }
  // The root: kind Root, its children are the forms in file order.
  const ObjectDef& root() const { return *root_; }
  // The default form (the one named by the root's "default", else the first); null when none.
  const ObjectDef* defaultForm() const { return defaultForm_; }
  // The root-level form of that name, else null.
  const ObjectDef* form(std::string_view name) const;
  // An image name of this skin as a path to open.
  std::string imagePath(const std::string& image) const;

 private:
  friend class SkinFileParser;
  std::string name_;
  std::string path_;
  std::string baseDirectory_;
  std::unique_ptr<ObjectDef> root_;
  const ObjectDef* defaultForm_ = nullptr;
};

}  // namespace kestrane::skin
