// Builds the static site: node build.mjs WASM_BUILD_DIR OUT_DIR
// The page's script bundled with esbuild, the model's module and its one .wasm, the page, the
// style, the pictures turned to PNG with their transparent colour, the app's manifest and its
// icons (the program's own ball, drawn at their sizes by assets/make-pictures.py), a service
// worker that lists them all, and the whole page in one file, tyngdlek.html, that opens from a
// disk (tools/onefile.mjs). Every build is stamped: the version (TYNGDLEK_VERSION, else the
// project's version as CMake wrote it beside the model's module) and a hash of the site's
// files, in index.html, the script and the worker, so that a new build always gives a new
// worker and a test can tell which build a browser runs.
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { catalogue, colourProperties, fillTexts, sharedColours } from './tools/fill-texts.mjs';
import { buildOneFile } from './tools/onefile.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');
const [wasmDir, outDir] = process.argv.slice(2).map((p) => resolve(p));
if (!wasmDir || !outDir) {
  console.error('Användning: node build.mjs WASM-BYGGMAPP UTMAPP');
  process.exit(2);
}
const module = join(wasmDir, 'src/web/tyngdlek.mjs');
const Placeholder = '@TYNGDLEK-BUILD@';

// CMake's PROJECT_VERSION, which the model's build writes beside its module.
function projectVersion() {
  const file = join(wasmDir, 'src/web/version.txt');
  try {
    return readFileSync(file, 'utf8').trim();
  } catch {
    throw new Error(`${file} saknas: bygg modellen med make web först`);
  }
}
// Letters, digits, point, minus and plus only: the version goes into addresses and cache names.
const version = (process.env.TYNGDLEK_VERSION || projectVersion()).replace(/[^0-9A-Za-z.+-]/g, '-');

// The page's own colour, behind the scene (the first rule of tyngdlek.css, for html and body):
// the installed app's window and its splash take it, and the opaque icons stand on it.
function pageColour() {
  const style = readFileSync(join(here, 'tyngdlek.css'), 'utf8');
  const rule = /(?:^|\n)html, body \{([^}]*)\}/.exec(style);
  const colour = rule && /\bbackground:\s*#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\s*;/.exec(rule[1]);
  if (!colour) throw new Error('tyngdlek.css: ingen bakgrundsfärg för html, body');
  const digits = colour[1].length === 3 ? [...colour[1]].map((d) => d + d).join('') : colour[1];
  return digits.toLowerCase();
}

// The icons larger than the committed ones, drawn once for each version of the drawing and
// each colour and kept in the model's build folder: drawing the 512 px ball takes seconds.
function webIcons(colour) {
  const generator = join(root, 'assets/make-pictures.py');
  const key = createHash('sha256').update(readFileSync(generator)).update(colour).digest('hex').slice(0, 16);
  const dir = join(wasmDir, 'web-icons', key);
  const names = ['icon-180.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
  let have = false;
  try {
    have = names.every((name) => readFileSync(join(dir, name)).length > 0);
  } catch {
    // not drawn yet
  }
  if (!have) {
    rmSync(dir, { recursive: true, force: true });
    execFileSync('python3', [generator, '--web-icons', `${dir}.part`, '--background', colour]);
    rmSync(dir, { recursive: true, force: true });
    renameSync(`${dir}.part`, dir);
  }
  return names.map((name) => join(dir, name));
}

rmSync(outDir, { recursive: true, force: true });
mkdirSync(outDir, { recursive: true });

// The page's script, for the site and for the one file alike.
const script = {
  entryPoints: [join(here, 'src/main.js')],
  bundle: true,
  format: 'esm',
  minify: true,
  target: ['chrome100', 'safari15', 'firefox100'],
  legalComments: 'none',
  logLevel: 'warning',
};
await build({ ...script, alias: { 'tyngdlek-wasm': module }, outfile: join(outDir, 'tyngdlek.js') });
copyFileSync(join(wasmDir, 'src/web/tyngdlek.wasm'), join(outDir, 'tyngdlek.wasm'));
// The page's static texts from the model's catalogue (tools/fill-texts.mjs).
const texts = await catalogue(module, join(wasmDir, 'src/web/tyngdlek.wasm'));
writeFileSync(join(outDir, 'index.html'), fillTexts(readFileSync(join(here, 'index.html'), 'utf8'), texts));
// The style, with the colours the page shares with the window ahead of its rules.
const colours = await sharedColours(module, join(wasmDir, 'src/web/tyngdlek.wasm'));
// The style's own rules get the values themselves: a list box whose chosen row was coloured
// through a custom property now and then kept Orca from its focus mode there.
const style = readFileSync(join(here, 'tyngdlek.css'), 'utf8').replace(/var\(--([a-z-]+)\)/g,
  (use, name) => (name in colours ? colours[name] : use));
writeFileSync(join(outDir, 'tyngdlek.css'), colourProperties(colours) + style);
copyFileSync(join(here, 'tillganglighet.html'), join(outDir, 'tillganglighet.html'));
copyFileSync(join(here, 'file-notice.js'), join(outDir, 'file-notice.js'));
copyFileSync(join(root, 'assets/icon-32.png'), join(outDir, 'icon-32.png'));
const colour = pageColour();
for (const icon of webIcons(colour)) copyFileSync(icon, join(outDir, basename(icon)));
// The app's manifest: its fixed fields as web/tyngdlek.webmanifest has them; the description
// is the page's own (from the catalogue), the colours the page's.
if (!texts.PageDescription) throw new Error('katalogen: ingen beskrivning av sidan');
const manifest = JSON.parse(readFileSync(join(here, 'tyngdlek.webmanifest'), 'utf8'));
Object.assign(manifest, { description: texts.PageDescription, theme_color: `#${colour}`, background_color: `#${colour}` });
writeFileSync(join(outDir, 'tyngdlek.webmanifest'), `${JSON.stringify(manifest, null, 2)}\n`);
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
// The script and the style say their version in a first line.
const banner = `/* Tyngdlek ${version}, bygge ${stamp} */\n`;
stamped('tyngdlek.js', (text) => banner + text.replaceAll(Placeholder, stamp));
stamped('tyngdlek.css', (text) => banner + text);
// The page asks for its files with the build in the address (tyngdlek.js?v=…): the worker
// answers from that build's cache, and without a worker the browser's HTTP cache has no
// copy of another build under that address.
stamped('index.html', (text) => text
  .replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<meta name="tyngdlek-version" content="${version}">\n<meta name="tyngdlek-build" content="${stamp}">`)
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

// The page in one file, beside the site: for a disk, a USB stick or the school's file share.
const single = await buildOneFile({ here, wasmDir, outDir, stamp, script });
console.log(`build-web: ${files.length + 1} filer, bygge ${stamp}; ${single.name} ${single.size} byte (gzip ${single.gzipped})`);
