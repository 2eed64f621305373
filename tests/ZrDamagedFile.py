# ZrDamagedFile: the damages the damaged-file tests give a game file, one at a time: junk bytes, the file cut in half,
# an empty file, or a folder in its place; and the file restored afterwards.
import os

KINDS = ["junk", "cut", "empty", "folder"]


def damage(path, kind):
    """Damages the file in place; answers its original bytes."""
    with open(path, "rb") as f:
        original = f.read()
    os.remove(path)
    if kind == "folder":
        os.mkdir(path)
        return original
    data = {"junk": bytes((i * 97 + 13) % 256 for i in range(max(64, len(original) // 8))),
            "cut": original[:len(original) // 2], "empty": b""}[kind]
    with open(path, "wb") as f:
        f.write(data)
    return original


def restore(path, original):
    if os.path.isdir(path):
        os.rmdir(path)
    else:
        os.remove(path)
    with open(path, "wb") as f:
        f.write(original)
