#include "credentials/SecretText.h"

#include <string.h>

namespace credentials {

void wipe(QString& text)
{
    if (!text.isEmpty() && text.isDetached())
        wipe(reinterpret_cast<char*>(text.data()), std::size_t(text.size()) * sizeof(QChar));
    text = QString();
}

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty() && bytes.isDetached())
        wipe(bytes.data(), std::size_t(bytes.size()));
    bytes = QByteArray();
}

void wipe(char* bytes, std::size_t size)
{
    // Unlike memset, never left out because the memory is not read again.
    explicit_bzero(bytes, size);
}

}  // namespace credentials
