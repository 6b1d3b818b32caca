"""The XML core the template generators share: elements, Live's text for values and the writer.

Documents are written in the layout Live itself uses: an XML declaration, tab indentation, one
element per line, empty elements closed with " />". Every attribute value goes through text();
an attribute whose value is POINTEE gets the next pointee id when the document is written,
counting from 1 in document order.
"""
import itertools
import math
import os
import sys

POINTEE = object()  # placeholder for an Id handed out when the document is written

# Levels the converter's builders rely on the templates to share: its preset/settings.h holds
# the same values, and templates_test checks the compiled templates against them.
MINUS_70_DB = "0.0003162277571"  # Live's lowest send, volume and envelope level
DEFAULT_TEMPO = 120              # BPM of a fresh set
PAD_GAIN_OFFSET_DB = -12         # a device's default volume: where a pad's 0 dB plays


class El:
    """One XML element: tag, ordered (name, value) attributes and child elements."""

    def __init__(self, tag, attrs=(), children=()):
        self.tag = tag
        self.attrs = list(attrs)
        self.children = [c for c in children if c is not None]

    def add(self, *children):
        self.children.extend(c for c in children if c is not None)
        return self


def node(tag, *children, attrs=()):
    """An element with the given children; None children are left out."""
    return El(tag, attrs, children)


def v(tag, value):
    """An element holding one setting in its Value attribute."""
    return El(tag, [("Value", value)])


# --- Live's parameter shapes ------------------------------------------------------------------
# A target's id is given, taken from `ids` (a PointeeIds) when the element is made, or left as
# POINTEE to be handed out when the document is written.

class PointeeIds:
    """Hands out pointee ids in the order elements are made."""

    def __init__(self, first):
        self.next = first

    def take(self):
        taken = self.next
        self.next += 1
        return taken


def chosen_id(given=None, ids=None):
    """The id of a new target: the given one, else the next of ids, else POINTEE."""
    if given is not None:
        return given
    return ids.take() if ids is not None else POINTEE


def target(tag, pointee_id=POINTEE):
    """An automation or modulation target."""
    return El(tag, [("Id", pointee_id)], [v("LockEnvelope", 0)])


def float_param(tag, manual, low, high, modulated=True, *, ids=None, target_id=None, modulation_id=None):
    """A continuous parameter with its MIDI range: automatable and, unless told otherwise, modulatable."""
    target_id = chosen_id(target_id, ids)
    modulation_id = chosen_id(modulation_id, ids) if modulated else None
    return node(tag,
                v("LomId", 0),
                v("Manual", manual),
                node("MidiControllerRange", v("Min", low), v("Max", high)),
                target("AutomationTarget", target_id),
                target("ModulationTarget", modulation_id) if modulated else None)


def bool_param(tag, manual, *, ids=None):
    """An on/off parameter."""
    return node(tag,
                v("LomId", 0),
                v("Manual", manual),
                target("AutomationTarget", chosen_id(None, ids)),
                node("MidiCCOnOffThresholds", v("Min", 64), v("Max", 127)))


def enum_param(tag, manual, *, ids=None, target_id=None):
    """A parameter choosing one of a list of modes."""
    return node(tag, v("LomId", 0), v("Manual", manual),
                target("AutomationTarget", chosen_id(target_id, ids)))


def grid(tag, snap, fixed):
    """A clip's or a warped sample's beat grid: sixteenths."""
    return node(tag, v("FixedNumerator", 1), v("FixedDenominator", 16),
                v("GridIntervalPixel", 20), v("Ntoles", 2), v("SnapToGrid", snap),
                v("Fixed", fixed))


def file_ref(relative_path_type, relative_path, path, file_type=2, size=0, crc=0):
    """The FileRef block of a sample reference."""
    return node("FileRef",
                v("RelativePathType", relative_path_type),
                v("RelativePath", relative_path),
                v("Path", path),
                v("Type", file_type),
                v("LivePackName", ""),
                v("LivePackId", ""),
                v("OriginalFileSize", size),
                v("OriginalCrc", crc))


def sample_ref(relative_path, path, frames, rate):
    """The SampleRef block of a sample inside the project, never modified."""
    return node("SampleRef",
                file_ref(3, relative_path, path),
                v("LastModDate", 0),
                El("SourceContext"),
                v("SampleUsageHint", 0),
                v("DefaultDuration", frames),
                v("DefaultSampleRate", rate))


def text(value):
    """Live's text for a value: flags as true/false, whole reals without a fraction."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        if not math.isfinite(value):
            raise ValueError(f"not a finite number: {value}")
        if value.is_integer():
            return str(int(value))
        formatted = repr(value)
        if "e" in formatted:
            raise ValueError(f"{value} needs an exponent; write it as text")
        return formatted
    return str(value)


def escape(s):
    return (s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def document(root):
    """The text of a document whose root element is root."""
    ids = itertools.count(1)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>']

    def attr_text(el):
        return "".join(f' {key}="{escape(text(next(ids) if value is POINTEE else value))}"'
                       for key, value in el.attrs)

    def write(el, depth):
        indent = "\t" * depth
        head = f"{indent}<{el.tag}{attr_text(el)}"
        if not el.children:
            lines.append(head + " />")
            return
        lines.append(head + ">")
        for child in el.children:
            write(child, depth + 1)
        lines.append(f"{indent}</{el.tag}>")

    write(root, 0)
    return "\n".join(lines) + "\n"


def read_text(path):
    try:
        with open(path, encoding="utf-8", newline="") as f:
            return f.read()
    except OSError:
        return None


def write_or_check(argv, documents, usage):
    """The command line of a generator: [--check] [OUTPUT_FOLDER].

    Writes each root of documents (file name -> root element) into OUTPUT_FOLDER, by default the
    templates folder above this script. With --check nothing is written: the files whose content
    differs from what would be written are listed. Returns the exit status.
    """
    args = argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) > 1:
        print(usage, file=sys.stderr)
        return 2
    out_dir = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    stale = []
    for file_name, root in documents.items():
        path = os.path.join(out_dir, file_name)
        content = document(root)
        if check:
            if read_text(path) != content:
                stale.append(path)
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(content)
    for path in stale:
        print(f"{path}: differs from what the generator writes", file=sys.stderr)
    return 1 if stale else 0
