#include "maker/ResponseText.h"

#include "browser/Charset.h"

namespace maker {

QString decodeResponseText(const QByteArray& body, const QByteArray& contentType)
{
    // Charset labels are read as the browser reads them (gb2312 means GBK).
    return browser::decodeByContentType(body, contentType);
}

}  // namespace maker
