/*
 * Looks up and stores the parts of one parsed element. Children and attributes are kept in
 * document order and searched from the front, and a bad index yields null or an empty string. The
 * parser fills a node through addChild and empties it with clearContents before it reports some
 * errors.
 */
#include "wirelace/core/ConfigNode.h"

namespace wirelace {

ConfigNode::ConfigNode(ConfigNode* parent, bool allowDuplicateChildren)
    : mParent(parent), mAllowDuplicateChildren(allowDuplicateChildren)
{
}

ConfigNode* ConfigNode::childAt(int index) const
{
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return mChildren[static_cast<size_t>(index)].node.get();
}

ConfigNode* ConfigNode::getChild(const std::u16string& name, int index) const
{
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i].key == name) {
            // The index counts on from the first match: with children a, b, a, asking for a with
            // index 1 gives b. A negative index steps back, and the wider type keeps the sum from
            // overflowing.
            const long long at = static_cast<long long>(i) + index;
            return at < 0 || at >= childCount() ? nullptr : childAt(static_cast<int>(at));
        }
    }
    return nullptr;
}

std::u16string ConfigNode::attributeValueAt(int index) const
{
    if (index < 0 || index >= attributeCount()) {
        return std::u16string();
    }
    return mAttributes[static_cast<size_t>(index)].value;
}

std::u16string ConfigNode::getAttribute(const std::u16string& name, int index) const
{
    for (size_t i = 0; i < mAttributes.size(); ++i) {
        if (mAttributes[i].key == name) {
            const long long at = static_cast<long long>(i) + index;
            return at < 0 || at >= attributeCount() ? std::u16string() : attributeValueAt(static_cast<int>(at));
        }
    }
    return std::u16string();
}

void ConfigNode::addChild(std::unique_ptr<ConfigNode> child)
{
    mChildNames.insert(child->getName());
    // The key is a copy, so the child's name must be final by now. Braced initialisers run left to
    // right, so the name is read before the pointer moves.
    mChildren.push_back(Child { child->getName(), std::move(child) });
}

void ConfigNode::clearContents()
{
    // Name and text stay, so the parser can still put the name in its error message.
    mAttributes.clear();
    mChildren.clear();
    mChildNames.clear();
}

} // namespace wirelace
