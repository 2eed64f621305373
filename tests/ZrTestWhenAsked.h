// ZrTestWhenAsked: a test that only a process started for it holds, so that no other run of the binary, nor ctest's
// list, shows a test it cannot run (it needs what its starter gives it through the environment).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// Registers the test `suite`.`name`, a `Body` (a class derived from `Fixture`, the fixture the suite's other tests
// name; testing::Test for plain tests), when the environment holds `variable`; whether it was registered.
template <class Fixture, class Body>
bool ZrRegisterTestWhenAsked(const char* variable, const char* suite, const char* name, const char* file, int line)
{
    if (!std::getenv(variable))
        return false;
    testing::RegisterTest(suite, name, nullptr, nullptr, file, line, []() -> Fixture* { return new Body; });
    return true;
}
