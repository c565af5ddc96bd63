#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace browser {

// What a page shows a reader, read in the same pass as the page itself:
// its text, its links and whether it asks for a password. Enough to judge
// a page; a page that is to be filled in or clicked needs its Document.
struct PageSigns {
    std::optional<QString> bodyText = {};  // the body's innerText; none for a page without a body
    QStringList links = {};                // the absolute href of every link (a, area), in page order
    bool hasPasswordInput = false;    // an INPUT of type password anywhere in the page
};

}  // namespace browser
