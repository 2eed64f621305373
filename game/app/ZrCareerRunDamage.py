# ZrCareerRunDamage: damages one file of a save slot the way a crash, a disk or a person does, for the career run tests.
# python3 ZrCareerRunDamage.py DAMAGE FILE [OTHER]
#   cut      keeps the first half of the file
#   flip     flips one byte (the first of the footer, else the middle one)
#   deleted  removes the file
#   junk     replaces the bytes by a text of another size
#   appended adds bytes at the end
#   fifo     replaces the file by a FIFO
#   device   replaces the file by a link to /dev/zero
#   folder   replaces the file by a folder
#   swap     exchanges FILE and OTHER (same length of name) and their names in the slot's footer, so that both still
#            match their checksums but each holds the other's contents
import os
import sys

FOOTER = "4135FBA4.DAT"


def main():
    damage, path = sys.argv[1], sys.argv[2]
    if damage == "cut":
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(data[: len(data) // 2])
    elif damage == "flip":
        with open(path, "rb") as f:
            data = bytearray(f.read())
        at = 0 if os.path.basename(path) == FOOTER else len(data) // 2
        data[at] ^= 0x5A
        with open(path, "wb") as f:
            f.write(bytes(data))
    elif damage == "deleted":
        os.remove(path)
    elif damage == "junk":
        with open(path, "wb") as f:
            f.write(b"this is no file of a save\n")
    elif damage == "appended":
        with open(path, "ab") as f:
            f.write(b"\0appended")
    elif damage in ("fifo", "device", "folder"):
        os.remove(path)
        if damage == "fifo":
            os.mkfifo(path)
        elif damage == "device":
            os.symlink("/dev/zero", path)
        else:
            os.mkdir(path)
    elif damage == "swap":
        other = sys.argv[3]
        folder = os.path.dirname(path)
        a, b = os.path.basename(path), os.path.basename(other)
        if len(a) != len(b):
            sys.exit("the names differ in length")
        footer = os.path.join(folder, FOOTER)
        with open(footer, "rb") as f:
            data = f.read()
        wa, wb = a.encode("utf-16-le"), b.encode("utf-16-le")
        if data.count(wa) != 1 or data.count(wb) != 1:
            sys.exit("the footer does not name both files once")
        data = data.replace(wa, b"\1" * len(wa)).replace(wb, wa).replace(b"\1" * len(wa), wb)
        with open(footer, "wb") as f:
            f.write(data)
        os.rename(path, path + ".swap")
        os.rename(other, path)
        os.rename(path + ".swap", other)
    else:
        sys.exit("unknown damage " + damage)


main()
