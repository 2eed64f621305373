# ZrHeaderCheck: writes the translation units of the check that every header compiles alone, one a header, each
# "#include" of its header and nothing else but, where it is sound, a precompiled bundle of system headers first.
#
# Parsing the standard library is most of each unit's time, so a unit may start with a bundle whose every header the
# checked header's own includes already bring in (unconditionally, by it or by a project header it includes). Such a
# preload only moves declarations the header alone would see anyway to the front. It can hide no fault: a project
# header X in the closure that used a system declaration before its include brought it would fail in its own unit,
# since all of X's includes come before X's body; so headers with an include after their first code line, and those
# whose closure defines a macro a system header could read, get no bundle and compile exactly alone.
#
# python3 ZrHeaderCheck.py SOURCE_ROOT OUT_DIR "name=a,b,c|name2=d,e" BUNDLE_HEADER_PATTERN header...
# BUNDLE_HEADER_PATTERN holds "{}" for the bundle's name. Units are rewritten only when their text changes.
import os
import re
import sys

INCLUDE = re.compile(r'#\s*include\s*([<"])([^>"]+)[>"]')
DEFINE = re.compile(r'#\s*define\s+(\w+)')
# Macro names a system header never reads: upper-case, not reserved, not the test library's own.
SAFE_MACRO = re.compile(r'^(?!GTEST_|GMOCK_)[A-Z][A-Z0-9_]*$')


def scan(path):
    """(project includes, system includes, late include, unsafe macro) of one header, unconditional ones only."""
    text = open(path, encoding="utf-8", errors="replace").read()
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    quoted, angled, late, unsafe = [], set(), False, False
    depth, guard, code = 0, None, False
    for line in text.split("\n"):
        line = line.split("//")[0].strip()
        if not line:
            continue
        if not line.startswith("#"):
            code = True
            continue
        directive = re.sub(r"^#\s*", "", line)
        if directive.startswith("if"):
            opened = re.match(r"ifndef\s+(\w+)$", directive)
            if opened and guard is None and depth == 0 and not code and not quoted and not angled:
                guard = opened.group(1)
            else:
                depth += 1
            continue
        if directive.startswith("endif"):
            depth = max(0, depth - 1)
            continue
        included = INCLUDE.match(line)
        if included:
            late = late or code
            if depth == 0:
                (quoted.append(included.group(2)) if included.group(1) == '"' else angled.add(included.group(2)))
            continue
        defined = DEFINE.match(line)
        if defined and defined.group(1) != guard and not SAFE_MACRO.match(defined.group(1)):
            unsafe = True
    return quoted, angled, late, unsafe


def main():
    root, out, bundles_arg, pattern = sys.argv[1:5]
    headers = sys.argv[5:]
    bundles = []
    for entry in filter(None, bundles_arg.split("|")):
        name, members = entry.split("=")
        bundles.append((name, set(members.split(","))))
    scans = {}

    def header_scan(header):
        if header not in scans:
            path = os.path.join(root, header)
            scans[header] = scan(path) if os.path.isfile(path) else None
        return scans[header]

    def closure(header):
        """System includes of the header's closure, or None when a preload is not sound for it."""
        seen, stack, system = set(), [header], set()
        while stack:
            current = stack.pop()
            if current in seen:
                continue
            seen.add(current)
            found = header_scan(current)
            if found is None:
                continue  # not a project header: reached through the system's own include paths
            quoted, angled, late, unsafe = found
            if unsafe or (late and current == header):
                return None
            system |= angled
            # As the compiler looks: beside the including header first, then from the tree's root.
            for name in quoted:
                beside = os.path.normpath(os.path.join(os.path.dirname(current), name))
                stack.append(beside if os.path.isfile(os.path.join(root, beside)) else name)
        return system

    os.makedirs(out, exist_ok=True)
    for header in headers:
        system = closure(header)
        text = ""
        if system is not None:
            for name, members in bundles:
                if members <= system:
                    text = '#include "%s"\n' % pattern.replace("{}", name)
                    break
        text += '#include "%s"\n' % header
        unit = os.path.join(out, re.sub(r"[^A-Za-z0-9_]", "_", header) + ".cpp")
        if not os.path.isfile(unit) or open(unit).read() != text:
            with open(unit + ".tmp", "w") as written:
                written.write(text)
            os.replace(unit + ".tmp", unit)


if __name__ == "__main__":
    main()
