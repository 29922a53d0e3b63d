// The page's static texts, written into index.html when the site is built, from the program's
// catalogue (the WebAssembly's texts(), the same the window and the page's scripts use). The
// page then shows every word before its script has run, and also where the script or the
// model cannot start.
//
// In the page's source an element names its texts instead of holding them:
//   data-text="Name"        the text goes at the start of the element's content (before any
//                           children it has, such as a menu entry's <kbd>);
//   data-ATTR-text="Name"   the text becomes the attribute ATTR (title, alt, aria-label, …).
// A name the catalogue lacks stops the build. The catalogue's texts mark a window's keyboard
// letter with "&" ("&Kopiera länken"), which a page has no use for: it is left out ("&&" is a
// plain "&").
import { pathToFileURL } from 'node:url';
import { readFileSync } from 'node:fs';

export function withoutKeyMark(text) {
  return text.replace(/&(&?)/g, '$1');
}

const escapes = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
const escaped = (text) => text.replace(/[&<>"]/g, (c) => escapes[c]);

// html: the page's source; texts: { Name: text }. Returns the page with its texts.
export function fillTexts(html, texts) {
  const text = (name) => {
    if (!Object.hasOwn(texts, name)) throw new Error(`index.html: ingen text med namnet ${name} i katalogen`);
    return escaped(withoutKeyMark(texts[name]));
  };
  return html.replace(/<([a-zA-Z][\w-]*)((?:\s[^>]*?)?\sdata-(?:[\w-]+-)?text="[^>]*)>/g, (tag, element, attributes) => {
    let content = '';
    const rest = attributes.replace(/\s+data-(?:([\w-]+)-)?text="([^"]*)"/g, (_, attribute, name) => {
      if (attribute === undefined) {
        content = text(name);
        return '';
      }
      return ` ${attribute}="${text(name)}"`;
    });
    return `<${element}${rest}>${content}`;
  });
}

// The catalogue of the built model in wasmDir (src/web/tyngdlek.mjs and its .wasm), and the
// colours the page shares with the window ({ name: CSS colour }, presentation/Colours.h).
export async function catalogue(modulePath, wasmPath) {
  const { default: create } = await import(pathToFileURL(modulePath).href);
  const wasm = await create({ wasmBinary: readFileSync(wasmPath) });
  return wasm.texts();
}

export async function sharedColours(modulePath, wasmPath) {
  const { default: create } = await import(pathToFileURL(modulePath).href);
  const wasm = await create({ wasmBinary: readFileSync(wasmPath) });
  return wasm.colours();
}

// The shared colours as the style's custom properties (--name), written ahead of its rules, so
// that every rule that uses one has it from the first drawing on.
export function colourProperties(colours) {
  const lines = Object.entries(colours).map(([name, value]) => `  --${name}: ${value};`);
  return `:root {\n${lines.join('\n')}\n}\n`;
}
