// The page's start, as the window's: the scene drawn as the model starts, then the start
// question ("Skall helskärmsläge inträdas?"), unless the set-up in the address answers it; what
// the set-up could not set is said; then time runs, paused or with the diagram open where the
// set-up asks for it.
import { showDialog, message } from './dialogs.js';
import { speakStartQuestion } from './startquestion.js';

const $ = (id) => document.getElementById(id);

// link: the set-up read from the address (program.readSetup); test: the clock stands still
// for the page's tests (time.js).
export function startPage({
  program, link, scene, panel, fields, backgrounds, clock, lessonTools, test,
}) {
  scene.layOut();
  panel.showBody();
  fields.show();
  backgrounds.show(program.body());
  scene.render();

  async function begin(fullScreen) {
    if (fullScreen) {
      scene.fillScreen();
      const request = document.documentElement.requestFullscreen?.();
      if (request) request.catch(() => {});
    }
    // What the link could not set is said before time runs.
    const refused = program.applySetupHeight();
    scene.render();
    if (refused) await message(refused);
    program.start();
    if (link.paused) program.togglePause();
    scene.render();
    if (!test) clock.start();
    if (link.diagram) lessonTools.open();
    document.body.dataset.started = 'true';
  }
  const question = $('startQuestion');
  question.addEventListener('cancel', (event) => event.preventDefault()); // no cancel
  question.addEventListener('close', () => {
    performance.mark('tyngdlek-answer');
    begin(question.returnValue === 'ja');
  });
  if (link.fullScreen === null) {
    // As the window's own: the pause button has the focus once the question is answered.
    showDialog(question, $('startYes'), panel.pauseButton);
    performance.mark('tyngdlek-question');
    speakStartQuestion(question, $('startYes'), $('startNo'));
  } else {
    begin(link.fullScreen); // the link answers the question for the pupil
  }
}
