// Where the focus goes when something that held it closes: a question, the diagram, the
// panel. A reader speaks the control the focus lands on and leaves its focus mode for it; a
// focus left on nothing (the page's body) is heard as nothing, and keys typed then go to the
// reader instead of the page. So the focus goes back to the control that had it before, and
// where that is gone (hidden with the panel) to the scene, which has a name.

// After a dialog closes: long enough for the browser to have told the reader that it closed.
const RefocusAfterMs = 150;

function usable(element) {
  return element && element !== document.body && element.isConnected &&
    element.getClientRects().length > 0 && !element.closest('[hidden], [inert]');
}

export class FocusKeeper {
  constructor() {
    this.fallbackElement = null;
    this.panelFocus = null;
    this.sectionOpener = null;
    this.pendingReturn = null;
  }

  // The scene's picture: focusable from script only, and without a ring drawn over the
  // whole scene.
  set fallback(element) {
    element.tabIndex = -1;
    element.style.outline = 'none';
    this.fallbackElement = element;
  }

  // Focuses `wanted` if it can take the focus, otherwise the scene.
  land(wanted) {
    const target = usable(wanted) ? wanted : this.fallbackElement;
    if (target && document.activeElement !== target) target.focus();
  }

  // A modal dialog opens; returnTo: where the focus goes once it has closed (by default
  // where the focus is now). The browser itself gives the focus back when a dialog closes,
  // but a reader that meets the control it was on gone takes that move silently (its own
  // place in the page is mended to the control, with nothing said), stays in the dialog's
  // focus mode, and keys typed next go to the reader. So the focus leaves for the page's body
  // before the dialog opens (that is where the browser returns it), and once the dialog has
  // gone and the reader has seen it go, it is given to returnTo: a move the reader speaks.
  // A dialog that opens at once after another (a refusal after the question) inherits the
  // first one's returnTo.
  dialogOpened(dialog, returnTo = null) {
    const active = document.activeElement;
    let target = returnTo;
    if (!target) target = usable(active) ? active : this.pendingReturn;
    if (active && active !== document.body) active.blur();
    this.pendingReturn = null;
    dialog.addEventListener('close', () => {
      this.pendingReturn = target;
      setTimeout(() => {
        if (document.querySelector('dialog[open]')) return; // another question took over
        if (this.pendingReturn !== target) return;
        this.pendingReturn = null;
        const now = document.activeElement;
        if (usable(now) && !dialog.contains(now)) return; // the page has put it somewhere
        this.land(target);
      }, RefocusAfterMs);
    }, { once: true });
  }

  // The panel is about to be hidden (hiding true) or shown.
  panelToggled(panel, hiding) {
    if (hiding) {
      const active = document.activeElement;
      if (panel.contains(active)) {
        this.panelFocus = active;
        // After the panel has gone.
        setTimeout(() => this.land(null), 0);
      }
    } else if (this.panelFocus) {
      const wanted = this.panelFocus;
      this.panelFocus = null;
      setTimeout(() => {
        const active = document.activeElement;
        if (!usable(active) || active === this.fallbackElement) this.land(wanted);
      }, 0);
    }
  }

  sectionOpened(section) {
    const active = document.activeElement;
    this.sectionOpener = section.contains(active) ? null : active;
  }

  sectionClosed() {
    this.land(this.sectionOpener);
  }
}
