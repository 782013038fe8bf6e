#!/usr/bin/env python3
"""A systematic pass over the by-name surface, as FuzzByName inputs: every
registered class made empty, its fields written with null, and every method
called with nothing, nulls and extreme numbers; every object the engine root
keeps, and the objects its fields hold, with each field written with null, an
empty list, the largest integer or another handle, then their methods called
between frames; every static written the same way. Each input runs in its own
process, several at a time, and one line is printed per input that fails:

  byname_sweep.py FUZZ_BYNAME_PROGRAM OUT_DIR [--jobs N] [--random N]

FUZZ_BYNAME_PROGRAM is the libFuzzer program (build-fuzz/tests/fuzz/fuzz_ByName).
The inputs are left in OUT_DIR; run a failing one with WG_BYNAME_PRINT=1 to see
its sequence, and copy it into tests/fuzz/corpus/ByName/ once mended. The
random depth-two inputs (--random, default 1600) use a fixed seed."""
import argparse
import os
import random
import re
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Operation bytes and value encodings of FuzzByName.cpp.
CREATE, CALL, GET, SET, STATIC_CALL, STATIC_FIELD, STEP, ROOT, DROP = 0, 2, 5, 7, 8, 9, 12, 13, 14
NULL, EMPTY_LIST, MAX_INT, NAN, MINUS_1E9, INFINITY, ZERO = [0], [4], [2, 60], [2, 41], [2, 33], [2, 45], [2, 0]
ENGINE_ROOT, WORLD_ROOT, FRAME, WORLD_STEP = [ROOT, 0], [ROOT, 1], [STEP, 0], [STEP, 1]
ENGINE_HANDLES = 7  # the engine, its scene, an actor, a region and three layers


def handle(i):
    return [5, i]


def read_list(program):
    env = dict(os.environ, WG_BYNAME_LIST="1")
    out = subprocess.run([program, "-runs=0"], env=env, capture_output=True, text=True).stdout
    classes, counts = [], {}
    for line in out.splitlines():
        m = re.match(r"class (\d+) (\S+)", line)
        if m:
            classes.append(m.group(2))
            counts[m.group(2)] = {"method": 0, "field": 0, "static-method": 0, "static-field": 0}
            continue
        m = re.match(r"\s+(method|field|static-method|static-field) (\d+)", line)
        if m and classes:
            counts[classes[-1]][m.group(1)] += 1
    return classes, counts


def inputs(classes, counts, random_count):
    # Every class made empty beside a world: fields nulled then methods; methods with extreme arguments.
    for i, c in enumerate(classes):
        methods, fields = counts[c]["method"], min(counts[c]["field"], 40)
        made = WORLD_ROOT + [CREATE] + list(struct.pack("<H", i)) + [0]  # the world is handle 0, it 1
        for start in range(0, max(methods, 1), 60):
            ops = made + sum(([SET, 1, f] + NULL for f in range(fields)), [])
            for n, m in enumerate(range(start, min(methods, start + 60))):
                ops += [CALL, 1, m, 0] + (WORLD_STEP if n % 12 == 11 else [])
            yield f"class-{i}-{start}-nulled", ops
            for tag, args in (("null", [1] + NULL), ("extremes", [3] + MAX_INT + NAN + MINUS_1E9),
                              ("zero-inf", [3] + ZERO + INFINITY + MAX_INT)):
                ops = list(made)
                for m in range(start, min(methods, start + 60)):
                    ops += [CALL, 1, m] + args
                yield f"class-{i}-{start}-{tag}", ops
    # The engine root's objects: one field written, then every method between frames.
    for h in range(ENGINE_HANDLES):
        for f in range(48):
            for tag, value in (("null", NULL), ("list", EMPTY_LIST), ("max", MAX_INT), ("handle", handle(2))):
                ops = ENGINE_ROOT + [SET, h, f] + value + FRAME
                for m in range(80):
                    ops += [CALL, h, m, 0] + (FRAME if m % 10 == 9 else [])
                yield f"engine-{h}-field-{f}-{tag}", ops
        for start in (0, 80):
            for tag, args in (("nulls", [3] + NULL * 3), ("extremes", [3] + MAX_INT + NAN + MINUS_1E9),
                              ("handles", [4] + handle(2) + handle(3) + handle(1) + handle(0))):
                ops = list(ENGINE_ROOT)
                for n, m in enumerate(range(start, start + 80)):
                    ops += [CALL, h, m] + args + (FRAME if n % 8 == 7 else [])
                yield f"engine-{h}-calls-{start}-{tag}", ops
        # An object a field of the root's object holds (handle 7): its fields written one by one.
        for g in range(48):
            for tag, value in (("null", NULL), ("list", EMPTY_LIST), ("max", MAX_INT)):
                ops = ENGINE_ROOT + [GET, h, g]
                for f in range(30):
                    ops += [SET, 7, f] + value + [CALL, 7, f, 0, CALL, 7, f + 30, 0]
                    if f % 5 == 4:
                        ops += FRAME + [CALL, h, f, 0]
                yield f"engine-{h}-held-{g}-{tag}", ops
    # Statics written with null, an empty list or the largest integer, frames between.
    for i, c in enumerate(classes):
        sf, sm = counts[c]["static-field"], counts[c]["static-method"]
        if not sf and not sm:
            continue
        cls = list(struct.pack("<H", i))
        for tag, value in (("null", NULL), ("list", EMPTY_LIST), ("max", MAX_INT)):
            ops = ENGINE_ROOT + FRAME
            for f in range(min(sf, 40)):
                ops += [STATIC_FIELD] + cls + [(f << 1) | 1] + value + FRAME
            for m in range(min(sm, 40)):
                ops += [STATIC_CALL] + cls + [m, 0]
            yield f"statics-{i}-{tag}", ops + [DROP, 2] + FRAME
    # Two levels down from the root's objects, at random: fields written, methods called, scenes switched.
    rnd = random.Random(7)
    values = [NULL, EMPTY_LIST, MAX_INT, NAN, handle(3), [3, 0], [1]]
    for k in range(random_count):
        h, g, g2, value = rnd.randrange(ENGINE_HANDLES), rnd.randrange(48), rnd.randrange(32), rnd.choice(values)
        ops = ENGINE_ROOT + [GET, h, g, GET, 7, g2]
        for f in rnd.sample(range(24), 24)[:20]:
            ops += [SET, 8, f] + value + [CALL, 8, rnd.randrange(80), 0, CALL, 7, rnd.randrange(80), 0]
            if f % 4 == 0:
                ops += FRAME
        yield f"deep-{k}", ops + [DROP, 2] + FRAME + [DROP, 6] + FRAME


def run(program, path):
    env = dict(os.environ,
               ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=64",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    art = path + ".artifact-"
    try:
        p = subprocess.run([program, "-rss_limit_mb=512", "-malloc_limit_mb=512", "-timeout=30",
                            "-artifact_prefix=" + art, path], env=env, capture_output=True, text=True, timeout=120)
        code, err = p.returncode, p.stderr
    except subprocess.TimeoutExpired:
        code, err = "hang", ""
    for name in os.listdir(os.path.dirname(path)):
        if name.startswith(os.path.basename(art)):
            os.remove(os.path.join(os.path.dirname(path), name))
    if code == 0:
        return None
    first = next((l for l in err.splitlines()
                  if re.search(r"runtime error|ERROR: (Address|Leak)Sanitizer|ERROR: libFuzzer|deadly signal", l)), "")
    return f"{os.path.basename(path)}: {first.strip()}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("out")
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("--random", type=int, default=1600)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    classes, counts = read_list(a.program)
    paths = []
    for name, ops in inputs(classes, counts, a.random):
        path = os.path.join(a.out, name)
        with open(path, "wb") as f:
            f.write(bytes(b & 0xFF for b in ops))
        paths.append(path)
    print(f"{len(paths)} inputs", file=sys.stderr)
    failed = 0
    with ThreadPoolExecutor(a.jobs) as pool:
        for line in pool.map(lambda p: run(a.program, p), paths):
            if line:
                failed += 1
                print(line, flush=True)
    print(f"{failed} of {len(paths)} inputs failed", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
