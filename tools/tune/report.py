#!/usr/bin/env python3
"""Turns spinshot-tune's results.json into one HTML page that needs no network: the plots are
matplotlib PNGs embedded in the page, the figures tables beside them.

Usage: report.py RESULTS_JSON REPORT_HTML"""
import base64
import html
import io
import json
import math
import sys

import matplotlib

matplotlib.use("Agg")  # no display: files only
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = {"beginner": "#d95f02", "casual": "#1b9e77", "practised": "#7570b3"}


def colour(skill):
    return COLOURS.get(skill, None)


def png(figure):
    data = io.BytesIO()
    figure.savefig(data, format="png", dpi=110, bbox_inches="tight")
    plt.close(figure)
    return '<img alt="plot" src="data:image/png;base64,%s">' % base64.b64encode(data.getvalue()).decode()


def win_rate_plot(by_skill, title, fit=None):
    figure, axes = plt.subplots(figsize=(9, 4.2))
    for skill, levels in by_skill.items():
        x = [level["level"] for level in levels]
        axes.plot(x, [100 * level["winRate"] for level in levels], marker="o", markersize=3,
                  label=skill, color=colour(skill))
        axes.fill_between(x, [100 * level["winRateLow"] for level in levels],
                          [100 * level["winRateHigh"] for level in levels], alpha=0.15, color=colour(skill))
    if fit:
        x = [level["level"] for level in fit["levels"]]
        target = [100 * level["target"] for level in fit["levels"]]
        tolerance = 100 * fit["tolerance"]
        axes.plot(x, target, color="black", linestyle="--", label="target (%s)" % fit["skill"])
        axes.fill_between(x, [t - tolerance for t in target], [t + tolerance for t in target], color="grey",
                          alpha=0.15, label="tolerance")
    axes.set_title(title)
    axes.set_xlabel("level")
    axes.set_ylabel("win rate, % (band: 95 % interval)")
    axes.set_ylim(0, 100)
    axes.grid(alpha=0.3)
    axes.legend(loc="lower left", fontsize=8)
    return png(figure)


def attempts_plot(by_skill, title):
    figure, axes = plt.subplots(figsize=(9, 3.6))
    for skill, levels in by_skill.items():
        x = [level["level"] for level in levels if level["attemptsToClear"] is not None]
        y = [level["attemptsToClear"] for level in levels if level["attemptsToClear"] is not None]
        axes.plot(x, y, marker="o", markersize=3, label=skill, color=colour(skill))
    axes.set_title(title)
    axes.set_xlabel("level")
    axes.set_ylabel("attempts to clear")
    axes.set_yscale("log")
    axes.grid(alpha=0.3, which="both")
    axes.legend(fontsize=8)
    return png(figure)


def economy_plot(economy, title):
    figure, axes = plt.subplots(figsize=(9, 4.2))
    for skill, timeline in economy.items():
        points = timeline["timeline"]
        minutes = [0] + [point["minute"] for point in points]
        axes.plot(minutes, [0] + [point["wallet"] for point in points], label=skill + ": coins held",
                  color=colour(skill))
        axes.plot(minutes, [0] + [point["earned"] for point in points], linestyle=":", color=colour(skill),
                  label=skill + ": coins earned")
        for item in timeline["items"]:
            if item["boughtAtMinute"] is None:
                continue
            axes.plot([item["boughtAtMinute"]], [item["price"]], marker="v", color=colour(skill))
            if skill == "casual" or len(economy) == 1:
                axes.annotate(item["name"], (item["boughtAtMinute"], item["price"]), fontsize=7,
                              xytext=(3, 4), textcoords="offset points")
    axes.set_title(title)
    axes.set_xlabel("minutes of play (videos, daily reward and pauses included)")
    axes.set_ylabel("coins")
    axes.grid(alpha=0.3)
    axes.legend(fontsize=7, loc="upper left")
    return png(figure)


def number(value, digits=1):
    if value is None or (isinstance(value, float) and math.isinf(value)):
        return "never"
    return ("%." + str(digits) + "f") % value


def figures_table(by_skill):
    rows = []
    for skill, levels in by_skill.items():
        for level in levels:
            rows.append("<tr><td>%s</td><td>%d</td><td>%s %%</td><td>%s–%s %%</td><td>%s</td><td>%s</td>"
                        "<td>%s</td><td>%s</td></tr>" % (
                            html.escape(skill), level["level"], number(100 * level["winRate"]),
                            number(100 * level["winRateLow"]), number(100 * level["winRateHigh"]),
                            number(level["attemptsToClear"], 2), number(level["bulletsLeftOnWin"], 2),
                            number(level["secondsPerAttempt"]), number(level["coinsPerAttempt"], 2)))
    return ("<table><tr><th>skill</th><th>level</th><th>win rate</th><th>95 %% interval</th><th>attempts to clear"
            "</th><th>bullets left on a win</th><th>seconds per attempt</th><th>coins per attempt</th></tr>%s"
            "</table>" % "".join(rows))


def economy_table(economy):
    rows = []
    for skill, timeline in economy.items():
        for item in timeline["items"]:
            rows.append("<tr><td>%s</td><td>%s</td><td>%s</td><td>%d</td><td>%s</td><td>%s</td></tr>" % (
                html.escape(skill), html.escape(item["kind"]), html.escape(item["name"]), item["price"],
                number(item["affordableAtMinute"], 0), number(item["boughtAtMinute"], 0)))
    return ("<table><tr><th>skill</th><th>kind</th><th>name</th><th>price</th><th>affordable after (min)</th>"
            "<th>bought, cheapest first, after (min)</th></tr>%s</table>" % "".join(rows))


def changes_list(fit):
    if not fit["changes"]:
        return "<p>No level needed a change.</p>"
    return "<ul>%s</ul>" % "".join("<li>level %d: %s</li>" % (change["level"], html.escape(change["change"]))
                                   for change in fit["changes"])


def page(results):
    first, last = results["levels"]
    parts = ["<h1>Spinshot balance: levels %d to %d</h1>" % (first, last),
             "<p>%d attempts per level and skill, seed %d, table <code>%s</code>; played headless in the real game "
             "by simulated players in %.1f s on %d workers.</p>" % (
                 results["attemptsPerLevel"], results["seed"], html.escape(results["table"]),
                 results["wallSecondsForTheTable"], results["workers"]),
             "<h2>Win rate by level</h2>", win_rate_plot(results["before"], "the table as it is", results.get("fit"))]
    fit = results.get("fit")
    if fit:
        parts += [win_rate_plot(fit["after"], "the proposal, fitted for %s" % fit["skill"], fit),
                  "<h2>What the proposal changes</h2><p>Written to <code>%s</code>.</p>" % html.escape(fit["proposal"]),
                  changes_list(fit)]
    parts += ["<h2>Attempts to clear</h2>", attempts_plot(results["before"], "the table as it is")]
    if fit:
        parts.append(attempts_plot(fit["after"], "the proposal"))
    parts += ["<h2>Coin economy</h2>", economy_plot(results["economy"], "coins over minutes played, purchases marked"),
              economy_table(results["economy"])]
    if fit:
        parts += ["<h3>With the proposal</h3>", economy_table(fit["economyAfter"])]
    parts += ["<h2>Figures</h2><h3>The table as it is</h3>", figures_table(results["before"])]
    if fit:
        parts += ["<h3>The proposal</h3>", figures_table(fit["after"])]
    style = ("body{font-family:sans-serif;max-width:1000px;margin:auto;padding:1em;color:#222}"
             "table{border-collapse:collapse;font-size:12px;margin:1em 0}td,th{border:1px solid #ccc;"
             "padding:2px 6px;text-align:right}img{max-width:100%}")
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Spinshot balance</title><style>%s</style>"
            "</head><body>%s</body></html>\n" % (style, "\n".join(parts)))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as source:
        text = page(json.load(source))
    with open(sys.argv[2], "w", encoding="utf-8") as target:
        target.write(text)


if __name__ == "__main__":
    main()
