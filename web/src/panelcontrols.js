// The panel's controls at the scene's right edge: the readouts shown in the panel's rows, the
// pause button, the body list, and the panel's showing and hiding with a double click or a
// double tap on the scene (or the menu's entry). A release of the pointer in the body list
// applies the selected body; from the keyboard the arrows move the selection and Return or
// Space applies it. The panel itself is built and placed first (panellayout.js).
import { withLeadingZero } from './announce.js';
import { focusKeeper } from './dialogs.js';
import { centreListRows } from './layout.js';
import { Readouts } from './readouts.js';
import { T, fill } from './texts.js';

const $ = (id) => document.getElementById(id);

// built: the panel as laid out ({ readouts, rowTexts }); stage: the layer the readouts'
// figures are drawn in; clock: the page's TickClock; backgrounds: the bodies' pictures;
// togglers: the parts of the scene a double click or tap on shows or hides the panel;
// render() and fitStage(): the scene's (scene.js).
export function makePanel({
  program, layout, built, stage, clock, announcer, backgrounds, togglers, render, fitStage,
}) {
  const P = layout.panel;
  const panel = $('panel');
  const pauseButton = $('pauseButton');
  const bodyList = $('bodyList');
  const readouts = new Readouts(built.readouts, P.readoutWidth, stage);

  layout.bodies.forEach((body, i) => {
    const option = document.createElement('option');
    option.value = String(i);
    option.textContent = body.name;
    bodyList.append(option);
  });

  // --- What the model shows ---------------------------------------------------------------
  let shownRunning = null;
  // texts: the model's readout texts; moving: drawn for an animation frame while time runs.
  function show(texts, moving) {
    readouts.show(built.rowTexts(texts), moving);
    // Until time starts the button keeps its first caption, as the window's does behind the
    // start question.
    const running = program.running() || !program.started();
    if (running !== shownRunning) {
      pauseButton.textContent = running ? T.PauseCommand : T.ResumeCommand;
      shownRunning = running;
    }
  }

  // --- Pause ------------------------------------------------------------------------------
  function togglePause() {
    program.togglePause();
    clock.restart();
    render();
    announcer.say(program.running() ? T.MotionResumes : T.PausedSentence);
  }
  pauseButton.addEventListener('click', togglePause);

  // --- Showing and hiding the panel -------------------------------------------------------
  function togglePanel() {
    focusKeeper.panelToggled(panel, !panel.hidden);
    panel.hidden = !panel.hidden;
    fitStage();
  }
  let lastTap = { time: -Infinity, x: 0, y: 0 };
  for (const target of togglers) {
    target.addEventListener('dblclick', (event) => {
      if (event.sourceCapabilities && event.sourceCapabilities.firesTouchEvents) return;
      togglePanel();
    });
    // A double tap with a finger or a pen.
    target.addEventListener('pointerup', (event) => {
      if (event.pointerType === 'mouse') return;
      const near = Math.hypot(event.clientX - lastTap.x, event.clientY - lastTap.y) < 30;
      if (event.timeStamp - lastTap.time < 400 && near) {
        lastTap = { time: -Infinity, x: 0, y: 0 };
        togglePanel();
      } else {
        lastTap = { time: event.timeStamp, x: event.clientX, y: event.clientY };
      }
    });
  }

  // --- The body list ------------------------------------------------------------------------
  function chooseListedBody() {
    const index = bodyList.selectedIndex;
    if (index < 0) return;
    program.chooseBody(index);
    render();
    backgrounds.show(index);
    announcer.say(fill(T.BodyChosen, layout.bodies[index].name,
      withLeadingZero(program.readoutTexts()[4])));
  }
  // A list box selects on the press, so the release finds the selection made.
  bodyList.addEventListener('pointerup', chooseListedBody);
  bodyList.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      chooseListedBody();
    }
  });

  return {
    element: panel,
    pauseButton,
    readouts,
    show,
    togglePause,
    togglePanel,
    // The body list as the model starts, its rows where the engine draws them.
    showBody() {
      centreListRows(bodyList, P.bodyRowHeight);
      bodyList.selectedIndex = program.body();
    },
  };
}
