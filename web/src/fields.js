// The panel's two number fields, the bounce factor (%) and the mass (kg): what typing, a paste
// and the arrow keys do there, by the desktop's rules from the shared C++ (the model settles
// the text, steps it and names the bound). Ctrl+Alt+Return in the bounce field asks for the
// scene's scale in pixels per metre.
import { ask, message } from './dialogs.js';
import { T } from './texts.js';

const $ = (id) => document.getElementById(id);

// render(): the page draws what the model now shows.
export function wireFields({ wasm, program, layout, render }) {
  const bounceField = $('bounceField');
  const massField = $('massField');
  bounceField.maxLength = String(layout.maxBouncePercent).length;
  massField.maxLength = String(layout.maxMassKg).length;

  const fields = [
    { element: bounceField, max: layout.maxBouncePercent, set: (v) => program.setBouncePercent(v) },
    { element: massField, max: layout.maxMassKg, set: (v) => program.setMass(v) },
  ];
  async function fieldChanged(field) {
    const element = field.element;
    const settled = wasm.settledFieldText(element.value, 0, field.max);
    if (settled === undefined) return; // empty: nothing to report
    if (settled !== element.value) {
      element.value = settled;
      element.setSelectionRange(settled.length, settled.length);
    }
    const answer = field.set(wasm.fieldValue(settled));
    render();
    if (answer.message) await message(answer.message);
    if (answer.fieldText && answer.fieldText !== element.value) {
      element.value = answer.fieldText;
      await fieldChanged(field);
    }
  }
  // Up and Down: the neighbouring value first, settled and reported like any change (a value
  // the program refuses shows its box and is reset), then the field is read again and given
  // the bound the step went past, as on the desktop; the text is left selected.
  async function stepField(field, up) {
    const element = field.element;
    element.value = wasm.fieldStepText(element.value, up);
    await fieldChanged(field);
    const second = wasm.fieldStepBoundText(element.value, up, 0, field.max);
    if (second !== undefined && second !== element.value) {
      element.value = second;
      await fieldChanged(field);
    }
    element.select();
  }
  for (const field of fields) {
    const element = field.element;
    element.addEventListener('beforeinput', (event) => {
      // Typing takes digits, Backspace and the point only; a paste is read as a whole, and
      // one that would make the text too long is refused whole, not cut.
      if (event.inputType === 'insertText' && event.data !== null) {
        for (const ch of event.data) {
          if (!wasm.isFieldCharacter(ch)) {
            event.preventDefault();
            return;
          }
        }
      } else if (event.inputType === 'insertFromPaste' || event.inputType === 'insertFromDrop') {
        const pasted = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
        const selected = element.selectionEnd - element.selectionStart;
        if (element.value.length - selected + pasted.length > element.maxLength) {
          event.preventDefault();
        }
      }
    });
    element.addEventListener('input', () => fieldChanged(field));
    element.addEventListener('keydown', (event) => {
      // Ctrl with a letter types a control character, which the field does not take: as on
      // the desktop, Ctrl+V, Ctrl+C, Ctrl+X and Ctrl+A do nothing here (Shift+Insert pastes).
      // The window's own shortcuts (Ctrl+H, Ctrl+G, Ctrl+S) still reach the page.
      if (event.ctrlKey && !event.altKey && /^[a-z]$/i.test(event.key)) {
        event.preventDefault();
      }
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        stepField(field, event.key === 'ArrowUp');
      } else if (field.element === bounceField && event.key === 'Enter' && event.ctrlKey &&
                 event.altKey) {
        event.preventDefault();
        askForScale();
      }
    });
  }

  async function askForScale() {
    const answer = await ask(T.ScalePrompt, String(program.scalePpm()));
    if (answer === null) return;
    const value = wasm.fieldValue(answer);
    const result = program.setScale(value === undefined ? 0 : value);
    render();
    if (result.message) await message(result.message);
  }

  return {
    // The model's values in the fields, as at the start.
    show() {
      bounceField.value = String(program.bouncePercent());
      massField.value = String(program.massKg());
    },
    // Whether a key's target is one of the two fields, where "." and "<" are typed.
    has: (element) => element === bounceField || element === massField,
  };
}
