// The panel's five readouts. While the ball moves, time, velocity, energy and height change
// every frame. Written as the page's text, each change cost the browser a layout, a paint and
// a check of what the pointer is over, every frame: the largest part of the page's CPU time.
// So the figures a pupil sees are drawn on one canvas laid over the readout boxes, and the
// page's own text beneath it (what a screen reader, find-in-page and the tests read) follows
// at once whenever the page acts on input or the clock stands still, and otherwise four times
// a second while the ball runs: a reader asks for it, it does not announce itself.

// How old the page's text may grow while the ball runs.
export const TextRefreshMs = 250;
// Canvas pixels beside each character's own picture, for ink that reaches past its advance.
const GlyphMargin = 2;

export class Readouts {
  // boxes: the readout elements, top to bottom; tops: each one's top in its group, with
  // left, width and height the same for all (the panel's own pixels).
  constructor(boxes, { tops, left, width, height }) {
    this.boxes = boxes;
    // One text node each, whose data changes: a new node (as textContent makes) costs a
    // style recalculation on top.
    this.texts = boxes.map((box) => {
      const text = document.createTextNode(box.textContent);
      box.replaceChildren(text);
      return text;
    });
    this.width = width;
    this.height = height;
    this.rows = tops.map((top) => top - tops[0]);
    this.faceHeight = tops[tops.length - 1] + height - tops[0];
    this.canvas = document.createElement('canvas');
    this.canvas.className = 'readout-face';
    this.canvas.setAttribute('aria-hidden', 'true');
    Object.assign(this.canvas.style, {
      left: `${left}px`, top: `${tops[0]}px`, width: `${width}px`, height: `${this.faceHeight}px`,
    });
    boxes[0].closest('.group').append(this.canvas);
    this.context = this.canvas.getContext('2d', { alpha: false });
    this.pixelScale = 0;
    this.drawn = boxes.map(() => null);
    this.writtenAt = -Infinity;
  }

  // Canvas pixels per panel pixel: the scene's scale times the screen's pixel ratio.
  setPixelScale(pixelScale) {
    if (!(pixelScale > 0) || pixelScale === this.pixelScale) return;
    this.pixelScale = pixelScale;
    this.canvas.width = Math.max(1, Math.round(this.width * pixelScale));
    this.canvas.height = Math.max(1, Math.round(this.faceHeight * pixelScale));
    // A new size clears the canvas and its drawing state: what it showed is drawn afresh,
    // now, as nothing else may come to draw it (a paused test clock draws no frames).
    const shown = this.drawn;
    this.drawn = shown.map(() => null);
    this.look = null;
    if (!shown.includes(null)) this.draw(shown);
  }

  // texts: one per box, top to bottom. everyFrame: called for an animation frame, where the
  // page's text may lag by up to TextRefreshMs; any other call brings it up to date.
  show(texts, everyFrame = false) {
    this.draw(texts);
    const now = performance.now();
    if (everyFrame && now - this.writtenAt < TextRefreshMs) return;
    this.writtenAt = now;
    texts.forEach((text, i) => {
      if (this.texts[i].data !== text) this.texts[i].data = text;
    });
  }

  // What the canvas shows, top to bottom.
  shown() {
    return [...this.drawn];
  }

  draw(texts) {
    if (this.pixelScale === 0) this.setPixelScale(window.devicePixelRatio || 1);
    const g = this.context;
    const scale = this.pixelScale;
    if (!this.look) {
      // The boxes' own font, colours and line, so the canvas shows what their text would.
      const style = getComputedStyle(this.boxes[0]);
      g.setTransform(1, 0, 0, 1, 0, 0);
      g.font = style.font;
      const metrics = g.measureText('0');
      const lineHeight = parseFloat(style.lineHeight) || this.height;
      const ascent = metrics.fontBoundingBoxAscent;
      const descent = metrics.fontBoundingBoxDescent;
      this.look = {
        font: style.font,
        ink: style.color,
        paper: style.backgroundColor,
        // Where CSS puts the baseline: the font's box centred in the line.
        baseline: (lineHeight - (ascent + descent)) / 2 + ascent,
      };
      // Each row in whole canvas pixels, and its characters drawn once at this scale.
      this.rowPixels = this.rows.map((top) => {
        const first = Math.floor(top * scale);
        return { top: first, height: Math.ceil((top + this.height) * scale) - first };
      });
      this.glyphs = this.rows.map(() => new Map());
      g.fillStyle = this.look.paper;
      g.fillRect(0, 0, this.canvas.width, this.canvas.height);
    }
    texts.forEach((text, i) => {
      if (this.drawn[i] === text) return;
      this.drawn[i] = text;
      const row = this.rowPixels[i];
      g.fillStyle = this.look.paper;
      g.fillRect(0, row.top, this.canvas.width, row.height);
      const glyphs = [...text].map((character) => this.glyph(i, character));
      const width = glyphs.reduce((sum, glyph) => sum + glyph.advance, 0);
      if (width > this.width) {
        // Wider than its box: the end stays in view, as right-aligned text in a box does.
        g.save();
        g.beginPath();
        g.rect(0, row.top, this.canvas.width, row.height);
        g.clip();
      }
      let x = this.width - width;
      for (const glyph of glyphs) {
        g.drawImage(glyph.picture, Math.round(x * scale) - GlyphMargin, row.top);
        x += glyph.advance;
      }
      if (width > this.width) g.restore();
    });
  }

  // A character of row i as a small picture, drawn with the font once per scale: copying it
  // costs a frame far less than drawing the text anew.
  glyph(i, character) {
    let glyph = this.glyphs[i].get(character);
    if (glyph) return glyph;
    const scale = this.pixelScale;
    const row = this.rowPixels[i];
    this.context.font = this.look.font;
    const advance = this.context.measureText(character).width;
    const picture = document.createElement('canvas');
    picture.width = Math.ceil(advance * scale) + 2 * GlyphMargin;
    picture.height = row.height;
    const g = picture.getContext('2d');
    g.font = this.look.font;
    g.fillStyle = this.look.ink;
    g.textBaseline = 'alphabetic';
    g.setTransform(scale, 0, 0, scale, GlyphMargin, (this.rows[i] + this.look.baseline) * scale - row.top);
    g.fillText(character, 0, 0);
    glyph = { picture, advance };
    this.glyphs[i].set(character, glyph);
    return glyph;
  }
}
