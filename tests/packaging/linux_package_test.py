#!/usr/bin/env python3
"""The Linux packages as a user gets them: cpack builds the .deb and the .tgz from the build
folder, the .deb is unpacked into a scratch root with dpkg -x, and what it installs is checked
and run there: the converter on the example preset, the desktop entry and the AppStream file
through their validators, the man page through groff, the shell completions in their shells.

Usage: linux_package_test.py BUILD_DIR EXAMPLE_PRESET_DIR
"""

import os
import subprocess
import sys
import tarfile
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

BUILD = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path("build").resolve()
EXAMPLE = Path(sys.argv[2]).resolve() if len(sys.argv) > 2 else Path("examples/Demo Kit").resolve()
APP_ID = "org.tessel.Tessel"
COMPLETIONS = (
    "share/bash-completion/completions/tesselconv",
    "share/zsh/vendor-completions/_tesselconv",
    "share/fish/vendor_completions.d/tesselconv.fish",
)
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def run(*args, **kwargs):
    """Returns the completed process; a non-zero status fails with its standard error."""
    done = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, args))} exited {done.returncode}:\n{done.stdout}{done.stderr}")
    return done


def pack(generator, into):
    """Returns the one package file cpack writes with `generator` into the folder `into`."""
    run("cpack", "-G", generator, "--config", BUILD / "CPackConfig.cmake", "-B", into)
    suffix = {"DEB": ".deb", "TGZ": ".tar.gz"}[generator]
    (package,) = [p for p in Path(into).iterdir() if p.name.endswith(suffix)]
    return package


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="tessel-deb-")
        scratch = Path(cls.scratch.name)
        cls.deb = pack("DEB", scratch / "packages")
        cls.root = scratch / "root"
        run("dpkg", "-x", cls.deb, cls.root)
        cls.usr = cls.root / "usr"
        cls.version = run(cls.usr / "bin/tesselconv", "--version").stdout.strip().removeprefix("tesselconv ")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).stdout.strip()

    def test_installs_both_programs_and_the_desktop_files(self):
        expected = [
            "bin/Tessel",
            "bin/tesselconv",
            f"share/applications/{APP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            "share/man/man1/tesselconv.1.gz",
            "share/doc/tessel/LICENSE",
            "share/doc/tessel/THIRD-PARTY-NOTICES.md",
            *COMPLETIONS,
        ] + [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES]
        for name in expected:
            with self.subTest(name):
                self.assertTrue((self.usr / name).is_file())
        for program in ("Tessel", "tesselconv"):
            self.assertTrue(os.access(self.usr / "bin" / program, os.X_OK), program)

    def test_converts_the_example_with_the_installed_converter(self):
        with tempfile.TemporaryDirectory() as out:
            project = Path(out) / "Demo Kit Project"
            done = run(self.usr / "bin/tesselconv", EXAMPLE, project)
            self.assertEqual(done.stdout.splitlines()[0], str(project / "Demo Kit.als"))
            self.assertIn("pads: ", done.stdout)
            self.assertEqual((project / "Demo Kit.als").read_bytes()[:2], b"\x1f\x8b")
            self.assertTrue((project / "Ableton Project Info").is_dir())

    def test_dependencies_come_from_the_libraries_the_programs_link(self):
        depends = self.field("Depends")
        # pugixml and libdeflate are linked into tesselconv statically.
        for library in ("libc6", "libstdc++6", "libqt6core6", "libqt6widgets6"):
            with self.subTest(library):
                self.assertIn(library, depends)

    def test_every_place_carries_the_one_version(self):
        metainfo = ET.parse(self.usr / f"share/metainfo/{APP_ID}.metainfo.xml").getroot()
        man_header = run("zcat", self.usr / "share/man/man1/tesselconv.1.gz").stdout.splitlines()[0]
        self.assertRegex(self.version, r"^\d+\.\d+\.\d+$")
        self.assertEqual(self.field("Version"), self.version)
        self.assertEqual(metainfo.find("releases/release").get("version"), self.version)
        self.assertIn(f'"Tessel {self.version}"', man_header)

    def test_desktop_entry_is_valid_and_points_at_what_is_installed(self):
        desktop = self.usr / f"share/applications/{APP_ID}.desktop"
        run("desktop-file-validate", desktop)
        entry = dict(line.split("=", 1) for line in desktop.read_text().splitlines() if "=" in line)
        self.assertTrue((self.usr / "bin" / entry["Exec"].split()[0]).is_file())
        self.assertEqual(entry["Icon"], APP_ID)

    def test_metainfo_is_valid_and_names_the_desktop_entry(self):
        path = self.usr / f"share/metainfo/{APP_ID}.metainfo.xml"
        run("appstreamcli", "validate", "--no-net", path)
        component = ET.parse(path).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), f"{APP_ID}.desktop")
        for binary in component.iterfind("provides/binary"):
            self.assertTrue((self.usr / "bin" / binary.text).is_file(), binary.text)

    def test_bash_completes_options_and_folders(self):
        script = self.usr / COMPLETIONS[0]
        # Each case: the words typed so far (the last one being completed) and the candidates.
        cases = [
            (["tesselconv", "--d"], ["--drum-rack"]),
            (["tesselconv", "--"], ["--drum-rack", "--quiet", "--app", "--help", "--version"]),
            (["tesselconv", "--app", "out", "--e"], ["--existing"]),
            (["tesselconv", "--e"], []),
            (["tesselconv", ""], ["Card", "My Kit"]),
            (["tesselconv", "--app", "out", "M"], ["My Kit"]),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name in ("Card", "My Kit"):
                (Path(folder) / name).mkdir()
            (Path(folder) / "notes.txt").write_text("")
            for words, expected in cases:
                with self.subTest(words):
                    program = (f'source "{script}"; COMP_WORDS=({" ".join(repr(w) for w in words)}); '
                               f'COMP_CWORD={len(words) - 1}; _tesselconv; printf "%s\\n" "${{COMPREPLY[@]}}"')
                    done = run("bash", "-c", program, cwd=folder)
                    self.assertEqual(sorted(filter(None, done.stdout.split("\n"))), sorted(expected))

    def test_fish_completes_options_and_folders(self):
        script = self.usr / COMPLETIONS[2]
        cases = [
            ("tesselconv --dr", ["--drum-rack"]),
            ("tesselconv --app out --ex", ["--existing"]),
            ("tesselconv --ex", []),
            ("tesselconv ", ["Card/", "My Kit/"]),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name in ("Card", "My Kit"):
                (Path(folder) / name).mkdir()
            (Path(folder) / "notes.txt").write_text("")
            for line, expected in cases:
                with self.subTest(line):
                    done = run("fish", "--no-config", "-c", f"source '{script}'; complete -C '{line}'", cwd=folder)
                    self.assertEqual(sorted(c.split("\t")[0] for c in done.stdout.splitlines()), sorted(expected))

    def test_zsh_takes_the_completion_for_tesselconv(self):
        folder = (self.usr / COMPLETIONS[1]).parent
        run("zsh", "-n", folder / "_tesselconv")
        done = run("zsh", "-f", "-c",
                   f"fpath=('{folder}' $fpath); autoload -U compinit; compinit -u -D; print -r -- $_comps[tesselconv]")
        self.assertEqual(done.stdout.strip(), "_tesselconv")

    def test_man_page_renders_without_warnings(self):
        page = run("zcat", self.usr / "share/man/man1/tesselconv.1.gz").stdout
        done = run("groff", "-man", "-ww", "-z", "-Tutf8", input=page)
        self.assertEqual(done.stderr, "")


class ArchivePackage(unittest.TestCase):
    def test_puts_both_programs_in_one_folder(self):
        with tempfile.TemporaryDirectory(prefix="tessel-tgz-") as scratch:
            with tarfile.open(pack("TGZ", scratch)) as archive:
                names = {name.split("/", 1)[1] for name in archive.getnames() if "/" in name}
        for name in ("bin/Tessel", "bin/tesselconv", "share/man/man1/tesselconv.1.gz",
                     f"share/applications/{APP_ID}.desktop", *COMPLETIONS):
            with self.subTest(name):
                self.assertIn(name, names)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
