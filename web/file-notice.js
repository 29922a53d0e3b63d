// The site's page opened as a file from a disk (a file: address): most browsers run no module
// script from there, so the page's own script never starts and the page would stay as it was
// written, without its question. This small plain script, which such a page still runs, says
// why and what to open instead once the page has loaded without its script having started (its
// words are in the page, from the catalogue, written in when the site is built). Where the
// browser does run the page's script from a file, it says nothing.
if (location.protocol === 'file:') {
  addEventListener('load', () => {
    if (document.documentElement.dataset.scriptBuild) return;
    const app = document.getElementById('app');
    if (app) app.style.display = 'none';
    document.body.dataset.failed = 'true';
    const text = document.getElementById('fileNotice');
    if (!text) return;
    document.body.prepend(text);
    text.hidden = false;
  });
}
