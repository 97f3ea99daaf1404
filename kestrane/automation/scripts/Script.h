#pragma once
// A stored script: name, comment and text, kept in the settings' "scripts" section as an "s"
// element whose text is in the token form (attribute "fmt" = "tok") or plain. The text is
// decoded on first use; lines end in "\r\n". Scripts run by name from the command line and
// from macros.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

class TeskDomNode;

class Script {
 public:
  // Reads an "s" element (the leading line end of the plain export form is dropped).
  explicit Script(TeskDomNode& element);
  Script(std::string name, std::string comment, std::string text);
  virtual ~Script() = default;

  const std::string& name() const { return name_; }
  const std::string& getComment() const { return comment_; }
  // The plain text; a stored text with a bad token shows the fault in a pop-up and gives what
  // was decoded before it.
  const std::string& getText();
  // Sets all three, the text plain; recorded lines go to its end again.
  void set(std::string name, std::string comment, std::string text);

  // Writes the script into the element in token form (children replaced).
  void save(TeskDomNode& element) const;
  // The markup of the plain export form: "s" with "name" and "comment", the text after a line end.
  std::string toNode();

  // Where recorded lines go: none means the end of the text.
  std::optional<std::size_t> insertionPoint() const { return insertionPoint_; }
  void setInsertionPoint(std::optional<std::size_t> point) { insertionPoint_ = point; }
  // Inserts recorded text at the insertion point, which then moves past it.
  void insertText(std::string_view text);

  // The element the script was read from; not owned.
  TeskDomNode* node() const { return node_; }

  // Runs the script with that argument text.
  void start(std::string_view arguments);
  // "name arguments...": runs the stored script of that name (exactly, else ignoring case);
  // "Script [name] not found" in a pop-up when there is none.
  static void runNamed(std::string_view command);
  // The "s" element of that name in the settings' "scripts" section, as runNamed finds it.
  static TeskDomNode* findStored(std::string_view name);

 private:
  std::string name_;
  std::string comment_;
  std::string text_;
  bool textFormat_ = true;  // false while text_ is still in token form
  TeskDomNode* node_ = nullptr;
  std::optional<std::size_t> insertionPoint_;
};

}  // namespace kestrane
