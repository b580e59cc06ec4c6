#!/usr/bin/python3
"""Reference dates of the editors' calendar tables, from independent
libraries: ICU (python3-icu) for the Japanese, Taiwan (ROC), Thai
(Buddhist), Korean (Dangi years) and tabular Islamic calendars, convertdate
(python3-convertdate) for the Hebrew one.

Each line: calendar, Gregorian date, era index (-1 for none), year, month,
day. Months of the Hebrew calendar are counted from Tishri, the leap
month being 7, as the tables count them.

  calendar_references.py --sample   the sample that the unit tests read
                                     (tests/editors/core/calendar_references.txt)
  calendar_references.py --all      every day of every calendar's range, for
                                     tools/calendars/compare_calendars.sh
"""
import datetime
import sys

import icu
from convertdate import hebrew

F = icu.UCalendarDateFields
EPOCH = datetime.date(1970, 1, 1).toordinal()
LAST = datetime.date(9999, 12, 31).toordinal()


def icu_calendar(name):
    c = icu.Calendar.createInstance(icu.TimeZone.getGMT(), icu.Locale("en@calendar=" + name))
    if hasattr(c, "setGregorianChange"):
        # Proleptic Gregorian dates, as the tables count them.
        c.setGregorianChange(-1e300)
    return c


def icu_fields(c, ordinal):
    c.setTime((ordinal - EPOCH) * 86400.0 + 43200)
    return c.get(F.ERA), c.get(F.YEAR), c.get(F.EXTENDED_YEAR), c.get(F.MONTH) + 1, c.get(F.DAY_OF_MONTH)


def japanese():
    c = icu_calendar("japanese")
    def row(o):
        era, year, _, month, day = icu_fields(c, o)
        return era - 232, year, month, day  # 232 is Meiji
    return datetime.date(1868, 9, 8).toordinal(), LAST, row


def taiwan():
    c = icu_calendar("roc")
    def row(o):
        _, year, _, month, day = icu_fields(c, o)
        return 0, year, month, day
    return datetime.date(1912, 1, 1).toordinal(), LAST, row


def thai():
    c = icu_calendar("buddhist")
    def row(o):
        _, year, _, month, day = icu_fields(c, o)
        return 0, year, month, day
    return datetime.date(1, 1, 1).toordinal(), LAST, row


def korean():
    # The Dangi calendar counts the same years from its lunar new year
    # (always before March); months and days are the Gregorian ones.
    c = icu_calendar("dangi")
    def row(o):
        d = datetime.date.fromordinal(o)
        if d.month < 3:
            return None
        return 0, icu_fields(c, o)[2], d.month, d.day
    return datetime.date(1, 1, 1).toordinal(), LAST, row


def hijri():
    c = icu_calendar("islamic-tbla")
    def row(o):
        _, year, _, month, day = icu_fields(c, o)
        return -1, year, month, day
    return datetime.date(622, 7, 18).toordinal(), datetime.date(9666, 4, 3).toordinal(), row


def hebrew_dates():
    def row(o):
        d = datetime.date.fromordinal(o)
        year, month, day = hebrew.from_gregorian(d.year, d.month, d.day)
        # From Nisan = 1 (the added Adar is 13) to Tishri = 1.
        if hebrew.leap(year):
            month = month - 6 if month >= 7 else month + 7
        else:
            month = month - 6 if month >= 7 else month + 6
        return -1, year, month, day
    return datetime.date(1583, 1, 1).toordinal(), datetime.date(2239, 9, 29).toordinal(), row


CALENDARS = [("japanese", japanese), ("taiwan", taiwan), ("thai", thai), ("korean", korean), ("hijri", hijri),
             ("hebrew", hebrew_dates)]

# Days every sample holds: era starts, year ends, leap days, range ends.
EDGES = [(1868, 9, 8), (1912, 7, 29), (1912, 7, 30), (1926, 12, 24), (1926, 12, 25), (1989, 1, 7), (1989, 1, 8),
         (2019, 4, 30), (2019, 5, 1), (1912, 1, 1), (2000, 2, 29), (2011, 10, 10), (2012, 2, 29), (9999, 12, 31),
         (100, 1, 1), (1583, 1, 1), (2239, 9, 29), (622, 7, 18), (9666, 4, 3), (1, 3, 1), (2024, 3, 10)]


def write(name, first, last, row, days, out):
    for o in days:
        if first <= o <= last:
            r = row(o)
            if r is not None:
                out.write("%s %s %d %d %d %d\n" % ((name, datetime.date.fromordinal(o).isoformat()) + r))


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "--sample"
    out = sys.stdout
    for name, make in CALENDARS:
        first, last, row = make()
        if mode == "--all":
            days = range(first, last + 1)
        else:
            # A prime step walks every month and weekday over the years.
            days = sorted(set(range(first, last + 1, 9973)) |
                          {datetime.date(*e).toordinal() for e in EDGES} | {first, last})
        write(name, first, last, row, days, out)


if __name__ == "__main__":
    main()
