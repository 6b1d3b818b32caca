#!/usr/bin/env python3
"""The macOS bundle as CMake lays it out, checked on Linux.

The project is configured as for macOS (CMAKE_SYSTEM_NAME=Darwin, with the host compiler and
Linux's Qt; nothing is compiled): CMake then writes the bundle's Info.plist into the build folder
and the install rules it would run on a Mac into cmake_install.cmake. The test reads both, and
the .icns that the normal build scaled from the logo. It then runs those install rules with
stand-ins for the two compiled programs and for macdeployqt, and lists what lands where.

Usage: macos_bundle_test.py SOURCE_DIR BUILD_DIR
"""

import os
import plistlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path(".").resolve()
BUILD = Path(sys.argv[2]).resolve() if len(sys.argv) > 2 else (SOURCE / "build")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def version_of_project():
    """Returns the VERSION of the top-level project() call."""
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(Tessel VERSION (\S+)", text).group(1)


def library_architecture():
    """Returns the folder name of the host's libraries (e.g. x86_64-linux-gnu) from the normal build."""
    found = re.search(r"^CMAKE_LIBRARY_ARCHITECTURE:\w+=(.*)$", (BUILD / "CMakeCache.txt").read_text(), re.M)
    if found:
        return found.group(1)
    compiler = next((BUILD / "CMakeFiles").glob("*/CMakeCXXCompiler.cmake")).read_text()
    return re.search(r'set\(CMAKE_CXX_LIBRARY_ARCHITECTURE "([^"]*)"\)', compiler).group(1)


def configure_as_macos(into):
    """Configures the project for macOS into the folder `into`. Qt looks for the OpenGL framework
    on macOS, so an empty one stands in for it; a script that notes its arguments stands in for
    macdeployqt."""
    framework = into / "stub/OpenGL.framework"
    (framework / "Headers").mkdir(parents=True)
    (framework / "OpenGL").touch()
    deploy = into / "stub/macdeployqt"  # notes its arguments, one per line
    deploy.write_text('#!/bin/sh\nprintf "%s\\n" "$@" > "$(dirname "$0")/deployed"\n')
    deploy.chmod(0o755)
    done = subprocess.run(
        ["cmake", "-S", SOURCE, "-B", into / "build", "-G", "Ninja", "-DCMAKE_SYSTEM_NAME=Darwin",
         "-DCMAKE_CXX_COMPILER_WORKS=ON", f"-DCMAKE_LIBRARY_ARCHITECTURE={library_architecture()}",
         f"-DOPENGL_INCLUDE_DIR={framework / 'Headers'}", f"-DOPENGL_gl_LIBRARY={framework}",
         "-DTESSEL_BUILD_TESTS=OFF", "-DCMAKE_INSTALL_PREFIX=/Applications",
         f"-DTESSEL_DEPLOYQT={into / 'stub/macdeployqt'}"],
        capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"configuring for macOS failed:\n{done.stdout}{done.stderr}")
    return into / "build"


def install_steps(build):
    """Returns (destination, type, file name) of every file(INSTALL ...) CMake generated."""
    steps = []
    for script in build.rglob("cmake_install.cmake"):
        for destination, kind, files in re.findall(
                r'file\(INSTALL DESTINATION "([^"]*)" TYPE (\w+) FILES "([^"]*)"', script.read_text()):
            steps.append((destination.replace("${CMAKE_INSTALL_PREFIX}", ""), kind, Path(files).name))
    return steps


def icns_entries(data):
    """Returns {type: PNG data} of an .icns file, checking the container's lengths on the way."""
    assert data[:4] == b"icns", "not an icns file"
    assert struct.unpack(">I", data[4:8])[0] == len(data), "icns length does not match the file"
    entries, at = {}, 8
    while at < len(data):
        kind, length = data[at:at + 4].decode(), struct.unpack(">I", data[at + 4:at + 8])[0]
        entries[kind] = data[at + 8:at + length]
        at += length
    assert at == len(data), "an icns entry runs past the end"
    return entries


class MacBundle(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="tessel-macos-")
        cls.build = configure_as_macos(Path(cls.scratch.name))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_info_plist_names_the_app_its_version_and_icon(self):
        with open(self.build / "bin/Tessel.app/Contents/Info.plist", "rb") as f:
            info = plistlib.load(f)
        version = version_of_project()
        expected = {
            "CFBundleIdentifier": "org.tessel.Tessel",
            "CFBundleExecutable": "Tessel",
            "CFBundlePackageType": "APPL",
            "CFBundleShortVersionString": version,
            "CFBundleVersion": version,
            "CFBundleIconFile": "Tessel.icns",
            "NSHighResolutionCapable": True,
        }
        for key, value in expected.items():
            with self.subTest(key):
                self.assertEqual(info.get(key), value)
        folder_types = [t for d in info["CFBundleDocumentTypes"] for t in d["LSItemContentTypes"]]
        self.assertIn("public.folder", folder_types)

    def test_converter_is_installed_once_inside_the_bundle(self):
        steps = install_steps(self.build)
        self.assertIn(("/.", "DIRECTORY", "Tessel.app"), steps)
        converter = [destination for destination, _, name in steps if name == "tesselconv"]
        self.assertEqual(converter, ["/Tessel.app/Contents/MacOS"])
        self.assertEqual([s for s in steps if s[2] == "Tessel"], [])  # only inside the bundle

    def test_install_puts_both_programs_in_the_bundle_and_deploys_qt_for_both(self):
        # What the build would have made: the bundle's executable and the converter.
        (self.build / "bin/Tessel.app/Contents/MacOS").mkdir(parents=True, exist_ok=True)
        for program in ("bin/Tessel.app/Contents/MacOS/Tessel", "bin/tesselconv"):
            (self.build / program).write_text("#!/bin/sh\n")
            (self.build / program).chmod(0o755)
        stage = Path(self.scratch.name) / "stage"
        done = subprocess.run(["cmake", "--install", self.build], env={**os.environ, "DESTDIR": str(stage)},
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        installed = sorted(str(p.relative_to(stage)) for p in stage.rglob("*") if p.is_file())
        licenses = "Applications/Tessel.app/Contents/Resources/licenses/"
        self.assertEqual(installed, ["Applications/Tessel.app/Contents/Info.plist",
                                     "Applications/Tessel.app/Contents/MacOS/Tessel",
                                     "Applications/Tessel.app/Contents/MacOS/tesselconv",
                                     licenses + "GPL-3.0.txt", licenses + "LGPL-3.0.txt",
                                     licenses + "LICENSE", licenses + "THIRD-PARTY-NOTICES.md"])
        bundle = stage / "Applications/Tessel.app"
        self.assertEqual((Path(self.scratch.name) / "stub/deployed").read_text().splitlines(),
                         [str(bundle), f"-executable={bundle}/Contents/MacOS/tesselconv"])

    def test_build_copies_the_icon_into_the_bundle_resources(self):
        ninja = (self.build / "build.ninja").read_text()
        self.assertRegex(ninja, r"build bin/Tessel\.app/Contents/Resources/Tessel\.icns: \S*COPY\S*")


class IcnsFromTheLogo(unittest.TestCase):
    def test_holds_a_png_of_each_size(self):
        entries = icns_entries((BUILD / "icons/Tessel.icns").read_bytes())
        sizes = {"icp4": 16, "icp5": 32, "icp6": 64, "ic07": 128, "ic08": 256, "ic11": 32, "ic12": 64, "ic13": 256}
        self.assertEqual(set(entries), set(sizes))
        for kind, pixels in sizes.items():
            with self.subTest(kind):
                png = entries[kind]
                self.assertEqual(png[:8], PNG_SIGNATURE)
                self.assertEqual(struct.unpack(">II", png[16:24]), (pixels, pixels))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
