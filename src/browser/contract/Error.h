#pragma once

#include <stdexcept>
#include <string>

namespace browser {

// Raised by every browser operation that cannot be done: no document loaded,
// a member the object does not have, an index out of range, a click the
// object does not support. what() describes the failure for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& description)
        : std::runtime_error(description)
    {
    }
};

// Raised by a click that would send a form the engine refuses to send (for
// instance a password to another host than the one it may go to). Nothing
// was sent; what() says why, to follow "not sent: " ("it carries a password
// and would send it to …").
class SubmissionRefused : public Error {
public:
    using Error::Error;
};

}  // namespace browser
