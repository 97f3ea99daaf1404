/*
 * Merges an incoming section into the settings tree by the rule for its tag. A section the tree
 * lacks is taken whole and one marked for replacement is swapped; in other sections the children
 * are checked, matched by their key attributes, then moved over or merged one by one. The text
 * that comes back describes a problem and is empty when there is none to report.
 */
#include <map>

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// Each row gives the key attributes, the required attributes, the child mode and whether the
// section is replaced whole. Two "strings" entries with the same text but a different "case" are
// therefore separate entries. Child mode 0 merges attributes only, 1 also replaces the children as
// a block, and 2 merges the children one by one.
const std::map<std::string, SectionRule>& rules() {
  static const std::map<std::string, SectionRule> table = {
      {"presets", {{"id"}, {"id"}, 0, false}},
      {"strings", {{"text", "word", "case"}, {"text"}, 0, false}},
      {"names", {{"text", "word", "case"}, {"text"}, 0, false}},
      {"ignores", {{"text", "word", "case"}, {"text"}, 0, false}},
      {"macros", {{"id"}, {"id", "name"}, 2, false}},
      {"keys", {{"key"}, {"key", "action"}, 0, false}},
      {"vars", {{"name"}, {"name", "value"}, 0, false}},
      {"scripts", {{"name"}, {"name", "comment"}, 1, false}},
      {"builtin", {{"id"}, {}, 1, false}},
      {"stream", {{"id"}, {}, 1, false}},
      {"dialog", {{"id"}, {}, 1, false}},
      {"panels", {{"id"}, {}, 1, false}},
      {"palette", {{"id"}, {}, 0, false}},
      {"app", {{}, {}, 0, true}},
  };
  return table;
}

// KStop comes with a message. KQuiet also refuses the children but leaves the message empty, so
// the caller gets the same result as after a success.
enum class Check { KPass, KStop, KQuiet };

// Every incoming child is checked before anything moves.
Check checkChildren(const TeskDomNode* src, const SectionRule& rule, std::string& problem) {
  for (const TeskDomNode* c = src->firstChild(); c != nullptr; c = c->nextSibling()) {
    if (!c->isElement()) continue;
    // Where children merge one by one only the tags count: macro bodies may span lines.
    const std::string text = rule.childMode == 2 ? c->getTagMarkup() : c->getMarkup();
    if (text.find('\n') != std::string::npos) {
      problem = "carriage return not allowed";
      return Check::KStop;
    }
    for (const std::string& name : rule.requiredAttributes) {
      const auto value = c->queryAttribute(name);
      // Only an absent attribute is refused; one that is present but empty passes.
      if (!value) {
        problem = "missing required attribute";
        return Check::KStop;
      }
      if (*value == TeskDomNode::kBadAttributeXml) return Check::KQuiet;
    }
  }
  return Check::KPass;
}

// An absent attribute stays nullopt in the key, so an entry without "word" does not match one
// whose "word" is empty.
std::vector<std::optional<std::string>> keyOf(const TeskDomNode* node, const SectionRule& rule) {
  std::vector<std::optional<std::string>> key;
  for (const std::string& name : rule.keyAttributes) key.push_back(node->queryAttribute(name));
  return key;
}

// The first child of dst whose key attributes are each absent in both or equal in both.
TeskDomNode* findMatch(TeskDomNode* dst, const TeskDomNode* c, const SectionRule& rule) {
  // Without this, two empty keys would compare equal and each incoming child would match the first
  // element of dst.
  if (rule.keyAttributes.empty()) return nullptr;
  const auto wanted = keyOf(c, rule);
  for (TeskDomNode* d = dst->firstChild(); d != nullptr; d = d->nextSibling()) {
    if (d->isElement() && keyOf(d, rule) == wanted) return d;
  }
  return nullptr;
}

// Merges the children of src into dst; returns the failing check's message, empty otherwise.
std::string mergeChildren(TeskDomNode* src, TeskDomNode* dst, const SectionRule& rule, bool overwrite) {
  std::string problem;
  const Check check = checkChildren(src, rule, problem);
  if (check != Check::KPass) return problem;
  for (TeskDomNode* c = src->firstChild(); c != nullptr;) {
    // Read before the merge, because appending c to dst takes it out of src and changes its
    // sibling link.
    TeskDomNode* next = c->nextSibling();
    if (c->isElement()) {
      TeskDomNode* d = findMatch(dst, c, rule);
      if (d == nullptr) {
        dst->appendChild(c);
      } else if (overwrite) {
        d->rebuildStartTag();
        c->copyAttributes(*d);
        // Existing children give way only when the incoming element brings some; an element
        // without children updates the attributes and leaves the children of d as they are.
        if (c->firstChild() != nullptr && rule.childMode == 1) {
          d->deleteChildren();
          while (TeskDomNode* child = c->firstChild()) d->appendChild(child);
        } else if (c->firstChild() != nullptr && rule.childMode == 2) {
          // The nested call checks the children of c only now, so if it fails, siblings merged
          // earlier in this loop stay merged.
          problem = mergeChildren(c, d, Settings::ruleFor(c->getName()), true);
        }
      } else if (rule.childMode == 2 && c->firstChild() != nullptr) {
        // Without overwrite the matched element keeps its own attributes, but nested children it
        // lacks are still added.
        problem = mergeChildren(c, d, Settings::ruleFor(c->getName()), false);
      }
      if (!problem.empty()) return problem;
    }
    c = next;
  }
  return {};
}

}  // namespace

const SectionRule& Settings::ruleFor(const std::string& tag) {
  static const SectionRule kNone;
  auto it = rules().find(tag);
  return it == rules().end() ? kNone : it->second;
}

// Takes ownership of node: what is not moved into the tree is deleted with it on return. touch()
// runs before the children are checked, so a refused merge counts as a change too.
std::string Settings::mergeSection(std::unique_ptr<TeskDomNode> node, bool overwrite) {
  if (node == nullptr) return {};
  const std::string name = node->getName();
  const SectionRule& rule = ruleFor(name);
  TeskDomNode* existing = findSection(name);
  touch();
  if (existing == nullptr) {
    addToRoot(std::move(node));  // a section this tree lacks arrives whole
    return {};
  }
  if (rule.replaceWhole) {
    changes_.replaceChild(std::move(node), existing);  // the old section is deleted on return
    return {};
  }
  std::string problem;
  try {
    problem = mergeChildren(node.get(), existing, rule, overwrite);
  } catch (const AttributeSyntaxError& e) {
    problem = e.what();  // an unreadable start tag stops the merge where it got to
  }
  // Recorded even after a problem, since children merged before it remain in the section.
  if (isServerStored(existing)) changes_.recordReplace(existing, existing->getTagMarkup());
  return problem;
}

}  // namespace kestrane
