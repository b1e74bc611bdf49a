#!/usr/bin/env python3
"""Picks rows and columns out of the CSV that ltemodel, ltespec and rotdiag
write, read with a CSV reader.

    python3 csv_columns.py [COLUMN=VALUE]... [COLUMN]... < FILE.csv

Writes, as CSV with its header row, the rows in which each COLUMN=VALUE
holds (the field exactly as written: tex=20, label="1 - 0"), with the
named COLUMNs in the order given, or every column when none is named.

A field that holds a comma is quoted in the CSV ("1,1 - 0,1", the label of
a catalogue's line), so splitting a row at its commas (cut -d, or awk -F,)
finds the wrong columns; a CSV reader, as here, gives the fields back.
"""
import csv
import signal
import sys


def main(args):
    conditions = [a.split("=", 1) for a in args if "=" in a]
    columns = [a for a in args if "=" not in a]
    reader = csv.DictReader(sys.stdin)
    fields = reader.fieldnames or []
    for name in [c for c, _ in conditions] + columns:
        if name not in fields:
            sys.exit(f'csv_columns: no column "{name}"; the columns are {",".join(fields)}')
    writer = csv.writer(sys.stdout, lineterminator="\n")
    writer.writerow(columns or fields)
    for row in reader:
        if all(row[c] == v for c, v in conditions):
            writer.writerow([row[c] for c in columns or fields])


if __name__ == "__main__":
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # ends quietly under | head, as the programs do
    main(sys.argv[1:])
