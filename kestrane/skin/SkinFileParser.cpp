// Reads the skin file format described in FORMAT.md into ObjectDef templates.
#include "kestrane/skin/SkinFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <vector>

namespace kestrane::skin {

namespace {

// Deeper nesting than this is refused, so that a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 64;
constexpr int kMaxStyleChain = 32;

struct Failure {
  std::string message;
  int line;
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    std::size_t at = s.find(separator);
    parts.push_back(trim(s.substr(0, at)));
    if (at == std::string_view::npos) break;
    s.remove_prefix(at + 1);
  }
  return parts;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == ',')) ++i;
    std::size_t start = i;
    while (i < s.size() && !(s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == ',')) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

const std::set<std::string_view> kAppearanceAttributes{
    "fill",      "border",    "border-width", "radius", "color", "font",    "font-size", "font-weight", "italic",
    "underline", "strikeout", "align",        "valign", "wrap",  "padding", "image",     "image-mode",  "image-slice"};
const std::set<std::string_view> kInheritedAttributes{"color",  "font",      "font-size", "font-weight",
                                                      "italic", "underline", "strikeout"};
const std::set<std::string_view> kObjectAttributes{"name",    "rect",        "size",      "anchor", "min",
                                                   "visible", "disabled",    "checked",   "group",  "tooltip",
                                                   "text",    "transparent", "highlight", "role",   "style"};
const std::set<std::string_view> kScrollBarAttributes{"orient", "arrow-size", "thumb-min"};

struct StyleDef {
  pugi::xml_node node;
  AppearanceOverride own;
  Looks looks;
  std::string base;
  bool resolving = false;
  bool resolved = false;
};

}  // namespace

class SkinFileParser {
 public:
  SkinFileParser(std::string_view text, std::string displayName) : text_(text), displayName_(std::move(displayName)) {
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == '\n') newlines_.push_back(static_cast<std::ptrdiff_t>(i));
    }
  }

  std::variant<std::shared_ptr<const SkinFile>, LoadError> run(const std::string& baseDirectory, bool checkImages) {
    try {
      auto file = std::shared_ptr<SkinFile>(new SkinFile());
      file->path_ = displayName_;
      file->baseDirectory_ = baseDirectory;
      parseDocument(*file);
      if (checkImages) checkImageFiles(*file);
      return std::shared_ptr<const SkinFile>(std::move(file));
    } catch (const Failure& f) {
      LoadError error;
      error.line = f.line;
      error.message = displayName_ + ":" + std::to_string(f.line) + ": " + f.message;
      return error;
    }
  }

 private:
  int lineAt(std::ptrdiff_t offset) const {
    auto it = std::lower_bound(newlines_.begin(), newlines_.end(), offset);
    return static_cast<int>(it - newlines_.begin()) + 1;
  }
  int lineOf(pugi::xml_node node) const {
    std::ptrdiff_t offset = node.offset_debug();
    if (node.type() == pugi::node_pcdata) {
      // Name the line where the stray text begins, not where the whitespace before it does.
      std::string_view value = node.value();
      std::size_t first = value.find_first_not_of(" \t\r\n");
      if (first != std::string_view::npos) offset += static_cast<std::ptrdiff_t>(first);
    }
    return lineAt(offset);
  }

  [[noreturn]] void fail(pugi::xml_node node, const std::string& message) const {
    throw Failure{message, lineOf(node)};
  }
  [[noreturn]] void failAttribute(pugi::xml_node node, pugi::xml_attribute a, const std::string& what) const {
    fail(node, "bad value \"" + std::string(a.value()) + "\" of " + a.name() + " on <" + node.name() + ">: " + what);
  }

  void parseDocument(SkinFile& file) {
    if (trim(text_).empty()) throw Failure{"the skin file is empty", 1};
    checkUtf8();
    pugi::xml_document doc;
    pugi::xml_parse_result result =
        doc.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (result.status == pugi::status_no_document_element) throw Failure{"no <skin> element", 1};
    if (!result) throw Failure{std::string("XML error: ") + result.description(), lineAt(result.offset)};

    pugi::xml_node skin;
    for (pugi::xml_node n : doc.children()) {
      if (n.type() != pugi::node_element) continue;
      if (skin) fail(n, "more than one root element");
      skin = n;
    }
    if (!skin) throw Failure{"no <skin> element", 1};
    if (std::string_view(skin.name()) != "skin")
      fail(skin, std::string("the root element must be <skin>, not <") + skin.name() + ">");

    for (pugi::xml_attribute a : skin.attributes()) {
      std::string_view n = a.name();
      if (n != "name" && n != "default" && !kInheritedAttributes.count(n)) unknownAttribute(skin, a);
    }
    file.name_ = skin.attribute("name").value();
    AppearanceOverride rootOwn = parseAppearance(skin);
    Appearance rootAppearance;
    rootOwn.applyTo(rootAppearance);

    // Styles first, so that objects may use styles declared after them.
    for (pugi::xml_node n : skin.children()) {
      if (n.type() == pugi::node_element && std::string_view(n.name()) == "style") collectStyle(n);
    }

    auto root = std::make_unique<ObjectDef>();
    root->kind = ObjectKind::Root;
    root->line = lineOf(skin);
    root->appearance = rootAppearance;
    for (pugi::xml_node n : skin.children()) {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
        if (!trim(n.value()).empty()) fail(n, "unexpected text inside <skin>");
        continue;
      }
      if (n.type() != pugi::node_element) continue;
      std::string_view tag = n.name();
      if (tag == "style") continue;
      if (tag != "form") fail(n, "only <form> and <style> may stand inside <skin>, not <" + std::string(tag) + ">");
      auto form = buildObject(n, formKind(n), rootAppearance, Size{}, 1);
      // A root-level form always fills its window.
      form->designParent = form->rect.size();
      form->anchors = Anchors{true, true, true, true};
      root->children.push_back(std::move(form));
    }

    file.root_ = std::move(root);
    pugi::xml_attribute def = skin.attribute("default");
    if (def) {
      file.defaultForm_ = file.form(def.value());
      if (!file.defaultForm_) fail(skin, "the default form \"" + std::string(def.value()) + "\" does not exist");
    } else if (!file.root_->children.empty()) {
      file.defaultForm_ = file.root_->children.front().get();
    }
  }

  // Texts go to the screen as UTF-8; a file saved in another encoding is named, not garbled.
  void checkUtf8() const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
    std::size_t i = 0, n = text_.size();
    while (i < n) {
      unsigned char c = bytes[i];
      std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
      bool good = length > 0 && i + length <= n && !(length == 2 && c < 0xC2) && !(c > 0xF4);
      for (std::size_t k = 1; good && k < length; ++k) good = (bytes[i + k] & 0xC0) == 0x80;
      if (!good) throw Failure{"the file is not UTF-8 text (save it as UTF-8)", lineAt(static_cast<std::ptrdiff_t>(i))};
      i += length;
    }
  }

  [[noreturn]] void unknownAttribute(pugi::xml_node node, pugi::xml_attribute a) const {
    fail(node, "unknown attribute \"" + std::string(a.name()) + "\" on <" + node.name() + ">");
  }

  // --- values ---------------------------------------------------------------------------

  int number(pugi::xml_node node, pugi::xml_attribute a, std::string_view text, int low, int high) const {
    text = trim(text);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
      failAttribute(node, a, "not a whole number");
    if (value < low || value > high)
      failAttribute(node, a, "out of range " + std::to_string(low) + " .. " + std::to_string(high));
    return value;
  }

  std::vector<int> numbers(pugi::xml_node node, pugi::xml_attribute a, std::size_t count, int low, int high) const {
    auto parts = split(a.value(), ',');
    if (parts.size() != count)
      failAttribute(node, a, "expected " + std::to_string(count) + " numbers separated by commas");
    std::vector<int> out;
    for (auto p : parts) out.push_back(number(node, a, p, low, high));
    return out;
  }

  bool boolean(pugi::xml_node node, pugi::xml_attribute a) const {
    std::string_view v = trim(a.value());
    if (v == "yes" || v == "true" || v == "1") return true;
    if (v == "no" || v == "false" || v == "0") return false;
    failAttribute(node, a, "expected yes or no");
  }

  Color color(pugi::xml_node node, pugi::xml_attribute a, std::string_view text) const {
    auto c = parseColor(trim(text));
    if (!c) failAttribute(node, a, "expected a colour #rgb, #rrggbb, #rrggbbaa or none");
    return *c;
  }

  Fill fill(pugi::xml_node node, pugi::xml_attribute a) const {
    std::string_view v = trim(a.value());
    Fill f;
    for (auto [word, type] : {std::pair{std::string_view("vertical("), Fill::Type::Vertical},
                              std::pair{std::string_view("horizontal("), Fill::Type::Horizontal}}) {
      if (v.substr(0, word.size()) == word) {
        if (v.back() != ')') failAttribute(node, a, "missing )");
        auto parts = split(v.substr(word.size(), v.size() - word.size() - 1), ',');
        if (parts.size() != 2) failAttribute(node, a, "a gradient takes two colours");
        f.type = type;
        f.from = color(node, a, parts[0]);
        f.to = color(node, a, parts[1]);
        return f;
      }
    }
    if (v == "none") return f;
    f.type = Fill::Type::Solid;
    f.from = f.to = color(node, a, v);
    return f;
  }

  Insets insets(pugi::xml_node node, pugi::xml_attribute a) const {
    auto parts = split(a.value(), ',');
    if (parts.size() == 1) {
      int n = number(node, a, parts[0], 0, kMaxCoordinate);
      return Insets{n, n, n, n};
    }
    auto n = numbers(node, a, 4, 0, kMaxCoordinate);
    return Insets{n[0], n[1], n[2], n[3]};
  }

  AppearanceOverride parseAppearance(pugi::xml_node node) const {
    AppearanceOverride o;
    for (pugi::xml_attribute a : node.attributes()) {
      std::string_view n = a.name();
      std::string_view v = trim(a.value());
      if (n == "fill")
        o.fill = fill(node, a);
      else if (n == "border")
        o.border = color(node, a, v);
      else if (n == "border-width")
        o.borderWidth = number(node, a, v, 0, 1000);
      else if (n == "radius")
        o.radius = number(node, a, v, 0, 1000);
      else if (n == "color")
        o.textColor = color(node, a, v);
      else if (n == "font") {
        if (v.empty()) failAttribute(node, a, "empty font name");
        o.fontFace = std::string(v);
      } else if (n == "font-size")
        o.fontSize = number(node, a, v, 1, 1000);
      else if (n == "font-weight") {
        if (v == "normal")
          o.fontWeight = 400;
        else if (v == "bold")
          o.fontWeight = 700;
        else
          o.fontWeight = number(node, a, v, 100, 900);
      } else if (n == "italic")
        o.italic = boolean(node, a);
      else if (n == "underline")
        o.underline = boolean(node, a);
      else if (n == "strikeout")
        o.strikeout = boolean(node, a);
      else if (n == "align") {
        if (v == "left")
          o.horizontal = justify::kLeft;
        else if (v == "center")
          o.horizontal = justify::kCenter;
        else if (v == "right")
          o.horizontal = justify::kRight;
        else
          failAttribute(node, a, "expected left, center or right");
      } else if (n == "valign") {
        if (v == "top")
          o.vertical = justify::kTop;
        else if (v == "middle")
          o.vertical = justify::kMiddle;
        else if (v == "bottom")
          o.vertical = justify::kBottom;
        else
          failAttribute(node, a, "expected top, middle or bottom");
      } else if (n == "wrap")
        o.wrap = boolean(node, a);
      else if (n == "padding")
        o.padding = insets(node, a);
      else if (n == "image") {
        if (v.empty()) failAttribute(node, a, "empty file name");
        o.image = std::string(v);
      } else if (n == "image-mode") {
        if (v == "stretch")
          o.imageMode = ImageMode::Stretch;
        else if (v == "center")
          o.imageMode = ImageMode::Center;
        else if (v == "tile")
          o.imageMode = ImageMode::Tile;
        else if (v == "nine")
          o.imageMode = ImageMode::Nine;
        else
          failAttribute(node, a, "expected stretch, center, tile or nine");
      } else if (n == "image-slice") {
        auto s = numbers(node, a, 4, 0, kMaxCoordinate);
        o.imageSlice = Insets{s[0], s[1], s[2], s[3]};
      }
    }
    return o;
  }

  // --- looks and styles ------------------------------------------------------------------

  static std::optional<LookState> lookState(std::string_view when) {
    static const std::pair<std::string_view, LookState> kWhens[] = {{"hover", LookState::Hover},
                                                                    {"pressed", LookState::Pressed},
                                                                    {"disabled", LookState::Disabled},
                                                                    {"checked", LookState::Checked},
                                                                    {"checked-hover", LookState::CheckedHover},
                                                                    {"checked-pressed", LookState::CheckedPressed},
                                                                    {"checked-disabled", LookState::CheckedDisabled}};
    for (auto [w, s] : kWhens) {
      if (w == when) return s;
    }
    return std::nullopt;
  }

  // Reads a <look> child into `looks`; each `when` at most once per element.
  void parseLook(pugi::xml_node look, Looks& looks, std::set<int>& seen) const {
    for (pugi::xml_attribute a : look.attributes()) {
      std::string_view n = a.name();
      if (n != "when" && !kAppearanceAttributes.count(n)) unknownAttribute(look, a);
    }
    pugi::xml_attribute when = look.attribute("when");
    if (!when) fail(look, "<look> needs a \"when\"");
    auto state = lookState(trim(when.value()));
    if (!state)
      failAttribute(look, when,
                    "expected hover, pressed, disabled, checked, checked-hover, checked-pressed or checked-disabled");
    int index = static_cast<int>(*state);
    if (!seen.insert(index).second) fail(look, "a second <look when=\"" + std::string(when.value()) + "\">");
    looks[index] = parseAppearance(look);
    noChildren(look);
  }

  void noChildren(pugi::xml_node node) const {
    for (pugi::xml_node c : node.children()) {
      if (c.type() == pugi::node_element) fail(c, "<" + std::string(node.name()) + "> cannot hold <" + c.name() + ">");
      if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !trim(c.value()).empty())
        fail(c, "unexpected text inside <" + std::string(node.name()) + ">");
    }
  }

  void collectStyle(pugi::xml_node node) {
    for (pugi::xml_attribute a : node.attributes()) {
      std::string_view n = a.name();
      if (n != "name" && n != "style" && !kAppearanceAttributes.count(n)) unknownAttribute(node, a);
    }
    std::string name(trim(node.attribute("name").value()));
    if (name.empty()) fail(node, "<style> needs a name");
    if (styles_.count(name)) fail(node, "a second style named \"" + name + "\"");
    StyleDef style;
    style.node = node;
    style.own = parseAppearance(node);
    style.base = trim(node.attribute("style").value());
    std::set<int> seen;
    for (pugi::xml_node c : node.children()) {
      if (c.type() == pugi::node_element) {
        if (std::string_view(c.name()) != "look")
          fail(c, "<style> can hold only <look>, not <" + std::string(c.name()) + ">");
        parseLook(c, style.looks, seen);
      } else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !trim(c.value()).empty()) {
        fail(c, "unexpected text inside <style>");
      }
    }
    styles_.emplace(name, std::move(style));
  }

  // The style of that name with everything its own base styles add.
  const StyleDef& style(pugi::xml_node user, const std::string& name, int depth = 0) {
    auto it = styles_.find(name);
    if (it == styles_.end()) fail(user, "unknown style \"" + name + "\"");
    StyleDef& s = it->second;
    if (s.resolved) return s;
    if (s.resolving || depth > kMaxStyleChain) fail(s.node, "the style \"" + name + "\" is based on itself");
    s.resolving = true;
    if (!s.base.empty()) {
      const StyleDef& base = style(s.node, s.base, depth + 1);
      s.own.fillFrom(base.own);
      for (int i = 0; i < kLookStateCount; ++i) s.looks[i].fillFrom(base.looks[i]);
    }
    s.resolving = false;
    s.resolved = true;
    return s;
  }

  // --- objects ---------------------------------------------------------------------------

  std::unique_ptr<ObjectDef> buildObject(pugi::xml_node node, ObjectKind kind, const Appearance& parentAppearance,
                                         Size parentSize, int depth) {
    if (depth > kMaxDepth) fail(node, "objects nested deeper than " + std::to_string(kMaxDepth));
    auto def = std::make_unique<ObjectDef>();
    def->kind = kind;
    def->line = lineOf(node);
    def->designParent = parentSize;
    if (kind == ObjectKind::ScrollBar) def->scrollBar = std::make_unique<ScrollBarDef>();
    readObjectAttributes(node, *def);

    AppearanceOverride own = parseAppearance(node);
    Looks looks;
    std::string styleName(trim(node.attribute("style").value()));
    if (!styleName.empty()) {
      const StyleDef& s = style(node, styleName);
      own.fillFrom(s.own);
      looks = s.looks;
    }
    own.inheritFrom(parentAppearance);
    own.applyTo(def->appearance);

    if (kind == ObjectKind::ScrollBar) {
      for (auto& part : def->scrollBar->parts) part = def->appearance;
    }

    std::set<int> seenLooks;
    std::set<std::string> seenStates, seenParts;
    for (pugi::xml_node c : node.children()) {
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
        if (!trim(c.value()).empty())
          fail(c, "unexpected text inside <" + std::string(node.name()) + ">; use the text attribute");
        continue;
      }
      if (c.type() != pugi::node_element) continue;
      std::string_view tag = c.name();
      if (tag == "look") {
        Looks mine;
        parseLook(c, mine, seenLooks);
        for (int i = 0; i < kLookStateCount; ++i) {
          if (!mine[i].empty()) {
            mine[i].fillFrom(looks[i]);
            looks[i] = mine[i];
          }
        }
      } else if (tag == "state") {
        def->states.push_back(parseState(c, seenStates));
      } else if (tag == "part") {
        if (kind != ObjectKind::ScrollBar) fail(c, "<part> belongs inside a <scrollbar>");
        parsePart(c, *def, seenParts);
      } else if (auto childKind = kindFromName(tag)) {
        def->children.push_back(buildObject(c, *childKind, def->appearance, def->rect.size(), depth + 1));
      } else {
        fail(c, "unknown element <" + std::string(tag) + ">");
      }
    }
    if (std::any_of(looks.begin(), looks.end(), [](const AppearanceOverride& look) { return !look.empty(); }))
      def->ownLooks = std::make_unique<Looks>(std::move(looks));
    return def;
  }

  // A root-level form is a form unless its "kind" makes it a button, static, radio, check,
  // scroll bar or free-form: the client binds such forms and treats the bound object as that kind.
  ObjectKind formKind(pugi::xml_node node) const {
    pugi::xml_attribute a = node.attribute("kind");
    if (!a) return ObjectKind::Form;
    std::string_view v = trim(a.value());
    auto kind = kindFromName(v);
    if (!kind || *kind == ObjectKind::Root || *kind == ObjectKind::Container)
      failAttribute(node, a, "expected form, button, static, radio, check, scrollbar or freeform");
    return *kind;
  }

  void readObjectAttributes(pugi::xml_node node, ObjectDef& def) const {
    const ObjectKind kind = def.kind;
    for (pugi::xml_attribute a : node.attributes()) {
      std::string_view n = a.name();
      std::string_view v = trim(a.value());
      if (kAppearanceAttributes.count(n)) continue;
      if (kScrollBarAttributes.count(n)) {
        if (kind != ObjectKind::ScrollBar) fail(node, "\"" + std::string(n) + "\" applies only to <scrollbar>");
        continue;
      }
      if (n == "kind") {
        if (std::string_view(node.name()) != "form" || std::string_view(node.parent().name()) != "skin")
          fail(node, "\"kind\" applies only to a <form> directly inside <skin>");
        continue;
      }
      if (!kObjectAttributes.count(n)) unknownAttribute(node, a);
      if (n == "name")
        def.name = std::string(v);
      else if (n == "rect") {
        auto r = numbers(node, a, 4, -kMaxCoordinate, kMaxCoordinate);
        if (r[2] < 0 || r[3] < 0) failAttribute(node, a, "negative width or height");
        def.rect = Rect{r[0], r[1], r[2], r[3]};
      } else if (n == "size") {
        if (node.attribute("rect")) fail(node, "give either rect or size, not both");
        auto s = numbers(node, a, 2, 0, kMaxCoordinate);
        def.rect = Rect{0, 0, s[0], s[1]};
      } else if (n == "anchor")
        def.anchors = anchors(node, a);
      else if (n == "min") {
        auto s = numbers(node, a, 2, 0, kMaxCoordinate);
        def.minimumSize = Size{s[0], s[1]};
      } else if (n == "visible")
        def.visible = boolean(node, a);
      else if (n == "disabled")
        def.disabled = boolean(node, a);
      else if (n == "checked") {
        if (!isCheckable(kind)) fail(node, "\"checked\" applies only to <radio> and <check>");
        def.checked = boolean(node, a);
      } else if (n == "group") {
        if (kind != ObjectKind::Radio) fail(node, "\"group\" applies only to <radio>");
        def.group = std::string(v);
      } else if (n == "tooltip")
        def.tooltip = a.value();
      else if (n == "text")
        def.text = a.value();
      else if (n == "transparent")
        def.transparent = boolean(node, a);
      else if (n == "highlight")
        def.highlight = boolean(node, a);
      else if (n == "role") {
        if (v == "caption")
          def.role = Role::Caption;
        else if (v == "close")
          def.role = Role::Close;
        else if (v != "none")
          failAttribute(node, a, "expected caption or close");
      }
    }
    if (kind == ObjectKind::ScrollBar) {
      ScrollBarDef& s = *def.scrollBar;
      s.vertical = def.rect.height >= def.rect.width;
      if (auto a = node.attribute("orient")) {
        std::string_view v = trim(a.value());
        if (v == "vertical")
          s.vertical = true;
        else if (v == "horizontal")
          s.vertical = false;
        else
          failAttribute(node, a, "expected vertical or horizontal");
      }
      s.arrowSize = s.vertical ? def.rect.width : def.rect.height;
      if (auto a = node.attribute("arrow-size")) s.arrowSize = number(node, a, a.value(), 0, kMaxCoordinate);
      if (auto a = node.attribute("thumb-min")) s.thumbMin = number(node, a, a.value(), 0, kMaxCoordinate);
    }
  }

  Anchors anchors(pugi::xml_node node, pugi::xml_attribute a) const {
    Anchors result{false, false, false, false};
    auto list = words(a.value());
    if (list.empty()) failAttribute(node, a, "expected left, top, right, bottom, all or none");
    for (auto w : list) {
      if (w == "left")
        result.left = true;
      else if (w == "top")
        result.top = true;
      else if (w == "right")
        result.right = true;
      else if (w == "bottom")
        result.bottom = true;
      else if (w == "all")
        result = Anchors{true, true, true, true};
      else if (w != "none")
        failAttribute(node, a, "expected left, top, right, bottom, all or none");
    }
    return result;
  }

  NamedState parseState(pugi::xml_node node, std::set<std::string>& seen) const {
    for (pugi::xml_attribute a : node.attributes()) {
      std::string_view n = a.name();
      if (n != "name" && n != "visible" && !kAppearanceAttributes.count(n)) unknownAttribute(node, a);
    }
    NamedState state;
    state.name = std::string(trim(node.attribute("name").value()));
    if (state.name.empty()) fail(node, "<state> needs a name");
    if (!seen.insert(state.name).second) fail(node, "a second state named \"" + state.name + "\"");
    if (auto a = node.attribute("visible")) state.visible = boolean(node, a);
    state.appearance = parseAppearance(node);
    noChildren(node);
    return state;
  }

  void parsePart(pugi::xml_node node, ObjectDef& def, std::set<std::string>& seen) const {
    for (pugi::xml_attribute a : node.attributes()) {
      std::string_view n = a.name();
      if (n != "name" && !kAppearanceAttributes.count(n)) unknownAttribute(node, a);
    }
    std::string name(trim(node.attribute("name").value()));
    static const std::string_view kParts[] = {"up", "down", "thumb", "track"};
    int index = -1;
    for (int i = 0; i < 4; ++i) {
      if (kParts[i] == name) index = i;
    }
    if (index < 0) fail(node, "<part> needs a name: up, down, thumb or track");
    if (!seen.insert(name).second) fail(node, "a second part named \"" + name + "\"");
    // A part starts plain: only the bar's text attributes carry over.
    Appearance base;
    AppearanceOverride own = parseAppearance(node);
    own.inheritFrom(def.appearance);
    own.applyTo(base);
    def.scrollBar->parts[index] = base;
    std::set<int> seenLooks;
    for (pugi::xml_node c : node.children()) {
      if (c.type() == pugi::node_element) {
        if (std::string_view(c.name()) != "look")
          fail(c, "<part> can hold only <look>, not <" + std::string(c.name()) + ">");
        parseLook(c, def.scrollBar->partLooks[index], seenLooks);
      } else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !trim(c.value()).empty()) {
        fail(c, "unexpected text inside <part>");
      }
    }
  }

  // --- images ----------------------------------------------------------------------------

  void checkImageFiles(const SkinFile& file) const { checkImages(file, file.root()); }

  void checkImages(const SkinFile& file, const ObjectDef& def) const {
    auto check = [&](const std::optional<std::string>& image) {
      if (!image) return;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file.imagePath(*image), ec))
        throw Failure{"image file not found: " + *image, def.line};
    };
    check(def.appearance.image.empty() ? std::nullopt : std::optional<std::string>(def.appearance.image));
    for (const auto& look : def.looks()) check(look.image);
    for (const auto& state : def.states) check(state.appearance.image);
    if (def.scrollBar != nullptr) {
      for (const auto& part : def.scrollBar->parts) {
        if (!part.image.empty()) check(part.image);
      }
      for (const auto& looks : def.scrollBar->partLooks) {
        for (const auto& look : looks) check(look.image);
      }
    }
    for (const auto& child : def.children) checkImages(file, *child);
  }

  std::string_view text_;
  std::string displayName_;
  std::vector<std::ptrdiff_t> newlines_;
  std::unordered_map<std::string, StyleDef> styles_;
};

std::variant<std::shared_ptr<const SkinFile>, LoadError> SkinFile::parse(std::string_view text,
                                                                         const std::string& displayName,
                                                                         const std::string& baseDirectory) {
  return SkinFileParser(text, displayName).run(baseDirectory, false);
}

std::variant<std::shared_ptr<const SkinFile>, LoadError> SkinFile::load(const std::string& path) {
  std::error_code ec;
  std::string text;
  {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f || std::filesystem::is_directory(path, ec)) {
      if (f) std::fclose(f);
      return LoadError{"cannot read the skin file " + path, 0};
    }
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return LoadError{"cannot read the skin file " + path, 0};
  }
  std::filesystem::path p(path);
  std::string base = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  auto result = SkinFileParser(text, path).run(base, true);
  return result;
}

const ObjectDef* SkinFile::form(std::string_view name) const {
  for (const auto& f : root_->children) {
    if (f->name == name) return f.get();
  }
  return nullptr;
}

std::string SkinFile::imagePath(const std::string& image) const {
  if (!image.empty() && image.front() == '/') return image;
  return baseDirectory_ + "/" + image;
}

}  // namespace kestrane::skin
