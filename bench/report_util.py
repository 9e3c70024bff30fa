"""What the report's modules share: reading Google Benchmark JSON, numbers as the page prints them."""

import json
import platform


def load(path):
    with open(path) as f:
        return json.load(f)


def runs(doc):
    """Benchmark name (without the min_time/manual_time decorations) -> its run, or with repetitions
    the median aggregate; "_reps" holds the single runs."""
    reps, median = {}, {}
    for b in doc.get("benchmarks", []):
        name = b.get("run_name", b["name"]).replace("/manual_time", "")
        name = name.split("/min_time")[0].split("/iterations")[0]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                median[name] = b
        else:
            reps.setdefault(name, []).append(b)
    out = {}
    for name, rs in reps.items():
        bad = [r for r in rs if r.get("error_occurred")]
        b = dict(bad[0] if bad else median.get(name, rs[0]))
        b["_reps"] = rs
        out[name] = b
    return out


def spread(b, key="mean_ms"):
    """Each repetition's figure, so the page shows how steady the machine was."""
    rs = b.get("_reps", [])
    return " / ".join(fmt_ms(r[key]) for r in rs if key in r) if len(rs) > 1 else ""


def worst(b, key):
    return max(r.get(key, 0) for r in b.get("_reps", [b]))


def total(b, key):
    return sum(r.get(key, 0) for r in b.get("_reps", [b]))


def to_ms(b, key="real_time"):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b[key] * scale


def fmt_ms(v):
    if v is None:
        return "n/a"
    if v >= 100:
        return f"{v:.0f}"
    if v >= 10:
        return f"{v:.1f}"
    if v >= 0.1:
        return f"{v:.3f}"
    return f"{v:.4f}"


def fmt_us(ms):
    us = ms * 1000.0
    return f"{us:.3f}" if us < 1 else f"{us:.2f}" if us < 100 else f"{us:.0f}"


def yes_no(ok):
    return "yes" if ok else "**no**"


def failed(b):
    return b is None or b.get("error_occurred", False)


def with_prefix(rs, prefix):
    """Label after the prefix -> run, in the program's order (repetitions run shuffled)."""
    found = [(name[len(prefix):], b) for name, b in rs.items() if name.startswith(prefix)]
    return sorted(found, key=lambda nb: nb[1].get("family_index", 0))


def missing_note(*docs):
    names = []
    for d in docs:
        for n in d.get("context", {}).get("not_in_library", "").split():
            if n not in names:
                names.append(n)
    return f"Not in the library (not drawn yet), so not measured: {', '.join(f'`{n}`' for n in names)}." if names else ""


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"


def median(values):
    v = sorted(values)
    if not v:
        return None
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def mean(values):
    return sum(values) / len(values) if values else None


def mb(kb):
    return kb / 1024.0


def mark(doc, name):
    for m in (doc or {}).get("marks", []):
        if m["name"] == name:
            return m
    return None
