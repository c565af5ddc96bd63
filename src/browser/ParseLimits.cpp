/*
 * Checks each new element and run of text against one parse's limits, and counts what it lets in.
 * It also names the limit that stopped a parse, for the log.
 */
#include "browser/ParseLimits.h"

namespace browser {

ParseStop ParseBudget::admitElement(int depth, size_t attributes)
{
    // The checks run in a fixed order: element count, then depth, then attributes. A refused
    // element counts nothing, and an admitted one is counted later by countElement.
    if (m_elements >= m_limits.maxElements)
        return ParseStop::TooManyElements;
    if (depth >= m_limits.maxDepth)
        return ParseStop::TooDeep;
    // The count is compared with the room left, so no int sum can overflow. With 150000 allowed
    // and 149990 used, 10 attributes pass and 11 are refused. The room is never negative, because
    // only counts that fit are added.
    if (attributes > static_cast<size_t>(m_limits.maxAttributes - m_attributes))
        return ParseStop::TooManyAttributes;
    m_attributes += static_cast<int>(attributes);
    return ParseStop::None;
}

ParseStop ParseBudget::admitText()
{
    if (m_textRuns >= m_limits.maxTextRuns)
        return ParseStop::TooManyTextRuns;
    ++m_textRuns;
    return ParseStop::None;
}

QString describe(ParseStop stop, const ParseLimits& limits)
{
    switch (stop) {
    case ParseStop::None:
        return QStringLiteral("parsed whole");
    case ParseStop::TooDeep:
        return QStringLiteral("elements nested deeper than %1").arg(limits.maxDepth);
    case ParseStop::TooManyElements:
        return QStringLiteral("more than %1 elements").arg(limits.maxElements);
    case ParseStop::TooManyAttributes:
        return QStringLiteral("more than %1 attributes").arg(limits.maxAttributes);
    case ParseStop::TooManyAttributesInOneTag:
        return QStringLiteral("more than %1 attributes in one tag").arg(limits.maxAttributesPerTag);
    case ParseStop::TooManyTextRuns:
        return QStringLiteral("more than %1 runs of text").arg(limits.maxTextRuns);
    case ParseStop::TooManyParseErrors:
        return QStringLiteral("too many parse errors");
    case ParseStop::NoMemory:
        return QStringLiteral("out of memory");
    }
    // Reached only by a value that is not one of the enumerators.
    return {};
}

}  // namespace browser
