// Tyngdlek in the browser: the scene and the panel of the desktop window around the program's
// model, which runs as WebAssembly (src/web). The page draws, listens and asks; the model
// decides. Layout numbers, body names and field rules all come from the C++.
import createTyngdlek from 'tyngdlek-wasm';
import { Build } from './build.js';
import { TickClock } from './clock.js';
import { PageLayout, centreListRows } from './layout.js';
import { makeReadAloud } from './readaloud.js';
import { Readouts } from './readouts.js';
import { setupQuery } from './setup.js';
import { makeTempo } from './tempo.js';
import { Announcer, withLeadingZero } from './announce.js';
import { makeLessonTools } from './lessontools.js';
import { wireFields } from './fields.js';
import { wireMenu } from './menu.js';
import { ask, focusKeeper, message, showDialog } from './dialogs.js';
import { speakStartQuestion } from './startquestion.js';
import { BackgroundPictures } from './backgrounds.js';
import { askBeforeLeaving } from './leaving.js';
import { keepUpToDate } from './updates.js';

const Title = 'Tyngdlek';
// How often the ball's description (its height, for a reader) follows the running ball.
const BallDescribeEveryMs = 5000;
const $ = (id) => document.getElementById(id);

// The decimal separator of the browser's language, as the desktop takes the user's settings.
function decimalSeparator() {
  // A browser started under the C locale reports the language "C", which is no language tag:
  // then the browser's own default is taken.
  let format;
  try {
    format = new Intl.NumberFormat(navigator.language);
  } catch {
    format = new Intl.NumberFormat();
  }
  const part = format.formatToParts(1.5).find((p) => p.type === 'decimal');
  return part ? part.value : '.';
}

function place(element, box) {
  element.style.left = `${box.left}px`;
  element.style.top = `${box.top}px`;
  element.style.width = `${box.width}px`;
  element.style.height = `${box.height}px`;
}

// --- The page ---------------------------------------------------------------------------

async function main() {
  document.documentElement.dataset.scriptBuild = Build;
  // The model's file of this script's own build (see updates.js).
  const wasm = await createTyngdlek({ locateFile: (path) => `${path}?v=${Build}` });
  const layout = wasm.layout();
  const P = layout.panel;
  const program = new wasm.Program();
  const separator = decimalSeparator();
  program.setDecimalSeparator(separator);
  program.setScene(layout.clientHeight, layout.outerHeight);
  program.applyStartSettings();
  // A lesson's set-up in the page's address: its settings replace the start's at once, its
  // height waits for the scene's final size (setup.js).
  const link = program.readSetup(setupQuery(location.search));
  program.applySetupSettings();

  const stage = $('stage');
  const scene = $('scene');
  const ball = $('ball');
  const ground = $('ground');
  const edge = $('edge');
  const credit = $('credit');
  const panel = $('panel');
  const background = $('background');
  const pauseButton = $('pauseButton');
  const bodyList = $('bodyList');
  const bounceField = $('bounceField');
  const massField = $('massField');
  const backgrounds = new BackgroundPictures(background, layout.bodies, controlled);
  let sceneWidth = layout.clientWidth;
  let sceneHeight = layout.clientHeight;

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
  const readAloud = makeReadAloud(program, message, $('menuStopReading'));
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

  // The scene: the floor and the credit keep their distance to the bottom edge, the panel to
  // the right edge.
  function layoutScene() {
    scene.style.width = `${sceneWidth}px`;
    scene.style.height = `${sceneHeight}px`;
    ground.style.left = `${layout.groundLeft}px`;
    ground.style.top = `${sceneHeight + layout.bottomOverhang - ground.naturalHeight}px`;
    edge.style.left = `${layout.edgeLeft}px`;
    edge.style.top = `${sceneHeight + layout.bottomOverhang - edge.naturalHeight}px`;
    credit.style.top = `${sceneHeight + layout.creditBottomOverhang - layout.creditHeight}px`;
    credit.style.height = `${layout.creditHeight}px`;
    panel.style.left = `${sceneWidth - P.rightMargin - P.width}px`;
    panel.style.top = `${P.top}px`;
    fitStage();
  }

  // The scene keeps its own pixels and is scaled as a whole to the room the browser gives it;
  // the physics sees the window's geometry only (src/layout.js).
  const pageLayout = new PageLayout({
    stage, scene, panel, dock: $('panelDock'), tools: $('lessonTools'), readouts,
    sceneSize: () => [sceneWidth, sceneHeight],
  });
  let scale = 1;
  function fitStage() {
    scale = pageLayout.fit();
  }
  new ResizeObserver(fitStage).observe(stage);

  // --- What the model shows ---------------------------------------------------------------
  const shown = { left: NaN, top: NaN, running: null, moved: false, describedAt: -Infinity };
  const panelTexts = ['', '', '', '', ''];
  // everyFrame: drawn for an animation frame rather than for input or a test's step.
  function render(everyFrame = false) {
    const left = program.ballLeft();
    const top = program.ballTop();
    if (left !== shown.left || top !== shown.top) {
      if (!shown.moved && program.started() && !Number.isNaN(shown.top)) {
        shown.moved = true;
        performance.mark('tyngdlek-first-move');
      }
      // Moved as a layer of its own: a tick recomposites the scene, it does not repaint it.
      ball.style.transform = `translate(${left}px, ${top}px)`;
      ball.dataset.left = String(left);
      ball.dataset.top = String(top);
      shown.left = left;
      shown.top = top;
    }
    const texts = program.readoutTexts();
    texts.forEach((text, i) => {
      panelTexts[readoutRow[i]] = text;
    });
    readouts.show(panelTexts, everyFrame && program.running());
    // What a screen reader finds on the ball. A reader whose review rests on the ball says
    // every new description, so while the ball runs it changes only every few seconds; on
    // input, a pause or a test's step it is brought up to date at once.
    const now = performance.now();
    if (!everyFrame || now - shown.describedAt >= BallDescribeEveryMs) {
      shown.describedAt = now;
      const description = `Höjd över marken ${withLeadingZero(texts[3])} m`;
      if (ball.getAttribute('aria-description') !== description) {
        ball.setAttribute('aria-description', description);
      }
    }
    // Until time starts the button keeps its first caption, as the window's does behind the
    // start question.
    const running = program.running() || !program.started();
    if (running !== shown.running) {
      pauseButton.textContent = running ? 'Paus' : 'Fortsätt';
      shown.running = running;
    }
    readAloud.changed();
  }

  // --- Time -------------------------------------------------------------------------------
  let ticksRun = 0;
  const clock = new TickClock(layout.timerIntervalMs, (n) => {
    if (!program.running()) {
      clock.restart();
      return;
    }
    ticksRun += program.tick(n);
  }, () => {
    render(true);
    lessonTools.frame();
  });

  // --- Pause ------------------------------------------------------------------------------
  const announcer = new Announcer($('status'));
  function togglePause() {
    program.togglePause();
    clock.restart();
    render();
    announcer.say(program.running() ? 'Rörelsen fortsätter' : 'Pausad');
  }
  pauseButton.addEventListener('click', togglePause);

  // --- The ball: mouse, touch and pen -----------------------------------------------------
  let dragPointer = null;
  function ballPoint(event) {
    const rect = scene.getBoundingClientRect();
    const x = (event.clientX - rect.left) / scale;
    const y = (event.clientY - rect.top) / scale;
    return [Math.floor(x - program.ballLeft()), Math.floor(y - program.ballTop())];
  }
  ball.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || dragPointer !== null) return;
    event.preventDefault();
    dragPointer = event.pointerId;
    ball.setPointerCapture(event.pointerId);
    program.grabBall(...ballPoint(event));
    render();
  });
  ball.addEventListener('pointermove', (event) => {
    if (event.pointerId !== dragPointer) return;
    program.dragBall(...ballPoint(event));
    render();
  });
  const letGo = (event) => {
    if (event.pointerId !== dragPointer) return;
    dragPointer = null;
    program.releaseBall();
    clock.restart();
    render();
  };
  ball.addEventListener('pointerup', letGo);
  ball.addEventListener('pointercancel', letGo);
  ball.addEventListener('lostpointercapture', letGo);
  // Another window or tab taking the pointer ends a drag as a release would.
  window.addEventListener('blur', () => {
    if (dragPointer !== null) {
      dragPointer = null;
      program.endDrag();
      render();
    }
  });

  // --- Showing and hiding the panel -------------------------------------------------------
  function togglePanel() {
    focusKeeper.panelToggled(panel, !panel.hidden);
    panel.hidden = !panel.hidden;
    fitStage();
  }
  let lastTap = { time: -Infinity, x: 0, y: 0 };
  for (const target of [background, ground, edge]) {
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

  // --- The body list: a release of the pointer applies the selected body; from the
  // keyboard the arrows move the selection and Return or Space applies it -----------------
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

  const fields = wireFields({ wasm, program, layout, render });

  // --- "Släpp bollen från höjd…" ----------------------------------------------------------
  async function dropFromHeight() {
    program.beginQuestion();
    render();
    try {
      const typed = await ask('Ange bollens höjd över marken i meter:', '');
      if (typed !== null) {
        const answer = program.dropFromHeight(typed);
        render();
        if (answer.message) await message(answer.message);
      }
    } finally {
      program.endQuestion();
      clock.restart();
      render();
    }
  }

  // --- Lesson tools -------------------------------------------------------------------------
  focusKeeper.fallback = background;
  const lessonTools = makeLessonTools(program, layout, separator, fitStage, announcer);

  const tempo = makeTempo({
    program, layout, clock, caption: $('tempoCaption'), menu: $('sceneMenu'), status: $('status'),
    afterStep: () => {
      ticksRun += 1;
      render();
      lessonTools.frame(true);
    },
  });
  tempo.choose(program.tempo()); // a tempo the set-up in the address chose
  wireMenu({
    program, wasm, title: Title, scene, panel, ball, openers: [background, ground, edge, credit],
    dropFromHeight, togglePause, togglePanel, readAloud, lessonTools, tempo, fields,
  });

  askBeforeLeaving(() => program.recordedCount() > 0);

  // --- Start: the question, then time runs ------------------------------------------------
  layoutScene();
  centreListRows(bodyList, P.bodyRowHeight);
  fields.show();
  bodyList.selectedIndex = program.body();
  backgrounds.show(program.body());
  render();

  const test = new URLSearchParams(location.search).has('provklocka');
  async function begin(fullScreen) {
    if (fullScreen) {
      // The full screen's geometry, frame and title bar gone, as on the desktop.
      sceneWidth = screen.width;
      sceneHeight = screen.height;
      program.setScene(sceneHeight, sceneHeight);
      layoutScene();
      const request = document.documentElement.requestFullscreen?.();
      if (request) request.catch(() => {});
    }
    // What the link could not set is said before time runs.
    const refused = program.applySetupHeight();
    render();
    if (refused) await message(refused);
    program.start();
    if (link.paused) program.togglePause();
    render();
    if (!test) clock.start();
    if (link.diagram) lessonTools.open();
    document.body.dataset.started = 'true';
  }
  const question = $('startQuestion');
  question.addEventListener('cancel', (event) => event.preventDefault()); // no cancel
  question.addEventListener('close', () => {
    performance.mark('tyngdlek-answer');
    begin(question.returnValue === 'ja');
  });
  if (link.fullScreen === null) {
    // As the window's own: the pause button has the focus once the question is answered.
    showDialog(question, $('startYes'), pauseButton);
    performance.mark('tyngdlek-question');
    speakStartQuestion(question, $('startYes'), $('startNo'));
  } else {
    begin(link.fullScreen); // the link answers the question for the pupil
  }

  // A hook for the page's tests: with ?provklocka in the address the clock stands still and
  // the test steps it, tick for tick, whatever the speed of the machine.
  if (test) {
    window.tyngdlek = {
      step(n) {
        const done = program.tick(n);
        ticksRun += done;
        render();
        lessonTools.frame(true);
        return done;
      },
      ballTop: () => program.ballTop(),
      readoutsShown: () => readouts.shown(),
      diagramCharts: () => lessonTools.charts(),
      running: () => program.running(),
      startClock: () => clock.start(),
      // Frames of the given length fed to the stopped clock, as the browser would; returns
      // the ticks they ran.
      frames(count, intervalMs) {
        const before = ticksRun;
        for (let i = 0; i < count; ++i) clock.feed(intervalMs);
        render();
        return ticksRun - before;
      },
      ticksPerSecond: () => clock.ticksPerSecond,
    };
  }
  window.tyngdlekTicks = () => ticksRun;
}

// Before the page's model loads: the worker is looked for at once (updates.js).
const controlled = keepUpToDate();

main().catch((error) => {
  document.body.dataset.failed = 'true';
  const text = document.createElement('p');
  text.className = 'failure';
  text.textContent = `${Title} kunde inte starta: ${error && error.message ? error.message : error}`;
  document.body.append(text);
});
