// "Läs upp" on the page: the sentences the program's C++ builds (src/speech, through the
// WebAssembly), said by the browser's speech in a Swedish voice. The browser's default voice
// is seldom Swedish, so the voice is chosen by its language.

import { T } from './texts.js';

// The browser's voices; a browser that lists none at first may list them a moment later.
function voices(speech) {
  const now = speech.getVoices();
  if (now.length > 0) return Promise.resolve(now);
  return new Promise((resolve) => {
    const done = () => {
      speech.removeEventListener('voiceschanged', done);
      clearTimeout(timer);
      resolve(speech.getVoices());
    };
    const timer = setTimeout(done, 1000);
    speech.addEventListener('voiceschanged', done);
  });
}

export function swedishVoice(list) {
  return list.find((voice) => /^sv([-_]|$)/i.test(voice.lang)) ?? null;
}

// program: the WebAssembly program; message: the page's message box; stopEntry: the menu's
// "Sluta läsa upp", enabled while reading aloud is on.
export function makeReadAloud(program, message, stopEntry) {
  const speech = window.speechSynthesis;
  let voice = null;
  let on = false;

  function say(text) {
    if (!text || !voice) return;
    const utterance = new SpeechSynthesisUtterance(text);
    utterance.voice = voice;
    utterance.lang = voice.lang;
    speech.cancel();
    speech.speak(utterance);
  }
  function setOn(value) {
    on = value;
    stopEntry.disabled = !value;
  }
  setOn(false);

  return {
    // "Läs upp".
    async readNow() {
      voice = speech ? swedishVoice(await voices(speech)) : null;
      if (!voice) {
        this.stop();
        await message(T.NoVoicePage);
        return;
      }
      setOn(true);
      say(program.readAloudNow());
    },
    // "Sluta läsa upp".
    stop() {
      program.stopReadingAloud();
      setOn(false);
      if (speech) speech.cancel();
    },
    // After the page has drawn what the model did: its pause state or body, if changed, once.
    changed() {
      if (on) say(program.readAloudChanges());
    },
  };
}
