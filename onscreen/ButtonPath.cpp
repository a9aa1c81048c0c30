/*
 * Converts between a button and the child positions that lead to it from the top level, climbing
 * parent links one way and descending through children the other.
 */
#include "onscreen/ButtonPath.h"

#include <algorithm>

#include "onscreen/CVexaButton.h"

namespace xui {

ButtonPath PathOfButton(const CVexaButton& button) {
    ButtonPath path;
    for (const CVexaButton* at = &button; at->parent != nullptr; at = at->parent) {
        const auto& siblings = at->parent->children;
        const auto found = std::find_if(siblings.begin(), siblings.end(),
                                        [&](const auto& sibling) { return sibling.get() == at; });
        path.push_back(static_cast<size_t>(found - siblings.begin()));
    }
    // The climb collects the deepest position first, while ButtonAtPath reads from the top level
    // down.
    std::reverse(path.begin(), path.end());
    return path;
}

CVexaButton* ButtonAtPath(CVexaButton& root, const ButtonPath& path) {
    CVexaButton* button = &root;
    for (size_t position : path) {
        if (position >= button->children.size())
            return nullptr;
        button = button->children[position].get();
    }
    return button;
}

const CVexaButton* ButtonAtPath(const CVexaButton& root, const ButtonPath& path) {
    // The cast only lets both overloads share one walk, which modifies nothing.
    return ButtonAtPath(const_cast<CVexaButton&>(root), path);
}

}  // namespace xui
