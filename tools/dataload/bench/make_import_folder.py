#!/usr/bin/env python3
"""Writes a synthetic import folder for timing `dataload import` at scale.

    tools/dataload/bench/make_import_folder.py OUT_DIR [--stocks 3000] [--weeks 1500]

The folder has the layout of docs/import-format.md: stocks.csv, industries.csv, indexes.csv,
fundamentals.csv and prices/TICKER.csv with one row per week (Friday dates from 1985-01-04),
random-walk prices with an occasional dividend and split, so that every step of the import
(split adjustment, trailing dividends, fundamentals, group and market averages) has work to
do. The same arguments always give the same bytes. With the defaults it writes about 190 MB.
"""

import argparse
import datetime
import os
import random

GROUPS = 40


def ticker(i):
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    t = ""
    i += 1
    while i > 0:
        i, r = divmod(i - 1, 26)
        t = letters[r] + t
    return "Q" + t


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--stocks", type=int, default=3000)
    parser.add_argument("--weeks", type=int, default=1500)
    args = parser.parse_args()
    os.makedirs(os.path.join(args.out, "prices"), exist_ok=True)
    rng = random.Random(234)
    first = datetime.date(1985, 1, 4)
    fridays = [first + datetime.timedelta(weeks=w) for w in range(args.weeks)]
    dates = [d.isoformat() for d in fridays]

    with open(os.path.join(args.out, "industries.csv"), "w") as f:
        f.write("code,name\n")
        for g in range(GROUPS):
            f.write(f"{10 + g},Synthetic group {g + 1}\n")

    with open(os.path.join(args.out, "indexes.csv"), "w") as f:
        f.write("date,sp500,djia,djta,djua,sp500_dividend\n")
        level = 165.0
        for w, d in enumerate(dates):
            level *= 1 + rng.gauss(0.0015, 0.02)
            dividend = f"{level * 0.03:.4f}" if w % 4 == 0 else ""
            f.write(f"{d},{level:.2f},{level * 7.2:.2f},{level * 2.7:.2f},"
                    f"{level * 0.36:.2f},{dividend}\n")

    stocks = []
    with open(os.path.join(args.out, "stocks.csv"), "w") as f:
        f.write("ticker,name,industry\n")
        for s in range(args.stocks):
            t = ticker(s)
            stocks.append(t)
            f.write(f"{t},Synthetic company {s + 1},{10 + s % GROUPS}\n")

    with open(os.path.join(args.out, "fundamentals.csv"), "w") as fund:
        fund.write("ticker,date,eps,shares\n")
        for t in stocks:
            price = rng.uniform(5, 80)
            shares = rng.randrange(10, 500) * 1000000
            eps = price / rng.uniform(8, 30) / 4
            split_week = rng.randrange(100, args.weeks) if rng.random() < 0.3 else -1
            rows = []
            for w, d in enumerate(dates):
                split = ""
                if w == split_week:
                    split = "2"
                    price /= 2
                    shares *= 2
                    eps /= 2
                price = max(0.5, price * (1 + rng.gauss(0.001, 0.04)))
                high = price * (1 + rng.random() * 0.05)
                low = price * (1 - rng.random() * 0.05)
                volume = rng.randrange(10000, 5000000)
                dividend = f"{price * 0.005:.4f}" if w % 13 == 6 else ""
                rows.append(f"{d},{high:.2f},{low:.2f},{price:.3f},{volume},{dividend},{split}\n")
                if w % 13 == 12:
                    eps *= 1 + rng.gauss(0.01, 0.05)
                    fund.write(f"{t},{d},{eps:.4f},{shares}\n")
            with open(os.path.join(args.out, "prices", t + ".csv"), "w") as f:
                f.write("Date,High,Low,Close,Volume,Dividend,Split\n")
                f.writelines(rows)


if __name__ == "__main__":
    main()
