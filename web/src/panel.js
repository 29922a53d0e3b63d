// The panel at the scene's right edge: its groups placed by the window's numbers (from the
// C++), the readouts, the pause button, the body list, and its showing and hiding with a
// double click or a double tap on the scene (or the menu's entry). A release of the pointer
// in the body list applies the selected body; from the keyboard the arrows move the
// selection and Return or Space applies it.
import { withLeadingZero } from './announce.js';
import { focusKeeper } from './dialogs.js';
import { centreListRows } from './layout.js';
import { Readouts } from './readouts.js';

const $ = (id) => document.getElementById(id);

export function place(element, box) {
  element.style.left = `${box.left}px`;
  element.style.top = `${box.top}px`;
  element.style.width = `${box.width}px`;
  element.style.height = `${box.height}px`;
}

// stage: the layer the readouts' figures are drawn in; clock: the page's TickClock;
// backgrounds: the bodies' pictures; togglers: the parts of the scene a double click or tap on
// shows or hides the panel; render() and fitStage(): the scene's (scene.js).
export function makePanel({
  program, layout, stage, clock, announcer, backgrounds, togglers, render, fitStage,
}) {
  const P = layout.panel;
  const panel = $('panel');
  const pauseButton = $('pauseButton');
  const bodyList = $('bodyList');
  const bounceField = $('bounceField');
  const massField = $('massField');

  // The panel and its groups, from the window's numbers.
  panel.style.width = `${P.width}px`;
  panel.style.height = `${P.height}px`;
  place($('bodyGroup'), P.bodyGroup);
  place($('motionGroup'), P.motionGroup);
  place($('ballGroup'), P.ballGroup);
  place(pauseButton, P.pauseButton);
  place(bodyList, P.bodyList);
  bodyList.style.setProperty('--row', `${P.bodyRowHeight}px`);
  document.querySelectorAll('#motionGroup .row').forEach((row, i) => {
    const top = P.readoutRowTops[i];
    const caption = row.querySelector('.caption');
    caption.style.top = `${top}px`;
    caption.style.width = `${P.captionRight}px`;
    caption.style.height = `${P.labelHeight}px`;
    const readout = row.querySelector('.readout');
    place(readout, { left: P.readoutLeft, top, width: P.readoutWidth, height: P.readoutHeight });
    const unit = row.querySelector('.unit');
    unit.style.left = `${P.readoutUnitLeft}px`;
    unit.style.top = `${top}px`;
  });
  const readouts = new Readouts([...document.querySelectorAll('#motionGroup .readout')],
    P.readoutWidth, stage);
  // The model's order is time, velocity, kinetic energy, height, acceleration; the panel's
  // rows put the acceleration before the height.
  const readoutRow = [0, 1, 2, 4, 3];
  [[bounceField, P.bounceFieldTop], [massField, P.massFieldTop]].forEach(([field, top]) => {
    place(field, { left: P.fieldLeft, top, width: P.fieldWidth, height: P.fieldHeight });
    const row = field.closest('.row');
    const caption = row.querySelector('.caption');
    caption.style.top = `${top + P.fieldCaptionDrop}px`;
    caption.style.width = `${P.captionRight}px`;
    const unit = row.querySelector('.unit');
    unit.style.left = `${P.fieldUnitLeft}px`;
    unit.style.top = `${top + P.fieldCaptionDrop}px`;
  });
  layout.bodies.forEach((body, i) => {
    const option = document.createElement('option');
    option.value = String(i);
    option.textContent = body.name;
    bodyList.append(option);
  });

  // --- What the model shows ---------------------------------------------------------------
  const panelTexts = ['', '', '', '', ''];
  let shownRunning = null;
  // texts: the model's readout texts; moving: drawn for an animation frame while time runs.
  function show(texts, moving) {
    texts.forEach((text, i) => {
      panelTexts[readoutRow[i]] = text;
    });
    readouts.show(panelTexts, moving);
    // Until time starts the button keeps its first caption, as the window's does behind the
    // start question.
    const running = program.running() || !program.started();
    if (running !== shownRunning) {
      pauseButton.textContent = running ? 'Paus' : 'Fortsätt';
      shownRunning = running;
    }
  }

  // --- Pause ------------------------------------------------------------------------------
  function togglePause() {
    program.togglePause();
    clock.restart();
    render();
    announcer.say(program.running() ? 'Rörelsen fortsätter' : 'Pausad');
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
    announcer.say(`${layout.bodies[index].name} vald, acceleration ` +
      `${withLeadingZero(program.readoutTexts()[4])} m/s²`);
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
