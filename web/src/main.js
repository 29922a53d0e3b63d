// Tyngdlek in the browser: the scene and the panel of the desktop window around the program's
// model, which runs as WebAssembly (src/web). The page draws, listens and asks; the model
// decides. Layout numbers, body names and field rules all come from the C++.
//
// This file only wires the page's parts together: the scene (scene.js), the panel
// (panel.js, panelcontrols.js), its two fields (fields.js), the scene's menu and the
// window's keys (menu.js), the dialogs (dialogs.js), the lesson tools (lessontools.js), time
// (time.js) and the start (start.js).
import createTyngdlek from 'tyngdlek-wasm';
import { Announcer } from './announce.js';
import { BackgroundPictures } from './backgrounds.js';
import { Build } from './build.js';
import { focusKeeper, message, showDialog } from './dialogs.js';
import { makeEnergyBars } from './energybars.js';
import { wireFields } from './fields.js';
import { askBeforeLeaving } from './leaving.js';
import { makeLessonTools } from './lessontools.js';
import { wireMenu } from './menu.js';
import { makePanel } from './panelcontrols.js';
import { buildPanel } from './panel.js';
import { makeReadAloud } from './readaloud.js';
import { makeReplay } from './replay.js';
import { makeScene } from './scene.js';
import { setupQuery } from './setup.js';
import { fill, takeTexts } from './texts.js';
import { startPage } from './start.js';
import { makeTempo } from './tempo.js';
import { makeTime, testClock } from './time.js';
import { keepUpToDate } from './updates.js';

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

async function main() {
  document.documentElement.dataset.scriptBuild = Build;
  // The model's file of this script's own build (see updates.js).
  const wasm = await createTyngdlek({ locateFile: (path) => `${path}?v=${Build}` });
  takeTexts(wasm);
  const layout = wasm.layout();
  const program = new wasm.Program();
  const separator = decimalSeparator();
  program.setDecimalSeparator(separator);
  program.setScene(layout.clientHeight, layout.outerHeight);
  program.applyStartSettings();
  // A lesson's set-up in the page's address: its settings replace the start's at once, its
  // height waits for the scene's final size (setup.js).
  const link = program.readSetup(setupQuery(location.search));
  program.applySetupSettings();

  // The parts made later are reached through these once they exist: time draws only once it
  // runs, the panel only on input.
  let scene = null;
  let lessonTools = null;
  let replay = null; // the time line and the energy bars are drawn with the scene
  let energyBars = null;
  const render = (everyFrame) => {
    scene.render(everyFrame);
    replay?.show();
    energyBars?.show(everyFrame);
  };
  const drawAll = () => {
    render();
    lessonTools.frame(true);
  };

  const background = $('background');
  const ground = $('ground');
  const edge = $('edge');
  const announcer = new Announcer($('status'));
  const backgrounds = new BackgroundPictures(background, layout.bodies, controlled);
  const time = makeTime({
    program, layout, frame: () => {
      render(true);
      lessonTools.frame();
    },
  });
  const { clock } = time;
  const readAloud = makeReadAloud(program, message, $('menuStopReading'));
  const built = buildPanel(wasm, layout);
  const panel = makePanel({
    program, layout, built, stage: $('stage'), clock, announcer, backgrounds,
    togglers: [background, ground, edge], render, fitStage: () => scene.fitStage(),
  });
  scene = makeScene({ program, layout, panel, readAloud, clock });
  const fields = wireFields({ wasm, program, fields: built.fields, render });
  focusKeeper.fallback = background;
  lessonTools = makeLessonTools(program, layout, separator, scene.fitStage, announcer);
  const tempo = makeTempo({
    program, layout, clock, caption: $('tempoCaption'), menu: $('sceneMenu'), status: $('status'),
    afterStep: () => {
      time.counted(1);
      drawAll();
    },
  });
  tempo.choose(program.tempo()); // a tempo the set-up in the address chose
  replay = makeReplay({
    program, scene: scene.element, menu: $('sceneMenu'), status: $('status'), showDialog,
    render: drawAll, markTick: lessonTools.mark,
    settingsChanged: () => {
      panel.showBody();
      fields.show();
      backgrounds.show(program.body());
    },
  });
  energyBars = makeEnergyBars({ program, scene: scene.element, menu: $('sceneMenu') });
  wireMenu({
    program, wasm, scene: scene.element, panel: panel.element, ball: scene.ball,
    openers: [background, ground, edge, $('credit')], dropFromHeight: scene.dropFromHeight,
    togglePause: panel.togglePause, togglePanel: panel.togglePanel, readAloud, lessonTools,
    tempo, fields, more: [replay, energyBars],
  });
  askBeforeLeaving(() => program.recordedCount() > 0);

  startPage({
    program, link, scene, panel, fields, backgrounds, clock, lessonTools, test: testClock,
  });
  time.expose({ render, drawAll, readouts: panel.readouts, lessonTools });
}

// Before the page's model loads: the worker is looked for at once (updates.js).
const controlled = keepUpToDate();

// The page's words for it stand in index.html, written there when the site was built: the
// model that holds the catalogue may be what failed.
main().catch((error) => {
  document.body.dataset.failed = 'true';
  const text = $('failure');
  text.textContent = fill(text.textContent, error && error.message ? error.message : error);
  text.hidden = false;
});
