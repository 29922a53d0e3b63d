// The page's modal dialogs, with the window's title: a message with OK, a question asking for
// a line of text, and the opening of any dialog through the focus keeper, which brings the
// focus back where it belongs once the dialog has closed (focus.js).
import { FocusKeeper } from './focus.js';

const $ = (id) => document.getElementById(id);

// Where the focus goes back to when a question, the diagram or the panel closes.
export const focusKeeper = new FocusKeeper();

export function showDialog(dialog, focus, returnTo = null) {
  focusKeeper.dialogOpened(dialog, returnTo);
  dialog.showModal();
  if (focus) focus.focus();
}

// A message with OK; Return and Esc close it.
// `link`, if given ({ href, text }), is shown under the text.
export function message(text, link) {
  return new Promise((resolve) => {
    const dialog = $('messageBox');
    $('messageText').textContent = text;
    const anchor = $('messageLink');
    anchor.hidden = !link;
    if (link) {
      anchor.href = link.href;
      anchor.textContent = link.text;
    }
    const done = () => {
      dialog.removeEventListener('close', done);
      resolve();
    };
    dialog.addEventListener('close', done);
    // A task after the question that led to it has closed, so that a reader has taken that
    // focus change before the message's.
    setTimeout(() => showDialog(dialog, $('messageOk')), 0);
  });
}

// A line of text; resolves to the text, or null for Avbryt (or Esc).
export function ask(prompt, initial) {
  return new Promise((resolve) => {
    const dialog = $('inputBox');
    const input = $('inputText');
    $('inputPrompt').textContent = prompt;
    input.value = initial;
    dialog.returnValue = '';
    const done = () => {
      dialog.removeEventListener('close', done);
      resolve(dialog.returnValue === 'ok' ? input.value : null);
    };
    dialog.addEventListener('close', done);
    showDialog(dialog, input);
    input.select();
  });
}
