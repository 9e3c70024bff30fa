#!/usr/bin/env python3
"""Runs a program and samples it from /proc at the marks it prints.

    proc_sample.py OUT.json -- COMMAND [ARG...]

Every line of the program's standard output that starts with "mark NAME" records, at that moment,
the process's CPU time in clock ticks (utime + stime of all its threads, the GL driver's included),
its resident memory (VmRSS, and of it RssAnon and RssFile: the libraries' pages) and its peak
(VmHWM), in kB, and the resident kB of each mapped file (by name; [heap] and [anon] for the
rest) from /proc/PID/smaps. OUT.json holds the marks, the exit code, and when the program was started and
when it ended (monotonic seconds); the figures between two marks come from their differences
(report.py).
"""
import json
import os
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


def mappings(pid):
    """Resident kB by what is mapped: a library's name, [heap], [stack], or [anon] for unnamed memory."""
    rss = {}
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
    except OSError:
        pass
    return rss


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit("usage: proc_sample.py OUT.json -- COMMAND [ARG...]")
    out, command = sys.argv[1], sys.argv[3:]
    started = time.monotonic()
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, text=True, errors="replace")
    marks = []
    for line in proc.stdout:
        if not line.startswith("mark "):
            continue
        ticks, mem = stat(proc.pid)
        marks.append({"name": line[5:].strip(), "time": time.monotonic(), "ticks": ticks,
                      "rss_kb": mem.get("VmRSS", 0), "hwm_kb": mem.get("VmHWM", 0),
                      "anon_kb": mem.get("RssAnon", 0), "file_kb": mem.get("RssFile", 0),
                      "mapped_kb": mappings(proc.pid)})
    code = proc.wait()
    ended = time.monotonic()
    with open(out, "w") as f:
        json.dump({"command": command, "exit": code, "clock_ticks": os.sysconf("SC_CLK_TCK"),
                   "started": started, "ended": ended, "marks": marks}, f, indent=1)
    sys.exit(0 if code == 0 else 1)


if __name__ == "__main__":
    main()
