// The colours the page shares with the window, from the WebAssembly (the same table the window
// draws with): each set once on the document as the CSS custom property --name, which
// tyngdlek.css and the page's own boxes use.
export function takeColours(wasm) {
  const colours = wasm.colours();
  for (const [name, value] of Object.entries(colours)) {
    document.documentElement.style.setProperty(`--${name}`, value);
  }
}
