// Watching the bounce slowly: the tempo (100, 25 or 10 ticks a second of wall time, the same
// 10 ms step, so every reading stays that of the same tick) and "Steg framåt", one tick while
// paused. The tempos' names and rates come from the model (layout().tempos); the chosen one is
// shown in a caption at the scene's top left, left of the ball's column, hidden at Normal.
//
// Keys, anywhere but in the two number fields (where the point is typed): "." a step, "<" and
// ">" the next slower and faster tempo. They are no field character and no key of the body
// list or the buttons, and "." steps a paused picture as in a video player.

import { T, fill } from './texts.js';

export function makeTempo({ program, layout, clock, caption, menu, afterStep, status }) {
  const tempos = layout.tempos;
  const entries = [...menu.querySelectorAll('[data-action^="tempo-"]')];
  const stepEntry = menu.querySelector('[data-action="step"]');

  function show() {
    const chosen = program.tempo();
    entries.forEach((entry, i) => entry.setAttribute('aria-checked', String(i === chosen)));
    caption.textContent = tempos[chosen].name;
    caption.hidden = chosen === 0;
  }

  function choose(index) {
    if (index < 0 || index >= tempos.length) return;
    program.setTempo(index);
    clock.setTicksPerSecond(program.ticksPerSecond());
    show();
  }

  // Running, the ticks come anyway and a step does nothing: the pause key pauses.
  function step() {
    if (!program.step()) return false;
    afterStep();
    // ",5" is said "0,5", as the desktop's reader hears it.
    const [t, v, e, h] = program.readoutTexts()
      .map((text) => text.replace(/^(-?)([^\d\p{L}-])/u, '$10$2'));
    status.textContent = fill(T.StepAnnouncement, t, v, e, h);
    return true;
  }

  // Before the menu shows: a step is offered only while paused.
  function menuOpening() {
    stepEntry.setAttribute('aria-disabled', String(program.running()));
    stepEntry.style.opacity = program.running() ? '0.5' : '';
    show();
  }

  const actions = { step };
  tempos.forEach((_, i) => {
    actions[`tempo-${i}`] = () => choose(i);
  });

  // A key of the window; true when it was one of these.
  function key(event, inField) {
    if (inField || event.ctrlKey || event.altKey || event.metaKey) return false;
    if (event.key === '.') step();
    else if (event.key === '<') choose(Math.min(program.tempo() + 1, tempos.length - 1));
    else if (event.key === '>') choose(Math.max(program.tempo() - 1, 0));
    else return false;
    return true;
  }

  Object.assign(caption.style, {
    position: 'absolute', left: '10px', top: '8px', color: '#fff', fontSize: '11px',
    lineHeight: '13px', whiteSpace: 'nowrap', pointerEvents: 'none',
  });
  show();
  return { actions, key, menuOpening, choose, step };
}
