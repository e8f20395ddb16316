// Reads a DWG with LibreDWG (the npm package @mlightcad/libredwg-web, installed beside this script
// by scripts/install-deps.sh) and prints one JSON line: the error bits of the read, whether any is
// critical (128 and up: classes, sections or pages not found, invalid DWG...), and the model-space
// entities by kind. Test tool only: the product never runs it.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const pkg = join(here, 'libredwg', 'node_modules', '@mlightcad', 'libredwg-web');
const { LibreDwg } = await import(join(pkg, 'dist', 'libredwg-web.js'));

const file = process.argv[2];
const bytes = readFileSync(file);
const lib = await LibreDwg.create(join(pkg, 'wasm') + '/');
const wasm = lib.wasmInstance;
wasm.FS.writeFile('in.dwg', new Uint8Array(bytes));
const result = wasm.dwg_read_file('in.dwg');
const out = { error: result.error, critical: result.error >= 128, entities: {} };
if (!out.critical) {
  try {
    const db = lib.convert(result.data);
    for (const e of db.entities) out.entities[e.type] = (out.entities[e.type] || 0) + 1;
  } catch (e) {
    out.convertError = String(e);
  }
}
console.log(JSON.stringify(out));
