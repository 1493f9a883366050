// A default --benchmark_min_time for programs whose full run would take too
// long for the whole suite; one given on the command line wins.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// argv with "--benchmark_min_time=<seconds>" put first unless one is there;
// the strings live as long as the returned object.
struct shortrun {
    std::string option;
    std::vector<char*> arguments;
    int count;

    shortrun(int argc, char** argv, const char* seconds)
        : option(std::string("--benchmark_min_time=") + seconds), arguments(argv, argv + argc) {
        if (std::none_of(arguments.begin(), arguments.end(),
                         [](const char* a) { return std::strncmp(a, "--benchmark_min_time", 20) == 0; }))
            arguments.insert(arguments.begin() + 1, option.data());
        count = int(arguments.size());
        arguments.push_back(nullptr);
    }
};
