#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {
class Platform;
}

namespace maker {

// Limit used when the caller passes 0 seconds.
inline constexpr qint16 DefaultFetchTimeoutSeconds = 30;

// The maker's texts are tiny: a larger answer is refused (no text), and the
// network stack reads at most this far ahead of that check.
inline constexpr qint64 MaxFetchBytes = 512 * 1024;
inline constexpr qint64 ReadBufferBytes = 64 * 1024;

// Fetches the text behind an http or https address with one GET request and
// waits at most timeoutSeconds for the answer.
//
// timeoutSeconds is in and out: 0 becomes DefaultFetchTimeoutSeconds, written
// back to the caller; a negative limit ends the wait right after the request
// was sent. The wait ends once strictly more than the limit has passed on the
// platform's clock; between two tests it lets the event loop run one pass, so
// timer ticks and page loads are handled in the middle of a fetch.
//
// The request runs on a thread of its own: an answer that came in while a
// handler blocked the caller past the limit still counts.
//
// Returns the body of any finished response, whatever its HTTP status,
// decoded by its charset (UTF-8 by default). Returns the empty text when no
// answer came in time, the request failed (the connection broke mid-body,
// the body did not decompress, it was larger than MaxFetchBytes), or the
// address is not http(s). Every outcome is logged.
// Every call starts from scratch: no cookies, connections or answers are kept.
QString FetchUrlText(platform::Platform& platform, QString url, QString cookie, qint16& timeoutSeconds);

}  // namespace maker
