#!/usr/bin/env python3
"""Regenerates the import folders sample/classic and sample/modern from the raw market data.

    tools/make_samples.py [RAW_DIR] [--only classic|modern]

RAW_DIR defaults to ../shared/data/raw beside the repository. Only the Python standard
library is used. The output is deterministic: running it twice gives the same files.
What each sample takes from which source, and what it estimates, is written into its
README.md (see write_readme_* below).
"""

import argparse
import bisect
import csv
import datetime as dt
import io
import os
import shutil
import sys
import tarfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Industry codes: GICS sector codes, with the transport companies in a group of their own (the
# GICS Transportation industry group) so that they can be compared with the Dow transports. Its
# GICS code has four digits; the suite's group lists show and take codes of two, so the group
# has the free code 21, beside Industrials.
SECTORS = {
    "Energy": 10, "Materials": 15, "Industrials": 20, "Consumer Discretionary": 25,
    "Consumer Staples": 30, "Health Care": 35, "Financials": 40,
    "Information Technology": 45, "Communication Services": 50,
    "Telecommunications Services": 50, "Telecommunication Services": 50,
    "Utilities": 55, "Real Estate": 60,
}
TRANSPORTATION = 21
GROUP_NAMES = {
    10: "Energy", 15: "Materials", 20: "Industrials", 21: "Transportation",
    25: "Consumer Discretionary", 30: "Consumer Staples", 35: "Health Care", 40: "Financials",
    45: "Information Technology", 50: "Communication Services", 55: "Utilities",
    60: "Real Estate",
}
TRANSPORT_SUB_INDUSTRIES = ("Railroads", "Rail Transportation", "Air Freight & Logistics",
                            "Airlines", "Passenger Airlines", "Trucking",
                            "Cargo Ground Transportation", "Passenger Ground Transportation",
                            "Marine", "Airport Services")

# The 11 stocks of the classic set that no sector list names, assigned by hand.
CLASSIC_HAND_SECTORS = {
    "AEM": ("Materials", "Agnico Eagle Mines"), "ASH": ("Materials", "Ashland"),
    "ATRO": ("Industrials", "Astronics"), "BC": ("Consumer Discretionary", "Brunswick"),
    "BRK-A": ("Financials", "Berkshire Hathaway A"), "CR": ("Industrials", "Crane"),
    "DWDP": ("Materials", "DowDuPont (Dow Chemical history)"),
    "LPX": ("Materials", "Louisiana-Pacific"), "NAV": ("Industrials", "Navistar"),
    "UIS": ("Information Technology", "Unisys"), "WEN": ("Consumer Discretionary", "Wendy's"),
}
# Left out of the classic set: a share price of thousands of dollars would swamp the simple
# averages of its group and of the market, and the 50-share minimum lot of a trade would be
# worth many times a whole account. BRK-A trades at tens of thousands; the adjusted series of
# AIG (a 1-for-20 reverse split in 2009) and DAL (the pre-2007 company, adjusted through its
# bankruptcy) stand at thousands of dollars a share in the 1990s.
CLASSIC_EXCLUDED = {"BRK-A", "AIG", "DAL"}
# A daily price that lies five times or more above or below the closes of both the day before
# and the day after it is a slipped decimal point of the source (DE closes 9.13, 0.9112, 9.03).
# A stock with such a row is repaired from another raw source that holds its prices on those
# days; none of the cross-check sources does for the stocks where it happens (DE and PCG are in
# none of them, their DD is DuPont, not the Dow Chemical history of DWDP, and the AlphaVantage
# series start in November 1999), so such a stock is left out and the README names it.
SLIP_FACTOR = 5
CLASSIC_TRANSPORTS = ["CSX", "NSC", "UNP", "FDX", "LUV", "R"]
CLASSIC_FIRST, CLASSIC_LAST = "1985-01-01", "1999-12-31"
MODERN_FIRST, MODERN_LAST = "1999-11-01", "2021-04-21"
MODERN_PER_SECTOR = 9
MODERN_TRANSPORTS = 6
# Beside them, in each group the stock with the largest 2017 market value among those listed
# after the first day (a later listing), and every stock whose data ends before the last day
# (a delisting): the import keeps their listing spans, so the sample is not of survivors alone.
MODERN_LATE_PER_GROUP = 1
# Alphabet's classes: their share counts and daily volumes at the prices of a few thousand
# dollars do not fit the fields (every quarter and most weeks would be clamped).
MODERN_LATE_EXCLUDED = {"GOOGL", "GOOG"}
NOMINAL_SHARES = 100e6


def day(text):
    return dt.date.fromisoformat(text)


def iso(d):
    return d.isoformat()


def week_friday(d):
    w = d.weekday()
    if w <= 4:
        return d + dt.timedelta(days=4 - w)
    if w == 5:
        return d - dt.timedelta(days=1)
    return d + dt.timedelta(days=5)


def num(x, places=4):
    text = f"{x:.{places}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def read_rows(path_or_text, is_text=False):
    f = io.StringIO(path_or_text) if is_text else open(path_or_text, newline="", encoding="utf-8")
    with f:
        reader = csv.reader(f)
        header = [h.strip().lower() for h in next(reader)]
        return [dict(zip(header, row)) for row in reader if row and any(c.strip() for c in row)]


def to_float(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


# ---------------------------------------------------------------------------------------------
# Series helpers


def close_series(path, date_key="date", close_key="close"):
    """{date: close} of a daily index file."""
    out = {}
    for r in read_rows(path):
        key = r.get(date_key) or r.get("")
        v = to_float(r.get(close_key))
        if key and v is not None and v > 0:
            out[day(key[:10])] = v
    return out


def chain_index(dates, closes_by_stock):
    """An equal-weighted index of daily price relatives over the given dates (100 at the first).
    closes_by_stock: list of {date: split-adjusted close}; a missing day repeats the last close."""
    last = [None] * len(closes_by_stock)
    level, out = 100.0, {}
    for d in dates:
        ratios = []
        for i, series in enumerate(closes_by_stock):
            c = series.get(d)
            if c is None:
                continue
            if last[i] is not None:
                ratios.append(c / last[i])
            last[i] = c
        if ratios and out:
            level *= sum(ratios) / len(ratios)
        out[d] = level
    return out


def blend(dates, real, anchors, shape):
    """Real values where present; elsewhere the shape scaled to meet the anchor points, the
    scale interpolated linearly in time between anchors and held before the first and after
    the last."""
    points = sorted((d, v / shape[d]) for d, v in anchors.items() if d in shape)
    days = [p[0] for p in points]
    out, estimated = {}, 0
    for d in dates:
        if d in real:
            out[d] = real[d]
            continue
        i = bisect.bisect_left(days, d)
        if i == 0:
            k = points[0][1]
        elif i >= len(points):
            k = points[-1][1]
        else:
            (d0, k0), (d1, k1) = points[i - 1], points[i]
            t = (d - d0).days / max(1, (d1 - d0).days)
            k = k0 + (k1 - k0) * t
        out[d] = shape[d] * k
        estimated += 1
    return out, estimated


def monthly_dju_anchors(raw, calendar_days):
    """Month-end closes of the monthly Dow utilities, placed on the last trading day of each
    month; the first month's open stands for the day before it."""
    anchors = {}
    all_days = sorted(calendar_days)
    for r in read_rows(os.path.join(raw, "indices", "maheshpandit8-DJU-monthly.csv")):
        first = day(r["date"])
        nxt = (first.replace(day=28) + dt.timedelta(days=4)).replace(day=1)
        i = bisect.bisect_left(all_days, nxt) - 1
        if i >= 0 and all_days[i] >= first:
            anchors[all_days[i]] = float(r["close"])
        if not anchors or first == day("1992-01-01"):
            j = bisect.bisect_left(all_days, first) - 1
            if j >= 0:
                anchors[all_days[j]] = float(r["open"])
    return anchors


def shiller(raw):
    """{(year, month): (price, dividend, earnings)} of the Shiller monthly data."""
    out = {}
    for r in read_rows(os.path.join(raw, "datahub-sp500", "shiller-sp500-monthly.csv")):
        d = day(r["date"])
        out[(d.year, d.month)] = (float(r["sp500"]), float(r["dividend"]), float(r["earnings"]))
    return out


def snapshot_2017(raw):
    """{ticker: (dividend yield %, P/E, shares, market value $B)} of the 2017-03-08 one-day snapshot."""
    out = {}
    path = os.path.join(raw, "datahub-sp500", "sp500-constituents-financials-2017-03-08.csv")
    for r in read_rows(path):
        price, cap = to_float(r.get("price")), to_float(r.get("market cap"))
        shares = cap * 1e9 / price if price and cap and price > 0 and cap > 0 else None
        out[r["symbol"].replace(".", "-")] = (to_float(r.get("dividend yield")),
                                              to_float(r.get("price/earnings")), shares, cap)
    return out


def clip(x, lo, hi):
    return max(lo, min(hi, x))


def stock_factors(ticker, snap, shill):
    """Relative dividend yield and earnings yield of a stock against the market, from the 2017
    snapshot (1 when it has no figure), and its 2017 share count (None when unknown)."""
    m_price, m_div, m_earn = shill[(2017, 3)]
    market_yield, market_pe = m_div / m_price * 100, m_price / m_earn
    dy, pe, shares, _ = snap.get(ticker, (None, None, None, None))
    div_factor = clip(dy / market_yield, 0, 3) if dy is not None else 1.0
    earn_factor = clip(market_pe / pe, 1 / 3, 3) if pe is not None and pe > 0 else 1.0
    return div_factor, earn_factor, shares


def quarter_ends(first, last):
    out, y = [], first.year
    while True:
        for m, d in ((3, 31), (6, 30), (9, 30), (12, 31)):
            q = dt.date(y, m, d)
            if first <= q <= last:
                out.append(q)
        if y > last.year:
            return out
        y += 1


def weekly_rows(daily):
    """Daily rows (date, high, low, close, volume, dividend, split) on their traded basis →
    weekly rows dated by the week's last trading day, every day of the week first brought to
    the basis of the week's end (a split inside a week)."""
    weeks, current = [], []
    for row in daily + [None]:
        if row is not None and current and week_friday(row[0]) == week_friday(current[-1][0]):
            current.append(row)
            continue
        if current:
            basis, adjusted = 1.0, []
            for r in reversed(current):
                d, h, l, c, v, div, split = r
                adjusted.append((d, h / basis, l / basis, c / basis, v * basis, div / basis))
                basis *= split
            split_in_week = basis
            adjusted.reverse()
            weeks.append((adjusted[-1][0], max(a[1] for a in adjusted), min(a[2] for a in adjusted),
                          adjusted[-1][3], sum(a[4] for a in adjusted), sum(a[5] for a in adjusted),
                          split_in_week))
        current = [row] if row is not None else []
    return weeks


def slipped_days(rows, first, last):
    """The dates (first..last) of daily Kaggle rows whose open, high, low or close lies
    SLIP_FACTOR times or more above or below the closes of both neighbouring rows."""
    days = []
    for i in range(1, len(rows) - 1):
        d = day(rows[i]["date"])
        if not first <= d <= last:
            continue
        before, after = float(rows[i - 1]["close"]), float(rows[i + 1]["close"])
        if before <= 0 or after <= 0:
            continue
        for key in ("open", "high", "low", "close"):
            v = float(rows[i][key])
            if v > 0 and ((v * SLIP_FACTOR <= min(before, after)) or
                          v >= SLIP_FACTOR * max(before, after)):
                days.append(d)
                break
    return days


def write_prices(folder, ticker, weeks, with_events):
    with open(os.path.join(folder, "prices", ticker + ".csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["Date", "High", "Low", "Close", "Volume"] +
                   (["Dividend", "Split"] if with_events else []))
        for d, h, l, c, v, div, split in weeks:
            row = [iso(d), num(h), num(l), num(c), str(int(round(v)))]
            if with_events:
                row += [num(div, 6) if div else "", num(split, 10) if split != 1 else ""]
            w.writerow(row)


def write_table(path, header, rows):
    with open(path, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        w.writerows(rows)


def estimate_fundamentals(ticker, closes, quarters, shill, snap, basis_at=None):
    """Quarterly rows (date, eps, shares) estimated from the stock's close at each quarter end:
    EPS = close × the market's earnings yield that month × the stock's 2017 relative earnings
    yield / 4; shares = the 2017 share count (or a nominal 100 million), moved back through
    the splits when basis_at is given."""
    _, earn_factor, shares = stock_factors(ticker, snap, shill)
    if shares is None:
        shares = NOMINAL_SHARES
    days = sorted(closes)
    rows = []
    for q in quarters:
        i = bisect.bisect_right(days, q) - 1
        c = closes[days[max(i, 0)]]  # before the first price: the first close
        price, _, earnings = shill[(q.year, q.month)]
        eps = c * earnings / price * earn_factor / 4
        s = shares
        if basis_at is not None:
            s = shares * basis_at(q) / basis_at(dt.date(2017, 3, 8))
        rows.append((ticker, iso(q), num(eps, 4), str(int(round(s)))))
    return rows


def index_rows(calendar, series, dividend_by_month):
    rows, seen = [], set()
    for d in calendar:
        div = ""
        if (d.year, d.month) not in seen:
            seen.add((d.year, d.month))
            div = num(dividend_by_month[(d.year, d.month)], 4)
        rows.append([iso(d)] + [num(s[d], 2) for s in series] + [div])
    return rows


def carry(calendar, series):
    """The series on every calendar day, a missing day taking the day before."""
    out, last, filled = {}, None, 0
    for d in calendar:
        if d in series:
            last = series[d]
        else:
            filled += 1
        out[d] = last
    if any(v is None for v in out.values()):
        first = next(v for v in out.values() if v is not None)
        out = {d: (first if v is None else v) for d, v in out.items()}
    return out, filled


def fresh_folder(name):
    folder = os.path.join(REPO, "sample", name)
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(os.path.join(folder, "prices"))
    return folder


# ---------------------------------------------------------------------------------------------
# Classic: 1985-1999, the Kaggle stocks that cover it (split- and dividend-adjusted prices)


def make_classic(raw):
    shill, snap = shiller(raw), snapshot_2017(raw)
    first, last = day(CLASSIC_FIRST), day(CLASSIC_LAST)
    index = read_rows(os.path.join(raw, "kaggle-us-stocks", "index.csv"))
    names = {}
    for path, key in (("sp500-constituents-2012-12-27.csv", "name"),
                      ("sp500-constituents-gics.csv", "security")):
        for r in read_rows(os.path.join(raw, "datahub-sp500", path)):
            names[r["symbol"].replace(".", "-")] = r[key]
    chosen = {}
    for r in index:
        t = r["ticker"]
        if r["covers_1985_1999"] != "yes" or t in CLASSIC_EXCLUDED:
            continue
        sector, sub = r["sector_gics"], r["sub_industry_gics"]
        name = names.get(t, t)
        if not sector:
            sector, name = CLASSIC_HAND_SECTORS[t]
        code = SECTORS[sector]
        if t in CLASSIC_TRANSPORTS or sub in TRANSPORT_SUB_INDUSTRIES:
            code = TRANSPORTATION
        chosen[t] = {"file": r["file"], "code": code, "name": name}

    daily = {}
    tar_path = os.path.join(raw, "kaggle-us-stocks", "stocks-starting-before-2000.tar.xz")
    files = {v["file"]: t for t, v in chosen.items()}
    with tarfile.open(tar_path, "r:xz") as tar:
        for member in tar:
            base = os.path.basename(member.name)
            if base in files:
                text = tar.extractfile(member).read().decode("utf-8")
                daily[files[base]] = read_rows(text, is_text=True)
    missing = sorted(set(chosen) - set(daily))
    if missing:
        sys.exit(f"make_samples: not in the archive: {missing}")
    slipped = {}
    for t in sorted(daily):
        daily[t].sort(key=lambda r: r["date"])
        days = slipped_days(daily[t], first - dt.timedelta(days=7), last)
        if days:
            slipped[t] = days
    for t in slipped:
        del chosen[t], daily[t]

    sp = close_series(os.path.join(raw, "indices", "fja05680-SP500.csv"))
    calendar = sorted(d for d in sp if first <= d <= last)
    djia_raw = close_series(os.path.join(raw, "r-packages", "AER-DJIA8012.csv"), close_key="djia")
    djia, djia_filled = carry(calendar, djia_raw)

    closes = {}
    for t, rows in daily.items():
        closes[t] = {day(r["date"]): float(r["close"]) for r in rows if float(r["close"]) > 0}
    # Transports: the chain index of the transport stocks, scaled to meet the real average on
    # its first day (2000-01-03).
    djt_real = close_series(os.path.join(raw, "indices", "xjcarter-DJT.csv"))
    first_djt = min(djt_real)
    shape_days = calendar + [first_djt]
    shape_t = chain_index(shape_days, [closes[t] for t in CLASSIC_TRANSPORTS])
    djta, _ = blend(calendar, {}, {first_djt: djt_real[first_djt]}, shape_t)
    # Utilities: the chain index of the utility stocks, scaled to meet the monthly real series
    # at every month end from December 1991 on.
    utilities = sorted(t for t, v in chosen.items() if v["code"] == 55)
    shape_u = chain_index(calendar, [closes[t] for t in utilities])
    djua, _ = blend(calendar, {}, monthly_dju_anchors(raw, calendar), shape_u)

    folder = fresh_folder("classic")
    with open(os.path.join(folder, "import.ini"), "w") as f:
        f.write("# Prices, volumes and the estimated dividends are split- and dividend-adjusted.\n"
                "adjusted = yes\n")
    dividend_by_month = {k: v[1] for k, v in shill.items()}
    write_table(os.path.join(folder, "indexes.csv"),
                ["date", "sp500", "djia", "djta", "djua", "sp500_dividend"],
                index_rows(calendar, [sp, djia, djta, djua], dividend_by_month))

    fundamentals, stock_rows = [], []
    quarters = quarter_ends(dt.date(1984, 9, 30), last)
    for t in sorted(chosen):
        rows = []
        div_factor, _, _ = stock_factors(t, snap, shill)
        for r in daily[t]:
            d = day(r["date"])
            if not (first - dt.timedelta(days=7) <= d <= last):
                continue
            c = float(r["close"])
            if c <= 0:
                continue
            h, l = max(float(r["high"]), c), min(float(r["low"]), c)
            if l <= 0:
                l = c
            rows.append([d, h, l, c, float(r["volume"]), 0.0, 1.0])
        # Estimated dividends: a quarter of the market's yield that month, times the stock's
        # 2017 relative yield, paid on the last trading day of February, May, August, November.
        for i, row in enumerate(rows):
            d = row[0]
            nxt = rows[i + 1][0] if i + 1 < len(rows) else None
            if d.month in (2, 5, 8, 11) and (nxt is None or nxt.month != d.month):
                price, dividend, _ = shill[(d.year, d.month)]
                row[5] = round(row[3] * dividend / price / 4 * div_factor, 4)
        write_prices(folder, t, weekly_rows([tuple(r) for r in rows]), True)
        fundamentals += estimate_fundamentals(t, closes[t], quarters, shill, snap)
        stock_rows.append([t, chosen[t]["name"], chosen[t]["code"]])
    write_table(os.path.join(folder, "stocks.csv"), ["ticker", "name", "industry"], stock_rows)
    write_table(os.path.join(folder, "fundamentals.csv"), ["ticker", "date", "eps", "shares"],
                fundamentals)
    codes = sorted({c for _, _, c in stock_rows})
    write_table(os.path.join(folder, "industries.csv"), ["code", "name"],
                [[c, GROUP_NAMES[c]] for c in codes])
    write_readme_classic(folder, len(stock_rows), calendar, utilities, djia_filled,
                         {c: sum(1 for s in stock_rows if s[2] == c) for c in codes}, slipped)


def slipped_text(slipped):
    def days(ds):
        shown = ", ".join(iso(d) for d in ds[:3])
        return shown + (f" and {len(ds) - 3} more" if len(ds) > 3 else "")
    return "\n".join(f"  - {t}: {len(ds)} day{'s' if len(ds) != 1 else ''} ({days(ds)})"
                     for t, ds in sorted(slipped.items()))


def write_readme_classic(folder, stocks, calendar, utilities, djia_filled, members, slipped):
    groups = "\n".join(f"| {c} | {GROUP_NAMES[c]} | {n} |" for c, n in members.items())
    left_out = ", ".join(sorted(slipped))
    text = f"""# sample/classic — the default database, 1985–1999

Generated by `tools/make_samples.py` from the raw sources (not committed); do not edit by
hand. Import it with `dataload import sample/classic --into DIR` (or `tools/start.sh`).

## Coverage

- {stocks} stocks, every stock of the Kaggle set whose daily history covers 1985-01 to
  1999-12 except BRK-A, AIG and DAL (share prices of thousands of dollars in the adjusted
  series would swamp the simple averages of their groups and of the market, and a 50-share
  minimum lot of them would be worth many times a whole account), and except {left_out},
  whose source rows hold slipped decimal points that no other source can mend (below).
- Weeks: {len({week_friday(d) for d in calendar})} weeks from {calendar[0]} to {calendar[-1]}, one weekly row per stock
  (the week's highest high, lowest low, last close and total volume, dated by its last
  trading day); `indexes.csv` has one row per trading day ({len(calendar)} days).
- Prices and volumes are split- **and dividend-adjusted** as published (`import.ini` says
  `adjusted = yes`): there are no split events, and a price is not the price traded that day.

## Stocks left out for bad prices

Some daily rows of the source hold a price with its decimal point slipped one place: an open,
high, low or close five times or more below (or above) the closes of both the day before and
the day after (DE closes 9.1568, 0.9112, 9.0276 on 1994-02-10..14). Such a price would make a
one-week spike in the weekly series, and a back-test would trade at it (a short of 3,300 DE
at $0.91 covered a week later at $8.88). None of the other raw sources holds these stocks on
those days (DE and PCG are in none of them; their DD is DuPont, not the Dow Chemical history
that the Kaggle set files as DWDP; the AlphaVantage series begin in November 1999), so the
rows cannot be repaired and the stocks are left out:

{slipped_text(slipped)}

`dataload import` and `dataload check` warn of such spikes in any folder or database, with
file and line (`--refuse-spikes` refuses them).

## Sources and licences

| data | source | licence |
|---|---|---|
| stock prices and volumes | Kaggle "Huge Stock Market Dataset" (Boris Marjanovic, data from stooq), as copied in GitHub `peter001zhang/q_trading` | quoted as CC0; the vendor's terms are unknown |
| S&P 500 daily close | GitHub `fja05680/dow-sp500-100-years` (Yahoo ^GSPC) | MIT |
| Dow Jones industrials daily close | R package AER, `DJIA8012` (Franses et al.) | GPL-2/3 |
| S&P 500 dividends (annual rate, monthly) | Robert Shiller's monthly data, GitHub `datasets/s-and-p-500` | ODC-PDDL |
| sectors and names | GitHub `datasets/s-and-p-500-companies` (2012 and current lists) | ODC-PDDL |
| 2017 snapshot used for the estimates | same repository, `constituents-financials` of 2017-03-08 | ODC-PDDL |
| Dow transports from 2000-01-03 (scale of the estimate) | GitHub `xjcarter/data` (Yahoo ^DJT) | none stated |
| Dow utilities, monthly from 1992 | GitHub `maheshpandit8/Time-Series-Forecast-US-Unemployment` (Yahoo ^DJU) | none stated |

## What is real and what is estimated

Real: every stock's high, low, close and volume (adjusted); the S&P 500; the Dow Jones
industrial average ({djia_filled} days missing in the source repeat the day before); the S&P 500
dividend rate (Shiller's annualised figure, put on the first trading day of each month).

**Estimated — not real data:**

- **Stock dividends.** The adjusted prices hide the real dividends. Each stock is given a
  quarterly dividend on the last trading day of February, May, August and November: its
  adjusted close × the S&P 500 dividend yield of that month (Shiller) / 4 × the stock's
  relative yield in the 2017-03-08 snapshot (its yield / the market's, clipped to 0..3; 1
  when the snapshot has no figure). Because the adjusted prices already fold the real
  dividends back in, a back-test that credits these dividends counts dividends twice.
- **Quarterly earnings per share** (`fundamentals.csv`, at every quarter end from 1984-09-30):
  the stock's close at the quarter end × the S&P 500 earnings yield of that month
  (Shiller earnings / price) × the stock's relative earnings yield in the 2017 snapshot
  (market P/E / its P/E, clipped to 1/3..3; 1 without a figure) / 4. Every P/E therefore
  follows the market's P/E times a fixed factor.
- **Shares outstanding:** the 2017 snapshot's market value / price, held constant over all
  years; 100 million for a stock that the snapshot lacks.
- **Dow Jones transportation average (all of it):** no daily series before 2000 was found.
  It is an equal-weighted index of the daily price changes of CSX, NSC, UNP, FDX, LUV and
  R (adjusted closes), scaled so that it meets the real average on 2000-01-03.
- **Dow Jones utility average (all of it):** an equal-weighted index of the daily price
  changes of the {len(utilities)} utility stocks ({", ".join(utilities)}), scaled to meet the real
  monthly closes from December 1991 on (the scale moves linearly between month ends) and held
  at its December 1991 scale before. Before 1992 the adjusted utility prices rise faster than
  the real price-only average, by roughly their dividend yield.

## Industry groups

Codes are GICS sector codes; the transport companies form a group of their own (21, the
GICS Transportation industry group, whose code of four digits the suite's group lists could
not show). The 11 stocks without a sector in the lists were assigned by hand: AEM, ASH, DWDP,
LPX Materials; ATRO, CR, NAV Industrials; BC, WEN Consumer Discretionary; UIS Information
Technology (BRK-A Financials; BRK-A and DWDP are left out, see above).

| code | group | stocks |
|---|---|---|
{groups}
"""
    with open(os.path.join(folder, "README.md"), "w") as f:
        f.write(text)


# ---------------------------------------------------------------------------------------------
# Modern: 1999-11 to 2021-04, about 100 stocks with raw prices, dividends and splits


def make_modern(raw):
    shill, snap = shiller(raw), snapshot_2017(raw)
    first, last = day(MODERN_FIRST), day(MODERN_LAST)
    av = os.path.join(raw, "alphavantage-sp500")
    spans = {r["symbol"]: (r["first"], r["last"]) for r in read_rows(os.path.join(av, "index.csv"))
             if r["first"] and r["rows"] != "0"}
    full = {t for t, span in spans.items() if span == (MODERN_FIRST, MODERN_LAST)}
    partial = {t for t, (f, l) in spans.items()
               if (f, l) != (MODERN_FIRST, MODERN_LAST) and MODERN_FIRST <= f and l <= MODERN_LAST}
    sub = {r["symbol"].replace(".", "-"): r["gics sub-industry"]
           for r in read_rows(os.path.join(raw, "datahub-sp500", "sp500-constituents-gics.csv"))}
    by_code, late_by_code = {}, {}
    names = {}
    delisted = []
    for r in read_rows(os.path.join(av, "constituents-2021.csv")):
        t = r["symbol"]
        if (t not in full and t not in partial) or r["sector"] not in SECTORS:
            continue
        code = TRANSPORTATION if sub.get(t) in TRANSPORT_SUB_INDUSTRIES else SECTORS[r["sector"]]
        names[t] = r["name"]
        if t in full:
            by_code.setdefault(code, []).append(t)
        elif spans[t][0] > MODERN_FIRST:
            if t not in MODERN_LATE_EXCLUDED:
                late_by_code.setdefault(code, []).append(t)
        else:
            delisted.append((t, code))

    chosen = {}
    for code, tickers in sorted(by_code.items()):
        keep = MODERN_TRANSPORTS if code == TRANSPORTATION else MODERN_PER_SECTOR
        # The largest market values of the 2017 snapshot, ties (and stocks it lacks) by ticker.
        ranked = sorted(tickers, key=lambda t: (-market_value_2017(t, snap), t))
        for t in ranked[:keep]:
            chosen[t] = code
    # The stocks of the whole period make the estimated index shapes; the late-listed and the
    # delisted ones join them for the rest.
    full_span = dict(chosen)
    late = {}
    for code, tickers in sorted(late_by_code.items()):
        ranked = sorted(tickers, key=lambda t: (-market_value_2017(t, snap), t))
        for t in ranked[:MODERN_LATE_PER_GROUP]:
            late[t] = code
    for t, code in delisted:
        late[t] = code
    chosen.update(late)
    daily = {}
    with tarfile.open(os.path.join(av, "daily_adjusted.tar.xz"), "r:xz") as tar:
        for member in tar:
            base = os.path.basename(member.name)
            t = base[3:].rsplit("-T-", 1)[0] if base.startswith("DA-") else None
            if t in chosen:
                daily[t] = read_rows(tar.extractfile(member).read().decode("utf-8"), is_text=True)
    missing = sorted(set(chosen) - set(daily))
    if missing:
        sys.exit(f"make_samples: not in the archive: {missing}")

    ind = os.path.join(raw, "indices")
    sp = close_series(os.path.join(ind, "fja05680-SP500.csv"))
    sp.update(close_series(os.path.join(ind, "xjcarter-GSPC.csv")))
    calendar = sorted(d for d in sp if first <= d <= last)
    dj = close_series(os.path.join(raw, "r-packages", "AER-DJIA8012.csv"), close_key="djia")
    dj = {d: v for d, v in dj.items() if d.year < 2000}
    dj.update(close_series(os.path.join(ind, "xjcarter-DJI.csv")))
    djia, djia_filled = carry(calendar, dj)

    # Split-adjusted closes (for the index shapes) and the share basis of every stock.
    adjusted, bases = {}, {}
    for t, rows in daily.items():
        rows.sort(key=lambda r: r["timestamp"])
        splits = [(day(r["timestamp"]), float(r["split_coefficient"])) for r in rows
                  if float(r["split_coefficient"]) != 1]
        total = 1.0
        for _, s in splits:
            total *= s
        factor, series = 1.0 / total, {}
        for r in rows:
            d, s = day(r["timestamp"]), float(r["split_coefficient"])
            if s != 1:
                factor *= s
            series[d] = float(r["close"]) * factor
        adjusted[t] = series

        def basis_at(d, splits=splits):
            b = 1.0
            for sd, s in splits:
                if sd <= d:
                    b *= s
            return b
        bases[t] = basis_at

    transports = sorted(t for t, c in full_span.items() if c == TRANSPORTATION)
    utilities = sorted(t for t, c in full_span.items() if c == 55)
    djt_real = {d: v for d, v in close_series(os.path.join(ind, "xjcarter-DJT.csv")).items()}
    shape_t = chain_index(calendar, [adjusted[t] for t in transports])
    djta, djt_est = blend(calendar, djt_real, {min(djt_real): djt_real[min(djt_real)]}, shape_t)
    dju_real = close_series(os.path.join(ind, "cattianxin-DJU-daily.csv"))
    anchors = monthly_dju_anchors(raw, calendar)
    anchors.update(dju_real)
    shape_u = chain_index(calendar, [adjusted[t] for t in utilities])
    djua, dju_est = blend(calendar, dju_real, anchors, shape_u)

    folder = fresh_folder("modern")
    dividend_by_month = {k: v[1] for k, v in shill.items()}
    write_table(os.path.join(folder, "indexes.csv"),
                ["date", "sp500", "djia", "djta", "djua", "sp500_dividend"],
                index_rows(calendar, [sp, djia, djta, djua], dividend_by_month))
    fundamentals, stock_rows = [], []
    quarters = quarter_ends(dt.date(1999, 9, 30), last)
    events = {"dividends": 0, "splits": 0}
    for t in sorted(chosen):
        rows = []
        for r in daily[t]:
            d = day(r["timestamp"])
            if not first <= d <= last:
                continue
            c = float(r["close"])
            rows.append((d, max(float(r["high"]), c), min(float(r["low"]), c), c,
                         float(r["volume"]), float(r["dividend_amount"]),
                         float(r["split_coefficient"])))
            events["dividends"] += float(r["dividend_amount"]) > 0
            events["splits"] += float(r["split_coefficient"]) != 1
        write_prices(folder, t, weekly_rows(rows), True)
        raw_closes = {r[0]: r[3] for r in rows}
        fundamentals += estimate_fundamentals(t, raw_closes, quarters, shill, snap, bases[t])
        stock_rows.append([t, names[t], chosen[t]])
    write_table(os.path.join(folder, "stocks.csv"), ["ticker", "name", "industry"], stock_rows)
    write_table(os.path.join(folder, "fundamentals.csv"), ["ticker", "date", "eps", "shares"],
                fundamentals)
    codes = sorted({c for _, _, c in stock_rows})
    write_table(os.path.join(folder, "industries.csv"), ["code", "name"],
                [[c, GROUP_NAMES[c]] for c in codes])
    write_readme_modern(folder, stock_rows, calendar, transports, utilities, djia_filled,
                        djt_est, dju_est, events,
                        {c: sum(1 for s in stock_rows if s[2] == c) for c in codes},
                        [(t, names[t], spans[t]) for t in sorted(late)])


def market_value_2017(ticker, snap):
    return snap.get(ticker, (None, None, None, None))[3] or 0


def write_readme_modern(folder, stock_rows, calendar, transports, utilities, djia_filled,
                        djt_est, dju_est, events, members, late):
    groups = "\n".join(f"| {c} | {GROUP_NAMES[c]} | {n} |" for c, n in members.items())
    listed = "\n".join(f"| {t} | {name} | {first} | {last} |" for t, name, (first, last) in late)
    full_count = len(stock_rows) - len(late)
    text = f"""# sample/modern — 1999–2021 with prices as traded

Generated by `tools/make_samples.py` from the raw sources (not committed); do not edit by
hand. Import it with `dataload import sample/modern --into DIR` (or `tools/start.sh modern`).

## Coverage

- {len(stock_rows)} stocks of the S&P 500 of 2021. {full_count} whose daily data runs from 1999-11-01 to
  2021-04-21: in each GICS sector the {MODERN_PER_SECTOR} with the largest market value in the
  2017-03-08 snapshot (the {MODERN_TRANSPORTS} largest transport companies as a group of their own).
  And {len(late)} listed for part of the period (see [Listed for part of the period](#listed-for-part-of-the-period)):
  in each group the one with the largest 2017 market value among those whose data begins
  later (a new listing), and the one stock whose data ends before the last day (a delisting).
  Survivorship bias remains: only companies in the index in 2021 are there, so there are no
  failed companies and only one delisting (an acquisition).
- Weeks: {len({week_friday(d) for d in calendar})} weeks, {len(calendar)} trading days from {calendar[0]} to {calendar[-1]} in `indexes.csv`; one weekly row
  per stock (highest high, lowest low, last close, total volume, dividends of the week,
  split ratio of the week), every day of a split week first brought to the basis after the split.
- Prices, volumes and dividends are **as traded** (unadjusted); {events["dividends"]} dividend
  payments and {events["splits"]} splits are real events of the source.

## Sources and licences

| data | source | licence |
|---|---|---|
| stock prices, volumes, dividends, splits | AlphaVantage "daily adjusted", as collected in GitHub `Pooksoft/PooksoftSP500EquityPriceDataSet` | repository MIT; the vendor's terms are unclear |
| names and sectors | the same repository's 2021 constituents; sub-industries from GitHub `datasets/s-and-p-500-companies` | ODC-PDDL |
| S&P 500 daily close | `fja05680/dow-sp500-100-years` (to 1999), `xjcarter/data` (from 2000), Yahoo | MIT / none stated |
| Dow Jones industrials | R package AER `DJIA8012` (1999), `xjcarter/data` (from 2000) | GPL-2/3 / none stated |
| Dow Jones transportation from 2000-01-03 | `xjcarter/data` (Yahoo ^DJT) | none stated |
| Dow Jones utilities 2001-01-02 to 2017-09-29 | GitHub `CatTianxin/stock_vs_weather` (Yahoo ^DJU) | none stated |
| Dow Jones utilities, monthly 1992-2020 | `maheshpandit8/Time-Series-Forecast-US-Unemployment` | none stated |
| S&P 500 dividends | Robert Shiller's monthly data, `datasets/s-and-p-500` | ODC-PDDL |
| 2017 snapshot used for the estimates | `datasets/s-and-p-500-companies`, `constituents-financials` of 2017-03-08 | ODC-PDDL |

## What is real and what is estimated

Real: every stock's prices, volumes, dividends and splits; the S&P 500; the Dow Jones
industrial average ({djia_filled} days missing in the sources repeat the day before); the Dow
transports from 2000-01-03; the Dow utilities from 2001-01-02 to 2017-09-29; the S&P 500
dividend rate (Shiller's annualised figure on the first trading day of each month).

**Estimated — not real data:**

- **Dow Jones transportation average, 1999-11-01 to 1999-12-31** ({djt_est} days): an
  equal-weighted index of the daily changes of {", ".join(transports)} (split-adjusted closes),
  scaled to meet the real average on 2000-01-03.
- **Dow Jones utility average before 2001-01-02 and after 2017-09-29** ({dju_est} days): an
  equal-weighted index of the daily changes of {", ".join(utilities)}, scaled to meet the real
  monthly closes (the scale moving linearly between month ends and the real daily values),
  and held at the last month's scale after October 2020.
- **Quarterly earnings per share** (`fundamentals.csv`, every quarter end from 1999-09-30):
  the stock's close at the quarter end (its first close for 1999-09-30) × the S&P 500
  earnings yield of that month (Shiller earnings / price) × the stock's relative earnings
  yield in the 2017 snapshot (market P/E / its P/E, clipped to 1/3..3; 1 without a figure) / 4.
- **Shares outstanding:** the 2017 snapshot's market value / price, moved back through the
  stock's real splits, otherwise constant (no buy-backs or issues); 100 million at the 2017
  basis for a stock that the snapshot lacks.

## Values clamped on import

A few figures do not fit their 16-bit fields and are clamped (`dataload import` lists them):
the split-adjusted daily volumes of some heavily traded stocks (AAPL in 2000-2003, C in
2008-2011, and a few weeks of AMZN, BAC, F, MO, MS) and the mean volume of the market in the
busiest weeks of 2008. Spin-offs appear in the source as split ratios that are not simple
fractions (DD, HON, MET); their weekly split divisors are rounded to whole numbers.

## Listed for part of the period

These stocks have price rows from their listing (or to their delisting) only: `dataload import`
keeps each one's first and last listed week in the span file, fills the weeks outside with the
nearest listed close and no volume, and the back-tester never trades or values them there. Their
estimated fundamentals before the first price take the first close.

| ticker | name | first day | last day |
|---|---|---|---|
{listed}

## Industry groups

Codes are GICS sector codes; transport companies form their own group (21, the GICS
Transportation industry group, whose code of four digits the suite's group lists could not
show).

| code | group | stocks |
|---|---|---|
{groups}
"""
    with open(os.path.join(folder, "README.md"), "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("raw", nargs="?", default=os.path.join(REPO, "..", "shared", "data", "raw"),
                        help="folder of the raw sources (default ../shared/data/raw)")
    parser.add_argument("--only", choices=["classic", "modern"])
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.raw, "SOURCES.md")):
        sys.exit(f"make_samples: {args.raw} does not hold the raw sources (SOURCES.md)")
    if args.only in (None, "classic"):
        make_classic(args.raw)
    if args.only in (None, "modern"):
        make_modern(args.raw)


if __name__ == "__main__":
    main()
