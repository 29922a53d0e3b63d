// The page's offline copy and its updates, through the service worker (sw.js).
//
// Each visit asks the server for the worker past the browser's HTTP cache and registers it
// under its build's address (sw.js?v=…). The browser's own check for a new worker asks the
// server whether sw.js has changed since its copy, and a plain static server answers "not
// modified" when the new files carry dates as old as the old ones (copied with their dates):
// a new address is fetched afresh, so a new build is always found on the visit after it is
// published. The new worker installs the whole build beside the old one and takes over, but
// the page open now keeps its own build to the end (nothing is reloaded under a pupil's
// measurements); the next visit, a reload included, opens the new build.
import { Build } from './build.js';

const supported = 'serviceWorker' in navigator && location.protocol !== 'file:';

// The build of the worker the server has now, or this page's own where it cannot be asked.
async function publishedBuild() {
  try {
    const response = await fetch('sw.js', { cache: 'reload' });
    if (response.ok) {
      const found = /const Build = '([^']+)'/.exec(await response.text());
      if (found) return found[1];
    }
  } catch {
    // Offline: the worker there is kept.
  }
  return Build;
}

// Registers the worker; resolves to true once it answers this page's requests, to false when
// it will not (no service workers, a failed install, a page loaded past the worker).
export function keepUpToDate() {
  if (!supported) return Promise.resolve(false);
  const registering = publishedBuild()
    .then((build) => navigator.serviceWorker.register(`sw.js?v=${encodeURIComponent(build)}`));
  if (navigator.serviceWorker.controller) {
    registering.catch(() => {});
    return Promise.resolve(true);
  }
  return new Promise((resolve) => {
    navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true });
    registering.then((registration) => {
      const coming = registration.installing ?? registration.waiting;
      if (!coming) {
        resolve(navigator.serviceWorker.controller !== null);
        return;
      }
      coming.addEventListener('statechange', () => {
        if (coming.state === 'redundant') resolve(false);
      });
    }, () => resolve(false));
  });
}
