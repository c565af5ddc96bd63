// An answer of the maker's site: the first line is its Content-Type, the
// rest its body, decoded as the start-up check reads it.
#include "FuzzInput.h"

#include "maker/ResponseText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::HeaderAndBody input = fuzzing::splitInput(data, size);
    (void)maker::decodeResponseText(input.body, input.header);
    return 0;
}
