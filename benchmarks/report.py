#!/usr/bin/env python3
"""Turns the JSON output of the bench_* executables into docs/benchmarks.md.

usage: report.py --build BUILD_DIR --output FILE RESULT.json...

Benchmark names follow three families, each read into its own tables:
  generate/<symbology>/<bytes>/<contender>
  scan/<symbology>/<bytes>/<reader>
  pictures/<kind>/<reader>      (counters: pictures, correct)
  length/<encoder>/<kind>/<bytes>
  print/<symbology>/<contender> (counter for SVG documents: bytes)
  process/<symbology>/<format>/<contender> (counter: peak_rss)
  batch/<symbology>-<format>/<contender> (counters: files, peak_rss)
Everything else is listed under "Other measurements". With repetitions, the median
is reported.
"""

import argparse
import datetime
import json
import os
import platform
import re
import subprocess
import sys
from pathlib import Path

SYMBOLOGIES = {
    "QRCode": "QR Code",
    "DataMatrix": "Data Matrix",
    "Aztec": "Aztec",
    "PDF417": "PDF417",
    "Code39": "Code 39",
    "Code93": "Code 93",
    "Code128": "Code 128",
    "EAN13": "EAN-13",
    "EAN8": "EAN-8",
    "UPCA": "UPC-A",
    "UPCA+5": "UPC-A with EAN-5 add-on",
    "UPCE": "UPC-E",
    "ITF14": "ITF-14",
    "Codabar": "Codabar",
    "Code39FullAscii": "Code 39 full ASCII",
    "MicroQRCode": "Micro QR Code",
}
GENERATORS = {"zxing": "ZXing writer", "zint": "zint", "libqrencode": "libqrencode alone", "libdmtx": "libdmtx alone"}
READERS = {"tarvik": "Tarvik", "thorough": "Tarvik thorough", "scanall": "Tarvik scanAll", "zxing": "ZXing reader",
           "zbar": "zbar"}
UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class Result:
    def __init__(self, entry):
        self.time = entry.get("real_time", 0.0) * UNITS.get(entry.get("time_unit", "ns"), 1.0)
        self.error = entry.get("error_message") if entry.get("error_occurred") else None
        self.counters = {k: v for k, v in entry.items()
                         if k in ("width", "height", "pictures", "correct", "bytes", "files", "peak_rss")}


def base_name(entry):
    name = entry.get("run_name") or entry["name"]
    return re.sub(r"(/iterations:\d+)?(/repeats:\d+)?(/real_time)?(_(mean|median|stddev|cv))?$", "", name)


def load(paths):
    """Results by base name, preferring the median of repetitions; contexts by file."""
    results, contexts, others = {}, {}, {}
    for path in paths:
        text = Path(path).read_text()
        if not text.strip():
            continue  # a program whose benchmarks the filter left out writes nothing
        data = json.loads(text)
        executable = Path(path).stem
        contexts[executable] = data.get("context", {})
        for entry in data.get("benchmarks", []):
            name = base_name(entry)
            aggregate = entry.get("aggregate_name")
            if aggregate and aggregate != "median":
                continue
            if name in results and not aggregate:
                continue  # a median already stands for this benchmark
            results[name] = Result(entry)
            if not name.startswith(("generate/", "scan/", "pictures/", "length/", "print/", "batch/", "process/")):
                others.setdefault(executable, []).append(name)
    for executable in others:
        others[executable] = sorted(set(others[executable]))
    return results, contexts, others


def duration(ns):
    if ns < 1e3:
        return f"{ns:.0f} ns"
    if ns < 1e6:
        return f"{ns / 1e3:.3g} µs"
    if ns < 1e9:
        return f"{ns / 1e6:.3g} ms"
    return f"{ns / 1e9:.3g} s"


def ratio(ours, peer):
    if ours is None or peer is None or ours.error or peer.error or peer.time <= 0:
        return "—"
    return f"{ours.time / peer.time:.2f}"


def peak_memory(result):
    """The child's maximum resident set size, None where it was not measured."""
    if result is None or result.error or not result.counters.get("peak_rss"):
        return None
    return result.counters["peak_rss"]


def memory_cells(ours, peer):
    """Peak memory of ours and of the peer, then ours / peer."""
    ours, peer = peak_memory(ours), peak_memory(peer)
    mebibytes = lambda size: f"{size / (1 << 20):.3g} MiB" if size else "—"
    return [mebibytes(ours), mebibytes(peer), f"{ours / peer:.2f}" if ours and peer else "—"]


def cell(result, notes, label):
    if result is None:
        return "—"
    if result.error:
        notes.append(f"{label}: {result.error}.")
        return f"fails ({len(notes)})"
    return duration(result.time)


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" if i == 0 else "---:" for i in range(len(header))) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return lines


def first_line(command):
    try:
        return subprocess.run(command, capture_output=True, text=True, check=True).stdout.splitlines()[0].strip()
    except (OSError, subprocess.CalledProcessError, IndexError):
        return None


def machine(build, contexts):
    cpu = platform.processor() or "unknown"
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    os_name = platform.system()
    try:
        release = dict(line.split("=", 1) for line in Path("/etc/os-release").read_text().splitlines() if "=" in line)
        os_name = release.get("PRETTY_NAME", os_name).strip('"')
    except OSError:
        pass
    compiler = None
    cache = Path(build) / "CMakeCache.txt"
    if cache.exists():
        match = re.search(r"^CMAKE_CXX_COMPILER:\w+=(.*)$", cache.read_text(), re.M)
        if match:
            compiler = first_line([match.group(1), "--version"])
    context = next(iter(contexts.values()), {})
    date = context.get("date") or datetime.datetime.now().isoformat(timespec="seconds")
    lines = [
        f"- CPU: {cpu}, {context.get('num_cpus', os.cpu_count())} logical cores"
        + (f" at {context['mhz_per_cpu']} MHz" if context.get("mhz_per_cpu") else ""),
        f"- OS: {os_name}, Linux {platform.release()}" if platform.system() == "Linux" else f"- OS: {os_name}",
        f"- Compiler: {compiler or 'unknown'} (Release build)",
        f"- Date: {date}",
    ]
    versions = []
    for package, label in (("qt6-base-dev", "Qt"), ("libzxing-dev", "ZXing-C++"), ("libqrencode-dev", "libqrencode"),
                           ("libdmtx-dev", "libdmtx"), ("libzint-dev", "zint"), ("libzbar-dev", "zbar"),
                           ("libbenchmark-dev", "Google Benchmark")):
        version = first_line(["dpkg-query", "-W", "-f=${Version}\n", package])
        if version:
            versions.append(f"{label} {version}")
    if versions:
        lines.append("- Libraries (Debian packages): " + ", ".join(versions))
    load_average = context.get("load_avg")
    if load_average:
        lines.append("- Load average at the start: " + ", ".join(f"{value:.2f}" for value in load_average))
    return lines


def keyed(results, family):
    """{symbology: {bytes: {who: result}}} for one family, in the order of SYMBOLOGIES."""
    grouped = {}
    for name, result in results.items():
        parts = name.split("/")
        if parts[0] != family or len(parts) != 4:
            continue
        grouped.setdefault(parts[1], {}).setdefault(int(parts[2]), {})[parts[3]] = result
    return {key: grouped[key] for key in SYMBOLOGIES if key in grouped}


def generation(results):
    lines = []
    for symbology, sizes in keyed(results, "generate").items():
        peers = [peer for peer in GENERATORS if any(peer in row for row in sizes.values())]
        header = ["Payload", "Symbol (ours)", "Tarvik"]
        for peer in peers:
            header += [GENERATORS[peer], "ours / " + peer]
        rows, notes = [], []
        for size, row in sorted(sizes.items()):
            ours = row.get("tarvik")
            symbol = "—"
            if ours and not ours.error and "width" in ours.counters:
                symbol = f"{ours.counters['width']:.0f} × {ours.counters['height']:.0f}"
            line = [f"{size} B", symbol, cell(ours, notes, f"Tarvik, {size} B") if ours else "not in this build"]
            for peer in peers:
                line += [cell(row.get(peer), notes, f"{GENERATORS[peer]}, {size} B"), ratio(ours, row.get(peer))]
            rows.append(line)
        lines += [f"### {SYMBOLOGIES[symbology]}", ""] + table(header, rows) + [""]
        lines += [f"{i}. {note}" for i, note in enumerate(notes, 1)] + ([""] if notes else [])
    return lines


def scanning(results):
    header = ["Symbology", "Payload", "Tarvik", "thorough / single", "ZXing reader", "ours / zxing", "zbar",
              "ours / zbar"]
    rows, notes = [], []
    for symbology, sizes in keyed(results, "scan").items():
        for size, row in sorted(sizes.items()):
            ours = row.get("tarvik")
            label = f"{SYMBOLOGIES[symbology]}, {size} B"
            rows.append([SYMBOLOGIES[symbology], f"{size} B", cell(ours, notes, "Tarvik, " + label),
                         ratio(row.get("thorough"), ours),
                         cell(row.get("zxing"), notes, "ZXing reader, " + label), ratio(ours, row.get("zxing")),
                         cell(row.get("zbar"), notes, "zbar, " + label) if "zbar" in row else "does not read it",
                         ratio(ours, row.get("zbar"))])
    if not rows:
        return []
    lines = table(header, rows) + [""]
    return lines + [f"{i}. {note}" for i, note in enumerate(notes, 1)] + ([""] if notes else [])


def pictures(results):
    kinds = {}
    for name, result in results.items():
        parts = name.split("/")
        if parts[0] == "pictures" and len(parts) == 3:
            kinds.setdefault(parts[1], {})[parts[2]] = result
    if not kinds:
        return []
    header = ["Pictures of", "Count"] + [f"{READERS[r]} reads" for r in READERS] + [f"{READERS[r]} per picture" for r in READERS]
    rows = []
    totals = {reader: [0, 0] for reader in READERS}
    for kind, readers in sorted(kinds.items()):
        count = next((r.counters.get("pictures", 0) for r in readers.values() if not r.error), 0)
        line = [kind, f"{count:.0f}"]
        for reader in READERS:
            result = readers.get(reader)
            if result is None or result.error:
                line.append("—")
                continue
            correct = result.counters.get("correct", 0)
            totals[reader][0] += correct
            totals[reader][1] += count
            line.append(f"{correct:.0f} ({100 * correct / count:.0f} %)" if count else "—")
        for reader in READERS:
            result = readers.get(reader)
            line.append(duration(result.time / count) if result and not result.error and count else "—")
        rows.append(line)
    rows.append(["**all it reads**", ""] + [
        f"**{c:.0f} / {n:.0f} ({100 * c / n:.0f} %)**" if n else "—" for c, n in totals.values()] + ["", "", ""])
    return table(header, rows) + [""]


def per_byte(ns):
    return f"{ns:.3g} ns" if ns >= 0.1 else f"{ns * 1e3:.3g} ps"


def payload_length(results):
    """Time per byte by payload size, and the largest size's against the smallest."""
    cases, sizes = {}, set()
    for name, result in results.items():
        parts = name.split("/")
        if parts[0] == "length" and len(parts) == 4:
            cases.setdefault((parts[1], parts[2]), {})[int(parts[3])] = result
            sizes.add(int(parts[3]))
    if not cases:
        return []
    sizes = sorted(sizes)
    label = lambda size: f"{size >> 20} MiB" if size >= 1 << 20 else f"{size >> 10} KiB"
    header = ["Encoder", "Payload"] + [label(size) for size in sizes] + ["largest / smallest"]
    rows = []
    for (encoder, kind), by_size in sorted(cases.items()):
        times = {size: r.time / size for size, r in by_size.items() if not r.error}
        line = [SYMBOLOGIES.get(encoder, encoder), kind]
        line += [per_byte(times[size]) if size in times else "—" for size in sizes]
        line.append(f"{times[max(times)] / times[min(times)]:.2f}" if len(times) > 1 else "—")
        rows.append(line)
    return table(header, rows) + [""]
def processes(results):
    """process/<symbology>/<format>/<contender>: one tarvik encode beside one zint run."""
    cases = {}
    for name, result in results.items():
        parts = name.split("/")
        if parts[0] == "process" and len(parts) == 4:
            cases.setdefault((parts[1], parts[2]), {})[parts[3]] = result
    if not cases:
        return []
    header = ["Symbology", "File", "tarvik encode", "zint", "ours / zint", "tarvik peak memory",
              "zint peak memory", "ours / zint"]
    rows, notes = [], []
    for (symbology, kind), row in sorted(cases.items(), key=lambda item: (list(SYMBOLOGIES).index(item[0][0])
                                                                         if item[0][0] in SYMBOLOGIES else 99, item[0][1])):
        label = SYMBOLOGIES.get(symbology, symbology)
        rows.append([label, kind.upper(), cell(row.get("tarvik"), notes, label + ", tarvik"),
                     cell(row.get("zint"), notes, label + ", zint"), ratio(row.get("tarvik"), row.get("zint"))]
                    + memory_cells(row.get("tarvik"), row.get("zint")))
    lines = table(header, rows) + [""]
    return lines + [f"{i}. {note}" for i, note in enumerate(notes, 1)] + ([""] if notes else [])


def printing(results):
    symbols = {}
    for name, result in results.items():
        parts = name.split("/")
        if parts[0] == "print" and len(parts) == 3:
            symbols.setdefault(parts[1], {})[parts[2]] = result
    if not symbols:
        return []
    header = ["Symbology", "toImage", "paint → QImage", "/ toImage", "paint → QSvgGenerator",
              "VectorWriter SVG", "zint SVG", "ours / zint", "SVG bytes", "zint SVG bytes", "ours / zint",
              "SVG file saved"]
    rows, notes = [], []
    for symbology in (key for key in SYMBOLOGIES if key in symbols):
        row = symbols[symbology]
        label = SYMBOLOGIES[symbology]

        def size(who):
            result = row.get(who)
            return result.counters.get("bytes") if result and not result.error else None

        ours, zint = size("writeSvg"), size("zintSvg")
        rows.append([label, cell(row.get("toImage"), notes, label + ", toImage"),
                     cell(row.get("paintImage"), notes, label + ", paint"), ratio(row.get("paintImage"), row.get("toImage")),
                     cell(row.get("paintSvg"), notes, label + ", QSvgGenerator"),
                     cell(row.get("writeSvg"), notes, label + ", SVG"), cell(row.get("zintSvg"), notes, label + ", zint"),
                     ratio(row.get("writeSvg"), row.get("zintSvg")),
                     f"{ours:.0f}" if ours else "—", f"{zint:.0f}" if zint else "—",
                     f"{ours / zint:.2f}" if ours and zint else "—",
                     cell(row.get("saveSvg"), notes, label + ", SVG file")])
    lines = table(header, rows) + [""]
    return lines + [f"{i}. {note}" for i, note in enumerate(notes, 1)] + ([""] if notes else [])


def batches(results):
    runs = {}
    for name, result in results.items():
        parts = name.split("/")
        if parts[0] == "batch" and len(parts) == 3:
            runs.setdefault(parts[1], {})[parts[2]] = result
    if not runs:
        return []
    header = ["Symbology", "Format", "Files", "tarvik encode --batch", "zint --batch", "ours / zint",
              "tarvik peak memory", "zint peak memory", "ours / zint"]
    rows, notes = [], []
    for case, row in sorted(runs.items()):
        symbology, _, file_format = case.partition("-")
        ours = row.get("tarvik")
        files = next((r.counters.get("files") for r in row.values() if not r.error and "files" in r.counters), None)
        label = f"{SYMBOLOGIES.get(symbology, symbology)} {file_format.upper()}"
        rows.append([SYMBOLOGIES.get(symbology, symbology), file_format.upper(), f"{files:.0f}" if files else "—",
                     cell(ours, notes, label + ", tarvik"), cell(row.get("zint"), notes, label + ", zint"),
                     ratio(ours, row.get("zint"))] + memory_cells(ours, row.get("zint")))
    lines = table(header, rows) + [""]
    return lines + [f"{i}. {note}" for i, note in enumerate(notes, 1)] + ([""] if notes else [])


def summary(results, machine_lines):
    """The README's short form: one line per symbology and payload, ours against each peer."""
    rows = []
    for symbology, sizes in keyed(results, "generate").items():
        for size, row in sorted(sizes.items()):
            ours = row.get("tarvik")
            if ours is None or ours.error:
                continue
            peers = [f"{ratio(ours, row[peer])} × {GENERATORS[peer]}" for peer in GENERATORS
                     if peer in row and not row[peer].error]
            rows.append([SYMBOLOGIES[symbology], f"{size} B", duration(ours.time), ", ".join(peers)])
    lines = ["Generation, ours / peer (below 1: Tarvik is faster):", ""]
    lines += table(["Symbology", "Payload", "Tarvik", "ours / peer"], rows) + [""]
    totals = {reader: [0, 0] for reader in READERS}
    for name, result in results.items():
        parts = name.split("/")
        if parts[0] == "pictures" and len(parts) == 3 and parts[2] in totals and not result.error:
            totals[parts[2]][0] += result.counters.get("correct", 0)
            totals[parts[2]][1] += result.counters.get("pictures", 0)
    rates = [f"{READERS[r]} {c:.0f} / {n:.0f} ({100 * c / n:.0f} %)" for r, (c, n) in totals.items() if n]
    if rates:
        lines += ["Decode rate on the sample pictures (zbar on the kinds it reads): " + ", ".join(rates) + ".", ""]
    return lines + ["Measured on: " + "; ".join(line.lstrip("- ") for line in machine_lines[:4]) + "."]


def update_readme(path, lines):
    begin, end = "<!-- benchmarks:begin -->", "<!-- benchmarks:end -->"
    text = Path(path).read_text()
    if begin not in text or end not in text:
        return
    head, rest = text.split(begin, 1)
    tail = rest.split(end, 1)[1]
    Path(path).write_text(head + begin + "\n" + "\n".join(lines) + "\n" + end + tail)


OTHERS = {
    "bench_core": "A module grid enlarged into an image (`BM_Enlarge`), against filling an image of the same "
                  "size (`BM_FillFloor`, the memory-bandwidth floor) and `QPainter::drawImage` enlarging the "
                  "one-pixel-per-module image (`BM_PainterDrawImage`).",
    "bench_imagescanner": "`ImageScanner::scan` (*Scanner*, *Thorough*, *ScanAll*) beside `ZXing::ReadBarcode` on "
                          "the same pixels (*Direct*); *Conversion* is the conversion to 8-bit grey alone, "
                          "*DirectConverting* that conversion into a fresh buffer and the read, as the scanner "
                          "does; *Empty* scans a full-HD picture without a symbol.",
    "bench_quickitem": "A content change of the QML Barcode item (new data, colours, preferred size and the "
                       "repaint into a 400 × 400 canvas) beside `Barcode::setData` and `toImage` into the same "
                       "size.",
    "bench_retries": "The thorough mode's retries over the sample pictures: *single* is the first read of "
                     "each, every other row that retry alone on the pictures the first read misses; "
                     "*thorough* and *scanall* are the whole scans; *hostile/...* the single read and the "
                     "thorough scan of pictures tiled with QR Code finder patterns, whose search costs "
                     "readers before 3.0 the most.",
    "bench_videoscanner": "1280 × 720 NV12 frames showing a QR Code: the cost on the thread that receives them "
                          "(*Admission*), the worker's decode on a white page and on a textured background, "
                          "with and without a region of interest, and a 240 Hz camera for five seconds.",
}


def others_section(results, others):
    lines = []
    for executable, names in sorted(others.items()):
        rows = []
        for name in names:
            result = results[name]
            rows.append([f"`{name}`", result.error or duration(result.time)])
        description = [OTHERS[executable], ""] if executable in OTHERS else []
        lines += [f"### {executable}", ""] + description + table(["Benchmark", "Time"], rows) + [""]
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the benchmark build directory")
    parser.add_argument("--output", required=True, help="the Markdown file to write")
    parser.add_argument("--readme", help="a Markdown file whose benchmarks section receives the summary")
    parser.add_argument("results", nargs="+", help="JSON files written with --benchmark_out")
    arguments = parser.parse_args()

    results, contexts, others = load(arguments.results)
    machine_lines = machine(arguments.build, contexts)
    lines = [
        "# Benchmarks",
        "",
        "Generated by `./run.sh bench` (benchmarks/report.py); do not edit by hand. Times are wall-clock medians "
        "of interleaved repetitions; a ratio below 1 means Tarvik is faster than the peer.",
        "",
        "## Machine",
        "",
    ] + machine_lines + [
        "",
        "## Generation",
        "",
        "Encoding and painting one symbol at one pixel per module, quiet zone included. Tarvik is timed through "
        "its public interface (`Barcode::setData`, then `toImage(minimumSize())`, which encodes the payload and hands over the cached image at one pixel per module). The ZXing "
        "writer's time includes the conversion of its matrix into a `QImage`, zint's the rendering into its own "
        "bitmap; libqrencode and libdmtx are called alone, as our encoders call them. Every contender's symbol is "
        "read back with the ZXing reader before it is timed. The peers are set to our choices where they have "
        "them (QR Code level Q, the same quiet zones), but each picks its own encodation and symbol size: ours "
        "is shown as *Symbol*. The linear symbologies of free length stop at 50 bytes, the most every peer "
        "takes; the EAN and UPC symbols and ITF-14 hold their fixed number of digits.",
        "",
        "Where the time lies in an outside library, ours cannot be much below that library alone: Data Matrix "
        "is libdmtx's time (it paints every pixel through a matrix transform), PDF417 the ZXing writer's, "
        "QR Code and Micro QR Code libqrencode's. Aztec and the linear symbologies (Code 39 with its full "
        "ASCII form, Code 93, Code 128, EAN, UPC and their add-ons, ITF-14, Codabar) are our own encoders.",
        "",
    ] + generation(results) + [
        "## Scanning rendered symbols",
        "",
        "One of our symbols per symbology (three pixels per module, linear ones two and 60 pixels high, on a "
        "light margin) as an 8-bit grey image, which every reader takes without conversion: "
        "`ImageScanner::scan`, `ZXing::ReadBarcode` with the same options, and zbar where it reads the "
        "symbology. *thorough / single* is the thorough mode against the single read on the same symbol, which "
        "the first read finds.",
        "",
    ] + scanning(results) + [
        "## Scanning pictures",
        "",
        "The photographed and rendered pictures under tests/data/scan-samples, by kind (structured-append parts "
        "left out). A read is correct when it yields the expected content, or nothing for a picture without a "
        "symbol; the decode rate is correct reads / pictures. Tarvik scans each image as loaded, with one read, "
        "in the thorough mode, and for every symbol (`scanAll` in the thorough mode; correct when one of the "
        "symbols found is the expected one, or none is found in a picture without a symbol); the ZXing "
        "reader takes the same pixels where it can, otherwise their grey conversion, and zbar their grey "
        "conversion, both made beforehand, so Tarvik's time alone includes the grey conversion of 1-bit and palette "
        "pictures (most of the DataBar Expanded and Aztec ones). zbar runs only on the kinds it reads.",
        "",
    ] + pictures(results) + [
        "## Payload length",
        "",
        "Time per payload byte from 1 KiB to 1 MiB, the most the command line reads, through the public "
        "interface (`Barcode::setData`, then `minimumSize`; `MeCard::parse` for a record whose keys arrive in "
        "descending order; `Content::parse` for texts that repeat what each kind repeats). Linear work keeps the time per byte flat, so the last column stays near 1; "
        "a look-ahead that counts a run again at every symbol makes it grow with the length. Aztec refuses "
        "payloads above a few kilobytes after encoding them, so its rows start at 4 KiB and time that encoding.",
        "",
    ] + payload_length(results) + [
        "## Print output",
        "",
        "Each symbology at its preferred size (about 100 bytes of payload, 20 for the linear ones, 13 digits for "
        "EAN-13), every writer into memory: `toImage`; `paint` into a `QImage` of that size; `paint` through "
        "`QSvgGenerator` into a `QBuffer`; then, encoding included, the SVG document that `VectorWriter` writes "
        "into a `QByteArray`, beside zint's of the same payload, with quiet zones and without text, which zint "
        "writes to standard output bound to a file in memory (`memfd_create`). The file system is timed apart: "
        "*SVG file saved* writes `VectorWriter`'s document, made beforehand, over the same file in the build "
        "directory (open, write, close), as saving a label again does.",
        "",
    ] + printing(results) + [
        "## One symbol per process",
        "",
        "The QR Code \"Hello\", Code 128 \"Code 128 label\" and EAN-13 4006381333931, each as a PNG and an SVG "
        "file written by one run of `tarvik encode` and one of the `zint` command into a folder in memory "
        "(/dev/shm), started and waited for: start-up, encoding and the file. *Peak memory* is the command's "
        "maximum resident set size, the pages of shared libraries it touched included, from one more run "
        "under a small launcher that forks, executes the command and waits for it (`wait4`), as time(1) "
        "does: a child of the benchmark itself would count the benchmark's own pages. Nearly all of "
        "Tarvik's time is start-up (`tarvik --version` takes about as long): loading and relocating Qt Gui, "
        "which the library needs for its images, and its dependencies; neither the scanner library nor Qt "
        "Multimedia is loaded.",
        "",
    ] + processes(results) + [
        "## Batches of files",
        "",
        "A batch of Code 128 labels (LBL-100001 onwards), one file each, written by `tarvik encode --batch` and "
        "by `zint --batch` as programs, into fresh folders of the build directory on the same disk. Each time is "
        "the whole run: start-up, encoding, the files, and for Tarvik the one sync of the output's file system "
        "before it exits, so that exit status 0 means every file is stored; zint does not sync. Emptying the "
        "folder before each run is not timed. *Peak memory* is measured as for one symbol per process.",
        "",
    ] + batches(results) + [
        "## Other measurements",
        "",
    ] + others_section(results, others)
    Path(arguments.output).parent.mkdir(parents=True, exist_ok=True)
    Path(arguments.output).write_text("\n".join(lines).rstrip() + "\n")
    print(f"wrote {arguments.output}", file=sys.stderr)
    if arguments.readme:
        update_readme(arguments.readme, summary(results, machine_lines))


if __name__ == "__main__":
    main()
