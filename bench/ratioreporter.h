// A console reporter that also prints, after the table, each benchmark of ours
// over its peers measured with the same arguments in the same run. A row pairs
// names by prefix: "<ours><rest>" with "<peer><rest>" for every peer; the
// "/manual_time" and "/real_time" tails are ignored when pairing. The measure
// is the run's real time per iteration, or a counter when one is named.
// With RATIOREPORTER_OUT set to a file name, each printed pair is also written
// there as one tab-separated line for scripts (scripts/bench.sh):
//   ours  peer  measure  ours-value  peer-value  ratio
// where measure is our run's time unit (both values in it) or the counter's
// name, and a peer that did not run has "-" for value and ratio.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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
            const std::string name = pairingname(run.benchmark_name());
            if (counter.empty()) {
                // Ratios in seconds, so that runs timed in different units compare.
                const double scale = benchmark::GetTimeUnitMultiplier(run.time_unit);
                values[name] = {run.GetAdjustedRealTime() / scale, scale, benchmark::GetTimeUnitString(run.time_unit)};
            } else if (auto found = run.counters.find(counter); found != run.counters.end()) {
                values[name] = {found->second.value, 1, counter};
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const char* outname = std::getenv("RATIOREPORTER_OUT");
        std::FILE* out = nullptr;
        if (outname != nullptr && *outname != 0 && (out = std::fopen(outname, "w")) == nullptr) std::perror(outname);
        std::printf("\n%s\n", title.c_str());
        for (const row& r : rows)
            for (const auto& [name, value] : values) {
                if (name.rfind(r.ours, 0) != 0) continue;
                const std::string rest = name.substr(r.ours.size());
                std::printf("  %-40s", name.c_str());
                for (const std::string& peer : r.peers) {
                    std::printf(" %8s", ratio(value, peer + rest).c_str());
                    if (out != nullptr) writepair(out, name, value, peer + rest);
                }
                std::printf("\n");
            }
        if (out != nullptr) std::fclose(out);
    }

private:
    struct measured {
        double compared;  // what ratios divide: seconds, or the counter
        double scale;     // compared * scale is in unit
        std::string unit;
    };

    static std::string pairingname(std::string name) {
        for (const char* tail : {"/manual_time", "/real_time"})
            if (auto at = name.find(tail); at != std::string::npos) name.erase(at, std::string(tail).size());
        return name;
    }

    std::string ratio(const measured& value, const std::string& peer) const {
        auto found = values.find(peer);
        if (found == values.end() || found->second.compared <= 0) return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value.compared / found->second.compared);
        return text;
    }

    void writepair(std::FILE* out, const std::string& name, const measured& value, const std::string& peer) const {
        auto found = values.find(peer);
        char peervalue[32] = "-";
        if (found != values.end()) std::snprintf(peervalue, sizeof peervalue, "%.6g", found->second.compared * value.scale);
        std::fprintf(out, "%s\t%s\t%s\t%.6g\t%s\t%s\n", name.c_str(), peer.c_str(), value.unit.c_str(),
                     value.compared * value.scale, peervalue, ratio(value, peer).c_str());
    }

    std::string title;
    std::vector<row> rows;
    std::string counter;
    std::map<std::string, measured> values;
};

// main() for a benchmark program whose summary is a ratio table.
inline int runwithratios(int argc, char** argv, ratioreporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
