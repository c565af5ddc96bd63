#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace browser {

// The charset label a page declares in a <meta charset> or
// <meta http-equiv="Content-Type" content="...; charset=..."> within its
// first 1024 bytes, found the way browsers prescan a byte stream (comments
// and other tags skipped, attributes read properly). Empty when none is.
QByteArray prescanMetaCharset(QByteArrayView bytes);

}  // namespace browser
