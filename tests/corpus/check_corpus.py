#!/usr/bin/env python3
"""Converts the corpus with tesselconv and compares every set, byte for byte, with the one
recorded in expected/.

The corpus is the example preset (converted twice: as it is and with its pads in one Drum Rack),
the benchmark preset (bench/make_bench_preset.py) and the generated presets of make_corpus.py. For each entry expected/ holds NAME.out (exit status,
standard output and standard error) and, when the conversion succeeds, NAME.xml (the set's XML).

Before comparing, the XML and the output are normalised in exactly three ways:
  - every <LastModDate Value="..." /> reads Value="0" (it is the copies' modification time);
  - the absolute path of the run's output folder reads {out} (it appears in FileRef/Path and in
    the summary), and the preset folder's path reads {preset};
  - the XML, which the converter writes on one line, is stored with a line break between every
    "><" pair, so the recorded files diff line by line. The written XML never holds a line
    break (the check fails if it does), so this changes nothing else.

Usage: check_corpus.py --converter PATH [--record] [NAME ...]
  --record  write expected/ from this converter instead of comparing (only when the output is
            meant to change; review the diff before committing)
"""

import argparse
import difflib
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path
from xml.sax.saxutils import escape

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
EXPECTED = HERE / "expected"
sys.path.insert(0, str(HERE))
import make_corpus  # noqa: E402

LAST_MOD_DATE = re.compile(rb'<LastModDate Value="[0-9]+" />')
# The options a corpus entry is converted with, before the folders; the others take none.
OPTIONS = {"demo-kit-rack": ["--drum-rack"]}


def gather_presets(work):
    """Returns corpus name -> preset folder, writing the generated ones below `work`."""
    presets = {"demo-kit": ROOT / "examples" / "Demo Kit", "demo-kit-rack": ROOT / "examples" / "Demo Kit"}
    bench = work / "bench" / "Bench"
    subprocess.run([sys.executable, str(ROOT / "bench" / "make_bench_preset.py"), str(bench)], check=True)
    presets["bench"] = bench
    presets.update(make_corpus.write_corpus(work / "presets"))
    return presets


def normalised(data, out, preset):
    """Returns `data` (bytes) with the machine-specific parts replaced."""
    data = LAST_MOD_DATE.sub(b'<LastModDate Value="0" />', data)
    for path, mark in ((out, b"{out}"), (preset, b"{preset}")):
        text = str(path)
        data = data.replace(escape(text, {'"': "&quot;", "'": "&apos;"}).encode(), mark)
        data = data.replace(text.encode(), mark)
    return data


def convert(converter, name, preset, out):
    """Runs the converter; returns (NAME.out bytes, NAME.xml bytes or None)."""
    run = subprocess.run([converter, *OPTIONS.get(name, []), str(preset), str(out)], capture_output=True,
                         timeout=600)
    report = b"exit %d\n--- stdout\n%s--- stderr\n%s" % (run.returncode, run.stdout, run.stderr)
    report = normalised(report, out, preset)
    if run.returncode != 0:
        return report, None
    xml = gzip.decompress((out / (preset.name + ".als")).read_bytes())
    if b"\n" in xml:
        raise SystemExit(f"{name}: the set holds a line break; the stored form would be ambiguous")
    return report, normalised(xml, out, preset).replace(b"><", b">\n<")


def first_difference(name, expected, actual):
    """Returns a short unified diff of two recorded files."""
    lines = difflib.unified_diff(expected.decode(errors="replace").splitlines(),
                                 actual.decode(errors="replace").splitlines(),
                                 f"expected/{name}", f"converted/{name}", n=2, lineterm="")
    shown = list(lines)
    more = f"\n... {len(shown) - 40} more diff lines" if len(shown) > 40 else ""
    return "\n".join(shown[:40]) + more


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--converter", required=True)
    parser.add_argument("--record", action="store_true")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()

    work = Path(os.path.realpath(tempfile.mkdtemp(prefix="tessel-corpus-")))
    failures = []
    try:
        presets = gather_presets(work)
        names = args.names or list(presets)
        for name in names:
            out = work / "out" / name
            before = len(failures)
            report, xml = convert(args.converter, name, presets[name], out)
            files = {f"{name}.out": report}
            if xml is not None:
                files[f"{name}.xml"] = xml
            if args.record:
                EXPECTED.mkdir(exist_ok=True)
                (EXPECTED / f"{name}.xml").unlink(missing_ok=True)
                for file, data in files.items():
                    (EXPECTED / file).write_bytes(data)
                print(f"recorded {name}")
                continue
            recorded = {p.name for p in EXPECTED.glob(f"{name}.*")}
            for extra in sorted(recorded - set(files)):
                failures.append(f"{name}: expected/{extra} is recorded but the conversion made none")
            for file, data in files.items():
                path = EXPECTED / file
                if not path.exists():
                    failures.append(f"{name}: nothing recorded in expected/{file}")
                elif path.read_bytes() != data:
                    failures.append(f"{name}: differs from expected/{file}\n"
                                    + first_difference(file, path.read_bytes(), data))
            print(f"{'ok' if len(failures) == before else 'FAILED'}  {name}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
