// Where the focus goes when something that held it closes: a question, the diagram, the
// panel. A reader speaks the control the focus lands on and leaves its focus mode for it; a
// focus left on nothing (the page's body) is heard as nothing, and keys typed then go to the
// reader instead of the page. So the focus goes back to the control that had it before, and
// where that is gone (hidden with the panel) to the scene, which has a name.

// After a dialog closes: long enough for the browser to have told the reader that it closed.
const RefocusAfterMs = 100;

function usable(element) {
  return element && element !== document.body && element.isConnected &&
    element.getClientRects().length > 0 && !element.closest('[hidden], [inert]');
}

export class FocusKeeper {
  constructor() {
    this.fallbackElement = null;
    this.panelFocus = null;
    this.sectionOpener = null;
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

  // A modal dialog opens. The browser gives the focus back to where it was when the dialog
  // closes, but a reader hears nothing of that move (and stays in the dialog's focus mode);
  // so once the dialog has gone (and its close handlers have run) the focus is given again,
  // in a frame of its own: to where the page or the browser put it, else to where it was
  // before, else to the scene.
  dialogOpened(dialog) {
    const opener = document.activeElement;
    dialog.addEventListener('close', () => {
      setTimeout(() => {
        if (document.querySelector('dialog[open]')) return; // another question took over
        const active = document.activeElement;
        let target = usable(opener) ? opener : this.fallbackElement;
        if (usable(active) && !dialog.contains(active)) target = active;
        if (!target) return;
        if (document.activeElement === target) target.blur();
        requestAnimationFrame(() => {
          if (!document.querySelector('dialog[open]') && usable(target)) target.focus();
        });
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
