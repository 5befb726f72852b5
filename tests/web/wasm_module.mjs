// Loads the WebAssembly module built for Node and runs the in-memory dialogue,
// as the page does.
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);

export async function loadStandwave(modulePath) {
  const Module = await require(modulePath)();
  const encoder = new TextEncoder();
  const toHeap = (bytes) => {
    const pointer = Module._malloc(Math.max(bytes.length, 1));
    Module.HEAPU8.set(bytes, pointer);
    return pointer;
  };
  const bytesAt = (pointer, size) => Buffer.from(Module.HEAPU8.slice(pointer, pointer + size));
  // answers: string; measurement: Buffer; returns what the console program would give.
  return function run(answers, measurementName, measurement, chartName) {
    const inputs = [Buffer.from(answers, "latin1"), encoder.encode(measurementName), measurement,
                    encoder.encode(chartName)];
    const pointers = inputs.map(toHeap);
    const handle = Module._sw_run(pointers[0], inputs[0].length, pointers[1], inputs[1].length,
                                  pointers[2], inputs[2].length, pointers[3], inputs[3].length);
    pointers.forEach((pointer) => Module._free(pointer));
    if (handle === 0) throw new Error("the module ran out of memory");
    const result = {
      exitCode: Module._sw_exit_code(handle),
      console: bytesAt(Module._sw_console(handle), Module._sw_console_size(handle)),
      explanation: bytesAt(Module._sw_explanation(handle), Module._sw_explanation_size(handle)),
      files: new Map(),
    };
    for (let i = 0; i < Module._sw_file_count(handle); ++i) {
      const name = bytesAt(Module._sw_file_name(handle, i), Module._sw_file_name_size(handle, i)).toString("utf8");
      result.files.set(name, bytesAt(Module._sw_file_data(handle, i), Module._sw_file_size(handle, i)));
    }
    Module._sw_free(handle);
    return result;
  };
}
