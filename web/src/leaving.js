// Leaving the page by accident must not lose the pupil's measurements: with something
// recorded, going back, reloading or closing the tab asks first (the browser's own question;
// its words are the browser's). Without measurements the page goes at once.
export function askBeforeLeaving(hasMeasurements) {
  window.addEventListener('beforeunload', (event) => {
    if (!hasMeasurements()) return;
    event.preventDefault();
    event.returnValue = ''; // what browsers before the standard's preventDefault() look for
  });
}
