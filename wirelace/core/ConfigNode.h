#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wirelace {

class ConfigParser;

// One element of parsed configuration text: its name, its text, its attributes and its
// child elements, both in document order. A node owns its children.
class ConfigNode {
public:
    ConfigNode(ConfigNode* parent, bool allowDuplicateChildren);
    ConfigNode(const ConfigNode&) = delete;
    ConfigNode& operator=(const ConfigNode&) = delete;

    const std::u16string& getName() const { return mName; }
    const std::u16string& getText() const { return mText; }
    ConfigNode* getParent() const { return mParent; }
    bool allowsDuplicateChildren() const { return mAllowDuplicateChildren; }

    int childCount() const { return static_cast<int>(mChildren.size()); }
    // Null past the end.
    ConfigNode* childAt(int index) const;
    // The first child called name, then index entries further along whatever their
    // names; null past the end.
    ConfigNode* getChild(const std::u16string& name, int index = 0) const;
    bool hasChild(const std::u16string& name) const { return mChildNames.count(name) != 0; }

    int attributeCount() const { return static_cast<int>(mAttributes.size()); }
    // Empty past the end.
    std::u16string attributeValueAt(int index) const;
    // As getChild, over the attributes; empty past the end.
    std::u16string getAttribute(const std::u16string& name, int index = 0) const;

private:
    friend class ConfigParser;

    struct Attribute {
        std::u16string key;
        std::u16string value;
    };
    struct Child {
        std::u16string key;
        std::unique_ptr<ConfigNode> node;
    };

    void addChild(std::unique_ptr<ConfigNode> child);
    void clearContents();

    ConfigNode* mParent;
    std::u16string mName;
    std::u16string mText;
    std::vector<Attribute> mAttributes;
    std::vector<Child> mChildren;
    // Lets the duplicate check stay cheap for long configurations.
    std::multiset<std::u16string> mChildNames;
    bool mAllowDuplicateChildren;
};

} // namespace wirelace
