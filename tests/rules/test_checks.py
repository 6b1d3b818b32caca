"""The rule checks of scripts/ see a break: each planted violation makes its check fail and name
the file, and the planted code that the rules allow passes."""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# (check, file below converter/, planted line, whether the check must fail)
PLANTS = [
    ("check-layers", "devices/planted.cpp", "#include <unistd.h>", True),
    ("check-layers", "devices/planted.cpp", "#include <windows.h>", True),
    ("check-layers", "liveset/planted.cpp", "#include <sys/mman.h>", True),
    ("check-layers", "common/planted.cpp", "void f() { ::madvise(nullptr, 0, 0); }", True),
    ("check-layers", "driver/planted.cpp", "int f() { return getpid(); }", True),
    ("check-layers", "samples/planted.cpp", "auto f() { return std::fopen(\"x\", \"r\"); }", True),
    ("check-layers", "preset/planted.cpp", '#include "devices/simpler.h"', True),
    ("check-layers", "files/planted.cpp", "#include <unistd.h>", False),
    ("check-layers", "devices/planted.cpp", "#include <vector>", False),
    ("check-layers", "driver/planted.cpp", "Result<File> f() { return File::open(p); }", False),
    ("check-layers", "driver/planted.cpp", "Result<int> open(int components);", False),
    ("check-paths", "driver/planted.cpp", 'fs::path p{"x"};', True),
    ("check-paths", "driver/planted.cpp", "std::filesystem::path p = std::string(name);", True),
    ("check-paths", "driver/planted.cpp", 'auto p = folder / "preset.xml";', True),
    ("check-paths", "driver/planted.cpp", 'p.replace_extension(".als");', True),
    ("check-paths", "liveset/planted.cpp", "std::string s = path.string();", True),
    ("check-paths", "files/planted.cpp", 'fs::path p{"x"};', False),
    ("check-paths", "driver/planted.cpp", 'auto p = folder / path_from_utf8("preset.xml");', False),
    ("check-paths", "driver/planted.cpp", 'text += "</"; // a / "b"', False),
]


class PlantedViolations(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.tree = Path(self.tmp.name) / "converter"
        shutil.copytree(ROOT / "converter", self.tree, ignore=shutil.ignore_patterns("templates"))

    def tearDown(self):
        self.tmp.cleanup()

    def run_check(self, check):
        return subprocess.run([sys.executable, ROOT / "scripts" / check, self.tree],
                              capture_output=True, text=True)

    def test_the_tree_as_it_is_passes(self):
        for check in ("check-layers", "check-paths"):
            with self.subTest(check):
                result = self.run_check(check)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_planted_line(self):
        for check, file, line, fails in PLANTS:
            with self.subTest(check=check, file=file, line=line):
                planted = self.tree / file
                planted.write_text(line + "\n", encoding="utf-8")
                try:
                    result = self.run_check(check)
                finally:
                    planted.unlink()
                if fails:
                    self.assertEqual(result.returncode, 1, "the check passed")
                    self.assertIn(Path(file).name, result.stdout + result.stderr)
                else:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
