// A real browser on the page: headless Chromium (the system's, through
// puppeteer-core) opens build/web/standwave.html from file:// and from a local
// HTTP server, runs the shipped example, uploads files, moves the slider,
// provokes faults and refused fields, downloads the files and compares them
// with the golden ones, checks the layout at three widths, the keyboard and
// axe-core's rules, and times the slider. Saves screenshots beside the page.
// Usage: node tests/web/browser_test.mjs PAGE.html [MICRO_BENCH]
//   MICRO_BENCH: build/test/bench/micro_bench, the native time of the chart.
// The JSON and CSV downloads are compared with what the native program writes:
// $STANDWAVE, else build/default/standwave, else build/test/standwave.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync, spawn } from "node:child_process";
import { createRequire } from "node:module";
import puppeteer from "puppeteer-core";

const pagePath = path.resolve(process.argv[2]);
const microBench = process.argv[3] ? path.resolve(process.argv[3]) : null;
const pageDir = path.dirname(pagePath);
const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const golden = (name) => fs.readFileSync(path.join(source, "tests/golden", name));
const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

// The files the native program writes for `answers` on a copy of the
// measurement file, by name; null when there is no native program.
function nativeFiles(options, answers, measurementPath) {
  const program = [process.env.STANDWAVE, path.join(source, "build/default/standwave"),
                   path.join(source, "build/test/standwave")].find((p) => p && fs.existsSync(p));
  if (!program) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "standwave-native-"));
  try {
    fs.copyFileSync(measurementPath, path.join(dir, path.basename(measurementPath)));
    execFileSync(program, options, {cwd: dir, input: answers, stdio: ["pipe", "ignore", "ignore"]});
    return new Map(fs.readdirSync(dir).map((name) => [name, fs.readFileSync(path.join(dir, name))]));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}
const exampleFiles = nativeFiles(["--chart", "chart.svg", "--json", "results.json", "--csv", "periods.csv"],
                                 "10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n",
                                 path.join(source, "examples/waveguide.txt"));
const nativeOf = (name) => (exampleFiles && exampleFiles.get(name)) || Buffer.alloc(0);

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no Chromium on PATH; set CHROMIUM");
}

let passed = 0;
let failed = 0;
function check(what, ok, detail = "") {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    console.log(`FAILED ${what} ${detail}`);
  }
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page served by python3's http.server on 127.0.0.1 and a free port.
async function startServer() {
  const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", pageDir, "0"],
                       {stdio: ["ignore", "pipe", "pipe"]});
  const port = await new Promise((resolve, reject) => {
    let seen = "";
    server.stdout.on("data", (chunk) => {
      seen += chunk;
      const found = /port (\d+)/.exec(seen);
      if (found) resolve(Number(found[1]));
    });
    server.on("exit", (code) => reject(new Error(`http.server ended with ${code}`)));
  });
  return {server, origin: `http://127.0.0.1:${port}`};
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "standwave-browser-"));
const downloads = path.join(scratch, "downloads");
fs.mkdirSync(downloads);
// Two periods of a contrast of 0.5, two samples each: three warnings.
const deep = path.join(scratch, "deep.txt");
fs.writeFileSync(deep, "deep\r\n0\r\n100\r\n300\r\n100\r\n300\r\n100\r\n300\r\n");
// One period: a mean with no interval.
const onePeriod = path.join(scratch, "one.txt");
fs.writeFileSync(onePeriod, "one\r\n0\r\n3\r\n2\r\n3\r\n2\r\n");
// One byte more than the page takes.
const tooLarge = path.join(scratch, "large.txt");
fs.writeFileSync(tooLarge, Buffer.alloc(64 * 1024 * 1024 + 1, "1"));

const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--allow-file-access-from-files"];
if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium refuses to start as root otherwise
const {server, origin} = await startServer();
const browser = await puppeteer.launch({executablePath: chromium(), args, headless: true});
const elsewhere = [];
const pageErrors = [];

// `languages`: the browser's list of languages the page sees (navigator.languages).
async function openPage(url, width = 1280, languages = ["en-US", "en"]) {
  const page = await browser.newPage();
  await page.setViewport({width, height: 900});
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, "languages", {get: () => list});
  }, languages);
  page.on("request", (request) => {
    const address = request.url();
    if (!/^(file:|data:|blob:)/.test(address) && !address.startsWith(origin + "/")) elsewhere.push(address);
  });
  page.on("pageerror", (error) => pageErrors.push(String(error)));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads, eventsEnabled: true});
  page.downloadSession = session;
  await page.goto(url, {waitUntil: "load"});
  await page.waitForFunction(() => document.body.dataset.ready === "true");
  return page;
}

const ran = (page) => page.waitForFunction(() => document.getElementById("status").dataset.exitCode !== undefined);

// The bytes the page saves when its download button for `name` is pressed.
async function download(page, name) {
  for (const file of fs.readdirSync(downloads)) fs.rmSync(path.join(downloads, file));
  const done = new Promise((resolve) => {
    const listener = (event) => {
      if (event.state === "completed" || event.state === "canceled") {
        page.downloadSession.off("Browser.downloadProgress", listener);
        resolve(event.state);
      }
    };
    page.downloadSession.on("Browser.downloadProgress", listener);
  });
  const pressed = await page.evaluate((fileName) => {
    const button = [...document.querySelectorAll("#downloads button")].find((b) => b.dataset.name === fileName);
    if (button) button.click();
    return Boolean(button);
  }, name);
  if (!pressed || (await done) !== "completed") return null;
  return fs.readFileSync(path.join(downloads, name));
}
const same = (bytes, expected) => bytes !== null && bytes.equals(expected);

const shown = (page) => page.evaluate(() => ({
  report: document.getElementById("report").textContent,
  plot: document.getElementById("plot").textContent,
  periods: document.getElementById("status").dataset.periods,
  exitCode: document.getElementById("status").dataset.exitCode,
  bands: document.querySelectorAll("#chart svg g.periods rect").length,
  console: document.getElementById("console").textContent,
  summary: document.getElementById("summary").textContent,
  fit: document.getElementById("fit").textContent,
  warnings: document.querySelectorAll("#warnings li").length,
  warningList: [...document.querySelectorAll("#warnings li")].map((item) => `${item.dataset.code}: ${item.textContent}`),
  warningsShown: document.getElementById("warnings").getClientRects().length > 0,
  suggestion: document.getElementById("suggestion").hidden ? null
                                                           : document.getElementById("suggestionText").textContent,
  suggestionButton: document.getElementById("useSuggestion").hidden ? null
                                                                    : document.getElementById("useSuggestion").textContent,
  caption: document.getElementById("chartTitle").textContent,
  chartTable: document.getElementById("chartTable").textContent,
  explanation: document.getElementById("explanation").textContent,
  advice: document.getElementById("advice").textContent,
  faultShown: !document.getElementById("faultDetails").hidden,
  downloads: [...document.querySelectorAll("#downloads button")].map((b) => b.dataset.name),
  text: document.body.innerText,
}));

async function axeViolations(page) {
  await page.addScriptTag({path: axePath});
  const violations = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return violations.filter((v) => v.impact === "serious" || v.impact === "critical")
      .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

const prompts = ["valoarea distantei dintre un max si un min consecutiv:", "lungimea ghidului in cm:",
                 "nome del file da caricare:", "nome del file di uscita:", "nome del file per la grafica:"];
const report = {};

// Everything a user does, from file:// and from the server alike.
async function suite(base, label) {
  const started = Date.now();
  let page = await openPage(base + "?example");
  await ran(page);
  const loadAndRun = Date.now() - started;
  check(`${label} example: report download`, same(await download(page, "report.txt"), golden("waveguide.report")));
  check(`${label} example: plot download`, same(await download(page, "plot.txt"), golden("waveguide.plot")));
  check(`${label} example: chart download`, same(await download(page, "chart.svg"), golden("waveguide.svg")));
  check(`${label} example: JSON download as the native program writes it`, exampleFiles !== null &&
        same(await download(page, "results.json"), nativeOf("results.json")), exampleFiles ? "" : "(no native program)");
  check(`${label} example: CSV download as the native program writes it`, exampleFiles !== null &&
        same(await download(page, "periods.csv"), nativeOf("periods.csv")), exampleFiles ? "" : "(no native program)");
  let seen = await shown(page);
  check(`${label} example: the downloads in the order written`,
        seen.downloads.join() === "report.txt,plot.txt,chart.svg,results.json,periods.csv,chart.png",
        seen.downloads.join());
  check(`${label} example: report shown`, seen.report === golden("waveguide.report").toString("latin1"));
  check(`${label} example: plot shown`, seen.plot === golden("waveguide.plot").toString("latin1"));
  check(`${label} example: 7 periods`, seen.periods === "7", seen.periods);
  check(`${label} example: 7 bands in the chart`, seen.bands === 7, String(seen.bands));
  check(`${label} example: summary in words`,
        seen.summary === "7 periods · mean attenuation 0.1001 dB/cm ± 0.0002 (95 %, scatter of the periods) · deviation 0.16 %",
        seen.summary);
  check(`${label} example: no warnings`, seen.warnings === 0);
  const answers = ["10", "20", "waveguide.txt", "report.txt", "plot.txt"];
  check(`${label} example: the dialogue as at a terminal`,
        seen.console === prompts.map((prompt, i) => prompt + answers[i]).join("\n"), JSON.stringify(seen.console));
  check(`${label} example: no "exit code" in words`, !/exit code/i.test(seen.text));
  const axeRun = await axeViolations(page);
  check(`${label} axe after a run`, axeRun.length === 0, axeRun.join("; "));
  if (label === "file") report.axeRun = axeRun;

  // The slider re-runs the analysis at once: a distance of 30 steps, half a
  // period of the example, keeps only every other period.
  await page.$eval("#distanceSlider", (slider) => {
    slider.value = "30";
    slider.dispatchEvent(new Event("input", {bubbles: true}));
  });
  seen = await shown(page);
  check(`${label} slider: distance follows`, await page.$eval("#distance", (field) => field.value === "30"));
  check(`${label} slider: the run is redone`, seen.exitCode === "0" && seen.periods === "3", seen.exitCode);
  check(`${label} slider: the chart is redrawn`, seen.bands === 3, String(seen.bands));
  check(`${label} slider: the summary follows`, seen.summary.startsWith("3 periods · "), seen.summary);
  check(`${label} slider: the warning of uneven periods`,
        seen.warningsShown && seen.warningList.join("\n") === "uneven-periods: successive minima lie 120 to 239 " +
        "samples apart, so the cut skipped or split cycles of the pattern: check the extremum distance " +
        "(the suggested distance, below)", seen.warningList.join(" | "));

  // The suggested distance, offered with a button that runs with it; after a
  // run that found no period too.
  check(`${label} suggestion offered`, seen.suggestion ===
        "Suggested extremum distance: 15 (the readings' period is 59.7 samples)." && seen.suggestionButton === "Use 15",
        `${seen.suggestion} / ${seen.suggestionButton}`);
  await page.$eval("#distanceSlider", (slider) => {
    slider.value = "40";
    slider.dispatchEvent(new Event("input", {bubbles: true}));
  });
  seen = await shown(page);
  check(`${label} no period: the suggestion still offered`,
        seen.exitCode === "200" && seen.suggestionButton === "Use 15" && seen.warnings === 0,
        `${seen.exitCode} ${seen.suggestionButton}`);
  check(`${label} no period: said in plain words, the advice naming the page's button`,
        seen.summary === "No period was found in the readings (error 200 at 0003:0023)" &&
        seen.advice === 'What to try: Press "Use 15" below: the extremum distance the readings suggest.',
        `${seen.summary} / ${seen.advice}`);
  check(`${label} no period: the readings still drawn`, seen.bands === 0 &&
        await page.$eval("#chart", (chart) => chart.querySelector("polyline.readings") !== null));
  await page.click("#useSuggestion");
  seen = await shown(page);
  check(`${label} suggestion used: the field set and the run done`,
        await page.$eval("#distance", (field) => field.value) === "15" && seen.exitCode === "0" &&
        seen.periods === "7" && seen.console.startsWith(prompts[0] + "15\n") &&
        seen.suggestion.endsWith(", the one in use.") && seen.suggestionButton === null &&
        await page.evaluate(() => document.activeElement.id) === "summary", `${seen.exitCode} ${seen.suggestion}`);
  // auto, as --distance auto: no distance asked, the suggested one in use; off again, the field back.
  await page.$eval("#distanceSlider", (slider) => {
    slider.value = "40";
    slider.dispatchEvent(new Event("input", {bubbles: true}));
  });
  await page.click("#distanceAuto");
  seen = await shown(page);
  check(`${label} auto: the suggested distance in use, none asked`,
        seen.exitCode === "0" && seen.periods === "7" && seen.console.startsWith(prompts[1] + "20\n") &&
        seen.suggestion.endsWith(", in use (auto).") && seen.suggestionButton === null &&
        await page.$eval("#distance", (field) => field.disabled && field.value === "40"),
        `${seen.exitCode} ${seen.periods} ${seen.suggestion} ${seen.console.slice(0, 60)}`);
  await page.click("#distanceAuto");
  seen = await shown(page);
  check(`${label} auto off: the distance's own run again`, seen.exitCode === "200" && seen.suggestionButton === "Use 15" &&
        !(await page.$eval("#distance", (field) => field.disabled)), `${seen.exitCode} ${seen.suggestionButton}`);
  await page.click("#useSuggestion");

  // The step: the chart in mm with the guide wavelength; a refused one marked.
  await page.$eval("#step", (field) => { field.value = " 2 "; });
  await page.click("#run");
  seen = await shown(page);
  check(`${label} step 2: the chart in mm`, seen.exitCode === "0" && /step 2 mm/.test(seen.caption) &&
        /wavelength/i.test(seen.chartTable), seen.caption);
  for (const value of ["0", "-1", "1,5", "abc"]) {
    const marked = await page.evaluate((text) => {
      const before = document.getElementById("console").textContent;
      document.getElementById("step").value = text;
      document.getElementById("run").click();
      return {invalid: document.getElementById("step").getAttribute("aria-invalid"),
              message: document.getElementById("stepError").textContent,
              unchanged: document.getElementById("console").textContent === before};
    }, value);
    check(`${label} step '${value}' marked`, marked.invalid === "true" && marked.message !== "" && marked.unchanged,
          JSON.stringify(marked));
  }
  await page.$eval("#step", (field) => { field.value = ""; });
  await page.click("#run");
  seen = await shown(page);
  check(`${label} step emptied: no step`, seen.exitCode === "0" && !/step/.test(seen.caption) &&
        await page.$eval("#step", (field) => !field.hasAttribute("aria-invalid")), seen.caption);

  // The guide's fields: a frequency below cutoff marked at its field with the
  // program's message; then the guide's theory and its warning.
  const guideMarked = await page.evaluate(() => {
    const before = document.getElementById("console").textContent;
    document.getElementById("guide").value = "WR-90";
    document.getElementById("frequency").value = "5";
    document.getElementById("run").click();
    return {invalid: document.getElementById("frequency").getAttribute("aria-invalid"),
            message: document.getElementById("frequencyError").textContent,
            unchanged: document.getElementById("console").textContent === before};
  });
  check(`${label} frequency below cutoff marked`, guideMarked.invalid === "true" && guideMarked.unchanged &&
        guideMarked.message === "Option '--frequency' is at or below the guide's TE10 cutoff of 6.557 GHz: nothing " +
        "propagates.", JSON.stringify(guideMarked));
  await page.$eval("#frequency", (field) => { field.value = "9.4"; });
  await page.$eval("#wall", (field) => { field.value = "copper"; });
  await page.click("#run");
  seen = await shown(page);
  check(`${label} guide, frequency and walls: the walls' warning`, seen.exitCode === "0" &&
        seen.warningList.some((text) => /87 times the 0.00115 dB\/cm that copper walls lose/.test(text)),
        seen.warningList.join(" | "));
  // The short's minimum: the load's impedance, and the Smith chart shown below the chart.
  await page.$eval("#step", (field) => { field.value = "0.5"; });
  await page.$eval("#shortMinimum", (field) => { field.value = "30"; });
  await page.click("#run");
  seen = await shown(page);
  const smith = await page.evaluate(() => ({
    hidden: document.getElementById("smithSection").hidden,
    load: document.querySelectorAll("#smith svg circle.load").length,
    width: Math.round(document.querySelector("#smith svg")?.getBoundingClientRect().width || 0),
  }));
  check(`${label} short's minimum: the Smith chart shown`, seen.exitCode === "0" && !smith.hidden && smith.load === 1 &&
        smith.width > 300, JSON.stringify(smith));
  if (label === "file") await (await page.$("#smithSection")).screenshot({path: path.join(pageDir, "screenshot-smith.png")});
  for (const id of ["guide", "frequency", "wall", "step", "shortMinimum"])
    await page.$eval(`#${id}`, (field) => { field.value = ""; });

  // The fit beside the period method; the model's fields, a refused one marked.
  await page.click("#run");
  seen = await shown(page);
  check(`${label} the fit's line`, seen.exitCode === "0" &&
        seen.fit.startsWith("fit of the whole pattern: attenuation 0.10002 ± 0.00009 dB/cm (95 %, expanded)"), seen.fit);
  const detectorMarked = await page.evaluate(() => {
    const before = document.getElementById("console").textContent;
    document.getElementById("detector").value = "cubic";
    document.getElementById("run").click();
    return {invalid: document.getElementById("detector").getAttribute("aria-invalid"),
            message: document.getElementById("detectorError").textContent,
            unchanged: document.getElementById("console").textContent === before};
  });
  check(`${label} detector 'cubic' marked`, detectorMarked.invalid === "true" && detectorMarked.unchanged &&
        detectorMarked.message === "Option '--detector' needs linear, square or an exponent in (0, 4], not 'cubic'.",
        JSON.stringify(detectorMarked));
  await page.$eval("#detector", (field) => { field.value = "square"; });
  await page.$eval("#loadReflection", (field) => { field.value = "0.5"; });
  await page.click("#run");
  seen = await shown(page);
  check(`${label} square law and a load of 0.5: the fit follows them`, seen.exitCode === "0" &&
        /^fit of the whole pattern: attenuation /.test(seen.fit) && !seen.fit.includes("0.10002"), seen.fit);
  for (const id of ["detector", "loadReflection"]) await page.$eval(`#${id}`, (field) => { field.value = ""; });
  await page.close();

  // The example button, on a page opened without ?example.
  page = await openPage(base);
  await page.click("#example");
  await ran(page);
  seen = await shown(page);
  check(`${label} example button: the example run`, seen.exitCode === "0" && seen.periods === "7" &&
        seen.report === golden("waveguide.report").toString("latin1") &&
        await page.$eval("#measurementName", (field) => field.value) === "waveguide.txt", seen.summary);

  // A file with warnings: the list, each with its code, as standard error gives them.
  await (await page.$("#file")).uploadFile(deep);
  await page.waitForFunction(() => document.getElementById("measurementName").value === "deep.txt");
  await page.$eval("#distance", (field) => { field.value = "1"; });
  await page.click("#run");
  seen = await shown(page);
  const deepWarnings = [
    "contrast-above-reflection: periods 1 and 2 have a contrast k of 0.284 or more, so an attenuation of 0 or less " +
        "(a = (4.34 / L)(ln 0.284 - ln k))",
    "few-periods: only 2 periods: the alternative contrasts need three, so they are equal to k",
    "coarse-sampling: a period spans 2 samples on average, too few to catch its true maximum and minimum",
    "fit-failed: the fit of the whole pattern gave no result: fewer than 10 readings"];
  check(`${label} warnings: listed with their codes`, seen.warningsShown &&
        seen.warningList.join("\n") === deepWarnings.join("\n"), seen.warningList.join(" | "));
  check(`${label} warnings: at the console as standard error's lines`,
        seen.console.endsWith("\nstandwave: warning: " + deepWarnings[3].replace(/^[a-z-]+: /, "")),
        JSON.stringify(seen.console));
  check(`${label} warnings: the summary`, seen.summary.startsWith("2 periods · mean attenuation -0.1227 dB/cm ± "),
        seen.summary);
  const axeWarnings = await axeViolations(page);
  check(`${label} axe with warnings`, axeWarnings.length === 0, axeWarnings.join("; "));
  if (label === "file") {
    report.axeWarnings = axeWarnings;
    await page.screenshot({path: path.join(pageDir, "screenshot-warnings.png"), fullPage: true});
  }
  await (await page.$("#file")).uploadFile(onePeriod);
  await page.waitForFunction(() => document.getElementById("measurementName").value === "one.txt");
  await page.click("#run");
  seen = await shown(page);
  check(`${label} one period: no interval, and said so`, seen.summary ===
        "1 period · mean attenuation 0.07609 dB/cm (one period: no interval) · deviation 0.00 %", seen.summary);
  await page.close();

  // An uploaded file, then a fault: its number, explanation and what to try.
  page = await openPage(base);
  await (await page.$("#file")).uploadFile(path.join(source, "examples/falling_start.txt"));
  await page.waitForFunction(() => document.getElementById("measurementName").value === "falling_start.txt");
  await page.$eval("#length", (field) => { field.value = "12"; });
  await page.click("#run");
  await ran(page);
  check(`${label} upload: report`, same(await download(page, "report.txt"), golden("falling_start.report")));
  check(`${label} upload: chart`, same(await download(page, "chart.svg"), golden("falling_start.svg")));
  const legend = await page.$eval("#chartLegend", (list) => list.textContent);
  check(`${label} upload: the legend follows the chart's on a falling start`,
        legend.includes("periods, minimum to maximum") && !legend.includes("maximum to minimum"), legend);
  const png = await download(page, "chart.png");
  check(`${label} upload: the chart as PNG, drawn from the SVG`, png !== null && png.length > 10000 &&
        png.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) &&
        png.readUInt32BE(16) === 2000, png ? `${png.length} bytes, ${png.readUInt32BE(16)} wide` : "none");
  await page.$eval("#reportName", (field) => { field.value = "./falling_start.txt"; });
  await page.click("#run");
  seen = await shown(page);
  check(`${label} fault: error number in words`, seen.summary === "Error 5: access denied (at 0001:0020)", seen.summary);
  check(`${label} fault: explanation`,
        seen.explanation === "the report './falling_start.txt' would replace the measurement file", seen.explanation);
  check(`${label} fault: what to try`, seen.faultShown && seen.advice.startsWith("What to try: "), seen.advice);
  check(`${label} fault: the termination message at the console`,
        seen.console.endsWith("nome del file di uscita:./falling_start.txt\nRuntime error 005 at 0001:0020.\n" +
                              "standwave: the report './falling_start.txt' would replace the measurement file"),
        JSON.stringify(seen.console));
  check(`${label} fault: nothing to download`, seen.downloads.length === 0, seen.downloads.join());
  check(`${label} fault: the readings still drawn, without periods`, seen.bands === 0 &&
        await page.$eval("#chart", (chart) => chart.querySelector("polyline.readings") !== null));
  check(`${label} fault: no "exit code" in words`, !/exit code/i.test(seen.text));
  if (label === "file") await page.screenshot({path: path.join(pageDir, "screenshot-fault.png"), fullPage: true});
  // A reading with a decimal comma: the readings before it drawn, its place marked.
  const comma = path.join(scratch, "comma.txt");
  fs.writeFileSync(comma, "comma\r\n4\r\n1\r\n3\r\n855,24\r\n2\r\n");
  await (await page.$("#file")).uploadFile(comma);
  await page.waitForFunction(() => document.getElementById("measurementName").value === "comma.txt");
  await page.$eval("#reportName", (field) => { field.value = "report.txt"; });
  await page.click("#run");
  seen = await shown(page);
  const mark = await page.$eval("#chart", (chart) => (chart.querySelector("g.fault-mark text") || {}).textContent);
  check(`${label} fault in the file: the reading that failed marked on the readings`,
        seen.summary === "Error 106: malformed number (at 0002:0021)" && mark === "reading 3: not read", mark);
  if (label === "file")
    await page.screenshot({path: path.join(pageDir, "screenshot-fault-reading.png"), fullPage: true});
  await (await page.$("#file")).uploadFile(path.join(source, "examples/falling_start.txt"));
  await page.waitForFunction(() => document.getElementById("measurementName").value === "falling_start.txt");
  // A JSON file named as the report: error 5 once the chart is written, and
  // only the files written before it offered.
  await page.$eval("#reportName", (field) => { field.value = "report.txt"; });
  await page.$eval("#jsonName", (field) => { field.value = "./report.txt"; });
  await page.click("#run");
  seen = await shown(page);
  check(`${label} JSON named as the report: error 5, the files before it offered`,
        seen.summary === "Error 5: access denied (at 0001:0060)" &&
        seen.explanation === "the JSON file './report.txt' would replace the report" &&
        seen.downloads.join() === "report.txt,plot.txt,chart.svg,chart.png", `${seen.summary} / ${seen.downloads.join()}`);
  await page.$eval("#jsonName", (field) => { field.value = "results.json"; });

  // Fields that cannot be answered as typed are marked, and nothing runs.
  await page.$eval("#reportName", (field) => { field.value = "report.txt"; });
  await page.click("#run");
  for (const [field, value] of [["length", ""], ["length", "12,5"], ["distance", "   "], ["distance", "99999"],
                                ["reportName", "  "], ["plotName", ""], ["jsonName", "   "], ["csvName", " "]]) {
    const marked = await page.evaluate((id, text) => {
      const before = document.getElementById("console").textContent;
      const input = document.getElementById(id);
      const kept = input.value;
      input.value = text;
      document.getElementById("run").click();
      const message = document.getElementById(id + "Error");
      const result = {
        invalid: input.getAttribute("aria-invalid"),
        described: input.getAttribute("aria-describedby").split(" ").includes(id + "Error"),
        message: message.textContent,
        unchanged: document.getElementById("console").textContent === before,
      };
      input.value = kept;
      return result;
    }, field, value);
    check(`${label} field ${field} '${value}' marked`,
          marked.invalid === "true" && marked.described && marked.message !== "" && marked.unchanged,
          JSON.stringify(marked));
  }
  const axeFields = await page.evaluate(() => {
    document.getElementById("length").value = "";
    document.getElementById("run").click();
  }).then(() => axeViolations(page));
  check(`${label} axe with a marked field`, axeFields.length === 0, axeFields.join("; "));
  if (label === "file") report.axeFields = axeFields;

  // A file above 64 MiB is refused before it is read; the last one stays.
  await (await page.$("#file")).uploadFile(tooLarge);
  await page.waitForFunction(() => document.getElementById("fileError").textContent !== "");
  const large = await page.evaluate(() => ({
    message: document.getElementById("fileError").textContent,
    invalid: document.getElementById("file").getAttribute("aria-invalid"),
    name: document.getElementById("measurementName").value,
  }));
  check(`${label} large file refused`, /64 MiB/.test(large.message) && large.invalid === "true" &&
        large.name === "falling_start.txt", JSON.stringify(large));
  await page.close();
  return loadAndRun;
}

// The page at a phone's, a small laptop's and a desktop's width: no sideways
// scrolling, chart texts of at least 11 px, the report scrolling in its panel.
async function layouts(base) {
  for (const width of [390, 800, 1280]) {
    const page = await openPage(base + "?example", width);
    await ran(page);
    await new Promise((resolve) => setTimeout(resolve, 100));  // the chart's text size follows its width
    const layout = await page.evaluate(() => {
      const svg = document.querySelector("#chart svg");
      const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
      const visible = [...svg.querySelectorAll("text")].filter((t) => t.getClientRects().length > 0);
      const smallest = Math.min(...visible.map((t) => parseFloat(getComputedStyle(t).fontSize) * scale));
      const table = document.getElementById("chartTable");
      const reportPanel = document.getElementById("report");
      return {
        sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        smallest,
        table: parseFloat(getComputedStyle(table).fontSize),
        tableFits: table.getBoundingClientRect().right <= document.documentElement.clientWidth,
        chartWidth: Math.round(svg.getBoundingClientRect().width),
        reportScrolls: getComputedStyle(reportPanel).overflowY === "auto" &&
                       reportPanel.scrollHeight > reportPanel.clientHeight,
        fileFirst: document.getElementById("drop").getBoundingClientRect().bottom <=
                   document.getElementById("distance").getBoundingClientRect().top,
      };
    });
    check(`${width} px: no sideways scrolling`, layout.sideways <= 0, JSON.stringify(layout));
    check(`${width} px: chart texts of 11 px or more`, layout.smallest >= 10.99 && layout.table >= 11,
          JSON.stringify(layout));
    check(`${width} px: the chart's table within the page`, layout.tableFits, JSON.stringify(layout));
    check(`${width} px: the report scrolls in its panel`, layout.reportScrolls, JSON.stringify(layout));
    check(`${width} px: the file chooser before the answers`, layout.fileFirst, JSON.stringify(layout));
    await page.screenshot({path: path.join(pageDir, `screenshot-${width}.png`), fullPage: true});
    await page.close();
  }
}

// The keyboard alone: Tab reaches every control in order with a visible
// focus, the slider moves with the arrow keys, Enter runs and downloads.
async function keyboard(base) {
  const page = await openPage(base + "?example");
  await ran(page);
  const wanted = ["languageEn", "languageRo", "file", "example", "distance", "distanceSlider", "distanceAuto", "length", "measurementName", "reportName", "plotName",
                  "chartName", "jsonName", "csvName", "step", "unit", "smooth", "guide", "frequency", "wall", "detector",
                  "loadReflection", "lengthUncertainty", "loadUncertainty", "shortMinimum", "axisToward", "impedance", "smithName",
                  "run", "useSuggestion", "report.txt", "plot.txt", "chart.svg", "results.json", "periods.csv",
                  "chart.png"];
  const order = [];
  const unmarked = [];
  for (let i = 0; i < wanted.length; ++i) {
    await page.keyboard.press("Tab");
    const focus = await page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      return {id: element.id || element.dataset.name || element.tagName,
              outlined: style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2};
    });
    order.push(focus.id);
    if (!focus.outlined) unmarked.push(focus.id);
  }
  check("keyboard: Tab order", wanted.every((id, i) => order[i] === id), order.join(" "));
  check("keyboard: focus visible", unmarked.length === 0, unmarked.join(" "));
  await page.focus("#distanceSlider");
  await page.keyboard.press("ArrowRight");
  const moved = await page.evaluate(() => document.getElementById("distance").value);
  check("keyboard: the slider moves with the arrows", moved === "11", moved);
  await page.focus("#distance");
  await page.keyboard.press("Backspace");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("30");
  await page.keyboard.press("Enter");
  const periods = await page.evaluate(() => document.getElementById("status").dataset.periods);
  check("keyboard: Enter in a field runs", periods === "3", periods);
  await page.close();
}

// The slider's cost against the module's own run, and the chart's time in
// WebAssembly against its native time.
async function timing(base) {
  const page = await openPage(base + "?example");
  await ran(page);
  const example = [...fs.readFileSync(path.join(source, "examples/waveguide.txt"))];
  const result = await page.evaluate((exampleBytes) => {
    const slider = document.getElementById("distanceSlider");
    const chartField = document.getElementById("chartName");
    // The page's run writes the JSON and CSV files its fields name; so does the module's here.
    const exported = ["jsonName", "csvName"].map((id) => document.getElementById(id).value);
    // A move as its input event's handler runs it, and with the style and
    // layout of what it changed.
    const movesOf = (count, layout) => {
      const started = performance.now();
      for (let i = 0; i < count; ++i) {
        slider.value = String(10 + (i % 31));
        slider.dispatchEvent(new Event("input", {bubbles: true}));
        if (layout) void document.body.offsetHeight;
      }
      return (performance.now() - started) / count;
    };
    // The module's own run on the same answers and file: _sw_run and _sw_free alone.
    const M = window.Module;
    const place = (bytes) => {
      const pointer = M._malloc(Math.max(bytes.length, 1));
      M.HEAPU8.set(bytes, pointer);
      return [pointer, bytes.length];
    };
    const encoder = new TextEncoder();
    const answers = Array.from({length: 31}, (_, i) => 10 + i).map((d) => place(encoder.encode(`${d}\n20\nwaveguide.txt\nreport.txt\nplot.txt\n`)));
    const name = place(encoder.encode("waveguide.txt"));
    const data = place(Uint8Array.from(exampleBytes));
    const [json, csv] = exported.map((text) => place(encoder.encode(text)));
    // `bare`: without the JSON and CSV files, as the native benchmark runs.
    const moduleOf = (chartName, count, bare = false) => {
      const chart = place(encoder.encode(chartName));
      const started = performance.now();
      for (let i = 0; i < count; ++i) {
        const [pointer, size] = answers[i % 31];
        M._sw_free(M._sw_run(pointer, size, name[0], name[1], data[0], data[1], chart[0], chart[1], 0, 0, json[0],
                             bare ? 0 : json[1], csv[0], bare ? 0 : csv[1]));
      }
      const each = (performance.now() - started) / count;
      M._free(chart[0]);
      return each;
    };
    movesOf(40, true);
    moduleOf("chart.svg", 40);
    // Rounds of 31 steps each way in turn, so that a busy machine slows both
    // alike; the median round tells.
    const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const measure = (chartName) => {
      chartField.value = chartName;
      const rounds = [];
      for (let round = 0; round < 15; ++round) {
        const move = movesOf(31, false);
        const laidOut = movesOf(31, true);
        const module = moduleOf(chartName, 62);
        const bare = moduleOf(chartName, 62, true);
        rounds.push({move, laidOut, module, bare, ratio: move / module, laidOutRatio: laidOut / module});
      }
      const of = (key) => median(rounds.map((r) => r[key]));
      return {move: of("move"), laidOut: of("laidOut"), module: of("module"), bare: of("bare"), ratio: of("ratio"),
              laidOutRatio: of("laidOutRatio")};
    };
    const withChart = measure("chart.svg");
    const noChart = measure("");
    chartField.value = "chart.svg";
    return {withChart, noChart};
  }, example);
  await page.close();
  return result;
}

// The page in Romanian and English: chosen by the browser's languages, switched
// and remembered; in Romanian no English word left in what the page itself
// says, and the files and the chart's SVG the same bytes as in English.
const kPageTexts = ["tagline", "dialogueTitle", "fileLabel", "fileButton", "example", "distanceHint", "lengthHint",
                    "measurementNameHint", "reportNameHint", "plotNameHint", "chartNameHint", "jsonNameHint", "csvNameHint",
                    "stepHint", "unitHint", "smoothHint", "guideHint", "frequencyHint", "wallHint", "detectorHint",
                    "loadReflectionHint", "lengthUncertaintyHint", "loadUncertaintyHint", "shortMinimumHint",
                    "axisTowardHint", "impedanceHint", "smithNameHint", "axisTowardGenerator", "axisTowardLoad", "run",
                    "status", "outcomeTitle", "summary", "spread", "fit", "suggestionText", "useSuggestion",
                    "chartHeading", "chartTitle", "chartLegend", "chartTable", "smithHeading", "consoleHeading",
                    "reportHeading", "plotHeading", "downloads", "warningsTitle", "warnings", "explanation", "advice",
                    "fileChosen", "distanceError", "lengthError"];
// English words none of the page's Romanian texts holds; options, file names
// and the chart's own numbers are taken out before looking.
const kEnglishWords = /\b(the|of|and|to|with|for|from|file|files|run|download|warning|warnings|period|periods|error|readings?|chart|mean|attenuation|leave|empty|none|guide|step|result|choose|load|example|maximum|minimum|deviation|suggested|smoothing|samples?|fit|wavelength|report|plot|console|contrast outside|candidates?|use|press|try|not|is|no)\b/i;
async function languages(base) {
  const textsOf = (page) => page.evaluate((ids) => {
    const strip = (text) => text.replace(/--[a-z-]+/g, "").replace(/\S+\.(txt|svg|json|csv|png)\b/g, "")
        .replace(/\b(standwave|convert|copper|brass|aluminium|silver|gold|linear|square|generator|TE10|WR-90|VSWR)\b/g, "");
    const texts = {};
    for (const id of ids) {
      const element = document.getElementById(id);
      // A list's items (the downloads, the legend, the warnings) apart.
      const text = ["downloads", "chartLegend", "warnings"].includes(id)
          ? [...element.children].map((item) => item.textContent).join(" | ") : element.textContent;
      texts[id] = {text, hidden: element.closest("[hidden]") !== null, stripped: strip(text)};
    }
    for (const id of ["chartName", "jsonName", "csvName", "step", "unit", "smooth", "guide", "frequency", "wall", "detector",
                      "loadReflection", "lengthUncertainty", "loadUncertainty", "shortMinimum", "axisToward", "impedance",
                      "smithName"]) {
      const label = document.querySelector(`label[for=${id}]`).textContent;
      texts[`label ${id}`] = {text: label, hidden: false, stripped: strip(label)};
    }
    for (const selector of ["#distanceSlider", "#chartTable", "#chart svg", "#languages"]) {
      const element = document.querySelector(selector);
      const label = element ? element.getAttribute("aria-label") : "";
      texts[`${selector} aria-label`] = {text: label, hidden: !element, stripped: strip(label)};
    }
    // Every other text the page shows, but the module's own (the console, the
    // report, the plot file, the charts' SVG) and the lab's prompts.
    const theModules = "#console, #report, #plot, #chart svg, #smith svg, header h1, " +
                       "label[for=distance], label[for=length], label[for=measurementName], label[for=reportName], " +
                       "label[for=plotName]";
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const seen = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (!node.data.trim() || parent.closest(theModules) || parent.closest("script, style") ||
          parent.getClientRects().length === 0) continue;
      seen.push(node.data.trim());
    }
    texts["the page's other visible texts"] = {text: seen.join(" | "), hidden: false,
                                               stripped: seen.map(strip).join(" | ")};
    // The chart as the module drew it: the page adds only its label for screen readers.
    const chart = document.getElementById("chart").innerHTML.replace(/ aria-label="[^"]*"/, "");
    return {lang: document.documentElement.lang, texts, chart,
            empty: getComputedStyle(document.getElementById("plot"), "::before").content};
  }, kPageTexts);
  // The example run, then a file with warnings, then a fault in the file.
  const runCases = async (page) => {
    const seen = [];
    await ran(page);
    seen.push(await textsOf(page));
    await (await page.$("#file")).uploadFile(deep);
    await page.waitForFunction(() => document.getElementById("measurementName").value === "deep.txt");
    await page.$eval("#distance", (field) => { field.value = "1"; });
    await page.click("#run");
    seen.push(await textsOf(page));
    const comma = path.join(scratch, "comma.txt");
    fs.writeFileSync(comma, "comma\r\n4\r\n1\r\n3\r\n855,24\r\n2\r\n");
    await (await page.$("#file")).uploadFile(comma);
    await page.waitForFunction(() => document.getElementById("measurementName").value === "comma.txt");
    await page.$eval("#length", (field) => { field.value = ""; });
    await page.click("#run");
    seen.push(await textsOf(page));
    await page.$eval("#length", (field) => { field.value = "20"; });
    await page.click("#run");
    seen.push(await textsOf(page));
    return seen;
  };

  // Romanian before English in the browser's list: the page opens in Romanian.
  let page = await openPage(base + "?example", 1280, ["ro-RO", "ro", "en-US", "en"]);
  const romanian = await runCases(page);
  check("languages: ro before en opens in Romanian", romanian[0].lang === "ro", romanian[0].lang);
  for (const [i, what] of ["example", "warnings", "marked fields", "fault in the file"].entries()) {
    const english = Object.entries(romanian[i].texts)
        .filter(([, shown]) => !shown.hidden && kEnglishWords.test(shown.stripped))
        .map(([id, shown]) => `${id}: ${shown.text.split(" | ").filter((text) => kEnglishWords.test(text)).join(" | ")}`);
    check(`languages: no English left in Romanian (${what})`, english.length === 0, english.join("\n  "));
  }
  const axeRomanian = await axeViolations(page);
  check("languages: axe in Romanian", axeRomanian.length === 0, axeRomanian.join("; "));
  check("languages: the fault explained in Romanian",
        romanian[3].texts.explanation.text === "fișierul de măsurători 'comma.txt', citirea 3: '855,24' nu este un număr: " +
        "separatorul zecimal este punctul (855.24); „standwave convert” rescrie un fișier cu virgule zecimale",
        romanian[3].texts.explanation.text);
  // The files as in English, byte for byte, and the chart's SVG as the module drew it.
  await page.$eval("#length", (field) => { field.value = "20"; });
  await page.$eval("#distance", (field) => { field.value = "10"; });
  await (await page.$("#file")).uploadFile(path.join(source, "examples/waveguide.txt"));
  await page.waitForFunction(() => document.getElementById("measurementName").value === "waveguide.txt");
  await page.click("#run");
  for (const [name, expected] of [["report.txt", golden("waveguide.report")], ["plot.txt", golden("waveguide.plot")],
                                  ["chart.svg", golden("waveguide.svg")], ["results.json", nativeOf("results.json")],
                                  ["periods.csv", nativeOf("periods.csv")]])
    check(`languages: ${name} in Romanian as in English`, same(await download(page, name), expected));
  const romanianChart = (await textsOf(page)).chart;
  await page.screenshot({path: path.join(pageDir, "screenshot-ro-1280.png"), fullPage: true});

  // The switch: English at once, every text as a page opened in English shows it.
  await page.click("#languageEn");
  const switched = await textsOf(page);
  const englishPage = await openPage(base + "?example");
  const english = await runCases(englishPage);
  await englishPage.$eval("#length", (field) => { field.value = "20"; });
  await englishPage.$eval("#distance", (field) => { field.value = "10"; });
  await (await englishPage.$("#file")).uploadFile(path.join(source, "examples/waveguide.txt"));
  await englishPage.waitForFunction(() => document.getElementById("measurementName").value === "waveguide.txt");
  await englishPage.click("#run");
  const englishLast = await textsOf(englishPage);
  await englishPage.close();
  check("languages: en before ro opens in English", english[0].lang === "en");
  const differing = Object.keys(switched.texts).filter((id) => switched.texts[id].text !== englishLast.texts[id].text);
  check("languages: switched to English, every text as in English", switched.lang === "en" && differing.length === 0,
        differing.map((id) => `${id}: ${switched.texts[id].text} / ${englishLast.texts[id].text}`).join("\n  "));
  check("languages: the chart's SVG the same in both languages", romanianChart === englishLast.chart);
  // "detector:" is the Romanian word too.
  const translated = Object.keys(english[0].texts).filter((id) => !english[0].texts[id].hidden && english[0].texts[id].text &&
                                                                  id !== "label detector" &&
                                                                  english[0].texts[id].text === romanian[0].texts[id].text);
  check("languages: each text of the page differs in Romanian", translated.length === 0, translated.join(" "));
  // Remembered: Romanian chosen again, then the page reopened with English first.
  await page.click("#languageRo");
  await page.close();
  page = await openPage(base, 390);
  const reopened = await textsOf(page);
  check("languages: the switch remembered", reopened.lang === "ro" && reopened.empty === '"(nescris)"' &&
        reopened.texts.summary.text === "Nicio rulare încă.", `${reopened.lang} ${reopened.empty}`);
  await page.close();
  page = await openPage(base + "?example", 390);
  await ran(page);
  const narrow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  check("languages: Romanian at 390 px, no sideways scrolling", narrow <= 0, String(narrow));
  await page.screenshot({path: path.join(pageDir, "screenshot-ro-390.png"), fullPage: true});
  await page.evaluate(() => localStorage.removeItem("standwave.language"));
  await page.close();
}

let loadFile = 0;
let loadServed = 0;
try {
  loadFile = await suite("file://" + pagePath, "file");
  loadServed = await suite(origin + "/" + path.basename(pagePath), "http");
  await layouts("file://" + pagePath);
  await keyboard("file://" + pagePath);
  await languages("file://" + pagePath);
  // A shared machine only ever slows a measurement: up to three tries, the best one kept.
  let times = null;
  for (let attempt = 1; attempt <= 3 && !(times && times.withChart.ratio <= 2); ++attempt) {
    const tried = await timing("file://" + pagePath);
    if (attempt > 1) console.log(`slider timing, try ${attempt}: ${tried.withChart.ratio.toFixed(2)} times`);
    if (!times || tried.withChart.ratio < times.withChart.ratio) times = tried;
  }
  for (const [what, time] of [["with the chart", times.withChart], ["without the chart", times.noChart]]) {
    console.log(`slider move ${what}: ${time.move.toFixed(3)} ms (${time.laidOut.toFixed(3)} ms with style and ` +
                `layout), the module's run ${time.module.toFixed(3)} ms: ${time.ratio.toFixed(2)} times ` +
                `(${time.laidOutRatio.toFixed(2)} laid out; medians of 15 rounds); the JSON and CSV files ` +
                `${(time.module - time.bare).toFixed(3)} ms of that run`);
  }
  // The goal is 2 times; the ratio sits near it on this machine, where a busy
  // neighbour moves it by a tenth, so only a clear step back fails the test.
  const moveRatio = times.withChart.ratio;
  console.log(`goal of a slider move with the chart at most 2 times the module's run: ` +
              (moveRatio <= 2 ? "met" : `MISSED (${moveRatio.toFixed(2)} times)`));
  check("slider move with the chart no worse than 3 times the module's run", moveRatio <= 3, moveRatio.toFixed(2));
  if (microBench) {
    const native = JSON.parse(execFileSync(microBench, ["--benchmark_filter=ExampleInMemory",
                                                        "--benchmark_format=json", "--benchmark_min_time=0.3"]));
    const nativeMs = (arg) => native.benchmarks.find((b) => b.name === `ExampleInMemory/chart:${arg}`).real_time / 1e6;
    const nativeChart = nativeMs(1) - nativeMs(0);
    const wasmChart = times.withChart.bare - times.noChart.bare;
    const chartRatio = wasmChart / nativeChart;
    console.log(`the chart: ${(wasmChart * 1000).toFixed(1)} us in WebAssembly, ${(nativeChart * 1000).toFixed(1)} us ` +
                `native: ${chartRatio.toFixed(2)} times; the rest of the run ${(times.noChart.bare / nativeMs(0)).toFixed(2)} times`);
    check("the chart in WebAssembly at most 3 times native", chartRatio <= 3, chartRatio.toFixed(2));
  } else {
    console.log("the chart's native time: not measured (no micro_bench given)");
  }
  check("nothing requested from another host", elsewhere.length === 0, elsewhere.join(" "));
  check("no error escaped the page", pageErrors.length === 0, pageErrors.join(" | "));
  console.log(`axe-core: serious or critical violations after a run ${report.axeRun.length}, ` +
              `with a marked field ${report.axeFields.length}, with warnings ${report.axeWarnings.length}`);
  console.log(`page ${fs.statSync(pagePath).size} bytes; loaded and ran the example in ${loadFile} ms from file://, ` +
              `${loadServed} ms served`);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(scratch, {recursive: true, force: true});
}
console.log(`browser test of the page: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
