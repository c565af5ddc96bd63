// How a page's encoding is found: the label table, the <meta> prescan and
// the whole decoding, with the first line of the input as the Content-Type.
#include "FuzzInput.h"

#include "browser/Charset.h"
#include "browser/HtmlDecoding.h"
#include "browser/MetaCharsetPrescan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::HeaderAndBody input = fuzzing::splitInput(data, size);
    (void)browser::encodingForLabel(input.header);
    (void)browser::encodingForLabel(browser::charsetFromContentType(input.header));
    (void)browser::encodingForLabel(browser::prescanMetaCharset(input.body));
    (void)browser::decodeHtml(input.body, input.header);
    return 0;
}
