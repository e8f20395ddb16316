// Times LibreDWG's reading of a DWG file (dwg_read_file of the npm package
// @mlightcad/libredwg-web, LibreDWG compiled to WebAssembly, which the tests install under
// tests/tools/libredwg) for a side-by-side figure with `kit-bench --read-only` on the same file.
// Only the read is timed: the file is put into the module's memory file system first, and the
// conversion to the package's own JavaScript objects is left out.
//
//   node libredwg_web_bench.mjs [-n RUNS] FILE.dwg
//
// Prints "read : X MB/s (median of N: T ms, fastest F ms)". Benchmark tool only.
import { readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const pkg = join(here, '..', '..', '..', 'tests', 'tools', 'libredwg', 'node_modules', '@mlightcad', 'libredwg-web');

let runs = 3;
const args = process.argv.slice(2);
if (args[0] === '-n') {
  runs = Number(args[1]);
  args.splice(0, 2);
}
if (args.length !== 1 || !(runs > 0)) {
  console.error('usage: node libredwg_web_bench.mjs [-n RUNS] FILE.dwg');
  process.exit(2);
}
const file = args[0];
const mb = statSync(file).size / (1024 * 1024);

const { LibreDwg } = await import(join(pkg, 'dist', 'libredwg-web.js'));
const lib = await LibreDwg.create(join(pkg, 'wasm') + '/');
const wasm = lib.wasmInstance;
wasm.FS.writeFile('in.dwg', new Uint8Array(readFileSync(file)));

const times = [];
for (let i = 0; i < runs; ++i) {
  const start = process.hrtime.bigint();
  const result = wasm.dwg_read_file('in.dwg');
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (result.error >= 128) {
    console.error(`LibreDWG could not read ${file} (error bits ${result.error})`);
    process.exit(1);
  }
  times.push(ms);
  // The drawing is freed between runs so that every run reads into the same heap.
  if (wasm.dwg_free && result.data) wasm.dwg_free(result.data);
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`  read : ${(mb / (median / 1000)).toFixed(1)} MB/s (median of ${runs}: ${median.toFixed(1)} ms, fastest ${times[0].toFixed(1)} ms)`);
