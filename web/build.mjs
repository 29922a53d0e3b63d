// Builds the static site: node build.mjs WASM_BUILD_DIR OUT_DIR
// The page's script bundled with esbuild, the model's module and its one .wasm, the page, the
// style, the pictures turned to PNG with their transparent colour, and a service worker that
// lists them all. Every build is stamped: the version (TYNGDLEK_VERSION, else the project's
// version in CMakeLists.txt) and a hash of the site's files, in index.html, the script and
// the worker, so that a new build always gives a new worker and a test can tell which build
// a browser runs.
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { catalogue, fillTexts } from './tools/fill-texts.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');
const [wasmDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
if (!wasmDir || !outDir) {
  console.error('Användning: node build.mjs WASM-BYGGMAPP UTMAPP');
  process.exit(2);
}
const module = join(wasmDir, 'src/web/tyngdlek.mjs');
const Placeholder = '@TYNGDLEK-BUILD@';

function projectVersion() {
  const found = /project\(Tyngdlek VERSION ([0-9.]+)/.exec(readFileSync(join(root, 'CMakeLists.txt'), 'utf8'));
  return found ? found[1] : '0';
}
// Letters, digits, point, minus and plus only: the stamp goes into addresses and cache names.
const version = (process.env.TYNGDLEK_VERSION || projectVersion()).replace(/[^0-9A-Za-z.+-]/g, '-');

rmSync(outDir, { recursive: true, force: true });
mkdirSync(outDir, { recursive: true });

await build({
  entryPoints: [join(here, 'src/main.js')],
  bundle: true,
  format: 'esm',
  minify: true,
  target: ['chrome100', 'safari15', 'firefox100'],
  alias: { 'tyngdlek-wasm': module },
  outfile: join(outDir, 'tyngdlek.js'),
  legalComments: 'none',
  logLevel: 'warning',
});
copyFileSync(join(wasmDir, 'src/web/tyngdlek.wasm'), join(outDir, 'tyngdlek.wasm'));
// The page's static texts from the model's catalogue (tools/fill-texts.mjs).
const texts = await catalogue(module, join(wasmDir, 'src/web/tyngdlek.wasm'));
writeFileSync(join(outDir, 'index.html'), fillTexts(readFileSync(join(here, 'index.html'), 'utf8'), texts));
copyFileSync(join(here, 'tyngdlek.css'), join(outDir, 'tyngdlek.css'));
copyFileSync(join(here, 'tillganglighet.html'), join(outDir, 'tillganglighet.html'));
copyFileSync(join(root, 'assets/icon-32.png'), join(outDir, 'icon-32.png'));
for (const picture of ['ball', 'ground', 'edge']) {
  execFileSync('python3', [join(here, 'tools/transparent-png.py'),
    join(root, `assets/${picture}.bmp`), join(outDir, `${picture}.png`)]);
}

// The build's stamp: the version and a hash of every file as built, the stamp still unwritten.
const files = readdirSync(outDir).sort();
const hash = createHash('sha256');
hash.update(version);
for (const file of files) {
  hash.update(file);
  hash.update(readFileSync(join(outDir, file)));
}
const stamp = `${version}-${hash.digest('hex').slice(0, 16)}`;
const stamped = (file, change) => {
  const path = join(outDir, file);
  const before = readFileSync(path, 'utf8');
  const after = change(before);
  if (after === before) throw new Error(`${file}: stämpeln kunde inte skrivas in`);
  writeFileSync(path, after);
};
stamped('tyngdlek.js', (text) => text.replaceAll(Placeholder, stamp));
// The page asks for its files with the build in the address (tyngdlek.js?v=…): the worker
// answers from that build's cache, and without a worker the browser's HTTP cache has no
// copy of another build under that address.
stamped('index.html', (text) => text
  .replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<meta name="tyngdlek-build" content="${stamp}">`)
  .replace(/((?:src|href)=")([\w.-]+\.(?:js|css|png))"/g, `$1$2?v=${stamp}"`));

// The worker's list: the page's folder itself and every file of the site, each with the hash
// the worker checks it against (the page by the stamp it carries instead, so that a server
// that adds to a page it serves does not keep the site from working offline).
const integrity = (file) => `sha256-${createHash('sha256').update(readFileSync(join(outDir, file))).digest('base64')}`;
const list = [['./', null], ...files.map((file) => [file, file === 'index.html' ? null : integrity(file)])];
const worker = readFileSync(join(here, 'sw-template.js'), 'utf8')
  .replace('@BUILD@', stamp)
  .replace('@FILES@', JSON.stringify(list));
writeFileSync(join(outDir, 'sw.js'), worker);
console.log(`build-web: ${files.length + 1} filer, bygge ${stamp}`);
