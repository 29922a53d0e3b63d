// What a screen reader hears beside what the page shows: a polite live region for the
// page's confirmations (a pause, a chosen body, a copy), and the readings' text as a reader
// should say it. Nothing here changes what is drawn.

// The panel draws a reading below one as the desktop does, without its leading zero (",0",
// "-,5"); a reader says that as "komma noll". The page's text beneath the drawn figures,
// which readers read, gets the zero.
export function withLeadingZero(text) {
  return text.replace(/(^|[^\d])([,.]\d)/g, '$10$2');
}

// How long an announcement stays in the live region: long enough for a reader to take it,
// short enough that a later look at the region (a reader's review, the next change of
// something else) does not read a stale confirmation again.
const ClearAfterMs = 4000;

export class Announcer {
  // region: an element with role="status" (polite, atomic).
  constructor(region) {
    this.region = region;
    this.timer = 0;
  }

  // Says text once. The same text twice in a row is said twice: the region is emptied first
  // and filled in the next task, so the reader sees a change.
  say(text) {
    clearTimeout(this.timer);
    this.region.textContent = '';
    this.timer = setTimeout(() => {
      this.region.textContent = text;
      this.timer = setTimeout(() => {
        this.region.textContent = '';
      }, ClearAfterMs);
    }, 50);
  }
}
