// The program's texts, from the catalogue the WebAssembly carries (the same one the window
// uses): T.Name is the text of that name. takeTexts() fills T once the module is loaded;
// fill() puts values in a text's %1 … %9.
export const T = {};

export function takeTexts(wasm) {
  Object.assign(T, wasm.texts());
}

export function fill(text, ...values) {
  return text.replace(/%([1-9])/g, (placeholder, digit) => {
    const value = values[Number(digit) - 1];
    return value === undefined ? placeholder : String(value);
  });
}
