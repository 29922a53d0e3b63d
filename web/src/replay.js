// Looking back while paused: "Steg bakåt" (the key ","), a time line over the recording and
// "Fortsätt härifrån" (the key H), which asks before it drops what was recorded after the tick
// shown. The model decides what is shown (the program's replay, ProgramModel.h): the ball, the
// five readouts and the diagram's cursor are the recorded ones of the tick shown; the page only
// draws them. The commands sit beside "Steg framåt" in the scene's menu; the time line and its
// caption lie over the scene's top left while time is paused, under the tempo's caption.
//
// Keys, anywhere but in the two number fields: "," a tick back (the point steps forward), H
// goes on from the tick shown. Neither is a field character, and no body begins with H.
import { T, fill } from './texts.js';

function menuEntry(action, text, key) {
  const entry = document.createElement('button');
  entry.type = 'button';
  entry.setAttribute('role', 'menuitem');
  entry.dataset.action = action;
  entry.textContent = text;
  const kbd = document.createElement('kbd');
  kbd.textContent = key;
  entry.append(kbd);
  return entry;
}

// A Ja/Nej question in a modal dialog of the page's kind; resolves true for Ja. Esc is Nej.
function makeQuestion(showDialog) {
  const dialog = document.createElement('dialog');
  dialog.id = 'continueHereBox';
  dialog.setAttribute('role', 'alertdialog');
  dialog.setAttribute('aria-labelledby', 'continueHereTitle');
  dialog.setAttribute('aria-describedby', 'continueHereText');
  dialog.innerHTML = '<form method="dialog"><h2 id="continueHereTitle" class="dialog-title"></h2>' +
    '<p id="continueHereText"></p><div class="buttons"><button id="continueHereYes" value="ja">' +
    '</button><button id="continueHereNo" value="nej"></button></div></form>';
  dialog.querySelector('#continueHereYes').textContent = T.YesButton;
  dialog.querySelector('#continueHereNo').textContent = T.NoButton;
  document.body.append(dialog);
  return (title, text) => new Promise((resolve) => {
    dialog.querySelector('h2').textContent = title;
    dialog.querySelector('p').textContent = text;
    dialog.returnValue = '';
    const done = () => {
      dialog.removeEventListener('close', done);
      resolve(dialog.returnValue === 'ja');
    };
    dialog.addEventListener('close', done);
    showDialog(dialog, dialog.querySelector('#continueHereNo'));
  });
}

// program: the WebAssembly's Program; scene: the scene's element (its own pixels); menu: the
// scene's menu; status: the live region a screen reader hears; showDialog: the page's modal
// dialogs; render: draws what the model shows (the ball, the panel, the diagram);
// markTick(index): puts the diagram's cursor on a recorded tick; settingsChanged(): shows the
// body, bounce factor and mass the run goes on with after "Fortsätt härifrån".
export function makeReplay({
  program, scene, menu, status, showDialog, render, markTick = () => {}, settingsChanged = () => {},
}) {
  const stepEntry = menu.querySelector('[data-action="step"]');
  const backEntry = menuEntry('stepBack', T.StepBackCommand, ',');
  const hereEntry = menuEntry('continueHere', T.ContinueHereCommand, 'H');
  stepEntry.after(backEntry, hereEntry);
  const question = makeQuestion(showDialog);

  const caption = document.createElement('div');
  caption.id = 'timeLineCaption';
  const line = document.createElement('input');
  line.type = 'range';
  line.id = 'timeLine';
  line.min = '0';
  line.step = '1';
  line.setAttribute('aria-label', T.TimeLineName);
  line.setAttribute('aria-description', T.TimeLineDescription);
  Object.assign(caption.style, {
    position: 'absolute', left: '10px', top: '30px', width: '220px', color: '#fff',
    fontSize: '10px', lineHeight: '14px', whiteSpace: 'nowrap', pointerEvents: 'none',
  });
  Object.assign(line.style, {
    position: 'absolute', left: '10px', top: '50px', width: '220px', height: '20px', margin: '0',
  });
  caption.hidden = true;
  line.hidden = true;
  scene.append(caption, line);

  // The readings of the tick shown, for a screen reader; ",5" is said "0,5".
  function announce() {
    const [t, v, e, h] = program.readoutTexts()
      .map((text) => text.replace(/^(-?)([^\d\p{L}-])/u, '$10$2'));
    const shown = program.recordedTick(program.replayIndex());
    if (!shown) return;
    status.textContent = fill(T.ReplayAnnouncement, shown.tick, t, v, e, h);
  }

  // The time line and its caption as the model stands; called whenever the page draws.
  let markedAt = -1;
  function show() {
    const count = program.recordedCount();
    const paused = program.started() && !program.running() && !program.dragging();
    const visible = paused && count > 0;
    line.hidden = !visible;
    caption.hidden = !visible;
    if (!visible) return;
    const last = count - 1;
    const at = program.replaying() ? program.replayIndex() : last;
    if (line.max !== String(last)) line.max = String(last);
    if (line.value !== String(at)) line.value = String(at);
    const tick = program.recordedTick(at);
    const lastTick = program.recordedTick(last);
    const text = program.replaying()
      ? fill(T.TimeLineShown, tick.tick, lastTick.tick, tick.time)
      : fill(T.TimeLinePresent, tick.tick, tick.time);
    if (caption.textContent !== text) caption.textContent = text;
    if (program.replaying() && at !== markedAt) markTick(at);
    markedAt = program.replaying() ? at : -1;
  }

  line.addEventListener('input', () => {
    if (program.showRecordedTick(Number(line.value))) {
      render();
      announce();
    }
  });

  function stepBack() {
    if (!program.stepBack()) return false;
    render();
    announce();
    return true;
  }

  async function continueHere() {
    if (!program.replaying()) return false;
    const dropped = program.ticksAfterShown();
    if (dropped > 0) {
      const tick = program.recordedTick(program.replayIndex());
      const yes = await question(T.ContinueHereTitle,
        fill(T.ContinueHereQuestion, tick.tick, tick.time, dropped));
      if (!yes) return false;
    }
    const done = program.continueFromShown();
    settingsChanged();
    render();
    return done;
  }

  // Before the menu shows: a step back is offered while paused, going on from a tick only
  // while one is shown.
  function menuOpening() {
    const paused = program.started() && !program.running() && program.recordedCount() > 0;
    for (const [entry, offered] of [[backEntry, paused], [hereEntry, program.replaying()]]) {
      entry.setAttribute('aria-disabled', String(!offered));
      entry.style.opacity = offered ? '' : '0.5';
    }
  }

  // A key of the window; true when it was one of these.
  function key(event, inField) {
    if (inField || event.ctrlKey || event.altKey || event.metaKey) return false;
    if (event.key === ',') stepBack();
    else if (event.key === 'h' || event.key === 'H') continueHere();
    else return false;
    return true;
  }

  return { actions: { stepBack, continueHere }, key, show, menuOpening, stepBack, continueHere };
}
