"""Running Windows GUI programs under Wine on an Xvfb display and looking at them: the display's
screen read from Xvfb's frame buffer file (-fbdir), written as PNG; keys and text sent with xdotool."""
import os
import struct
import subprocess
import time
import zlib
from pathlib import Path

WINE = "/usr/lib/wine/wine64"


def windows_path(path: Path) -> str:
    """The path as a program under Wine names it: this machine's files are on drive Z:."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def screen_frame(fbdir: Path) -> tuple[int, int, bytes]:
    """Returns the width, height and pixels of Xvfb's first screen as Xvfb keeps them in the XWD
    file in `fbdir`: 32 bits a pixel, blue, green, red and an unused byte (24-bit colour)."""
    data = (Path(fbdir) / "Xvfb_screen0").read_bytes()
    order = ">" if struct.unpack(">I", data[:4])[0] < 4096 else "<"
    header = struct.unpack(order + "25I", data[:100])
    size, width, height = header[0], header[4], header[5]
    bits, line, colours = header[11], header[12], header[19]
    if bits != 32 or line != width * 4:
        raise RuntimeError(f"Xvfb screen has {bits} bits a pixel; start it with -screen 0 WxHx24")
    start = size + 12 * colours
    return width, height, data[start:start + line * height]


def rgb_of(frame: bytes) -> bytes:
    """Returns the frame's pixels as red, green, blue bytes."""
    rgb = bytearray(len(frame) // 4 * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = frame[2::4], frame[1::4], frame[0::4]
    return bytes(rgb)


def changed(before: bytes, after: bytes) -> bool:
    """Whether two frames differ by more than a blinking text caret (a few dozen pixels)."""
    flipped = int.from_bytes(before, "little") ^ int.from_bytes(after, "little")
    return flipped.bit_count() > 4096


def write_png(path: Path, width: int, height: int, rgb: bytes) -> None:
    """Writes 8-bit RGB pixels as a PNG file."""
    def chunk(kind: bytes, body: bytes) -> bytes:
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


class Display:
    """An Xvfb server, its screen readable through its frame buffer file: the one DISPLAY names
    when TESSEL_FBDIR names its frame buffer folder, else one of its own in `fbdir`."""

    def __init__(self, fbdir: Path, size: str = "1024x720"):
        self.server = None
        if os.environ.get("TESSEL_FBDIR") and os.environ.get("DISPLAY"):
            self.fbdir, self.name = Path(os.environ["TESSEL_FBDIR"]), os.environ["DISPLAY"]
            return
        self.fbdir = Path(fbdir)
        self.fbdir.mkdir(parents=True, exist_ok=True)
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{size}x24", "-fbdir", str(self.fbdir),
             "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            self.name = ":" + numbers.readline().strip()

    def close(self) -> None:
        if self.server:
            self.server.terminate()
            self.server.wait()

    def environment(self) -> dict:
        return {**os.environ, "DISPLAY": self.name}

    def screen(self) -> bytes:
        return screen_frame(self.fbdir)[2]

    def save(self, path: Path, frame: bytes | None = None) -> None:
        """Writes `frame` (by default the screen now) as a PNG file."""
        width, height, now = screen_frame(self.fbdir)
        write_png(path, width, height, rgb_of(frame if frame is not None else now))

    def change(self, before: bytes, seconds: float = 60) -> bytes:
        """Returns the first screen that differs from `before`; raises after `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            now = self.screen()
            if changed(before, now):
                return now
            time.sleep(0.02)
        raise RuntimeError(f"the screen of {self.name} did not change within {seconds:.0f} s")

    def settle(self, before: bytes, seconds: float = 120, quiet: float = 2) -> None:
        """Waits until the screen differs from `before` and then stays unchanged for `quiet`
        seconds (a blinking caret aside); raises when that takes longer than `seconds`."""
        deadline, last, since = time.monotonic() + seconds, before, time.monotonic()
        while time.monotonic() < deadline:
            now = self.screen()
            if changed(last, now):
                last, since = now, time.monotonic()
            elif changed(before, now) and time.monotonic() - since >= quiet:
                return
            time.sleep(0.2)
        raise RuntimeError(f"the screen of {self.name} did not settle within {seconds:.0f} s")

    def window(self, window_name: str) -> str:
        """Returns the id of the visible window called `window_name`."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{window_name}$"],
                               env=self.environment(), capture_output=True, text=True).stdout.split()
        if not found:
            raise RuntimeError(f"no window named {window_name!r} on {self.name}")
        return found[0]

    def press(self, window_name: str, *keys: str) -> None:
        """Gives the keyboard to the visible window called `window_name` and presses `keys`."""
        window = self.window(window_name)
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "--window", window, *keys],
                       env=self.environment(), check=True)

    def type(self, window_name: str, text: str) -> None:
        """Gives the keyboard to the visible window called `window_name` and types `text`."""
        window = self.window(window_name)
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "type", "--window", window, text],
                       env=self.environment(), check=True)

