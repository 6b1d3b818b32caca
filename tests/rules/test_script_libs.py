"""The helpers scripts/ source under `set -euo pipefail`: sourcing one must never end the script
that sources it, on a developer's machine (CI unset) as in CI, and werror.sh must say whether
warnings are errors in each."""
import os
import subprocess
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def source(library: Path, ci: str | None) -> subprocess.CompletedProcess:
    env = {k: v for k, v in os.environ.items() if k != "CI"}
    if ci is not None:
        env["CI"] = ci
    script = f'set -euo pipefail; source "{library}"; echo "sourced werror=${{werror:-}}"'
    return subprocess.run(["bash", "-c", script], env=env, capture_output=True, text=True, cwd=ROOT)


class ScriptLibraries(unittest.TestCase):
    def test_sourcing_never_ends_the_script(self):
        for library in sorted((ROOT / "scripts/lib").glob("*.sh")):
            for ci in (None, "true", "false"):
                with self.subTest(library=library.name, ci=ci):
                    ran = source(library, ci)
                    self.assertEqual(ran.returncode, 0, ran.stderr)
                    self.assertIn("sourced", ran.stdout)

    def test_warnings_are_errors_only_in_ci(self):
        for ci, expected in ((None, "OFF"), ("false", "OFF"), ("true", "ON")):
            with self.subTest(ci=ci):
                self.assertIn(f"werror={expected}", source(ROOT / "scripts/lib/werror.sh", ci).stdout)


if __name__ == "__main__":
    unittest.main()
