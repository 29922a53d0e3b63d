// The start question for a reader. The question opens with the page and its "Ja" has the
// focus at once; but a reader that meets a page while it loads says only the page's summary
// and the focused button ("Ja tryckknapp"), never the question. So once the page has loaded
// and the reader has had a moment, the focus moves to the question itself, which a reader
// then announces with its text ("Tyngdlek Skall helskärmsläge inträdas?"), and after it has
// been said back to "Ja". Meanwhile the keys do what they do on "Ja": Tab goes to "Nej",
// Return and Space answer "Ja". A key pressed before the move (the pupil already on the
// question) leaves the focus where it is.

const AfterLoadMs = 800;
const BackToButtonMs = 3000;

export function speakStartQuestion(question, yes, no) {
  let touched = false;
  const onKey = () => {
    touched = true;
  };
  question.addEventListener('keydown', onKey, { capture: true, once: true });
  question.addEventListener('pointerdown', onKey, { capture: true, once: true });
  question.addEventListener('keydown', (event) => {
    if (event.target !== question) return;
    if (event.key === 'Tab') {
      event.preventDefault();
      no.focus();
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      yes.click();
    }
  });
  const moveToQuestion = () => {
    if (touched || !question.open || document.activeElement !== yes) return;
    question.tabIndex = -1;
    question.style.outline = 'none';
    question.focus();
    setTimeout(() => {
      if (question.open && document.activeElement === question) yes.focus();
    }, BackToButtonMs);
  };
  const later = () => setTimeout(moveToQuestion, AfterLoadMs);
  if (document.readyState === 'complete') later();
  else window.addEventListener('load', later, { once: true });
}
