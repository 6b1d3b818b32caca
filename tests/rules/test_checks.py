"""The rule checks of scripts/ see a break: each planted violation makes its check fail and name
the file, and the planted code that the rules allow passes. check-layers is shown sources and the
object files a compiler makes of them; check-format a small tree with the repository's layout."""
import os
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
    ("check-layers", "devices/planted.cpp", "void f(const fs::path& p) { std::filesystem::remove(p); }", True),
    ("check-layers", "clips/planted.cpp", "bool f(const fs::path& p) { return fs::exists(p); }", True),
    ("check-layers", "liveset/planted.cpp", "void f(const fs::path& p) { std::ofstream out(p); }", True),
    ("check-layers", "driver/planted.cpp", "int f(const char* name) { return ::unlink(name); }", True),
    ("check-layers", "samples/planted.cpp", "void f(int fd) { posix_fadvise(fd, 0, 0, 0); }", True),
    ("check-layers", "driver/planted.cpp", "auto f(const fs::path& p) { return p.parent_path() / p.filename(); }",
     False),
    ("check-layers", "driver/planted.cpp", "std::optional<fs::file_type> f(const FileStatus& s);", False),
    ("check-paths", "driver/planted.cpp", 'fs::path p{"x"};', True),
    ("check-paths", "driver/planted.cpp", "std::filesystem::path p = std::string(name);", True),
    ("check-paths", "driver/planted.cpp", 'auto p = folder / "preset.xml";', True),
    ("check-paths", "driver/planted.cpp", 'p.replace_extension(".als");', True),
    ("check-paths", "liveset/planted.cpp", "std::string s = path.string();", True),
    ("check-paths", "files/planted.cpp", 'fs::path p{"x"};', False),
    ("check-paths", "driver/planted.cpp", 'auto p = folder / path_from_utf8("preset.xml");', False),
    ("check-paths", "driver/planted.cpp", 'text += "</"; // a / "b"', False),
    ("check-paths", "driver/planted.cpp", "void f(const std::string& n) { fs::path p(n); }", True),
    ("check-paths", "driver/planted.cpp", "void f(const std::string& n) { fs::path p{n}; }", True),
    ("check-paths", "driver/planted.cpp", "void f(const std::string& n) { fs::path p = n; }", True),
    ("check-paths", "liveset/planted.cpp", "void f(std::string_view n) {\n  std::filesystem::path p = n;\n}", True),
    ("check-paths", "devices/planted.cpp", "void f(const char* n) { const fs::path p(n); }", True),
    ("check-paths", "driver/planted.cpp", 'void f(const std::string& name) { fs::path p{name + ".als"}; }', True),
    ("check-paths", "driver/planted.cpp", "void f(const Options& o) { fs::path p = o; }", True),
    ("check-paths", "driver/planted.cpp", "void f(const fs::path& folder) { fs::path p = folder; }", False),
    ("check-paths", "driver/planted.cpp",
     "void f(const fs::path& folder, const std::string& n) { fs::path p = folder / path_from_utf8(n); }", False),
    ("check-paths", "driver/planted.cpp", "void f(const fs::path& folder) { fs::path p{folder.parent_path()}; }",
     False),
]

# Object files: (folder below converter/, planted source, whether check-layers must fail). The
# sources are not in the tree, so only what the compiler made of them shows the call.
OBJECT_PLANTS = [
    ("devices", "#include <filesystem>\nvoid f(const std::filesystem::path& p) { std::filesystem::remove(p); }",
     True),
    ("liveset", "#include <fstream>\nvoid f() { std::ofstream out(\"x\"); out << 1; }", True),
    ("driver", "#include <unistd.h>\nint f(const char* name) { return ::unlink(name); }", True),
    ("samples", "#include <fcntl.h>\nint f(int fd) { return posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); }",
     True),
    ("preset", "#include <filesystem>\nnamespace fs = std::filesystem;\nusing fs::exists;\n"
     "bool f(const fs::path& p) { return exists(p); }", True),
    ("files", "#include <filesystem>\nvoid f(const std::filesystem::path& p) { std::filesystem::remove(p); }",
     False),
    ("driver", "#include <filesystem>\nstd::filesystem::path f(const std::filesystem::path& p) {\n"
     "  return p.parent_path() / p.filename();\n}", False),
    ("driver", "namespace tessel { int open(int); }\nint f() { return tessel::open(1); }", False),
]

# Sources for check-format: (file, text, whether it must fail).
FORMAT_PLANTS = [
    ("converter/common/planted.cpp", "int f() { return 1; }\n", False),
    ("converter/common/planted.cpp", "int f()  {return 1;}\n", True),
    ("tests/planted.h", "#pragma once\nstruct A {\n    int a;\n};\n", True),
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


class PlantedObjects(unittest.TestCase):
    """check-layers --objects reads the object files below BUILD/converter/<target>.dir/<folder>/."""

    def setUp(self):
        self.compiler = os.environ.get("CXX") or shutil.which("c++") or shutil.which("g++")
        if not self.compiler:
            self.skipTest("no C++ compiler")
        self.tmp = tempfile.TemporaryDirectory()
        self.build = Path(self.tmp.name) / "build"
        self.tree = Path(self.tmp.name) / "converter"
        shutil.copytree(ROOT / "converter", self.tree, ignore=shutil.ignore_patterns("templates"))

    def tearDown(self):
        self.tmp.cleanup()

    def test_each_planted_object(self):
        for folder, source, fails in OBJECT_PLANTS:
            with self.subTest(folder=folder, source=source):
                made = self.build / "converter" / "CMakeFiles" / "tessel_converter.dir" / folder
                made.mkdir(parents=True, exist_ok=True)
                planted = Path(self.tmp.name) / "planted.cpp"
                planted.write_text(source + "\n", encoding="utf-8")
                objects = made / "planted.cpp.o"
                subprocess.run([self.compiler, "-std=c++20", "-O2", "-c", planted, "-o", objects], check=True)
                try:
                    result = subprocess.run([sys.executable, ROOT / "scripts" / "check-layers", "--objects",
                                             self.build, self.tree], capture_output=True, text=True)
                finally:
                    objects.unlink()
                if fails:
                    self.assertEqual(result.returncode, 1, "the check passed")
                    self.assertIn(f"{folder}/planted.cpp", result.stdout + result.stderr)
                else:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


class PlantedFormat(unittest.TestCase):
    """check-format FOLDER lays out the sources below it as the repository's .clang-format does."""

    def setUp(self):
        if not shutil.which("clang-format"):
            self.skipTest("clang-format is not installed")

    def test_each_planted_source(self):
        for file, text, fails in FORMAT_PLANTS:
            with self.subTest(file=file, text=text), tempfile.TemporaryDirectory() as tmp:
                shutil.copy(ROOT / ".clang-format", tmp)
                planted = Path(tmp) / file
                planted.parent.mkdir(parents=True)
                planted.write_text(text, encoding="utf-8")
                result = subprocess.run([ROOT / "scripts" / "check-format", tmp], capture_output=True, text=True)
                if fails:
                    self.assertEqual(result.returncode, 1, "the check passed")
                    self.assertIn(planted.name, result.stdout)
                else:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
