// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// The console report, with each benchmark's time and counters kept by name, so a reporter
// built on it can print ratios of benchmarks measured in the same run when they are done.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            m_cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
            for (const auto& [key, counter] : run.counters)
                m_counters[run.benchmark_name() + "." + key] = counter.value;
        }
    }

protected:
    // The time per iteration in the benchmark's unit, or 0 when it did not run.
    double time(const std::string& name) const {
        const auto found = m_times.find(name);
        return found == m_times.end() ? 0.0 : found->second;
    }
    // The CPU time per iteration in the benchmark's unit, or 0 when it did not run.
    double cpuTime(const std::string& name) const {
        const auto found = m_cpuTimes.find(name);
        return found == m_cpuTimes.end() ? 0.0 : found->second;
    }
    // A counter's value, or 0 when the benchmark did not run.
    double counter(const std::string& name, const std::string& key) const {
        const auto found = m_counters.find(name + "." + key);
        return found == m_counters.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_cpuTimes;
    std::map<std::string, double> m_counters;
};
