# ZrHeaderCheckTest: the header check's units on a small tree still refuse each header that does not compile alone,
# whatever bundle the sound ones take, and let the sound ones through.
# python3 ZrHeaderCheckTest.py WRITER COMPILER WORK
import os
import shutil
import subprocess
import sys

writer, compiler, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
tree = os.path.join(work, "tree")
# (header, text, compiles alone)
HEADERS = [
    ("core/Vectors.h", "#pragma once\n#include <vector>\n#include <atomic>\nstd::vector<int> g_list;\n", True),
    # Its vector comes from its include, so it may take the bundle that holds vector.
    ("core/Uses.h", "#pragma once\n#include \"core/Vectors.h\"\nstd::atomic<int> g_count;\n"
     "inline std::vector<int> Copy() { return g_list; }\n", True),
    # Uses vector without anything including it: the vector bundle would hide that.
    ("core/Lacks.h", "#pragma once\n#include <atomic>\ninline std::vector<int> Make() { return {}; }\n", False),
    # Uses vector before its own late include brings it.
    ("core/Late.h", "#pragma once\n#include <atomic>\ninline std::vector<int> Late() { return {}; }\n"
     "#include <vector>\n", False),
    # Its vector include stands under a condition that is off.
    ("core/Conditional.h", "#pragma once\n#include <atomic>\n#if 0\n#include <vector>\n#endif\n"
     "inline std::vector<int> Off() { return {}; }\n", False),
    # A macro a system header could read: nothing is preloaded, and alone the macro breaks <vector>.
    ("core/Macro.h", "#pragma once\n#include <atomic>\n#define allocator broken\n#include <vector>\n", False),
    # Includes a sound header, then uses one of its own project declarations before their header.
    ("core/Order.h", "#pragma once\n#include \"core/Vectors.h\"\ninline int First() { return Second(); }\n", False),
]
BUNDLES = "lists=atomic,vector|atomics=atomic"
for name, text, _ in HEADERS:
    os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
    with open(os.path.join(tree, name), "w") as header:
        header.write(text)
# The bundles as plain headers: a precompiled one means the same.
for entry in BUNDLES.split("|"):
    name, members = entry.split("=")
    with open(os.path.join(work, "bundle_%s.h" % name), "w") as bundle:
        bundle.write("".join("#include <%s>\n" % m for m in members.split(",")))
units = os.path.join(work, "units")
names = [h[0] for h in HEADERS]
subprocess.run([sys.executable, writer, tree, units, BUNDLES, os.path.join(work, "bundle_{}.h")] + names, check=True)
wrong = []
for name, _, sound in HEADERS:
    unit = os.path.join(units, name.replace("/", "_").replace(".", "_") + ".cpp")
    text = open(unit).read()
    compiled = subprocess.run([compiler, "-std=c++20", "-fsyntax-only", "-I", tree, unit],
                              capture_output=True, text=True).returncode == 0
    print("%-20s %-9s %s" % (name, "compiles" if compiled else "refused", text.replace("\n", " ")), flush=True)
    if compiled != sound:
        wrong.append(name)
# A second run touches no unit whose text stays.
before = {u: os.stat(os.path.join(units, u)).st_mtime_ns for u in os.listdir(units)}
subprocess.run([sys.executable, writer, tree, units, BUNDLES, os.path.join(work, "bundle_{}.h")] + names, check=True)
touched = [u for u in os.listdir(units) if os.stat(os.path.join(units, u)).st_mtime_ns != before[u]]
uses = open(os.path.join(units, "core_Uses_h.cpp")).read()
if "bundle_lists" not in uses:
    wrong.append("core/Uses.h takes no vector bundle: %s" % uses)
if wrong or touched:
    sys.exit("the header check judged wrongly: %s; units rewritten unchanged: %s" % (wrong, touched))
print("the header check refuses each broken header and passes the sound ones")
