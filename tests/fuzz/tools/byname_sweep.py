#!/usr/bin/env python3
"""A systematic pass over the by-name surface, as FuzzByName inputs. Every
field is written with each kind of value on its own (null, true, false, 0, -1,
the largest integer, an empty list, a handle of another class, a handle of the
same class), then every method of the object is called with nothing and with
nulls, a world step or an engine frame between; a method called once before
the write too, so a flag it sets ("ready") then meets the field just emptied:

  empty-CLASS.FIELD.KIND[.N]     every class made empty beside a world
  engine-hH-CLASS.FIELD.KIND[.N] every object the engine root keeps (handle H)
  held-hH.FIELD-CLASS.F.KIND[.N] the objects those hold, one path per class
  static-CLASS.FIELD.KIND        every static field, with the class's static
                                 methods and a scene switch after it
  statics-CLASS.{nothing,nulls}  every static method
  args-CLASS.TAG[.N]             every method with extreme arguments
  deep-K                         random inputs two levels down (fixed seed)

An input never holds more than one (class, field, value kind), and a class's
methods are split over inputs where they do not fit one (.N), so a failure
names what broke. Inputs run a batch to a process, several processes at once;
an input that fails is run again alone, and one line is printed per input that
fails alone (or only after the others of its batch):

  byname_sweep.py FUZZ_BYNAME_PROGRAM OUT_DIR [--jobs N] [--random N] [--only REGEX] [--batch N]

About 86,000 inputs, some 22 minutes on 6 jobs: the engine-root ones take
most of it, as each starts the engine. --only picks inputs by name (a class).

FUZZ_BYNAME_PROGRAM is the libFuzzer program (build-fuzz/tests/fuzz/fuzz_ByName,
built by `tools/fuzz --time 1 ByName`: clang, AddressSanitizer and UBSan, which
halts here on its first error). The inputs are left in OUT_DIR/inputs, each
failure's output in OUT_DIR/failed/; run a failing input with WG_BYNAME_PRINT=1
to see its sequence (or byname_triage.py to sort failures by their stack), and
copy it into tests/fuzz/corpus/ByName/ once mended."""
import argparse
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

# Operation bytes and value encodings of FuzzByName.cpp.
CREATE, CALL, GET, SET, STATIC_CALL, STATIC_FIELD, STEP, ROOT, DROP = 0, 2, 5, 7, 8, 9, 12, 13, 14
MAX_OPS = 96  # FuzzByName's maxOperations
NULL, EMPTY_LIST, MAX_INT, NAN, MINUS_1E9, INFINITY, ZERO = [0], [4], [2, 60], [2, 41], [2, 33], [2, 45], [2, 0]
ENGINE_ROOT, WORLD_ROOT, FRAME, WORLD_STEP = [ROOT, 0], [ROOT, 1], [STEP, 0], [STEP, 1]
NO_ARGS, NULL_ARGS = [0], [3] + NULL * 3
# The value kinds every field is written with; the two handles are filled in per input.
PLAIN_KINDS = [("null", NULL), ("true", [9]), ("false", [1]), ("zero", ZERO), ("minus1", [2, 8]),
               ("max", MAX_INT), ("list", EMPTY_LIST)]
WORLD_CLASS = "physics.dynamics.PhWorld"


def handle(i):
    return [5, i]


def kinds(other, same):
    out = list(PLAIN_KINDS)
    if other is not None:
        out.append(("other", handle(other)))
    if same is not None:
        out.append(("same", handle(same)))
    return out


def u16(i):
    return list(struct.pack("<H", i))


def listing(program):
    """Classes by index, with the names of their methods, fields and statics."""
    env = dict(os.environ, WG_BYNAME_LIST="1")
    out = subprocess.run([program, "-runs=0"], env=env, capture_output=True, text=True).stdout
    classes, members = [], {}
    for line in out.splitlines():
        m = re.match(r"class (\d+) (\S+)", line)
        if m:
            classes.append(m.group(2))
            members[m.group(2)] = {"method": [], "field": [], "static-method": [], "static-field": []}
            continue
        m = re.match(r"\s+(method|field|static-method|static-field) (\d+) (\S+)", line)
        if m and classes:
            members[classes[-1]][m.group(1)].append(m.group(3))
    return classes, members


def printed(program, scratch, inputs):
    """Runs named inputs in one process with WG_BYNAME_PRINT on: each input's printed lines."""
    paths = []
    for name, ops in inputs:
        path = os.path.join(scratch, name)
        with open(path, "wb") as f:
            f.write(encode(ops))
        paths.append(path)
    env = dict(os.environ, WG_BYNAME_PRINT="1", ASAN_OPTIONS="detect_leaks=0", TMPDIR=scratch)
    err = subprocess.run([program, "-runs=1"] + paths, env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, errors="replace").stderr
    # libFuzzer may run an input twice (when it looks for a leak): its first run only.
    out, current = {}, None
    for line in err.splitlines():
        m = re.match(r"Running: (.*)", line)
        if m:
            current = os.path.basename(m.group(1))
            out[current] = []
        elif line.startswith("// end of input"):
            current = None
        elif current:
            out[current].append(line)
    return out


def field_names(lines, h):
    """The field names read of handle h, in the order read, up to their first repeat."""
    names = []
    for line in lines:
        m = re.match(r"%s\.([^\s(]+)$" % re.escape(h if isinstance(h, str) else f"h{h}"), line)
        if not m:
            continue
        if names and m.group(1) == names[0]:
            return names, True
        names.append(m.group(1))
    return names, False


def class_of(names, whole, classes, members):
    """The class whose field list is the one read (or begins with it): its name, or None."""
    best = None
    for c in classes:
        f = members[c]["field"]
        if (f == names) if whole else (f[:len(names)] == names):
            if best is None or len(members[c]["method"]) > len(members[best]["method"]):
                best = c
    return best


def discover(program, scratch, classes, members, jobs):
    """The engine root's handles and the objects their fields hold, with their classes."""
    probe = printed(program, scratch, [("root", [ENGINE_ROOT])])["root"]
    count = sum(1 for line in probe if re.match(r"  => h\d+$", line))
    fields, whole = read_fields(program, scratch, jobs, [ENGINE_ROOT], list(range(count)))
    roots = [(h, class_of(fields[h], whole[h], classes, members), fields[h]) for h in range(count)]
    # A field's value is a new handle (count), and what a list or map of it
    # holds follows it; a made vector right after says how many there are.
    vec = classes.index("physics.common.math.PhVec2")
    first = []
    for h, _, names in roots:
        for g in range(len(names)):
            first.append((f"h{h}.{g}", [ENGINE_ROOT, [GET, h, g], [CREATE] + u16(vec) + [0]] +
                          [[GET, count, f] for f in range(60)]))
    out = printed_in(jobs, program, scratch, first)
    found, more = [], []
    for h, _, names in roots:
        for g in range(len(names)):
            lines = out.get(f"h{h}.{g}", [])
            value = after(lines, f"h{h}.{names[g]}")
            vector = after(lines, "newEmpty physics.common.math.PhVec2()")
            if value != f"  => h{count}" or not vector or not vector.startswith("  => h"):
                continue
            found.append((h, g, count, lines, f"h{count}"))
            for k in range(1, min(int(vector[6:]) - count, 9)):
                more.append((f"h{h}.{g}.{k}", [ENGINE_ROOT, [GET, h, g]] + [[GET, count + k, f] for f in range(60)]))
    out.update(printed_in(jobs, program, scratch, more))
    for name, ops in more:
        h, g, k = (int(x) for x in name[1:].split("."))
        found.append((h, g, count + k, out.get(name, []), None))
    held, seen = [], set(c for _, c, _ in roots)
    for h, g, at, lines, label in found:
        if label is None:
            on = next((m.group(1) for m in (re.match(r"(h%d\S*)\.\w+$" % count, l) for l in lines) if m), None)
            if on is None:
                continue
            label = on
        fnames, whole = field_names(lines, label)
        c = class_of(fnames, whole, classes, members) if fnames else None
        if c is None or c in seen:
            continue
        seen.add(c)
        held.append((h, g, at, c))
    return count, roots, held


def after(lines, operation):
    """The line printed after an operation's own: its value."""
    for i, line in enumerate(lines[:-1]):
        if line == operation:
            return lines[i + 1]
    return None


def read_fields(program, scratch, jobs, setup, handles):
    """The field names of each handle, read in inputs of up to a few dozen reads, until they repeat."""
    names = {h: [] for h in handles}
    whole = {h: False for h in handles}
    start = 0
    while start < 256 and not all(whole.values()):
        todo = [h for h in handles if not whole[h]]
        out = printed_in(jobs, program, scratch, [(f"h{h}", setup + [[GET, h, f] for f in
                                                                    range(start, start + MAX_OPS - len(setup))])
                                                   for h in todo])
        for h in todo:
            got, _ = field_names(out.get(f"h{h}", []), h)
            for n in got:
                if names[h] and n == names[h][0]:
                    whole[h] = True
                    break
                names[h].append(n)
            if len(got) < MAX_OPS - len(setup):
                whole[h] = True
        start += MAX_OPS - len(setup)
    return names, whole


def printed_in(jobs, program, scratch, inputs):
    """printed() over several processes at once."""
    parts = [inputs[i::jobs] for i in range(jobs) if inputs[i::jobs]]
    out = {}
    with ThreadPoolExecutor(jobs) as pool:
        for part in pool.map(lambda p: printed(program, tempfile.mkdtemp(dir=scratch), p), parts):
            out.update(part)
    return out


def encode(ops):
    return bytes(b & 0xFF for op in ops for b in op)


def chunks(n, size):
    if n == 0:
        return [range(0)]
    return [range(s, min(n, s + size)) for s in range(0, n, size)]


def calls(h, methods, args, step, every):
    """Each method once, a step every few calls and after the last."""
    ops = []
    for n, m in enumerate(methods):
        ops.append([CALL, h, m] + args)
        if n % every == every - 1 or n == len(methods) - 1:
            ops.append(step)
    return ops


def written(prefix, setup, h, fields, methods, other, same, step, every, name_of):
    """Inputs writing each field of handle h with each kind of value, its methods after it.

    The field is written, the methods called with nothing (a flag written
    "ready" meets what it says is made), the field written again and the
    methods called with nulls (a flag the first calls set meets what the
    write emptied)."""
    per = max(1, (MAX_OPS - len(setup) - 2) * every // (2 * every + 2))
    parts = chunks(methods, per)
    for f in range(fields):
        for tag, value in kinds(other, same):
            for n, ms in enumerate(parts):
                write = [SET, h, f] + value
                ops = setup + [write] + calls(h, ms, NO_ARGS, step, every) + [write] + \
                    calls(h, ms, NULL_ARGS, step, every)
                suffix = f".{n}" if len(parts) > 1 else ""
                yield f"{prefix}.{name_of(f)}.{tag}{suffix}", ops[:MAX_OPS]


def inputs(program, scratch, classes, members, random_count, jobs):
    index = {c: i for i, c in enumerate(classes)}
    world = index.get(WORLD_CLASS)
    vec = index.get("physics.common.math.PhVec2")
    # Every class made empty beside a world (handle 0): it is handle 1, a second one handle 2.
    for i, c in enumerate(classes):
        fields, methods = members[c]["field"], len(members[c]["method"])
        made = [WORLD_ROOT, [CREATE] + u16(i) + [0], [CREATE] + u16(i) + [0]]
        other = 0
        if i == world:
            made.append([CREATE] + u16(vec) + [0])
            other = 3
        yield from written(f"empty-{c}", made, 1, len(fields), methods, other, 2, WORLD_STEP, 12,
                           lambda f: fields[f])
        for n, ms in enumerate(chunks(methods, 60)):
            for tag, args in (("extremes", [3] + MAX_INT + NAN + MINUS_1E9),
                              ("zero-inf", [3] + ZERO + INFINITY + MAX_INT)):
                ops = made + [[CALL, 1, m] + args for m in ms]
                yield f"args-{c}.{tag}.{n}", ops[:MAX_OPS]
    count, roots, held = discover(program, scratch, classes, members, jobs)
    print(f"engine root: {count} handles; " +
          ", ".join(f"h{h} {c}" for h, c, _ in roots) + f"; {len(held)} held objects of their own class",
          file=sys.stderr)
    # The engine root's objects: another class's handle is the engine's (or the scene's).
    for h, c, names in roots:
        methods = len(members[c]["method"]) if c else 256
        other = 1 if h == 0 else 0
        same = next((k for k, c2, _ in roots if c2 == c and k != h), None)
        yield from written(f"engine-h{h}-{c}", [ENGINE_ROOT], h, len(names), methods, other, same, FRAME, 10,
                           lambda f: names[f])
    # One object of each class the roots' fields hold, reached the way a script would.
    for h, g, at, c in held:
        fields = members[c]["field"]
        setup = [ENGINE_ROOT, [GET, h, g]]
        yield from written(f"held-h{h}.{roots[h][2][g]}-{c}", setup, at, len(fields), len(members[c]["method"]), h, None,
                           FRAME, 10, lambda f: fields[f])
    # Statics, beside the engine root, with a made-empty instance of the class for "same".
    for i, c in enumerate(classes):
        sf, sm = members[c]["static-field"], len(members[c]["static-method"])
        if not sf and not sm:
            continue
        setup = [ENGINE_ROOT, FRAME, [CREATE] + u16(i) + [0]]
        for f in range(min(len(sf), 128)):
            for tag, value in kinds(0 if c != "com.brevant.Engine" else 1, count):
                ops = setup + [[STATIC_FIELD] + u16(i) + [(f << 1) | 1] + value, FRAME]
                ops += [[STATIC_CALL] + u16(i) + [m] + NO_ARGS for m in range(min(sm, 80))]
                yield f"static-{c}.{sf[f]}.{tag}", (ops[:MAX_OPS - 2] + [[DROP, 2], FRAME])
        for tag, args in (("nothing", NO_ARGS), ("nulls", NULL_ARGS)):
            for n, ms in enumerate(chunks(sm, 40)):
                ops = setup + [[STATIC_CALL] + u16(i) + [m] + args for m in ms] + [FRAME, [DROP, 2], FRAME]
                yield f"statics-{c}.{tag}.{n}", ops[:MAX_OPS]
    # Two levels down from the root's objects, at random: fields written, methods called, scenes switched.
    rnd = random.Random(7)
    values = [NULL, EMPTY_LIST, MAX_INT, NAN, handle(3), [3, 0], [1], [9], [2, 8]]
    for k in range(random_count):
        h, g, g2, value = rnd.randrange(count), rnd.randrange(48), rnd.randrange(32), rnd.choice(values)
        ops = [ENGINE_ROOT, [GET, h, g], [GET, count, g2]]
        for f in rnd.sample(range(24), 20):
            ops += [[SET, count + 1, f] + value, [CALL, count + 1, rnd.randrange(80), 0],
                    [CALL, count, rnd.randrange(80), 0]]
            if f % 4 == 0:
                ops.append(FRAME)
        yield f"deep-{k}", ops[:MAX_OPS - 4] + [[DROP, 2], FRAME, [DROP, 6], FRAME]


ERROR = re.compile(r"runtime error|ERROR: (Address|Leak)Sanitizer|ERROR: libFuzzer|deadly signal|"
                   r"terminate called|uncaught exception")
ENV = dict(os.environ,
           ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=64:malloc_context_size=12",
           UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")


def execute(program, paths, scratch):
    """Runs inputs in one process: (exit code, stderr)."""
    env = dict(ENV, TMPDIR=scratch)
    limit = 120 + 30 * len(paths)
    try:
        p = subprocess.run([program, "-rss_limit_mb=2048", "-malloc_limit_mb=512", "-timeout=30",
                            "-artifact_prefix=" + scratch + "/", "-runs=1"] + paths,
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=limit)
        return p.returncode, p.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        return "hang", (e.stderr or b"").decode("utf-8", "replace")


def first_error(err):
    return next((l.strip() for l in err.splitlines() if ERROR.search(l)), "(exit without a sanitizer's report)")


def top_frame(err):
    """The first frame of the product's own code under the error."""
    lines = err.splitlines()
    start = next((i for i, l in enumerate(lines) if ERROR.search(l)), 0)
    for l in lines[start:]:
        m = re.match(r"\s+#\d+ 0x[0-9a-f]+ in (.*?) (/\S+)", l)
        if m and "/src/" in m.group(2) and "/src/runtime/" not in m.group(2):
            return m.group(1)[:120] + " " + re.sub(r".*/(src/)", r"\1", m.group(2))
    return ""


def batch(program, paths, out, scratch_root):
    """Runs a batch; an input that fails is run alone, the rest of the batch after it. Its failures' lines."""
    scratch = tempfile.mkdtemp(prefix="s-", dir=scratch_root)
    lines = []
    try:
        while paths:
            code, err = execute(program, paths, scratch)
            if code == 0:
                break
            done = {os.path.basename(m) for m in re.findall(r"Executed (\S+) in", err)}
            culprit = next((p for p in paths if os.path.basename(p) not in done), None)
            suspects = [culprit] if culprit else list(paths)
            before = len(lines)
            for p in suspects:
                c, e = execute(program, [p], scratch) if len(paths) > 1 or not culprit else (code, err)
                if c != 0:
                    lines.append(record(out, p, e))
                elif culprit:
                    lines.append(record(out, p, err, note="only after the inputs before it in its batch"))
            if not culprit:
                # Every input ran and none fails alone: the batch's end failed (a leak of them together).
                if len(lines) == before:
                    lines.append(record(out, paths[0], err, note=f"its batch of {len(paths)} failed at its end"))
                break
            paths = paths[paths.index(culprit) + 1:]
            for name in os.listdir(scratch):
                shutil.rmtree(os.path.join(scratch, name), ignore_errors=True)
                if os.path.exists(os.path.join(scratch, name)):
                    os.remove(os.path.join(scratch, name))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return lines


def record(out, path, err, note=""):
    name = os.path.basename(path)
    os.makedirs(os.path.join(out, "failed"), exist_ok=True)
    with open(os.path.join(out, "failed", name + ".txt"), "w") as f:
        f.write(err)
    shutil.copy(path, os.path.join(out, "failed", name))
    top = top_frame(err)
    return f"{name}: {first_error(err)}" + (f"  [{top}]" if top else "") + (f"  ({note})" if note else "")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("out")
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("--random", type=int, default=1600)
    ap.add_argument("--batch", type=int, default=40, help="inputs a process runs")
    ap.add_argument("--only", help="runs only the inputs whose name matches this regular expression")
    a = ap.parse_args()
    program = os.path.abspath(a.program)
    out = os.path.abspath(a.out)
    folder = os.path.join(out, "inputs")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.rmtree(os.path.join(out, "failed"), ignore_errors=True)
    os.makedirs(folder)
    scratch_root = tempfile.mkdtemp(prefix="scratch-", dir=out)
    started = time.time()
    try:
        classes, members = listing(program)
        only = re.compile(a.only) if a.only else None
        paths = []
        for name, ops in inputs(program, scratch_root, classes, members, a.random, a.jobs):
            if only and not only.search(name):
                continue
            path = os.path.join(folder, name)
            with open(path, "wb") as f:
                f.write(encode(ops))
            paths.append(path)
        for name in os.listdir(scratch_root):
            shutil.rmtree(os.path.join(scratch_root, name), ignore_errors=True)
        print(f"{len(paths)} inputs, {a.jobs} jobs", file=sys.stderr, flush=True)
        batches = [paths[i:i + a.batch] for i in range(0, len(paths), a.batch)]
        failed = 0
        with ThreadPoolExecutor(a.jobs) as pool:
            for n, lines in enumerate(pool.map(lambda b: batch(program, b, out, scratch_root), batches)):
                for line in lines:
                    failed += 1
                    print(line, flush=True)
                if n % 100 == 99:
                    print(f"{(n + 1) * a.batch} inputs run, {time.time() - started:.0f} s", file=sys.stderr,
                          flush=True)
    finally:
        shutil.rmtree(scratch_root, ignore_errors=True)
    print(f"{failed} of {len(paths)} inputs failed, {time.time() - started:.0f} s on {a.jobs} jobs",
          file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
