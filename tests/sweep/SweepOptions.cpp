#include "SweepOptions.h"

#include <cstdio>
#include <cstdlib>

namespace sweep {

bool Options::take(int argc, char** argv, int& i) {
    std::string a = argv[i];
    if (a == "--shard" && i + 2 < argc) {
        shard = std::strtol(argv[++i], nullptr, 10);
        shards = std::strtol(argv[++i], nullptr, 10);
    } else if (a == "--timeout" && i + 1 < argc) {
        timeout = std::atoi(argv[++i]);
    } else if (a == "--case" && i + 1 < argc) {
        picked.push_back(std::strtol(argv[++i], nullptr, 10));
    } else if (a == "--only" && i + 1 < argc) {
        only = argv[++i];
    } else if (a == "--all") {
        all = true;
    } else if (a == "--list") {
        list = true;
    } else {
        return false;
    }
    return true;
}

std::vector<std::size_t> Options::chosen(std::size_t count) const {
    std::vector<std::size_t> run;
    if (!picked.empty()) {
        for (long id : picked)
            if (id >= 0 && static_cast<std::size_t>(id) < count) run.push_back(static_cast<std::size_t>(id));
    } else {
        for (std::size_t i = static_cast<std::size_t>(shard); i < count; i += static_cast<std::size_t>(shards))
            run.push_back(i);
    }
    return run;
}

bool parse(int argc, char** argv, Options& o,
           const std::function<bool(const std::string& a, int argc, char** argv, int& i)>& own) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (!o.take(argc, argv, i) && !own(a, argc, argv, i)) return false;
    }
    return o.valid();
}

void printList(std::size_t count, const std::function<std::string(std::size_t)>& title) {
    for (std::size_t i = 0; i < count; ++i) std::printf("%zu %s\n", i, title(i).c_str());
}

bool taken(std::size_t k, std::size_t n, std::size_t i, std::size_t per) {
    return (k + n - (i * per) % n) % n < per;
}

bool matches(const char* entry, const std::string& name) { return std::string(entry) == "*" || name == entry; }

std::vector<const char*> errorLines(std::initializer_list<const char*> own) {
    std::vector<const char*> marks{"ERROR:", "runtime error:", "no end in time", "the child crashed at",
                                   "an exception escaped"};
    marks.insert(marks.end(), own.begin(), own.end());
    return marks;
}

std::string head(const std::string& s, int lines, const std::vector<const char*>& marks) {
    std::size_t from = std::string::npos;
    for (const char* mark : marks) {
        from = s.find(mark);
        if (from != std::string::npos) break;
    }
    if (from == std::string::npos) from = 0;
    from = s.rfind('\n', from) == std::string::npos ? 0 : s.rfind('\n', from) + 1;
    std::size_t at = from;
    for (int n = 0; n < lines && at != std::string::npos; ++n) {
        at = s.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? s.substr(from) : s.substr(from, at - from) + "  ...\n";
}

void runChosen(const Options& o, const std::vector<std::size_t>& ids, const Cases& cases, Tally& t) {
    const bool named = !o.picked.empty();
    for (std::size_t id : ids) {
        if (!o.only.empty() && cases.title(id).find(o.only) == std::string::npos) continue;
        if (!o.all && !named && cases.knownOpen(id)) {
            ++t.skipped;
            continue;
        }
        ++t.ran;
        Outcome out = cases.run(id, named);
        if (named) std::printf("case %zu: %s\n%s", id, cases.title(id).c_str(), out.output.c_str());
        if (out.clean) continue;
        ++t.findings;
        std::printf("FINDING case %zu: %s: %s\n%s\n", id, cases.title(id).c_str(), out.what.c_str(),
                    named ? "" : cases.head(out.output).c_str());
        std::fflush(stdout);
    }
}

int summary(const char* program, const Options& o, const Tally& t, std::chrono::steady_clock::time_point started) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s shard %ld/%ld: %d cases run, %d known open skipped, %d findings, %.1f s\n", program, o.shard,
                o.shards, t.ran, t.skipped, t.findings, seconds);
    return t.findings ? 1 : 0;
}

} // namespace sweep
