#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <vector>

// One transfer of a round: a plain loop's or the program's.
struct Result {
    double seconds = 0;
    double cpuSeconds = 0;
    double memoryGrowthMiB = 0;
    qint64 longestBlockMs = 0;
    bool complete = false;
};

// The rounds so far: the fastest of each side, the worst of the program's, every ratio.
struct Rounds {
    Result bestPlain;
    Result bestReal;
    qint64 worstBlockMs = 0;
    double mostGrowthMiB = 0;
    double mostCores = 0;
    std::vector<double> ratios;

    // Prints the round's line: "round n: plain … MB/s, <real> … MB/s (… %)".
    void Add(int round, const Result& plain, const Result& real, const char* realName,
             qint64 bytes) {
        ratios.push_back(100.0 * plain.seconds / real.seconds);
        std::printf("round %d: plain %.0f MB/s, %s %.0f MB/s (%.1f %%)\n", round + 1,
                    MegabytesPerSecond(plain, bytes), realName, MegabytesPerSecond(real, bytes),
                    ratios.back());
        std::fflush(stdout);
        if (round == 0 || plain.seconds < bestPlain.seconds)
            bestPlain = plain;
        if (round == 0 || real.seconds < bestReal.seconds)
            bestReal = real;
        worstBlockMs = std::max(worstBlockMs, real.longestBlockMs);
        mostGrowthMiB = std::max(mostGrowthMiB, real.memoryGrowthMiB);
        mostCores = std::max(mostCores, real.cpuSeconds / real.seconds);
    }
    double BestRatio() const { return 100.0 * bestPlain.seconds / bestReal.seconds; }
    double MedianRatio() {
        std::sort(ratios.begin(), ratios.end());
        return ratios[ratios.size() / 2];
    }
    static double MegabytesPerSecond(const Result& result, qint64 bytes) {
        return double(bytes) / 1e6 / result.seconds;
    }
};
