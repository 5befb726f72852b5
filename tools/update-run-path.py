#!/usr/bin/env python3
"""Rewrites cmake/run_path_members.txt: the library members whose code the
release program executes, and whose constants it reads (where the section read
is small), on the timed runs (a fault run, the example, the largest valid
input), in the order they are first touched. cmake/run_path_layout.cmake links them, after the program's own
run-path objects, ahead of everything else.

Each run goes through valgrind's lackey, which prints the address of every
instruction executed and every load; the link map (build/default/standwave.map)
tells which archive member each address lies in. Run it after a change of
toolchain or of what a run calls, then build and time with bench/compare.sh.

With --check it writes nothing and fails (exit 1) when the list the timed
runs give differs from the one in cmake/run_path_members.txt, naming the
members that came and went: CI runs it, so a list gone stale is said.

Usage: tools/update-run-path.py [--check] [BUILD_DIR]   (default: build/default)
"""
import bisect
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The timed runs with the exit status each must end with; the fault run first,
# as its path is every run's start.
RUNS = (("fault", 2), ("example", 0), ("largest", 0))
LARGE_TABLE = 4096  # bytes
# Valgrind gives a program no vDSO, so the start-up code that looks up its
# clock functions never runs there; it does in every real run (after
# _dl_non_dynamic_init, in dl-support.o). strcmp is the AVX2 or AVX-512 one.
VDSO_SETUP = ["*libc.a:dl-object.o", "*libc.a:dl-lookup.o", "*libc.a:dl-setup_hash.o", "*libc.a:pthread_mutex_lock.o",
              "*libc.a:pthread_mutex_unlock.o", "*libc.a:strcmp-avx2.o", "*libc.a:strcmp-evex.o"]
# What the kernel reads for a system call, valgrind does not see as a load:
# the name /proc/self/exe that start-up reads the program's path from, and the
# empty name fstat passes.
KERNEL_READS = ["*libc.a:dl-origin.o", "*libc.a:fstat64.o"]
OWN = re.compile(r"(libstandwave_core\.a\(|/main\.cpp\.o$)")  # listed by CMake from src/CMakeLists.txt


def input_sections(map_path):
    """(start, end, file, kind) of each section of code ("text") and of
    constants ("rodata") the link put in the program."""
    sections = []
    pending = None
    text = map_path.read_text(errors="replace")
    # Sections the link discarded are listed first, at address 0.
    for line in text[text.find("Linker script and memory map"):].splitlines():
        if pending is not None:
            fields = line.split()
            if len(fields) == 3 and fields[0].startswith("0x"):
                start, size = int(fields[0], 16), int(fields[1], 16)
                if size > 0:
                    sections.append((start, start + size, fields[2], kind(pending)))
            pending = None
            continue
        match = re.match(r"^ (\.(?:text|rodata)\S*)(?:\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S+))?\s*$", line)
        if not match:
            continue
        if match.group(2) is None:
            pending = match.group(1)  # a long name: address, size and file follow on the next line
        elif int(match.group(3), 16) > 0:
            start = int(match.group(2), 16)
            sections.append((start, start + int(match.group(3), 16), match.group(4), kind(match.group(1))))
    sections.sort()
    return sections


def kind(section):
    return "text" if section.startswith(".text") else "rodata"


def pattern(file):
    """The linker-script pattern of an archive member or an object file."""
    member = re.match(r"^(?:.*/)?([^/(]+\.a)\(([^)]+)\)$", file)
    if member:
        archive = re.sub(r"-[0-9][0-9.]*\.a$", "-*.a", member.group(1))  # libm-2.36.a: any version
        return f"*{archive}:{member.group(2)}"
    return "*/" + file.rsplit("/", 1)[-1]


def libc_members():
    """The names of the members of the C library's archive."""
    archive = subprocess.run(["gcc", "-print-file-name=libc.a"], capture_output=True, text=True).stdout.strip()
    return set(subprocess.run(["ar", "t", archive], capture_output=True, text=True).stdout.split())


def entry_point(program):
    """The program's entry address, relative to its start."""
    header = subprocess.run(["readelf", "-h", str(program)], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"Entry point address:\s+0x([0-9a-f]+)", header).group(1), 16)


# The traced runs speak the language the timed ones do in CI, whatever the
# shell's, so that the list (and --check) is the same on every machine.
TRACE_ENVIRONMENT = {"LANG": "C.UTF-8"}


def touched(program, entry, answers, status, work):
    """(address, kind) of each instruction a run executes ("text") and each
    address it loads from ("load"), relative to the program's start, first
    touch first."""
    log = work / "lackey.log"
    with open(work / f"{answers}.answers", "rb") as stdin:
        ended = subprocess.run(["valgrind", "--tool=lackey", "--trace-mem=yes", f"--log-file={log}", str(program)],
                               stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=work,
                               env={**{key: value for key, value in os.environ.items()
                                       if not key.startswith("LC_") and key not in ("LANG", "LANGUAGE")},
                                    **TRACE_ENVIRONMENT},
                               check=False)
    # A run cut short would leave a list of what it reached: better none.
    if ended.returncode != status:
        sys.exit(f"the {answers} run under valgrind ended with {ended.returncode}, not {status}: nothing written")
    base = None
    seen = set()
    for line in log.read_text().splitlines():
        if line.startswith("I  "):
            what = "text"
        elif line.startswith(" L "):
            what = "load"
        else:
            continue
        address = int(line[3:].split(",")[0], 16)
        if base is None:
            base = address - entry  # the first instruction is the entry point
        address -= base
        if (address, what) not in seen:
            seen.add((address, what))
            yield address, what


def main():
    arguments = sys.argv[1:]
    check = "--check" in arguments
    arguments = [argument for argument in arguments if argument != "--check"]
    build = (ROOT / (arguments[0] if arguments else "build/default")).resolve()
    program, link_map = build / "standwave", build / "standwave.map"
    if shutil.which("valgrind") is None:
        sys.exit("valgrind is needed (apt-get install valgrind)")
    if not link_map.exists():
        sys.exit(f"{link_map} is missing: build the release program first (cmake --build --preset default)")
    entry = entry_point(program)
    sections = input_sections(link_map)
    starts = [section[0] for section in sections]
    listed = {"text": [], "rodata": []}
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        subprocess.run([str(ROOT / "bench/inputs.sh"), str(ROOT)], cwd=work, check=True)
        for run, status in RUNS:
            for address, what in touched(program, entry, run, status, work):
                index = bisect.bisect_right(starts, address) - 1
                if index < 0:
                    continue
                start, end, file, section_kind = sections[index]
                if address >= end or OWN.search(file) or (what == "text") != (section_kind == "text"):
                    continue
                # A large table read here and there is left where it is: gathered, it
                # would spread the small constants a run reads over more pages.
                if section_kind == "rodata" and end - start > LARGE_TABLE:
                    continue
                name = pattern(file)
                if name not in listed[section_kind]:
                    listed[section_kind].append(name)
                    if name == "*libc.a:dl-support.o" and section_kind == "text":
                        listed["text"] += [member for member in VDSO_SETUP if member not in listed["text"]]
    # Valgrind's processor has no AVX-512, so the string functions traced are
    # the AVX2 ones; a processor with AVX-512 runs their EVEX siblings. Those
    # follow the traced members, where they only lengthen the gathered code.
    siblings = [re.sub(r"-avx2?(?=[-.])", "-evex", name) for name in listed["text"] if re.search(r"-avx2?[-.]", name)]
    members = libc_members()
    listed["text"] += [name for name in siblings
                       if name not in listed["text"] and name.removeprefix("*libc.a:") in members]
    listed["rodata"] += [member for member in KERNEL_READS if member not in listed["rodata"]]
    header = ("# Library members whose code a run executes (text) and whose constants it\n"
              "# reads (rodata), in the order they are first touched; written by\n"
              "# tools/update-run-path.py, read by cmake/run_path_layout.cmake.\n")
    lines = [f"{what} {name}\n" for what in listed for name in listed[what]]
    members_file = ROOT / "cmake/run_path_members.txt"
    if check:
        kept = [line for line in members_file.read_text().splitlines(keepends=True) if not line.startswith("#")]
        if kept == lines:
            print("cmake/run_path_members.txt is what the timed runs give")
            return
        for line in lines:
            if line not in kept:
                print("missing:", line.rstrip())
        for line in kept:
            if line not in lines:
                print("no longer touched:", line.rstrip())
        if sorted(kept) == sorted(lines):
            print("the members are the same, in another order")
        sys.exit("cmake/run_path_members.txt has gone stale: run tools/update-run-path.py, then bench/compare.sh")
    members_file.write_text(header + "".join(lines))
    print(", ".join(f"{len(names)} {what}" for what, names in listed.items()), "members written to",
          "cmake/run_path_members.txt")


if __name__ == "__main__":
    main()
