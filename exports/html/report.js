// The HTML report of a back-test, drawn from the data embedded in the page: the figures of
// `reportgn --json` (data.report), the weekly account series, the round trips and the price
// series of the tested stocks. Every figure cell carries the path of its value in data.report
// (data-key) and how it is written (data-format), so the page can be checked against the JSON.
// Charts are drawn with uPlot. When everything is drawn, <body> gets data-ready="1" and
// data-resources (the resources the page fetched: none); each chart gets data-drawn (the pixels
// it painted) and <body> data-drawn-at (milliseconds from the start of loading); script errors
// are counted in data-errors.
"use strict";

(function () {
  const errors = [];
  window.addEventListener("error", (event) => {
    errors.push(String(event.message));
    document.body.dataset.errors = String(errors.length);
  });
  document.body.dataset.errors = "0";

  const data = JSON.parse(document.getElementById("report-data").textContent);
  const report = data.report;

  // ---- Numbers as the page writes them ----------------------------------------------------
  const DASH = "\u2014";
  function grouped(x, decimals) {
    const [whole, fraction] = Math.abs(x).toFixed(decimals).split(".");
    const withCommas = whole.replace(/\B(?=(\d{3})+(?!\d))/g, ",");
    return fraction === undefined ? withCommas : withCommas + "." + fraction;
  }
  const formats = {
    money: (x) => (x < 0 && Math.abs(x) >= 0.005 ? "-" : "") + "$" + grouped(x, 2),
    dollars: (x) => (x < 0 && Math.abs(x) >= 0.5 ? "-" : "") + "$" + grouped(x, 0),
    percent: (x) => x.toFixed(1) + "%",
    ratio: (x) => x.toFixed(2),
    number: (x) => x.toFixed(2),
    count: (x) => String(Math.round(x)),
    text: (x) => String(x),
  };
  function format(value, kind) {
    if (value === null || value === undefined || (typeof value === "number" && !isFinite(value))) {
      return DASH;
    }
    return formats[kind](value);
  }
  // The value at a dotted path of data.report ("trades.long.closed.netProfit", "years.0.year").
  function valueAt(path) {
    return path.split(".").reduce((v, part) => (v === null || v === undefined ? v : v[part]),
                                  report);
  }

  // ---- Building the page ------------------------------------------------------------------
  function el(tag, attributes, ...children) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {})) {
      if (value === null || value === undefined) continue;
      if (name === "class") node.className = value;
      else if (name.startsWith("on")) node.addEventListener(name.slice(2), value);
      else node.setAttribute(name, value);
    }
    for (const child of children) {
      if (child === null || child === undefined) continue;
      node.append(child instanceof Node ? child : document.createTextNode(String(child)));
    }
    return node;
  }
  // A cell showing the figure at a path of the report.
  // A figure is coloured as a loss when it is below 0, or, given signPath, when the figure there
  // is (an open short's change is negative while it gains: it is coloured by its profit).
  function figure(path, kind, signPath) {
    const value = valueAt(path);
    const sign = signPath ? valueAt(signPath) : value;
    const negative = typeof sign === "number" && sign < 0 && kind !== "count";
    return el("td", {"data-key": path, "data-format": kind, class: negative ? "neg" : null},
              format(value, kind));
  }
  function plainCell(value, kind) {
    const negative = typeof value === "number" && value < 0 && kind !== "count";
    return el("td", {class: kind === "text" ? "text" : negative ? "neg" : null},
              format(value, kind));
  }
  function section(id, title, ...content) {
    return el("section", {id}, el("h2", {}, title), ...content);
  }
  // Rows of [label, cell, cell ...] under optional column headings, and above those optional
  // headings of groups of columns ([label, columns spanned]).
  function table(headings, rows, attributes, groups) {
    const groupRow = groups
        ? el("tr", {class: "groups"},
             ...groups.map(([label, span]) => el("th", {colspan: String(span)}, label)))
        : null;
    const head = headings
        ? el("thead", {}, groupRow, el("tr", {}, ...headings.map((h) => el("th", {}, h))))
        : null;
    const body = el("tbody", {}, ...rows.map((cells) => el("tr", {}, el("th", {}, cells[0]),
                                                           ...cells.slice(1))));
    return el("table", attributes || {class: "figures"}, head, body);
  }

  // A list that draws only the rows in view (and a margin around them) between two spacer rows
  // as tall as the rows left out, so that a list of any length opens and scrolls at once.
  // row(k) makes the k-th row shown. Nothing is measured while the page loads: the spacers start
  // from an estimated row height and are set right at the first scroll. A printed page shows
  // every row.
  const kEstimatedRowHeight = 23;
  const kRowsAround = 30;
  const kShownHeight = 520;  // the height of a .tall box
  function virtualRows(scroller, body, columns, row) {
    const list = {count: 0, rowHeight: 0, all: false, pending: false};
    function spacer(rows) {
      const cell = el("td", {colspan: String(columns)});
      cell.style.height = rows * (list.rowHeight || kEstimatedRowHeight) + "px";
      return el("tr", {class: "spacer", "aria-hidden": "true"}, cell);
    }
    list.draw = function () {
      // Until the first scroll the list stands at its top (reading the box would make the
      // browser lay out the page before it is complete).
      const height = list.rowHeight || kEstimatedRowHeight;
      const view = list.rowHeight ? scroller.clientHeight : kShownHeight;
      const top = list.rowHeight ? scroller.scrollTop : 0;
      const first = list.all ? 0 : Math.max(0, Math.floor(top / height) - kRowsAround);
      const last = list.all ? list.count
                            : Math.min(list.count, first + Math.ceil(view / height) + 2 * kRowsAround);
      const rows = [];
      for (let k = first; k < last; ++k) rows.push(row(k));
      body.replaceChildren(spacer(first), ...rows, spacer(list.count - last));
    };
    list.show = function (count) {
      list.count = count;
      if (list.rowHeight) scroller.scrollTop = 0;
      list.draw();
    };
    scroller.addEventListener("scroll", () => {
      if (list.pending) return;
      list.pending = true;
      requestAnimationFrame(() => {
        list.pending = false;
        const drawn = body.querySelector("tr:not(.spacer)");
        if (!list.rowHeight && drawn) list.rowHeight = drawn.getBoundingClientRect().height || 0;
        list.draw();
      });
    });
    window.addEventListener("beforeprint", () => { list.all = true; list.draw(); });
    window.addEventListener("afterprint", () => { list.all = false; list.draw(); });
    return list;
  }

  // ---- Header -------------------------------------------------------------------------------
  const kCatalogueNotes = {
    deleted: "This system is no longer in the system files; the title and rules are those tested.",
    changed: "This system has been changed in the system files since the test; the title and " +
                 "rules are those tested.",
  };
  // The costs the test ran with beyond the account (only a test with extended settings has them).
  const kCostLabels = [
    ["commissionFixed", "commission fixed part $", ""],
    ["commissionPerShare", "per share $", ""],
    ["commissionPercent", "percent of trade value ", "%"],
    ["commissionMinimum", "minimum $", ""],
    ["commissionMaximum", "maximum $", ""],
    ["slippagePercent", "slippage ", "%"],
    ["slippageRange", "slippage of week's range ", ""],
    ["borrowFeePercent", "annual fee on short positions ", "%"],
  ];
  // The sizing, the limits and the ranking of the signals, each part as the costs.
  const kGroupLabels = [
    ["sizing", "targetAmount", "order $", ""],
    ["sizing", "percentOfBalance", "order ", "% of balance"],
    ["sizing", "shares", "order ", " shares"],
    ["sizing", "riskAmount", "risk per order $", ""],
    ["sizing", "riskMultiple", "risk multiple of range ", ""],
    ["sizing", "rangeWeeks", "range over ", " weeks"],
    ["sizing", "lotSize", "lots of ", " shares"],
    ["sizing", "minimumPosition", "minimum position $", ""],
    ["limits", "maxPositions", "at most ", " positions"],
    ["limits", "maxLong", "at most ", " long"],
    ["limits", "maxShort", "at most ", " short"],
    ["limits", "maxPercentInPosition", "at most ", "% of balance in one position"],
    ["choice", "rankBy", "signals ranked by ", ""],
    ["choice", "object", "of ", ""],
    ["choice", "changeWeeks", "change over ", " weeks"],
    ["choice", "order", "", " first"],
    ["choice", "seed", "seed ", ""],
  ];
  function settingsLine(settings) {
    if (!settings) return null;
    const costs = settings.costs || {};
    const parts = kCostLabels.filter(([key]) => key in costs)
                      .map(([key, label, unit]) => label + String(costs[key]) + unit);
    for (const [group, key, label, unit] of kGroupLabels) {
      const values = settings[group] || {};
      if (key in values) parts.push(label + String(values[key]) + unit);
    }
    return el("div", {class: "facts settings"},
              "Test settings: " + (parts.length ? parts.join(" \u00b7 ") : "as the account"));
  }
  function buildHeader() {
    const system = report.system;
    const test = report.test;
    const account = test.account;
    const title = system.title === null ? "System #" + system.number : system.title;
    document.title = "Back-test report: " + title;
    const rules = el("ol", {class: "rules"},
                     ...system.rules.map((r) => el("li", {}, r.class + (r.super ? " (super)" : "") +
                                                                 ": " + r.text)));
    return el("header", {},
              el("h1", {}, title),
              el("div", {class: "facts"},
                 "System #" + system.number + " \u00b7 tested " + (test.firstDate || "") + " to " +
                     (test.lastDate || "") + " (weeks " + test.firstWeek + " to " +
                     test.lastWeek + ") \u00b7 " + test.stocksTested + " stocks",
                 el("br"),
                 "Initial balance " + format(account.initialBalance, "money") +
                     " \u00b7 cash added weekly " + format(account.weeklyInvestment, "money") +
                     " \u00b7 target per trade " + format(account.targetInvestment, "money") +
                     " \u00b7 commission " + format(account.commission, "money") +
                     " \u00b7 borrowing " + account.borrowText +
                     " \u00b7 rates " + format(account.borrowRate * 100, "percent") + " paid, " +
                     format(account.cashRate * 100, "percent") + " earned"),
              settingsLine(report.settings),
              system.catalogue ? el("p", {class: "facts"}, kCatalogueNotes[system.catalogue])
                               : null,
              system.rules.length ? rules : null);
  }

  // ---- Summaries ----------------------------------------------------------------------------
  function buildSummary() {
    const s = "summary.";
    const counted = (label, countPath, moneyPath) =>
        [label, figure(countPath, "count"), figure(moneyPath, "money")];
    const plain = (label, path, kind) => [label, el("td"), figure(path, kind)];
    const dated = (label, key) => [label, figure(s + key + "Date", "text"),
                                   figure(s + key, "money")];
    const left = table(null, [
      counted("Net Profit: All Transactions", "trades.all.all.count", s + "netProfit"),
      plain("Percent Profit (based on cash invested)", s + "percentProfit", "percent"),
      plain("S&P 500 Equivalent Profit", s + "sp500EquivalentPercent", "percent"),
      plain("Profit in Annualized Percent", s + "annualizedPercent", "percent"),
      counted("Net Profit: Closed Transactions", "trades.all.closed.count",
              "trades.all.closed.netProfit"),
      counted("Net Profit: Open Positions", "trades.all.open.count", "trades.all.open.netProfit"),
      counted("Net Profit: Long Transactions", "trades.long.all.count",
              "trades.long.all.netProfit"),
      counted("Net Profit: Short Transactions", "trades.short.all.count",
              "trades.short.all.netProfit"),
      plain("Interest Paid on Borrowed Funds", s + "interestPaid", "money"),
      plain("Interest Earned on Surplus Cash", s + "interestEarned", "money"),
      plain("Dividends Received", s + "dividendsReceived", "money"),
      plain("Commissions Paid", s + "commissions", "money"),
      // Only results of a database with listing spans count the positions closed at delistings.
      report.summary.delistings === undefined
          ? null
          : counted("Net Profit: Closed at Delistings", s + "delistings", s + "delistingNetProfit"),
    ].filter((row) => row !== null));
    const right = table(null, [
      plain("Initial Balance", s + "initialBalance", "money"),
      plain("Total Cash Added to Initial Balance", s + "cashAdded", "money"),
      plain("Final Total Balance", s + "finalBalance", "money"),
      plain("S&P 500 Equivalent Balance", s + "sp500Balance", "money"),
      dated("Highest Balance", "highestBalance"),
      dated("Lowest Balance", "lowestBalance"),
      dated("Maximum Cash", "maximumCash"),
      dated("Minimum Cash", "minimumCash"),
      dated("Maximum Stock Owned", "maximumStock"),
      dated("Minimum Stock Owned", "minimumStock"),
      plain("Percent of Trades Profitable", s + "percentOfTradesProfitable", "percent"),
      plain("Percent Transactions that Beat S&P 500", s + "percentBeatIndex", "percent"),
      plain("Largest Number of Consecutive Losses", s + "maxConsecutiveLosses", "count"),
    ]);
    return section("summary", "Overall summary", el("div", {class: "columns"}, left, right));
  }

  // The five trade summaries side by side: all, closed, open, long and short trades.
  function buildTradeTallies() {
    const cells = [["all", "all", "All trades"], ["all", "closed", "Closed"],
                   ["all", "open", "Open"], ["long", "all", "Long"], ["short", "all", "Short"]];
    const row = (label, field, kind) =>
        [label, ...cells.map(([side, status]) =>
                                 figure("trades." + side + "." + status + "." + field, kind))];
    return section("tallies", "Trades by side and status",
                   el("div", {class: "scroll"}, table(["", ...cells.map((c) => c[2])], [
                     row("Trades", "count", "count"),
                     row("Net profit", "netProfit", "money"),
                     row("Amount invested", "invested", "dollars"),
                     row("Average profit", "averageProfit", "money"),
                     row("Average profit in %", "percentProfit", "percent"),
                     row("Profitable trades", "profitableCount", "count"),
                     row("Average profitable trade", "averageProfitable", "money"),
                     row("Average profitable in %", "percentProfitable", "percent"),
                     row("Losing trades", "losingCount", "count"),
                     row("Average losing trade", "averageLoss", "money"),
                     row("Average loss in %", "percentLoss", "percent"),
                     row("Percent of trades profitable", "percentOfTradesProfitable", "percent"),
                     row("Percent that beat the S&P 500", "percentBeatIndex", "percent"),
                     row("Commissions", "commissions", "money"),
                   ], {class: "figures wide"})));
  }

  function buildStatement() {
    const st = "statement.";
    const figures = table(null, [
      ["Total Balance", figure(st + "totalBalance", "money")],
      ["Cash", figure(st + "cash", "money")],
      ["Stock (Long - Short)", figure(st + "stockValue", "money")],
      ["Number Stocks With Open Positions", figure(st + "openPositions", "count")],
    ]);
    const headings = ["Stock", "Side", "Opened", "Shares", "Price", "Current", "Change",
                      "Net profit"];
    const positionRow = (i) => {
      const at = "openPositions." + i + ".";
      return el("tr", {}, el("th", {}, report.openPositions[i].ticker),
                figure(at + "side", "text"), figure(at + "openDate", "text"),
                figure(at + "shares", "count"), figure(at + "openPrice", "money"),
                figure(at + "currentPrice", "money"),
                figure(at + "percentChange", "percent", at + "netProfit"),
                figure(at + "netProfit", "money"));
    };
    let positions = el("p", {class: "note"}, "No position is open at the end of the test.");
    if (report.openPositions.length) {
      const body = el("tbody", {});
      positions = el("div", {class: "scroll tall"},
                     el("table", {class: "figures wide"},
                        el("thead", {}, el("tr", {}, ...headings.map((h) => el("th", {}, h)))),
                        body));
      virtualRows(positions, body, headings.length, positionRow).show(report.openPositions.length);
    }
    return section("statement", "Final account statement",
                   el("div", {class: "columns"}, figures,
                      el("div", {class: "broad"}, el("h3", {}, "Open positions"), positions)));
  }

  // ---- Risk ---------------------------------------------------------------------------------
  function buildRisk() {
    const r = "risk.";
    const pair = (label, key, kind) => {
      const sp = "sp500" + key[0].toUpperCase() + key.slice(1);
      return [label, figure(r + key, kind), figure(r + sp, kind)];
    };
    const one = (label, key, kind) => [label, figure(r + key, kind), el("td")];
    const returns = table(["", "Account", "S&P 500 equivalent"], [
      pair("Total return (time-weighted)", "totalReturnPercent", "percent"),
      pair("Annualised return", "annualReturnPercent", "percent"),
      pair("Maximum drawdown", "maxDrawdownPercent", "percent"),
      pair("Maximum drawdown in dollars", "maxDrawdownDollars", "money"),
      pair("Drawdown from", "maxDrawdownStartDate", "text"),
      pair("Drawdown trough", "maxDrawdownTroughDate", "text"),
      pair("Recovered", "maxDrawdownRecoveryDate", "text"),
      pair("Drawdown weeks", "maxDrawdownWeeks", "count"),
      pair("Ruined", "ruinedDate", "text"),
      one("Volatility (annualised)", "volatilityPercent", "percent"),
      one("Sharpe ratio", "sharpe", "ratio"),
      one("Sortino ratio", "sortino", "ratio"),
      one("Calmar ratio", "calmar", "ratio"),
      one("Risk-free rate (rate on cash)", "riskFreeRatePercent", "percent"),
      one("Exposure (weeks with a position)", "exposurePercent", "percent"),
      one("Weeks tested", "weeks", "count"),
    ], {class: "figures wide"});
    const trades = table(null, [
      ["Closed trades", figure(r + "closedTrades", "count")],
      ["Winning trades", figure(r + "winningTrades", "count")],
      ["Losing trades", figure(r + "losingTrades", "count")],
      ["Win rate", figure(r + "winRatePercent", "percent")],
      ["Profit factor", figure(r + "profitFactor", "ratio")],
      ["Expectancy per trade", figure(r + "expectancy", "money")],
      ["Average win", figure(r + "averageWin", "money")],
      ["Average loss", figure(r + "averageLoss", "money")],
      ["Largest win", figure(r + "largestWin", "money")],
      ["Largest loss", figure(r + "largestLoss", "money")],
      ["Longest winning streak", figure(r + "longestWinningStreak", "count")],
      ["Longest losing streak", figure(r + "longestLosingStreak", "count")],
      ["Average weeks held", figure(r + "averageWeeksHeld", "number")],
    ]);
    const ruin = report.risk.ruinedWeek == null
        ? ""
        : " The account was ruined in week " + report.risk.ruinedWeek + " (" +
              report.risk.ruinedDate + "): the return figures of both columns stop there.";
    return section("risk", "Risk statistics", el("div", {class: "columns"}, returns, trades),
                   el("p", {class: "note"},
                      "Returns are time-weighted: the cash added each week is a deposit, not a " +
                          "gain. Ratios are annualised from weekly returns." + ruin));
  }

  // ---- Charts -------------------------------------------------------------------------------
  const charts = [];
  function epochSeconds(iso) {
    const [y, m, d] = iso.split("-").map(Number);
    return Date.UTC(y, m - 1, d) / 1000;
  }
  function chartWidth(node) {
    return Math.max(320, Math.floor(node.getBoundingClientRect().width || 1000));
  }
  function utc(ts) { return uPlot.tzDate(new Date(ts * 1000), "Etc/UTC"); }
  // Up to `decimals` decimals, trailing zeros left out: 1.25, 1.5, 2.
  function trimmed(x, decimals) {
    return grouped(x, decimals).replace(/\.?0+$/, "");
  }
  // Money on an axis, short enough to fit beside the chart: $950, $25k, $1.25M, $2B.
  function axisMoney(v) {
    const a = Math.abs(v);
    const [unit, divisor] = a >= 1e9 ? ["B", 1e9] : a >= 1e6 ? ["M", 1e6] : a >= 1e4 ? ["k", 1e3]
                                                                            : ["", 1];
    const shown = unit || a >= 10 ? trimmed(a / divisor, 2) : trimmed(a, 2);
    return (v < 0 ? "-" : "") + "$" + shown + unit;
  }
  // A value axis whose labels are written by `label` (ticks left unlabelled stay so) and whose
  // width follows its longest label; the labels shown are kept in the box's data-y-labels.
  function valueAxis(box, label) {
    return {
      values: (u, ticks) => {
        const labels = ticks.map((v) => (v === null || v === undefined ? null : label(v)));
        box.dataset.yLabels = labels.filter((l) => l !== null).join(" ");
        return labels;
      },
      size: (u, labels) =>
        24 + 8 * Math.max(3, ...(labels || []).map((l) => (l === null ? 0 : String(l).length))),
    };
  }
  function makeChart(container, options, columns) {
    options.width = chartWidth(container);
    options.tzDate = utc;
    const chart = new uPlot(options, columns, container);
    charts.push({chart, container});
    // The chart follows the width of its place (a scroll bar appearing, the window resized).
    new ResizeObserver(() => {
      const width = chartWidth(container);
      if (width !== chart.width) chart.setSize({width, height: chart.height});
    }).observe(container);
    return chart;
  }

  function buildEquityCharts() {
    const series = data.series;
    const holder = el("div", {});
    const result = section("equity", "Total balance and the S&P 500 equivalent", holder,
                           el("p", {class: "note"},
                              "Drag across a chart to zoom, double-click to zoom out; the two " +
                                  "charts share their cursor."));
    if (!series.dates.length) {
      holder.append(el("p", {class: "note"}, "These results hold no weekly account series."));
      return {node: result, draw() {}};
    }
    const balanceBox = el("div", {class: "chart", id: "balance-chart"});
    const drawdownBox = el("div", {class: "chart", id: "drawdown-chart"});
    holder.append(balanceBox, drawdownBox);
    const x = series.dates.map(epochSeconds);
    const sync = uPlot.sync("equity");
    const cursor = {sync: {key: sync.key}};
    return {
      node: result,
      draw() {
        makeChart(balanceBox, {
          height: 320,
          cursor,
          scales: {x: {time: true}},
          axes: [{}, valueAxis(balanceBox, axisMoney)],
          series: [{label: "Week"},
                   {label: "Total balance", stroke: "#1f5fa8", width: 2,
                    value: (u, v) => format(v, "money")},
                   {label: "S&P 500 equivalent", stroke: "#c77700", width: 1.5,
                    value: (u, v) => format(v, "money")}],
        }, [x, series.balance, series.sp500]);
        makeChart(drawdownBox, {
          height: 170,
          cursor,
          scales: {x: {time: true}},
          axes: [{}, valueAxis(drawdownBox, (v) => v.toFixed(0) + "%")],
          series: [{label: "Week"},
                   {label: "Drawdown", stroke: "#b3261e", fill: "rgba(179,38,30,0.18)",
                    value: (u, v) => format(v, "percent")},
                   {label: "S&P 500 drawdown", stroke: "#c77700",
                    value: (u, v) => format(v, "percent")}],
        }, [x, series.drawdown.map((v) => -v), series.sp500Drawdown.map((v) => -v)]);
      },
    };
  }

  // ---- Monte Carlo ----------------------------------------------------------------------------
  // Only a report written with --monte-carlo N has it: the percentiles of the resampled runs and
  // a histogram of their final balances, with the 5th, 50th and 95th percentiles marked.
  function buildMonteCarlo() {
    const mc = report.monteCarlo;
    if (!mc) return null;
    const m = "monteCarlo.";
    const percentiles = [5, 25, 50, 75, 95];
    const row = (label, key, kind) =>
        [label, ...percentiles.map((p) => figure(m + key + ".p" + p, kind))];
    const title = "Monte Carlo: " + mc.runs + " resampled runs of " + mc.trades +
                  (mc.trades === 1 ? " closed trade" : " closed trades") + ", seed " + mc.seed;
    if (!mc.trades) {
      return {node: section("monte-carlo", title,
                            el("p", {class: "note"}, "No closed trade to resample.")),
              draw() {}};
    }
    const figures = table(["Percentile", ...percentiles.map((p) => p + "%")], [
      row("Final balance", "finalBalance", "money"),
      row("Maximum drawdown", "maxDrawdownPercent", "percent"),
      row("Annual return", "annualReturnPercent", "percent"),
    ], {class: "figures wide"});
    const chance = table(null, [["Chance of a loss", figure(m + "lossChancePercent", "percent")]]);
    const box = el("div", {class: "chart", id: "monte-carlo-chart"});
    const node = section("monte-carlo", title, el("div", {class: "scroll"}, figures), chance, box,
                         el("p", {class: "note"},
                            "Each run draws as many returns as the test closed trades, with " +
                                "replacement, from the closed trades' percent returns and plays " +
                                "them through the account in the order drawn. The bars count " +
                                "the runs by final balance; the lines mark the 5th, 50th and " +
                                "95th percentiles."));
    const histogram = data.monteCarloHistogram;
    return {
      node,
      draw() {
        const counts = histogram.counts;
        const width = histogram.width;
        const x = counts.map((c, k) => histogram.low + (k + 0.5) * width);
        const edges = width > 0
            ? [histogram.low, histogram.low + width * counts.length]
            : [histogram.low - Math.max(1, Math.abs(histogram.low) * 0.05),
               histogram.low + Math.max(1, Math.abs(histogram.low) * 0.05)];
        box.dataset.bins = String(counts.length);
        box.dataset.runs = String(counts.reduce((a, b) => a + b, 0));
        const marked = [5, 50, 95].map((p) => mc.finalBalance["p" + p]);
        makeChart(box, {
          height: 240,
          scales: {x: {time: false, range: () => edges}, y: {range: (u, min, max) => [0, max * 1.1]}},
          axes: [Object.assign(valueAxis(box, axisMoney), {size: 40}), {}],
          legend: {show: false},
          series: [{label: "Final balance", value: (u, v) => format(v, "money")},
                   {label: "Runs", stroke: "#1f5fa8", fill: "rgba(31,95,168,0.35)",
                    paths: uPlot.paths.bars({size: [1, Infinity], gap: 1})}],
          hooks: {
            draw: [(u) => {
              const ctx = u.ctx;
              ctx.save();
              ctx.strokeStyle = "#b3261e";
              ctx.lineWidth = 2;
              ctx.setLineDash([6, 4]);
              let drawn = 0;
              for (const v of marked) {
                const at = u.valToPos(v, "x", true);
                if (!isFinite(at)) continue;
                ctx.beginPath();
                ctx.moveTo(at, u.bbox.top);
                ctx.lineTo(at, u.bbox.top + u.bbox.height);
                ctx.stroke();
                drawn += 1;
              }
              ctx.restore();
              box.dataset.percentileLines = String(drawn);
            }],
          },
        }, [x, counts]);
      },
    };
  }

  // ---- Year and group tables ----------------------------------------------------------------
  function buildYears() {
    const rows = report.years.map((y, i) => {
      const at = "years." + i + ".";
      return [String(y.year),
              figure(at + "closed.all.closed.count", "count"),
              figure(at + "closed.all.closed.netProfit", "money"),
              figure(at + "closed.all.closed.percentProfit", "percent"),
              figure(at + "closed.long.closed.netProfit", "money"),
              figure(at + "closed.short.closed.netProfit", "money"),
              figure(at + "opened.all.all.count", "count"),
              figure(at + "opened.all.all.netProfit", "money"),
              figure(at + "opened.all.open.netProfit", "money"),
              figure(at + "opened.all.all.invested", "dollars"),
              figure(at + "opened.all.all.percentProfit", "percent")];
    });
    return section("years", "Year by year",
                   el("div", {class: "scroll"},
                      table(["Year", "Trades", "Net profit", "%", "Long", "Short", "Trades",
                             "Net profit", "Still open", "Invested", "%"],
                            rows, {class: "figures wide"},
                            [["", 1], ["Trades closed in the year", 5],
                             ["Trades opened in the year", 5]])),
                   el("p", {class: "note"},
                      "Closed: trades closed in the year. Opened: trades opened in the year, " +
                          "closed since or still open (valued at the last week)."));
  }

  function buildGroups() {
    const rows = report.groups.map((g, i) => {
      const at = "groups." + i + ".trades.";
      return [g.code + " " + g.name,
              plainCell(g.stocks.length, "count"),
              figure(at + "all.all.count", "count"),
              figure(at + "all.all.netProfit", "money"),
              figure(at + "all.all.invested", "dollars"),
              figure(at + "all.all.percentProfit", "percent"),
              figure(at + "all.closed.netProfit", "money"),
              figure(at + "all.open.netProfit", "money"),
              figure(at + "long.all.netProfit", "money"),
              figure(at + "short.all.netProfit", "money")];
    });
    return section("groups", "Industry groups",
                   el("div", {class: "scroll tall"},
                      table(["Group", "Stocks", "Trades", "Net profit", "Invested", "%",
                             "Closed", "Open", "Long", "Short"], rows,
                            {class: "figures wide"})));
  }

  // ---- Trade list ---------------------------------------------------------------------------
  // The date of a calendar week (data.weekDates holds them from its first week on).
  function weekDate(week) {
    const dates = data.weekDates.dates;
    const at = week - data.weekDates.first;
    return at >= 0 && at < dates.length ? dates[at] : null;
  }
  const tradeColumns = [
    ["Stock", "ticker", "text"], ["Side", "side", "text"], ["Status", "status", "text"],
    ["Opened", "openDate", "text"], ["Closed", "closeDate", "text"],
    ["Shares", "openShares", "count"], ["Price", "openPrice", "money"],
    ["Close price", "closePrice", "money"], ["Commission", "commission", "money"],
    ["Net profit", "netProfit", "money"], ["%", "percentProfit", "percent"],
    ["Weeks", "weeksHeld", "count"],
  ];
  // The round trips come as columns (data.trades.FIELD[i]); a trade is its index in them.
  const T = data.trades;
  const tradeCount = T.record.length;
  const tradeValue = {
    ticker: (i) => data.prices.stocks[T.stock[i]].ticker,
    side: (i) => (T.short[i] ? "short" : "long"),
    status: (i) => (T.open[i] ? "open" : "closed"),
    openDate: (i) => weekDate(T.openWeek[i]),
    closeDate: (i) => (T.open[i] ? null : weekDate(T.closeWeek[i])),
    weeksHeld: (i) => T.closeWeek[i] - T.openWeek[i],
  };
  for (const [, key] of tradeColumns) {
    if (!tradeValue[key]) tradeValue[key] = (i) => T[key][i];
  }
  // What a column sorts by: the week for a date (the same order, without making the texts).
  const tradeSortValue = Object.assign({}, tradeValue, {
    openDate: (i) => T.openWeek[i],
    closeDate: (i) => (T.open[i] ? null : T.closeWeek[i]),
  });

  let tradeOrder = null;  // trade indexes in the order shown; null: the order they were opened
  let tradeList = null;
  let tradeHead = null;
  function tradeRow(k) {
    const i = tradeOrder ? tradeOrder[k] : k;
    return el("tr", {"data-trade": T.record[i]},
              ...tradeColumns.map(([, key, kind]) => plainCell(tradeValue[key](i), kind)));
  }
  function sortTrades(key, order) {
    const sign = order === "desc" ? -1 : 1;
    const value = tradeSortValue[key];
    const keys = new Array(tradeCount);
    for (let i = 0; i < tradeCount; ++i) keys[i] = value(i);
    const missing = (v) => v === null || v === undefined;
    // Trades without the figure (an open trade's close date, a percent of nothing invested) go
    // last either way; equal ones keep the order they were opened in.
    tradeOrder = Array.from({length: tradeCount}, (_, i) => i).sort((a, b) => {
      const x = keys[a];
      const y = keys[b];
      if (missing(x) !== missing(y)) return missing(x) ? 1 : -1;
      if (!missing(x) && x < y) return -sign;
      if (!missing(x) && x > y) return sign;
      return T.record[a] - T.record[b];
    });
    for (const th of tradeHead.querySelectorAll("th")) {
      if (th.dataset.sort === key) th.dataset.order = order;
      else delete th.dataset.order;
    }
    document.getElementById("trade-table").dataset.sorted = key + ":" + order;
    tradeList.show(tradeCount);
  }
  function buildTrades() {
    tradeHead = el("thead", {}, el("tr", {}, ...tradeColumns.map(([label, key]) =>
        el("th", {"data-sort": key, onclick: (event) => {
          const order = event.currentTarget.dataset.order === "asc" ? "desc" : "asc";
          sortTrades(key, order);
        }}, label))));
    const body = el("tbody", {});
    const tradeScroller = el("div", {class: "scroll tall"},
                             el("table", {class: "figures sortable", id: "trade-table"}, tradeHead,
                                body));
    tradeList = virtualRows(tradeScroller, body, tradeColumns.length, tradeRow);
    tradeList.show(tradeCount);
    return section("trades", "Trade list (" + tradeCount + " round trips)", tradeScroller,
                   el("p", {class: "note"},
                      "Click a heading to sort. A position still open is valued at the " +
                          "last week of the test."));
  }

  // ---- Stock charts -------------------------------------------------------------------------
  const markStyles = {
    Buy: {stroke: "#177245", fill: "#177245"},
    Sell: {stroke: "#b3261e", fill: "#b3261e"},
    Short: {stroke: "#b3261e", fill: "#ffffff"},
    Cover: {stroke: "#177245", fill: "#ffffff"},
  };
  // The trades of each stock, and a stock's trades as marks at the weeks of their opening and
  // closing transactions.
  const tradesByStock = data.prices.stocks.map(() => 0);
  for (let i = 0; i < tradeCount; ++i) {
    if (T.stock[i] < tradesByStock.length) tradesByStock[T.stock[i]] += 1;
  }
  function marksOf(stock) {
    const marks = [];
    for (let i = 0; i < tradeCount; ++i) {
      if (T.stock[i] !== stock) continue;
      marks.push({week: T.openWeek[i], action: T.short[i] ? "Short" : "Buy"});
      if (!T.open[i]) marks.push({week: T.closeWeek[i], action: T.short[i] ? "Cover" : "Sell"});
    }
    return marks;
  }
  function buildStockCharts() {
    const prices = data.prices;
    const holder = el("div", {class: "chart", id: "stock-chart"});
    const select = el("select", {id: "stock-select", "aria-label": "Stock"},
                      ...prices.stocks.map((s, i) => {
                        const opened = tradesByStock[i];
                        return el("option", {value: String(i)}, s.ticker + " \u2013 " + s.name +
                                      " (" + opened + (opened === 1 ? " trade)" : " trades)"));
                      }));
    let chart = null;
    const x = Array.from({length: prices.weeks}, (_, k) => epochSeconds(weekDate(prices.first + k)));
    function show(index) {
      const stock = prices.stocks[index];
      if (!stock) return;
      select.value = String(index);
      // The closes come as one text; a log scale has no place for a close of 0 (no price).
      const close = stock.close === "" ? []
                                       : stock.close.split(",").map((v) => (Number(v) > 0 ? Number(v) : null));
      const marks = marksOf(index).filter((m) => m.week >= prices.first &&
                                                      m.week < prices.first + prices.weeks)
                                       .map((m) => ({index: m.week - prices.first, action: m.action}));
      const columns = [x, close];
      const series = [{label: "Week"},
                      {label: stock.ticker, stroke: "#1d2430", width: 1.5,
                       value: (u, v) => format(v, "money")}];
      for (const action of Object.keys(markStyles)) {
        const column = new Array(x.length).fill(null);
        for (const m of marks) if (m.action === action) column[m.index] = close[m.index];
        columns.push(column);
        series.push({label: action, stroke: markStyles[action].stroke, paths: () => null,
                     points: {show: true, size: 9, width: 2, fill: markStyles[action].fill},
                     value: (u, v) => (v === null ? DASH : format(v, "money"))});
      }
      if (chart) {
        chart.destroy();
        charts.splice(charts.findIndex((c) => c.chart === chart), 1);
      }
      holder.replaceChildren();
      holder.dataset.stock = stock.ticker;
      holder.dataset.markers = String(marks.length);
      chart = makeChart(holder, {
        height: 300,
        // The price range with a margin, not whole powers of ten.
        scales: {x: {time: true},
                 y: {distr: 3, range: (u, min, max) => [min / 1.08, max * 1.08]}},
        axes: [{}, valueAxis(holder, (v) => "$" + (v >= 10 ? grouped(v, 0) : trimmed(v, 2)))],
        series,
      }, columns);
      markDrawn();
    }
    select.addEventListener("change", () => show(Number(select.value)));
    const step = (delta) => () =>
        show((Number(select.value) + delta + prices.stocks.length) % prices.stocks.length);
    const controls = el("div", {class: "controls"},
                        el("button", {type: "button", onclick: step(-1)}, "\u25C0"), select,
                        el("button", {type: "button", onclick: step(1)}, "\u25B6"));
    const keys = el("div", {class: "legend-keys"}, el("span", {class: "buy"}, "Buy"),
                    el("span", {class: "sell"}, "Sell"), el("span", {class: "short"}, "Short"),
                    el("span", {class: "cover"}, "Cover"));
    const node = section("stocks", "Tested stocks: price and trades",
                         prices.stocks.length ? controls : el("p", {class: "note"}, "No stock."),
                         holder, keys,
                         el("p", {class: "note"},
                            "Weekly closes adjusted for splits (log scale); the markers stand at " +
                                "the close of each trade's week."));
    return {node, show};
  }

  // ---- Drawn check and start --------------------------------------------------------------
  // Counts the painted pixels of each chart's canvas, so a reader (or a test) can tell it drew.
  // uPlot draws in a microtask after it is made, so a timer runs after every chart has drawn.
  function markDrawn() {
    setTimeout(() => {
      for (const {container} of charts) {
        const canvas = container.querySelector("canvas");
        if (!canvas || !canvas.width || !canvas.height) continue;
        const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        let painted = 0;
        for (let i = 3; i < pixels.length; i += 4) painted += pixels[i] !== 0 ? 1 : 0;
        container.dataset.drawn = String(painted);
      }
      // Everything the page shows is inside it: it fetches nothing (a test reads this count).
      document.body.dataset.resources = String(performance.getEntriesByType("resource").length);
      document.body.dataset.ready = "1";
      // When the page was drawn, in milliseconds from the start of its loading (a benchmark
      // reads it).
      document.body.dataset.drawnAt = String(Math.round(performance.now()));
    }, 0);
  }

  // Options in the address: #sort=netProfit:desc sorts the trade list, #stock=IBM shows a stock.
  function applyAddress(stocks) {
    const options = new URLSearchParams(location.hash.slice(1));
    const sort = options.get("sort");
    if (sort) {
      const [key, order] = sort.split(":");
      if (tradeColumns.some((c) => c[1] === key)) sortTrades(key, order === "desc" ? "desc" : "asc");
    }
    const ticker = options.get("stock");
    const index = data.prices.stocks.findIndex((s) => s.ticker === ticker);
    stocks.show(index >= 0 ? index : Math.max(0, tradesByStock.findIndex((n) => n > 0)));
  }

  const main = el("main", {});
  const equity = buildEquityCharts();
  const monteCarlo = buildMonteCarlo();
  const stocks = buildStockCharts();
  main.append(...[buildSummary(), buildStatement(), buildRisk(), equity.node,
                  monteCarlo ? monteCarlo.node : null, buildTradeTallies(), buildYears(),
                  buildGroups(), buildTrades(), stocks.node].filter((n) => n !== null));
  document.getElementById("report-root").replaceChildren(buildHeader(), main);
  document.body.dataset.errors = String(errors.length);
  equity.draw();
  if (monteCarlo) monteCarlo.draw();
  applyAddress(stocks);
  if (!data.prices.stocks.length) markDrawn();
})();
