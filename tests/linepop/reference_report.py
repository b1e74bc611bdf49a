#!/usr/bin/env python3
"""Independent reference for linepop's report, used to produce the expected
report files beside it.

    python3 reference_report.py DATAFILE TX [NAME_AS_ANSWERED]

Written in Python from the program's documented formulas, sharing no code
with the C++: single-precision rounding is done with struct ('f' packing),
everything else is Python's double arithmetic in the documented order.  The
fixed-column fields are produced from the exact decimal value of the double
(decimal module); list-directed reals are Python's shortest round-trip
digits.
"""
import math
import struct
import sys
from decimal import Decimal, ROUND_HALF_EVEN


def single(x):
    return struct.unpack('f', struct.pack('f', x))[0]


K = single(1.380658e-16)
H = single(6.626076e-27)
C = single(2.99792458e10)
EIGHT_PI_K_1E5 = 8 * single(math.pi) * K * 1e5
H_MHZ = H * 1e6


def values(record, n):
    fields = record.replace(',', ' ').split()
    return fields[:n]


def load(path):
    lines = open(path).read().split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    pos = 1
    nlev = int(values(lines[pos], 1)[0]); pos += 2
    labels, energy, degen = [], [], []
    for _ in range(max(nlev, 0)):
        labels.append(lines[pos][:10].ljust(10)); pos += 1
    pos += 1
    for _ in range(max(nlev, 0)):
        _, e, g = values(lines[pos][:120], 3); pos += 1
        energy.append(float(e)); degen.append(float(g))
    pos += 1
    trans = []
    for rec in lines[pos:]:
        u, l, a = values(rec[:120], 3)
        u, l = int(u), int(l)
        a = single(float(a))
        d = single(energy[u - 1] - energy[l - 1])
        f = single(d * K / H_MHZ)
        trans.append((u, l, a, d, f))
    return labels, energy, degen, trans


def list_real(v):
    """A real as the list-directed writer shows it."""
    if math.isnan(v):
        return 'NaN'
    if math.isinf(v):
        return 'Infinity' if v > 0 else '-Infinity'
    if v == 0:
        return '-0.0' if math.copysign(1, v) < 0 else '0.0'
    a = abs(v)
    if 1e-3 <= a < 1e7:
        s = repr(a)
        if 'e' in s:  # repr uses exponent form below 1e-4
            s = format(Decimal(s), 'f')
        if '.' not in s:
            s += '.0'
    else:
        m, e = repr(a).split('e')
        if '.' not in m:
            m += '.0'
        e = int(e)
        s = '%sE%s%02d' % (m, '-' if e < 0 else '+', abs(e))
    return ('-' if v < 0 else '') + s


def fit(negative, whole, rest, w):
    """Right-justifies a number; the leading 0 is optional."""
    body = ('-' if negative else '') + whole + rest
    if len(body) > w and whole == '0':
        body = ('-' if negative else '') + rest
    return '*' * w if len(body) > w else body.rjust(w)


def non_finite(v, w):
    for s in (['NaN'] if math.isnan(v) else
              (['Infinity', 'Inf'] if v > 0 else ['-Infinity', '-Inf'])):
        if len(s) <= w:
            return s.rjust(w)
    return '*' * w


def f_edit(v, w, d):
    if not math.isfinite(v):
        return non_finite(v, w)
    q = Decimal(v).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_EVEN)
    s = format(abs(q), 'f')
    whole, _, frac = s.partition('.')
    negative = v < 0 and q != 0
    return fit(negative, whole, '.' + frac, w)


def e_edit(v, w, d):
    if not math.isfinite(v):
        return non_finite(v, w)
    if v == 0:
        digits, exp = '0' * d, 0
    else:
        m, e = ('%.*e' % (d - 1, Decimal(abs(v)))).split('e')
        digits, exp = m.replace('.', ''), int(e) + 1
    if abs(exp) <= 99:
        ex = 'E%s%02d' % ('-' if exp < 0 else '+', abs(exp))
    else:
        ex = '%s%03d' % ('-' if exp < 0 else '+', abs(exp))
    return fit(v < 0, '0', '.' + digits + ex, w)


def report(path, tx, name):
    labels, energy, degen, trans = load(path)
    out = [name.ljust(80)[:80]]
    # List-directed records: the column-1 blank, the text, a blank, the value.
    out.append(' ' + ' Tx = ' + ' ' + list_real(tx))
    out.append('')
    partfn = 0.0
    for e, g in zip(energy, degen):
        q = e / tx if tx != 0 else (math.nan if e == 0 else math.copysign(math.inf, e))
        partfn = partfn + g * math.exp(-q)
    out.append(' ' + ' Partition function = ' + ' ' + list_real(partfn))
    pop = []
    for e, g in zip(energy, degen):
        q = e / tx if tx != 0 else (math.nan if e == 0 else math.copysign(math.inf, e))
        w = g * math.exp(-q)
        pop.append(div(w, partfn))
    rmax = 0.0
    npw = []
    for u, l, a, d, f in trans:
        lam = C / (f * 1e6)
        n = div(EIGHT_PI_K_1E5, ((((lam * lam) * lam) * H) * f) * 1e6 * a)
        npw.append(n)
        r = div(pop[u - 1], n)
        if r > rmax:
            rmax = r
    out.append(' Integral T dV = relative intensity * total column density / '
               + e_edit(div(1.0, rmax), 12, 5))
    out.append('')
    out.append(' frequen  deg energy   col density src fun   frac pop   rel inten'
               '    transition')
    for (u, l, a, d, f), n in zip(trans, npw):
        x = div(d, tx) if tx != 0 else math.copysign(math.inf, d)
        src = div(d, safe_exp(x) - 1)
        r = div(pop[u - 1], n)
        rel = div(r, rmax)
        out.append(' ' + f_edit(f / 1000, 8, 2) + f_edit(degen[u - 1], 4, 0) + ' '
                   + f_edit(energy[u - 1] - energy[0], 7, 2) + ' ' + e_edit(n, 11, 4)
                   + ' ' + f_edit(src, 6, 2) + ' ' + e_edit(pop[u - 1], 11, 4)
                   + ' ' + e_edit(rel, 11, 4) + '  ' + labels[u - 1][:8] + '-'
                   + labels[l - 1][:8])
    return '\n'.join(out) + '\n'


def safe_exp(x):
    try:
        return math.exp(x)
    except OverflowError:
        return math.inf


def div(a, b):
    """IEEE division, which Python refuses for a zero divisor."""
    if b == 0:
        if a == 0 or math.isnan(a):
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1, b)
    return a / b


if __name__ == '__main__':
    name = sys.argv[3] if len(sys.argv) > 3 else sys.argv[1]
    sys.stdout.write(report(sys.argv[1], float(sys.argv[2]), name))
