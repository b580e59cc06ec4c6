#!/usr/bin/python3
"""Prints the Hebrew table of editors/vxDateUtilsHebrew.cpp: for each
Gregorian year 1583 to 2239, the Hebrew date of its 1 January (coded) and
the type of its Hebrew year, computed from the arithmetic rules of the
calendar (the molad of Tishri and its four postponements).

The code of 1 January: 1-29 day 1-29 of Tevet (month 4), 30 day 30 of
Kislev (month 3), 33 day 29 of Kislev, 0, 31, 32 day 1, 2, 3 of Shevat
(month 5). The type: 1 deficient, 2 regular, 3 complete; 4-6 the same for
a leap year."""
import datetime


def is_leap(year):
    return (7 * year + 1) % 19 < 7


def elapsed_days(year):
    """Days from the epoch to 1 Tishri of the year, postponements applied."""
    months = 235 * ((year - 1) // 19) + 12 * ((year - 1) % 19) + (7 * ((year - 1) % 19) + 1) // 19
    parts = 204 + 793 * (months % 1080)
    hours = 5 + 12 * months + 793 * (months // 1080) + parts // 1080
    day = 1 + 29 * months + hours // 24
    parts = 1080 * (hours % 24) + parts % 1080
    if (parts >= 19440 or (day % 7 == 2 and parts >= 9924 and not is_leap(year))
            or (day % 7 == 1 and parts >= 16789 and is_leap(year - 1))):
        day += 1
    if day % 7 in (0, 3, 5):
        day += 1
    return day


def year_type(year):
    length = elapsed_days(year + 1) - elapsed_days(year)
    kind = {353: 1, 354: 2, 355: 3, 383: 1, 384: 2, 385: 3}[length]
    return kind + 3 if is_leap(year) else kind


# Months from Tishri, as the table rows of the C++ side.
ROWS = {
    1: [30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30, 29],
    2: [30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29],
    3: [30, 30, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29],
    4: [30, 29, 29, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29],
    5: [30, 29, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29],
    6: [30, 30, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29],
}
# Fixed day number (0001-01-01 = 1) of 1 Tishri of year 1, less one.
EPOCH = -1373428


def first_of_january(gregorian_year):
    year = gregorian_year + 3760
    offset = datetime.date(gregorian_year, 1, 1).toordinal() - (elapsed_days(year) + EPOCH)
    month = 1
    for length in ROWS[year_type(year)]:
        if offset < length:
            break
        offset -= length
        month += 1
    day = offset + 1
    if month == 4:
        return day
    if month == 3:
        return {30: 30, 29: 33}[day]
    if month == 5:
        return {1: 0, 2: 31, 3: 32}[day]
    raise ValueError((gregorian_year, month, day))


def main():
    pairs = [(first_of_january(g), year_type(g + 3760)) for g in range(1583, 2240)]
    for i in range(0, len(pairs), 8):
        print("    " + " ".join("{%d, %d}," % p for p in pairs[i:i + 8]))


if __name__ == "__main__":
    main()
