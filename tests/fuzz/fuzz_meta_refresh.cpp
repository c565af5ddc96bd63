// The content attribute of <meta http-equiv="refresh">, as UTF-8 text.
#include "browser/MetaRefresh.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString content = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<browser::MetaRefresh> refresh = browser::parseMetaRefresh(content)) {
        if (refresh->delay.count() < 0)
            __builtin_trap();  // a negative delay would fire at once
    }
    return 0;
}
