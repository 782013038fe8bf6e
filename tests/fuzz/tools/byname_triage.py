#!/usr/bin/env python3
"""Sorts FuzzByName findings by the function that failed, and prints each kind
once, as a by-name sequence with the sanitizer's top frames:

  byname_triage.py FUZZ_BYNAME_PROGRAM [--target NAME] [--minimize SECONDS] [--copy DIR] [--known FILE] FINDING...

FUZZ_BYNAME_PROGRAM is the libFuzzer program (build-fuzz/tests/fuzz/fuzz_ByName,
fuzz_ByNameLong, or those of build-fuzz-plain) or `fuzz_replay` (then run as
`fuzz_replay NAME FILE`, NAME ByName unless --target ByNameLong). With --minimize each
new kind's input is first shrunk by libFuzzer for that long (libFuzzer program
only). --copy keeps each kind's (shrunk) input as DIR/<kind>. --known names a
file of kinds already reported (one a line), which are then only counted. The
markdown goes to standard output."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ENV = dict(os.environ,
           WG_BYNAME_PRINT="1",
           ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=256:symbolize=1",
           UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")

SKIP = re.compile(r"^(std::|__gnu_cxx::|rt::detail::|rt::ClassBuilder|decltype\(auto\) rt::ClassBuilder|fuzzer::|"
                  r"__libc|_start|main$|LLVMFuzzerTestOneInput|fuzz_by_name::|__asan|__ubsan|__sanitizer|"
                  r"operator new|operator delete|malloc|calloc|realloc|free$|std::_Function|.*__invoke|"
                  r"rt::callMethod|rt::callStatic|rt::getField|rt::setField|rt::Function::operator|"
                  r"rt::Class::create|rt::createInstance|rt::getStatic|rt::setStatic|decltype$|rt::Dynamic rt::detail|"
                  r"allocate$|__allocate_guarded$|__shared_ptr$|__shared_count$|shared_ptr$|make_shared$)")


def simplify(func):
    """A frame's function without its argument list or template arguments."""
    depth, out = 0, ""
    for ch in func:
        if ch in "<(":
            if depth == 0 and ch == "(" and out and not out.endswith("operator"):
                break
            depth += 1
            continue
        if ch in ">)":
            depth -= 1
            continue
        if depth == 0:
            out += ch
    return out.strip()


def frames(lines, start):
    out = []
    for line in lines[start:]:
        m = re.match(r"\s+#(\d+) 0x[0-9a-f]+ in (.*?) (/\S+|\(/\S+)", line)
        if not m:
            if out and not line.strip().startswith("#"):
                break
            continue
        func = simplify(m.group(2))
        where = m.group(3).replace("/work/wt-fuzz/", "").replace("/work/main/", "")
        out.append((func, where))
    return out


def analyse(text):
    lines = text.splitlines()
    kind, at = None, None
    for i, line in enumerate(lines):
        m = re.search(r"ERROR: (AddressSanitizer|LeakSanitizer): ([\w-]+)", line)
        if m:
            kind, at = m.group(1) + ": " + m.group(2), i
            break
        m = re.search(r"runtime error: (.*)", line)
        if m:
            kind, at = "UBSan: " + re.sub(r"0x[0-9a-f]+|-?\d{3,}", "N", m.group(1))[:100], i
            break
        m = re.search(r"ERROR: libFuzzer: ([\w-]+)", line)
        if m:
            kind, at = "libFuzzer: " + m.group(1), i
            break
        if "terminate called" in line or "uncaught exception" in line:
            kind, at = "uncaught exception: " + line.strip()[:120], i
            break
    if kind is None:
        return None
    fr = frames(lines, at)
    product = [f for f in fr if not SKIP.match(f[0])]
    key = kind.split(":")[0] + " " + (kind.split(": ", 1)[1].split(" ")[0] if ": " in kind else "") + " in " + \
        (product[0][0] if product else (fr[0][0] if fr else "?"))
    extra = []
    for i, line in enumerate(lines[at:], at):
        if re.search(r"(freed by thread|previously allocated by thread)", line):
            fs = [f for f in frames(lines, i + 1) if not SKIP.match(f[0])][:3]
            extra.append((line.strip(), fs))
    return key, kind, product[:6], extra, lines[:at]


def sequence(pre):
    """The by-name operations printed before the failure, values folded in."""
    ops = []
    for line in pre:
        if line.startswith("INFO:") or line.startswith("Running") or line.startswith("Executed") or \
                line.startswith("***") or "fuzz_ByName: Running" in line or line.startswith("==") or \
                line.startswith("Display backend"):
            continue
        if line.startswith("  => h") and ops:
            ops[-1] = line[5:] + " = " + ops[-1]
        elif line.startswith("  => ") and ops:
            ops[-1] += "  // " + line[5:]
        elif line.startswith("  -> TextError") and ops:
            ops[-1] += "  // TextError: " + line.split("TextError: ", 1)[1][:100]
        elif line.startswith("//") or line.startswith("  ") or not line.strip():
            if line.startswith("// end of input"):
                ops.append(line)
            continue
        else:
            ops.append(line)
    # libFuzzer runs an input twice when it looks for a leak: the last run is the one that failed.
    ends = [i for i, op in enumerate(ops) if op.startswith("// end of input")]
    if ends and ends[-1] + 1 < len(ops):
        return ops[ends[-1] + 1:]
    return ops


def run(prog, path, target="ByName"):
    # Twice, as libFuzzer runs an input it suspects of a leak: a ring a static
    # still reaches after the first run is let go, and caught, when the second starts.
    cmd = [prog, target, path, path] if os.path.basename(prog) == "fuzz_replay" else [prog, "-runs=2", path]
    try:
        p = subprocess.run(cmd, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
        return p.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        return (e.stderr or b"").decode("utf-8", "replace") + "\nERROR: libFuzzer: timeout\n"


def minimize(prog, path, seconds):
    out = tempfile.mktemp(prefix="byname-min-")
    env = dict(ENV)
    del env["WG_BYNAME_PRINT"]
    try:
        subprocess.run([prog, "-minimize_crash=1", "-max_total_time=%d" % seconds, "-exact_artifact_path=" + out,
                        "-timeout=10", "-rss_limit_mb=512", "-malloc_limit_mb=512", path],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=seconds + 60)
    except subprocess.TimeoutExpired:
        pass
    return out if os.path.exists(out) else None


def slug(key):
    return re.sub(r"[^A-Za-z0-9_.]+", "-", key).strip("-")[:120]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("--target", default="ByName")
    ap.add_argument("--minimize", type=int, default=0)
    ap.add_argument("--copy")
    ap.add_argument("--known")
    ap.add_argument("findings", nargs="+")
    a = ap.parse_args()
    known = set()
    if a.known and os.path.exists(a.known):
        known = {l.strip() for l in open(a.known) if l.strip()}
    kinds = {}
    for path in a.findings:
        r = analyse(run(a.program, path, a.target))
        if r is None:
            print("<!-- %s: no failure when run alone -->" % os.path.basename(path), file=sys.stderr)
            continue
        key = r[0]
        if key in kinds:
            kinds[key]["count"] += 1
            continue
        kinds[key] = {"count": 1, "path": path, "r": r}
    for key, k in kinds.items():
        if key in known:
            print("<!-- known: %s (%d more) -->" % (key, k["count"]), file=sys.stderr)
            continue
        path, r = k["path"], k["r"]
        if a.minimize:
            small = minimize(a.program, path, a.minimize)
            if small:
                r2 = analyse(run(a.program, small, a.target))
                if r2 and r2[0] == key:
                    path, r = small, r2
        _, kind, top, extra, pre = r
        if a.copy:
            os.makedirs(a.copy, exist_ok=True)
            dest = os.path.join(a.copy, slug(key))
            with open(path, "rb") as src, open(dest, "wb") as dst:
                dst.write(src.read())
            path = dest
        print("### %s\n" % key)
        print("- kind: `%s`; inputs seen: %d; reproducer: `%s`" % (kind, k["count"], path))
        print("- by-name sequence:\n\n```")
        for op in sequence(pre):
            print(op)
        print("```\n- top frames:\n")
        for f, w in top:
            print("  - `%s` %s" % (f, w))
        for title, fs in extra:
            print("  - %s %s" % (title.split(" thread")[0], "; ".join("`%s` %s" % (f, w) for f, w in fs)))
        print()
        if a.known:
            with open(a.known, "a") as kf:
                kf.write(key + "\n")


if __name__ == "__main__":
    main()
