#pragma once

// What the process-per-case sweeps share around their children: the options
// every one of them takes, which cases a run picks, the known open table's
// match, the run over the picked cases and the summary line.

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "SweepChild.h"

namespace sweep {

//   --shard K N    the cases whose number modulo N is K
//   --timeout S    a child's time
//   --case ID      the cases named (again for more), with their child's output
//   --only TEXT    the cases whose title holds TEXT
//   --all          the known open ones too
//   --list         print every case
struct Options {
    long shard = 0;
    long shards = 1;
    int timeout = 30;
    std::string only;
    bool all = false;
    bool list = false;
    std::vector<long> picked;

    // Takes argv[i], and the values after it, when it is one of the above.
    bool take(int argc, char** argv, int& i);
    bool valid() const { return shards >= 1 && shard >= 0 && shard < shards && timeout >= 1; }
    // The numbers of the cases this run runs, of `count`: those named, else its shard's.
    std::vector<std::size_t> chosen(std::size_t count) const;
};

// Reads the command line: the options above, else what `own` takes (argv[i]
// as `a`, moving `i` past its values). False on anything neither takes, or on
// options out of range.
bool parse(int argc, char** argv, Options& o,
           const std::function<bool(const std::string& a, int argc, char** argv, int& i)>& own);

// --list: every case, its number and title.
void printList(std::size_t count, const std::function<std::string(std::size_t)>& title);

// The k-th of n is taken for the i-th member when it is one of the member's
// `per` in turn: together the members still meet every one.
bool taken(std::size_t k, std::size_t n, std::size_t i, std::size_t per);

// A known open entry's name against a case's: "*" is any.
bool matches(const char* entry, const std::string& name);

struct Tally {
    int ran = 0;
    int skipped = 0;
    int findings = 0;
};

// A sweep's cases by number.
struct Cases {
    std::function<std::string(std::size_t)> title;
    std::function<bool(std::size_t)> knownOpen;
    // printing: the case was named, so its child prints what it does.
    std::function<Outcome(std::size_t, bool printing)> run;
    // The part of a finding's output printed with it.
    std::function<std::string(const std::string&)> head;
};

// The lines a child's report starts with, where a finding shows, then a sweep's own.
std::vector<const char*> errorLines(std::initializer_list<const char*> own = {});

// The first `lines` lines of a report from the line of its first mark found,
// the marks tried in their order (from its start when none is there).
std::string head(const std::string& s, int lines, const std::vector<const char*>& marks);

// Runs the picked cases in children, printing each finding (and a named
// case's whole output), and counts them into `t`.
void runChosen(const Options& o, const std::vector<std::size_t>& ids, const Cases& cases, Tally& t);

// The summary line; answers the process's exit status.
int summary(const char* program, const Options& o, const Tally& t, std::chrono::steady_clock::time_point started);

} // namespace sweep
