#pragma once

// How a harness says that a promise was broken: the run stops, and libFuzzer
// keeps the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

[[noreturn]] inline void Broken(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "broken: %s\n", what);
    if (!detail.empty())
        std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Check(bool holds, const char* what)
{
    if (!holds)
        Broken(what);
}
