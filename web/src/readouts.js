// The panel's five readouts. While the ball moves, time, velocity, energy and height change
// every frame. Written as the page's text, each change cost the browser a layout, a paint and
// a check of what the pointer is over, every frame: the largest part of the page's CPU time.
// So the figures a pupil sees are drawn on one canvas laid over the readout boxes, and the
// page's own text beneath it (what a screen reader, find-in-page and the tests read) follows
// at once whenever the page acts on input or the clock stands still, and otherwise four times
// a second while the ball runs: a reader asks for it, it does not announce itself.
//
// The canvas lies outside the scaled scene, on whole screen pixels, with one canvas pixel to a
// screen pixel: a canvas inside the scene would be resampled to the scene's scale and its
// figures drawn softer than the text beside them.

import { withLeadingZero } from './announce.js';

// How old the page's text may grow while the ball runs.
export const TextRefreshMs = 250;
// Canvas pixels beside each character's own picture, for ink that reaches past its advance.
const GlyphMargin = 2;

export class Readouts {
  // boxes: the readout elements, top to bottom, all of one width (`width`, the panel's own
  // pixels); layer: the unscaled element the canvas is laid in, over the scene.
  constructor(boxes, width, layer) {
    this.boxes = boxes;
    this.width = width;
    this.layer = layer;
    // One text node each, whose data changes: a new node (as textContent makes) costs a
    // style recalculation on top.
    this.texts = boxes.map((box) => {
      const text = document.createTextNode(box.textContent);
      box.replaceChildren(text);
      return text;
    });
    this.canvas = document.createElement('canvas');
    this.canvas.className = 'readout-face';
    this.canvas.setAttribute('aria-hidden', 'true');
    layer.append(this.canvas);
    this.watchRatio();
    this.context = this.canvas.getContext('2d', { alpha: false });
    this.geometry = null;
    this.drawn = boxes.map(() => null);
    this.writtenAt = -Infinity;
  }

  // The canvas moves to another unscaled element (the panel's own column in a small window).
  setLayer(layer) {
    if (layer === this.layer) return;
    this.layer = layer;
    layer.append(this.canvas);
    this.geometry = null;
    this.fit();
  }

  // A change of the screen's pixels per CSS pixel (the browser's zoom, a window moved to
  // another screen) changes the canvas's pixels without necessarily changing any CSS size
  // that an observer of the page's boxes would see: the canvas is fitted again.
  watchRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      this.fit();
      this.watchRatio();
    }, { once: true });
  }

  // Lays the canvas over the boxes where they now are on the screen; after the scene was
  // scaled or moved, or the panel shown. Hidden boxes hide the canvas.
  fit() {
    const ratio = window.devicePixelRatio || 1;
    const origin = this.layer.getBoundingClientRect();
    const boxes = this.boxes.map((box) => box.getBoundingClientRect());
    const shown = boxes[0].width > 0;
    this.canvas.hidden = !shown;
    if (!shown) return;
    // The layer's own origin: inside its border, where its scrolled content begins.
    const x0 = origin.left + this.layer.clientLeft - this.layer.scrollLeft;
    const y0 = origin.top + this.layer.clientTop - this.layer.scrollTop;
    const screen = (value, from) => Math.round((value - from) * ratio);
    const left = screen(boxes[0].left, x0);
    const top = screen(boxes[0].top, y0);
    const width = screen(boxes[0].right, x0) - left;
    const height = screen(boxes[boxes.length - 1].bottom, y0) - top;
    // Canvas pixels per panel pixel.
    const scale = (boxes[0].width / this.width) * ratio;
    const rows = boxes.map((box) => {
      const rowTop = screen(box.top, y0) - top;
      return {
        top: rowTop,
        height: screen(box.bottom, y0) - top - rowTop,
        exactTop: (box.top - y0) * ratio - top,
      };
    });
    const key = JSON.stringify([left, top, width, height, scale, rows]);
    if (this.geometry && this.geometry.key === key) return;
    this.geometry = { key, scale, rows };
    Object.assign(this.canvas.style, {
      left: `${left / ratio}px`, top: `${top / ratio}px`,
      width: `${width / ratio}px`, height: `${height / ratio}px`,
    });
    this.canvas.width = Math.max(1, width);
    this.canvas.height = Math.max(1, height);
    // A new size clears the canvas: what it showed is drawn afresh, now, as nothing else may
    // come to draw it (a paused test clock draws no frames).
    const texts = this.drawn;
    this.drawn = texts.map(() => null);
    this.look = null;
    if (!texts.includes(null)) this.draw(texts);
  }

  // texts: one per box, top to bottom. everyFrame: called for an animation frame, where the
  // page's text may lag by up to TextRefreshMs; any other call brings it up to date.
  show(texts, everyFrame = false) {
    this.draw(texts);
    const now = performance.now();
    if (everyFrame && now - this.writtenAt < TextRefreshMs) return;
    this.writtenAt = now;
    texts.forEach((text, i) => {
      // Readers say the reading with its leading zero ("0,5", not ",5"); the figures drawn
      // stay the desktop's.
      const spoken = withLeadingZero(text);
      if (this.texts[i].data !== spoken) this.texts[i].data = spoken;
    });
  }

  // What the canvas shows, top to bottom.
  shown() {
    return [...this.drawn];
  }

  draw(texts) {
    if (!this.geometry) {
      // Not on the screen yet (the scene is fitted before the first drawing, and again when
      // the page is shown): drawn once it is fitted.
      this.drawn = [...texts];
      return;
    }
    const g = this.context;
    const { scale, rows } = this.geometry;
    if (!this.look) {
      // The boxes' own font, colours and line, so the canvas shows what their text would.
      const style = getComputedStyle(this.boxes[0]);
      g.font = style.font;
      // The font's own box; a browser that does not give it (Firefox before 116) gives the
      // ink of a tall and a deep letter, which comes close.
      const metrics = g.measureText('Åg');
      const lineHeight = parseFloat(style.lineHeight) || this.boxes[0].offsetHeight;
      const ascent = metrics.fontBoundingBoxAscent ?? metrics.actualBoundingBoxAscent;
      const descent = metrics.fontBoundingBoxDescent ?? metrics.actualBoundingBoxDescent;
      this.look = {
        font: style.font,
        ink: style.color,
        paper: style.backgroundColor,
        // Where CSS puts the baseline: the font's box centred in the line.
        baseline: (lineHeight - (ascent + descent)) / 2 + ascent,
      };
      this.glyphs = rows.map(() => new Map());
      g.fillStyle = this.look.paper;
      g.fillRect(0, 0, this.canvas.width, this.canvas.height);
    }
    const right = this.canvas.width;
    texts.forEach((text, i) => {
      if (this.drawn[i] === text) return;
      this.drawn[i] = text;
      const row = rows[i];
      g.fillStyle = this.look.paper;
      g.fillRect(0, row.top, right, row.height);
      const glyphs = [...text].map((character) => this.glyph(i, character));
      const width = glyphs.reduce((sum, glyph) => sum + glyph.advance, 0);
      const clipped = width * scale > right;
      if (clipped) {
        // Wider than its box: the end stays in view, as right-aligned text in a box does.
        g.save();
        g.beginPath();
        g.rect(0, row.top, right, row.height);
        g.clip();
      }
      let x = width;
      for (const glyph of glyphs) {
        g.drawImage(glyph.picture, right - Math.round(x * scale) - GlyphMargin, row.top);
        x -= glyph.advance;
      }
      if (clipped) g.restore();
    });
  }

  // A character of row i as a small picture, drawn with the font once per scale: copying it
  // costs a frame far less than drawing the text anew.
  glyph(i, character) {
    let glyph = this.glyphs[i].get(character);
    if (glyph) return glyph;
    const { scale, rows } = this.geometry;
    const row = rows[i];
    this.context.font = this.look.font;
    const advance = this.context.measureText(character).width;
    const picture = document.createElement('canvas');
    picture.width = Math.ceil(advance * scale) + 2 * GlyphMargin;
    picture.height = Math.max(1, row.height);
    const g = picture.getContext('2d');
    g.font = this.look.font;
    g.fillStyle = this.look.ink;
    g.textBaseline = 'alphabetic';
    // The baseline on a whole pixel, as the browser puts its own text's.
    const baseline = Math.round(row.exactTop + this.look.baseline * scale) - row.top;
    g.setTransform(scale, 0, 0, scale, GlyphMargin, baseline);
    g.fillText(character, 0, 0);
    glyph = { picture, advance };
    this.glyphs[i].set(character, glyph);
    return glyph;
  }
}
