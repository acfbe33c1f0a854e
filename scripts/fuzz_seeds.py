#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora from the shipped assets and the test data."""
import pathlib
import sys

root = pathlib.Path(__file__).resolve().parent.parent
out = pathlib.Path(sys.argv[1])


def write(target, name, data):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data if isinstance(data, bytes) else data.encode())


for path in sorted((root / "tests/data/state").glob("*.json")):
    write("state", path.name, path.read_bytes())

merge = root / "tests/data/merge"
for local in sorted(merge.glob("*.local.json")):
    case = local.name[: -len(".local.json")]
    base = merge / f"{case}.base.json"
    remote = merge / f"{case}.remote.json"
    parts = [base.read_text() if base.exists() else "", local.read_text(), remote.read_text()]
    write("merge", case, "\n---\n".join(parts))
for path in sorted((root / "tests/data/state").glob("*.json")):
    text = path.read_text()
    write("merge", "self-" + path.name, "\n---\n".join([text, text, text]))

for folder in (root / "assets/rules", root / "tests/data/rules"):
    for path in sorted(folder.glob("*.json")):
        write("cpd_rules", path.name, path.read_bytes())

for i, text in enumerate([
    "2024-01-10", "2024-01-10T08:30", "2024-01-10 08:30:15", "2024-01-10T08:30:15.1234567",
    "2024-07-10T08:30:00Z", "2024-07-10T08:30:00+02:00", "2024-01-10T23:30:00-0130",
    "9999-12-31T23:59:59.999Z", "0000-01-01T00:00+2359", "2025-03-30T01:30", "2025-10-26T01:30",
]):
    write("date_time", f"seed{i}", text)

for name, content in (("shipped", root / "assets/content"), ("tests", root / "tests/data/content")):
    files = []
    for path in sorted(content.rglob("*.json")):
        files.append("assets/content/" + path.relative_to(content).as_posix() + "\n" + path.read_text())
    write("content_pack", name, "\n---\n".join(files))
