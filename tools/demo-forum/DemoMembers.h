#pragma once

#include <string>

// The numbered members the demo forum adds on request (--members N), for
// runs that keep many accounts online at once: member1 … memberN, whose
// passwords follow from their numbers so that a benchmark can log them in.
namespace demo_members {

// The most members the demo forum adds.
constexpr int MaxCount = 10000;

// "member<number>", for 1 <= number <= MaxCount.
std::string name(int number);
// "pass<number>".
std::string password(int number);

}  // namespace demo_members
