#!/usr/bin/env python3
"""nltemodel against RADEX's reference outputs in ../shared/field/nlte/.

For every radex_*.out there: the same model run through nltemodel, and
T_R and the populations of levels holding at least 1e-6 compared, within
0.2 % (sphere), 0.6 % (slab) and 2 % (lvg).  RADEX prints 4 digits: a
value is also taken as agreeing when it rounds to RADEX's printed one.
Prints the largest difference per file and a summary; status 1 when one
lies beyond its bound.

Usage: python3 bench/nltemodel_radex_check.py [NLTEMODEL] [FIELD_NLTE]
"""
import csv, io, os, re, subprocess, sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
prog = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build/nltemodel/nltemodel")
field = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "..", "shared", "field", "nlte")
outs = os.path.join(field, "radex-outputs")
if not os.path.isdir(outs):
    print("radex check: no", outs, "- skipped")
    sys.exit(0)

geometry = {"Uniformsphere": ("sphere", 0.002), "Expandingsphere": ("lvg", 0.02),
            "Planeparallelslab": ("slab", 0.006)}
names = {"H2": "H2", "para-H2": "pH2", "ortho-H2": "oH2", "e": "e", "He": "He", "H": "H", "H+": "H+"}

def agrees(mine, theirs, bound):
    if theirs == 0:
        return abs(mine) < 1e-30
    if abs(mine - theirs) <= bound * abs(theirs):
        return True
    return float("%.3e" % mine) == theirs

worst_all = 0.0
failed = 0
for name in sorted(os.listdir(outs)):
    m = re.match(r"radex_(\w+?)_(.+)_Tkin(\d+)_Tbg([\d.]+)_N([\de+.]+)_(.*)\.out", name)
    geom, bound = geometry[m.group(1)]
    mol, tkin, tbg, col, rest = m.group(2), m.group(3), m.group(4), m.group(5), m.group(6)
    parts = rest.split("_")
    args = [prog, "--csv", "--levels", "-o", "/tmp/nltemodel_radex.csv", "-T", tkin, "--tbg", tbg,
            "-N", col, "--geometry", geom]
    for i in range(0, len(parts), 2):
        args += ["-n", names[parts[i]] + "=" + parts[i + 1]]
    args.append(os.path.join(field, mol + ".dat"))
    run = subprocess.run(args, capture_output=True, text=True)
    rows = list(csv.DictReader(open("/tmp/nltemodel_radex.csv")))
    mine = {(int(r["upper"]), int(r["lower"])): r for r in rows}
    worst = 0.0
    bad = []
    radex = [l.split() for l in open(os.path.join(outs, name)) if "--" in l and not l.startswith("*")]
    for row, r in zip(rows, radex):
        # The numbers are the last 10 fields (labels may hold blanks):
        # E_up, freq, wavelength, T_ex, tau, T_R, pop_u, pop_l, two fluxes.
        nums = [float(x) for x in r[-10:]]
        _, _, _, tex, tau, tr, popu, popl, _, _ = nums
        mtr, mpu, mpl = float(row["tr_k"]), float(row["pop_u"]), float(row["pop_l"])
        # The lines and levels that hold at least 1e-6 of the molecules.
        checks = []
        if popu >= 1e-6: checks += [("T_R", mtr, tr), ("pop_u", mpu, popu)]
        if popl >= 1e-6: checks.append(("pop_l", mpl, popl))
        for what, a, b in checks:
            if b != 0:
                d = abs(a - b) / abs(b)
                worst = max(worst, d)
                if not agrees(a, b, bound):
                    bad.append("%s %s: %.6g against %.4g (%.3f %%)" % (row["label"], what, a, b, 100 * d))
    worst_all = max(worst_all, worst)
    status = "ok" if not bad else "BEYOND %.1f %%" % (100 * bound)
    print("%-95s worst %.3f %%  %s" % (name, 100 * worst, status))
    for b in bad[:5]:
        print("    ", b)
    failed += bool(bad)
print("radex check: %d of %d outputs beyond their bound" % (failed, len(os.listdir(outs))))
sys.exit(1 if failed else 0)
