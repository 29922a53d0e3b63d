// Tyngdlek in the browser: the scene and the panel of the desktop window around the program's
// model, which runs as WebAssembly (src/web). The page draws, listens and asks; the model
// decides. Layout numbers, body names and field rules all come from the C++.
import createTyngdlek from 'tyngdlek-wasm';
import { Build } from './build.js';
import { TickClock } from './clock.js';
import { Diagram, PlotData } from './diagram.js';
import { PageLayout, centreListRows, fitDiagram, wireChartTabs } from './layout.js';
import { makeReadAloud } from './readaloud.js';
import { Readouts } from './readouts.js';
import { setupQuery } from './setup.js';
import { shareSetup } from './share.js';
import { makeTempo } from './tempo.js';
import { Announcer, withLeadingZero } from './announce.js';
import { BounceLogTable } from './bouncelog.js';
import { ChartReader } from './chartreader.js';
import { FocusKeeper } from './focus.js';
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

// --- Questions and messages: modal dialogs with the window's title ------------------------

// Where the focus goes back to when a question, the diagram or the panel closes.
const focusKeeper = new FocusKeeper();

function showDialog(dialog, focus, returnTo = null) {
  focusKeeper.dialogOpened(dialog, returnTo);
  dialog.showModal();
  if (focus) focus.focus();
}

// A message with OK; Return and Esc close it.
// `link`, if given ({ href, text }), is shown under the text.
function message(text, link) {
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
function ask(prompt, initial) {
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
  bounceField.maxLength = String(layout.maxBouncePercent).length;
  massField.maxLength = String(layout.maxMassKg).length;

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
    lessonTools.panelChanged(panel.hidden);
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

  // --- The two fields: the desktop's rules, from the shared C++ ---------------------------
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
    const answer = await ask('Ange antalet bildpunkter per meter:', String(program.scalePpm()));
    if (answer === null) return;
    const value = wasm.fieldValue(answer);
    const result = program.setScale(value === undefined ? 0 : value);
    render();
    if (result.message) await message(result.message);
  }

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

  // --- The scene's menu: right click, long press, the Menu key or Shift+F10 ---------------
  const menu = $('sceneMenu');
  const menuActions = {
    readAloud: () => readAloud.readNow(),
    stopReading: () => readAloud.stop(),
    drop: dropFromHeight,
    diagram: () => lessonTools.open(),
    save: () => lessonTools.save(),
    copy: () => lessonTools.copy(),
    clear: () => lessonTools.clear(),
    panel: togglePanel,
    share: () => shareSetup(program, wasm, showDialog),
    about: () => message(`${Title} – ett program för undervisning i mekanik.\n` +
      'En boll faller under tyngdkraften på en av tio himlakroppar och studsar mot marken.\n' +
      'Utanför fälten tar punkt ett steg framåt när rörelsen är pausad, och < och > gör den ' +
      'långsammare och snabbare: Normal, Sakta (¼) och Mycket sakta (1/10).\n' +
      'Ctrl+Skift+L läser upp mätvärdena och sedan paus och himlakropp när de ändras, ' +
      `tills Sluta läsa upp väljs i menyn.\n\n${wasm.aboutPage()}`,
    { href: 'tillganglighet.html', text: 'Tillgänglighetsredogörelse' }),
  };
  const tempo = makeTempo({
    program, layout, clock, caption: $('tempoCaption'), menu, status: $('status'),
    afterStep: () => {
      ticksRun += 1;
      render();
      lessonTools.frame(true);
    },
  });
  Object.assign(menuActions, tempo.actions);
  tempo.choose(program.tempo()); // a tempo the set-up in the address chose
  let focusBeforeMenu = null;
  function openMenu(x, y) {
    focusBeforeMenu = document.activeElement;
    $('menuPanel').textContent = panel.hidden ? 'Visa panelen' : 'Dölj panelen';
    tempo.menuOpening();
    menu.hidden = false;
    const width = menu.offsetWidth;
    const height = menu.offsetHeight;
    menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - width))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - height))}px`;
    menu.querySelector('button').focus();
  }
  // Closed, the menu gives the focus back to where it was.
  function closeMenu() {
    if (menu.hidden) return;
    menu.hidden = true;
    if (menu.contains(document.activeElement) && focusBeforeMenu) focusBeforeMenu.focus();
  }
  menu.addEventListener('click', (event) => {
    const item = event.target.closest('button');
    if (!item || item.getAttribute('aria-disabled') === 'true') return;
    closeMenu();
    menuActions[item.dataset.action]();
  });
  menu.addEventListener('keydown', (event) => {
    const items = [...menu.querySelectorAll('button:not(:disabled)')];
    const at = items.indexOf(document.activeElement);
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
      items[(at + step) % items.length].focus();
    } else if (event.key === 'Escape' || event.key === 'Tab') {
      event.preventDefault();
      closeMenu();
    }
  });
  document.addEventListener('pointerdown', (event) => {
    if (!menu.contains(event.target)) closeMenu();
  });
  for (const target of [background, ground, edge, credit]) {
    target.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      openMenu(event.clientX, event.clientY);
    });
  }
  ball.addEventListener('contextmenu', (event) => event.preventDefault());

  // --- Keys of the whole window ---------------------------------------------------------
  document.addEventListener('keydown', (event) => {
    if (document.querySelector('dialog[open]')) return;
    const inField = event.target === bounceField || event.target === massField;
    const ctrl = event.ctrlKey && !event.altKey && !event.shiftKey;
    const key = event.key.toLowerCase();
    if (ctrl && key === 'h') {
      event.preventDefault();
      dropFromHeight();
    } else if (ctrl && key === 'g') {
      event.preventDefault();
      lessonTools.open();
    } else if (ctrl && key === 's') {
      event.preventDefault();
      lessonTools.save();
    } else if (tempo.key(event, inField)) {
      event.preventDefault();
    } else if (event.ctrlKey && event.shiftKey && !event.altKey && key === 'l') {
      event.preventDefault();
      readAloud.readNow();
    } else if (event.key === 'Pause') {
      event.preventDefault();
      togglePause();
    } else if ((event.key === 'F10' && event.shiftKey) ||
               (event.key === 'ContextMenu' && !inField)) {
      event.preventDefault();
      const rect = scene.getBoundingClientRect();
      openMenu(rect.left + 20, rect.top + 20);
    }
  });

  askBeforeLeaving(() => program.recordedCount() > 0);

  // --- Start: the question, then time runs ------------------------------------------------
  // The floor and its edge are placed by their pictures' heights: first the pictures.
  await Promise.all([ground, edge].map((picture) => picture.decode().catch(() => {})));
  layoutScene();
  centreListRows(bodyList, P.bodyRowHeight);
  bounceField.value = String(program.bouncePercent());
  massField.value = String(program.massKg());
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

// The diagram, the bounce log and the measurements' save and copy.
function makeLessonTools(program, layout, separator, fitStage, announcer) {
  const section = $('lessonTools');
  const data = new PlotData(program);
  const diagram = new Diagram($('diagramCanvas'), data, layout.bodies, separator,
    layout.diagramPace);
  const followButton = $('followButton');
  const showAllButton = $('showAllButton');
  const log = new BounceLogTable($('bounceLogBody'), $('bounceLogBody').closest('.log-scroll'));

  function setFollow(follow) {
    diagram.setFollow(follow);
    followButton.setAttribute('aria-pressed', String(follow));
    showAllButton.setAttribute('aria-pressed', String(!follow));
  }
  // Pointing into the diagram reads off the values of the nearest tick, as on the desktop.
  const readout = $('diagramReadout');
  const number = (value, decimals) => new Intl.NumberFormat(navigator.language, {
    minimumFractionDigits: decimals, maximumFractionDigits: decimals, useGrouping: false,
  }).format(value);
  const canvas = $('diagramCanvas');
  // A new size (a turned tablet, a resized window) is drawn at the next look, whether time
  // runs or not: the canvas is not left stretched.
  const area = $('diagramArea');
  const tabs = $('chartTabs');
  const fitCanvas = () => fitDiagram(area, canvas, diagram, tabs);
  new ResizeObserver(fitCanvas).observe(area);
  wireChartTabs(tabs, diagram, fitCanvas);
  // The values of tick `index` under the charts, and the cursor there.
  function point(index) {
    const v = (q) => data.value(index, q);
    // Each value with its unit kept on one line; a narrow column wraps between them.
    const values = [`t = ${number(data.t(index), 2)} s`, `h = ${number(v(1), 3)} m`,
      `v = ${number(v(2), 3)} m/s`, `Ek = ${number(v(3), 2)} J`, `Ep = ${number(v(4), 2)} J`,
      `E = ${number(v(5), 2)} J`];
    readout.replaceChildren(...values.flatMap((value, i) => {
      const span = document.createElement('span');
      span.textContent = value;
      return i === 0 ? [span] : ['   ', span];
    }));
    diagram.cursor = data.t(index);
    diagram.draw();
  }
  canvas.addEventListener('pointermove', (event) => {
    const rect = canvas.getBoundingClientRect();
    const index = diagram.nearestIndex(diagram.timeAt(event.clientX - rect.left));
    if (index >= 0) point(index);
  });
  const reader = new ChartReader(canvas, {
    data, diagram, number, point, bounces: () => program.bounceRows().length,
  });
  canvas.addEventListener('pointerleave', () => {
    diagram.cursor = null;
    diagram.dirty = true;
  });
  followButton.addEventListener('click', () => setFollow(true));
  showAllButton.addEventListener('click', () => setFollow(false));
  $('closeDiagramButton').addEventListener('click', () => close());
  $('copyBounceLogButton').addEventListener('click', () =>
    copyText(program.bounceLogText(), 'Studsloggen är kopierad.'));
  section.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      close();
    } else if (event.altKey && event.key.toLowerCase() === 'f') {
      event.preventDefault();
      setFollow(true);
    } else if (event.altKey && event.key.toLowerCase() === 'v') {
      event.preventDefault();
      setFollow(false);
    }
  });

  function open() {
    const wasHidden = section.hidden;
    if (wasHidden) focusKeeper.sectionOpened(section);
    section.hidden = false;
    document.body.classList.add('with-diagram');
    fitStage();
    fitCanvas();
    diagram.dirty = true;
    section.scrollIntoView({ block: 'nearest' });
    if (wasHidden) frame(true);
    followButton.focus();
  }
  function close() {
    const hadFocus = section.contains(document.activeElement);
    section.hidden = true;
    document.body.classList.remove('with-diagram');
    fitStage();
    if (hadFocus) focusKeeper.sectionClosed(section);
  }

  // The recording is looked at 25 times a second (the pace's look interval) and the diagram
  // drawn when that changes the picture (Diagram.due); the log is looked at 4 times: enough to
  // follow the ball by eye, at a fraction of the cost of every frame.
  let lookedAt = -Infinity;
  let loggedAt = -Infinity;
  function frame(force = false) {
    if (section.hidden) return;
    const now = performance.now();
    if (!force && now - lookedAt < layout.diagramPace.lookIntervalMs) return;
    lookedAt = now;
    const changed = data.sync();
    if (force && changed) diagram.dirty = true;
    if (diagram.due()) diagram.draw();
    if (force || now - loggedAt >= 250) {
      loggedAt = now;
      log.update(program.bounceRows());
    }
    reader.describe(force);
  }

  async function copyText(text, done) {
    try {
      await navigator.clipboard.writeText(text);
      announcer.say(done);
    } catch {
      await message('Kopieringen misslyckades: webbläsaren gav inte sidan tillgång till urklipp.');
    }
  }

  function download(text, name, type) {
    const url = URL.createObjectURL(new Blob([text], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function save() {
    const dialog = $('saveBox');
    dialog.returnValue = '';
    const done = () => {
      dialog.removeEventListener('close', done);
      if (dialog.returnValue !== 'ok') return;
      const csv = $('saveCsv').checked;
      if (csv) {
        download(program.measurements(true), 'tyngdlek-mätvärden.csv', 'text/csv;charset=utf-8');
      } else {
        download(program.measurements(false), 'tyngdlek-mätvärden.txt',
          'text/plain;charset=utf-8');
      }
    };
    dialog.addEventListener('close', done);
    showDialog(dialog, $('saveOk'));
  }

  return {
    open,
    frame,
    save,
    copy: () => copyText(program.measurements(false), 'Mätvärdena är kopierade.'),
    clear: () => {
      program.clearRecording();
      diagram.dirty = true;
    },
    panelChanged: () => {},
    charts: () => diagram.drawnCharts,
  };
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
