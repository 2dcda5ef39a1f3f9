"""Prints the medians of a Google Benchmark JSON report as ratios to the memset and memcpy baselines."""
import json
import sys

report = json.load(open(sys.argv[1]))
medians = {}
counters = {}
for b in report["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    medians[name] = b["real_time"] * scale
    extra = {k: v for k, v in b.items() if k in ("ns_per_px", "px", "keys_per_s")}
    counters[name] = extra

memset = medians.get("BM_BaselineMemsetFrame")
memcpy = medians.get("BM_BaselineMemcpyFrame")
print(f"{'case':44} {'median':>12} {'x memset':>10} {'x memcpy':>10}  extra")
for name, ns in medians.items():
    shown = f"{ns/1e3:10.2f} us" if ns >= 1e3 else f"{ns:10.1f} ns"
    r1 = f"{ns/memset:10.2f}" if memset else "-"
    r2 = f"{ns/memcpy:10.2f}" if memcpy else "-"
    extra = "  ".join(
        f"{k}={v*1e9:.3f}ns" if k in ("ns_per_px", "px") else f"{k}={v:,.0f}" for k, v in counters[name].items()
    )
    print(f"{name:44} {shown:>12} {r1:>10} {r2:>10}  {extra}")
