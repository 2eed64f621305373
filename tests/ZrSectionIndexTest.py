# A file whose opening comment gives an index of its sections ("Sections: a; b; c.") names every banner of the file
# in it, in the banners' order and words (case and spacing aside), so that the index can be trusted to find a
# section. Raw string literals are left out (text the code reads or writes may carry its own rules).
# Run: python3 ZrSectionIndexTest.py <tree>
import os
import re
import sys

RULE = "//" + "-" * 77


def norm(text):
    return re.sub(r"\s+", " ", text.lower()).strip()


def check(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = re.sub(r'R"\((?:[^)]|\)[^"])*\)"', '""', text)
    lines = text.split("\n")
    head = []
    for line in lines:
        if not line.startswith("//") or line.strip() == RULE:
            break
        head.append(line[2:].strip())
    found = re.search(r"\bsections?:(.*)$", norm(" ".join(head)))
    if not found:
        return []
    index = found.group(1)
    titles = [lines[i + 1].strip()[2:].strip() for i in range(len(lines) - 2)
              if lines[i].strip() == RULE and lines[i + 2].strip() == RULE and lines[i + 1].strip().startswith("//")]
    if not titles:
        return ["an index of sections but no banner"]
    problems, at = [], 0
    for title in titles:
        where = index.find(norm(title), at)
        if where < 0:
            problems.append('banner "%s" is not named in the index (after what came before)' % title)
        else:
            at = where + len(norm(title))
    return problems


def main():
    root = sys.argv[1]
    bad = 0
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [s for s in subfolders if not (folder == root and s in ("build", ".git"))]
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                for problem in check(path):
                    print("%s: %s" % (os.path.relpath(path, root), problem))
                    bad += 1
    if bad:
        print("%d banners differ from their file's section index" % bad)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
