// The page's own glue script, taken out of the built page, for Node: the
// tests run exactly the code the page runs.
import fs from "node:fs";
import vm from "node:vm";

// Returns standwaveGlue(Module) as the page defines it.
export function pageGlue(pagePath) {
  const html = fs.readFileSync(pagePath, "latin1");
  const found = /<script id="standwave-glue">([\s\S]*?)<\/script>/.exec(html);
  if (!found) throw new Error(`${pagePath} holds no glue script`);
  return vm.runInNewContext(`${found[1]}\nstandwaveGlue;`, {TextEncoder, TextDecoder, performance},
                            {filename: "standwave-glue"});
}

// Returns standwaveLanguages() as the page defines it: its words in English
// and Romanian.
export function pageLanguages(pagePath) {
  const html = fs.readFileSync(pagePath, "utf8");
  const found = /<script id="standwave-l10n">([\s\S]*?)<\/script>/.exec(html);
  if (!found) throw new Error(`${pagePath} holds no language script`);
  return vm.runInNewContext(`${found[1]}\nstandwaveLanguages();`, {}, {filename: "standwave-l10n"});
}
