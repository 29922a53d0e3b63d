// The model's module for the page in one file (tools/onefile.mjs): its .wasm travels inside
// the script, as base64, and is handed to the module as bytes, so that nothing is fetched. A
// page opened from a disk (a file: address) may fetch nothing, not even the file beside it.
import createModule from 'tyngdlek-wasm-module';
import embedded from 'tyngdlek-wasm-embedded';

export default function createTyngdlek(options) {
  const text = atob(embedded);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return createModule({ ...options, wasmBinary: bytes });
}
