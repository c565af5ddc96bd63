// Form data as the engine sends it: the first line of the input is the
// charset label a form or page names, the rest is split into name=value
// entries encoded urlencoded, multipart and as plain text.
#include "FuzzInput.h"

#include "browser/Charset.h"
#include "browser/FormEncoding.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::HeaderAndBody input = fuzzing::splitInput(data, size);
    QByteArray encoding = browser::encodingForLabel(input.header);
    if (encoding.isEmpty() || encoding.startsWith("UTF-16"))
        encoding = browser::Utf8Encoding;
    std::vector<browser::FormEntry> entries;
    for (const QByteArray& pair : input.body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        entries.push_back({QString::fromUtf8(pair.left(equals)), QString::fromUtf8(equals < 0 ? QByteArray() : pair.mid(equals + 1))});
    }
    (void)browser::urlEncodedFormData(entries, encoding);
    (void)browser::multipartFormData(entries, encoding);
    (void)browser::plainTextFormData(entries, encoding);
    return 0;
}
