// A real browser on the page: headless Chromium (the system's, through
// puppeteer-core) opens build/web/standwave.html from file://, runs the shipped
// example, uploads a file, moves the slider, and checks what it shows and
// offers for download against the golden files. Saves screenshots beside the page.
// Usage: node tests/web/browser_test.mjs PAGE.html
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import puppeteer from "puppeteer-core";

const pagePath = path.resolve(process.argv[2]);
const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const golden = (name) => fs.readFileSync(path.join(source, "tests/golden", name));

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

const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--allow-file-access-from-files"];
if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium refuses to start as root otherwise
const browser = await puppeteer.launch({executablePath: chromium(), args, headless: true});
try {
  const page = await browser.newPage();
  await page.setViewport({width: 1400, height: 1000});
  const offline = [];
  page.on("request", (request) => {
    if (!request.url().startsWith("file:") && !request.url().startsWith("blob:") &&
        !request.url().startsWith("data:")) offline.push(request.url());
  });
  const url = "file://" + pagePath;
  const started = Date.now();
  await page.goto(url + "?example", {waitUntil: "load"});
  await page.waitForFunction(() => document.getElementById("status").dataset.exitCode !== undefined);
  const loadAndRun = Date.now() - started;

  // The bytes offered for download under each name, read back from the page's blob.
  const download = (name) => page.evaluate(async (fileName) => {
    const link = [...document.querySelectorAll("#downloads a")].find((a) => a.dataset.name === fileName);
    if (!link) return null;
    return Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer()));
  }, name);
  const same = (bytes, expected) => bytes !== null && Buffer.from(bytes).equals(expected);

  check("example: report download", same(await download("report.txt"), golden("waveguide.report")));
  check("example: plot download", same(await download("plot.txt"), golden("waveguide.plot")));
  check("example: chart download", same(await download("chart.svg"), golden("waveguide.svg")));
  const shown = await page.evaluate(() => ({
    report: document.getElementById("report").textContent,
    plot: document.getElementById("plot").textContent,
    periods: document.getElementById("status").dataset.periods,
    bands: document.querySelectorAll("#chart svg g.periods rect").length,
    console: document.getElementById("console").textContent,
  }));
  check("example: report shown", shown.report === golden("waveguide.report").toString("latin1"));
  check("example: plot shown", shown.plot === golden("waveguide.plot").toString("latin1"));
  check("example: 7 periods", shown.periods === "7", shown.periods);
  check("example: 7 bands in the chart", shown.bands === 7, String(shown.bands));
  check("example: the prompts on the console", shown.console.endsWith("nome del file per la grafica:"));
  await page.screenshot({path: path.join(path.dirname(pagePath), "screenshot-example.png"), fullPage: true});

  // The slider re-runs the analysis at once: a distance of 30 steps, half a
  // period of the example, keeps only every other period.
  await page.$eval("#distanceSlider", (slider) => {
    slider.value = "30";
    slider.dispatchEvent(new Event("input", {bubbles: true}));
  });
  const moved = await page.evaluate(() => ({
    distance: document.getElementById("distance").value,
    periods: Number(document.getElementById("status").dataset.periods),
    exitCode: document.getElementById("status").dataset.exitCode,
  }));
  const bandsAfter = await page.evaluate(() => document.querySelectorAll("#chart svg g.periods rect").length);
  check("slider: distance follows", moved.distance === "30");
  check("slider: the run is redone", moved.exitCode === "0" && moved.periods === 3, JSON.stringify(moved));
  check("slider: the chart is redrawn", bandsAfter === 3, String(bandsAfter));
  await page.screenshot({path: path.join(path.dirname(pagePath), "screenshot-slider.png"), fullPage: true});

  // An uploaded file, and a fault: the program's message and explanation, no download.
  await page.goto(url, {waitUntil: "load"});
  await page.waitForFunction(() => document.body.dataset.ready === "true");
  const input = await page.$("#file");
  await input.uploadFile(path.join(source, "examples/falling_start.txt"));
  await page.waitForFunction(() => document.getElementById("measurementName").value === "falling_start.txt");
  await page.$eval("#length", (field) => { field.value = "12"; });
  await page.click("#run");
  await page.waitForFunction(() => document.getElementById("status").dataset.exitCode !== undefined);
  check("upload: report", same(await download("report.txt"), golden("falling_start.report")));
  check("upload: chart", same(await download("chart.svg"), golden("falling_start.svg")));
  await page.$eval("#reportName", (field) => { field.value = "falling_start.txt"; });
  await page.click("#run");
  const fault = await page.evaluate(() => ({
    console: document.getElementById("console").textContent,
    explanation: document.getElementById("explanation").textContent,
    downloads: document.querySelectorAll("#downloads a").length,
  }));
  check("fault: termination message", fault.console.endsWith("Runtime error 005 at 0001:0020.\r\n"));
  check("fault: explanation",
        fault.explanation === "standwave: the report 'falling_start.txt' would replace the measurement file\n",
        JSON.stringify(fault.explanation));
  check("fault: nothing to download", fault.downloads === 0);
  await page.screenshot({path: path.join(path.dirname(pagePath), "screenshot-fault.png"), fullPage: true});
  check("nothing fetched from the network", offline.length === 0, offline.join(" "));
  console.log(`page ${fs.statSync(pagePath).size} bytes; loaded and ran the example in ${loadAndRun} ms`);
} finally {
  await browser.close();
}
console.log(`browser test of the page: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
