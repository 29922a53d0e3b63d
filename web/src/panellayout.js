// The panel laid out by the window's numbers (layout().panel, from the C++): its groups, the
// pause button, the body list, the readouts' rows and the two fields' rows, as index.html
// holds them. Returns what the panel's controls show through (panelcontrols.js): the readout
// elements top to bottom and rowTexts(texts), the model's readout texts in the rows' order.

const $ = (id) => document.getElementById(id);

function place(element, box) {
  element.style.left = `${box.left}px`;
  element.style.top = `${box.top}px`;
  element.style.width = `${box.width}px`;
  element.style.height = `${box.height}px`;
}

export function layOutPanel(layout) {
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

  // The model's order is time, velocity, kinetic energy, height, acceleration; the panel's
  // rows put the acceleration before the height.
  const readoutRow = [0, 1, 2, 4, 3];
  const rowTexts = ['', '', '', '', ''];
  return {
    readouts: [...document.querySelectorAll('#motionGroup .readout')],
    rowTexts(texts) {
      texts.forEach((text, i) => {
        rowTexts[readoutRow[i]] = text;
      });
      return rowTexts;
    },
  };
}
