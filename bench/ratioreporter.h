// A console reporter that also prints, after the table, each benchmark of ours
// over its peers measured with the same arguments in the same run. A row pairs
// names by prefix: "<ours><rest>" with "<peer><rest>" for every peer; the
// "/manual_time" and "/real_time" tails are ignored when pairing. The measure
// is the run's real time per iteration, or a counter when one is named.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ratioreporter : public benchmark::ConsoleReporter {
public:
    struct row {
        std::string ours;
        std::vector<std::string> peers;
    };

    // counter empty: ratios of real times. Otherwise ratios of that counter.
    ratioreporter(std::string title, std::vector<row> rows, std::string counter = {})
        : title(std::move(title)), rows(std::move(rows)), counter(std::move(counter)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            if (counter.empty()) {
                values[pairingname(run.benchmark_name())] = run.GetAdjustedRealTime();
            } else if (auto found = run.counters.find(counter); found != run.counters.end()) {
                values[pairingname(run.benchmark_name())] = found->second.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%s\n", title.c_str());
        for (const row& r : rows)
            for (const auto& [name, value] : values) {
                if (name.rfind(r.ours, 0) != 0) continue;
                const std::string rest = name.substr(r.ours.size());
                std::printf("  %-40s", name.c_str());
                for (const std::string& peer : r.peers) std::printf(" %8s", ratio(value, peer + rest).c_str());
                std::printf("\n");
            }
    }

private:
    static std::string pairingname(std::string name) {
        for (const char* tail : {"/manual_time", "/real_time"})
            if (auto at = name.find(tail); at != std::string::npos) name.erase(at, std::string(tail).size());
        return name;
    }

    std::string ratio(double value, const std::string& peer) const {
        auto found = values.find(peer);
        if (found == values.end() || found->second <= 0) return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value / found->second);
        return text;
    }

    std::string title;
    std::vector<row> rows;
    std::string counter;
    std::map<std::string, double> values;
};

// main() for a benchmark program whose summary is a ratio table.
inline int runwithratios(int argc, char** argv, ratioreporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
