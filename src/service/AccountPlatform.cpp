/*
 * Turns the platform's end of the program into the end of one account, through the callback given
 * at construction.
 */
#include "service/AccountPlatform.h"

#include <utility>

namespace service {

AccountPlatform::AccountPlatform(std::function<void(int status)> endAccount)
    : m_endAccount(std::move(endAccount))
{
}

void AccountPlatform::endNow(int status)
{
    m_endAccount(status);
}

}  // namespace service
