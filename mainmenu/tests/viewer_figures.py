#!/usr/bin/env python3
"""The database viewers' figures against a computation of our own from the CSV files.

    viewer_figures.py DATALOAD VTMENU SAMPLE_DIR CASE...

Imports SAMPLE_DIR with dataload, pages through viewers of vtmenu on the headless console and
compares every line shown with the figures worked out here straight from the CSV files, by the
rules of docs/import-format.md (weeks named by their Friday, split adjustment, weekly high, low,
close and volume per trading day, dividends of the 52 weeks, the four quarters of earnings in
force at a quarter's first week, group and market figures as simple means). A figure may differ
by what the 16-bit stored fields can hold (the divisors are read from the database files), and a
volume clamped at import is not compared.

With --golden DIR first, the viewer pages of every case are also compared with the golden screens
DIR/<sample>_<kind>_<target>_<page>.txt (VANTREL_UPDATE_GOLDEN=1 writes them instead).

A CASE is  stock:TICKER:TURNS  group:NUMBER:TURNS  or  index::TURNS, TURNS being the page keys
pressed after the first page: D for PgDn, U for PgUp (stock:KO:UDD shows weeks 1 .. 21, the last
weeks, and on past the last week from week 1).
"""
import bisect
import csv
import datetime as dt
import os
import struct
import subprocess
import sys
import tempfile

MONTHS = {m: i + 1 for i, m in enumerate(
    'JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC'.split())}


def friday(d):
    """The Friday that names the week of a day (Saturday: the one before; Sunday: after)."""
    wd = d.weekday()
    if wd <= 4:
        return d + dt.timedelta(days=4 - wd)
    return d - dt.timedelta(days=1) if wd == 5 else d + dt.timedelta(days=5)


def csv_rows(path):
    with open(path, newline='') as f:
        reader = csv.reader(f)
        head = [h.strip().lower() for h in next(reader)]
        for row in reader:
            if any(x.strip() for x in row):
                yield dict(zip(head, (x.strip() for x in row)))


def number(text):
    return float(text) if text not in (None, '') else None


class Sample:
    """The figures of a sample folder, in the units the viewers show."""

    def __init__(self, folder):
        self.folder = folder
        ini = os.path.join(folder, 'import.ini')
        self.adjusted = os.path.exists(ini) and any(
            line.split('#')[0].replace(' ', '').strip() == 'adjusted=yes' for line in open(ini))
        self.weeks, self.index, self.days = [], {}, {}
        for r in csv_rows(os.path.join(folder, 'indexes.csv')):
            f = friday(dt.date.fromisoformat(r['date']))
            if not self.weeks or self.weeks[-1] != f:
                self.weeks.append(f)
            self.index[f] = r
            self.days[f] = self.days.get(f, 0) + 1
        self.daily = max(self.days.values()) > 1
        self.week_of = {f: i + 1 for i, f in enumerate(self.weeks)}
        self.anchor = self.week_of.get(dt.date(1988, 9, 30), 0)
        self.stocks = list(csv_rows(os.path.join(folder, 'stocks.csv')))
        self.industries = list(csv_rows(os.path.join(folder, 'industries.csv')))
        self.fundamentals = {}
        path = os.path.join(folder, 'fundamentals.csv')
        if os.path.exists(path):
            for r in csv_rows(path):
                self.fundamentals.setdefault(r['ticker'].upper(), []).append(
                    (dt.date.fromisoformat(r['date']), number(r['eps']), number(r['shares'])))
        self.cache = {}
        self.spans = {}

    def quarter(self, week):
        shifted = week - 1 if week >= self.anchor else week
        return 0 if shifted < 1 else (shifted - 1) // 13

    def stock(self, ticker):
        """Week number -> dict of the stock's figures (dollars, thousands of shares a day)."""
        if ticker in self.cache:
            return self.cache[ticker]
        name = next(n for n in os.listdir(os.path.join(self.folder, 'prices'))
                    if n.lower() == ticker.lower() + '.csv')
        rows, basis = [], 1.0
        for r in csv_rows(os.path.join(self.folder, 'prices', name)):
            split = number(r.get('split'))
            if split and not self.adjusted:
                basis *= split
            rows.append((dt.date.fromisoformat(r['date']), number(r['high']), number(r['low']),
                         number(r['close']), number(r['volume']), number(r.get('dividend')) or 0.0,
                         basis))
        final = basis
        adjusted = [(d, h * b / final, l * b / final, c * b / final, v * final / b,
                     dv * b / final, b) for d, h, l, c, v, dv, b in rows]

        dates = [r[0] for r in rows]

        def basis_on(day):
            at = bisect.bisect_right(dates, day)
            return rows[at - 1][6] if at else 1.0

        weekly = {}
        for d, h, l, c, v, dv, _ in adjusted:
            e = weekly.setdefault(friday(d), [h, l, c, 0.0, 0.0])
            e[0], e[1], e[2] = max(e[0], h), min(e[1], l), c
            e[3] += v
            e[4] += dv
        # The dividends paid up to each Friday, so that a year's are one difference.
        paid, total, f = {}, 0.0, min(min(weekly), self.weeks[0]) - dt.timedelta(weeks=52)
        while f <= self.weeks[-1]:
            total += weekly[f][4] if f in weekly else 0.0
            paid[f] = total
            f += dt.timedelta(weeks=1)
        first_week_of_quarter = {}
        for w in range(1, len(self.weeks) + 1):
            first_week_of_quarter.setdefault(self.quarter(w), w)
        funds = sorted(self.fundamentals.get(ticker.upper(), []))
        fund_dates = [x[0] for x in funds]
        quarter_figures = {}
        out, last = {}, None
        for w, f in enumerate(self.weeks, 1):
            h, l, c, v, dv = weekly.get(f, [last, last, last, 0.0, 0.0])
            last = c
            days = self.days[f] if self.daily else 5
            annual = paid[f] - paid.get(f - dt.timedelta(weeks=52), 0.0)
            q = self.quarter(w)
            if q not in quarter_figures:
                start = self.weeks[first_week_of_quarter[q] - 1]
                in_force = funds[:bisect.bisect_right(fund_dates, start)][-4:]
                eps = shares = 0.0
                if in_force:
                    quarters = [e * basis_on(d) / final for d, e, _ in in_force]
                    eps = sum(quarters) * (4 / len(quarters) if len(quarters) < 4 else 1)
                    shares = in_force[-1][2] * final / basis_on(in_force[-1][0])
                quarter_figures[q] = (eps, shares)
            eps, shares = quarter_figures[q]
            out[w] = dict(high=h, low=l, close=c, volume=v / days / 1000, dividend=dv,
                          annual=annual, eps=eps, shares=shares,
                          capz=shares * c / 1e6 if c is not None else None)
        # Listed from the week of the first row (the first week when the rows begin before the
        # calendar) to the week of the last (the last week when they run on past it).
        first_row, last_row = min(weekly), max(weekly)
        listed = [w for w, f in enumerate(self.weeks, 1) if first_row <= f <= last_row]
        self.spans[ticker] = (listed[0], listed[-1])
        self.cache[ticker] = out
        return out

    def listed(self, ticker, week):
        self.stock(ticker)
        first, last = self.spans[ticker]
        return first <= week <= last

    def mean(self, tickers, week, keys):
        """The means over the stocks listed in the week (the import's group and market means)."""
        figures = [self.stock(t)[week] for t in tickers if self.listed(t, week)]
        return {k: sum(x[k] for x in figures) / len(figures) for k in keys}


class Database:
    """The few stored fields the comparison needs for its margins (the record layouts)."""

    def __init__(self, folder):
        read = lambda name: open(os.path.join(folder, name), 'rb').read()
        self.stocks, self.weekly = read('stklst.vtd'), read('wkly.vtd')
        self.groups, self.averages = read('indlst.vtd'), read('igavg.vtd')
        self.stock_count, self.group_count = len(self.stocks) // 57, len(self.groups) // 36
        self.week_count = len(read('tcal.vtd')) // 43

    def stock_number(self, ticker):
        for s in range(self.stock_count):
            if self.stocks[57 * s:57 * s + 5].decode('ascii').strip() == ticker:
                return s + 1
        raise KeyError(ticker)

    def price_divisor(self, stock):
        return struct.unpack_from('<f', self.stocks, 57 * (stock - 1) + 51)[0]

    def stored_volume(self, stock, week):
        return struct.unpack_from('<h', self.weekly, 14 * ((week - 1) * self.stock_count + stock - 1))[0]

    def group_divisor(self, group):
        at = 16 * ((self.week_count - 1) * self.group_count + group - 1)
        return struct.unpack_from('<8h', self.averages, at)[6]


def viewer_lines(vtmenu, folder, keys):
    """The lines of the viewer pages shown (date -> the figures as text), on a headless run."""
    screens = os.path.join(folder, 'screens')
    os.makedirs(screens, exist_ok=True)
    for old in os.listdir(screens):
        os.remove(os.path.join(screens, old))
    env = {'VANTREL_KEYS': keys, 'VANTREL_SCREENS_DIR': screens}
    subprocess.run([vtmenu], cwd=folder, env=env, check=True, stdout=subprocess.DEVNULL)
    lines, pages = {}, []
    for name in sorted(os.listdir(screens)):
        with open(os.path.join(screens, name), encoding='utf-8') as f:
            page = f.read()
        if '\u2502   Esc to exit' in page.split('--- colours')[0] and page not in pages:
            pages.append(page)
        with open(os.path.join(screens, name), encoding='utf-8') as f:
            for row in f:
                if row.startswith('--- colours'):
                    break
                text = row.rstrip('\n').rstrip('|')
                if len(text) > 9 and text[2] == '-' and text[6] == '-' and text[:2].isdigit():
                    day, month, year = text[:9].split('-')
                    if month in MONTHS:
                        y = int(year) + (1900 if int(year) >= 50 else 2000)
                        lines[dt.date(y, MONTHS[month], int(day))] = text[10:].split()
    return lines, pages


def check_golden(golden_dir, name, pages):
    """The viewer pages shown against their golden screens; a list of faults."""
    faults = [] if pages else [f'{name}: no viewer page was shown']
    for n, page in enumerate(pages, 1):
        path = os.path.join(golden_dir, f'{name}_{n}.txt')
        if os.environ.get('VANTREL_UPDATE_GOLDEN') == '1':
            with open(path, 'w', encoding='utf-8') as f:
                f.write(page)
            continue
        if not os.path.exists(path):
            faults.append(f'{path}: no golden screen (VANTREL_UPDATE_GOLDEN=1 writes it)')
            continue
        with open(path, encoding='utf-8') as f:
            want = f.read()
        if want != page:
            for r, (a, b) in enumerate(zip(want.splitlines(), page.splitlines()), 1):
                if a != b:
                    faults.append(f'{path}: line {r} differs:\n  expected {a}\n  shown    {b}')
                    break
            else:
                faults.append(f'{path}: differs in length')
    return faults


LETTERS = {'K': 1e3, 'M': 1e6, 'B': 1e9, 'T': 1e12}


def shown(token):
    """The value of a figure shown and half a unit of its last digit: a figure too wide for its
    column is shown compact (without decimals, or as 2.45M), never after a "%"."""
    if token in ('NA', '----'):
        return None, 0
    if token.startswith('%'):
        raise ValueError(f'a figure too wide for its column: {token}')
    text = token.rstrip('%')
    scale = LETTERS.get(text[-1:], 1)
    if scale != 1:
        text = text[:-1]
    places = len(text) - text.index('.') - 1 if '.' in text else 0
    return float(text) * scale, 0.5 * scale * 10 ** -places


def compare(label, expected, tokens, margins):
    faults = []
    if len(tokens) != len(expected):
        return [f'{label}: {len(tokens)} fields shown, {len(expected)} expected: {tokens}']
    for i, (want, token, margin) in enumerate(zip(expected, tokens, margins)):
        try:
            got, precision = shown(token)
        except ValueError as e:
            faults.append(f'{label} field {i + 1}: {e}')
            continue
        if margin is None:
            continue
        margin += precision
        if (want is None) != (got is None) or (want is not None and abs(want - got) > margin):
            faults.append(f'{label} field {i + 1}: shown {token}, worked out {want}')
    return faults


def check(sample, db, lines, kind, target):
    faults = []
    for day, tokens in sorted(lines.items()):
        w = sample.week_of[day]
        label = f'{kind} {target} week {w} ({day})'
        if kind == 'stock':
            s = db.stock_number(target)
            F = db.price_divisor(s)
            x = sample.stock(target)[w]
            c = x['close']
            stored_close = c * F / 10
            pe = c / x['eps'] if x['eps'] > 0 else None
            expected = [x['high'], x['low'], c, x['volume'], x['dividend'],
                        100 * x['annual'] / c if w >= 40 and c else None, x['eps'], pe, x['capz']]
            clamped = abs(db.stored_volume(s, w)) == 32767
            margins = [0.05 + 10 / F] * 3 + [None if clamped else 0.5 + 0.005 * F,
                       0.005 + 0.1 / F,
                       0.05 + (0.5 / max(stored_close, 1) + 1 / max(x['annual'] * F, 1e-9)) *
                       (expected[5] or 0),
                       0.05 + 1 / F,
                       0.05 + (pe or 0) * (0.5 / max(stored_close, 1) + 0.5 / F / max(x['eps'], 1e-9)),
                       0.5 + 0.5 * F * c / 1000 + 0.5 * (10 / F) * x['shares'] / 1e6 + 0.002 * x['capz']]
        elif kind == 'group':
            g = int(target)
            code = sample.industries[g - 1]['code']
            members = [st['ticker'] for st in sample.stocks if st['industry'] == code]
            m = sample.mean(members, w, ('high', 'low', 'close', 'volume', 'annual', 'eps', 'capz'))
            D = db.group_divisor(g)
            stored_close = m['close'] * D / 10
            pe = m['close'] / m['eps'] if m['eps'] > 0 else None
            expected = [m['high'], m['low'], m['close'], m['volume'],
                        100 * m['annual'] / m['close'] if w >= 40 else None, m['eps'], pe, m['capz']]
            margins = [0.05 + 10 / D] * 3 + [0.5 + 0.005 * D,
                       0.06 + 0.5 / max(stored_close, 1) * (expected[4] or 0), 0.05 + 0.5 / D,
                       0.05 + (pe or 0) * (0.5 / max(stored_close, 1) + 0.5 / D / max(m['eps'], 1e-9)),
                       0.5 + 0.005 * stored_close + 0.5 / max(stored_close, 1) * m['capz']]
        else:
            f = sample.weeks[w - 1]
            r = sample.index[f]
            m = sample.mean([st['ticker'] for st in sample.stocks], w,
                            ('close', 'volume', 'annual', 'eps'))
            stored = {'close': m['close'] * 10, 'annual': m['annual'] * 50, 'eps': m['eps'] * 100}
            y = 100 * m['annual'] / m['close'] if w >= 40 else None
            pe = m['close'] / m['eps'] if m['eps'] > 0 else None
            expected = [number(r['sp500']), y, pe, m['volume'], number(r['djia']),
                        number(r['djta']), number(r['djua'])]
            clamped = m['volume'] > 32767
            margins = [0.5, 0.05 + (y or 0) * (0.5 / max(stored['annual'], 1e-9) + 0.5 / stored['close']),
                       0.05 + (pe or 0) * (0.5 / max(stored['eps'], 1e-9) + 0.5 / stored['close']),
                       None if clamped else 0.5 + 0.0005 * m['volume'], 0.5, 0.5, 0.5]
        faults += compare(label, expected, tokens, margins)
    return faults


def keys_for(kind, target, turns):
    if kind == 'stock':  # DATABASE / View Individual Stock Data, the ticker typed
        to_viewer, back = '{Left}{Down}{Enter}' + target + '{Enter}', '{Esc}{Esc}'
    elif kind == 'group':  # View Industry Group Data, down the first column of the list
        to_viewer = '{Left}{Down}{Down}{Enter}' + '{Down}' * (int(target) - 1) + '{Enter}'
        back = '{Esc}{Esc}'
    else:  # View Stock Indexes
        to_viewer, back = '{Left}{Down}{Down}{Down}{Enter}', '{Esc}'
    pages = ''.join({'U': '{PgUp}', 'D': '{PgDn}'}[t] for t in turns)
    return to_viewer + pages + back + '{Right}{Right}{Enter}'  # DATABASE -> SYSTEM -> EXIT


def weeks_paged(turns, week_count):
    """The weeks of the pages shown: 21 a page, on past the last week with week 1, and PgUp
    before the first week to the last 21 but one."""
    shown, week = set(), 0
    for turn in ' ' + turns:
        week -= 42 if turn == 'U' else 0
        for _ in range(21):
            week += 1
            week = 1 if week > week_count else week
            week = max(1, week_count - 21) if week < 1 else week
            shown.add(week)
    return shown


def main():
    args = sys.argv[1:]
    golden_dir = None
    if args[0] == '--golden':
        golden_dir, args = args[1], args[2:]
    dataload, vtmenu, sample_dir, *cases = args
    dataload, vtmenu = os.path.abspath(dataload), os.path.abspath(vtmenu)
    sample = Sample(sample_dir)
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([dataload, 'import', sample_dir, '--into', folder], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        db = Database(folder)
        faults, weeks = [], 0
        for case in cases:
            kind, target, turns = case.split(':')
            lines, pages = viewer_lines(vtmenu, folder, keys_for(kind, target, turns))
            if golden_dir:
                name = '_'.join(x for x in (os.path.basename(os.path.normpath(sample_dir)),
                                            kind, target) if x)
                faults += check_golden(golden_dir, name, pages)
            seen = {sample.week_of[d] for d in lines}
            if seen != weeks_paged(turns, db.week_count):
                faults.append(f'{case}: weeks shown {sorted(seen)}')
            faults += check(sample, db, lines, kind, target)
            weeks += len(lines)
    for fault in faults[:40]:
        print(fault)
    print(f'viewer_figures: {weeks} weeks compared, {len(faults)} differences')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
