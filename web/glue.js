// The bridge between the page and the WebAssembly module: one in-memory run of
// the program per call. The page build inlines this script; the Node test
// takes it back out of the built page and runs it against the native program.
"use strict";

// `Module` is the loaded module. Returns run(request), where request holds
// answers (the bytes typed at the five prompts, line ends included),
// measurementName (a string), measurement (its bytes), chartName (a string,
// empty for no chart), jsonName and csvName (as with --json and --csv, empty
// or left out for none), step and smooth (the texts of --step and --smooth,
// empty or left out for none; a refused one gives exit status 64, as at the
// console) and guide (the arguments of --guide, --frequency, --wall and
// --wall-conductivity, of --detector, --load-reflection,
// --length-uncertainty and --load-uncertainty, and --distance auto (then the
// answers hold no distance: the run takes the suggested one, and the
// suggested window unless smooth is given), an array of strings, empty or
// left out for none; refused as at the console). The result's fit is null
// when no output asked for it, {converged: false} when it gave none.
function standwaveGlue(Module) {
  const encoder = new TextEncoder();
  const utf8 = new TextDecoder("utf-8");
  const now = typeof performance === "object" ? () => performance.now() : () => Date.now();
  // The measurement stays in the module's memory while the same bytes are run
  // again, as the slider does.
  const kept = {bytes: null, pointer: 0};

  // The names stay the same from one run to the next.
  const names = new Map();
  function encoded(name) {
    if (!names.has(name)) {
      if (names.size > 100) names.clear();
      names.set(name, encoder.encode(name));
    }
    return names.get(name);
  }

  // The bytes copied into the module's memory, or 0 when it has no room.
  function place(bytes) {
    const pointer = Module._malloc(Math.max(bytes.length, 1));
    if (pointer !== 0) Module.HEAPU8.set(bytes, pointer);
    return pointer;
  }

  function keep(bytes) {
    if (kept.bytes === bytes && kept.pointer !== 0) return kept.pointer;
    if (kept.pointer !== 0) Module._free(kept.pointer);
    kept.bytes = bytes;
    kept.pointer = place(bytes);
    return kept.pointer;
  }

  // What the console program gives when memory runs out before the run starts.
  function outOfMemory() {
    const message = "Runtime error 203 at 0001:0040.\r\n";
    return {
      exitCode: 203,
      periods: 0,
      console: encoder.encode(message),
      explanation: encoder.encode("standwave: out of memory\n"),
      standardError: encoder.encode("standwave: out of memory\n"),
      files: [],
      faultChart: new Uint8Array(0),
      fault: {code: 203, location: "0001:0040"},
      warnings: [],
      uncertainty: null,
      suggestion: null,
      fit: null,
      moduleMs: 0,
    };
  }

  // The text the module keeps at `pointer`, ended by a NUL.
  function textAt(pointer) {
    return utf8.decode(Module.HEAPU8.subarray(pointer, Module.HEAPU8.indexOf(0, pointer)));
  }

  // The uncertainty of a series' mean from six of the module's figures.
  function uncertaintyAt(handle, first) {
    const figure = (i) => Module._sw_figure(handle, first + i);
    return {count: figure(0), mean: figure(1), standardDeviation: figure(2), standardError: figure(3),
            halfWidth: figure(4), hasInterval: figure(5) === 1};
  }

  // The fit of the whole pattern from the module's figures 16 to 24.
  function fitAt(handle) {
    const figure = (i) => Module._sw_figure(handle, i);
    const converged = figure(16);
    if (Number.isNaN(converged)) return null;
    if (converged !== 1) return {converged: false};
    return {converged: true, attenuation: figure(17), standardUncertainty: figure(18), low: figure(19),
            high: figure(20), reflection: figure(21), vswr: figure(22), wavelengthSamples: figure(23),
            wavelengthMm: figure(24)};
  }

  // "Runtime error NNN at SSSS:TTTT." ending the console's text, or null.
  function faultOf(consoleBytes) {
    const tail = String.fromCharCode(...consoleBytes.subarray(Math.max(0, consoleBytes.length - 40)));
    const found = /Runtime error (\d{3}) at ([0-9A-F]{4}:[0-9A-F]{4})\.\r\n$/.exec(tail);
    return found ? {code: Number(found[1]), location: found[2]} : null;
  }

  return function run(request) {
    const inputs = [request.answers, encoded(request.measurementName), encoded(request.chartName),
                    encoded(request.step || ""), encoded(request.jsonName || ""), encoded(request.csvName || ""),
                    encoded(request.smooth || ""), encoded((request.guide || []).join("\0"))];
    // An empty measurement (a trial of the answers alone) leaves the kept one in place.
    const transient = request.measurement.length === 0;
    if (transient) inputs.push(request.measurement);
    const pointers = inputs.map(place);
    const data = transient ? pointers[8] : keep(request.measurement);
    try {
      if (data === 0 || pointers.includes(0)) return outOfMemory();
      const started = now();
      const handle = Module._sw_run(pointers[0], inputs[0].length, pointers[1], inputs[1].length, data,
                                    request.measurement.length, pointers[2], inputs[2].length, pointers[3],
                                    inputs[3].length, pointers[4], inputs[4].length, pointers[5],
                                    inputs[5].length, pointers[6], inputs[6].length, pointers[7],
                                    inputs[7].length);
      const moduleMs = now() - started;
      if (handle === 0) return outOfMemory();
      try {
        const bytesAt = (pointer, size) => Module.HEAPU8.slice(pointer, pointer + size);
        const consoleBytes = bytesAt(Module._sw_console(handle), Module._sw_console_size(handle));
        const result = {
          exitCode: Module._sw_exit_code(handle),
          periods: Module._sw_period_count(handle),
          console: consoleBytes,
          explanation: bytesAt(Module._sw_explanation(handle), Module._sw_explanation_size(handle)),
          standardError: bytesAt(Module._sw_standard_error(handle), Module._sw_standard_error_size(handle)),
          files: [],
          fault: faultOf(consoleBytes),
          // After a fault with a chart asked for: the readings alone, the fault's reading marked.
          faultChart: bytesAt(Module._sw_fault_chart(handle), Module._sw_fault_chart_size(handle)),
          // What standard error gets as "standwave: warning: TEXT" lines, each with its code.
          warnings: [],
          uncertainty: {a: uncertaintyAt(handle, 0), aAlt: uncertaintyAt(handle, 6)},
          // Computed with a chart, and after a run that found no period.
          suggestion: Module._sw_figure(handle, 12) === 1
              ? {distance: Module._sw_figure(handle, 13), dominantPeriod: Module._sw_figure(handle, 14),
                 window: Module._sw_figure(handle, 15)} : null,
          fit: fitAt(handle),
          moduleMs,
        };
        for (let i = 0; Module._sw_warning(handle, i, 0) !== 0; ++i) {
          result.warnings.push({code: textAt(Module._sw_warning(handle, i, 0)),
                                text: textAt(Module._sw_warning(handle, i, 1))});
        }
        // In the order written: the report, the plot file, the chart, the JSON and the CSV file.
        for (let i = 0; i < Module._sw_file_count(handle); ++i) {
          result.files.push({
            name: utf8.decode(bytesAt(Module._sw_file_name(handle, i), Module._sw_file_name_size(handle, i))),
            bytes: bytesAt(Module._sw_file_data(handle, i), Module._sw_file_size(handle, i)),
          });
        }
        return result;
      } finally {
        Module._sw_free(handle);
      }
    } finally {
      pointers.forEach((pointer) => { if (pointer !== 0) Module._free(pointer); });
    }
  };
}
