// The scene: the window's client area with the ball, the floor, its edge and the credit line,
// laid out by the window's numbers and scaled as a whole to the room the browser gives it
// (layout.js); the drawing of what the model shows (the ball, the panel's readouts, the ball's
// description for a reader); the ball dragged with a mouse, a finger or a pen; and "Släpp
// bollen från höjd…".
import { withLeadingZero } from './announce.js';
import { ask, message } from './dialogs.js';
import { PageLayout } from './layout.js';
import { T, fill } from './texts.js';

const $ = (id) => document.getElementById(id);

// How often the ball's description (its height, for a reader) follows the running ball.
const BallDescribeEveryMs = 5000;

// panel: the panel (panel.js); readAloud: "Läs upp" (readaloud.js), told after every drawing.
export function makeScene({ program, layout, panel, readAloud, clock }) {
  const P = layout.panel;
  const stage = $('stage');
  const scene = $('scene');
  const ball = $('ball');
  const ground = $('ground');
  const edge = $('edge');
  const credit = $('credit');
  let sceneWidth = layout.clientWidth;
  let sceneHeight = layout.clientHeight;

  // The scene: the floor and the credit keep their distance to the bottom edge, the panel to
  // the right edge.
  function layOut() {
    scene.style.width = `${sceneWidth}px`;
    scene.style.height = `${sceneHeight}px`;
    ground.style.left = `${layout.groundLeft}px`;
    ground.style.top = `${sceneHeight + layout.bottomOverhang - ground.naturalHeight}px`;
    edge.style.left = `${layout.edgeLeft}px`;
    edge.style.top = `${sceneHeight + layout.bottomOverhang - edge.naturalHeight}px`;
    credit.style.top = `${sceneHeight + layout.creditBottomOverhang - layout.creditHeight}px`;
    credit.style.height = `${layout.creditHeight}px`;
    panel.element.style.left = `${sceneWidth - P.rightMargin - P.width}px`;
    panel.element.style.top = `${P.top}px`;
    fitStage();
  }

  // The scene keeps its own pixels and is scaled as a whole to the room the browser gives it;
  // the physics sees the window's geometry only (src/layout.js).
  const pageLayout = new PageLayout({
    stage, scene, panel: panel.element, dock: $('panelDock'), tools: $('lessonTools'),
    readouts: panel.readouts, sceneSize: () => [sceneWidth, sceneHeight],
  });
  let scale = 1;
  function fitStage() {
    scale = pageLayout.fit();
  }
  new ResizeObserver(fitStage).observe(stage);

  // --- What the model shows ---------------------------------------------------------------
  const shown = { left: NaN, top: NaN, moved: false, describedAt: -Infinity };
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
    panel.show(texts, everyFrame && program.running());
    // What a screen reader finds on the ball. A reader whose review rests on the ball says
    // every new description, so while the ball runs it changes only every few seconds; on
    // input, a pause or a test's step it is brought up to date at once.
    const now = performance.now();
    if (!everyFrame || now - shown.describedAt >= BallDescribeEveryMs) {
      shown.describedAt = now;
      const description = fill(T.BallDescription, withLeadingZero(texts[3]));
      if (ball.getAttribute('aria-description') !== description) {
        ball.setAttribute('aria-description', description);
      }
    }
    readAloud.changed();
  }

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

  // --- "Släpp bollen från höjd…" ----------------------------------------------------------
  async function dropFromHeight() {
    program.beginQuestion();
    render();
    try {
      const typed = await ask(T.DropHeightPrompt, '');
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

  return {
    element: scene,
    ball,
    layOut,
    fitStage,
    render,
    dropFromHeight,
    // The full screen's geometry, frame and title bar gone, as on the desktop.
    fillScreen() {
      sceneWidth = screen.width;
      sceneHeight = screen.height;
      program.setScene(sceneHeight, sceneHeight);
      layOut();
    },
  };
}
