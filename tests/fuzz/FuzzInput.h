#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

namespace fuzzing {

// Splits a fuzz input at its first newline: a short header (a Content-Type,
// a charset label) and the body after it. Without a newline all is body.
struct HeaderAndBody {
    QByteArray header;
    QByteArray body;
};

inline HeaderAndBody splitInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    if (newline < 0 || newline > 200)
        return {{}, input.toByteArray()};
    return {input.first(newline).toByteArray(), input.sliced(newline + 1).toByteArray()};
}

}  // namespace fuzzing
