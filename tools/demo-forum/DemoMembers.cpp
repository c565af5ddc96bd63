/*
 * Derives numbered members' names and passwords: 7 gives member7 and pass7.
 */
#include "DemoMembers.h"

namespace demo_members {

std::string name(int number)
{
    return "member" + std::to_string(number);
}

std::string password(int number)
{
    return "pass" + std::to_string(number);
}

}  // namespace demo_members
