// The page in one file, tyngdlek.html: the built site's page with its script, the model's
// .wasm, the style and the pictures inside it, for a double click on a disk, a USB stick or a
// school's file share. A page opened from a file: address has an origin of its own that may
// load no module script beside it and fetch nothing (the site's index.html opened so stays
// blank), so here the script is inline, the .wasm is in the script (onefile-wasm.js), every
// picture is a data: address, and the page asks for nothing at all. The service worker is the
// site's: the file has none (from file: the page registers none, and its policy allows none).
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

export const OneFileName = 'tyngdlek.html';

const types = { png: 'image/png', css: 'text/css', js: 'text/javascript' };

// The page's content policy for the file: the one inline script by its hash (and the .wasm it
// compiles), the inline style, pictures from data: and blob: addresses, and a body's picture a
// school puts beside the file; nothing to connect to, no worker, no manifest.
function policy(scriptHashes) {
  return ["default-src 'self'", `script-src ${scriptHashes.map((h) => `'${h}'`).join(' ')} 'wasm-unsafe-eval'`,
    "style-src 'unsafe-inline'", "img-src 'self' blob: data:", "connect-src 'none'",
    "worker-src 'none'", "manifest-src 'none'", "object-src 'none'", "base-uri 'none'"].join('; ');
}

// Text put inside <script> or <style> must not end it early nor open a comment there.
function inlineSafe(text, what, tag = 'script') {
  const found = new RegExp(`</${tag}|<!--`, 'i').exec(text);
  if (found) throw new Error(`${what}: "${found[0]}" kan inte stå inuti sidan`);
  return text;
}

const hashOf = (code) => `sha256-${createHash('sha256').update(code).digest('base64')}`;

// The accessibility statement, which "Om Tyngdlek" links to, travels in the file too: a link
// to tillganglighet.html opens the copy held here in a window of its own (a page from a file
// has no file beside it to open). Its link back to the page is left out there: the pupil closes
// that window to come back.
function statementOpener(statement) {
  const page = statement.replace(/<p><a href="index\.html">[^<]*<\/a><\/p>\n?/, '');
  const text = JSON.stringify(page).replaceAll('<', '\\u003c');
  return `(() => {
  const page = ${text};
  let address = null;
  document.addEventListener('click', (event) => {
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!link || link.getAttribute('href') !== 'tillganglighet.html') return;
    event.preventDefault();
    address ??= URL.createObjectURL(new Blob([page], { type: 'text/html;charset=utf-8' }));
    window.open(address, '_blank');
  }, true);
})();`;
}

// `script`: the site's own esbuild options for the page's script; the rest as build.mjs has
// them. Returns { name, size, gzipped } of the file written into outDir.
export async function buildOneFile({ here, wasmDir, outDir, stamp, script }) {
  const bundled = await build({
    ...script,
    alias: {
      'tyngdlek-wasm': join(here, 'tools/onefile-wasm.js'),
      'tyngdlek-wasm-module': join(wasmDir, 'src/web/tyngdlek.mjs'),
      'tyngdlek-wasm-embedded': join(wasmDir, 'src/web/tyngdlek.wasm'),
    },
    loader: { '.wasm': 'base64' },
    write: false,
  });
  const code = inlineSafe(bundled.outputFiles[0].text.replaceAll('@TYNGDLEK-BUILD@', stamp).trimEnd(),
    'tyngdlek.js');
  const opener = inlineSafe(statementOpener(readFileSync(join(outDir, 'tillganglighet.html'), 'utf8')),
    'tillganglighet.html');

  const dataUrl = (file) => {
    const type = types[file.split('.').pop()];
    return `data:${type};base64,${readFileSync(join(outDir, file)).toString('base64')}`;
  };
  const site = readFileSync(join(outDir, 'index.html'), 'utf8');
  let page = site;
  const change = (pattern, replacement, what) => {
    const before = page;
    page = page.replace(pattern, replacement);
    if (page === before) throw new Error(`${OneFileName}: ${what} hittades inte i index.html`);
  };
  change(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/,
    `<meta http-equiv="Content-Security-Policy" content="${policy([hashOf(opener), hashOf(code)])}">`, 'sidans policy');
  // The installed app is the site's: a file has no manifest (a file: page may not fetch it).
  change(/<link rel="manifest"[^>]*>\n/, '', 'manifestet');
  change(/<link rel="apple-touch-icon"[^>]*>\n/, '', 'hemskärmens ikon');
  // What the site's page says when it is opened as a file: the one file starts there.
  change(/<script src="file-notice\.js[^"]*" defer><\/script>\n/, '', 'sidans besked för en fil');
  change(/<link rel="stylesheet" href="([\w.-]+\.css)\?v=[^"]*">/,
    (_, file) => `<style>\n${inlineSafe(readFileSync(join(outDir, file), 'utf8'), file, 'style')}</style>`, 'stilen');
  change(/<script type="module" src="[\w.-]+\.js\?v=[^"]*"><\/script>/,
    () => `<script>${opener}</script>\n<script type="module">${code}</script>`, 'skriptet');
  change(/((?:src|href)=")([\w.-]+\.png)\?v=[^"]*"/g, (_, attribute, file) => `${attribute}${dataUrl(file)}"`,
    'bilderna');
  // Nothing the page loads may be left beside it.
  const left = /<(?:script|link|img)\b[^>]*\b(?:src|href)="(?!data:)[^"]+"/.exec(page);
  if (left) throw new Error(`${OneFileName}: ${left[0]} pekar utanför filen`);
  writeFileSync(join(outDir, OneFileName), page);
  const bytes = Buffer.from(page);
  return { name: OneFileName, size: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
}
