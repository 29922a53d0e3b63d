// The bodies' background pictures: optional files beside index.html, which a teacher may put
// there at any time. A body's picture is looked for when the body is chosen, once a visit,
// and, where the page has a service worker, through it: the worker answers for a picture that
// is not there with no content, which the browser passes over without an error in its console
// (a request of the page's own for a missing file is reported there, one for every look). A
// picture missing or unreadable leaves the one shown, as on the desktop.
export class BackgroundPictures {
  // `ready`: settles once the page's requests go through its worker, or will not.
  constructor(element, bodies, ready) {
    this.element = element;
    this.bodies = bodies;
    this.ready = ready;
    this.looks = new Map(); // file name -> promise of the picture's address, or null
    this.latest = 0;
  }

  show(index) {
    const request = ++this.latest;
    const name = this.bodies[index].background;
    if (!this.looks.has(name)) {
      this.looks.set(name, this.ready.then(() => load(encodeURIComponent(name))));
    }
    this.looks.get(name).then((address) => {
      if (request !== this.latest) return;
      if (address) this.element.style.backgroundImage = `url("${address}")`;
      this.element.dataset.looked = name;
    });
  }
}

// Resolves to the picture's address once it has been read, or to null.
function load(address) {
  return new Promise((resolve) => {
    const picture = new Image();
    picture.onload = () => resolve(picture.src);
    picture.onerror = () => resolve(null);
    picture.src = address;
  });
}
