// The lesson tools beside the scene: the diagram (opened with Ctrl+G or from the menu, closed
// with Esc or "Stäng", following the ball or showing the whole recording), the bounce log under
// it, and the measurements' save, copy and clearing. A pointer in the diagram, or a reader's
// arrow keys there (chartreader.js), reads off the values of the nearest tick.
import { Diagram, PlotData } from './diagram.js';
import { BounceLogTable } from './bouncelog.js';
import { ChartReader } from './chartreader.js';
import { fitDiagram, wireChartTabs } from './layout.js';
import { focusKeeper, message, showDialog } from './dialogs.js';
import { T, fill } from './texts.js';

const $ = (id) => document.getElementById(id);

// separator: the diagram's decimal separator; fitStage(): the scene fitted again to the
// room the section leaves it; announcer: the page's confirmations (announce.js).
export function makeLessonTools(program, layout, separator, fitStage, announcer) {
  const section = $('lessonTools');
  const data = new PlotData(program);
  const diagram = new Diagram($('diagramCanvas'), data, layout.bodies, separator,
    layout.diagramPace);
  const followButton = $('followButton');
  followButton.title = `${diagram.view.followTip} (Alt+F)`;
  const showAllButton = $('showAllButton');
  const log = new BounceLogTable($('bounceLogBody'), $('bounceLogBody').closest('.log-scroll'),
    $('bounceLogHead'));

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
    // Each value with its unit kept on one line; a narrow column wraps between them.
    const values = diagram.readoutParts(index, number);
    const gap = diagram.view.readout.gap;
    readout.replaceChildren(...values.flatMap((value, i) => {
      const span = document.createElement('span');
      span.textContent = value;
      return i === 0 ? [span] : [gap, span];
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
  $('saveImageButton').addEventListener('click', () => saveImage());
  $('closeDiagramButton').addEventListener('click', () => close());
  $('copyBounceLogButton').addEventListener('click', () =>
    copyText(program.bounceLogText(), diagram.view.bounceLog.copied));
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
      await message(T.ClipboardRefused);
    }
  }

  // contents: a text, or a Blob of the type it has.
  function download(contents, name, type) {
    const blob = contents instanceof Blob ? contents : new Blob([contents], { type });
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // "Spara diagram som bild…": the charts as drawn now, a PNG of the canvas's own pixels.
  function saveImage() {
    data.sync();
    diagram.draw();
    canvas.toBlob((png) => {
      if (png) {
        download(png, T.DiagramImageFileName);
      } else {
        message(fill(T.DiagramSaveImageFailed, T.DiagramImageFileName, '').trim());
      }
    }, 'image/png');
  }

  function save() {
    const dialog = $('saveBox');
    dialog.returnValue = '';
    const done = () => {
      dialog.removeEventListener('close', done);
      if (dialog.returnValue !== 'ok') return;
      const csv = $('saveCsv').checked;
      if (csv) {
        download(program.measurements(true), T.MeasurementsCsvName, 'text/csv;charset=utf-8');
      } else {
        download(program.measurements(false), T.MeasurementsTextName, 'text/plain;charset=utf-8');
      }
    };
    dialog.addEventListener('close', done);
    showDialog(dialog, $('saveOk'));
  }

  return {
    open,
    frame,
    // The cursor and the values under the charts at the recorded tick `index` (a replayed
    // tick), while the diagram is open.
    mark(index) {
      if (section.hidden) return;
      data.sync();
      if (index < data.count) point(index);
    },
    save,
    copy: () => copyText(program.measurements(false), T.MeasurementsCopied),
    clear: () => {
      program.clearRecording();
      diagram.dirty = true;
    },
    charts: () => diagram.drawnCharts,
  };
}
