// The WebAssembly module against the native program: the same answers and
// measurement file must give the same console bytes, explanation, exit code
// and files, byte for byte.
// Usage: node tests/web/compare_native.mjs MODULE.js NATIVE_PROGRAM
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { loadStandwave } from "./wasm_module.mjs";

const [modulePath, nativeProgram] = process.argv.slice(2).map((p) => path.resolve(p));
const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const run = await loadStandwave(modulePath);

function nativeRun(answers, name, measurement) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "standwave-web-"));
  try {
    fs.writeFileSync(path.join(dir, name), measurement);
    const result = spawnSync(nativeProgram, ["--chart", "chart.svg"], {cwd: dir, input: Buffer.from(answers, "latin1")});
    const files = new Map();
    for (const file of fs.readdirSync(dir).sort())
      if (file !== name) files.set(file, fs.readFileSync(path.join(dir, file)));
    return {exitCode: result.status, console: result.stdout, explanation: result.stderr, files};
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

const example = fs.readFileSync(path.join(source, "examples/waveguide.txt"));
const falling = fs.readFileSync(path.join(source, "examples/falling_start.txt"));
const cases = [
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
];
for (let seed = 1; seed <= 40; ++seed) {
  const periodSamples = 8 + (seed % 23);
  cases.push([`generated ${seed}`, `${1 + (seed % 7)}\n${(seed * 0.37).toFixed(2)}\ng.txt\nr.txt\np.txt\n`, "g.txt",
              generated(seed, 100 + seed * 17, periodSamples, seed % 3 === 0 ? 0.5 : 3)]);
}

let passed = 0;
let failed = 0;
const exitCodes = new Map();
for (const [what, answers, name, measurement] of cases) {
  const native = nativeRun(answers, name, measurement);
  const wasm = run(answers, name, measurement, "chart.svg");
  exitCodes.set(native.exitCode, (exitCodes.get(native.exitCode) || 0) + 1);
  const problems = [];
  if (native.exitCode !== wasm.exitCode) problems.push(`exit ${native.exitCode} against ${wasm.exitCode}`);
  if (!native.console.equals(wasm.console)) problems.push("console bytes differ");
  if (!native.explanation.equals(wasm.explanation)) problems.push("explanations differ");
  const names = [...native.files.keys()].sort().join(",");
  if (names !== [...wasm.files.keys()].sort().join(",")) problems.push(`files ${names} against ${[...wasm.files.keys()]}`);
  for (const [file, bytes] of native.files)
    if (wasm.files.has(file) && !bytes.equals(wasm.files.get(file))) problems.push(`${file} differs`);
  if (problems.length === 0) {
    ++passed;
  } else {
    ++failed;
    console.log(`FAILED ${what}: ${problems.join("; ")}`);
  }
}
console.log("exit codes of the cases:", [...exitCodes].map(([code, count]) => `${code} x${count}`).join(", "));
console.log(`web module against the native program: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
