#!/usr/bin/env python3
"""Runs a program and samples it from /proc at the marks it prints.

    proc_sample.py OUT.json -- COMMAND [ARG...]

Every line of the program's standard output that starts with "mark NAME" records, at that moment,
the process's CPU time in clock ticks (utime + stime of all its threads, the GL driver's included),
its resident memory (VmRSS, and of it RssAnon and RssFile: the libraries' pages) and its peak
(VmHWM), its proportional and private memory (PSS: each page shared with other processes counted
in part; USS: the pages no other process maps, clean and dirty) from /proc/PID/smaps_rollup, in kB,
and the resident and private kB of each mapped file (by name; [heap] and [anon] for the rest)
from /proc/PID/smaps. OUT.json holds the marks, the exit code, the peak resident memory the kernel
reports at the exit (maxrss_kb, from wait4: a mark printed just before the exit may find the process
gone), and when the program was started and when it ended (monotonic seconds); the figures between
two marks come from their differences (report.py).

PROC_SAMPLE_BESIDE="PID PID ..." names processes running alongside (the X server, a program that maps
the same libraries as a desktop's others would): at a memory mark, own_kb counts the process's resident
pages that none of them maps (by physical page, /proc/PID/pagemap; root reads the page numbers), and
own_by_kb the same by mapping. Unlike USS it does not depend on what else happens to run on the machine:
USS leaves out a page shared with any process at all, other builds of the game on a busy machine too.
"""
import json
import os
import struct
import subprocess
import sys
import time


def stat(pid):
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    fields = text[text.rindex(")") + 2:].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime
    mem = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM", "RssAnon", "RssFile"):
                mem[key] = int(value.split()[0])
    return ticks, mem


def rollup(pid):
    """PSS and USS (private clean + private dirty) in kB."""
    fields = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("Pss", "Private_Clean", "Private_Dirty"):
                    fields[key] = int(value.split()[0])
    except OSError:
        pass
    return fields.get("Pss", 0), fields.get("Private_Clean", 0) + fields.get("Private_Dirty", 0)


def mappings(pid):
    """Resident and private kB by what is mapped: a library's name, [heap], [stack], or [anon] for
    unnamed memory."""
    rss, private, clean = {}, {}, {}
    name = "[anon]"
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                first = line.split(None, 1)[0]
                if "-" in first and not first.endswith(":"):
                    fields = line.split(None, 5)
                    path = fields[5].strip() if len(fields) > 5 else ""
                    name = os.path.basename(path) if path.startswith("/") else (path or "[anon]")
                elif first == "Rss:":
                    rss[name] = rss.get(name, 0) + int(line.split()[1])
                elif first in ("Private_Clean:", "Private_Dirty:"):
                    private[name] = private.get(name, 0) + int(line.split()[1])
                    if first == "Private_Clean:":
                        clean[name] = clean.get(name, 0) + int(line.split()[1])
    except OSError:
        pass
    return rss, private, clean


def pages(pid):
    """Physical page numbers of the resident pages, by mapping name as mappings() names them."""
    found = {}
    try:
        with open(f"/proc/{pid}/maps") as maps, open(f"/proc/{pid}/pagemap", "rb") as pagemap:
            for line in maps:
                fields = line.split(None, 5)
                path = fields[5].strip() if len(fields) > 5 else ""
                name = os.path.basename(path) if path.startswith("/") else (path or "[anon]")
                if path == "[vsyscall]":
                    continue
                start, end = (int(x, 16) for x in fields[0].split("-"))
                pagemap.seek(start // 4096 * 8)
                data = pagemap.read((end - start) // 4096 * 8)
                numbers = found.setdefault(name, set())
                for (entry,) in struct.iter_unpack("<Q", data):
                    if entry >> 63 and entry & ((1 << 55) - 1):  # present, and its number readable
                        numbers.add(entry & ((1 << 55) - 1))
    except OSError:
        pass
    return found


def own_pages(pid, beside):
    """kB of the process's resident pages that none of the processes beside it maps, by mapping."""
    others = set()
    for other in beside:
        for numbers in pages(other).values():
            others |= numbers
    seen, by = set(), {}
    for name, numbers in pages(pid).items():
        mine = numbers - others - seen
        seen |= mine
        if mine:
            by[name] = len(mine) * 4
    return sum(by.values()), by


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit("usage: proc_sample.py OUT.json -- COMMAND [ARG...]")
    out, command = sys.argv[1], sys.argv[3:]
    beside = [int(p) for p in os.environ.get("PROC_SAMPLE_BESIDE", "").split()]
    started = time.monotonic()
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, text=True, errors="replace")
    marks, lines = [], []
    for line in proc.stdout:
        if line.startswith("frames "):
            # The script's `frames`: drawn whole, in part, and the stage area the parts redrew.
            numbers = line.split()[1:4]
            if len(numbers) == 3 and all(n.isdigit() for n in numbers):
                lines.append({"time": time.monotonic(), "whole": int(numbers[0]), "part": int(numbers[1]),
                              "area": int(numbers[2])})
            continue
        if not line.startswith("mark "):
            continue
        ticks, mem = stat(proc.pid)
        when = time.monotonic()
        entry = {"name": line[5:].strip(), "time": when, "ticks": ticks,
                 "rss_kb": mem.get("VmRSS", 0), "hwm_kb": mem.get("VmHWM", 0),
                 "anon_kb": mem.get("RssAnon", 0), "file_kb": mem.get("RssFile", 0)}
        # The memory's breakdown takes a while to read: only at marks that ask for it ("mark NAME
        # memory"), so that the CPU marks of a still screen stay cheap and on time.
        if line.split()[-1] == "memory":
            entry["name"] = line[5:].strip()[:-len("memory")].strip()
            entry["pss_kb"], entry["uss_kb"] = rollup(proc.pid)
            entry["mapped_kb"], entry["private_kb"], entry["private_clean_kb"] = mappings(proc.pid)
            if beside:
                entry["own_kb"], entry["own_by_kb"] = own_pages(proc.pid, beside)
        marks.append(entry)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = code = os.waitstatus_to_exitcode(status)
    ended = time.monotonic()
    with open(out, "w") as f:
        json.dump({"command": command, "exit": code, "clock_ticks": os.sysconf("SC_CLK_TCK"),
                   "maxrss_kb": usage.ru_maxrss, "started": started, "ended": ended, "marks": marks,
                   "lines": lines}, f, indent=1)
    sys.exit(0 if code == 0 else 1)


if __name__ == "__main__":
    main()
