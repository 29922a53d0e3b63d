// Where the page puts the scene, the panel and the diagram in the browser's window.
//
// Where there is room, the window's design: the scene in its own pixels with the panel inside
// it, scaled as a whole to the room the browser gives it. In a small window (a phone, a
// tablet with the diagram open) that scale makes the panel's fields and button too small for
// a finger, so the panel leaves the scene for a column of its own beside it, in its own
// pixels (its fields 24 px high, the least a finger target should be), and scrolls there when
// the window is lower than the panel; the diagram then has a screen of its own below. The
// physics sees the window's geometry either way.
//
// Every size the page depends on is read from the boxes the browser laid out and given to the
// scene and the diagram's canvas in whole pixels: an engine's own sizing of a canvas in a grid
// or a flexible box (WebKit's differs from the others') decides nothing.

// Below this scale of the window's design the panel moves to its column: its fields would be
// under 18 px high.
export const PanelMinScale = 0.75;
// A window whose shorter side is below this (a phone) gives the diagram no room beside or
// under the scene: it gets a screen of its own below it, and the page scrolls.
export const SharedScreenMinSide = 600;

export class PageLayout {
  // sceneSize(): [width, height] of the scene in its own pixels.
  constructor({ stage, scene, panel, dock, tools, readouts, sceneSize }) {
    Object.assign(this, { stage, scene, panel, dock, tools, readouts, sceneSize });
    this.scale = 1;
    this.docked = false;
  }

  // The scene's scale were the panel inside it, in the window's present layout.
  sceneScaleWithPanelInside() {
    const body = document.body;
    const was = [...body.classList].filter((name) => name.startsWith('layout-'));
    // The page scrolled to the diagram stays there: the look without the classes has no
    // scrolling, and would take the scroll position with it.
    const scrolled = body.scrollTop;
    body.classList.remove(...was);
    const room = this.stage.getBoundingClientRect();
    body.classList.add(...was);
    if (body.scrollTop !== scrolled) body.scrollTop = scrolled;
    const [width, height] = this.sceneSize();
    return Math.min(room.width / width, room.height / height);
  }

  // Decides where the panel and the diagram go and fits the scene to the room left; after any
  // change of the window, the diagram's opening or closing, or the panel's hiding.
  fit() {
    const body = document.body;
    // With the diagram open, the panel leaves the scene only where the diagram is given a
    // screen of its own below (a low window): sharing one screen with the diagram, the
    // panel's column would be lower than the panel, and its readouts scrolled out of sight.
    const small = this.sceneScaleWithPanelInside() < PanelMinScale;
    const phone = Math.min(window.innerWidth, window.innerHeight) < SharedScreenMinSide;
    const docked = small && (this.tools.hidden || phone);
    const scrolls = docked && !this.tools.hidden;
    // The column beside the scene in a wide window, under it in a tall one (a phone held
    // upright), where the scene takes the window's width and the column the rest.
    const below = docked && window.innerHeight > window.innerWidth;
    body.classList.toggle('layout-docked', docked);
    body.classList.toggle('layout-scrolls', scrolls);
    body.classList.toggle('layout-below', below);
    if (below) {
      const [width, height] = this.sceneSize();
      const stageHeight = Math.floor(Math.min(window.innerWidth * height / width, window.innerHeight / 2));
      body.style.setProperty('--stage-height', `${stageHeight}px`);
    } else {
      body.style.removeProperty('--stage-height');
    }
    if (docked !== this.docked) {
      this.docked = docked;
      (docked ? this.dock : this.scene).append(this.panel);
      this.readouts.setLayer(docked ? this.dock : this.stage);
    }
    this.dock.hidden = !docked || this.panel.hidden;

    const room = this.stage.getBoundingClientRect();
    const [width, height] = this.sceneSize();
    let scale = Math.min(room.width / width, room.height / height);
    if (!(scale > 0)) scale = 1;
    this.scale = scale;
    this.scene.style.transform = `scale(${scale})`;
    // On whole pixels, so that the scene's layers are not resampled at every frame.
    this.scene.style.left = `${Math.max(0, Math.floor((room.width - width * scale) / 2))}px`;
    this.scene.style.top = `${Math.max(0, Math.floor((room.height - height * scale) / 2))}px`;
    this.readouts.fit();
    return scale;
  }
}

// The diagram's canvas takes the whole box of its area, in whole pixels; where the area is too
// low for the three charts one above the other, the chart tabs show one chart at a time, the
// whole height.
export const ChartMinHeight = 124; // a chart's legend, plot and time marks, px
export function fitDiagram(area, canvas, diagram, tabs) {
  const box = area.getBoundingClientRect();
  const width = Math.max(0, Math.floor(box.width));
  const height = Math.max(0, Math.floor(box.height));
  if (canvas.style.width !== `${width}px` || canvas.style.height !== `${height}px`) {
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    diagram.dirty = true;
  }
  const oneAtATime = height < ChartMinHeight * diagram.charts.length;
  if (tabs.hidden !== !oneAtATime) tabs.hidden = !oneAtATime;
  diagram.setOnly(oneAtATime ? diagram.chosenChart : null);
}

// The chart tabs: a click or the arrow keys choose the chart drawn alone.
export function wireChartTabs(tabs, diagram, refit) {
  const buttons = [...tabs.querySelectorAll('[role="tab"]')];
  const choose = (n, focus) => {
    diagram.chosenChart = n;
    buttons.forEach((button, i) => {
      button.setAttribute('aria-selected', String(i === n));
      button.tabIndex = i === n ? 0 : -1;
    });
    if (focus) buttons[n].focus();
    refit();
    // At once, as "Följ" and "Visa allt" draw: a paused page draws no frames of its own.
    diagram.draw();
  };
  buttons.forEach((button, i) => button.addEventListener('click', () => choose(i, false)));
  tabs.addEventListener('keydown', (event) => {
    const at = buttons.indexOf(document.activeElement);
    if (at < 0) return;
    if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
      event.preventDefault();
      const step = event.key === 'ArrowRight' ? 1 : buttons.length - 1;
      choose((at + step) % buttons.length, true);
    }
  });
}

// The body list's rows as the engine draws them. Chromium and Firefox give each row the
// window's height; WebKit draws its own rows, from the font, lower ones, from the list's top
// edge, where the first name's letters were cut and the room left over lay below the last.
// There the rows are centred in the list's box, the room shared above and below.
export function centreListRows(list, rowHeight) {
  list.style.paddingTop = '';
  const options = list.options;
  if (options.length < 2) return;
  const scale = list.getBoundingClientRect().height / list.offsetHeight;
  if (!(scale > 0)) return;
  const pitch = (options[1].getBoundingClientRect().top - options[0].getBoundingClientRect().top) / scale;
  if (Math.abs(pitch - rowHeight) < 0.5) return;
  const room = list.clientHeight - pitch * options.length;
  if (room > 1) list.style.paddingTop = `${Math.floor(room / 2)}px`;
}
