// The page's side panel, built from the program's one table of its rows (the WebAssembly's
// panelRows(), presentation/PanelRows.h, from which the desktop's side panel is built too) and
// laid out from its boxes (layout().panel): the readout rows in the table's order, each a
// caption, a readout and a unit; the two fields with caption, unit, name, description and
// length; the group captions and the pause button's texts from the catalogue (texts.js, filled
// by takeTexts() first). The panel's block of index.html gives the groups, the button, the list
// and the two fields; whatever texts and rows it holds are replaced here.
import { T } from './texts.js';

function place(element, box) {
  element.style.left = `${box.left}px`;
  element.style.top = `${box.top}px`;
  element.style.width = `${box.width}px`;
  element.style.height = `${box.height}px`;
}

function make(tag, className, text) {
  const element = document.createElement(tag);
  element.className = className;
  element.textContent = text;
  return element;
}

// The pause button's text for a running or a paused simulation.
export function pauseText(running) {
  return running ? T.PauseButton : T.ContinueButton;
}

// Builds and lays out the panel. Returns
// - readouts: the readout elements, top to bottom (for Readouts);
// - rowTexts(texts): Program.readoutTexts() (the model's order) in the rows' order;
// - fields: per field row, top to bottom, { element, key, min, max, maxLength, bound }.
export function buildPanel(wasm, layout) {
  const P = layout.panel;
  const rows = wasm.panelRows();
  const $ = (id) => document.getElementById(id);

  const panel = $('panel');
  panel.setAttribute('aria-label', T.PanelName);
  panel.style.width = `${P.width}px`;
  panel.style.height = `${P.height}px`;
  place($('bodyGroup'), P.bodyGroup);
  place($('motionGroup'), P.motionGroup);
  place($('ballGroup'), P.ballGroup);
  place($('pauseButton'), P.pauseButton);
  place($('bodyList'), P.bodyList);
  $('bodyList').style.setProperty('--row', `${P.bodyRowHeight}px`);

  $('bodyCaption').textContent = T.BodyGroupCaption;
  $('bodyList').setAttribute('aria-label', T.BodyGroupCaption);
  $('bodyHint').textContent = T.BodyListDescription;
  $('motionCaption').textContent = T.MotionGroupCaption;
  $('ballCaption').textContent = T.BallGroupCaption;
  $('pauseButton').textContent = T.PauseButton;
  $('pauseHint').textContent = T.PauseButtonDescription;

  const motion = $('motionGroup');
  motion.querySelectorAll('.row').forEach((row) => row.remove());
  const readouts = rows.readouts.map((row, i) => {
    const top = P.readoutRowTops[i];
    const line = make('div', 'row', '');
    const caption = make('span', 'caption', row.caption);
    caption.style.top = `${top}px`;
    caption.style.width = `${P.captionRight}px`;
    caption.style.height = `${P.labelHeight}px`;
    const readout = make('span', 'readout', '0');
    readout.id = `${row.key}Readout`;
    place(readout, { left: P.readoutLeft, top, width: P.readoutWidth, height: P.readoutHeight });
    const unit = make('span', 'unit', row.unit);
    unit.style.left = `${P.readoutUnitLeft}px`;
    unit.style.top = `${top}px`;
    line.append(caption, readout, unit);
    motion.append(line);
    return readout;
  });

  // The fields keep their elements (listeners may hold them); their rows are made anew.
  const ball = $('ballGroup');
  const fields = rows.fields.map((row, i) => {
    const top = P.fieldRowTops[i];
    const id = `${row.key}Field`;
    let element = $(id);
    if (!element) {
      element = document.createElement('input');
      element.id = id;
      element.className = 'field';
      element.type = 'text';
      element.inputMode = 'numeric';
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.value = '0';
    }
    const hintId = `${row.key}Hint`;
    $(hintId)?.remove();
    element.closest('.row')?.remove();
    const line = make('div', 'row', '');
    const caption = make('label', 'caption', row.caption);
    caption.htmlFor = id;
    caption.style.top = `${top + P.fieldCaptionDrop}px`;
    caption.style.width = `${P.captionRight}px`;
    place(element, { left: P.fieldLeft, top, width: P.fieldWidth, height: P.fieldHeight });
    element.setAttribute('aria-label', row.name);
    element.setAttribute('aria-describedby', hintId);
    element.maxLength = row.maxLength;
    const unit = make('span', 'unit', row.unit);
    unit.style.left = `${P.fieldUnitLeft}px`;
    unit.style.top = `${top + P.fieldCaptionDrop}px`;
    line.append(caption, element, unit);
    const hint = make('span', '', row.description);
    hint.removeAttribute('class');
    hint.id = hintId;
    hint.hidden = true;
    ball.append(line, hint);
    return { element, key: row.key, min: row.min, max: row.max, maxLength: row.maxLength,
      bound: row.bound };
  });

  const readings = rows.readouts.map((row) => row.reading);
  return {
    readouts,
    rowTexts: (texts) => readings.map((reading) => texts[reading]),
    fields,
  };
}
