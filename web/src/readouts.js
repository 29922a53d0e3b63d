// The panel's five readouts. While the ball moves, time, velocity, energy and height change
// every frame. Written as the page's text, each change cost the browser a layout, a paint and
// a check of what the pointer is over, every frame: the largest part of the page's CPU time.
// So the figures a pupil sees are drawn on one canvas laid over the readout boxes, and the
// page's own text beneath it (what a screen reader, find-in-page and the tests read) follows
// at once whenever the page acts on input or the clock stands still, and otherwise four times
// a second while the ball runs: a reader asks for it, it does not announce itself.

// How old the page's text may grow while the ball runs.
export const TextRefreshMs = 250;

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
    if (!this.look) {
      // The boxes' own font, colours and line, so the canvas shows what their text would.
      const style = getComputedStyle(this.boxes[0]);
      g.setTransform(this.pixelScale, 0, 0, this.pixelScale, 0, 0);
      g.font = style.font;
      g.textAlign = 'right';
      g.textBaseline = 'alphabetic';
      const metrics = g.measureText('0');
      const lineHeight = parseFloat(style.lineHeight) || this.height;
      const ascent = metrics.fontBoundingBoxAscent;
      const descent = metrics.fontBoundingBoxDescent;
      this.look = {
        ink: style.color,
        paper: style.backgroundColor,
        // Where CSS puts the baseline: the font's box centred in the line.
        baseline: (lineHeight - (ascent + descent)) / 2 + ascent,
      };
      g.fillStyle = this.look.paper;
      g.fillRect(0, 0, this.width, this.faceHeight);
    }
    texts.forEach((text, i) => {
      if (this.drawn[i] === text) return;
      this.drawn[i] = text;
      const top = this.rows[i];
      g.fillStyle = this.look.paper;
      g.fillRect(0, top, this.width, this.height);
      g.save();
      g.beginPath();
      g.rect(0, top, this.width, this.height);
      g.clip();
      g.fillStyle = this.look.ink;
      g.fillText(text, this.width, top + this.look.baseline);
      g.restore();
    });
  }
}
