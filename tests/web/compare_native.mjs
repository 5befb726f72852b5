// The WebAssembly module, driven by the page's own glue script, against the
// native program: the same answers, measurement file, --step, --json and --csv
// must give the same console bytes, standard error, exit code and files, byte
// for byte, and
// the warnings, the uncertainty and the suggested distance the module returns
// for the page must be what the program writes (its warning lines, the
// chart's table, --suggest). The native program runs in an empty folder
// holding the measurement file alone, as the page's files do.
// Usage: node tests/web/compare_native.mjs MODULE.js NATIVE_PROGRAM [PAGE.html]
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { pageGlue, pageLanguages } from "./page_glue.mjs";

const [modulePath, nativeProgram, pagePath] = process.argv.slice(2).map((p) => path.resolve(p));
const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const standwaveGlue = pageGlue(pagePath || path.join(path.dirname(modulePath), "standwave.html"));
const languages = pageLanguages(pagePath || path.join(path.dirname(modulePath), "standwave.html"));
const glueRun = standwaveGlue(await createRequire(import.meta.url)(modulePath)());

// `exported` holds the names of the JSON and the CSV file, each "" for none.
function run(answers, name, measurement, chartName, step, exported, smooth) {
  const result = glueRun({answers: Buffer.from(answers, "latin1"), measurementName: name, measurement, chartName,
                          step, jsonName: exported.json, csvName: exported.csv, smooth, guide: exported.guide || []});
  const files = new Map(result.files.map((file) => [file.name, Buffer.from(file.bytes)]));
  return {...result, console: Buffer.from(result.console), explanation: Buffer.from(result.explanation),
          standardError: Buffer.from(result.standardError), files};
}

// `env`: the environment to run it in, the test's own when left out.
function nativeRun(answers, name, measurement, chartName, step, exported, smooth, env = process.env) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "standwave-web-"));
  try {
    fs.writeFileSync(path.join(dir, name), measurement);
    const options = [...(chartName === "" ? [] : ["--chart", chartName]), ...(step === "" ? [] : ["--step", step]),
                     ...(exported.json === "" ? [] : ["--json", exported.json]),
                     ...(exported.csv === "" ? [] : ["--csv", exported.csv]),
                     ...(smooth === "" ? [] : ["--smooth", smooth]), ...(exported.guide || [])];
    const result = spawnSync(nativeProgram, options, {cwd: dir, input: Buffer.from(answers, "latin1"), env});
    const suggested = spawnSync(nativeProgram, ["--suggest", name], {cwd: dir}).stdout.toString("latin1");
    const files = new Map();
    for (const file of fs.readdirSync(dir).sort())
      if (file !== name) files.set(file, fs.readFileSync(path.join(dir, file)));
    return {exitCode: result.status, console: result.stdout, explanation: result.stderr, files, suggested};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// A noisy standing wave of `count` readings, the same for the same seed.
function generated(seed, count, periodSamples, offset) {
  let state = seed >>> 0;
  const random = () => ((state = (state * 1664525 + 1013904223) >>> 0) / 4294967296);
  let text = `generated ${seed}\r\n${seed % 100}\r\n`;
  for (let i = 0; i < count; ++i) {
    const value = offset + Math.cos((2 * Math.PI * i) / periodSamples) + 0.05 * (random() - 0.5);
    text += value.toFixed(6) + "\r\n";
  }
  return Buffer.from(text, "latin1");
}

// A measurement file of these readings, one to a line.
const readings = (...values) => Buffer.from(["r", "0", ...values, ""].join("\r\n"), "latin1");
const example = fs.readFileSync(path.join(source, "examples/waveguide.txt"));
const falling = fs.readFileSync(path.join(source, "examples/falling_start.txt"));
// Names as the file system takes them: each row's names lead where they lead on
// disk, in a folder that holds only the measurement file.
const w = (report, plot = "p.txt", measurement = "waveguide.txt") =>
  `10\n20\n${measurement}\n${report}\n${plot}\n`;
const names = [
  ["plot ./r.txt is the report", w("r.txt", "./r.txt")],
  ["blank report", w("")],
  ["both names blank", w("", "")],
  ["report of blanks", w("   ")],
  ["report in a missing folder", w("none/r.txt")],
  ["report a/../r.txt, no folder a", w("a/../r.txt")],
  ["plot a//..//p.txt, no folder a", w("r.txt", "a//..//p.txt")],
  ["report ./waveguide.txt", w("./waveguide.txt")],
  ["plot .//waveguide.txt", w("r.txt", ".//waveguide.txt")],
  ["report .//r.txt, plot ./p.txt", w(".//r.txt", "./p.txt")],
  ["report r.txt/", w("r.txt/")],
  ["report .", w(".")],
  ["report ./", w("./")],
  ["report ..", w("..")],
  ["report waveguide.txt/x", w("waveguide.txt/x")],
  ["report waveguide.txt/", w("waveguide.txt/")],
  ["report name part of 256 bytes", w("a".repeat(256))],
  ["report name of 4096 bytes", w("a".repeat(4096))],
  ["report name with a NUL", w("r\0.txt")],
  ["report name with leading blanks", w("  r.txt")],
  ["report name with trailing blanks", w("r.txt   ")],
  ["report name with a missing folder of 300 bytes", w("none/" + "a".repeat(300))],
  ["measurement ./waveguide.txt", w("r.txt", "p.txt", "./waveguide.txt")],
  ["measurement waveguide.txt/", w("r.txt", "p.txt", "waveguide.txt/")],
  ["measurement wg/", w("r.txt", "p.txt", "wg/")],
  ["measurement ./wg", w("r.txt", "p.txt", "./wg")],
  ["measurement .", w("r.txt", "p.txt", ".")],
  ["measurement blank", w("r.txt", "p.txt", "")],
  ["measurement none/../waveguide.txt", w("r.txt", "p.txt", "none/../waveguide.txt")],
];
const noExports = {json: "", csv: ""};
const cases = [
  ...names.map(([what, answers]) => [what, answers, "waveguide.txt", null]),
  ["chart ./r.txt is the report", w("r.txt"), "waveguide.txt", null, "./r.txt"],
  ["chart ./waveguide.txt", w("r.txt"), "waveguide.txt", null, "./waveguide.txt"],
  ["chart x/", w("r.txt"), "waveguide.txt", null, "x/"],
  ["chart in a missing folder", w("r.txt"), "waveguide.txt", null, "none/c.svg"],
  ["no chart", w("r.txt"), "waveguide.txt", null, ""],
  ["60 MiB header line", w("r.txt"), "waveguide.txt",
   Buffer.concat([Buffer.alloc(60 * 1024 * 1024, "h"), Buffer.from("\r\n0\r\n1\r\n3\r\n1\r\n3\r\n1\r\n")])],
  ["example", "10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n", "waveguide.txt", example],
  ["falling start", "10\n12\nfalling_start.txt\nreport.txt\nplot.txt\n", "falling_start.txt", falling],
  ["distance 3", "3\n20\nwaveguide.txt\nr.txt\np.txt\n", "waveguide.txt", example],
  ["decimal comma", "10\n12,5\n", "waveguide.txt", example],
  ["missing file", "10\n20\nwavegide.txt\n", "waveguide.txt", example],
  ["length 0", "10\n0\nwaveguide.txt\nr.txt\n", "waveguide.txt", example],
  ["report replaces measurement", "10\n20\nwaveguide.txt\nwaveguide.txt\n", "waveguide.txt", example],
  ["plot replaces report", "10\n20\nwaveguide.txt\nr.txt\nr.txt\n", "waveguide.txt", example],
  ["chart replaces report", "10\n20\nwaveguide.txt\nchart.svg\np.txt\n", "waveguide.txt", example],
  ["utf-16", "10\n20\nu.txt\nr.txt\np.txt\n", "u.txt", Buffer.from("\ufeff" + example.toString("latin1"), "utf16le")],
  ["end of input", "", "waveguide.txt", example],
  ["no period: the distance suggested", "40\n20\nwaveguide.txt\nr.txt\np.txt\n", "waveguide.txt", example],
  ["no period in flat readings", "1\n20\nf.txt\n", "f.txt", readings(2, 2, 2, 2)],
  // Runs with warnings: each line the program writes on standard error must be one the module returns.
  ["warnings: k >= 0.284, two periods, coarse", "1\n20\nd.txt\nr.txt\np.txt\n", "d.txt",
   readings(100, 300, 100, 300, 100, 300)],
  ["warnings: a rejected candidate, a negative reading", "1\n20\nn.txt\nr.txt\np.txt\n", "n.txt",
   readings(3, -1, 3, 1, 3, 1, 3, 1, 3, 1)],
  ["warnings: one period, no interval", "1\n20\no.txt\nr.txt\np.txt\n", "o.txt", readings(3, 2, 3, 2)],
  ["warnings: one period, no chart", "1\n20\no.txt\nr.txt\np.txt\n", "o.txt", readings(3, 2, 3, 2), ""],
  ["warnings: uneven periods at distance 30", "30\n20\nwaveguide.txt\nr.txt\np.txt\n", "waveguide.txt", example],
  ["warnings: negative guide length", "10\n-20\nwaveguide.txt\nr.txt\np.txt\n", "waveguide.txt", example],
  ["warnings: trailing zero", "1\n20\nz.txt\nr.txt\np.txt\n", "z.txt", readings(3, 2, 3, 2, 3, 2, 3, 0)],
  ["warnings: large spread", "1\n20\ns.txt\nr.txt\np.txt\n", "s.txt", readings(3, 1, 3, 1.5, 3, 1, 3, 1.5, 3)],
  // --step as the console takes it: the chart in mm, or refused with 64 before any prompt.
  ["step 2", w("r.txt"), "waveguide.txt", example, "chart.svg", "2"],
  ["step 2.5E-1", w("r.txt"), "waveguide.txt", example, "chart.svg", "2.5E-1"],
  ["step 2, no chart", w("r.txt"), "waveguide.txt", example, "", "2"],
  ["step 2, missing file", "10\n20\nnone.txt\n", "waveguide.txt", example, "chart.svg", "2"],
  ["step 0", w("r.txt"), "waveguide.txt", example, "chart.svg", "0"],
  ["step -1", w("r.txt"), "waveguide.txt", example, "chart.svg", "-1"],
  ["step 1,5", w("r.txt"), "waveguide.txt", example, "chart.svg", "1,5"],
  ["step abc", w("r.txt"), "waveguide.txt", example, "chart.svg", "abc"],
  ["step with a blank", w("r.txt"), "waveguide.txt", example, "chart.svg", " 2"],
  ["step 1E+400", w("r.txt"), "waveguide.txt", example, "chart.svg", "1E+400"],
  // --json and --csv: written after the chart, each guarded against every file written before it.
  ["json and csv: the example", "10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n", "waveguide.txt", example,
   "chart.svg", "", {json: "results.json", csv: "periods.csv"}],
  ["json and csv, no chart, step 2", w("r.txt"), "waveguide.txt", example, "", "2", {json: "r.json", csv: "r.csv"}],
  // The guide's options as the console takes them: the theory and its warnings, or refused with 64.
  ["guide WR-90 at 9.4 GHz, copper, step 0.5", w("r.txt"), "waveguide.txt", example, "", "0.5",
   {json: "r.json", csv: "", guide: ["--guide", "WR-90", "--frequency", "9.4", "--wall", "copper"]}],
  ["guide 22.86x10.16, conductivity", w("r.txt"), "waveguide.txt", example, "chart.svg", "",
   {json: "r.json", csv: "", guide: ["--guide", "22.86x10.16", "--frequency", "9.4", "--wall-conductivity", "1e7"]}],
  ["guide alone, step 2", w("r.txt"), "waveguide.txt", example, "", "2", {json: "r.json", csv: "", guide: ["--guide", "wr137"]}],
  ["frequency below cutoff", w("r.txt"), "waveguide.txt", example, "", "",
   {json: "r.json", csv: "", guide: ["--guide", "WR-90", "--frequency", "6"]}],
  ["unit on the chart and in the JSON file", w("r.txt"), "waveguide.txt", example, "chart.svg", "0.5",
   {json: "r.json", csv: "", guide: ["--unit", "\u00b5V (rms)"]}],
  ["guide height above width", w("r.txt"), "waveguide.txt", example, "", "", {json: "", csv: "", guide: ["--guide", "10x20"]}],
  ["impedance from a short's minimum", w("r.txt"), "waveguide.txt", example, "", "0.5",
   {json: "r.json", csv: "", guide: ["--short-minimum", "30", "--axis-toward", "load", "--impedance", "500"]}],
  ["impedance in the guide's ohms", w("r.txt"), "waveguide.txt", example, "chart.svg", "0.5",
   {json: "r.json", csv: "", guide: ["--guide", "WR-90", "--frequency", "9.4", "--wall", "copper", "--short-minimum", "30"]}],
  ["Smith chart", w("r.txt"), "waveguide.txt", example, "chart.svg", "0.5",
   {json: "", csv: "", guide: ["--guide", "WR-90", "--frequency", "9.4", "--short-minimum", "30", "--smith", "s.svg"]}],
  ["Smith chart over the chart", w("r.txt"), "waveguide.txt", example, "chart.svg", "0.5",
   {json: "", csv: "", guide: ["--short-minimum", "30", "--smith", "chart.svg"]}],
  ["short's minimum without a step", w("r.txt"), "waveguide.txt", example, "", "",
   {json: "r.json", csv: "", guide: ["--short-minimum", "30"]}],
  ["wall without a frequency", w("r.txt"), "waveguide.txt", example, "", "",
   {json: "", csv: "", guide: ["--guide", "WR-90", "--wall", "gold"]}],
  ["json and csv with warnings", "1\n20\nd.txt\nr.txt\np.txt\n", "d.txt", readings(100, 300, 100, 300, 100, 300),
   "", "", {json: "d.json", csv: "d.csv"}],
  ["json alone", w("r.txt"), "waveguide.txt", example, "chart.svg", "", {json: "r.json", csv: ""}],
  ["csv alone, no chart", w("r.txt"), "waveguide.txt", example, "", "", {json: "", csv: "r.csv"}],
  ["json and csv, fault: missing file", "10\n20\nnone.txt\n", "waveguide.txt", example, "chart.svg", "",
   {json: "results.json", csv: "periods.csv"}],
  ["json and csv, fault: no period", "40\n20\nwaveguide.txt\nr.txt\np.txt\n", "waveguide.txt", example, "", "",
   {json: "results.json", csv: "periods.csv"}],
  ["json is the report", w("r.txt"), "waveguide.txt", example, "chart.svg", "", {json: "r.txt", csv: "periods.csv"}],
  ["json ./waveguide.txt", w("r.txt"), "waveguide.txt", example, "", "", {json: "./waveguide.txt", csv: "c.csv"}],
  ["json is the chart", w("r.txt"), "waveguide.txt", example, "c.svg", "", {json: "./c.svg", csv: "c.csv"}],
  ["csv is the json", w("r.txt"), "waveguide.txt", example, "", "", {json: "r.json", csv: ".//r.json"}],
  ["csv is the plot file", w("r.txt"), "waveguide.txt", example, "", "", {json: "r.json", csv: "p.txt"}],
  ["json in a missing folder", w("r.txt"), "waveguide.txt", example, "", "", {json: "none/r.json", csv: "r.csv"}],
  ["json of blanks", w("r.txt"), "waveguide.txt", example, "", "", {json: "   ", csv: "r.csv"}],
  // --smooth: the walk over the smoothed readings, the chart and the JSON file saying so; or refused with 64.
  ["smooth 9", w("r.txt"), "waveguide.txt", example, "chart.svg", "", {json: "r.json", csv: "r.csv"}, "9"],
  ["smooth 1", w("r.txt"), "waveguide.txt", example, "chart.svg", "", {json: "r.json", csv: ""}, "1"],
  ["smooth 9 on noise", "3\n20\ng.txt\nr.txt\np.txt\n", "g.txt", generated(7, 600, 40, 3), "chart.svg", "2",
   {json: "r.json", csv: ""}, "9"],
  ["smooth wider than the readings", "1\n20\nn.txt\nr.txt\np.txt\n", "n.txt", readings(3, 1, 3, 1, 3, 1, 3), "",
   "", {json: "r.json", csv: ""}, "11"],
  ["smooth 4", w("r.txt"), "waveguide.txt", example, "chart.svg", "", noExports, "4"],
  ["smooth 0", w("r.txt"), "waveguide.txt", example, "chart.svg", "", noExports, "0"],
  ["smooth x", w("r.txt"), "waveguide.txt", example, "chart.svg", "", noExports, "x"],
  // --distance auto: no distance among the answers; the suggested distance and window, an explicit --smooth winning.
  ["distance auto", "20\nwaveguide.txt\nr.txt\np.txt\n", "waveguide.txt", example, "chart.svg", "",
   {json: "r.json", csv: "r.csv", guide: ["--distance", "auto"]}],
  ["distance auto with a step", "20\ng.txt\nr.txt\np.txt\n", "g.txt", generated(7, 600, 40, 3), "chart.svg", "2",
   {json: "r.json", csv: "", guide: ["--distance", "auto"]}],
  ["distance auto, smooth 5", "20\ng.txt\nr.txt\np.txt\n", "g.txt", generated(7, 600, 40, 3), "", "",
   {json: "r.json", csv: "", guide: ["--distance", "auto"]}, "5"],
  ["distance auto without a period", "20\nn.txt\nr.txt\np.txt\n", "n.txt", readings(1, 1, 1, 1, 1, 1), "", "",
   {json: "", csv: "", guide: ["--distance", "auto"]}],
];
for (let seed = 1; seed <= 40; ++seed) {
  const periodSamples = 8 + (seed % 23);
  cases.push([`generated ${seed}`, `${1 + (seed % 7)}\n${(seed * 0.37).toFixed(2)}\ng.txt\nr.txt\np.txt\n`, "g.txt",
              generated(seed, 100 + seed * 17, periodSamples, seed % 3 === 0 ? 0.5 : 3)]);
}

// Whether `value` shows as `text` (such as 1.00131E-01 or 1.6E-04): within
// half a unit of its last digit.
function shownAs(value, text) {
  // The exponent form, or plain decimals: a unit of the last digit shown.
  const found = /^(-?)(\d)\.(\d*)E([-+]\d+)$/.exec(text);
  const plain = /^-?\d+(?:\.(\d+))?$/.exec(text);
  if (!found && !plain) return false;
  const unit = found ? 10 ** (Number(found[4]) - found[3].length) : 10 ** -(plain[1] || "").length;
  return Math.abs(value - Number(text)) <= unit * 0.5 * (1 + 1e-9) || (Number(text) === 0 && Math.abs(value) < 3e-39);
}

// What the module returns for the page against what the program writes: the
// warning lines, the chart table's uncertainty and --suggest's line.
function pageProblems(native, wasm, chartName, exported) {
  const problems = [];
  const lines = wasm.warnings.map((warning) => `standwave: warning: ${warning.text}\n`).join("");
  if (native.exitCode === 0 ? lines !== native.explanation.toString("latin1") : wasm.warnings.length !== 0)
    problems.push(`warnings ${JSON.stringify(wasm.warnings)}`);
  if (wasm.warnings.some((warning) => !/^[a-z]+(-[a-z]+)+$/.test(warning.code))) problems.push("warning codes");
  // What the page shows of the module's English has its Romanian text: each
  // warning by its code, a fault's explanation (a refused option, exit status
  // 64, is shown at its field before any run).
  for (const warning of wasm.warnings) {
    if (/în engleză/.test(languages.warning("ro", warning.code, warning.text)))
      problems.push(`no Romanian for the warning ${warning.code} in web/l10n.js: ${warning.text}`);
  }
  const explanation = wasm.explanation.toString("utf8").replace(/^standwave: /, "").replace(/\n$/, "");
  if (explanation !== "" && wasm.exitCode !== 64 &&
      /în engleză/.test(languages.explanation("ro", wasm.exitCode, explanation)))
    problems.push(`no Romanian for the explanation in web/l10n.js: ${explanation}`);
  const chart = native.exitCode === 0 && native.files.get(chartName);
  if (chart) {
    const table = (label) => (new RegExp(`>${label} +([^<]*)</text>`).exec(chart.toString("utf8")) || [])[1] || "";
    const {a, aAlt} = wasm.uncertainty;
    const interval = table("scatter, 95 %");
    const alternative = table("mean alt\\. a").split(" ");
    const agrees = shownAs(a.mean, table("mean a").split(" ")[0]) && shownAs(aAlt.mean, alternative[0]) &&
        (a.hasInterval ? shownAs(a.standardError, table("std\\. error of a").split(" ")[0]) && interval.startsWith("± ") &&
                             shownAs(a.halfWidth, interval.split(" ")[1])
                       : interval === `none: ${a.count} period`) &&
        (aAlt.hasInterval ? alternative[1] === "±" && shownAs(aAlt.halfWidth, alternative[2])
                          : alternative[1] === "(no");
    if (!agrees) problems.push(`uncertainty ${JSON.stringify(wasm.uncertainty)}`);
  }
  // The suggestion is computed with a chart, the JSON or the CSV file, and after
  // a run that found no period.
  const noPeriod = wasm.fault && wasm.fault.code === 200 && wasm.fault.location === "0003:0023";
  const looked = native.exitCode === 0 && (chartName !== "" || exported.json !== "" || exported.csv !== "");
  if (looked || noPeriod) {
    const found = /^(\d+) (\d+\.\d) (\d+) \(/.exec(native.suggested);
    const expected = found ? `${found[1]} ${found[2]} ${found[3]}` : "none";
    const given = wasm.suggestion ? `${wasm.suggestion.distance} ${wasm.suggestion.dominantPeriod.toFixed(1)} ` +
                                    `${wasm.suggestion.window}` : "none";
    if (given !== expected) problems.push(`suggestion ${given} against ${expected}`);
  } else if (wasm.suggestion) {
    problems.push("a suggestion without a chart, JSON or CSV file");
  }
  return problems;
}

// The program in Romanian, from the test build's catalogs, where they are.
const catalogs = path.join(path.dirname(nativeProgram), "locale");
const romanian = fs.existsSync(path.join(catalogs, "ro/LC_MESSAGES/standwave.mo"))
    ? {...process.env, LC_ALL: "C.UTF-8", LANGUAGE: "ro", STANDWAVE_LOCALEDIR: catalogs} : null;
let romanianCompared = 0;

let passed = 0;
let failed = 0;
const exitCodes = new Map();
const warningCodes = new Set();
const exportedSeen = {json: 0, csv: 0};
for (const [what, answers, name, bytes, chartName = "chart.svg", step = "", exported = noExports, smooth = ""] of cases) {
  const measurement = bytes || example;
  const native = nativeRun(answers, name, measurement, chartName, step, exported, smooth);
  const wasm = run(answers, name, measurement, chartName, step, exported, smooth);
  wasm.warnings.forEach((warning) => warningCodes.add(warning.code));
  exitCodes.set(native.exitCode, (exitCodes.get(native.exitCode) || 0) + 1);
  const problems = [];
  if (native.exitCode !== wasm.exitCode) problems.push(`exit ${native.exitCode} against ${wasm.exitCode}`);
  if (!native.console.equals(wasm.console)) problems.push("console bytes differ");
  if (!native.explanation.equals(wasm.standardError)) problems.push("standard error differs");
  const explained = wasm.explanation.length === 0 ? native.exitCode === 0
                                                  : native.explanation.toString("latin1").endsWith(wasm.explanation);
  if (!explained) problems.push("explanation differs");
  const fault = /Runtime error (\d{3}) at ([0-9A-F:]{9})\.\r\n$/.exec(native.console.toString("latin1"));
  if ((fault ? `${Number(fault[1])} ${fault[2]}` : null) !==
      (wasm.fault ? `${wasm.fault.code} ${wasm.fault.location}` : null)) problems.push("fault read back wrongly");
  const names = [...native.files.keys()].sort().join(",");
  if (names !== [...wasm.files.keys()].sort().join(",")) problems.push(`files ${names} against ${[...wasm.files.keys()]}`);
  for (const [file, bytes] of native.files)
    if (wasm.files.has(file) && !bytes.equals(wasm.files.get(file))) problems.push(`${file} differs`);
  problems.push(...pageProblems(native, wasm, chartName, exported));
  // The page's Romanian of each warning is the console's, word for word.
  if (romanian && native.exitCode === 0 && wasm.warnings.length > 0) {
    const lines = nativeRun(answers, name, measurement, chartName, step, exported, smooth, romanian).explanation
        .toString("utf8");
    const page = wasm.warnings.map((warning) => `standwave: avertisment: ${languages.warning("ro", warning.code,
                                                                                              warning.text)}\n`).join("");
    if (page !== lines) problems.push(`the page's Romanian warnings differ from the console's:\n${page}against\n${lines}`);
    ++romanianCompared;
  }
  // And so is a fault's explanation (a refused option, 64, is shown at its field).
  if (romanian && native.exitCode !== 0 && native.exitCode !== 64 && wasm.explanation.length > 0) {
    const line = nativeRun(answers, name, measurement, chartName, step, exported, smooth, romanian).explanation
        .toString("utf8").split("\n").filter((text) => text.startsWith("standwave: ")).pop() || "";
    const english = wasm.explanation.toString("utf8").replace(/^standwave: /, "").replace(/\n$/, "");
    const page = `standwave: ${languages.explanation("ro", wasm.exitCode, english)}`;
    if (page !== line) problems.push(`the page's Romanian explanation differs from the console's:\n${page}\nagainst\n${line}`);
    ++romanianCompared;
  }
  // Complete runs only: a name that leads to another file of the run is that file.
  if (native.exitCode === 0 && exported.json !== "") ++exportedSeen.json;
  if (native.exitCode === 0 && exported.csv !== "") ++exportedSeen.csv;
  if (problems.length === 0) {
    ++passed;
  } else {
    ++failed;
    console.log(`FAILED ${what}: ${problems.join("; ")}`);
  }
}
// Memory that runs out in the glue gives error 203, as the program does, and no exception.
const starved = standwaveGlue({_malloc: () => 0, _free: () => {}, HEAPU8: new Uint8Array(0)});
const refused = starved({answers: Buffer.from("10\n"), measurementName: "m", measurement: example, chartName: ""});
if (refused.exitCode === 203 && refused.fault.location === "0001:0040") {
  ++passed;
} else {
  ++failed;
  console.log("FAILED no memory for the inputs:", JSON.stringify(refused.fault));
}

// The warnings the cases above do not meet, as the program words them: each
// has its Romanian text on the page, with the figures it names.
const unmet = [
  ["rejected-nonpositive-extremes", "3 candidates were dropped for a maximum or minimum of 0 or less, which has no " +
   "root under the detector's law N = 2, at samples 11-21, 30-41 and 50-60", "N = 2"],
  ["alternative-abandoned", "an alternative contrast fell outside (0, 1), so the alternative series is abandoned and " +
   "equal to k", "(0, 1)"],
  ["second-number", "121 lines of readings hold a second number (the first at sample 7), which is not read: only a " +
   "line's first number is the reading; for a table of positions and readings, 'standwave convert --column 2' makes " +
   "a measurement file of the readings", "121 de linii"],
  ["clipped", "80 readings stand at the highest value, 1.15 (flat tops): the detector saturated or the recording was " +
   "cut at a ceiling, so the maxima are not the pattern's", "80 de citiri"],
  ["gain-drift", "the readings' level changes by 40 % along the record and their ripple with it (by 38 %): the " +
   "detector's gain drifted, so early and late periods differ", "38 %"],
  ["offset-drift", "the readings' mean level changes by 25 % along the record while their ripple does not (2 %): the " +
   "detector's zero drifted, which biases every contrast", "(2 %)"],
  ["noisy", "the readings' noise is about 8 % of the pattern's ripple, so the walk's extremes are the noise's, not " +
   "the pattern's: try --smooth 9 (or --distance auto)", "--smooth 9"],
  ["impedance-not-read", "the load's impedance could not be read: its reflection comes to 1 or more at the load",
   "1 sau mai mult"],
  ["detector-law", "the pattern's shape fits a linear detector better than the law the run assumes (its minima are " +
   "sharper than its maxima): try --detector linear", "--detector linear"],
];
for (const [code, text, figure] of unmet) {
  const romanian = languages.warning("ro", code, text);
  if (!/în engleză/.test(romanian) && romanian.includes(figure)) {
    ++passed;
  } else {
    ++failed;
    console.log(`FAILED the warning ${code} in Romanian: ${romanian}`);
  }
}

console.log("exit codes of the cases:", [...exitCodes].map(([code, count]) => `${code} x${count}`).join(", "));
console.log("warnings met:", [...warningCodes].sort().join(", "));
console.log(romanian ? `runs whose Romanian warnings or explanation were set against the console's: ${romanianCompared}`
                     : `the console's Romanian not compared: no catalog in ${catalogs}`);
console.log(`complete runs with a JSON file: ${exportedSeen.json}, with a CSV file: ${exportedSeen.csv}`);
console.log(`web module against the native program: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
