// "Dela uppställning…": the program's set-up as it stands, as a link to this very page (the
// page knows its own address) and as a QR code large enough to scan off a projector from the
// back of a classroom. The code's modules come from the model (src/share, Debian's qrcodegen
// compiled into the WebAssembly), the same code the desktop draws.
import { T } from './texts.js';

const $ = (id) => document.getElementById(id);

// The link of the set-up: this page's address without its own query or fragment.
export function setupLink(query) {
  const page = `${location.origin === 'null' ? '' : location.origin}${location.pathname}`;
  const base = location.protocol === 'file:' ? location.href.split(/[?#]/)[0] : page;
  return query ? `${base}?${query}` : base;
}

// Draws the code with each module a whole number of device pixels, black on white, with its
// quiet zone, as large as `cssSide` allows.
export function drawCode(canvas, code, cssSide) {
  const modules = code.size + 2 * code.quietZone;
  const ratio = window.devicePixelRatio || 1;
  const module = Math.max(1, Math.floor((cssSide * ratio) / modules));
  const side = module * modules;
  canvas.width = side;
  canvas.height = side;
  canvas.style.width = `${side / ratio}px`;
  canvas.style.height = `${side / ratio}px`;
  const g = canvas.getContext('2d');
  g.fillStyle = '#fff';
  g.fillRect(0, 0, side, side);
  g.fillStyle = '#000';
  for (let y = 0; y < code.size; ++y) {
    for (let x = 0; x < code.size; ++x) {
      if (code.dark[y * code.size + x] === '1') {
        g.fillRect((x + code.quietZone) * module, (y + code.quietZone) * module, module, module);
      }
    }
  }
}

export function shareSetup(program, wasm, showDialog) {
  const dialog = $('shareBox');
  const link = setupLink(program.currentSetupQuery());
  $('shareLink').value = link;
  // The code fills what is left of the window beside the dialog's text, within 480 CSS px.
  const side = Math.max(160, Math.min(480, window.innerWidth - 60, window.innerHeight - 220));
  drawCode($('shareCode'), wasm.qrCode(link), side);
  $('shareCopy').onclick = async () => {
    try {
      await navigator.clipboard.writeText(link);
      $('shareNote').textContent = T.LinkCopied;
    } catch {
      $('shareLink').select();
      $('shareNote').textContent = T.LinkNotCopied;
    }
  };
  $('shareNote').textContent = T.ShareNote;
  showDialog(dialog, $('shareCopy'));
}
