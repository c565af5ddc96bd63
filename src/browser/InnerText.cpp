/*
 * Builds an element's rendered text by walking its subtree depth-first and replaying it into a
 * TextLayout: one open per element, with a role taken from its name and hiding from its hidden and
 * style attributes, each text run in order, and one close as each element's children run out. The
 * layout's result is taken once the root is closed.
 */
#include "browser/InnerText.h"

#include "browser/HtmlElement.h"
#include "browser/TextLayout.h"

#include <vector>

namespace browser {

namespace {

bool isHiddenByAttributes(const HtmlElement& element)
{
    return hiddenByAttributes(element.hasAttribute(QLatin1String("hidden")), element.attribute(QLatin1String("style")));
}

}  // namespace

QString innerText(const HtmlElement& root)
{
    TextLayout layout;
    // Replays the tree in document order without recursion: each entry is an
    // open element and the index of its next child.
    struct Visit {
        const HtmlElement* element;
        size_t next;
    };
    // The root is opened before the loop so that its close, when its entry is popped, pairs with
    // it like every child's.
    layout.open(textRoleOf(root.localName()), isHiddenByAttributes(root));
    std::vector<Visit> path{{&root, 0}};
    while (!path.empty()) {
        Visit& visit = path.back();
        const std::vector<DomChild>& children = visit.element->children();
        if (visit.next == children.size()) {
            layout.close();
            path.pop_back();
            continue;
        }
        const DomChild& child = children[visit.next++];
        // A child with no element is a text run, given to the layout as it stands.
        if (!child.element) {
            layout.text(child.text);
            continue;
        }
        layout.open(textRoleOf(child.element->localName()), isHiddenByAttributes(*child.element));
        path.push_back({child.element, 0});
    }
    return layout.take();
}

}  // namespace browser
